// TsqlMan: named ODBC connections, the MySQL and SQL Server connections and their databases.
#include <memory>

#include "database/i_ado.h"
#include "database/i_mssql.h"
#include "database/i_mysql.h"
#include "database/i_sql_core.h"
#include "database/i_sql_man.h"
#include "foundation/i_base_ini.h"

namespace {

constexpr const char* section = "servers";
// These codes form the start of the keys, so entries filed under one when connecting are found by
// the same one when disconnecting.
constexpr int mssqlCode = 137;
constexpr int mysqlCode = 138;
constexpr int adoCode = 144;

}  // namespace

bool TsqlMan::ADOpresent() const { return adoMan().getcount() > 0; }

int TsqlMan::connectADO(const std::string& adoName) {
    const std::string connection = adoMan().getCon(adoName);
    if (connection.empty()) return -1;
    return connectADO(adoName + ".ado", connection);
}

int TsqlMan::connectADO(const std::string& adoFName, const std::string& connectionStr) {
    const auto [position, found] = locate(keyOf(adoCode, adoFName));
    // The name alone decides: an entry already there keeps its connection, and connectionStr is
    // not compared with it.
    if (found) return position;
    auto file = std::make_unique<TsqlFile>(adoFName);
    // The front is set here rather than by core(), which would open the source by name; finding
    // one in place, core() returns it unchanged.
    file->fcore = std::make_unique<TsqlCore>();
    file->fcore->setAdoStr(connectionStr);
    // Tested before the entry is added, so a failed connection leaves the list as it was.
    if (!file->fcore->getconnected()) return -1;
    file->originalfilename = adoFName;
    file->format = adoCode;
    return add(keyOf(adoCode, adoFName), std::move(file));
}

void TsqlMan::addDatabases(const TStringList& databases, int code, const std::string& ending) {
    for (int i = 0; i < databases.count(); ++i) {
        const std::string name = databases[i] + ending;
        auto file = std::make_unique<TsqlFile>(name);
        file->originalfilename = name;
        file->format = code;
        // A database registered before keeps its entry and front, so connecting again adds only
        // new ones: "sales" of code 138 becomes "138|sales.myd". Entries of databases no longer
        // listed stay.
        add(keyOf(code, name), std::move(file));
    }
}

bool TsqlMan::MySQLpresent() {
    const TmysqlSettings configured = TmysqlSettings::read();
    if (configured.server.empty() || configured.user.empty() || configured.port.empty() ||
        configured.password.empty()) {
        fMySql = -1;
    } else if (!MySQLman) {
        // The server is asked only while there is no manager; later calls answer from fMySql
        // without asking it again.
        fMySql = mysqlMan(configured).present() ? 1 : 0;
    }
    return fMySql == 1;
}

bool TsqlMan::connectMysql() {
    TmysqlMan& server = mysqlMan();
    if (!server.connected() && !server.connect()) {
        // Without a manager left behind, the next MySQLpresent asks the server again.
        freeMySQLman();
        return false;
    }
    // A server that took the connection is present, whatever an earlier test found.
    fMySql = 1;
    addDatabases(server.getList(), mysqlCode, ".myd");
    return true;
}

void TsqlMan::disconnectMySQL() {
    // The entries go before the manager, here and for SQL Server, so no registered source of that
    // code outlives it.
    removeCode(mysqlCode);
    freeMySQLman();
}

bool TsqlMan::MsSQLpresent() {
    if (settings()->readString(section, "mssql connection", "").empty()) {
        fMsSql = -1;
    } else if (!mssqlManager) {
        fMsSql = mssqlMan().present() ? 1 : 0;
    }
    return fMsSql == 1;
}

bool TsqlMan::connectMssql() {
    TmssqlMan& server = mssqlMan();
    if (server.manualStr.empty()) {
        // Without a connection text the servers are searched for and the first one found is taken;
        // with one, only its list of databases is read again.
        server.ListAvailableSQLServers(server.fservers);
        if (server.fservers.empty()) return false;
        server.setserver(server.fservers[0]);
    } else {
        server.RefreshDatabaseList();
    }
    addDatabases(server.databases(), mssqlCode, ".mdf");
    return true;
}

void TsqlMan::disconnectMsSQL() {
    removeCode(mssqlCode);
    freeMssqlMan();
}
