// The source registry against the test's MariaDB server: its databases registered and
// dropped again, a refused login, a new database, and a SQLite table saved into a database.
#include <gtest/gtest.h>

#include <string>

#include "database/i_sql_man.h"
#include "database/i_sqlite_read.h"
#include "database/tests/mysql_fixture.h"

namespace {

// Works on the global registry and on a real server, so both have to be cleaned after each test.
// The registry goes first, while the server is still there; IF EXISTS is needed because not every
// test makes these databases.
class SqlManMysqlTest : public MysqlTest {
protected:
    void TearDown() override {
        freeSqlMan();
        server().rows("DROP DATABASE IF EXISTS qv_reg_a; DROP DATABASE IF EXISTS qv_reg_b;");
        MysqlTest::TearDown();
    }
    // The registry's keys joined by ",".
    static std::string keys(const TsqlMan& man) {
        std::string all;
        for (int i = 0; i < man.count(); ++i) all += (i ? "," : "") + man.key(i);
        return all;
    }
};

TEST_F(SqlManMysqlTest, EveryDatabaseOfTheServerIsRegisteredAndADisconnectRemovesThemAll) {
    server().rows("CREATE DATABASE qv_reg_a; CREATE DATABASE qv_reg_b;");
    TsqlMan& man = sqlMan();
    // A file source is registered beside the databases, to show below that a disconnect leaves it
    // alone.
    const int csv = man.findOrAdd(file("towns.csv"));
    ASSERT_GE(csv, 0);
    ASSERT_TRUE(man.connectMysql());
    EXPECT_TRUE(man.MySQLpresent()) << "a connected server is present";
    // An entry is found by its name alone or by its whole key with the code in front.
    const int a = man.find("qv_reg_a.myd");
    ASSERT_GE(a, 0) << keys(man);
    EXPECT_EQ(man.key(a), "138|qv_reg_a.myd");
    EXPECT_EQ(man.item(a)->format, 138);
    EXPECT_EQ(man.key(man.find("138|qv_reg_b.myd")), "138|qv_reg_b.myd");
    EXPECT_GE(man.find(dbName + ".myd"), 0);

    man.disconnectMySQL();
    EXPECT_EQ(keys(man), "027|" + file("towns.csv")) << "only the server's entries go";
    EXPECT_EQ(MySQLman, nullptr);
}

// A failed login must leave the registry and the global MySQLman as they were before the attempt.
TEST_F(SqlManMysqlTest, ARefusedLoginFreesTheConnectionAndRegistersNothing) {
    useAccount(server().user, "wrong password");
    TsqlMan& man = sqlMan();
    EXPECT_FALSE(man.connectMysql());
    EXPECT_EQ(man.count(), 0);
    EXPECT_EQ(MySQLman, nullptr);
}

TEST_F(SqlManMysqlTest, ANewDatabaseIsMadeOnTheServer) {
    // The extension only marks the kind of source; the database on the server is named without it.
    ASSERT_TRUE(sqlMan().NewDatabase("qv_reg_a.myd"));
    EXPECT_EQ(server().rows("SHOW DATABASES LIKE 'qv_reg_a';"), "qv_reg_a\n");
}

// Asking for presence is enough to create MySQLman, without connectMysql, and the answer is kept
// in fMySql as 1.
TEST_F(SqlManMysqlTest, TheServerIsPresentWhenItsClientLibraryLoads) {
    TsqlMan& man = sqlMan();
    EXPECT_TRUE(man.MySQLpresent());
    EXPECT_EQ(man.fMySql, 1);
    EXPECT_NE(MySQLman, nullptr);
}

TEST_F(SqlManMysqlTest, ASqliteTableIsSavedIntoAServerDatabase) {
    TliteDB db;
    db.setfile(file("source.db"));
    run(db, {"CREATE TABLE towns (ID INTEGER, name TEXT)", "INSERT INTO towns VALUES (1, 'Ash'), (2, 'Birch')"});
    TliteRead lr(&db, "towns");
    std::string table = "towns";
    ASSERT_TRUE(sqlMan().SaveAs(lr, dbName + ".myd", table));
    // Reads the rows back through the server itself, under the name table holds after the save.
    EXPECT_EQ(inDb("SELECT ID, name FROM `" + table + "` ORDER BY ID;"), "1\tAsh\n2\tBirch\n");
}

}  // namespace
