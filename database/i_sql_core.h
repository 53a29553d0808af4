#pragma once
// The table front (TsqlCore): the one way the rest of the program reads and edits attribute
// data, whatever holds it. A source is named (a file, or a server database with the pseudo
// extension ".myd" or ".mdf"), one of its tables chosen, and from then on the front works
// with numbered columns and rows, cells as text.
//
// - The file-type code of the source (format) picks one back end (TsourceKind); every
//   operation forwards to it: each kind is a class of its own (TsqlSource, i_sql_source.h),
//   made by makeSource, and what a kind cannot do its capabilities (TsourceCaps) say, the
//   front giving its empty result then. A front without a back end does nothing and gives
//   its empty result: 0, false, empty text, -1 for field types. A back end that fails while
//   the current row, a cell or a value of the row is read is reported, and the read gives
//   that result too.
// - Rows count from 0 in the order the back end gives them after the filter; columns from 0
//   in the order of fields.
// - A drawing's table leads with columns of the objects themselves (protectedCols of them:
//   "object type", "style number", "caption", "z" with showZ, "qv_id" with showQV3id), then
//   the layer's attribute columns.
// - CSV and dBase sources are edited in a private SQLite copy until updateoriginal (or the
//   same name set again) writes them back; drawings mark their layer changed, and one the
//   front read by name is written back by updateoriginal; every other back end writes
//   through at once.
// - The front owns every back-end object it makes; a layer given to the constructor and a
//   cursor given to setLr are borrowed.
// (i_sql_core.cpp: binding and state; i_sql_core_types.cpp: column types and drawing
// columns; i_sql_core_calculated.cpp: calculated values; reading, filters and SQL values in
// i_sql_core_read.cpp and its neighbours; editing in i_sql_core_edit.cpp and its neighbours.)
//
// The folder, unit by unit (all in `database` but i_sql_man_draw, the one unit of database_gui):
// - The SQLite floor: i_sqlite_library (SQLite opened by name at run time), i_sqlite_base (the binding
//   object q, column types, quoting) with i_sqlite_types, i_sqlite_quote and i_sqlite_blob (coordinate
//   blobs); i_sqlite_db (TliteDB) with i_sqlite_statements, i_sqlite_row, i_sqlite_catalogue,
//   i_sqlite_values and i_sqlite_held_read (TheldRead); tables defined, reshaped and copied in i_sqlite_definitions, i_sqlite_tables,
//   i_sqlite_columns and i_sqlite_copy; i_sqlite_ini (TliteIni).
// - The table cursor: i_sqlite_read (TliteRead) with i_sqlite_column (TLiteColumn), i_sqlite_read_cells,
//   i_sqlite_read_column, i_sqlite_read_write, i_sqlite_rows (compound edits), i_sqlite_merge and i_sqlite_csv.
// - On SQLite: i_notes (Tnotes) with i_notes_blobs and i_blob_files; i_sql_temp_copy under i_sql_csv
//   (TsqlCSV) and i_sql_dbf (TsqlDBF); i_sql_gob (TsqlGobSearch); i_sql_calculated (calculated);
//   i_sqlite_links (TliteLinks, LinkMan) with i_sqlite_links_lists, i_sqlite_links_formula and the
//   formulas' evaluator i_formula_bracket (Tbracket).
// - Other sources: i_xls (Txls) over i_xlsx_book and i_xls_legacy (sized first by
//   i_xls_dimensions); i_access (Taccess) with i_access_geometry; i_mysql (TmysqlMan, MySQLman,
//   Tmysql) with i_mysql_man, i_mysql_values and i_mysql_library; i_ado (Tado, TadoMan) with
//   i_ado_tables, i_ado_values and i_ado_workbook, over i_odbc; i_mssql (TmssqlMan, Tmssql)
//   through FreeTDS.
// - Source kinds behind the front: i_sql_source (TsqlSource, TsourceCaps, makeSource) with
//   i_sql_source_cursor (TsqlCursorSource, the kinds read through a table cursor) under
//   i_sql_source_sqlite and i_sql_source_copy (CSV and dBase files); i_sql_source_drawing
//   (TsqlDrawingSource, TdrawingColumns); i_sql_source_workbook (TsqlWorkbookSource);
//   i_sql_source_odbc (TsqlOdbcSource, the kinds read through ODBC) under i_sql_source_ado and
//   i_sql_source_mssql; i_sql_source_mysql (TsqlMysqlSource).
// - Over them all: this unit, whose neighbours of reading are i_sql_core_lists, i_sql_core_lookup,
//   i_sql_core_filter, i_sql_core_values and i_sql_core_dates, and of editing i_sql_core_columns and
//   i_sql_core_tables; i_sql_man (TsqlMan, sqlMan) with i_sql_man_servers and i_sql_man_copy;
//   i_sql_man_draw (DrawDataItem).
#include <memory>
#include <string>
#include <vector>

