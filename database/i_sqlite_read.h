#pragma once
// The table cursor: the one way the program reads and edits the rows of one table of a
// SQLite database (i_sqlite_read.cpp: columns and reads; i_sqlite_read_cells.cpp: the
// row-id list, rows and cells; i_sqlite_read_column.cpp: a column written row by row;
// i_sqlite_read_write.cpp: writing the held values, deleting, counts and lookups; i_sqlite_rows.cpp: copying, swapping, inserting and importing rows;
// i_sqlite_csv.cpp: CSV export).
//
// - A cursor never owns its database. Row numbers index the row-id list (ids), the ROWIDs
//   that pass the condition refreshIDs was given, which only refreshIDs, Delete and the
//   cell operations rebuild. Without an order they are in ROWID order, counted at once and
//   read a stretch at a time as rows further down are asked for, so that the first rows
//   of a large table show without reading every id; with an order they are read at once.
// - One open statement at most: a read runs from StartRead / StartPartialRead until
//   nextRow runs out of rows or finishRead; a new read, or freeing the cursor, finishes
//   one left open. While a read is open the database's state is 2.
// - Rows are streamed one at a time; only the row-id list is held, and the cells of the
//   row getstr read last: they serve the next cells of that row while nothing was written
//   through the database object since (writeStamp), the columns and the row-id list were
//   not read again, and for 50 ms at most, so that a write by another connection shows
//   within that time, or at once on another row.
// - Values from outside are quoted: texts as SQL literals, numbers only as numbers they
//   parse to; a lookup by value (getRow, getRows) binds its texts whole instead. A
//   condition, order or assignment list given by the caller is SQL of the caller's making,
//   used unchanged. A partial read's column list holds names of the table's columns only,
//   or is "*" or "ROWID,*".
// - The compound edits that move contents between rows do it in SQL, in one transaction
//   that is rolled back whole when a step fails; ROWIDs never change.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/i_sqlite_column.h"
#include "database/i_sqlite_db.h"

class TliteRead : public TqvObject {
public:
    using Tcolumns = std::vector<std::unique_ptr<TLiteColumn>>;

    TliteRead(TliteDB* database, const std::string& tablename);
    ~TliteRead() override;
    TliteRead(const TliteRead&) = delete;
    TliteRead& operator=(const TliteRead&) = delete;

    // --- columns ---
    void clear();
    void refresh(const std::string& name);
    void refresh() { refresh(fname); }
    const std::string& name() const { return fname; }
    const Tcolumns& columns() const { return fcols; }
    int columnCount() const { return static_cast<int>(fcols.size()); }
    // The columns an export takes: every one but blobs, only those colList names when given.
    // kept gets the names with their positions as objects, coldef with their type codes.
    void exportColumns(const TStringList* colList, TStringList& kept, TStringList& coldef) const;
    // The position of the named column (any case); -1 when none.
    int columnIndex(const std::string& name) const;
    bool withrowid() const { return fwithrowid; }
    void setWithRowID(bool value);
    // The table holds texts as they are, not in the columns' stored form (apostrophes
    // doubled): values are set and read unchanged.
    bool plainTexts() const { return fplaintexts; }
    void setPlainTexts(bool value) { fplaintexts = value; }
    // Cell writes join the transaction open on the database (one their caller began for
    // them); otherwise a write is refused while any transaction is open.
    bool writesJoinTransaction() const { return fwritesJoin; }
    void setWritesJoinTransaction(bool value) { fwritesJoin = value; }
    // The column, or the placeholder when out of range; sets its place in the current read.
    TLiteColumn& getItem(int index);
    TLiteColumn& getrawItem(int index);
    TLiteColumn& getnamed(const std::string& name);
    int FindOrAddCol(const std::string& name, int ftType) { return FindOrAddCol(name, ftType, ""); }
    int FindOrAddCol(const std::string& name, int ftType, const std::string& defaultValue);
    bool DeleteColumn(const std::string& name);
    std::string getwherestr() const;
    void setwherestr(const std::string& value);

    // --- reads ---
    bool StartRead() { return StartRead("", ""); }
    bool StartRead(const std::string& wherestr);
    bool StartRead(const std::string& wherestr, const std::string& orderby);
    bool StartPartialRead(const std::string& columns, const std::string& wherestr) {
        return StartPartialRead(columns, wherestr, "");
    }
    bool StartPartialRead(const std::string& columns, const std::string& wherestr, const std::string& orderby);
    bool nextRow();
    void finishRead();
    void getvalues(bool withblobs);
    void clearvalues();

