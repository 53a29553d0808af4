// Tmysql: one MySQL database as a data source, its tables, rows and cells.
#include "database/i_mysql.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

namespace {

// Name of the helper key column that setTable adds to a table without an auto-increment column and
// closetable drops again. The SQL in both spells it out, so the two must stay the same.
constexpr const char* rowKey = "qv_rowid";

// Number fields take their values bare, as numbers; every other field as escaped text.
bool isNumberType(int ftType) {
    return ftType == 2 || ftType == 3 || ftType == 4 || ftType == 6 || ftType == 8 || ftType == 25;
}

// The whole text, when it is a number, sent as it was typed (a BIGINT keeps every digit);
// false for anything else.
bool numberText(const std::string& text, std::string& sql) {
    double value = 0;
    // The parsed value is discarded, because a double would round long integers: 9007199254740993
    // would come back ending in 2.
    if (!Tmysql::readNumber(text, value)) return false;
    sql = text;
    return true;
}

// Characters, not bytes, of UTF-8 text.
int characterCount(const std::string& text) {
    // UTF-8 continuation bytes have the top bits 10 and are not counted, so the two bytes of "é"
    // count as one.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TmysqlLibrary& library() { return mysqlLibrary(); }

// The text holds the lower-case word in any case.
bool contains(const std::string& text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return lowerAscii(a) == b; }) != text.end();
}

// The statement with its quoted texts and names blanked, so that the words it is sorted by
// are found in the SQL alone, never in a value ('… select …') or a name (`database_id`).
std::string outsideQuotes(std::string text) {
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!quote) {
            if (c == '\'' || c == '"' || c == '`') quote = c;
            continue;
        }
        // A backslash escapes the next character, so both are blanked and \' does not end the
        // text. Inside backquotes a backslash is an ordinary character. A doubled quote needs no
        // case of its own: it closes the text and opens it again.
        if (c == '\\' && quote != '`' && i + 1 < text.size()) {
            text[i] = text[i + 1] = ' ';
            ++i;
        }
        else if (c == quote) quote = 0;
        else text[i] = ' ';
    }
    return text;
}

}  // namespace

std::string Tmysql::quoteName(const std::string& name) {
    std::string quoted = "`";
    for (char c : name) {
        quoted += c;
        if (c == '`') quoted += '`';
    }
    return quoted + "`";
}

// A source tries the connection once, for its life: by making it or by connecting it again.
Tmysql::Tmysql() {
    // Must be read before mysqlMan(), which makes the manager when there is none; otherwise a
    // fresh connection attempt would be repeated at once.
    const bool existed = MySQLman != nullptr;
    TmysqlMan& server = mysqlMan();
    if (existed && !server.connected()) server.connect();
}

// Closing also removes the helper key column from the table, which needs the connection to be
// still there.
Tmysql::~Tmysql() { closetable(); }

MYSQL* Tmysql::mysql() const { return MySQLman && MySQLman->connected() ? MySQLman->MySQL : nullptr; }

void Tmysql::setDataBase(const std::string& value) {
    // Comes before fAdatabase changes, because dropping the helper column runs in the database
    // that fAdatabase names.
    closetable();
    const std::string name = TmysqlMan::withoutMyd(value);
    fAdatabase = name;
    // On failure fAdatabase holds the new name while fdatabase and ftables keep those of the last
    // database opened.
    if (!MySQLman->DatabaseExists(name) || !MySQLman->selectDatabase(name)) return;
    fdatabase = name;
    ftables.clear();
    if (MYSQL_RES* names = library().listTables(mysql(), nullptr)) {
        while (MYSQL_ROW row = library().fetchRow(names)) ftables.add(row[0] ? row[0] : "");
        library().freeResult(names);
    }
    ftables.sort();
}

void Tmysql::setTable(const std::string& value) {
    closetable();
    ftable = fAtable = value;
    if (!MySQLman->selectDatabase(fAdatabase) || !describeFields()) return;
    // A table without an auto-increment column gets a numbered one, so that setitem and
    // deleteRecord can address a single row. If that fails, pkey stays empty, the rows are still
    // loaded and both methods refuse.
    if (pkey.empty() && addKeyColumn(fieldIndex(rowKey) >= 0)) {
        // Described again, with the key column.
        ffields.clear();
        ffieldList.clear();
        if (!describeFields()) return;
        pkey = rowKey;
    }
    FindAll();
}