#include "database/i_sql_source.h"
#include "database/i_sql_source_drawing.h"
#include "database/i_sqlite_base.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class Taccess;
class Tgob;
class TgobArray;
class TliteDB;
class TliteRead;

// Preferences read by drawing tables: a "z" column ("Show Z attribute") and a "qv_id"
// column ("Show QV3 object ID as attribute").
extern bool showZ;
extern bool showQV3id;

// One condition of a filter: a column by name, an operator and a value as data.
struct TsqlCondition {
    std::string column;
    std::string op;
    std::string value;
};

class TsqlCore : public TqvObject {
public:
    // --- construction and binding ---
    // An empty front, no source.
    TsqlCore();
    // A drawing front over a layer in memory (borrowed); unbound without one.
    explicit TsqlCore(TgobArray* g, bool selectionOnly = false);
    // A front over an open SQLite table (borrowed), with its filter.
    explicit TsqlCore(TliteRead* value, const std::string& wherestr = "");
    ~TsqlCore() override;
    TsqlCore(const TsqlCore&) = delete;
    TsqlCore& operator=(const TsqlCore&) = delete;

    // Opens a source by name (property database); a name that is no file, and no server
    // database, leaves the front unbound.
    void setname(const std::string& value);
    const std::string& database() const { return fname; }
    // Chooses the table (property table).
    void settable(const std::string& value);
    const std::string& table() const { return ftable; }
    // Binds an open SQLite table handed in by the caller (property sqliteTable).
    void setLr(TliteRead* value, const std::string& wherestr = "");
    // The cursor of a CSV, dBase or SQLite source; none for the others.
    TliteRead* getLR() const;
    // Binds a named ODBC connection text (property ADOconnectionString).
    void setAdoStr(const std::string& value);
    const std::string& ADOconnectionString() const { return fadostr; }
    // Drops the source and frees what the front owns.
    void clear();

    // --- state and queries ---
    int format() const { return ftype; }
    TsourceKind kind() const;
    bool valid() const { return fvalid; }
    int cols() const { return fcols; }
    int rows() const { return frows; }
    // The source's table names; empty for drawings, CSV and dBase.
    const TStringList& tables() const;
    // The current table's column names in column order.
    const TStringList& fields() const;
    int getTableCount() const;
    // Recounts columns and rows from the back end.
    void refresh();
    bool getChanged() const;
    void setchanged(bool value);
    // Writes a CSV or dBase copy back to its file, and a changed drawing the front read
    // itself, then clears the changed flag; false, the flag kept, when the file could not be
    // written.
    bool updateoriginal();
    TliteDB* sqliteDB() const;
    Tado* getAdo() const;
    // The Access link of an Access source, made and opened on first request.
    Taccess* getaccform();
    bool getconnected() const;
    std::string getPrimaryKey() const;
    bool PrimaryKeyIsAutoInt() const { return fautoInc; }
    const std::string& password() const { return fpass; }
    void setpassword(const std::string& value) { fpass = value; }

    // --- column types ---
    // The type code of a column; -1 without a back end.
    int getFieldType(int col) const;
    // The class library's field-type numbers as type codes.
    static int ConvertFieldType(int ft);
    // The storage kind of a column: 1, 3, 6 or 15.
    int getGenericFieldType(int col) const;
    // The type codes a new column may have (property ValidTypes).
    bSet getTypes() const;
    // Rebuilds and returns the drawing columns, each with its type code as object.
    TStringList& GobFields();
    // The filter column index of a front column of a drawing, by number or by name.
    int GobCol(int col) const;
    int GobCol(const std::string& name) const;