    // --- the row-id list and rows ---
    void refreshIDs() { refreshIDs("", ""); }
    void refreshIDs(const std::string& wherestr, const std::string& orderstr);
    // The row-id list of a table that was empty before count rows were inserted into it
    // without ids: 1 to count, which SQLite gives such rows, set without reading them.
    void takeInsertedIDs(int count);
    // The whole row-id list (the ids not yet read are read first), and the number of rows in it.
    const TiList& ids();
    int idCount() const { return fidCount; }
    bool getRow(int row, bool withBlobs);
    bool getRow(const std::string& wherestr, bool withBlobs);
    bool getRow(const std::string& idcol, const std::string& value);
    bool getRow(const std::string& idcol, const char* value) { return getRow(idcol, std::string(value)); }
    int getRows(const std::string& idcol, const TStringList& values);
    bool gotorow(int row);
    bool gotoLastRow();
    bool gotoLastRow(const std::string& wherestr);
    int getLastRowID();

    // --- cells: col a column index, row a row number of the row-id list ---
    std::string getstr(int col, int row);
    // A real column's cell as the number getstr's text reads back as; false for any other
    // column and outside the table.
    bool getreal(int col, int row, double& value);
    void setstr(int col, int row, const std::string& value);
    // Every row of the row-id list gets in column col the text valueOf gives for its row
    // number, asked while the cursor's columns hold that row's values (getItem): the rows are
    // read in ROWID order by one statement a batch, and each batch's values, typed as setstr
    // writes them, by one statement, in one transaction (joined as setstr joins one). False
    // when no transaction could be had or a write failed (reported; the batches before it
    // stay written).
    bool setColumnByRow(int col, const std::function<std::string(int row)>& valueOf);
    bool getNull(int col, int row);
    void setNull(int col, int row, bool value);
    const TmemStream* getmem(int col, int row);
    void setmem(int col, int row, const TmemStream* value);
    void SetItem(const std::string& colname, int ftType, int row, const std::string& value);
    void SetItem(const std::string& colname, int ftType, int row, int value);
    void SetItem(const std::string& colname, int ftType, int row, double value);
    void SetItem(const std::string& colname, int ftType, int row, const TmemStream* value);

    // --- writing the held values ---
    bool update(const std::string& wherestr, bool clear = true) { return doUpdate(wherestr, clear); }
    bool insertNew(bool clear = true) { return doUpdate("", clear); }
    bool updateOrAdd(const std::string& wherestr);
    bool addNewRow();

    // --- deleting ---
    void Delete(const std::string& wherestr);
    void Delete(int row);
    void Delete(const TiList& rows);
    void deleteAll() { Delete(std::string()); }

    // --- counts and lookups ---
    bool exists(const std::string& wherestr);
    int GetRowCount(const std::string& wherestr = "");
    int count(const std::string& wherestr = "");
    std::string getColumnValue(const std::string& colName, const std::string& wherestr);
    bool setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value);
    int getRowID(const std::string& wherestr) { return db->getRowID(fname, wherestr); }
    const TmemStream* getColumnMem(const std::string& colName, const std::string& wherestr);
    void getColumnValues(const std::string& column, const std::string& wherestr, TStringList& list);
    void getKeyValues(int col1, int col2, TStringList& list);
    std::string getColumnValues(int col, const std::string& wherestr = "");
    void setcolumnValues(int col, const std::string& value);
    bool getColumnNotes(const std::string& colname, const std::string& wherestr, Tnotes& notes);

    // --- incremental blob access ---
    sqlite3_blob* BlobPtr(const std::string& colname, int rowid);
    int BlobSize(sqlite3_blob* handle) const;
    void CloseBlobPtr(sqlite3_blob*& handle) const;
    // The cell's bytes, valid until the read is finished; nullptr when empty.
    const void* gotocolrow(int col, int row);

    // --- compound edits ---
    bool copyRows(const std::string& wherestr, const std::string& changestr);
    bool swapRows(int rowidA, int rowidB);
    bool insertNewRow(int rowIdAtInsertionPoint, bool asCopy);
    bool importtable(const std::string& tablename, const std::string& wherestr, const std::string& changestr);
    bool importtable(const std::string& database, const std::string& tablename, const std::string& wherestr,
                     const std::string& changestr);
    bool SaveAsCSV(const std::string& filename, const std::string& wherestr) {
        return SaveAsCSV(filename, wherestr, TStringList());
    }
    bool SaveAsCSV(const std::string& filename, const std::string& wherestr, const TStringList& columnsWanted);
    bool insertMultipleRows(const TStringList& colnames, const TStringList& values);

    // --- properties ---
    int row() const { return frow; }
    int rows() const { return frowcount; }
    int rowid() const { return frowid; }
    // The row id of a row number; false when outside the row-id list.
    bool idOf(int row, int& id);
    sqlite3_stmt* statement() const { return stmt; }

    // --- public fields ---
    bool debug = false;  // each statement of doUpdate is reported before it runs
    bool tableexists = false;
    bool validRead = false;
    TNotifyEvent onNextRow;
    int tag = 0;
    TliteDB* db;
    TStringList whereList;

