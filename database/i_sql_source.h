#pragma once
// One source kind behind the table front (TsqlCore): the interface each kind's class
// implements, what the kind can do as data (TsourceCaps), and the factory that makes the
// class from the file-type code.
//
// - Columns and rows count as the front's do: rows in the order the source gives them after
//   its filter, columns in the order of fields().
// - The front asks caps() before an operation a kind may lack and gives its empty result
//   when the kind cannot do it; an operation is called only when its capability is set.
// - A cell travels typed: number() gives a real column's value as a number, never as text.
// - A source owns what it makes; a cursor handed in by the caller is borrowed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "database/i_sqlite_base.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

// The back end a file-type code selects.
enum class TsourceKind {
    none,      // no back end bound
    drawing,   // 1: the objects of a layer
    csv,       // 2, 27: CSV text through a private SQLite copy
    dbase,     // 15: dBase through a private SQLite copy
    sqlite,    // 143: a SQLite database
    ado,       // 16, 163, 144: Access files and named connections through ODBC
    workbook,  // 24, 162
    mssql,     // 137: a database on a SQL Server
    mysql,     // 138: a database on a MySQL server
};

TsourceKind sourceKind(int code);

class Tado;
class Tgob;
class TgobArray;
class TdrawingColumns;
class TliteDB;
class TliteRead;

// What a source kind can do; the front gives its empty result for what is not set.
struct TsourceCaps {
    bool tables = false;         // a source of several tables, chosen by name
    bool filter = false;         // setFilter and the lookups by condition
    bool sql = false;            // ExecSQL, and values set over many rows by statement
    bool append = false;         // rows appended (NewRow, addRow, setitem below the last row)
    bool insertRows = false;     // insertNewRow
    bool swapRows = false;       // swapRows
    bool columnEdits = false;    // addColumn, deleteColumn
    bool columnMoves = false;    // insertColumn, swapColumns
    bool tableEdits = false;     // AddTable, DeleteTable, importTable
    bool blobs = false;          // isNull, getmem, setmem, getColumnMem
    bool columnLists = false;    // whole columns given by the source; else the front builds them from cells
    bool textDates = false;      // Booleans and dates are written as quoted texts
    bool rowLists = false;       // getRows: the rows kept by a list of values
    bool uniqueLists = false;    // distinct values given by the source; else the front sorts its column's list
    bool extremes = false;       // the minimum and maximum of a number column given by the source
    bool reselectAfterTableDrop = false;  // the table chosen is chosen again after another is dropped
    bool storedListCells = false;  // the front's value lists take the cells as stored (storedText)
    bool sheets = false;         // a workbook, its tables sheets (the front's xlMode)
    bool rereadsAfterWrites = false;  // the rows are selected again after each write; the front recounts them
    bool dayNumbers = false;     // Booleans travel as words, dates as day numbers (with the point on sheets)
};

class TsqlSource {
public:
    // The back end's literal of a value of a column; empty when the value cannot be one.
    using TliteralOf = std::function<std::string(int col, const std::string& value)>;
    // The UPDATE that sets col to value over the rows of condition; empty when none can be made.
    using TupdateOf = std::function<std::string(int col, const std::string& value, const std::string& condition)>;
    // The formula of a calculated value for a row.
    using TformulaOf = std::function<std::string(int row)>;

    virtual ~TsqlSource() = default;
    virtual const TsourceCaps& caps() const = 0;

    // --- the source and its table ---
    virtual const TStringList* tables() const { return nullptr; }
    virtual const TStringList* fields() const = 0;
    // The name of the one table of a source without a choice of tables.
    virtual std::string tableName() const { return {}; }
    // Chooses the table; false when the source has no choice of tables.
    virtual bool chooseTable(const std::string&) { return false; }
    // Recounts columns and rows.
    virtual void count(int& cols, int& rows) = 0;
    // rows becomes the count of rows the last lookup left, kept without a table.
    virtual void rowsHeld(int& rows) = 0;
    virtual bool changed() const { return false; }
    virtual void setChanged(bool) {}
    // Writes a copy back to its file; false when it could not be written.
    virtual bool writeBack() { return true; }
    virtual TliteRead* cursor() const { return nullptr; }
    // Cell writes until endWrites form one transaction; false when the kind has none to
    // offer (each write then stands alone).
    virtual bool beginWrites() { return false; }
    virtual bool endWrites() { return true; }
    virtual TliteDB* database() const { return nullptr; }
    virtual Tado* ado() const { return nullptr; }
    // Whether the server or connection behind the source is there.
    virtual bool connected() const { return true; }
    // Whether the chosen table's primary key numbers itself; none for a source without keys.
    virtual std::optional<bool> primaryAutoKey() const { return std::nullopt; }

    // --- column types ---
    virtual int fieldType(int col) const = 0;
    virtual bSet types() const = 0;
    virtual bool isIndexed(int) const { return false; }
    virtual std::string quotedName(const std::string& name) const = 0;
    virtual std::string textLiteral(const std::string& text) const = 0;

