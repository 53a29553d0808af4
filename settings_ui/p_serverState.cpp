/*
 * Keeps the server settings in memory and mirrors each accepted change to its store. kRows gives
 * the key and default of a Field, so load and set reach the store the same way, with passwords
 * branching off to functions of their own. load fills values_ first; later changes go through set.
 */
#include "settings_ui/p_serverState.h"

#include "database/i_mssql.h"
#include "database/i_serverPasswords.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

namespace {
constexpr const char* kSection = "servers";
struct Row {
    const char* key;
    const char* Default;
};
// Indexed by Field, so the rows must stay in the enum's order, and a new field needs its row at
// the same position.
constexpr Row kRows[] = {{"mysql server", "localhost"},  {"mysql user name", "root"}, {"mysql port", "3306"},
                         {"mysql password", ""},         {"mssql windows authentication", "yes"},
                         {"mssql user name", ""},        {"mssql password", ""},   {"mssql server", ""},
                         {"mssql connection", ""}};
bool isPassword(TserverState::Field f) { return f == TserverState::myPassword || f == TserverState::msPassword; }
}  // namespace

const char* TserverState::key(Field f) { return kRows[f].key; }
const char* TserverState::Default(Field f) { return kRows[f].Default; }

void TserverState::load() {
    for (int i = 0; i < kFields; ++i) {
        const Field f = Field(i);
        values_[f] = isPassword(f) ? readServerPassword(ini_, key(f)) : ini_.readString(kSection, key(f), Default(f));
    }
    set(msAuthentication, values_[msAuthentication]);
}

bool TserverState::set(Field f, const std::string& text) {
    if (isPassword(f)) {
        // A failed write returns before values_ is touched, so the earlier password stays in
        // memory.
        if (!writeServerPassword(ini_, key(f), text)) {
            reportError(os->wd("data", "The password could not be stored safely"));
            return false;
        }
    } else {
        ini_.writestring(kSection, key(f), text);
    }
    values_[f] = text;
    if (f == msConnection && mssqlManager) mssqlManager->manualStr = text;
    return true;
}
