// TsqlOdbcSource: the table front's operations on an ODBC connection.
#include "database/i_sql_source_odbc.h"

#include "database/i_ado.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"

namespace {

// The new table's one column: an integer primary key "ID".
const char* const keyDefinition = " (ID INTEGER PRIMARY KEY)";

// Creates the table in a transaction of its own; on failure nothing stays.
bool createInTransaction(Tado& ado, const std::string& sql) {
    TodbcConnection& connection = ado.connection();
    // Without a transaction there is nothing to undo, so no rollback is tried.
    if (!connection.begin()) return false;
    // The order matters: commit is reached only when the statement has succeeded, and a failure of
    // either falls through to the rollback.
    if (connection.execute(sql) && connection.commit()) return true;
    connection.rollback();
    return false;
}

// Numbers from 0 to n - 1, so 3 gives 0, 1, 2; nothing for zero or a negative n.
TiList countingList(int n) {
    TiList list;
    for (int i = 0; i < n; ++i) list.push_back(i);
    return list;
}

}  // namespace

// Points into the connection object, so it is valid only while that object lives. Like the other
// methods here, it needs ado() to be non-null.
const TStringList* TsqlOdbcSource::tables() const { return &ado()->tables; }

const TStringList* TsqlOdbcSource::fields() const { return hasTable ? &ado()->fieldNames : nullptr; }

// The name is kept because ALTER TABLE statements and rereadColumns need it later. The result is
// true without a check that the table exists.
bool TsqlOdbcSource::chooseTable(const std::string& name) {
    chosen = name;
    hasTable = true;
    ado()->settable(name);
    return true;
}

std::optional<bool> TsqlOdbcSource::primaryAutoKey() const { return ado()->PrimaryAutoKey(); }

// Columns are reported only once a table is chosen, while the row count comes straight from the
// connection.
void TsqlOdbcSource::count(int& cols, int& rows) {
    cols = hasTable ? ado()->fieldNames.count() : 0;
    rows = ado()->RecordCount();
}

void TsqlOdbcSource::rowsHeld(int& rows) { rows = ado()->RecordCount(); }

int TsqlOdbcSource::fieldType(int col) const { return ado()->getType(col); }

// The codes are used as bit positions in the set.
bSet TsqlOdbcSource::types() const {
    bSet set;
    for (const int type : {1, 3, 5, 6, 9, 11, 16}) set.set(static_cast<std::size_t>(type));
    return set;
}

bool TsqlOdbcSource::isIndexed(int col) const { return ado()->IsIndexed(col); }

std::string TsqlOdbcSource::quotedName(const std::string& name) const { return ado()->quoteName(name); }

std::string TsqlOdbcSource::textLiteral(const std::string& text) const { return ado()->literal(1, text); }

// The counterpart of importedValue in text(): cell writes and appended values pass through here,
// converted by the column's type and this source's capabilities.
std::string TsqlOdbcSource::exported(int col, const std::string& value) const {
    return exportedValue(fieldType(col), caps(), value);
}

// --- cells ---

bool TsqlOdbcSource::goToRow(int row) { return ado()->GoToRow(row); }

// Converts what the driver gives into the front's form; rowValue returns the text of the current
// row without that step.
std::string TsqlOdbcSource::text(int col, int row) {
    return importedValue(fieldType(col), caps(), ado()->getAsString(col, row));
}

std::string TsqlOdbcSource::rowValue(int col) { return ado()->getCol(col); }

std::string TsqlOdbcSource::rowValue(const std::string& colName) {
    // The lookup guards getCol against a negative column; an unknown name gives an empty string.
    const int col = ado()->fieldNames.indexOf(colName);
    return col >= 0 ? ado()->getCol(col) : std::string();
}

// --- whole columns ---

std::string TsqlOdbcSource::columnValue(const std::string& colName, const std::string& wherestr) {
    return ado()->getColumnValue(colName, wherestr);
}

std::string TsqlOdbcSource::columnValues(int col) { return ado()->getColumnValues(col); }

void TsqlOdbcSource::columnValues(int col, TStringList& list) { ado()->getcolumnValues(col, list); }

void TsqlOdbcSource::keyValues(int col1, int col2, TStringList& list) { ado()->getKeyValues(col1, col2, list); }

void TsqlOdbcSource::minMax(int col, double& min, double& max) {
    min = ado()->getmin(col);
    max = ado()->getmax(col);
}

// --- filter and lookups ---

void TsqlOdbcSource::setFilter(const std::string& value) {
    // The caller's backticked names in the driver's own quotes.
    ado()->setfilter(ado()->convertQuotes(value, true));
}

bool TsqlOdbcSource::findRow(const std::string& wherestr) { return ado()->getRow(wherestr); }

bool TsqlOdbcSource::findRow(const std::string& idcol, const std::string& value) {
    return ado()->getRow(idcol, value);
}

void TsqlOdbcSource::keepRows(const std::string& idcol, const TStringList& values, const TliteralOf&, int& rows) {
    rows = ado()->getRows(idcol, values);
}

int TsqlOdbcSource::rowCount(const std::string& wherestr) { return ado()->getRowCount(wherestr); }