    // --- cells ---
    virtual bool goToRow(int row) = 0;
    virtual std::string text(int col, int row) = 0;
    // The value of a real column's cell as the front shows it; false for any other column.
    virtual bool number(int, int, double&) { return false; }
    // The row whose cells, as the front gives them, are the current row's values (-1 before
    // one was chosen); none when the source reads its current row itself (rowValue).
    virtual std::optional<int> cellRow() const { return std::nullopt; }
    virtual std::string rowValue(int col) = 0;
    virtual std::string rowValue(const std::string& colName) = 0;
    // A cell as the source stores it, before any conversion for display.
    virtual std::string storedText(int col, int row) { return text(col, row); }
    virtual bool isNull(int, int) { return false; }
    virtual const TmemStream* mem(int, int) { return nullptr; }
    virtual void setMem(int, int, const TmemStream*) {}
    virtual const TmemStream* columnMem(const std::string&, const std::string&) { return nullptr; }

    // --- whole columns ---
    virtual std::string columnValue(const std::string& colName, const std::string& wherestr) = 0;
    virtual std::string columnValues(int col) = 0;
    virtual void columnValues(int col, TStringList& list) = 0;
    virtual void keyValues(int col1, int col2, TStringList& list) = 0;
    virtual void uniqueValues(const std::string& colName, const std::string& wherestr, TStringList& list) = 0;
    virtual double total(const std::string& colName, const std::string& wherestr) = 0;
    // False when the source has no minimum and maximum of its own for the column.
    virtual void minMax(int col, double& min, double& max) = 0;

    // --- filter and lookups ---
    virtual void setFilter(const std::string& value) = 0;
    virtual bool findRow(const std::string& wherestr) = 0;
    virtual bool findRow(const std::string& idcol, const std::string& value) = 0;
    // Keeps the rows whose column idcol holds one of values; rows becomes their count, kept without a table.
    virtual void keepRows(const std::string& idcol, const TStringList& values, const TliteralOf& literalOf,
                          int& rows) = 0;
    virtual int rowCount(const std::string& wherestr) = 0;
    virtual void rowIds(TiList& list, const std::string& wherestr) = 0;

    // --- cells and rows ---
    virtual void write(int col, int row, const std::string& value) = 0;
    // Appends a row holding value in column col; sqlReady gives the value's literal, reporting
    // a value that cannot be one.
    virtual bool append(int col, const std::string& value, const TliteralOf& sqlReady) = 0;
    // Appends a row holding value in the named column.
    virtual bool newRow(const std::string& colName, const std::string& value, const TliteralOf& sqlReady) = 0;
    // Appends an empty row; false when none was added.
    virtual bool appendEmpty() = 0;
    // The row number addRow answers after appending, rows counted afresh, through a column or empty.
    virtual int appendedRow(int rows, bool throughColumn) const = 0;
    virtual bool deleteRow(int row, int rows) = 0;
    virtual bool insertRow(int, bool) { return false; }
    virtual bool swapRows(int, int) { return false; }
    // Sets col to value over the rows of the filter.
    virtual void setAll(int col, const std::string& value, const std::string& filter, const TupdateOf& updateOf) = 0;
    virtual void setValues(int col, const TiList& rows, const std::string& value, const TupdateOf& updateOf) = 0;
    // Column col set to the value of formulaOf(row) worked out for every row (calculated):
    // true or false for written or not by the kind's own means; none when it has none, and
    // the front writes the rows one by one.
    virtual std::optional<bool> setCalculated(int, const TformulaOf&) { return std::nullopt; }
    // Sets the named column to value in the rows of the condition; false when the back end failed.
    virtual bool setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value) = 0;

    // --- columns ---
    // The columns read again after one was added, dropped or moved; false when there were none to read.
    virtual bool rereadColumns() = 0;
    virtual bool insertColumn(int, const std::string&, const std::string&, int) { return false; }
    virtual bool addColumn(const std::string&, const std::string&, int) { return false; }
    // False when no column was dropped, so none are read again.
    virtual bool deleteColumn(int) { return false; }
    // moved is set when the columns are to be read again.
    virtual bool swapColumns(int, int, bool& moved) { return moved = false; }

    // --- tables and SQL ---
    virtual bool addTable(const std::string&) { return false; }
    virtual bool deleteTable(const std::string&) { return false; }
    virtual bool importTable(const std::string&, TliteRead&, const std::string&, const TStringList*) { return false; }
    virtual void execSQL(const std::string&, bool) {}

    // --- drawings: the objects behind the rows ---
    // The layer shown; none for other kinds.
    virtual TgobArray* layer() const { return nullptr; }
    // The object of a row and its position in the layer; none and -1 for other kinds.
    virtual Tgob* object(int) const { return nullptr; }
    virtual int objectIndex(int) const { return -1; }
    // The object filter's conditions, one a line "name=operator value" (TgobFilter).
    virtual void setObjectFilter(const TStringList&) {}
    // The layer reordered by a column (TgobFilter::Sort).
    virtual void sortObjects(int, bool) {}
};

// A value read from a back end of those capabilities made fit for display, for a column of
// the type code; and a value made fit for the back end (i_sql_core_values.cpp).
std::string importedValue(int type, const TsourceCaps& caps, const std::string& value);
std::string exportedValue(int type, const TsourceCaps& caps, const std::string& value);

// The type of a new column in the ADD statement of an ODBC or MySQL table.
std::string columnTypeWord(int ftType, bool mysql);

// What a source is opened with: its name, and for a drawing whether only the selected objects
// are rows and the front's drawing columns (borrowed).
struct TsourceOpening {
    int code = 0;
    std::string name;
    std::string password;  // of an Access file
    bool selectionOnly = false;
    TdrawingColumns& drawingColumns;
};

// The class of a source kind; null for the kinds the front still serves itself and for none.
std::unique_ptr<TsqlSource> makeSource(TsourceKind kind, const TsourceOpening& opening);