// Numbers the rows 1..n in stored order in qv_rowid, made unless a broken session left it.
bool Tmysql::addKeyColumn(bool exists) {
    const std::string table = quoteName(ftable);
    if (!exists && !ExecSQL("ALTER TABLE " + table + " ADD COLUMN `qv_rowid` integer")) return false;
    // The order matters: the rows need distinct numbers before the column can become the primary
    // key. @i lives in the session, so these statements must share one connection.
    return ExecSQL("SET @i := 0") && ExecSQL("UPDATE " + table + " SET `qv_rowid` = (@i := @i + 1)") &&
           ExecSQL("ALTER TABLE " + table + " MODIFY COLUMN `qv_rowid` integer AUTO_INCREMENT PRIMARY KEY");
}

// Appends to ffields and ffieldList in step, so an index means the same column in both. The caller
// must have emptied them, or the columns would appear twice.
bool Tmysql::describeFields() {
    MYSQL_RES* description = library().listFields(mysql(), fAtable.c_str(), nullptr);
    if (!description) return false;
    fcolumns = static_cast<int>(library().numFields(description));
    while (TmysqlColumnInfo* info = library().fetchField(description)) {
        if (info->flags & mysql::autoIncrementFlag) pkey = info->name;
        auto field = std::make_unique<Tmysqlfield>();
        field->name = info->name;
        // Lengths of text columns count the bytes of 4-byte characters.
        field->datatype = getFieldType(info->type, info->charsetnr == mysql::binaryCharset ? info->length : info->length / 4);
        field->width = static_cast<int>(info->length);
        field->decplaces = static_cast<int>(info->decimals);
        field->isIndexed =
            (info->flags & (mysql::primaryKeyFlag | mysql::uniqueKeyFlag | mysql::multipleKeyFlag)) != 0;
        ffields.push_back(std::move(field));
        ffieldList.add(info->name);
        // Runs after push_back so that the index handed to asVar already leads to the new field.
        ffields.back()->defaultValue = asVar(info->def ? info->def : "", static_cast<int>(ffields.size()) - 1);
    }
    library().freeResult(description);
    return true;
}

void Tmysql::closetable() {
    if (ffields.empty() && !TableValues) return;
    // Must run while ftable and fAdatabase still name the table. It applies to a qv_rowid left by
    // an earlier session too, once describeFields has found it as the key.
    if (pkey == rowKey) ExecSQL("ALTER TABLE " + quoteName(ftable) + " DROP COLUMN `qv_rowid`");
    ffields.clear();
    ffieldList.clear();
    if (TableValues) library().freeResult(TableValues);
    TableValues = nullptr;
    pRow = nullptr;
    frows = 0;
    // -1 stands for no row fetched, so the next goToRow has to fetch one.
    frow = -1;
    fcolumns = 0;
    pkey.clear();
    ftable.clear();
    fAtable.clear();
}

// Runs one statement in this source's database. A statement with "select " or " into " outside
// quotes replaces the held rows; others, such as a plain UPDATE, leave them, so they remain a
// snapshot of the last query. An INSERT INTO therefore drops the held rows without supplying new
// ones.
bool Tmysql::ExecSQL(std::string query) {
    while (!query.empty() && (query.back() == '\r' || query.back() == '\n')) query.pop_back();
    if (!mysql()) return false;
    const std::string sql = outsideQuotes(query);
    const bool rows = contains(sql, "select ") || contains(sql, " into ");
    // pRow points into the result being freed, so it is cleared along with it.
    if (rows && TableValues) {
        library().freeResult(TableValues);
        TableValues = nullptr;
        pRow = nullptr;
    }
    // The connection is shared through the manager, and another source may have selected its own
    // database in the meantime.
    MySQLman->selectDatabase(fAdatabase);
    // Such a statement can change the session's current database, so the manager must not rely on
    // the one it has noted.
    if (contains(sql, "use ") || contains(sql, "database")) MySQLman->forgetDatabase();
    const bool done = library().query(mysql(), query.c_str()) == 0;
    if (!rows) return done;
    // The whole result is stored on the client, which is what lets numRows count it and dataSeek
    // jump to any row.
    if (done) TableValues = library().storeResult(mysql());
    if (TableValues) frows = static_cast<std::uint32_t>(library().numRows(TableValues));
    frow = -1;
    return done;
}

bool Tmysql::FindAll() { return ExecSQL("select * from " + quoteName(ftable)); }

