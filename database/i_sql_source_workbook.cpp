// TsqlWorkbookSource: the sheets of a workbook as tables.
#include "database/i_sql_source_workbook.h"

#include "database/i_xls.h"

namespace {

const TsourceCaps kCaps{.tables = true,
                        .append = true,
                        .insertRows = true,
                        .swapRows = true,
                        .columnEdits = true,
                        .columnMoves = true,
                        .extremes = true,
                        .storedListCells = true,
                        .sheets = true,
                        .dayNumbers = true};

// Codes 9, 10 and 11 count as dates, both ends included; rowValue by column converts just these.
bool isDateType(int type) { return type >= 9 && type <= 11; }

}  // namespace

TsqlWorkbookSource::TsqlWorkbookSource(const std::string& file) : xl(std::make_unique<Txls>()) {
    xl->setfile(file);
}

TsqlWorkbookSource::~TsqlWorkbookSource() = default;

const TsourceCaps& TsqlWorkbookSource::caps() const { return kCaps; }

const TStringList* TsqlWorkbookSource::tables() const { return &xl->tableNames; }

const TStringList* TsqlWorkbookSource::fields() const { return &xl->getFields(); }

// The position of the name in tableNames is the sheet number handed to the workbook. A name not
// found leaves the current sheet chosen, and the result is true either way.
bool TsqlWorkbookSource::chooseTable(const std::string& name) {
    const int p = xl->tableNames.indexOf(name);
    if (p >= 0) xl->setsheet(p);
    return true;
}

void TsqlWorkbookSource::count(int& cols, int& rows) {
    cols = xl->columns();
    rows = xl->rows();
}

// Leaves rows as the caller set it until a lookup by value has run; after one, the count is 1 or 0
// rather than the sheet's row count.
void TsqlWorkbookSource::rowsHeld(int& rows) {
    if (foundRows) rows = *foundRows;
}

int TsqlWorkbookSource::fieldType(int col) const { return xl->getColumnType(col); }

// Each type code is its own bit position in the set, so code 11 sets bit 11.
bSet TsqlWorkbookSource::types() const {
    bSet set;
    for (const int code : {1, 3, 5, 6, 11}) set.set(static_cast<std::size_t>(code));
    return set;
}

std::string TsqlWorkbookSource::quotedName(const std::string& name) const { return TsqlBase::quoteName(name); }

std::string TsqlWorkbookSource::textLiteral(const std::string& text) const { return TsqlBase::q(text); }

// The way in for cell values: write, append and setValues all pass through here, so that a value
// is stored in the form its column's type asks for. text makes the opposite conversion when
// reading.
std::string TsqlWorkbookSource::exported(int col, const std::string& value) const {
    return exportedValue(fieldType(col), caps(), value);
}

// --- cells ---

bool TsqlWorkbookSource::goToRow(int row) {
    // A row at or past the end puts the current row back to 0 and gives false. With 5 rows,
    // goToRow(4) stays on 4, while goToRow(5) lands on 0.
    xlrow = row < xl->rows() ? row : 0;
    return row < xl->rows();
}

// Converts the stored cell by its column's type. storedText below gives the same cell unconverted,
// so the two can differ for Booleans and dates.
std::string TsqlWorkbookSource::text(int col, int row) {
    return importedValue(fieldType(col), caps(), xl->getitem(col, row));
}

std::string TsqlWorkbookSource::storedText(int col, int row) { return xl->getitem(col, row); }

// Reads the current row, set before by goToRow or findRow. Only date columns are converted here; a
// Boolean comes back as stored, unlike from text.
std::string TsqlWorkbookSource::rowValue(int col) {
    const std::string value = xl->getItemWithoutCheck(col, xlrow);
    const int type = fieldType(col);
    return isDateType(type) ? importedValue(type, caps(), value) : value;
}

// Gives the cell as stored, dates included, and an empty text for a column name the sheet does not
// have.
std::string TsqlWorkbookSource::rowValue(const std::string& colName) {
    const int col = xl->ColumnFromName(colName);
    return col >= 0 ? xl->getitem(col, xlrow) : std::string();
}

// A condition cannot be evaluated on a sheet, so any non-empty wherestr gives 0 instead of the
// total of the whole column.
double TsqlWorkbookSource::total(const std::string& colName, const std::string& wherestr) {
    return wherestr.empty() ? xl->total(xl->ColumnFromName(colName)) : 0;
}

void TsqlWorkbookSource::minMax(int col, double& min, double& max) {
    min = xl->min(col);
    max = xl->max(col);
}

// Moves the current row to the match and records the outcome for rowsHeld. Without a match the
// current row stays negative until goToRow or another lookup sets it.
bool TsqlWorkbookSource::findRow(const std::string& idcol, const std::string& value) {
    xlrow = xl->RowFromValue(xl->ColumnFromName(idcol), value);
    foundRows = xlrow >= 0 ? 1 : 0;
    return xlrow >= 0;
}

// --- cells and rows ---

void TsqlWorkbookSource::write(int col, int row, const std::string& value) {
    xl->setItem(col, row, exported(col, value));
}

// The sheet grows first, so that the cell written lies inside it: with 5 rows it is set to 6 and
// the value goes to row 5. A negative column adds the row and writes no cell, which appendEmpty
// relies on.
bool TsqlWorkbookSource::append(int col, const std::string& value, const TliteralOf&) {
    xl->setRows(xl->rows() + 1);
    if (col >= 0) xl->setItem(col, xl->rows() - 1, exported(col, value));
    return true;
}

// A column name that is not found still adds a row, left without the value, if its lookup gives a
// negative index as the other methods here expect.
bool TsqlWorkbookSource::newRow(const std::string& colName, const std::string& value,
                                const TliteralOf& sqlReady) {
    return append(xl->ColumnFromName(colName), value, sqlReady);
}

// rows is the count before the call; the deletion is taken as done when the sheet now has fewer.
bool TsqlWorkbookSource::deleteRow(int row, int rows) {
    xl->deleteRow(row);
    return xl->rows() < rows;
}

bool TsqlWorkbookSource::insertRow(int row, bool asCopy) { return xl->InsertRow(row, asCopy) >= 0; }

bool TsqlWorkbookSource::swapRows(int rowA, int rowB) { return xl->swapRows(rowA, rowB); }

// Writes cell by cell, so the statement builder passed last is not needed. Rows are taken in the
// order of the list, and a row listed twice is just written twice.
void TsqlWorkbookSource::setValues(int col, const TiList& rows, const std::string& value, const TupdateOf&) {
    for (const std::int32_t row : rows) xl->setItem(col, row, exported(col, value));
}

// --- columns ---

bool TsqlWorkbookSource::insertColumn(int index, const std::string& name, const std::string&, int) {
    return xl->InsertColumn(index, name) >= 0;
}

bool TsqlWorkbookSource::addColumn(const std::string& name, const std::string&, int) {
    // The column count is the index just past the last column: with 4 columns the new one is
    // inserted at index 4.
    xl->InsertColumn(xl->columns(), name);
    return false;
}

bool TsqlWorkbookSource::deleteColumn(int col) {
    xl->DeleteColumn(col);
    return true;
}

bool TsqlWorkbookSource::swapColumns(int a, int b, bool& moved) {
    // Set before the swap is tried, so the caller sees true here even when the swap itself returns
    // false.
    moved = true;
    return xl->swapColumns(a, b);
}
