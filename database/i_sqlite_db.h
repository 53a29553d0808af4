#pragma once
// A SQLite database file held open by the program: opening with the program's PRAGMAs,
// statements and the typed values of their rows, data-changing statements with bound
// blobs inside transactions, one way of reporting SQLite's failures, the file's tables
// and their columns (i_sqlite_db.cpp, i_sqlite_statements.cpp, i_sqlite_row.cpp,
// i_sqlite_catalogue.cpp); single values, columns and aggregates by condition
// (i_sqlite_values.cpp); defining, reshaping and copying tables within a file and between
// files (i_sqlite_tables.cpp, i_sqlite_columns.cpp, i_sqlite_copy.cpp).
//
// - Every SQLite failure is reported once through RaiseError (a warning box "Error raised:
//   ...", or onError, or nothing when suppressed) and the operation gives false or no
//   statement; no exception leaves the object.
// - One transaction at a time: beginUpdate refuses a second one. A write of these files
//   joins a transaction the caller opened and leaves it open; otherwise it runs in one of
//   its own. Reshaping a table and replacing a table by a copy run inside a savepoint: the
//   first failing statement rolls all of it back.
// - States: 0 idle, 1 between beginUpdate and endUpdate, 2 while an aggregate is read.
// - A statement that finds the file locked by another connection or program waits up to
//   kBusyWaitMs for it; when the lock stays, the statement fails busy and is reported.
// - Files of the session's temporary folders run with synchronous writes off (and, opened
//   for writing, the journal in memory); the user's files keep their journal on disk and
//   synchronous writes NORMAL, so that a process killed mid-write leaves them sound.
// - Values handed in are bound to "?" parameters; names are quoted (TsqlBase); a condition
//   (wherestr), an order or an SQL function name is SQL of the caller's making, used unchanged.
// - A statement handle given by start belongs to the caller, who ends it with finish;
//   close finishes every statement still pending, so that the file closes at once.
// - A few statements read again and again are kept prepared (readKept); close finalizes
//   them too. writeStamp changes whenever a statement may have changed what the file
//   holds, so that a reader can tell when values it copied may be out of date.
// - With held reads (the program's private copies), readKept's reads share one read
//   transaction for TheldRead::kFor at most (i_sqlite_held_read.h) instead of locking the
//   file once each; every write, statement of transaction control and closing ends it first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/i_sqlite_base.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

class Tnotes;
class TheldRead;

class TliteDB : public TqvObject {
public:
    struct ForWriting {};
    static constexpr ForWriting forWritingTag{};

    // An object with no file; makes q when there is none and registers with it.
    TliteDB();
    // The same, opening files with the bulk-writing PRAGMAs.
    explicit TliteDB(ForWriting);
    ~TliteDB() override;
    TliteDB(const TliteDB&) = delete;
    TliteDB& operator=(const TliteDB&) = delete;

    // --- properties ---
    sqlite3* db() const { return fDB; }
    const std::string& database() const { return fname; }
    void setDatabase(const std::string& name) { setfile(name); }
    bool FailedToOpen() const { return ffailedToOpen; }
    bool valid() const { return fvalid; }
    int state() const { return fstate; }
    void setState(int value) { fstate = value; }
    bool is8bit() const { return f8; }
    TStringList& tables() { return ftables; }
    const std::string& fileEncoding() const { return encoding; }
    bool inTransaction() const { return inTrans; }
    // Whether readKept holds reads (off at first); turning it off ends a read held.
    bool heldReads() const { return fholdReads; }
    void setHeldReads(bool value);

    // --- public fields ---
    bool debug = false;                  // not used by this class
    bool suppressErrorMessages = false;  // failures are not reported at all
    bool forWriting = false;             // open with the bulk-writing PRAGMAs
    TNotifyEvent onError;                // takes the failures instead of the warning box
    std::string lastquery;               // the last statement given to ExecSQL
    TDateTime lastUpdate = 0;            // the file's last write when opened, then each commit
    std::string errorStr;                // the statement of the last failure passed to onError
    TStringList ftables;                 // the file's tables
    TStringList newfields;               // column definitions waiting for finishTable
    TStringList newfieldnames;           // the names taken by those definitions
    int lastGetNext = 0;                 // the last result of getnext

