/*
 * Tests the MySQL classes mostly against a running server. Tmysql sources read and write tables
 * over a connection held by a TmysqlMan, while inDb() and server().rows() look at the same data by
 * a separate way, so a wrong write cannot be hidden by an equally wrong read. Type mapping and
 * library loading are checked without the server fixture. The last test swaps the server for a
 * local port that hangs up, to count connection attempts.
 */
#include "database/i_mysql.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>

#include "database/i_sqlite_read.h"
#include "database/tests/mysql_fixture.h"
#include "platform/testing/build_paths.h"

namespace fs = std::filesystem;

namespace {

// Uses local time, to match the current date that the classes put in for a missing or unreadable
// one. The result must fit 32 bytes with its terminator, or strftime() leaves the buffer
// undefined.
std::string today(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// A port on 127.0.0.1 that accepts each connection and closes it at once: a server that
// cannot be reached, counting the attempts to reach it.
class ClosingPort {
public:
    // Binding to port 0 lets the system pick a free port, and getsockname() then tells which. If a
    // step fails, port stays 0, which the test must check before using it.
    ClosingPort() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(fd, 8) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        worker = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                pollfd waiting{fd, POLLIN, 0};
                // accept() alone could block for good; the 20 ms limit lets the loop notice a stop
                // request soon after it is made.
                if (poll(&waiting, 1, 20) <= 0) continue;
                const int connection = accept(fd, nullptr, nullptr);
                if (connection < 0) continue;
                // Counted before the close, so a client that has seen its connection drop finds
                // the attempt already in the count.
                ++attempts;
                close(connection);
            }
        });
    }
    // The thread is joined before the descriptor is closed; otherwise it could poll a closed
    // number, or one already given to another file.
    ~ClosingPort() {
        worker.request_stop();
        worker.join();
        close(fd);
    }
    // The thread holds a pointer to this object and the descriptor is closed exactly once, so
    // there must be no second copy.
    ClosingPort(const ClosingPort&) = delete;
    ClosingPort& operator=(const ClosingPort&) = delete;

    int port = 0;
    // Atomic because the worker thread counts while the test reads.
    std::atomic<int> attempts = 0;

private:
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    std::jthread worker;
};

}  // namespace

TEST(MysqlTypes, FieldTypesAndColumnDefinitions) {
    // The length decides where the type number is not enough: type 254 is a boolean (5) at length
    // 1 but a text (1) at length 4. Numbers without a mapping, such as 100, give 0.
    const struct {
        int mysqlType;
        unsigned long length;
        int code;
    } types[] = {{0, 10, 8},  {1, 4, 4},    {2, 6, 2},    {3, 11, 3},   {13, 4, 3},  {4, 12, 6},   {5, 22, 6},
                 {7, 19, 36}, {8, 20, 25},  {9, 8, 25},   {10, 10, 9},  {11, 10, 10}, {12, 19, 11}, {14, 10, 11},
                 {249, 0, 15}, {252, 0, 15}, {254, 1, 5}, {254, 4, 1}, {253, 40, 1}, {6, 0, 0},   {247, 1, 0},
                 {248, 1, 0},  {100, 1, 0}};
    for (const auto& t : types) EXPECT_EQ(Tmysql::getFieldType(t.mysqlType, t.length), t.code) << t.mysqlType;

    // Only the text and binary definitions take up the length 7; the numeric and date ones ignore
    // it. An unknown code such as 99 falls back to an integer column.
    const struct {
        int code;
        const char* definition;
    } definitions[] = {{1, "VARCHAR(7)"},  {24, "VARCHAR(7)"}, {2, "SMALLINT NOT NULL"}, {4, "SMALLINT UNSIGNED NOT NULL"},
                       {5, "TINYINT UNSIGNED NOT NULL"}, {9, "DATE NOT NULL"}, {13, "VARBINARY(7)"}, {15, "BLOB(7)"},
                       {16, "TEXT(7)"}, {25, "BIGINT NOT NULL"}, {99, "INT NOT NULL"}};
    for (const auto& d : definitions) EXPECT_EQ(TmysqlMan::ColumnDefinition(d.code, 7), d.definition) << d.code;
}

