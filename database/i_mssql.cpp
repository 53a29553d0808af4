// TmssqlMan and Tmssql: SQL Server through FreeTDS.
#include "database/i_mssql.h"
#include "database/i_serverPasswords.h"

#include <algorithm>

#include "database/i_odbc.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "platform/protected_store.h"

TmssqlMan* mssqlManager = nullptr;

// A call after freeMssqlMan makes a new manager, which reads the settings again.
TmssqlMan& mssqlMan() {
    if (!mssqlManager) mssqlManager = new TmssqlMan;
    return *mssqlManager;
}

// Deleting the manager is also what saves its settings, through the destructor. Clearing the
// pointer lets mssqlMan() start afresh.
void freeMssqlMan() {
    delete mssqlManager;
    mssqlManager = nullptr;
}

namespace {

constexpr const char* section = "servers";
constexpr const char* passwordKey = "mssql password";

// A manual text keeps its password as "***" in the settings; the password itself is in the
// protected store under "mssql password".
std::string withStoredPassword(const std::string& text) {
    std::vector<TodbcPart> parts = odbc::parseConnection(text);
    const auto hidden = std::find_if(parts.begin(), parts.end(), [](const TodbcPart& part) {
        return odbc::isPasswordKey(part.first) && part.second == "***";
    });
    std::string password;
    // Without a "***" password, or with none in the store, the text is returned exactly as it was
    // written, not rebuilt from its parts.
    if (hidden == parts.end() || !plat::ProtectedStore(os->appDataDir()).read(passwordKey, password)) return text;
    hidden->second = password;
    return odbc::buildConnection(parts);
}

}  // namespace

// "Sales.MDF" gives "Sales". The size test keeps the substr start from wrapping below zero for
// names under four characters.
std::string TmssqlMan::withoutMdf(const std::string& name) {
    if (name.size() >= 4 && lowerAscii(name.substr(name.size() - 4)) == ".mdf") return name.substr(0, name.size() - 4);
    return name;
}

bool TmssqlMan::isPresent() {
    const std::vector<std::string> names = odbc::drivers();
    return std::find(names.begin(), names.end(), "FreeTDS") != names.end();
}

TmssqlMan::TmssqlMan() {
    TQVini* ini = settings();
    manualStr = ini->readString(section, "mssql connection", "");
    // A manual text takes precedence: the driver list is not asked, and the separate server, user
    // and password settings stay unread. flist is empty after either path until
    // RefreshDatabaseList runs.
    if (!manualStr.empty()) {
        fpresent = true;
        fauth = false;
        manualStr = withStoredPassword(manualStr);
        return;
    }
    fpresent = isPresent();
    if (!fpresent) return;
    fauth = ini->readString(section, "mssql windows authentication", "yes") == "yes";
    fuser = ini->readString(section, "mssql user name", "");
    fserver = ini->readString(section, "mssql server", "");
    fpass = readServerPassword(*ini, passwordKey);
    ListAvailableSQLServers(fservers);
}

TmssqlMan::~TmssqlMan() {
    // With a manual text the separate fields were never loaded, so writing them would blank the
    // saved server and user and overwrite the password that withStoredPassword needs.
    if (!fpresent || !manualStr.empty()) return;
    TQVini* ini = settings();
    ini->writestring(section, "mssql user name", fuser);
    ini->writestring(section, "mssql server", fserver);
    ini->writestring(section, "mssql windows authentication", Tos::BoolAsStr(fauth));
    plat::ProtectedStore(os->appDataDir()).write(passwordKey, fpass);
}

// Builds the text for one database, or for the server alone when the name is empty. An empty
// result means that no login is possible with the current settings.
std::string TmssqlMan::ConnectionString(const std::string& database) const {
    const std::string name = withoutMdf(database);
    if (!manualStr.empty()) {
        // A manual text that already names a database wins over the one asked for. The search is
        // case-sensitive and looks at the whole text, not just at its keys.
        if (name.empty() || manualStr.find("Database") != std::string::npos || manualStr.find("Catalog") != std::string::npos)
            return manualStr;
        const bool ended = manualStr.back() == ';';
        return manualStr + (ended ? "" : ";") + odbc::buildConnection({{"Database", name}});
    }
    // Windows authentication needs a domain login.
    if (fauth && fuser.find('\\') == std::string::npos) return {};
    std::vector<TodbcPart> parts{{"Driver", "FreeTDS"}};
    // The server setting may carry a port after a comma: "host,1500" becomes Server host and Port
    // 1500. Without a comma, substr up to npos keeps the whole setting.
    const std::size_t comma = fserver.find(',');
    parts.emplace_back("Server", fserver.substr(0, comma));
    if (comma != std::string::npos) parts.emplace_back("Port", fserver.substr(comma + 1));
    parts.emplace_back("UID", fuser);
    parts.emplace_back("PWD", fpass);
    parts.emplace_back("TDS_Version", "7.4");
    if (!name.empty()) parts.emplace_back("Database", name);
    return odbc::buildConnection(parts);
}