    // --- life ---
    // Closes the current file and opens name (a new path becomes an empty database); an
    // empty name only closes. A file that fails leaves valid false and the name empty.
    void setfile(const std::string& name);
    // Ends the pending statement, commits an open transaction and closes the handle; the
    // file name and the valid flag stay, the table list is emptied.
    void close();
    void reload() { setfile(fname); }
    void vacuum() { RawExecSQL("VACUUM"); }
    TDateTime lastModified() const;
    // Vacuums and copies the file to filename; true when copied to another file. Refused
    // while a transaction is open.
    bool saveAs(const std::string& filename);

    // --- statements ---
    // A value bound to one "?" or handed out by runWithValues: a text, a number (whole or
    // real), or bytes (none or empty binds NULL).
    struct Tparam {
        Tparam(std::string value) : isText(true), text(std::move(value)) {}
        Tparam(const char* value) : Tparam(std::string(value)) {}
        Tparam(const TmemStream* value) : bytes(value) {}
        static Tparam whole(std::int64_t value) { return Tparam(Tnumber::whole, value, 0); }
        static Tparam real(double value) { return Tparam(Tnumber::real, 0, value); }
        enum class Tnumber { none, whole, real };
        bool isText = false;
        std::string text;
        const TmemStream* bytes = nullptr;
        Tnumber number = Tnumber::none;
        std::int64_t wholeValue = 0;
        double realValue = 0;

    private:
        Tparam(Tnumber kind, std::int64_t w, double r) : number(kind), wholeValue(w), realValue(r) {}
    };
    using Tparams = std::vector<Tparam>;
    // The prepared statement, or nullptr after reporting why not; it stays pending until
    // finished, or until close finishes it.
    sqlite3_stmt* start(const std::string& sql);
    // The same with the values bound to its "?" in order; nullptr after reporting a value
    // that cannot be bound.
    sqlite3_stmt* start(const std::string& sql, const Tparams& params);
    // Finalizes a pending statement (one that close finished already is left alone) and
    // clears the variable.
    void finish(sqlite3_stmt*& stmt);
    // The statement most recently started and not yet finished; nullptr when none.
    sqlite3_stmt* lastReadStmt() const { return pending.empty() ? nullptr : pending.back(); }
    // Values by row id, in growing id order, for runWithValues.
    using TidValues = std::vector<std::pair<int, Tparam>>;
    // Runs a data-changing statement once, as ExecSQL does, while its SQL functions
    // qv_held(id) and qv_value(id) answer from values: whether it holds id, and the value
    // it holds for id, as a parameter binds it (NULL for none). False, reported, when the
    // functions could not be made or the statement failed.
    bool runWithValues(const std::string& sql, const TidValues& values);
    // Runs a kept statement (prepared on first use) with the whole number id bound to its
    // one parameter and reads its first row with read; the statement is reset at once, so
    // that it holds no lock of its own (a held read may hold one). False when there is no row
    // or it cannot be prepared (reported).
    bool readKept(const std::string& sql, int id, const std::function<void(sqlite3_stmt*)>& read);
    // Changes with every step of a statement that writes or defines, every statement of
    // transaction control, and every closing of the file.
    std::uint64_t writeStamp() const { return fwrites; }
    // Steps to the next row; busy and locked results are stepped again, 20 times at most,
    // 20 ms apart. True when there is a row.
    bool getnext(sqlite3_stmt* stmt);
    // Binds the text to the parameter at index (from 1); the library's result, tooBig for a
    // text too long for it.
    static int bindText(sqlite3_stmt* stmt, int index, const std::string& text);
    int ColumnCount(sqlite3_stmt* stmt) const;
    std::string ColumnName(sqlite3_stmt* stmt, int col) const;
    // The program's type code of a result column by its declared type.
    int ColumnType(sqlite3_stmt* stmt, int col) const;
    // --- values of the current row ---
    // The text up to its first zero character; empty for null.
    std::string getstr(sqlite3_stmt* stmt, int col);
    // The 64-bit integer cut to its low 32 bits.
    int getint(sqlite3_stmt* stmt, int col) const;
    sqlite3_int64 getint64(sqlite3_stmt* stmt, int col) const;
    double getdouble(sqlite3_stmt* stmt, int col) const;
    // The column holds a value: a blob pointer for blob kinds, at least one byte otherwise.
    bool getvalid(sqlite3_stmt* stmt, int col) const;
    // The value as display text by the storage kind of ftType.
    std::string getAsStr(sqlite3_stmt* stmt, int ftType, int col);
    // A real as getAsStr gives it, with the locale's separator of the moment.
    static std::string realAsStr(double value);
    // The number realAsStr's text reads back as: the value to six decimals, 0 when not finite.
    static double realAsShown(double value);
    // The bytes into mem; true when there was at least one.
    bool getBlob(sqlite3_stmt* stmt, int col, TmemStream& mem) const;
    // A coordinate blob: a value of 8 bytes or fewer, or one refused (see err()), empties xy
    // and gives false; otherwise whether there is a part.
    bool getXY(sqlite3_stmt* stmt, int col, TpolyXyValues& xy);
    // The statement prepares without error; nothing is reported.
    bool validSQL(const std::string& sql);
    // One step, without transaction and without a report of the step's result.
    void RawExecSQL(const std::string& sql);
    // The text of the first column of the first row; empty when it cannot start.
    std::string getstr(const std::string& sql);
    // Runs a statement that returns no rows, with the blobs bound to its "?" in order; in
    // a transaction of its own when asUpdate and none is open. True when it ran to its end.
    bool ExecSQL(const std::string& sql) { return ExecSQL(sql, {}, true); }
    bool ExecSQL(const std::string& sql, const memArray& Blobs) { return ExecSQL(sql, Blobs, true); }
    bool ExecSQL(const std::string& sql, const memArray& Blobs, bool asUpdate);
    // Reports a SQLite failure: s describes it, sql is the statement.
    void RaiseError(const std::string& s, const std::string& sql);

