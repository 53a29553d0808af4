/*
 * Connects to a database server, fetches its names and decides the next step from their number: a
 * single name is taken at once, several go to a dialog.
 */
#include "data_ui/p_pickState.h"

#include "database/i_mssql.h"
#include "database/i_mysql.h"
#include "database/i_sql_man.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

bool serverDatabases(bool asMysql, TStringList& names) {
    names.clear();
    TsqlMan& man = sqlMan();
    if (asMysql ? !man.connectMysql() : !man.connectMssql()) {
        reportError(os->wd("data", asMysql ? "MYSQL not found" : "MSSQL not found"));
        return false;
    }
    names = asMysql ? mysqlMan().getList() : mssqlMan().databases();
    return true;
}

TpickOutcome pickDatabaseFrom(const TStringList& names) {
    if (names.empty()) {
        reportError(os->wd("data", "No databases found"));
        return {};
    }
    if (names.count() == 1) return {TpickStep::chosen, names[0]};
    return {TpickStep::dialog, {}};
}

TpickOutcome pickDatabase(bool asMysql, TStringList& names) {
    // The names stay with the caller, who needs them to fill the dialog when that is the outcome.
    if (!serverDatabases(asMysql, names)) return {};
    return pickDatabaseFrom(names);
}

TpickOutcome pickTableFrom(const TStringList& tables) {
    if (tables.count() == 1) return {TpickStep::chosen, tables[0]};
    return {TpickStep::dialog, {}};
}

void TpickChoice::click(int index) {
    // An index outside the list, such as -1 for no selection, leaves the earlier choice standing.
    if (index >= 0 && index < items.count()) picked = items[index];
}