TEST(MysqlLibrary, LooksInTheAddOnFolderFirstAndRefusesALibraryMissingAFunction) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("qv-mysql-lib-" + std::to_string(::getpid()));
    fs::create_directories(root / "addon" / "MySQL");
    // A loadable library without the MySQL functions, stored under the name the loader looks for.
    // It must be found first and then refused, with the missing function named.
    fs::copy_file(plat::testing::sqliteStubFile(), root / "addon" / "MySQL" / TmysqlLibrary::libraryName,
                  fs::copy_options::overwrite_existing);

    const TmysqlLibrary stub((root / "addon").string(), root.string());
    EXPECT_EQ(stub.state(), TmysqlLibrary::functionMissing);
    EXPECT_EQ(stub.dllname, (root / "addon" / "MySQL" / TmysqlLibrary::libraryName).string());
    EXPECT_EQ(stub.missing, "mysql_init");
    EXPECT_THROW(stub.init(nullptr), ESQLiteException);

    EXPECT_EQ(TmysqlLibrary("", "", "libmariadb-absent.so.3").state(), TmysqlLibrary::notFound);
    // Here root is the add-on folder and has no MySQL folder directly below it, so the search
    // moves on to the installed client library, which this check needs.
    EXPECT_EQ(TmysqlLibrary(root.string(), root.string()).state(), TmysqlLibrary::ready);
    fs::remove_all(root);
}

// The same user fails with an empty password and connects with the right one, so the password
// alone makes the difference. An unconnected manager still answers getList(), with an empty list.
TEST_F(MysqlTest, AnAccountWithoutPasswordNeverConnects) {
    useAccount(server().user, "");
    TmysqlMan man;
    EXPECT_TRUE(man.present());
    EXPECT_FALSE(man.connected());
    EXPECT_EQ(man.getList().count(), 0);
    useAccount(server().user, server().password);
    TmysqlMan good;
    EXPECT_TRUE(good.connected());
    EXPECT_GE(good.versionNum, 1u);
}

TEST_F(MysqlTest, APlainPasswordOfAnEarlierVersionStillConnectsAndMovesIntoTheProtectedStore) {
    // The protected password is emptied first, so only the plain one in the settings file can open
    // the connection.
    useAccount(server().user, "");
    settings()->writestring("servers", "mysql password", server().password);
    TmysqlMan man;
    EXPECT_TRUE(man.connected());
    // Moving means both halves: the plain entry is gone from the settings and the store holds the
    // password.
    EXPECT_FALSE(settings()->valueExists("servers", "mysql password"));
    std::string kept;
    ASSERT_TRUE(plat::ProtectedStore(os->appDataDir()).read("mysql password", kept));
    EXPECT_EQ(kept, server().password);
}

TEST_F(MysqlTest, ListingStopsAtTheFirstDatabaseThatCannotBeSelectedAndSkipsTheSystemOnes) {
    const std::string lister = "qvlister";
    // The lister may see all three names but can select only alpha and gamma. Since beta comes
    // between them, the list ends after alpha although gamma would be readable.
    server().rows(
        "DROP DATABASE IF EXISTS alpha; DROP DATABASE IF EXISTS beta; DROP DATABASE IF EXISTS gamma;"
        "CREATE DATABASE alpha; CREATE DATABASE beta; CREATE DATABASE gamma;"
        "DROP USER IF EXISTS 'qvlister'@'%'; CREATE USER 'qvlister'@'%' IDENTIFIED BY 'Lister-9x';"
        "GRANT SHOW DATABASES ON *.* TO 'qvlister'@'%'; GRANT SELECT ON alpha.* TO 'qvlister'@'%';"
        "GRANT SELECT ON gamma.* TO 'qvlister'@'%';");
    useAccount(lister, "Lister-9x");
    TmysqlMan man;
    EXPECT_EQ(man.getList().commaText(), "alpha");

    useAccount(server().user, server().password);
    TmysqlMan root;
    const TStringList& all = root.getList();
    // The fixture's own account does list gamma, which shows that the short list above came from
    // the missing right on beta.
    EXPECT_GE(all.indexOf("gamma"), 0);
    EXPECT_GE(all.indexOf(dbName), 0);
    EXPECT_LT(all.indexOf("information_schema"), 0);
    EXPECT_LT(all.indexOf("mysql"), 0);
    EXPECT_TRUE(root.DatabaseExists("ALPHA.MYD"));
    server().rows("DROP DATABASE alpha; DROP DATABASE beta; DROP DATABASE gamma; DROP USER 'qvlister'@'%';");
}

