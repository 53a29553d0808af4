/*
 * Checks how SQL Server connection texts are put together and what happens when they are used. The
 * settings file and the protected store feed TmssqlMan, whose ConnectionString() adds a database
 * name to the text; Tmssql opens a database with such a text through its ado() object. Settings
 * have to be written before the manager that uses them is made, and a manager stores its changes
 * when it goes. Only the last test needs a real server; the one before it provokes a refusal on
 * the local machine.
 */
#include "database/i_mssql.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "database/tests/sqlite_fixture.h"
#include "foundation/i_base_ini.h"
#include "platform/protected_store.h"
#include "platform/testing/scoped_env.h"

namespace {

class MssqlTest : public SqliteTest {
protected:
    // The shared manager is freed while the fixture's surroundings still stand, because a manager
    // writes to the settings and the password store as it ends.
    void TearDown() override {
        freeMssqlMan();
        SqliteTest::TearDown();
    }
    // As a member it covers the whole test, TearDown() included, so the protected store is used
    // without the desktop's session bus address.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
};

}  // namespace

TEST_F(MssqlTest, ConnectionTextsOfTheSettings) {
    settings()->writestring("servers", "mssql windows authentication", "no");
    settings()->writestring("servers", "mssql user name", "sa");
    // The comma divides host from port, and the two come out below as separate Server and Port
    // fields.
    settings()->writestring("servers", "mssql server", "db.example,1433");
    // The semicolon is deliberate: bare, it would end the PWD field after "p", so the text must
    // carry the password in braces.
    ASSERT_TRUE(plat::ProtectedStore(os->appDataDir()).write("mssql password", "p;w"));
    {
        TmssqlMan man;
        ASSERT_TRUE(man.present());
        ASSERT_EQ(man.servers().count(), 1);
        EXPECT_EQ(man.servers()[0], "db.example,1433");
        // The file extension is dropped whatever its case, so "sales.MDF" asks for the database
        // sales. An empty name leaves the Database field out altogether.
        EXPECT_EQ(man.ConnectionString("sales.MDF"),
                  "Driver=FreeTDS;Server=db.example;Port=1433;UID=sa;PWD={p;w};TDS_Version=7.4;Database=sales;");
        EXPECT_EQ(man.ConnectionString(""), "Driver=FreeTDS;Server=db.example;Port=1433;UID=sa;PWD={p;w};TDS_Version=7.4;");
        man.fauth = true;
        // Windows authentication is a domain login; without one there is nothing to connect with.
        EXPECT_EQ(man.ConnectionString("sales"), "");
        man.fuser = "CORP\\ann";
        EXPECT_EQ(man.ConnectionString("sales"),
                  "Driver=FreeTDS;Server=db.example;Port=1433;UID=CORP\\ann;PWD={p;w};TDS_Version=7.4;Database=sales;");
        // A server that is not in the list of servers is ignored and the current one stays.
        man.setserver("elsewhere");
        EXPECT_EQ(man.fserver, "db.example,1433");
        man.flist.add("sales");
        // The lookup ignores case and extension but compares whole names, so "sale" does not find
        // "sales".
        EXPECT_TRUE(man.DatabaseExists("SALES.MDF"));
        EXPECT_FALSE(man.DatabaseExists("sale"));
        // Only the field is changed; the end of the scope carries the new password to the store,
        // which is read afterwards.
        man.fpass = "n3w";
    }
    // The password goes back to the protected store, never to the settings file.
    std::string password;
    ASSERT_TRUE(plat::ProtectedStore(os->appDataDir()).read("mssql password", password));
    EXPECT_EQ(password, "n3w");
    EXPECT_FALSE(settings()->valueExists("servers", "mssql password"));
    EXPECT_EQ(settings()->readString("servers", "mssql windows authentication", ""), "yes");
}