void TmssqlMan::ListAvailableSQLServers(TStringList& list) const {
    list.clear();
    const std::string configured = settings()->readString(section, "mssql server", "");
    if (!configured.empty()) list.add(configured);
}

void TmssqlMan::setserver(const std::string& value) {
    // A server that is not in fservers is ignored and the current one stays. An accepted one
    // reloads flist at once, so that the list matches the server.
    if (fservers.indexOf(value) < 0) return;
    fserver = value;
    RefreshDatabaseList();
}

// The list is cleared first, so a failed connection or query leaves it empty rather than holding
// another server's names. The query keeps databases this login can open and leaves out those owned
// by sa.
void TmssqlMan::DatabasesOnServer(TStringList& databases) const {
    databases.clear();
    TodbcConnection server;
    TodbcRows rows;
    if (!server.open(ConnectionString("")) ||
        !server.query("SELECT NAME FROM sys.databases WHERE (has_dbaccess(name) > 0) AND owner_sid <> SUSER_SID('sa')",
                      rows))
        return;
    // cell takes the column first, then the row; a missing value is skipped.
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.cell(0, row)) databases.add(*rows.cell(0, row));
}

bool TmssqlMan::DatabaseExists(const std::string& name) const {
    // Both sides are lowered and the wanted name loses its ending, so "SALES.mdf" finds "sales".
    const std::string wanted = lowerAscii(withoutMdf(name));
    for (int i = 0; i < flist.count(); ++i)
        if (lowerAscii(flist[i]) == wanted) return true;
    return false;
}

namespace {

std::string doubleQuoted(const std::string& name) {
    std::string quoted = "\"";
    // A quote inside the name is doubled so that it cannot end the name early: a"b becomes "a""b".
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

// Connects without passing a database name, since the database concerned may not exist yet or is
// about to be dropped. The error is copied before the local connection goes away.
bool TmssqlMan::runOnServer(const std::string& sql) {
    TodbcConnection server;
    if (!server.open(ConnectionString("")) || !server.execute(sql)) {
        setErr(server.error());
        return false;
    }
    return true;
}

bool TmssqlMan::newDatabase(const std::string& name) {
    const std::string bare = withoutMdf(name);
    // A name already in flist counts as success without asking the server, so the answer is as
    // fresh as the last refresh. flist gains the name after the server has accepted it.
    if (flist.indexOf(bare) >= 0) return true;
    if (!runOnServer("CREATE DATABASE " + doubleQuoted(bare))) return false;
    flist.add(bare);
    return true;
}

bool TmssqlMan::deleteDatabase(const std::string& name) {
    const std::string bare = withoutMdf(name);
    const int index = flist.indexOf(bare);
    // A database must be listed to be dropped, and it leaves the list once the server has dropped
    // it.
    if (index < 0) return false;
    if (!runOnServer("DROP DATABASE " + doubleQuoted(bare))) return false;
    flist.remove(index);
    return true;
}

Tmssql::Tmssql(const std::string& connectionStr) : connection(connectionStr) {
    // Without a text of its own the source depends on the manager, which is made here so that its
    // settings are loaded before setDB.
    if (connection.empty()) mssqlMan();
}

void Tmssql::setDB(const std::string& value) {
    fdatabase = value;
    // Each call replaces the previous Tado, so references taken from ado() before it no longer
    // hold.
    fado = std::make_unique<Tado>();
    fado->fileType = 137;
    if (connection.empty()) {
        // Here the manager decides the database part. A text of the source's own is used unchanged
        // when it names a database, and otherwise gets value appended without its ".mdf".
        fado->setConn(mssqlMan().ConnectionString(value));
    } else if (connection.find("Database") != std::string::npos || connection.find("Initial Catalog") != std::string::npos) {
        fado->setConn(connection);
    } else {
        const bool ended = !connection.empty() && connection.back() == ';';
        fado->setConn(connection + (ended ? "" : ";") + odbc::buildConnection({{"Database", TmssqlMan::withoutMdf(value)}}));
    }
}