TEST_F(MysqlTest, DatabasesAreMadeAndDroppedByNameWithoutTheExtension) {
    TmysqlMan man;
    man.newDatabase(dbName + "_new.MyD");
    EXPECT_TRUE(man.DatabaseExists(dbName + "_new"));
    // An underscore is a wildcard in LIKE; the backslash makes it match only itself.
    EXPECT_EQ(server().rows("SHOW DATABASES LIKE '" + dbName + "\\_new';"), dbName + "_new\n");
    man.deleteDatabase(dbName + "_new");
    EXPECT_EQ(server().rows("SHOW DATABASES LIKE '" + dbName + "\\_new';"), "");
}

TEST_F(MysqlTest, ATableWithoutAutoIncrementHasTheKeyColumnOnlyWhileSelected) {
    inDb("CREATE TABLE plain (a INT, b VARCHAR(10)); INSERT INTO plain VALUES (5,'x'),(6,'y'),(7,'z');"
         "CREATE TABLE counted (id INT AUTO_INCREMENT PRIMARY KEY, c VARCHAR(5)); INSERT INTO counted (c) VALUES ('p');");
    // Gives empty text when plain has no such column, so it tells from outside whether the key
    // column exists at the moment.
    const std::string keyColumn = "SHOW COLUMNS FROM plain LIKE 'qv_rowid';";
    {
        Tmysql source;
        source.setDataBase(dbName + ".myd");
        EXPECT_EQ(source.tables().commaText(), "counted,plain");
        // Selecting a table without an auto-increment key adds qv_rowid as its last column and
        // numbers the rows from 1; it then serves as the key.
        source.setTable("plain");
        EXPECT_EQ(source.pkey, "qv_rowid");
        EXPECT_EQ(source.fields().commaText(), "a,b,qv_rowid");
        EXPECT_EQ(inDb("SELECT a, qv_rowid FROM plain ORDER BY a;"), "5\t1\n6\t2\n7\t3\n");
        EXPECT_TRUE(source.getField(2)->isIndexed);

        // Moving to another table removes the column from plain again, and counted keeps its own
        // key. The source's end, after the scope, must remove it as well.
        source.setTable("counted");
        EXPECT_EQ(inDb(keyColumn), "");
        EXPECT_EQ(source.pkey, "id");
        EXPECT_EQ(source.fields().commaText(), "id,c");
        source.setTable("plain");
        EXPECT_NE(inDb(keyColumn), "");
    }
    EXPECT_EQ(inDb(keyColumn), "");

    // A key column left by a broken session is numbered again and removed on release.
    inDb("ALTER TABLE plain ADD COLUMN qv_rowid integer;");
    {
        Tmysql source;
        source.setDataBase(dbName);
        source.setTable("plain");
        EXPECT_EQ(inDb("SELECT qv_rowid FROM plain ORDER BY a;"), "1\n2\n3\n");
    }
    EXPECT_EQ(inDb(keyColumn), "");
}

