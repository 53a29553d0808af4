#pragma once
// SQL Server databases as data sources, through the FreeTDS ODBC driver.
//
// - TmssqlMan holds the server settings (section "servers"; the password in the protected
//   store under "mssql password", also for a manual text that writes it PWD=***), builds connection texts, lists the server's databases and
//   makes and drops databases. It lives in the global mssqlMan, made on first need. There is
//   no network search for servers: the list of servers holds the "mssql server" setting.
// - Windows authentication is FreeTDS's domain login: a user written domain\user with its
//   password. Without such a user there is no text to connect with.
// - Tmssql opens one database ("sales.mdf" is the database sales) through its Tado.
#include <memory>
#include <string>

#include "database/i_ado.h"
#include "foundation/i_base_object.h"

class TmssqlMan : public TqvObject {
public:
    // Reads the settings.
    TmssqlMan();
    // Writes the settings back when SQL Server is present.
    ~TmssqlMan() override;
    TmssqlMan(const TmssqlMan&) = delete;
    TmssqlMan& operator=(const TmssqlMan&) = delete;

    std::string fserver;
    std::string fuser;
    std::string fpass;
    TStringList flist;
    TStringList fservers;
    bool fpresent = false;
    bool fauth = true;
    std::string manualStr;

    bool present() const { return fpresent; }
    const TStringList& servers() const { return fservers; }
    const TStringList& databases() const { return flist; }
    // The FreeTDS driver is registered with the driver manager.
    static bool isPresent();
    std::string ConnectionString(const std::string& database) const;
    void setserver(const std::string& value);
    void RefreshDatabaseList() { DatabasesOnServer(flist); }
    void DatabasesOnServer(TStringList& databases) const;
    bool DatabaseExists(const std::string& name) const;
    bool newDatabase(const std::string& name);
    bool deleteDatabase(const std::string& name);
    // No network search: the list holds the configured server.
    void ListAvailableSQLServers(TStringList& list) const;
    // A database name without a final ".mdf" (any case).
    static std::string withoutMdf(const std::string& name);

private:
    bool runOnServer(const std::string& sql);
};

// The global manager, made on first need; freeMssqlMan ends it.
extern TmssqlMan* mssqlManager;
TmssqlMan& mssqlMan();
void freeMssqlMan();

class Tmssql : public TqvObject {
public:
    explicit Tmssql(const std::string& connectionStr = "");
    std::string connection;
    std::unique_ptr<Tado> fado;
    std::string fdatabase;

    Tado& ado() { return *fado; }
    void setDB(const std::string& value);
};