    // --- transactions ---
    // False, reporting "Transaction already open", when one is open; false when BEGIN fails.
    bool beginUpdate();
    // Commits an open transaction (a commit that fails is reported and rolled back, and gives
    // false); state 0 in every case.
    bool endUpdate();

    // --- tables and columns ---
    void gettables();
    bool tableExists(const std::string& name) { return tableExists("sqlite_master", name); }
    // A table of that name, ignoring ASCII case, in the catalogue masterTable.
    bool tableExists(const std::string& masterTable, const std::string& name);
    // The column has a declared type; nothing is reported.
    bool columnExists(const std::string& table, const std::string& name);
    // The column names, each with its type code as its number; the list is refilled by the next call.
    const TStringList& columnNames(const std::string& table);
    // 0 when the statement cannot start.
    int ColumnType(const std::string& table, const std::string& colName);

    // --- defining a new table ---
    void startTable(const std::string& tablename);
    void addField(const std::string& fieldname, int ftType) { addField(fieldname, ftType, ""); }
    void addField(const std::string& fieldname, int ftType, const std::string& defaultValue);
    // Creates the defined table, replacing one of that name; its position in tables, or -1.
    int finishTable();
    // The creation statement from the pending definitions, emptying them; empty when none.
    std::string NewTableStr(const std::string& tablename);
    bool createtable(const std::string& creationstr);

    // --- columns of an existing table ---
    bool addField(const std::string& tablename, const std::string& fieldname, int ftType,
                  const std::string& defaultValue) {
        return insertField(tablename, fieldname, ftType, -1, defaultValue);
    }
    // With an empty table name adds to the pending definitions; otherwise rebuilds the table
    // with the new column at index (from 0; below 0 or past the end: at the end).
    bool insertField(const std::string& tablename, const std::string& fieldname, int ftType, int index,
                     const std::string& defaultValue);
    // Rebuilds the table with exactly the listed columns in the listed order.
    bool ReorderColumns(const std::string& table, const TStringList& columnswanted);
    bool swapColumns(const std::string& table, const std::string& colnameA, const std::string& colnameB);
    bool renameColumn(const std::string& table, const std::string& oldname, const std::string& newname);
    bool DeleteColumn(const std::string& table, const std::string& name);
    // Drops the columns of a list separated by "|"; names not found are skipped.
    bool DeleteColumns(const std::string& table, const std::string& barList);

