// The database picker over the tests' own MariaDB server: its user databases are offered,
// never "information_schema" or "mysql", and a wrong port is reported as no server.
#include <gtest/gtest.h>

#include "data_ui/p_pickState.h"
#include "database/i_mysql.h"
#include "database/i_sql_man.h"
#include "database/testing/mariadb_server.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/protected_store.h"
#include "platform/testing/scoped_env.h"

namespace {

// Fixture that points the application's own settings at the tests' MariaDB server, so pickDatabase
// connects as it would for a user. SetUp stores host, user, port and password and then creates two
// databases to look for; TearDown drops them again, since the server is shared between tests.
class PickDatabaseMysqlTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        MariadbServer& server = MariadbServer::shared();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(server.started()) << "no MariaDB server";
        settings()->writestring("servers", "mysql server", "127.0.0.1");
        settings()->writestring("servers", "mysql user name", server.user);
        settings()->writeInteger("servers", "mysql port", server.port);
        // The password goes to the protected store, apart from the other server settings.
        ASSERT_TRUE(plat::ProtectedStore(os->appDataDir()).write("mysql password", server.password));
        server.rows("CREATE DATABASE IF NOT EXISTS qv_pick_a; CREATE DATABASE IF NOT EXISTS qv_pick_b;");
    }
    void TearDown() override {
        freeMySQLman();
        MariadbServer::shared().rows("DROP DATABASE IF EXISTS qv_pick_a; DROP DATABASE IF EXISTS qv_pick_b;");
        FoundationTest::TearDown();
    }
    // As a member it takes effect before SetUp writes the password and lasts until the fixture is
    // destroyed.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
};

TEST_F(PickDatabaseMysqlTest, UserDatabasesAreOffered) {
    TreportRecorder recorder;
    TStringList names;
    EXPECT_EQ(pickDatabase(true, names).step, TpickStep::dialog);
    // Looks for the two names instead of comparing the whole list, because the shared server may
    // hold other databases. A negative index means the name is absent.
    EXPECT_GE(names.indexOf("qv_pick_a"), 0);
    EXPECT_GE(names.indexOf("qv_pick_b"), 0);
    EXPECT_LT(names.indexOf("mysql"), 0);
    EXPECT_LT(names.indexOf("information_schema"), 0);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(PickDatabaseMysqlTest, AWrongPortIsNoServer) {
    // Overrides the good port from SetUp and must come before pickDatabase, which then finds
    // nothing to connect to.
    settings()->writeInteger("servers", "mysql port", 1);
    TreportRecorder recorder;
    TStringList names;
    EXPECT_EQ(pickDatabase(true, names).step, TpickStep::failed);
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::error, "MYSQL not found"}}));
}

}  // namespace
