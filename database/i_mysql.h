#pragma once
// MySQL servers as data sources, through the client library (i_mysql_library.h).
//
// - TmysqlMan is the one connection to the configured server (settings section "servers";
//   the password comes from the protected store under "mysql password"). It lives in the
//   global MySQLman, made on first need. It lists the server's databases (those the user
//   can select, up to the first that cannot be; never "information_schema" or "mysql"),
//   makes databases and exports SQLite tables into them. Each of its actions, and each new
//   source, tries an unconnected server once.
// - Tmysql is one database opened as a source ("sales.myd" is the database sales). It
//   selects one table at a time, keeps the rows of its last query in the client and reads
//   and writes cells. A table without an AUTO_INCREMENT column gains the key column
//   "qv_rowid", numbered 1..n in stored order, while it is selected.
// - Names are written between backticks (a backtick inside doubled); text values between
//   apostrophes, escaped by the client library; values of number fields only as the numbers
//   they read as. A condition handed in by a caller is SQL of the caller's making.
// - Cell texts are UTF-8; an empty date, time or date-time is stored as NULL.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "database/i_mysql_library.h"
#include "foundation/i_base_types.h"

class TliteRead;

// A date-time value among the variants (days since 30 December 1899).
struct TmysqlDate {
    TDateTime value = 0;
    bool operator==(const TmysqlDate&) const = default;
};
// A cell as a value: Null, text, whole number, real, boolean or date-time.
using TmysqlValue = std::variant<std::monostate, std::string, std::int64_t, double, bool, TmysqlDate>;

// The configured connection, as read from the settings and the protected store.
struct TmysqlSettings {
    std::string server;
    std::string user;
    std::string port;
    std::string password;

    static TmysqlSettings read();
};

class TmysqlMan : public TqvObject {
public:
    // Reads the settings and connects.
    TmysqlMan();
    // Connects with the settings given.
    explicit TmysqlMan(TmysqlSettings configured);
    ~TmysqlMan() override;
    TmysqlMan(const TmysqlMan&) = delete;
    TmysqlMan& operator=(const TmysqlMan&) = delete;

    MYSQL* MySQL = nullptr;
    std::uint32_t MyTime = 0;
    std::uint32_t MyComp = 0;
    std::uint32_t fport = 3306;
    std::uint32_t versionNum = 0;
    std::string fuser;
    std::string fpass;
    std::string fserver;
    TStringList flist;
    bool fconnected = false;
    bool fpresent = false;

    bool present() const { return fpresent; }
    bool connected() const { return fconnected; }
    // The client library loads with every function the program calls.
    bool isPresent();
    bool connect();
    void disconnect();
    bool ExecSQL(const std::string& query);
    // Connects when needed; the databases the user may select.
    const TStringList& getList();
    bool DatabaseExists(const std::string& name);
    void newDatabase(const std::string& value);
    void deleteDatabase(const std::string& name);
    // The rows of the cursor that pass wherestr into a new table of the database named by
    // filename (made when missing); tablename becomes the name the table got. colList, when
    // given, names the columns to take. False when a row could not be written.
    bool importTable(const std::string& filename, std::string& tablename, TliteRead& lr, const std::string& wherestr,
                     const TStringList* colList);
    static std::string ColumnDefinition(int ftType, int width);
    static std::string DateTimeString(int ftType, TDateTime dt);
    // A text made safe to stand between apostrophes, by the client library.
    std::string escape(const std::string& text) const;
    // Makes name the connection's database, unless it is already; false when it cannot be selected.
    bool selectDatabase(const std::string& name);
    // The statement may change the connection's database: it is selected again before the next.
    void forgetDatabase() { fselected.clear(); }
    // A database name without a final ".myd" (any case); names of four characters or fewer are kept.
    static std::string withoutMyd(const std::string& name);

private:
    std::string fselected;  // the connection's database; empty when unknown
};