TEST_F(MssqlTest, AManualTextKeepsItsOwnDatabase) {
    // A text that names a database, as Database or as Initial Catalog, comes back unchanged.
    // Otherwise the requested one is appended, with the missing semicolon put in first, and a PWD
    // of three asterisks is replaced by the stored password in braces.
    const struct {
        const char* manual;
        const char* forSales;
    } cases[] = {
        {"Driver=FreeTDS;Server=h;Database=hr;", "Driver=FreeTDS;Server=h;Database=hr;"},
        {"Driver=FreeTDS;Server=h;Initial Catalog=hr;", "Driver=FreeTDS;Server=h;Initial Catalog=hr;"},
        {"Driver=FreeTDS;Server=h;", "Driver=FreeTDS;Server=h;Database=sales;"},
        {"Driver=FreeTDS;Server=h", "Driver=FreeTDS;Server=h;Database=sales;"},
        // The password of a manual text comes from the protected store.
        {"Driver=FreeTDS;Server=h;UID=u;PWD=***;", "Driver=FreeTDS;Server=h;UID=u;PWD={s;t};Database=sales;"},
    };
    ASSERT_TRUE(plat::ProtectedStore(os->appDataDir()).write("mssql password", "s;t"));
    for (const auto& c : cases) {
        settings()->writestring("servers", "mssql connection", c.manual);
        // Made anew for each case, after the setting is written, so that it takes up that case's
        // text.
        TmssqlMan man;
        EXPECT_TRUE(man.present());
        EXPECT_FALSE(man.fauth);
        EXPECT_EQ(man.ConnectionString("sales.mdf"), c.forSales) << c.manual;
    }
}

TEST_F(MssqlTest, OpeningADatabaseAppendsItToATextWithoutOneAndReportsARefusal) {
    // Has to exist before setDB(), which makes the report that is checked below.
    const TreportRecorder recorder;
    Tmssql source("Driver=FreeTDS;Server=127.0.0.1;Port=1;UID=u;PWD=secret;TDS_Version=7.4;");
    source.setDB("sales.mdf");
    EXPECT_EQ(source.ado().connection().connectionText(),
              "Driver=FreeTDS;Server=127.0.0.1;Port=1;UID=u;PWD=secret;TDS_Version=7.4;Database=sales;");
    EXPECT_FALSE(source.ado().connected());
    ASSERT_EQ(recorder.reports.size(), 1u);
    // rfind() with position 0 tests only the beginning, since the rest of the message depends on
    // the driver.
    EXPECT_EQ(recorder.reports[0].text.rfind("Connection failed. Check MS-SQL server permissions\r", 0), 0u);
    // The password is part of the connection text but must not reach the user through the error
    // message.
    EXPECT_EQ(recorder.reports[0].text.find("secret"), std::string::npos);
}

// Against a real server only when QV_MSSQL_CONNECTION names one (a FreeTDS text with the
// right to make databases).
TEST_F(MssqlTest, AServerNamedByTheEnvironmentListsMakesAndFillsDatabases) {
    const char* text = std::getenv("QV_MSSQL_CONNECTION");
    if (!text || !*text) GTEST_SKIP() << "QV_MSSQL_CONNECTION names no SQL Server";
    settings()->writestring("servers", "mssql connection", text);
    TmssqlMan& man = mssqlMan();
    // Clears away a database left by an interrupted run. The result is ignored because usually
    // there is none.
    man.deleteDatabase("qv_ado_test");
    man.RefreshDatabaseList();
    ASSERT_TRUE(man.newDatabase("qv_ado_test.mdf")) << man.err();
    man.RefreshDatabaseList();
    EXPECT_TRUE(man.DatabaseExists("QV_ADO_TEST.MDF"));
    Tmssql source;
    source.setDB("qv_ado_test.mdf");
    ASSERT_TRUE(source.ado().connected());
    TStringList coldef;
    coldef.add("name", 1);
    coldef.add("n", 3);
    std::string name = "Sales (2020)";
    // The name is passed by reference and comes back as the one really used: the blank and both
    // brackets turn into underscores. Later calls must use the changed name.
    ASSERT_TRUE(source.ado().createTable(name, coldef));
    EXPECT_EQ(name, "Sales__2020_");
    ASSERT_TRUE(source.ado().SqlCommand("INSERT INTO [Sales__2020_] VALUES ('a=b', 1), ('O''Brien', 2)"));
    source.ado().settable(name);
    EXPECT_EQ(source.ado().getColumnValue("n", "[name] = 'a=b'"), "1");
    // The value is given raw, and getRow() has to quote it; in the hand-written INSERT above the
    // apostrophe had to be doubled.
    EXPECT_TRUE(source.ado().getRow("name", "O'Brien"));
    EXPECT_TRUE(source.ado().deleteTable(name));
    // SQL Server refuses to drop a database that a connection is using, so the source changes its
    // database before the drop.
    source.setDB("");
    EXPECT_TRUE(man.deleteDatabase("qv_ado_test"));
}