    // --- tables ---
    // True when the table did not exist; otherwise whether the drop ran.
    bool deleteTable(const std::string& tablename);
    bool renameTable(const std::string& oldname, const std::string& newname);
    // The creation text SQLite keeps; empty when there is no such table.
    std::string TableCreationStr(const std::string& tablename);
    // A creation statement for the wanted columns only, in the wanted order; empty when none
    // is found or the creation text cannot be cut into definitions.
    std::string TableCreationStr(const std::string& tablename, const TStringList& columnswanted);
    bool copyTableStructure(const std::string& source, const std::string& target) {
        return copyTableStructure(source, target, TStringList());
    }
    bool copyTableStructure(const std::string& source, const std::string& target, const TStringList& columnswanted);
    bool copyTable(const std::string& source, const std::string& target) { return copyTable(source, target, ""); }
    bool copyTable(const std::string& source, const std::string& target, const std::string& wherestr) {
        return copyTable(source, target, wherestr, TStringList());
    }
    bool copyTable(const std::string& source, const std::string& target, const std::string& wherestr,
                   const TStringList& columnswanted);

    // --- between files ---
    // Each local table of the list is replaced by the other file's table of that name.
    bool ImportTables(const std::string& database, const TStringList& tablelist);
    // Every local table is replaced by every table of the other file.
    bool Replace(const std::string& filename);
    bool ImportTable(const std::string& localTable, const std::string& database, const std::string& table) {
        return ImportTable(localTable, database, table, "");
    }
    bool ImportTable(const std::string& localTable, const std::string& database, const std::string& table,
                     const std::string& wherestr) {
        return ImportTable(localTable, database, table, wherestr, TStringList());
    }
    // Replaces the local table by a copy of the other file's table (its rows passing the
    // condition, its wanted columns); the local table is dropped only once the copy succeeded.
    bool ImportTable(const std::string& localTable, const std::string& database, const std::string& table,
                     const std::string& wherestr, const TStringList& columnswanted);
    bool ExportTable(const std::string& localTable, const std::string& database, const std::string& table) {
        return ExportTable(localTable, database, table, "");
    }
    bool ExportTable(const std::string& localTable, const std::string& database, const std::string& table,
                     const std::string& wherestr) {
        return ExportTable(localTable, TStringList(), database, table, wherestr);
    }
    // Copies a local table into a new table of the other file; a table of the local name
    // there is replaced.
    bool ExportTable(const std::string& localTable, const TStringList& columnswanted, const std::string& database,
                     const std::string& table, const std::string& wherestr);
    // Adds the other table's rows whose index value the local table lacks (or replaces
    // matching ones); true when a value was inserted.
    bool AppendRecords(const std::string& localTable, const std::string& database, const std::string& table,
                       const std::string& indexcol, const std::string& wherestr, bool overwriteExistingOfSameName);
    // Adds the rows passing the condition from a table of the other file, or of this one.
    bool AppendRecords(const std::string& localTable, const std::string& database, const std::string& table,
                       const std::string& wherestr);
    bool AppendRecords(const std::string& localTable, const std::string& table, const std::string& wherestr) {
        return AppendRecords(localTable, fname, table, wherestr);
    }