// The global connection, made on first need (with the settings given, or those read);
// freeMySQLman ends it.
extern TmysqlMan* MySQLman;
TmysqlMan& mysqlMan();
TmysqlMan& mysqlMan(const TmysqlSettings& configured);
void freeMySQLman();

class Tmysqlfield : public TqvObject {
public:
    std::string name;
    std::uint8_t datatype = 0;
    int width = 0;
    int decplaces = 0;
    TmysqlValue defaultValue;
    bool isIndexed = false;
};

class Tmysql : public TqvObject {
public:
    Tmysql();
    ~Tmysql() override;
    Tmysql(const Tmysql&) = delete;
    Tmysql& operator=(const Tmysql&) = delete;

    std::vector<std::unique_ptr<Tmysqlfield>> ffields;
    MYSQL_ROW pRow = nullptr;
    std::string fAdatabase;
    std::string fAtable;
    std::string fdatabase;
    std::string ftable;
    std::string pkey;
    std::uint32_t frows = 0;
    int fcolumns = 0;
    int frow = -1;
    TStringList ftables;
    TStringList ffieldList;
    MYSQL_RES* TableValues = nullptr;

    void clear() { closetable(); }
    MYSQL* mysql() const;
    void setDataBase(const std::string& value);
    const std::string& database() const { return fdatabase; }
    void setTable(const std::string& value);
    const std::string& table() const { return ftable; }
    void closetable();
    const TStringList& tables() const { return ftables; }
    const TStringList& fields() const { return ffieldList; }
    int columns() const { return fcolumns; }
    std::uint32_t rows() const { return frows; }

    bool ExecSQL(std::string query);
    bool FindAll();
    int getRows(const std::string& idcol, const TStringList& values);
    bool getRow(const std::string& wherestr);
    bool getRow(const std::string& idcol, const std::string& value);
    int getRowCount(const std::string& wherestr);
    std::string getCol(int col) const;
    std::string getColumnValue(const std::string& colName, const std::string& wherestr);
    bool setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value);
    bool goToRow(int row);
    std::string getItem(int col, int row);
    bool setitem(int col, int row, const std::string& value);
    TmysqlValue getVItem(int col, int row);
    bool setVitem(int col, int row, const TmysqlValue& value);
    Tmysqlfield* getField(int index) const;
    static std::uint8_t getFieldType(int type, unsigned long length);
    TmysqlValue asVar(const std::string& text, int col) const;
    std::string asStr(const TmysqlValue& value, int col) const;
    // Deletes the one row by its key; false when nothing was deleted.
    bool deleteRecord(int row);
    bool copyTable(const std::string& newName);
    bool copyTableStructure(const std::string& newName);
    // coldef: column names with their program type codes as objects.
    bool createTable(std::string& tablename, const TStringList& coldef) { return createTable(tablename, coldef, nullptr); }
    bool createTable(std::string& tablename, const TStringList& coldef, TliteRead* lr);

    static std::string quoteName(const std::string& name);
    // The whole text as a finite number; false for anything else.
    static bool readNumber(const std::string& text, double& value);
    // A date (9), time (10) or date and time (11).
    static bool isDateType(int ftType);

private:
    int datatypeOf(int col) const;
    int fieldIndex(const std::string& name) const;
    // The value as SQL for the field: a checked number for number fields, else an escaped
    // text; false when a number field's value is no number.
    bool literal(int col, const std::string& value, std::string& sql) const;
    // As literal, with an empty date, time or date-time written NULL.
    bool storedLiteral(int col, const std::string& value, std::string& sql) const;
    // Runs a query and makes its first row current; true when there is one.
    bool queryFirstRow(const std::string& query);
    // The selected table's fields, with pkey its last auto-increment column; false when
    // the table cannot be described.
    bool describeFields();
    bool addKeyColumn(bool exists);
    std::string valueText(const TmysqlValue& value, int col) const;
};
