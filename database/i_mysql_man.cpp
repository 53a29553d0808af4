// TmysqlMan: the connection to the configured MySQL server, its databases and exports.
#include <algorithm>
#include <utility>

#include "database/i_mysql.h"
#include "database/i_serverPasswords.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

// Keeps a connection to a MySQL server and uses it to list, make and drop databases and to copy
// SQLite rows into new tables. connect drops an open connection first and ends by refilling flist,
// which DatabaseExists searches without asking the server. selectDatabase remembers the database
// it chose to spare repeated requests, and running a statement or disconnecting discards that
// memory.
TmysqlMan* MySQLman = nullptr;

TmysqlMan& mysqlMan() { return MySQLman ? *MySQLman : mysqlMan(TmysqlSettings::read()); }

// The settings count only for the call that makes the object; while one exists, it is returned
// whatever configured says.
TmysqlMan& mysqlMan(const TmysqlSettings& configured) {
    if (!MySQLman) MySQLman = new TmysqlMan(configured);
    return *MySQLman;
}

void freeMySQLman() {
    delete MySQLman;
    // Lets the next mysqlMan() build a new connection. References handed out earlier are dangling
    // from here on.
    MySQLman = nullptr;
}

namespace {

constexpr const char* section = "servers";

bool sameText(const std::string& a, const std::string& b) { return lowerAscii(a) == lowerAscii(b); }

}  // namespace

TmysqlSettings TmysqlSettings::read() {
    TQVini* ini = settings();
    TmysqlSettings configured;
    configured.server = ini->readString(section, "mysql server", "localhost");
    configured.user = ini->readString(section, "mysql user name", "root");
    configured.port = ini->readString(section, "mysql port", "3306");
    configured.password = readServerPassword(*ini, "mysql password");
    return configured;
}

std::string TmysqlMan::withoutMyd(const std::string& name) {
    // The size test comes first, so ".myd" alone stays as it is, while "sales.MYD" gives "sales".
    if (name.size() > 4 && lowerAscii(name.substr(name.size() - 4)) == ".myd") return name.substr(0, name.size() - 4);
    return name;
}

TmysqlMan::TmysqlMan() : TmysqlMan(TmysqlSettings::read()) {}

TmysqlMan::TmysqlMan(TmysqlSettings configured) {
    fpresent = isPresent();
    fserver = std::move(configured.server);
    fuser = std::move(configured.user);
    // A negative number becomes 0; cast directly, it would wrap to a huge unsigned port.
    fport = static_cast<std::uint32_t>(std::max(0, os->StrToInt(configured.port)));
    fpass = std::move(configured.password);
    // Comes last because connect reads the server, user, port and password from the fields. A
    // failure does not throw; it leaves fconnected false.
    connect();
}

TmysqlMan::~TmysqlMan() { disconnect(); }

bool TmysqlMan::isPresent() {
    // connect fills this in again from the server's version text.
    versionNum = 0;
    return mysqlLibrary().usable();
}

bool TmysqlMan::connect() {
    if (!fpresent) return false;
    disconnect();
    TmysqlLibrary& library = mysqlLibrary();
    if (!library.usable()) {
        fpresent = false;
        return false;
    }
    // Until the connect succeeds the handle is local: options must be set between init and
    // realConnect, and a failure in either closes it, so MySQL does not point to a half-made
    // connection.
    MYSQL* handle = library.init(nullptr);
    if (!handle) return false;
    // An account without password is not used.
    // Texts travel as UTF-8: every character takes up to 4 bytes of a column's length.
    if (library.options(handle, mysql::connectTimeoutOption, &MyTime) != 0 ||
        library.options(handle, mysql::charsetNameOption, "utf8mb4") != 0 || fserver.empty() || fuser.empty() ||
        fpass.empty() ||
        !library.realConnect(handle, fserver.c_str(), fuser.c_str(), fpass.c_str(), nullptr, fport, nullptr, MyComp)) {
        library.close(handle);
        return false;
    }
    MySQL = handle;
    const std::string version = library.serverInfo(MySQL);
    if (version.size() > 1 && version[0] >= '0' && version[0] <= '9') versionNum = static_cast<std::uint32_t>(version[0] - '0');
    // Must be set before getList, which calls connect itself while this is false; the other order
    // would recurse without end.
    fconnected = true;
    getList();
    return true;
}

void TmysqlMan::disconnect() {
    forgetDatabase();
    if (MySQL) mysqlLibrary().close(MySQL);
    MySQL = nullptr;
    fconnected = false;
}

// For statements that return no rows: no result is fetched here, and the client library refuses
// further commands while one is waiting.
bool TmysqlMan::ExecSQL(const std::string& query) {
    forgetDatabase();
    return fconnected && mysqlLibrary().query(MySQL, query.c_str()) == 0;
}

bool TmysqlMan::selectDatabase(const std::string& name) {
    if (!fconnected) return false;
    if (!fselected.empty() && fselected == name) return true;
    // Cleared before the attempt, so a failed selection leaves the database unknown and the next
    // call asks the server again.
    fselected.clear();
    if (mysqlLibrary().selectDb(MySQL, name.c_str()) != 0) return false;
    fselected = name;
    return true;
}