    // --- values by condition (an empty condition means every row where one may be empty) ---
    // -1 when there is no row or the statement cannot start; null reads as 0.
    int getMaxI(const std::string& table, const std::string& column) { return getMaxI(table, column, ""); }
    int getMaxI(const std::string& table, const std::string& column, const std::string& wherestr);
    int getMinI(const std::string& table, const std::string& column, const std::string& wherestr);
    double getMaxD(const std::string& table, const std::string& column) { return getMaxD(table, column, ""); }
    double getMaxD(const std::string& table, const std::string& column, const std::string& wherestr);
    double getMinD(const std::string& table, const std::string& column, const std::string& wherestr);
    // The SQL function of the column as a real; 0 when the statement cannot start.
    double getFunction(const std::string& func, const std::string& table, const std::string& colname,
                       const std::string& wherestr);
    double getTotal(const std::string& table, const std::string& colname, const std::string& wherestr) {
        return getFunction("total", table, colname, wherestr);
    }
    // The first row's value (condition required); -1, -1 and empty without a row.
    int getI(const std::string& table, const std::string& column, const std::string& wherestr);
    double getD(const std::string& table, const std::string& column, const std::string& wherestr);
    std::string getS(const std::string& table, const std::string& column, const std::string& wherestr);
    // The first row's value shown as text; a blob as its size, or above 10 bytes as the
    // extension of its file type (or the file name it carries).
    std::string getColumnValue(const std::string& table, const std::string& colName, const std::string& wherestr);
    // -1 without a row.
    int getRowID(const std::string& table, const std::string& wherestr);
    bool getColumnBlob(const std::string& table, const std::string& colName, const std::string& wherestr,
                       TmemStream& mem);
    bool getColumnXY(const std::string& table, const std::string& colName, const std::string& wherestr,
                     TpolyXyValues& xy);
    // True for a value without bytes, no row, no column, and a statement that cannot start.
    bool isColumnNull(const std::string& table, const std::string& colname, const std::string& wherestr);
    bool exists(const std::string& table, const std::string& wherestr);
    void getRowIDs(const std::string& table, const std::string& wherestr, TiList& list);
    int GetRowCount(const std::string& table, const std::string& wherestr);
    // One text a row: a blob column's values as their sizes.
    void getColumnValues(const std::string& table, const std::string& colName, const std::string& wherestr,
                         TStringList& list);
    // The distinct texts, sorted, values differing only in case given once.
    void UniqueValuesList(const std::string& table, const std::string& colname, const std::string& wherestr,
                          TStringList& list);
    // basename, or basename (n) with the first n from 1 that no row holds.
    std::string uniqueName(const std::string& table, const std::string& colname, const std::string& basename);
    std::string uniqueName(const std::string& table, const std::string& colname, const std::string& wherestr,
                           const std::string& basename);
    // --- writing values ---
    bool setColumnValue(const std::string& table, const std::string& colName, const std::string& wherestr,
                        const std::string& value);
    // Updates the rows whose wherecol holds wherevalue and gives false; without such rows
    // inserts one with both values and gives whether it did.
    bool setColumnValue(const std::string& table, const std::string& colName, const std::string& value,
                        const std::string& wherecol, const std::string& wherevalue);
    bool addNewValue(const std::string& table, const std::string& colName, const std::string& value);
    // No stream writes NULL.
    bool setColumnBlob(const std::string& table, const std::string& colName, const std::string& wherestr,
                       const TmemStream* mem);
    bool setColumnNull(const std::string& table, const std::string& colname, const std::string& wherestr);
    // Deletes the rows passing the condition; every row for an empty one.
    bool Delete(const std::string& table, const std::string& wherestr);

    // --- notes stores carried whole in a blob (i_notes_blobs.cpp) ---
    // A blob of fewer than 2000 bytes counts as none.
    bool getColumnNotes(const std::string& table, const std::string& colName, const std::string& wherestr,
                        Tnotes& notes);
    bool setColumnNotes(const std::string& table, const std::string& colName, const std::string& wherestr,
                        Tnotes& notes);

    // --- merging (i_sqlite_merge.cpp) ---
    // Merges the other file's table into the local one row by row: rows matching a local row
    // on every index column update it, the others are appended; columns the local table
    // lacks are added first. All or nothing.
    bool mergeTables(const std::string& localTable, const std::string& database, const std::string& table,
                     const TStringList& indexcols, const std::string& wherestr = "");

    // --- steps that run whole or not at all ---
    // Runs steps inside a savepoint, rolled back when they give false; in the caller's
    // transaction or one of its own.
    bool inSavepoint(const std::function<bool()>& steps);
    // Attaches the file as newdb, its path bound, outside any transaction.
    bool attach(const std::string& path);
    void detach();

    // How long a statement waits for another connection's lock on the file before it fails
    // busy (SQLite's busy timeout, set when the file is opened).
    static constexpr int kBusyWaitMs = 3000;

private:
    // A started statement with its values bound, finished when it goes.
    class Tquery {
    public:
        Tquery(TliteDB& db, const std::string& sql, const Tparams& params = {});
        ~Tquery() { db_.finish(stmt_); }
        Tquery(const Tquery&) = delete;
        Tquery& operator=(const Tquery&) = delete;
        bool started() const { return stmt_ != nullptr; }
        bool next() { return db_.getnext(stmt_); }
        sqlite3_stmt* stmt() const { return stmt_; }

    private:
        TliteDB& db_;
        sqlite3_stmt* stmt_;
    };

    // A transaction that writes join: the caller's when one is open, else one of its own.
    class Twrite {
    public:
        explicit Twrite(TliteDB& db) : db_(db), own_(!db.inTrans), ok_(!own_ || db.beginUpdate()) {}
        ~Twrite() { commit(); }
        Twrite(const Twrite&) = delete;
        Twrite& operator=(const Twrite&) = delete;
        bool ok() const { return ok_; }
        // Commits one of its own; true when there is nothing to commit.
        bool commit();