int Tmysql::datatypeOf(int col) const {
    // 0 for a column out of range is no number type, so literal then writes the value as quoted
    // text.
    return col >= 0 && col < static_cast<int>(ffields.size()) ? ffields[static_cast<std::size_t>(col)]->datatype : 0;
}

int Tmysql::fieldIndex(const std::string& name) const { return ffieldList.indexOf(name); }

bool Tmysql::literal(int col, const std::string& value, std::string& sql) const {
    if (isNumberType(datatypeOf(col))) return numberText(value, sql);
    sql = "'" + MySQLman->escape(value) + "'";
    return true;
}

bool Tmysql::storedLiteral(int col, const std::string& value, std::string& sql) const {
    const int type = datatypeOf(col);
    // An empty text is no valid date, so it is stored as NULL. Searches use literal instead, which
    // keeps an empty value as ''.
    if (value.empty() && (isDateType(type) || type == 36)) {
        sql = "NULL";
        return true;
    }
    return literal(col, value, sql);
}

bool Tmysql::queryFirstRow(const std::string& query) {
    // The old row position is gone after this, even when the method returns false because nothing
    // matched.
    if (!ExecSQL(query) || !TableValues || frows == 0) return false;
    library().dataSeek(TableValues, 0);
    pRow = library().fetchRow(TableValues);
    frow = 0;
    return pRow != nullptr;
}

int Tmysql::getRows(const std::string& idcol, const TStringList& values) {
    const int col = fieldIndex(idcol);
    if (col < 0) return 0;
    std::string list;
    for (int i = 0; i < values.count(); ++i) {
        std::string sql;
        // One value that is no number refuses the whole search in a number column. The values 3
        // and 7 give IN (3,7).
        if (!literal(col, values[i], sql)) return 0;
        list += (i ? "," : "") + sql;
    }
    // IN () would be a syntax error in MySQL, so no values means no rows.
    if (list.empty()) return 0;
    return queryFirstRow("SELECT * FROM " + quoteName(ftable) + " WHERE " + quoteName(idcol) + " IN (" + list + ")")
               ? static_cast<int>(frows)
               : 0;
}

bool Tmysql::getRow(const std::string& wherestr) {
    // The condition goes into the statement as it stands, so the caller must have quoted its names
    // and values.
    return queryFirstRow("SELECT * FROM " + quoteName(ftable) + " WHERE " + wherestr);
}

bool Tmysql::getRow(const std::string& idcol, const std::string& value) {
    const int col = fieldIndex(idcol);
    std::string sql;
    return col >= 0 && literal(col, value, sql) && getRow(quoteName(idcol) + " = " + sql);
}

// Counts by fetching one column of the matching rows, which then become the held result. FindAll
// is needed before getItem can read the other columns again.
int Tmysql::getRowCount(const std::string& wherestr) {
    if (ffieldList.empty()) return 0;
    std::string query = "SELECT " + quoteName(ffieldList[0]) + " FROM " + quoteName(ftable);
    if (!wherestr.empty()) query += " WHERE " + wherestr;
    return ExecSQL(query) && TableValues ? static_cast<int>(frows) : 0;
}

std::string Tmysql::getCol(int col) const {
    // The bound is the held result's own column count, which can be smaller than ffields after a
    // query for one column. A NULL cell reads as empty text.
    if (!pRow || !TableValues || col < 0 || col >= static_cast<int>(library().numFields(TableValues))) return {};
    return pRow[col] ? pRow[col] : "";
}

std::string Tmysql::getColumnValue(const std::string& colName, const std::string& wherestr) {
    return queryFirstRow("SELECT " + quoteName(colName) + " FROM " + quoteName(ftable) + " WHERE " + wherestr)
               ? getCol(0)
               : std::string();
}

bool Tmysql::setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value) {
    std::string sql;
    return storedLiteral(fieldIndex(colName), value, sql) &&
           ExecSQL("UPDATE " + quoteName(ftable) + " SET " + quoteName(colName) + " = " + sql + " WHERE " + wherestr);
}

bool Tmysql::goToRow(int row) {
    if (row < 0 || row >= static_cast<int>(frows) || !TableValues) return false;
    // Asking for the current row again costs no fetch, so reading a row cell by cell moves the
    // cursor once.
    if (row != frow) {
        library().dataSeek(TableValues, static_cast<my_ulonglong>(row));
        pRow = library().fetchRow(TableValues);
        frow = row;
    }
    return true;
}

