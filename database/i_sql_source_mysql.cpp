// TsqlMysqlSource: a MySQL database through the client library.
#include "database/i_sql_source_mysql.h"

#include "database/i_mysql.h"
#include "database/i_sql_core.h"

namespace {

// columnLists, uniqueLists and extremes are left out because the header answers those requests
// with cleared lists or untouched arguments. rereadsAfterWrites is set because the writes end in
// reselect, after which the number of rows held may differ.
const TsourceCaps kCaps{.tables = true,
                        .filter = true,
                        .sql = true,
                        .append = true,
                        .columnEdits = true,
                        .tableEdits = true,
                        .rowLists = true,
                        .reselectAfterTableDrop = true,
                        .rereadsAfterWrites = true};

// The new table's one column: an integer primary key "ID".
const char* const keyDefinition = " (ID INTEGER PRIMARY KEY)";

// countingList(3) gives 0, 1, 2; zero or a negative n gives an empty list.
TiList countingList(int n) {
    TiList list;
    for (int i = 0; i < n; ++i) list.push_back(i);
    return list;
}

}  // namespace

TsqlMysqlSource::TsqlMysqlSource(const std::string& database) : mysql(std::make_unique<Tmysql>()) {
    mysql->setDataBase(database);
}

// Kept out of the header, where Tmysql is incomplete and unique_ptr could not delete it.
TsqlMysqlSource::~TsqlMysqlSource() = default;

const TsourceCaps& TsqlMysqlSource::caps() const { return kCaps; }

bool TsqlMysqlSource::connected() const { return MySQLman && MySQLman->connected(); }

const TStringList* TsqlMysqlSource::tables() const { return &mysql->tables(); }

// Null until a table is chosen, so callers must test it before looking up a name, as newRow does.
const TStringList* TsqlMysqlSource::fields() const { return hasTable ? &mysql->fields() : nullptr; }

bool TsqlMysqlSource::chooseTable(const std::string& name) {
    // The table is selected afresh, unfiltered.
    chosen = name;
    // A condition kept from the former table could name columns this one lacks, and reselect would
    // send it again.
    filter.clear();
    hasTable = true;
    mysql->setTable(name);
    return true;
}

// Only the columns depend on hasTable; the rows are those of the result now held, so a filter
// lowers the count.
void TsqlMysqlSource::count(int& cols, int& rows) {
    cols = hasTable ? mysql->fields().count() : 0;
    rows = static_cast<int>(mysql->rows());
}

void TsqlMysqlSource::rowsHeld(int& rows) { rows = static_cast<int>(mysql->rows()); }

// A column that getField does not know gives -1 instead of a type code.
int TsqlMysqlSource::fieldType(int col) const {
    const Tmysqlfield* field = mysql->getField(col);
    return field ? TsqlCore::ConvertFieldType(field->datatype) : -1;
}

// Each code is a bit position in the set, hence the cast to an unsigned size.
bSet TsqlMysqlSource::types() const {
    bSet set;
    for (const int type : {1, 3, 5, 6, 9, 11, 16}) set.set(static_cast<std::size_t>(type));
    return set;
}

bool TsqlMysqlSource::isIndexed(int col) const {
    const Tmysqlfield* field = mysql->getField(col);
    return field && field->isIndexed;
}

std::string TsqlMysqlSource::quotedName(const std::string& name) const { return Tmysql::quoteName(name); }

// Only the client library knows how its server reads a backslash.
std::string TsqlMysqlSource::textLiteral(const std::string& text) const {
    // The quotes are part of the result, so an empty string can only mean that there is no client,
    // not that the text was empty.
    return MySQLman ? "'" + MySQLman->escape(text) + "'" : std::string();
}

// --- cells ---

bool TsqlMysqlSource::goToRow(int row) { return mysql->goToRow(row); }

std::string TsqlMysqlSource::text(int col, int row) { return mysql->getItem(col, row); }

std::string TsqlMysqlSource::rowValue(int col) { return mysql->getCol(col); }

// An unknown name gives an empty string, which the caller cannot tell from an empty cell.
std::string TsqlMysqlSource::rowValue(const std::string& colName) {
    const int col = mysql->fields().indexOf(colName);
    return col >= 0 ? mysql->getCol(col) : std::string();
}

std::string TsqlMysqlSource::columnValue(const std::string& colName, const std::string& wherestr) {
    return mysql->getColumnValue(colName, wherestr);
}

// --- filter and lookups ---

void TsqlMysqlSource::setFilter(const std::string& value) {
    // Kept for reselect, which repeats this query after a write. The condition goes in as written,
    // without conversion: "ID > 2" ends the statement with WHERE ID > 2, and an empty one leaves
    // WHERE out.
    filter = value;
    std::string sql = "SELECT * FROM " + Tmysql::quoteName(chosen);
    if (!filter.empty()) sql += " WHERE " + filter;
    mysql->ExecSQL(sql);
}

// Hands setFilter a reference to the member it assigns; std::string allows this self-assignment,
// so the condition survives.
void TsqlMysqlSource::reselect() { setFilter(filter); }