TEST_F(MysqlTest, RowsCountsAndCellsOfTheCurrentResult) {
    inDb("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20), n INT, d DATE, "
         "dt DATETIME NULL DEFAULT NULL, flag CHAR(1));"
         "INSERT INTO t (name, n, d, flag) VALUES ('ann', 1, '2023-04-05', 'y'), ('bob', 2, NULL, 'n'), "
         "('it''s', 3, NULL, 'n');");
    Tmysql source;
    source.setDataBase(dbName);
    source.setTable("t");
    EXPECT_EQ(source.rows(), 3u);
    EXPECT_EQ(source.getRowCount(""), 3);
    EXPECT_EQ(source.getRowCount("n > 1"), 2);
    // A condition the server rejects counts as no rows instead of raising an error.
    EXPECT_EQ(source.getRowCount("no_such_column = 1"), 0);

    ASSERT_TRUE(source.FindAll());
    // Rows count from 0, so 3 is already past the end of three rows. Going to row 1 twice checks
    // that the result can be positioned repeatedly.
    EXPECT_FALSE(source.goToRow(3));
    EXPECT_TRUE(source.goToRow(1));
    EXPECT_TRUE(source.goToRow(1));
    // The column comes first, then the row: column 1 of row 2 is the third name.
    EXPECT_EQ(source.getItem(1, 2), "it's");
    EXPECT_EQ(source.getItem(3, 1), "");
    // Row -1 stands for no row: a text column gives an empty text, a date-time column today at
    // midnight, in quotes.
    EXPECT_EQ(source.getItem(1, -1), "");
    EXPECT_EQ(source.getItem(4, -1), "\"" + today("%Y-%m-%d") + " 00:00:00\"");

    const TmysqlValue date = source.getVItem(3, 0);
    ASSERT_TRUE(std::holds_alternative<TmysqlDate>(date));
    EXPECT_EQ(TmysqlMan::DateTimeString(9, std::get<TmysqlDate>(date).value), "2023-04-05");
    // A one-character text column reads as a boolean, so 'y' becomes true.
    EXPECT_EQ(source.getVItem(5, 0), TmysqlValue(true));
    EXPECT_EQ(source.getVItem(2, 2), TmysqlValue(std::int64_t{3}));

    // Values from outside are quoted or must read as numbers; nothing is spliced bare.
    EXPECT_TRUE(source.getRow("name", "it's"));
    EXPECT_EQ(source.getCol(2), "3");
    EXPECT_FALSE(source.getRow("name", "x' OR '1'='1"));
    EXPECT_FALSE(source.getRow("n", "1 OR 1=1"));
    EXPECT_FALSE(source.getRow("missing", "1"));
    EXPECT_EQ(source.getRows("n", SqliteTest::list({"1", "3"})), 2);
    // One value that is not a number spoils the whole list: the 1 alone would have matched a row,
    // yet the answer is 0.
    EXPECT_EQ(source.getRows("n", SqliteTest::list({"1", "0) OR (1=1"})), 0);
    EXPECT_EQ(source.getColumnValue("name", "n = 2"), "bob");
    EXPECT_EQ(source.getColumnValue("name", "n = 9"), "");
}

TEST_F(MysqlTest, WritesEscapeTextsStoreEmptyDatesAsNullAndDeleteOneRowByItsKey) {
    // Two rows are equal in every column, so only the added qv_rowid can tell them apart when one
    // is changed or deleted.
    inDb("CREATE TABLE t (a INT, b VARCHAR(40), d DATE); INSERT INTO t VALUES (1,'same',NULL),(1,'same',NULL),(2,'x','2020-01-02');");
    Tmysql source;
    source.setDataBase(dbName);
    source.setTable("t");
    const std::string hostile = "O'Brien \\\" ; DROP TABLE t; --";
    ASSERT_TRUE(source.setitem(1, 2, hostile));
    ASSERT_TRUE(source.setitem(2, 2, ""));
    // The value counts days from 1899-12-30, which makes 45021 the date in the comment at the end
    // of the line.
    ASSERT_TRUE(source.setVitem(2, 0, TmysqlValue(TmysqlDate{45021})));  // 2023-04-05
    // A text that does not read as a number is refused for an integer column, and the row keeps
    // its 1.
    EXPECT_FALSE(source.setitem(0, 0, "one"));
    // The server's client doubles backslashes in its output, so the one stored backslash appears
    // as two here.
    EXPECT_EQ(inDb("SELECT a, b, IFNULL(d, 'NULL') FROM t ORDER BY qv_rowid;"),
              "1\tsame\t2023-04-05\n1\tsame\tNULL\n2\tO'Brien \\\\\" ; DROP TABLE t; --\tNULL\n");

    ASSERT_TRUE(source.setColumnValue("b", "a = 2", "it's"));
    EXPECT_EQ(inDb("SELECT b FROM t WHERE a = 2;"), "it's\n");

    ASSERT_TRUE(source.FindAll());
    EXPECT_TRUE(source.deleteRecord(0));
    // One of the two rows with the same text must remain; a delete by cell values would have taken
    // both.
    EXPECT_EQ(inDb("SELECT COUNT(*) FROM t WHERE b = 'same';"), "1\n");
    // The open result still has a row 0, but its key no longer matches a row in the table, so
    // nothing is deleted and the call says so.
    EXPECT_FALSE(source.deleteRecord(0));  // that row is gone
    EXPECT_FALSE(source.deleteRecord(5));
}

