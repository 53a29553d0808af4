// TsqlCore: creating, deleting and importing tables, and running SQL on the source.
#include "database/i_sql_core.h"

#include "database/i_ado.h"
#include "database/i_mysql.h"
#include "foundation/i_base_text.h"

namespace {

// The new table's one column: an integer primary key "ID".
const char* const keyDefinition = " (ID INTEGER PRIMARY KEY)";

}  // namespace

bool TsqlCore::AddTable(const std::string& name) {
    if (name.empty() || tables().indexOf(name) >= 0) return false;
    if (source) {
        if (!caps().tableEdits || !source->addTable(name)) return false;
    } else if (!addServerTable(name)) {
        return false;
    }
    // The source is opened again so that its table list holds the new table.
    const std::string reopened = fname;
    setname(reopened);
    settable(name);
    return true;
}

bool TsqlCore::addServerTable(const std::string& name) {
    switch (kind()) {
        case TsourceKind::mysql:
            if (!mysql->ExecSQL("CREATE TABLE " + quotedName(name) + keyDefinition)) return false;
            break;
        default: return false;
    }
    return true;
}

bool TsqlCore::DeleteTable(const std::string& name) {
    bool deleted = false;
    if (source) {
        if (!caps().tableEdits) return false;
        deleted = source->deleteTable(name);
        if (!caps().reselectAfterTableDrop) return deleted;
    } else {
        deleted = dropServerTable(name);
    }
    const std::string previous = ftable;
    if (deleted && lowerAscii(previous) != lowerAscii(name)) settable(previous);
    return deleted;
}

bool TsqlCore::dropServerTable(const std::string& name) {
    if (kind() != TsourceKind::mysql || !mysql->ExecSQL("DROP TABLE " + quotedName(name))) return false;
    // The table list is read again with the database.
    mysql->setDataBase(mysql->database());
    return true;
}

bool TsqlCore::createTable(std::string& tablename, const TStringList& coldef) {
    Tado* ado = getAdo();
    return ado && ado->createTable(tablename, coldef);
}

bool TsqlCore::createTable(const std::string& filename, std::string& tablename, const TStringList& coldef) {
    Tado* ado = getAdo();
    return ado && ado->createTable(filename, tablename, coldef);
}

bool TsqlCore::importTable(const std::string& tablename, TliteRead& lr, const std::string& wherestr,
                           const TStringList* colList) {
    if (source) return caps().tableEdits && source->importTable(tablename, lr, wherestr, colList);
    return false;
}

void TsqlCore::ExecSQL(const std::string& sql, bool isAchange) {
    if (source) {
        if (caps().sql) source->execSQL(sql, isAchange);
        return;
    }
    switch (kind()) {
        case TsourceKind::mysql: mysql->ExecSQL(sql); break;
        default: break;
    }
}