bool TsqlMysqlSource::findRow(const std::string& wherestr) { return mysql->getRow(wherestr); }

bool TsqlMysqlSource::findRow(const std::string& idcol, const std::string& value) {
    return mysql->getRow(idcol, value);
}

void TsqlMysqlSource::keepRows(const std::string& idcol, const TStringList& values, const TliteralOf&, int& rows) {
    rows = mysql->getRows(idcol, values);
}

int TsqlMysqlSource::rowCount(const std::string& wherestr) { return mysql->getRowCount(wherestr); }

// The list holds running numbers, not key values: three matching rows give 0, 1, 2.
void TsqlMysqlSource::rowIds(TiList& list, const std::string& wherestr) {
    list = countingList(mysql->getRowCount(wherestr));
}

// --- cells and rows ---

void TsqlMysqlSource::write(int col, int row, const std::string& value) {
    // A refused write leaves the held rows as they are; a successful one may have moved the row
    // out of the filter, so the rows are selected again.
    if (mysql->setitem(col, row, value)) reselect();
}

bool TsqlMysqlSource::append(int col, const std::string& value, const TliteralOf& sqlReady) {
    // sqlReady turns the value into SQL for this column; an empty literal means there is nothing
    // to insert, and the table is not touched.
    const std::string literal = sqlReady(col, value);
    if (literal.empty()) return false;
    // The outcome is stored before reselect runs its own statement, so the caller learns about the
    // INSERT and not about the SELECT. Only this column is named; the server fills the others with
    // their defaults.
    const bool done = mysql->ExecSQL("INSERT INTO " + Tmysql::quoteName(chosen) + " (" +
                                     Tmysql::quoteName(mysql->fields()[col]) + ") VALUES (" + literal + ")");
    reselect();
    return done;
}

bool TsqlMysqlSource::newRow(const std::string& colName, const std::string& value, const TliteralOf& sqlReady) {
    const int col = fields() ? fields()->indexOf(colName) : -1;
    // The test for col must come first, since append uses it as an index into the field list; -1
    // stands for an unknown name or no chosen table.
    return col >= 0 && append(col, value, sqlReady);
}

bool TsqlMysqlSource::deleteRow(int row, int) {
    const bool deleted = mysql->deleteRecord(row);
    // Row numbers refer to the held result, so the rows are fetched afresh before the caller can
    // use another number.
    reselect();
    return deleted;
}

void TsqlMysqlSource::setAll(int col, const std::string& value, const std::string& condition,
                             const TupdateOf& updateOf) {
    // updateOf builds the whole statement from the column, value and condition; an empty one means
    // no update and no reselect.
    const std::string sql = updateOf(col, value, condition);
    if (!sql.empty()) runUpdate(sql);
}

void TsqlMysqlSource::setValues(int col, const TiList& rows, const std::string& value, const TupdateOf&) {
    // The rows are selected again only after the loop, because the numbers in the list belong to
    // the result now held. With the filter "A = 1" and 2 written to rows 0 and 1, a reselect after
    // the first write would drop row 0 and make the former row 1 the new row 0, so the second
    // write would miss it.
    for (const std::int32_t row : rows) mysql->setitem(col, row, value);
    reselect();
}

bool TsqlMysqlSource::setColumnValue(const std::string& colName, const std::string& wherestr,
                                     const std::string& value) {
    const bool done = mysql->setColumnValue(colName, wherestr, value);
    reselect();
    return done;
}

void TsqlMysqlSource::runUpdate(const std::string& sql) {
    mysql->ExecSQL(sql);
    reselect();
}

// --- columns ---

bool TsqlMysqlSource::rereadColumns() {
    // Goes through the full choice of the table, so the filter is cleared too and all its rows are
    // selected.
    chooseTable(chosen);
    return true;
}

// ADD without a position puts the new column last in MySQL. The default value passed in is not
// used.
bool TsqlMysqlSource::addColumn(const std::string& name, const std::string&, int ftType) {
    mysql->ExecSQL("ALTER TABLE " + quotedName(chosen) + " ADD " + quotedName(name) + " " +
                   columnTypeWord(ftType, true));
    return false;
}

bool TsqlMysqlSource::deleteColumn(int col) {
    mysql->ExecSQL("ALTER TABLE " + quotedName(chosen) + " DROP COLUMN " + quotedName(mysql->fields()[col]));
    return true;
}

// --- tables and SQL ---

bool TsqlMysqlSource::addTable(const std::string& name) {
    // keyDefinition starts with the space that parts it from the quoted name.
    return mysql->ExecSQL("CREATE TABLE " + quotedName(name) + keyDefinition);
}

bool TsqlMysqlSource::deleteTable(const std::string& name) {
    // A refused DROP returns at once, leaving the table list as it was.
    if (!mysql->ExecSQL("DROP TABLE " + quotedName(name))) return false;
    // The table list is read again with the database.
    mysql->setDataBase(mysql->database());
    return true;
}

// The statement runs as given, and no reselect follows, unlike in runUpdate.
void TsqlMysqlSource::execSQL(const std::string& sql, bool) { mysql->ExecSQL(sql); }
