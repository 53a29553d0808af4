// Tado on the test server through the MariaDB ODBC driver, checked with the `mariadb` client.
#include <gtest/gtest.h>

#include "database/i_ado.h"
#include "database/i_sqlite_read.h"
#include "database/tests/mysql_fixture.h"

namespace {

// Connects over TCP as the generated user, while inDb checks the results through the client,
// independently of the ODBC driver.
class AdoMariadbTest : public MysqlTest {
protected:
    std::string connection() const {
        return odbc::buildConnection({{"Driver", "MariaDB Unicode"},
                                      {"Server", "127.0.0.1"},
                                      {"Port", std::to_string(server().port)},
                                      {"Database", dbName},
                                      {"UID", server().user},
                                      {"PWD", server().password}});
    }
};

}  // namespace

// The steps build on each other: getRow narrows the record set to its match, so row 0 in the edit
// after it means the row just found. The final select shows the sum of all edits.
TEST_F(AdoMariadbTest, OpensFiltersEditsAndReadsThroughTheDriver) {
    inDb("CREATE TABLE towns (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40), pop DOUBLE, founded DATETIME);"
         "INSERT INTO towns (name, pop, founded) VALUES ('Zoë', 1.5, '2001-02-03 04:05:06'), ('O''Hara', NULL, NULL),"
         "('Lee', 3, '1999-01-01 00:00:00');");
    Tado ado;
    ASSERT_TRUE(ado.setConn(connection()));
    EXPECT_EQ(ado.tables.commaText(), "towns");
    EXPECT_EQ(ado.PrimaryKey(), "id");
    EXPECT_TRUE(ado.PrimaryAutoKey());
    EXPECT_EQ(ado.quoteName("a`b"), "`a``b`");
    ASSERT_EQ(ado.RecordCount(), 3);
    EXPECT_EQ(ado.getAsString(1, 0), "Zoë");
    EXPECT_EQ(ado.getAsString(3, 0), "2001-02-03 04:05:06");
    EXPECT_EQ(ado.getAsString(3, 1), "");
    // With just the quote doubled, the literal would read '\'' and end there, since MariaDB takes
    // \' as an escaped quote; OR 1=1 would then match all rows.
    EXPECT_FALSE(ado.getRow("name", "\\' OR 1=1 -- ")) << "a backslash ends no literal";
    EXPECT_TRUE(ado.getRow("name", "O'Hara"));
    EXPECT_EQ(ado.getCol(0), "2");
    EXPECT_TRUE(ado.setAsString(2, 0, "12.25"));
    // Counts 12.25, set in the line before, and Lee's 3; Zoë's 1.5 stays out.
    EXPECT_EQ(ado.getRowCount("`pop` > 2"), 2);
    EXPECT_TRUE(ado.setColumnValue("name", "`id` = 3", "Lee's"));
    EXPECT_TRUE(ado.AddRecord("name", "New"));
    // Must succeed before the deletion, which takes row 0 of whatever the record set then holds.
    ASSERT_TRUE(ado.getRow("`name` = 'Zoë'"));
    EXPECT_TRUE(ado.DeleteRecord(0));
    // Id 1 was deleted, and the new row got id 4 from the auto-increment and no pop.
    EXPECT_EQ(inDb("SELECT id, name, pop FROM towns ORDER BY id;"), "2\tO'Hara\t12.25\n3\tLee's\t3\n4\tNew\tNULL\n");
}

TEST_F(AdoMariadbTest, ExportsASqliteTableAndDropsIt) {
    TliteDB lite;
    lite.setfile(file("export.db"));
    run(lite, {"CREATE TABLE places (name TEXT, n INTEGER, r REAL)", "INSERT INTO places VALUES ('a''b', 7, 2.5)",
               "INSERT INTO places VALUES (NULL, NULL, -0.5)"});
    TliteRead lr(&lite, "places");
    Tado ado;
    ASSERT_TRUE(ado.setConn(connection()));
    std::string name = "places";
    ASSERT_TRUE(ado.importTable(name, lr, "", nullptr));
    EXPECT_EQ(inDb("SELECT * FROM places;"), "a'b\t7\t2.5\nNULL\tNULL\t-0.5\n");
    // Connects again because an import ends with the connection closed, as the SQLite test of
    // importTable checks.
    ASSERT_TRUE(ado.setConn(connection()));
    EXPECT_TRUE(ado.deleteTable("places"));
    EXPECT_EQ(inDb("SHOW TABLES;"), "");
    lite.setfile("");
}

TEST_F(AdoMariadbTest, ARefusedLoginReportsTheDiagnosticWithoutThePassword) {
    const TreportRecorder recorder;
    Tado ado;
    std::vector<TodbcPart> parts = odbc::parseConnection(connection());
    // Changes nothing but the password, so the login gets as far as the server and the refusal is
    // the server's own.
    for (auto& part : parts)
        if (part.first == "PWD") part.second = "wrong-Secret";
    EXPECT_FALSE(ado.setConn(odbc::buildConnection(parts)));
    EXPECT_FALSE(ado.connected());
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("Access denied"), std::string::npos) << recorder.reports[0].text;
    EXPECT_EQ(recorder.reports[0].text.find("wrong-Secret"), std::string::npos);
}

TEST_F(AdoMariadbTest, ALostConnectionIsReportedAndClosed) {
    inDb("CREATE TABLE t (a INT);");
    Tado ado;
    ASSERT_TRUE(ado.setConn(connection()));
    ASSERT_EQ(ado.SqlQuery("SELECT CONNECTION_ID()"), 1);
    // Ends the session from outside, through the client's own connection, so that Tado learns of
    // it at its next statement.
    server().rows("KILL " + ado.getCol(0) + ";");
    const TreportRecorder recorder;
    // The failed query must return 0, make one report that begins with the statement, and close
    // the connection; a later count on the closed object gives 0 as well.
    EXPECT_EQ(ado.SqlQuery("SELECT 1"), 0);
    EXPECT_FALSE(ado.connected());
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text.rfind("d SELECT 1\r", 0), 0u);
    EXPECT_EQ(ado.getRowCount(""), 0);
}