    private:
        TliteDB& db_;
        bool own_;
        bool ok_;
    };

    static constexpr int kTries = 20;  // of closing, and of a step while a table is locked
    static void pause();                // 20 ms between tries
    void openFile(const std::string& name);
    bool runPreparation();
    void applyPragmas();
    // Runs a statement with its values bound (ExecSQL's steps after the check of its blobs).
    bool execute(const std::string& sql, const Tparams& params, bool asUpdate);
    bool ExecBound(const std::string& sql, const Tparams& params);
    // Runs a statement of transaction control; reported when it fails, lastquery untouched.
    bool control(const std::string& sql);
    int prepareStatement(const std::string& sql, sqlite3_stmt*& stmt) const;
    bool bind(sqlite3_stmt* stmt, const Tparams& params, const std::string& sql);
    int step(sqlite3_stmt* stmt);
    // One step of the library; a statement that is not read-only changes writeStamp.
    int stepOnce(sqlite3_stmt* stmt);
    // The kept statement of sql, prepared and kept when new; nullptr after reporting why not.
    sqlite3_stmt* kept(const std::string& sql);
    // Takes the held read when there is none (made on first need); the reads take their
    // own locks when it cannot be made.
    void holdRead();
    // Ends the read held, if any.
    void releaseRead();
    void finalizeKept();
    // Reads the first row with read; false when there is no row or no statement.
    bool firstRow(const std::string& sql, const Tparams& params, const std::function<void(sqlite3_stmt*)>& read);
    // The same in state 2, that of reading an aggregate.
    bool aggregate(const std::string& sql, const std::function<void(sqlite3_stmt*)>& read);
    bool hasRow(const std::string& sql, const Tparams& params);
    // The maximum or minimum (function) of a column, read whole (as an integer) or as a
    // real; -1 when there is no row.
    double extreme(const char* function, const std::string& table, const std::string& column,
                   const std::string& wherestr, bool whole);
    // The declared type of the statement's first column holds "BLOB".
    bool declaredBlob(sqlite3_stmt* stmt) const;
    // The first row's value of a column declared a blob, read by read; false otherwise.
    bool firstBlob(const std::string& table, const std::string& colName, const std::string& wherestr,
                   const std::function<bool(sqlite3_stmt*)>& read);

    // Tables and columns.
    bool rebuildWithColumn(const std::string& table, const std::string& definition, int index);
    bool runAll(const std::vector<std::string>& statements);
    bool copyRows(const std::string& source, const std::string& target, const std::string& wherestr,
                  const TStringList& columnswanted);
    // "x-" and the name, or with " (n)" added, that the catalogue lacks.
    std::string freeCopyName(const std::string& catalogue, const std::string& name);
    // Drops the tables of alsoDropped and each local table of a pair, and gives each copy
    // its table's name; inside a savepoint.
    bool swapInCopies(const std::vector<std::pair<std::string, std::string>>& tablesAndCopies,
                      const TStringList& alsoDropped);
    // Reports a file that is missing or not SQLite.
    bool isDatabaseFile(const std::string& path);
    // Replaces each local table of the list by the attached file's table of that name, and
    // drops the tables of alsoDropped, all or nothing.
    bool importWhole(const std::string& database, const TStringList& tablelist, const TStringList& alsoDropped);
    void rememberTable(const std::string& name);
    void forgetTable(const std::string& name);
    // The text of a failure: what failed, SQLite's word for the code, and the file.
    static std::string failure(const std::string& what, int code, const std::string& file);

    // --- state, in declared order ---
    std::string fname;
    std::string fNewTable;
    bool ffailedToOpen = false;
    bool f8 = false;
    sqlite3* fDB = nullptr;
    std::vector<sqlite3_stmt*> pending;  // started and not yet finished, in order
    static constexpr std::size_t kKept = 8;
    std::vector<std::pair<std::string, sqlite3_stmt*>> fkept;  // oldest first, kKept at most
    std::uint64_t fwrites = 0;
    bool fholdReads = false;
    std::unique_ptr<TheldRead> fheldRead;
    // runWithValues' functions are made once a connection and read the values through this
    // slot, which is set only while its statement runs.
    const TidValues* fheldValues = nullptr;
    bool fvaluesMade = false;
    TStringList fcolumns;
    std::string encoding;
    bool inTrans = false;
    bool fvalid = false;
    int fstate = 0;
};
