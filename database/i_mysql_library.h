#pragma once
// The MySQL client library (MariaDB's Connector/C, libmariadb.so.3), opened by name at run
// time and bound function by function: only the functions the program calls. It is looked
// for in the add-on folder's subfolder "MySQL/", then in the program folder, and when
// neither holds the file, through the system's search. A library that lacks any of the
// functions is not used at all: every entry stays empty.
#include <string>

#include "database/i_sqlite_library.h"

// The client library's handle types; nothing of their insides is used.
struct MYSQL;
struct MYSQL_RES;
using MYSQL_ROW = char**;
using my_ulonglong = unsigned long long;

// The client library's description of a result column, as its functions hand it out.
struct TmysqlColumnInfo {
    char* name;
    char* org_name;
    char* table;
    char* org_table;
    char* db;
    char* catalog;
    char* def;  // the column's default text (after mysql_list_fields); nullptr for none
    unsigned long length;
    unsigned long max_length;
    unsigned int name_length;
    unsigned int org_name_length;
    unsigned int table_length;
    unsigned int org_table_length;
    unsigned int db_length;
    unsigned int catalog_length;
    unsigned int def_length;
    unsigned int flags;
    unsigned int decimals;
    unsigned int charsetnr;
    int type;
    void* extension;
};

namespace mysql {
// Column flags the program looks at.
enum : unsigned { primaryKeyFlag = 2, uniqueKeyFlag = 4, multipleKeyFlag = 8, autoIncrementFlag = 0x200 };
// mysql_options: the connect timeout in seconds, the connection's character set.
enum : int { connectTimeoutOption = 0, charsetNameOption = 7 };
// The character set of binary columns, whose lengths count bytes.
enum : unsigned { binaryCharset = 63 };
}  // namespace mysql

class TmysqlLibrary : public TqvObject {
public:
    static constexpr const char* libraryName = "libmariadb.so.3";
    static constexpr const char* packageName = "libmariadb3";
    // What loading gave.
    enum Tstate : int { notFound = 1, functionMissing = 2, ready = 3 };

    // Looks for `library` in addonFolder + "MySQL/", then in programFolder (empty folders are
    // skipped), then through the system's search, and binds its functions.
    TmysqlLibrary(const std::string& addonFolder, const std::string& programFolder,
                  const std::string& library = libraryName);
    ~TmysqlLibrary() override;
    TmysqlLibrary(const TmysqlLibrary&) = delete;
    TmysqlLibrary& operator=(const TmysqlLibrary&) = delete;

    Tstate state() const { return !h ? notFound : missing.empty() ? ready : functionMissing; }
    bool usable() const { return state() == ready; }
    std::string dllname;  // the file that was loaded, or the name that was looked for
    std::string missing;  // the first function the library lacks

    TsqlEntry<MYSQL*(MYSQL*)> init{{"mysql_init"}};
    TsqlEntry<int(MYSQL*, int, const void*)> options{{"mysql_options"}};
    TsqlEntry<MYSQL*(MYSQL*, const char*, const char*, const char*, const char*, unsigned int, const char*,
                     unsigned long)>
        realConnect{{"mysql_real_connect"}};
    TsqlEntry<const char*(MYSQL*)> serverInfo{{"mysql_get_server_info"}};
    TsqlEntry<void(MYSQL*)> close{{"mysql_close"}};
    TsqlEntry<int(MYSQL*, const char*)> selectDb{{"mysql_select_db"}};
    TsqlEntry<int(MYSQL*, const char*)> query{{"mysql_query"}};
    TsqlEntry<my_ulonglong(MYSQL*)> affectedRows{{"mysql_affected_rows"}};
    TsqlEntry<MYSQL_RES*(MYSQL*)> storeResult{{"mysql_store_result"}};
    TsqlEntry<my_ulonglong(MYSQL_RES*)> numRows{{"mysql_num_rows"}};
    TsqlEntry<unsigned int(MYSQL_RES*)> numFields{{"mysql_num_fields"}};
    TsqlEntry<MYSQL_ROW(MYSQL_RES*)> fetchRow{{"mysql_fetch_row"}};
    TsqlEntry<void(MYSQL_RES*, my_ulonglong)> dataSeek{{"mysql_data_seek"}};
    TsqlEntry<void(MYSQL_RES*)> freeResult{{"mysql_free_result"}};
    TsqlEntry<MYSQL_RES*(MYSQL*, const char*)> listDbs{{"mysql_list_dbs"}};
    TsqlEntry<MYSQL_RES*(MYSQL*, const char*)> listTables{{"mysql_list_tables"}};
    TsqlEntry<MYSQL_RES*(MYSQL*, const char*, const char*)> listFields{{"mysql_list_fields"}};
    TsqlEntry<TmysqlColumnInfo*(MYSQL_RES*)> fetchField{{"mysql_fetch_field"}};
    TsqlEntry<unsigned long(MYSQL*, char*, const char*, unsigned long)> realEscapeString{
        {"mysql_real_escape_string"}};
    // Frees what the library set up for itself; called when the library is released.
    TsqlEntry<void()> serverEnd{{"mysql_server_end"}};

private:
    void* h = nullptr;
    void load(const std::string& addonFolder, const std::string& programFolder, const std::string& library);
    void bind();
};

// The library of the run, loaded on first need from the folders of os; it stays loaded
// until the process ends.
TmysqlLibrary& mysqlLibrary();