    // --- index and key support ---
    bool IsIndexed(int col) const;
    // Fills rowindex with the values of col in row order ("_ROWID_" and row ids for col < 0).
    void makeIndex(int col);
    const TStringList& rowindex() const { return findex; }
    const std::string& indexcol() const { return findexcol; }

    // --- current row and cells ---
    bool GoToRow(int row);
    // The cell as text (property item); "n/a" outside the table.
    std::string getitem(int col, int row);
    // Values of the current row, by column number and by name.
    std::string getcol(int col);
    std::string getCol(const std::string& colName);
    bool isNull(int col, int row);
    // Blob cells of SQLite sources (property mem).
    const TmemStream* getmem(int col, int row);
    void setmem(int col, int row, const TmemStream* stream);
    int getRealRow(int row) const { return row; }
    void sortOn(int col);

    // --- lookups ---
    bool getRow(const std::string& wherestr);
    bool getRow(const std::string& idcol, const std::string& value);
    int getRows(const std::string& idcol, const TStringList& values);
    int getRowCount(const std::string& wherestr);
    void GetRowIDs(TiList& list, const std::string& wherestr);

    // --- whole columns and aggregates ---
    std::string getColumnValue(const std::string& colName, const std::string& wherestr);
    const TmemStream* getColumnMem(const std::string& colName, const std::string& wherestr);
    std::string getColumnValues(int col);
    void getColumnValues(int col, TStringList& list);
    void getKeyValues(int col1, int col2, TStringList& list);
    void getUniqueColumnValues(const std::string& colName, const std::string& wherestr, TStringList& list);
    void getUniqueColumnValues(const std::string& colName, TStringList& list) {
        getUniqueColumnValues(colName, "", list);
    }
    double getTotal(const std::string& colname, const std::string& wherestr);
    void getMinMax(int col, double& min, double& max);

    // --- the filter (property wherestr) ---
    std::string getFilter() const;
    void setFilter(const std::string& value);
    // The filter of conditions given as data: each column name quoted as the back end
    // quotes names, each value as its literal for the column (a LIKE pattern as text), the
    // parts joined by " AND "; no conditions clear the filter. False, the filter left as it
    // was and the fault reported, for a column the table lacks, another operator than "=",
    // "<>", ">", ">=", "<", "<=" or "LIKE", or a value that does not suit its column.
    bool setFilter(const std::vector<TsqlCondition>& conditions);
    const TStringList& wheres() const { return whereList; }

    // --- value conversion ---
    // A value read from an ODBC or workbook back end made fit for display.
    std::string CorrectImport(int col, const std::string& value);
    // A value made fit for an ODBC, workbook or MySQL back end.
    std::string CorrectExport(int col, const std::string& value);
    // A value as the back end's own SQL literal; empty, with the error reported, when the
    // value does not suit the column (a number column's value must read as a number).
    std::string sqlReadyValue(int col, const std::string& value);

    // --- cells and rows ---
    // Writes a cell (property item); row rows, or below 0, appends a row.
    void setitem(int col, int row, const std::string& value);
    // Cell writes between the two form one transaction where the back end has them (SQLite
    // files and the copies of CSV and dBase); beginWrites is false where it has none.
    bool beginWrites();
    bool endWrites();
    bool NewRow(const std::string& colname, const std::string& value);
    int addRow(const std::string& colname, const std::string& value = "");
    bool deleterow(int row);
    bool deleterows(const TiList& rowList);
    bool deleterows(const TboolList& flags);
    bool insertNewRow(int insertionRow, bool asCopy);
    bool swapRows(int rowA, int rowB);

