// The data table controller over a MySQL table on the tests' own MariaDB server, checked
// with the `mariadb` client: a filter value and a set value made to break out of their
// literals stay data.
#include <gtest/gtest.h>

#include "data_ui/p_dataStr.h"
#include "database/i_mysql.h"
#include "database/i_sql_core.h"
#include "database/testing/mariadb_server.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/protected_store.h"
#include "platform/testing/scoped_env.h"

namespace {

// Points the program's settings at the shared MariaDB test server, gives the test its own database
// and runs TdataStr over a table in it. The controller makes the filters and the changes, while
// setup and the final check go through inServer and inDb, so the result does not rest on the code
// being tested. TearDown frees the program's MySQL manager first and then drops the database.
class DataStrMysqlTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
        MariadbServer& server = MariadbServer::shared();
        ASSERT_TRUE(server.started()) << "no MariaDB server";
        settings()->writestring("servers", "mysql server", "127.0.0.1");
        settings()->writestring("servers", "mysql user name", server.user);
        settings()->writeInteger("servers", "mysql port", server.port);
        ASSERT_TRUE(plat::ProtectedStore(os->appDataDir()).write("mysql password", server.password));
        // The test's name keeps databases apart. With the prefix it comes to at most 43
        // characters, within MySQL's limit of 64 for a name.
        dbName = "qv_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 40);
        // A database left by an interrupted run is dropped first, so the table starts with these
        // five rows.
        inServer("DROP DATABASE IF EXISTS `" + dbName + "`; CREATE DATABASE `" + dbName + "`;");
        inDb("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40), n INT);"
             "CREATE TABLE keep (x INT);"
             "INSERT INTO t (name, n) VALUES ('A', 1), ('a', 2), ('B', 3), ('50%', 4), ('500', 5);");
    }
    void TearDown() override {
        freeMySQLman();
        inServer("DROP DATABASE IF EXISTS `" + dbName + "`;");
        FoundationTest::TearDown();
    }
    static std::string inServer(const std::string& statements) { return MariadbServer::shared().rows(statements); }
    std::string inDb(const std::string& statements) const { return inServer("USE `" + dbName + "`; " + statements); }

    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
    std::string dbName;
};

TEST_F(DataStrMysqlTest, TypedValuesStayData) {
    TdataStr ds;
    ds.setname(dbName + ".myd");
    ds.setTable("t");
    ASSERT_EQ(ds.getrows(), 5);
    TStringList lines;
    // Read as one literal, this is the text x' OR '1'='1, which no name equals. Were the quotes to
    // end early, all five rows would pass.
    lines.add("= 'x'' OR ''1''=''1'");
    ASSERT_TRUE(ds.applyFilters({{"name", &lines}}));
    EXPECT_EQ(ds.getrows(), 0);
    // The ! makes the next % an ordinary character, so '50%' passes and '500' does not.
    lines.set(0, "LIKE '%50!%%'");
    ASSERT_TRUE(ds.applyFilters({{"name", &lines}}));
    EXPECT_EQ(ds.getrows(), 1);
    ASSERT_TRUE(ds.applyFilters({}));
    ds.setValues(1, "'); DROP TABLE keep; --");
    // All five rows hold the one text, and keep still answers with a count of 0.
    EXPECT_EQ(inDb("SELECT count(*), count(DISTINCT name), max(name) FROM t; SELECT count(*) FROM keep;"),
              "5\t1\t'); DROP TABLE keep; --\n0\n");
}

}  // namespace