TEST_F(MysqlTest, BigintsAndRowKeysAreSentWithEveryDigit) {
    // The keys lie just beyond 2^53, where a double cannot tell them apart: -9007199254740993
    // would be rounded to -9007199254740992, the key of the other row. Any detour through a double
    // would write to or delete row b.
    inDb("CREATE TABLE k (id BIGINT AUTO_INCREMENT PRIMARY KEY, big BIGINT, f DOUBLE, b VARCHAR(9));"
         "INSERT INTO k VALUES (-9007199254740993, 0, 0, 'a'), (-9007199254740992, 0, 0, 'b');");
    Tmysql source;
    source.setDataBase(dbName);
    source.setTable("k");
    ASSERT_TRUE(source.FindAll());
    ASSERT_EQ(source.getItem(3, 0), "a");
    const struct {
        int col;
        const char* text;
        const char* stored;
    } cases[] = {
        {1, "-9007199254740993", "-9007199254740993"}, {1, "9223372036854775807", "9223372036854775807"},
        {2, "0.1", "0.1"},                             {2, "1e3", "1000"},
        {3, "x", "x"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(source.setitem(c.col, 0, c.text)) << c.text;
        // Both rows are read after every write, so a change that hit the neighbouring row shows up
        // as well.
        const std::string row = inDb("SELECT id, " + source.fields()[c.col] + " FROM k ORDER BY id;");
        EXPECT_EQ(row, std::string("-9007199254740993\t") + c.stored + "\n-9007199254740992\t" +
                           (c.col == 3 ? "b" : "0") + "\n") << c.text;
    }
    // An integer column takes nothing but a plain number: trailing SQL, hexadecimal, infinity, a
    // leading blank and empty text are all refused before they reach the row.
    for (const char* notANumber : {"12 OR 1=1", "0x10", "inf", " 5", ""})
        EXPECT_FALSE(source.setitem(1, 0, notANumber)) << notANumber;
    EXPECT_TRUE(source.deleteRecord(0));
    EXPECT_EQ(inDb("SELECT id FROM k;"), "-9007199254740992\n");
}

TEST_F(MysqlTest, AValueHoldingSqlWordsKeepsTheOpenResult) {
    inDb("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, b VARCHAR(60)); INSERT INTO t (b) VALUES ('one'), ('two');");
    Tmysql source;
    source.setDataBase(dbName);
    source.setTable("t");
    ASSERT_TRUE(source.FindAll());
    // The text holds words that begin statements returning rows or changing the database. If the
    // write were judged by them, the open result would be lost and the next getItem() could not
    // read row 1.
    ASSERT_TRUE(source.setitem(1, 0, "please select into the database, then use it"));
    EXPECT_EQ(source.getItem(1, 1), "two");
    EXPECT_EQ(inDb("SELECT b FROM t WHERE id = 1;"), "please select into the database, then use it\n");
}

TEST_F(MysqlTest, ValuesAndTextsByFieldType) {
    inDb("CREATE TABLE v (id INT AUTO_INCREMENT PRIMARY KEY, s SMALLINT, f DOUBLE(8,2), b CHAR(1), d DATE, tm TIME, "
         "dt DATETIME, big BIGINT, txt VARCHAR(9));");
    Tmysql source;
    source.setDataBase(dbName);
    source.setTable("v");
    ASSERT_EQ(source.columns(), 9);
    const std::string now = today("%Y-%m-%d");
    // Each text is turned into a value of the column's type and back. -2.6 is rounded to -3 for
    // the SMALLINT, 3.14159 is cut to the column's two decimals, 45021 is read as a day number,
    // and a date-time comes back in quotes.
    const struct {
        int col;
        const char* text;
        const char* back;
    } cases[] = {
        {1, "-2.6", "-3"},     {2, "3.14159", "3.14"},   {3, "T", "yes"},          {3, "no", "no"},
        {4, "2023-04-05", "2023-04-05"},                 {4, "45021", "2023-04-05"}, {5, "13:04:05", "13:04:05"},
        {6, "2023-04-05 13:04:05", "\"2023-04-05 13:04:05\""}, {7, "9007199254740993", "9007199254740993"},
        {8, "plain", "plain"}, {1, "", "0"},             {3, "", ""},               {8, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(source.asStr(source.asVar(c.text, c.col), c.col), c.back) << c.col << c.text;
    // An unreadable date, like an empty value on the next line, turns into today's date.
    EXPECT_EQ(source.asStr(source.asVar("5 April", 4), 4), now);
    EXPECT_EQ(source.asStr(TmysqlValue(), 4), now);
}

TEST_F(MysqlTest, ExportMakesTheTableUniqueSizesTextsAndKeepsEveryValue) {
    // Takes the name places, so the export has to choose places_1 and hand it back through its
    // name argument.
    inDb("CREATE TABLE places (x INT);");
    TliteDB lite;
    lite.setfile(file("export.db"));
    run(lite, {"CREATE TABLE places (name TEXT, note TEXT, flag BOOLTEXT, n INTEGER, r REAL, pic BLOB)",
               "INSERT INTO places VALUES ('" + std::string(30, 'n') + "', 'a''b\\c', 'yes', 7, 2.5, x'00')",
               "INSERT INTO places VALUES ('short', NULL, 'no', NULL, -1e-3, NULL)"});
    TliteRead lr(&lite, "places");
    // Set by hand after the reader has found its columns, so the export treats yes and no as a
    // boolean column.
    lr.columns()[2]->ftType = 5;  // a boolean text column
    {
        TmysqlMan man;
        std::string name = "places";
        ASSERT_TRUE(man.importTable(dbName + ".myd", name, lr, "", nullptr));
        EXPECT_EQ(name, "places_1");
    }
    // The text widths follow the data: the 30-character name gets varchar(32), the short note
    // varchar(20). The BLOB column pic is left out of the new table.
    EXPECT_EQ(inDb("SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                   "AND TABLE_NAME = 'places_1' ORDER BY ORDINAL_POSITION;"),
              "name\tvarchar(32)\nnote\tvarchar(20)\nflag\tvarchar(6)\nn\tint(11)\nr\tdouble\n");
    // A NULL note arrives as empty text and a NULL n as 0, so the row sorts last in descending
    // order.
    EXPECT_EQ(inDb("SELECT * FROM places_1 ORDER BY n DESC;"),
              std::string(30, 'n') + "\ta'b\\\\c\tyes\t7\t2.5\nshort\t\tno\t0\t-0.001\n");
    lite.setfile("");
}

TEST_F(MysqlTest, TablesMadeWithoutACursorAndCopies) {
    Tmysql source;
    source.setDataBase(dbName);
    TStringList coldef;
    coldef.add("t", 1);
    coldef.add("i", 3);
    // The binary column is left out, so the table made below has three columns.
    coldef.add("r", 6);
    coldef.add("b", 15);
    std::string name = "made";
    ASSERT_TRUE(source.createTable(name, coldef));
    EXPECT_EQ(inDb("SHOW COLUMNS FROM made;"), "t\tvarchar(40)\tYES\t\tNULL\t\ni\tint(11)\tYES\t\tNULL\t\n"
                                               "r\tdouble\tYES\t\tNULL\t\n");
    inDb("INSERT INTO made VALUES ('a', 1, 1.5);");
    source.setDataBase(dbName);
    source.setTable("made");
    // The blank in the new name means that it must be quoted in the SQL; rows are copied along
    // with the columns.
    ASSERT_TRUE(source.copyTable("made copy"));
    EXPECT_EQ(inDb("SELECT t, i, r FROM `made copy`;"), "a\t1\t1.5\n");
}

TEST_F(MysqlTest, SourcesOnTwoDatabasesShareTheConnectionEachInItsOwnDatabase) {
    const std::string other = dbName + "_b";
    server().rows("DROP DATABASE IF EXISTS `" + other + "`; CREATE DATABASE `" + other + "`;"
                  "CREATE TABLE `" + other + "`.t (id INT AUTO_INCREMENT PRIMARY KEY, v INT);"
                  "INSERT INTO `" + other + "`.t (v) VALUES (1), (2);");
    inDb("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, v INT); INSERT INTO t (v) VALUES (1);");
    // Set before the sources are made, so that both work over this one connection.
    MySQLman = new TmysqlMan();
    Tmysql first, second;
    first.setDataBase(dbName);
    second.setDataBase(other);
    first.setTable("t");
    second.setTable("t");
    // Both databases have a table t, with one row here and two there, so the count tells which
    // database answered.
    EXPECT_EQ(first.getRowCount(""), 1);
    EXPECT_EQ(second.getRowCount(""), 2);
    // Moves the shared connection to the other database behind the source's back. The next count
    // must still be 1, so a source has to select its own database again before it queries.
    ASSERT_TRUE(first.ExecSQL("USE `" + other + "`"));
    EXPECT_EQ(first.getRowCount(""), 1);
    server().rows("DROP DATABASE `" + other + "`;");
}

TEST_F(MysqlTest, AnUnreachableServerIsTriedOncePerAction) {
    ClosingPort unreachable;
    ASSERT_NE(unreachable.port, 0);
    // Written before the first source exists, so the first connection already goes to the closing
    // port.
    settings()->writeInteger("servers", "mysql port", unreachable.port);
    TliteDB lite;
    lite.setfile(file("export.db"));
    run(lite, {"CREATE TABLE t (n INTEGER)", "INSERT INTO t VALUES (1)"});
    TliteRead lr(&lite, "t");

    {
        Tmysql source;  // makes the connection
        source.setDataBase(dbName);
        source.setTable("t");
        EXPECT_TRUE(source.tables().empty());
        // Making the source, choosing the database and table and listing the tables together cost
        // one attempt; the later steps must not try again by themselves.
        EXPECT_EQ(unreachable.attempts, 1) << "a new source";
    }
    // Each entry is one user action on a connection that has already failed. It may try the server
    // again, but only once, however many statements it would need.
    const struct {
        const char* action;
        std::function<void()> run;
    } actions[] = {
        {"a source on the failed connection",
         [&] {
             Tmysql source;
             source.setDataBase(dbName);
         }},
        {"listing the databases", [] { EXPECT_TRUE(MySQLman->getList().empty()); }},
        {"making a database", [&] { MySQLman->newDatabase(dbName + "_new"); }},
        {"dropping a database", [&] { MySQLman->deleteDatabase(dbName); }},
        {"exporting a table",
         [&] {
             std::string name = "t";
             EXPECT_FALSE(MySQLman->importTable(dbName, name, lr, "", nullptr));
         }},
    };
    for (const auto& a : actions) {
        // The counter runs on through all the actions, so each one is judged by the difference.
        const int before = unreachable.attempts;
        a.run();
        EXPECT_EQ(unreachable.attempts - before, 1) << a.action;
    }
    EXPECT_FALSE(MySQLman->connected());
    lite.setfile("");
}