private:
    // The table name as statements write it: in backticks, a qualified name part by part.
    std::string table() const;
    bool doUpdate(const std::string& wherestr, bool clear);
    void ensureIDs();
    // The next ids of the list in ROWID order, at most wanted of them; the list is whole
    // once fewer come.
    void readIDs(std::size_t wanted);
    // The held row is that of id and still current.
    bool holdsRow(int id) const;
    // Reads the cells of the row of id, as getstr gives them, into the held row.
    void holdRow(int id);
    void dropHeldRow();
    // The statement of a cell: its column (after the ROWID when withrowid is on) of a row id.
    std::string cellSql(int col, int id) const;
    // A value of the caller made ready for SQL by the column's kind into sql; false, reported, for an
    // integer beyond 64 bits.
    bool literal(const TLiteColumn& column, const std::string& value, std::string& sql) const;
    // The same value as a parameter bound in its place.
    bool parameter(const TLiteColumn& column, const std::string& value, TliteDB::Tparam& param) const;
    // A standing-filter condition combined with wherestr.
    std::string combinedWhere(const std::string& wherestr) const;
    // The columns that are not the integer primary key, in backticks, joined by ", ".
    std::string contentColumns() const;
    // Moves row contents: every row the selection names (its column "target" a ROWID and
    // the content columns) is written over the row of its target, in one transaction.
    bool moveContents(const std::string& selection);
    // Appends the selected rows of from (sources into targets, both lists of names), then
    // applies changestr to the appended rows; all or nothing.
    bool appendRows(const std::string& targets, const std::string& sources, const std::string& from,
                    const std::string& wherestr, const std::string& changestr);
    // Fills the partial list from a list of column names; false when an item names no column.
    bool namesColumns(const std::string& columns);
    // The columns of the statement: those of the partial list, by name, or the whole row.
    std::string selectList(const std::string& columns) const;
    // The columns of a whole row: the ROWID first when withrowid is on.
    std::string wholeRow() const;
    // StartPartialRead with the values bound to the "?" of wherestr, in order.
    bool startBoundRead(const std::string& columns, const std::string& wherestr, const std::string& orderby,
                        const TliteDB::Tparams& params);
    // The first row of a read that started, its values got with or without blobs; the read finished.
    bool readFirst(bool started, bool withBlobs);
    bool openStatement(const std::string& sql, const TliteDB::Tparams& params = {});

    Tcolumns fcols;
    std::vector<TLiteColumn*> fstartcols;
    TmemStream fmem;
    std::string fname;
    int frow = -1;
    int frowcount = 0;
    // The row-id list: the ids read so far, the rows it holds, its condition, and whether every id is read.
    TiList fids;
    int fidCount = 0;
    std::string fidWhere;
    bool fidsWhole = true;
    int frowid = 0;
    bool fwithrowid = false;
    bool fplaintexts = false;
    bool fwritesJoin = false;  // cell writes join the open transaction
    TLiteColumn dummycol;
    sqlite3_stmt* stmt = nullptr;
    // A cell as getstr read it: a real kept as a number, for the locale may change before
    // it is given; any other value as its text.
    struct TheldCell {
        bool isReal = false;
        double real = 0;
        std::string text;
    };
    // The cells of one row as getstr read them: the row id (-1 for none), the database's
    // writeStamp and the time of reading, and the statement that reads them.
    struct TheldRow {
        static constexpr std::chrono::milliseconds kFor{50};
        int id = -1;
        std::uint64_t stamp = 0;
        std::chrono::steady_clock::time_point at;
        std::vector<TheldCell> cells;
        std::string sql;
    };
    TheldRow fheld;
};