std::string Tmysql::getItem(int col, int row) {
    if (goToRow(row)) return getCol(col);
    // A row outside the result gives the column's default value as text.
    return col >= 0 && col < static_cast<int>(ffields.size()) ? asStr(ffields[static_cast<std::size_t>(col)]->defaultValue, col)
                                                               : std::string();
}

bool Tmysql::setitem(int col, int row, const std::string& value) {
    std::string sql, key;
    if (pkey.empty() || col < 0 || col >= static_cast<int>(ffields.size()) || !goToRow(row)) return false;
    // goToRow must have succeeded first, because the key is read from pRow. The key's index is its
    // place in ffields, so the held rows must come from a "select *" for it to match.
    if (!numberText(getCol(fieldIndex(pkey)), key) || !storedLiteral(col, value, sql)) return false;
    return ExecSQL("UPDATE " + quoteName(ftable) + " SET " + quoteName(ffields[static_cast<std::size_t>(col)]->name) +
                   " = " + sql + " WHERE " + quoteName(pkey) + " = " + key);
}

TmysqlValue Tmysql::getVItem(int col, int row) { return asVar(getItem(col, row), col); }

bool Tmysql::setVitem(int col, int row, const TmysqlValue& value) {
    const int type = datatypeOf(col);
    // An empty value for a date column goes on as empty text, which storedLiteral turns into NULL.
    const bool emptyDate = std::holds_alternative<std::monostate>(value) && isDateType(type);
    return setitem(col, row, emptyDate ? std::string() : valueText(value, col));
}

Tmysqlfield* Tmysql::getField(int index) const {
    return index >= 0 && index < static_cast<int>(ffields.size()) ? ffields[static_cast<std::size_t>(index)].get()
                                                                    : nullptr;
}

bool Tmysql::deleteRecord(int row) {
    std::string key;
    if (pkey.empty() || !goToRow(row) || !numberText(getCol(fieldIndex(pkey)), key)) return false;
    // A DELETE that matches no row succeeds as a statement, so the affected count decides. The
    // held rows still contain the deleted one until FindAll runs.
    return ExecSQL("DELETE FROM " + quoteName(ftable) + " WHERE " + quoteName(pkey) + " = " + key) &&
           library().affectedRows(mysql()) > 0;
}

bool Tmysql::copyTable(const std::string& newName) {
    // The structure comes first, and rows are copied when it succeeded. The insert also drops the
    // rows held by this source.
    return copyTableStructure(newName) &&
           ExecSQL("insert into " + quoteName(newName) + " select * from " + quoteName(ftable));
}

bool Tmysql::copyTableStructure(const std::string& newName) {
    // CREATE TABLE LIKE carries over columns and indexes but no rows.
    return ExecSQL("create table " + quoteName(newName) + " like " + quoteName(ftable));
}

bool Tmysql::createTable(std::string& tablename, const TStringList& coldef, TliteRead* lr) {
    // The caller's name is overwritten with the one actually used, which is kept distinct from the
    // names in ftables.
    tablename = Tos::UniqueName(&ftables, tablename, 1);
    std::string columns;
    for (int i = 0; i < coldef.count(); ++i) {
        const int code = static_cast<int>(coldef.object(i));
        const int kind = TsqlBase::genericType(code);
        // Columns of this kind are left out of the new table.
        if (kind == 15) continue;
        std::string type = kind == 3 ? "INT" : kind == 6 ? "DOUBLE" : "VARCHAR(40)";
        if (kind == 1 && lr) {
            // With a reader, text columns are sized by type code, or by measuring when the code
            // has no fixed size. A longest value of 30 characters gives VARCHAR(32), and shorter
            // data gives at least VARCHAR(20).
            int size = code == 5 ? 6 : code == 9 || code == 11 ? 22 : 0;
            if (size == 0) {
                TStringList values;
                lr->getColumnValues(coldef[i], "", values);
                int longest = 18;
                for (int v = 0; v < values.count(); ++v) longest = std::max(longest, characterCount(values[v]));
                size = longest + 2;
            }
            type = "VARCHAR(" + std::to_string(size) + ")";
        }
        if (kind != 1 && lr) type += " NOT NULL";
        columns += (columns.empty() ? "" : ", ") + quoteName(coldef[i]) + " " + type;
    }
    return ExecSQL("create table " + quoteName(tablename) + " (" + columns + ")");
}
