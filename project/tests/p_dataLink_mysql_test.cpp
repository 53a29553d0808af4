// The data link over a MySQL table on the tests' own MariaDB server, checked with the
// `mariadb` client: values stored as typed, rows added, indexed columns never written.
#include <gtest/gtest.h>

#include "database/i_mysql.h"
#include "database/testing/mariadb_server.h"
#include "foundation/i_base_ini.h"
#include "platform/protected_store.h"
#include "platform/testing/scoped_env.h"
#include "project/p_dataLink.h"
#include "project/tests/data_link_fixture.h"

namespace {

// Gives each test a database of its own on the shared server. The link under test connects through
// the program's settings, while inServer and inDb go through the server helper, so results are
// checked independently of the link.
class DataLinkMysqlTest : public DataLinkTest {
protected:
    // The base set-up comes first because the settings and the data folder are used below. A
    // failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        DataLinkTest::SetUp();
        MariadbServer& server = MariadbServer::shared();
        ASSERT_TRUE(server.started()) << "no MariaDB server";
        settings()->writestring("servers", "mysql server", "127.0.0.1");
        settings()->writestring("servers", "mysql user name", server.user);
        settings()->writeInteger("servers", "mysql port", server.port);
        ASSERT_TRUE(plat::ProtectedStore(os->appDataDir()).write("mysql password", server.password));
        // The name is cut to 40 characters, so two tests alike in their first 40 would share a
        // database. A drop before the create clears what an interrupted run left.
        dbName = "qv_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 40);
        inServer("DROP DATABASE IF EXISTS `" + dbName + "`; CREATE DATABASE `" + dbName + "`;");
        inDb("CREATE TABLE places (id INT AUTO_INCREMENT PRIMARY KEY, code VARCHAR(8), name VARCHAR(40), ref INT,"
             " INDEX (ref));"
             "INSERT INTO places (code, name, ref) VALUES ('A1', 'Ayr', 1), ('B2', 'Bude', 2), ('C3', 'Cove', 3);");
    }
    // The program's MySQL side is released before its database is dropped, and the base goes last.
    void TearDown() override {
        freeMySQLman();
        inServer("DROP DATABASE IF EXISTS `" + dbName + "`;");
        DataLinkTest::TearDown();
    }
    static std::string inServer(const std::string& statements) { return MariadbServer::shared().rows(statements); }
    std::string inDb(const std::string& statements) const { return inServer("USE `" + dbName + "`; " + statements); }
    std::string def() const { return "file=" + dbName + ".myd,table=places,ext field=code,int field=caption"; }

    // As a member this holds from before SetUp until after TearDown, so it covers the password
    // write.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
    std::string dbName;
};

// Numbered in table order; id takes column 0.
enum { codeCol = 1, nameCol, refCol };

}  // namespace

TEST_F(DataLinkMysqlTest, WritesStoreQuotesPercentsAndBackslashesAsTyped) {
    TgobArray layer;
    addPoints(layer, {"A1", "B2", "C3", "D4"});
    {
        TdataLink link(&layer);
        link.setdef(def());
        ASSERT_TRUE(link.valid);
        // Moving to the next object writes the value held for the previous one. D4 is not in the
        // table, so object 3 gets a new row and is the one case where validRecord is true.
        for (const auto& [object, value] : {std::pair{0, "O'Brien"}, std::pair{1, "100%"}, std::pair{2, "a\\b"}, std::pair{3, "Dent"}}) {
            ASSERT_TRUE(link.getRow(layer.getItem(object)));
            EXPECT_EQ(link.validRecord, object == 3);
            ASSERT_TRUE(link.setValue(nameCol, value));
        }
        ASSERT_TRUE(link.getRow(layer.getItem(1)));
        EXPECT_EQ(link.getValue(nameCol), "100%");
        EXPECT_EQ(link.lastwhere, "`code` = 'B2'");
    }
    // The client prints a backslash doubled, so the expected a\\b stands for a stored a\b. The
    // block above has closed, so the link is gone by now.
    EXPECT_EQ(inDb("SELECT code, name FROM places ORDER BY id;"), "A1\tO'Brien\nB2\t100%\nC3\ta\\\\b\nD4\tDent\n");
}

TEST_F(DataLinkMysqlTest, AnIndexedColumnIsNeverWritten) {
    TgobArray layer;
    addPoints(layer, {"B2", "C3"});
    TdataLink link(&layer);
    link.setdef(def());
    ASSERT_TRUE(link.getRow(layer.getItem(0)));
    ASSERT_TRUE(link.sc->IsIndexed(refCol));
    // The edit is accepted here; it is the commit that declines an indexed column and leaves the
    // value pending.
    ASSERT_TRUE(link.setValue(refCol, "22"));
    link.commitChange();
    EXPECT_EQ(link.pendingCol, refCol) << "held until replaced";
    // Moving to another object and ClearLast are further points where a pending value is normally
    // written, so the three refs must survive both.
    ASSERT_TRUE(link.getRow(layer.getItem(1)));
    link.ClearLast();
    EXPECT_EQ(inDb("SELECT ref FROM places ORDER BY id;"), "1\n2\n3\n");
}