// Running numbers for the matching rows, not their key values.
void TsqlOdbcSource::rowIds(TiList& list, const std::string& wherestr) {
    list = countingList(ado()->getRowCount(wherestr));
}

// --- cells and rows ---

void TsqlOdbcSource::write(int col, int row, const std::string& value) {
    ado()->setAsString(col, row, exported(col, value));
}

// Shared by append and newRow. The column must be valid, since it indexes the field names before
// anything is checked; newRow makes sure of that itself.
bool TsqlOdbcSource::appendRecord(int col, const std::string& value, bool withStep) {
    Tado& connection = *ado();
    const std::string& key = connection.PrimaryKey();
    const std::string name = connection.fieldNames[col];
    // The INSERT fills a single field, so a key that the database does not number itself would
    // stay without a value. With the key "ID" not automatic, a value for "Name" is refused, while
    // one for "id" passes, because the names are compared without regard to case. A table without
    // a primary key passes too.
    if (!key.empty() && lowerAscii(name) != lowerAscii(key) && !connection.PrimaryAutoKey()) {
        reportWarning(Tado::dataTerm("The \"Primary Key\" must be set first") + " - \"" + key + "\"");
        return false;
    }
    // One INSERT appends the record, sets the field and posts it: the step reached is "a"
    // (before appending) when it fails.
    if (!connection.AddRecord(name, exported(col, value))) {
        // newRow asks for the step letter and append does not, so the two share the message but
        // differ in its ending.
        reportWarning(Tado::dataTerm("Add row failed") + (withStep ? " a" : ""));
        return false;
    }
    return true;
}

bool TsqlOdbcSource::newRow(const std::string& colName, const std::string& value, const TliteralOf&) {
    const int col = fields() ? fields()->indexOf(colName) : -1;
    // The short circuit keeps -1, for an unknown name or no chosen table, away from appendRecord.
    return col >= 0 && appendRecord(col, value, true);
}

// Success is judged by the record count, not by a result of DeleteRecord. The caller must pass the
// count from before the call: with rows = 5, a count of 4 afterwards gives true and 5 gives false.
bool TsqlOdbcSource::deleteRow(int row, int rows) {
    ado()->DeleteRecord(row);
    return ado()->RecordCount() < rows;
}

void TsqlOdbcSource::setAll(int col, const std::string& value, const std::string& filter, const TupdateOf& updateOf) {
    // Backticked names in the filter are put in the driver's quotes before updateOf builds the
    // statement around it. An empty statement means there is nothing to run.
    const std::string sql = updateOf(col, value, ado()->convertQuotes(filter, true));
    if (!sql.empty()) runUpdate(sql);
}

void TsqlOdbcSource::setValues(int col, const TiList& rows, const std::string& value, const TupdateOf&) {
    for (const std::int32_t row : rows) ado()->setAsString(col, row, exported(col, value));
}

bool TsqlOdbcSource::setColumnValue(const std::string& colName, const std::string& wherestr,
                                    const std::string& value) {
    return ado()->setColumnValue(colName, wherestr, value);
}

void TsqlOdbcSource::runUpdate(const std::string& sql) { runChange(sql); }

// Returns on success before any report; otherwise the connection's own error text is shown as a
// warning, so callers need not report again.
bool TsqlOdbcSource::runChange(const std::string& sql) {
    if (ado()->SqlCommand(sql)) return true;
    reportWarning(ado()->err());
    return false;
}

// --- columns ---

bool TsqlOdbcSource::rereadColumns() {
    // Choosing the same table again makes the connection set it up afresh. The argument is the
    // member that chooseTable assigns, a self-assignment std::string permits.
    chooseTable(chosen);
    return true;
}

// A refusal is shown by runChange; the result is false in either case. The default value passed in
// is not used.
bool TsqlOdbcSource::addColumn(const std::string& name, const std::string&, int ftType) {
    runChange("ALTER TABLE " + quotedName(chosen) + " ADD " + quotedName(name) + " " + columnTypeWord(ftType, false));
    return false;
}

bool TsqlOdbcSource::deleteColumn(int col) {
    // The name is looked up while the field list still holds the column, so col must be a valid
    // index.
    runChange("ALTER TABLE " + quotedName(chosen) + " DROP COLUMN " + quotedName(ado()->fieldNames[col]));
    return true;
}

// --- tables and SQL ---

bool TsqlOdbcSource::addTable(const std::string& name) {
    return createInTransaction(*ado(), "CREATE TABLE " + quotedName(name) + keyDefinition);
}

bool TsqlOdbcSource::deleteTable(const std::string& name) { return ado()->deleteTable(name); }

bool TsqlOdbcSource::importTable(const std::string& tablename, TliteRead& lr, const std::string& wherestr,
                                 const TStringList* colList) {
    // A local copy, so whatever importTable does to the name cannot reach the caller's constant
    // string.
    std::string name = tablename;
    return ado()->importTable(name, lr, wherestr, colList);
}

// Unlike runChange, this reports no warning when the statement fails.
void TsqlOdbcSource::execSQL(const std::string& sql, bool) { ado()->SqlCommand(sql); }
