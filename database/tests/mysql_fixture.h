#pragma once
// Each test: its own services object and settings, the server's test account in the
// settings and the protected store, a database of its own made (and dropped afterwards)
// through the `mariadb` client, and the global connection freed at the end.
#include <string>

#include "database/i_mysql.h"
#include "database/testing/mariadb_server.h"
#include "database/tests/sqlite_fixture.h"
#include "foundation/i_base_ini.h"
#include "platform/protected_store.h"
#include "platform/testing/scoped_env.h"

class MysqlTest : public SqliteTest {
protected:
    void SetUp() override {
        SqliteTest::SetUp();
        ASSERT_TRUE(server().started()) << "no MariaDB server";
        useAccount(server().user, server().password);
        dbName = "qv_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 40);
        server().rows("DROP DATABASE IF EXISTS `" + dbName + "`; CREATE DATABASE `" + dbName + "`;");
    }
    void TearDown() override {
        freeMySQLman();
        server().rows("DROP DATABASE IF EXISTS `" + dbName + "`;");
        SqliteTest::TearDown();
    }
    static MariadbServer& server() { return MariadbServer::shared(); }
    // The account the next connection uses.
    void useAccount(const std::string& user, const std::string& password) {
        freeMySQLman();
        settings()->writestring("servers", "mysql server", "127.0.0.1");
        settings()->writestring("servers", "mysql user name", user);
        settings()->writeInteger("servers", "mysql port", server().port);
        ASSERT_TRUE(plat::ProtectedStore(os->appDataDir()).write("mysql password", password));
    }
    // Statements run in the test's database by the checker; their rows.
    std::string inDb(const std::string& statements) const { return server().rows("USE `" + dbName + "`; " + statements); }

    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
    std::string dbName;
};
