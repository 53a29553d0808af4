// The tables of a file and the columns of a table.
#include "database/i_sqlite_db.h"
#include "foundation/i_base_report.h"

// Answers which tables the open file has and which columns a table has, through SQLite's catalogue
// and through statements that serve only for their column descriptions. The table list ftables is
// filled here, and tableExists, rememberTable and forgetTable adjust it between refills. The
// column list fcolumns is refilled by each columnNames call. When the catalogue query cannot
// start, the old table list is kept.
void TliteDB::gettables() {
    Tquery query(*this, "SELECT TBL_NAME FROM sqlite_master WHERE type = 'table'");
    if (!query.started()) return;
    ftables.clear();
    while (query.next()) ftables.add(getstr(query.stmt(), 0));
    ftables.sort();
}

bool TliteDB::tableExists(const std::string& masterTable, const std::string& name) {
    try {
        Tquery query(*this, "SELECT TBL_NAME FROM " + masterTable + " WHERE type = 'table' AND TBL_NAME = ? COLLATE NOCASE",
                     {name});
        if (!query.next()) return false;
        // Only the file's own catalogue feeds the list, so a table found in an attached file is
        // not taken for a local one.
        if (masterTable == "sqlite_master") rememberTable(getstr(query.stmt(), 0));
        return true;
    } catch (const std::exception&) {
        reportError(*this, "tableExists fails: " + name);
        return false;
    }
}

bool TliteDB::columnExists(const std::string& table, const std::string& name) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql =
        "SELECT " + TsqlBase::quoteName(name) + " FROM " + TsqlBase::quoteName(table) + " WHERE ROWID = -1";
    if (prepareStatement(sql, stmt) != sqlite::ok || !stmt) return false;
    const char* declared = q->Sqlite3_ColumnDeclType(stmt, 0);
    // An expression has no declared type, so only a real column passes; a column declared without
    // a type answers false too.
    const bool typed = declared && *declared;
    q->SQLite3_Finalize(stmt);
    return typed;
}

// The result refers to fcolumns, so a caller that changes the names or keeps them past another
// call must copy them.
const TStringList& TliteDB::columnNames(const std::string& table) {
    fcolumns.clear();
    Tquery query(*this, "SELECT * FROM " + TsqlBase::quoteName(table) + " WHERE ROWID = -1");
    query.next();  // a step prepares the statement again when another connection changed the table
    for (int col = 0; col < ColumnCount(query.stmt()); ++col)
        fcolumns.add(ColumnName(query.stmt(), col), ColumnType(query.stmt(), col));
    return fcolumns;
}

int TliteDB::ColumnType(const std::string& table, const std::string& colName) {
    Tquery query(*this, "SELECT " + TsqlBase::quoteName(colName) + " FROM " + TsqlBase::quoteName(table) +
                            " WHERE ROWID = -1");
    query.next();
    return query.started() ? ColumnType(query.stmt(), 0) : 0;
}

void TliteDB::rememberTable(const std::string& name) {
    if (ftables.indexOf(name) < 0) ftables.add(name);
}

void TliteDB::forgetTable(const std::string& name) {
    const int at = ftables.indexOf(name);
    if (at >= 0) ftables.remove(at);
}