const TStringList& TmysqlMan::getList() {
    if (!fconnected) connect();
    flist.clear();
    if (!fconnected) return flist;
    TmysqlLibrary& library = mysqlLibrary();
    // The client library holds this result complete in memory, so selectDatabase can send its own
    // commands while the rows are being read.
    MYSQL_RES* names = library.listDbs(MySQL, nullptr);
    if (!names) return flist;
    while (MYSQL_ROW row = library.fetchRow(names)) {
        const std::string name = row[0] ? row[0] : "";
        // A database the user cannot select ends the list.
        if (!selectDatabase(name)) break;
        if (name != "information_schema" && name != "mysql") flist.add(name);
    }
    library.freeResult(names);
    return flist;
}

// Compares without regard to ASCII case, and after dropping a final ".myd", with the list as
// getList last left it.
bool TmysqlMan::DatabaseExists(const std::string& name) {
    const std::string wanted = withoutMyd(name);
    for (int i = 0; i < flist.count(); ++i)
        if (sameText(flist[i], wanted)) return true;
    return false;
}

void TmysqlMan::newDatabase(const std::string& value) {
    if (!fconnected) connect();
    if (!fconnected) return;
    ExecSQL("CREATE DATABASE " + Tmysql::quoteName(withoutMyd(value)));
    // Connecting again refills flist, so that DatabaseExists finds the new database.
    connect();
}

void TmysqlMan::deleteDatabase(const std::string& name) {
    if (!fconnected) connect();
    if (fconnected) ExecSQL("DROP DATABASE " + Tmysql::quoteName(name));
}

std::string TmysqlMan::escape(const std::string& text) const {
    if (!MySQL) return {};
    // In the worst case each byte is doubled, and the library adds a closing zero: the 4 bytes of
    // "it's" get room for 9, and the resize then cuts to the length the library reports.
    std::string escaped(text.size() * 2 + 1, '\0');
    escaped.resize(mysqlLibrary().realEscapeString(MySQL, escaped.data(), text.c_str(), text.size()));
    return escaped;
}

// width matters only for the text and binary types. Codes not listed become INT NOT NULL.
std::string TmysqlMan::ColumnDefinition(int ftType, int width) {
    const std::string w = std::to_string(width);
    switch (ftType) {
        case 1:
        case 24: return "VARCHAR(" + w + ")";
        case 2: return "SMALLINT NOT NULL";
        case 3: return "INT NOT NULL";
        case 4: return "SMALLINT UNSIGNED NOT NULL";
        case 5: return "TINYINT UNSIGNED NOT NULL";
        case 6: return "FLOAT NOT NULL";
        case 8: return "DECIMAL NOT NULL";
        case 9: return "DATE NOT NULL";
        case 10: return "TIME NOT NULL";
        case 11: return "DATETIME NOT NULL";
        case 13: return "VARBINARY(" + w + ")";
        case 15: return "BLOB(" + w + ")";
        case 16: return "TEXT(" + w + ")";
        case 25: return "BIGINT NOT NULL";
        default: return "INT NOT NULL";
    }
}

bool TmysqlMan::importTable(const std::string& filename, std::string& tablename, TliteRead& lr,
                            const std::string& wherestr, const TStringList* colList) {
    if (!fconnected) connect();
    if (!fconnected) return false;
    if (!DatabaseExists(filename)) newDatabase(filename);
    // The objects of kept are column indexes in the cursor; coldef describes the same columns for
    // createTable. Both must run in the same order, because the INSERT below names no columns.
    TStringList kept;
    TStringList coldef;
    lr.exportColumns(colList, kept, coldef);
    Tmysql target;
    target.setDataBase(filename);
    if (!target.createTable(tablename, coldef, &lr)) return false;

    bool allWritten = true;
    const std::string insert = "INSERT INTO " + Tmysql::quoteName(tablename) + " VALUES (";
    if (lr.StartRead(wherestr))
        while (lr.nextRow()) {
            std::string values;
            bool numbers = true;
            for (int i = 0; i < kept.count(); ++i) {
                TLiteColumn& column = lr.getItem(static_cast<int>(kept.object(i)));
                if (i) values += ", ";
                if (column.storageKind() == 1) {
                    values += "'" + escape(column.gets()) + "'";
                    continue;
                }
                // A NULL number goes into its NOT NULL column as 0.
                const std::string number = column.getNull() ? "0" : column.text(u'.');
                // Numbers go into the statement without apostrophes, so only characters a number
                // can consist of may pass: "1.5e-3" does, "nan" does not. One bad value keeps
                // numbers false for the rest of the row, and the row is not sent.
                numbers = numbers && !number.empty() && number.find_first_not_of("0123456789.-+eE") == std::string::npos;
                values += number;
            }
            // allWritten stands last so that a failed row does not stop the following ones from
            // being tried. Rows already written stay in the table.
            allWritten = numbers && target.ExecSQL(insert + values + ");") && allWritten;
        }
    if (!allWritten) setErr("Not every row could be written to the MySQL table " + tablename);
    return allWritten;
}
