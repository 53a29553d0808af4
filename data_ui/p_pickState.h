#pragma once
// The database and table pickers without their dialogs: connecting to the MySQL server or
// SQL Server and taking its database names, the one choice taken without a dialog, and the
// dialog's list whose OK waits for a click. Failures go through the reporting seam.
#include <string>

#include "foundation/i_base_types.h"

class TsqlCore;

// What a picker does next: nothing to choose (answer false), a choice made at once, or the
// dialog over the names.
enum class TpickStep { failed, chosen, dialog };

struct TpickOutcome {
    TpickStep step = TpickStep::failed;
    std::string chosen;  // with step chosen
};

// The server's databases: MySQL's without "information_schema" and "mysql", or SQL
// Server's. A failed connection reports "MYSQL not found" or "MSSQL not found".
bool serverDatabases(bool asMysql, TStringList& names);
// Over a server's database names: none reports "No databases found"; one is chosen.
TpickOutcome pickDatabaseFrom(const TStringList& names);
// Connects and picks a database of the MySQL server (asMysql) or of SQL Server.
TpickOutcome pickDatabase(bool asMysql, TStringList& names);
// One table is chosen at once; none or several need the dialog (whose OK stays disabled
// while nothing is clicked).
TpickOutcome pickTableFrom(const TStringList& tables);

// The dialog's list: a click makes the name the choice and enables OK.
class TpickChoice {
public:
    explicit TpickChoice(const TStringList& names) : items(names) {}
    void click(int index);
    bool okEnabled() const { return !picked.empty(); }
    const std::string& chosen() const { return picked; }
    const TStringList& names() const { return items; }

private:
    TStringList items;
    std::string picked;
};
