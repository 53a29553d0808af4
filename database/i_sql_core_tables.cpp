// TsqlCore: creating, deleting and importing tables, and running SQL on the source.
#include "database/i_sql_core.h"

#include "database/i_ado.h"
#include "foundation/i_base_text.h"

bool TsqlCore::AddTable(const std::string& name) {
    // A name already in the table list is refused before the source is touched.
    if (name.empty() || tables().indexOf(name) >= 0) return false;
    if (!caps().tableEdits || !source->addTable(name)) return false;
    // The source is opened again so that its table list holds the new table.
    const std::string reopened = fname;
    // A separate copy is passed because setname could change fname while still reading its
    // argument. The table is chosen only after this, when the list can hold it.
    setname(reopened);
    settable(name);
    return true;
}

bool TsqlCore::DeleteTable(const std::string& name) {
    if (!caps().tableEdits) return false;
    const bool deleted = source->deleteTable(name);
    if (!caps().reselectAfterTableDrop) return deleted;
    const std::string previous = ftable;
    // The earlier table is chosen again unless it is the one just deleted. ASCII case is ignored,
    // so "Users" and "users" count as the same table and nothing is chosen.
    if (deleted && lowerAscii(previous) != lowerAscii(name)) settable(previous);
    return deleted;
}

bool TsqlCore::createTable(std::string& tablename, const TStringList& coldef) {
    Tado* ado = getAdo();
    // Without an ADO object the result is false. The name goes on as a changeable reference, so
    // callers should use tablename as it stands after the call.
    return ado && ado->createTable(tablename, coldef);
}

bool TsqlCore::createTable(const std::string& filename, std::string& tablename, const TStringList& coldef) {
    Tado* ado = getAdo();
    return ado && ado->createTable(filename, tablename, coldef);
}

bool TsqlCore::importTable(const std::string& tablename, TliteRead& lr, const std::string& wherestr,
                           const TStringList* colList) {
    return caps().tableEdits && source->importTable(tablename, lr, wherestr, colList);
}

void TsqlCore::ExecSQL(const std::string& sql, bool isAchange) {
    // Where the source takes no SQL the statement is dropped without an error.
    if (caps().sql) source->execSQL(sql, isAchange);
}
