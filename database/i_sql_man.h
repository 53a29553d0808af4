#pragma once
// The registry of the program's table sources, in the global sqlMan (i_sql_man.cpp), with
// the server connections (i_sql_man_servers.cpp), new databases and copies of SQLite tables
// into sources of every kind (i_sql_man_copy.cpp).
//
// - Every source is one entry under a key: its file-type code as three digits, "|", then
//   its name ("027|/data/towns.csv", "138|sales.myd"). Entries are kept sorted and looked
//   up without regard to case; a name that holds "|" is taken as a whole key.
// - An entry owns its TsqlFile, which owns the source's table front, made on first request.
// - The MySQL and MS SQL managers (MySQLman, mssqlMan) made here stay until a disconnect or
//   clear frees them; a presence test answers what it first found until then.
// - Copies into CSV and dBase files are written to a temporary file beside the target and
//   renamed over it, so that a failed copy leaves the old file as it was.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class TliteDB;
class TliteRead;
class TsqlCore;

class TsqlFile : public TqvObject {
public:
    // A source on filename, of its file type.
    explicit TsqlFile(const std::string& filename);
    ~TsqlFile() override;
    TsqlFile(const TsqlFile&) = delete;
    TsqlFile& operator=(const TsqlFile&) = delete;

    // The front, made and named on first request; format becomes the front's.
    TsqlCore& core();
    bool hasCore() const { return fcore != nullptr; }

    std::unique_ptr<TsqlCore> fcore;
    int format = 0;
    std::string originalfilename;  // the name it was registered under
    std::string name;              // the name the front opens (the alias when given)
};

class TsqlMan : public TqvObject {
public:
    // Makes the table-link manager when it is missing.
    TsqlMan();
    // Disconnects the servers and frees every entry.
    ~TsqlMan() override;
    TsqlMan(const TsqlMan&) = delete;
    TsqlMan& operator=(const TsqlMan&) = delete;

    int fMySql = 0;  // -1 not configured, 0 absent or not tested, 1 present
    int fMsSql = 0;

    // --- registry ---
    // The key of a source: the code as three digits, "|", then the name.
    static std::string keyOf(int code, const std::string& name);
    int count() const { return static_cast<int>(ffiles.size()); }
    // The entry's source; none past the end.
    TsqlFile* item(int index) const;
    // The entry's key; empty past the end.
    std::string key(int index) const;
    // Frees every entry and the MySQL and MS SQL managers.
    void clear();
    // The position of filename's key (filename itself when it holds "|"); -1 when absent.
    int find(const std::string& filename) const;
    int findOrAdd(const std::string& filename) { return findOrAdd(filename, ""); }
    // Registers filename when absent, opening aliasfile when one is given; the key takes the
    // code of the file opened and the name filename.
    int findOrAdd(const std::string& filename, const std::string& aliasfile);
    // Frees the entry; an index outside the list is ignored.
    void remove(int index);
    // Called when the drawing columns' preferences change; nothing to do.
    void UpdateGobs() {}

    // --- servers and connections ---
    bool ADOpresent() const;
    // A named connection of the settings, as a source "name.ado"; its position or -1.
    int connectADO(const std::string& adoName);
    // A connection text as the source adoFName; its position or -1.
    int connectADO(const std::string& adoFName, const std::string& connectionStr);
    // False, and fMySql -1, when a server setting or the password is empty.
    bool MySQLpresent();
    // Registers every database of the server as "name.myd"; false when it cannot connect.
    bool connectMysql();
    void disconnectMySQL();
    bool MsSQLpresent();
    // Registers every database of the SQL Server as "name.mdf"; false when there is no server.
    bool connectMssql();
    void disconnectMsSQL();
    // There is no automation: Access files are read through mdbtools, workbooks by our own code.
    static bool AccessPresent() { return false; }
    static bool ExcelPresent() { return true; }

    // --- new databases and copies of tables ---
    // An empty source of the kind of name's file type; false when that kind cannot be made.
    bool NewDatabase(const std::string& name);
    // The rows of lr's table that pass wherestr (only the colList columns when given) into
    // the source filename; tablename may come back changed by the back end.
    bool importTable(const std::string& filename, std::string& tablename, TliteRead& lr, const std::string& wherestr,
                     const TStringList* colList);
    // The whole table of lr as a table or file of database's kind; false into lr's own file.
    bool SaveAs(TliteRead& lr, const std::string& database, std::string& tablename);
    // Every row of the front's table into a new table of target, committed every 100 rows.
    bool ExportTable(TsqlCore& source, TliteDB& target, const std::string& targettablename);

private:
    struct Entry {
        std::string key;
        std::unique_ptr<TsqlFile> file;
    };
    // The first position whose key is not before key; whether it holds key.
    std::pair<int, bool> locate(const std::string& key) const;
    // Adds the entry unless its key is there; the position of the key.
    int add(std::string key, std::unique_ptr<TsqlFile> file);
    // Registers each server database as name + ending, of the code.
    void addDatabases(const TStringList& databases, int code, const std::string& ending);
    // Frees the entries whose key starts with the code, from the end of the list.
    void removeCode(int code);

    std::vector<Entry> ffiles;
};

// The registry, made on first need; freeSqlMan ends it (finalizeSqlite does so before it
// frees q).
extern TsqlMan* sqlManager;
TsqlMan& sqlMan();
void freeSqlMan();