    // --- many rows of one column ---
    void setValuesTo(int col, const std::string& value);
    void setValuesTo(int col, const TiList& rowList, const std::string& value);
    // False when the source takes no statements or the back end failed.
    bool setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value);
    // The condition that the column holds the value, in the back end's own quoting, for the
    // lookups and statements above; empty when there is no such column or the value cannot
    // be one of it.
    std::string matchCondition(const std::string& colName, const std::string& value) const;

    // --- columns ---
    bool insertColumn(int index, const std::string& name, const std::string& Default, int ftType);
    bool addColumn(const std::string& name, const std::string& Default, int ftType);
    bool deleteColumn(int col);
    bool swapColumns(int a, int b);

    // --- tables and SQL ---
    bool AddTable(const std::string& name);
    bool DeleteTable(const std::string& name);
    // coldef: column names with their type codes as objects.
    bool createTable(std::string& tablename, const TStringList& coldef);
    bool createTable(const std::string& filename, std::string& tablename, const TStringList& coldef);
    bool importTable(const std::string& tablename, TliteRead& lr, const std::string& wherestr,
                     const TStringList* colList);
    void ExecSQL(const std::string& sql, bool isAchange = false);

    // --- calculated columns ---
    // The value of formula for row, which becomes the current row; ftType plays no part.
    std::string calculated(int row, const std::string& formula, int ftType);
    // Column col set to the value of formulaOf(row) worked out for every row, in one
    // transaction where the back end has them: a table cursor's rows read and written in
    // batches (one read and one UPDATE a batch), any other source's row by row through setitem. False,
    // reported, when the values could not be written.
    bool setCalculated(int col, const TsqlSource::TformulaOf& formulaOf);

    int protectedColumns() const { return gobColumns.protectedCount(); }

    // --- drawings: the objects behind the rows (none, -1 and nothing for other kinds) ---
    TgobArray* layer() const;
    Tgob* rowObject(int row) const;
    int objectIndex(int row) const;
    // The layer's object filter: one condition a line, "name=operator value" with a text
    // value in single quotes as it stands; the rows are counted again.
    void setObjectFilter(const TStringList& lines);
    // Reorders the layer by a column; the rows are counted again.
    void sortObjects(int col, bool ascending);

private:
    // Binding by code, the name classified (i_sql_core.cpp).
    void bind(int code);
    // The source object of a moved kind becomes the back end.
    void bindSource(std::unique_ptr<TsqlSource> made);
    // The filter forgotten with the table it was set on.
    void dropFilter();

    // The state in its order; the three public fields are set by callers.
    bool isExternal = false;
    int ftype = 0;
    int fcols = 0;
    int frows = 0;
    const TStringList* ftables = nullptr;
    const TStringList* ffields = nullptr;
    TStringList findex;

public:
    bool selectionOnly = false;  // drawings: only the objects selected in the layer

private:
    std::unique_ptr<Taccess> faf;
    std::string fname;
    std::string ftable;
    std::string fadostr;
    std::string filter;
    std::string fpass;
    std::string findexcol;
    bool fautoInc = false;
    bool fvalid = false;

public:
    int decplaces = 2;    // decimals of double columns shown as text
    bool xlMode = false;  // the source is a workbook

private:
    TStringList whereList;
    TdrawingColumns gobColumns;

    // The object of the source kinds that have their own class (i_sql_source.h).
    std::unique_ptr<TsqlSource> source;
    // The source's capabilities; none without a source object.
    const TsourceCaps& caps() const;

    // Reading: cells by back end, the rows a lookup left, and SQL literals.
    std::string backEndItem(int col, int row);
    // The cell as the value lists of drawings, workbooks and MySQL take it.
    std::string cellText(int col, int row);
    void takeBackEndRows();
    // The back end's literal for a value of the column; empty when the value cannot be one.
    std::string literalOf(int col, const std::string& value) const;
    std::string textLiteral(const std::string& text) const;

    // Editing: the steps that appends, statements and re-reads share (i_sql_core_edit.cpp,
    // i_sql_core_columns.cpp, i_sql_core_tables.cpp).
    // The literal of a value for an append, and the statement of values set over rows, as the
    // source classes take them.
    TsqlSource::TliteralOf sqlReady();
    TsqlSource::TupdateOf updateOf();
    // The rows counted again after a write to a source that selects them again.
    void recountAfterWrite();
    // The back end's rows selected again through the filter, then counted.
    void reapplyFilter();
    // The current table's columns read again after one was added, dropped or moved.
    void rereadColumns();
    // A name as the back end's statements write it.
    std::string quotedName(const std::string& name) const;
    // The statement that sets column col to value over the rows of condition (all when
    // empty); empty when the value does not suit the column.
    std::string updateStatement(int col, const std::string& value, const std::string& condition);
};
