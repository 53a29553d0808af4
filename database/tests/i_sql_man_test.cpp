// The source registry: keys and lookups, the fronts of entries, the link manager, named
// connections, presence tests without servers, new databases, copies of SQLite tables into
// files and the export of a front's table.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "database/i_ado.h"
#include "database/i_mssql.h"
#include "database/i_mysql.h"
#include "database/i_sql_dbf.h"
#include "database/i_sql_man.h"
#include "database/i_sqlite_base.h"
#include "database/i_sqlite_links.h"
#include "database/i_sqlite_read.h"
#include "database/tests/sql_core_fixture.h"
#include "foundation/i_base_ini.h"
#include "platform/protected_store.h"
#include "platform/testing/scoped_env.h"

namespace {

// Gives each test a fresh registry and, on request, a small SQLite source. TearDown frees the
// registry first, then closes the source, and leaves the base class to clean up last.
class SqlManTest : public SqlCoreTest {
protected:
    void TearDown() override {
        freeSqlMan();
        source.close();
        SqlCoreTest::TearDown();
    }
    // A table "towns" of three rows in source.db.
    TliteDB& towns() {
        // Call it once per test: a second call would run CREATE TABLE on a table that already
        // exists.
        source.setfile(file("source.db"));
        run(source, {"CREATE TABLE towns (ID INTEGER, name TEXT, people INTEGER)",
                     "INSERT INTO towns VALUES (1, 'Ash', 120), (2, 'Birch', 4500), (3, 'Cedar', 80)"});
        return source;
    }
    // Reads raw bytes, so the line ends \r\n are compared as they were written.
    std::string text(const std::string& name) const { return readFileBytes(root / name); }

    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};  // secrets in the test's own files
    TliteDB source;
};

// The key is the format code padded to three digits, a bar and the name as given, here 027 for a
// csv file. Its letters keep their case although lookups ignore it, and item gives null for the
// position just past the end.
TEST_F(SqlManTest, ASourceRegistersUnderItsCodeAndNameAndIsFoundAgainWithoutRegardToCase) {
    TsqlMan& man = sqlMan();
    const std::string csv = file("Towns.csv");
    const int position = man.findOrAdd(csv);
    EXPECT_EQ(man.key(position), "027|" + csv);
    EXPECT_EQ(man.item(position)->name, csv);
    EXPECT_EQ(man.item(position)->originalfilename, csv);
    EXPECT_EQ(man.item(position)->format, 27);
    EXPECT_EQ(man.findOrAdd(csv), position) << "registered once";
    EXPECT_EQ(man.count(), 1);
    EXPECT_EQ(man.find(csv), position);
    EXPECT_EQ(man.find(file("TOWNS.CSV")), position);
    EXPECT_EQ(man.find(file("towns.db")), -1);
    EXPECT_EQ(man.item(man.count()), nullptr);
}

// With a bar in it the text is taken as a complete key. The file is registered, yet 143 is the
// wrong code and 27 lacks its padding, so neither finds it.
TEST_F(SqlManTest, ATextHoldingABarIsLookedUpAsItStands) {
    TsqlMan& man = sqlMan();
    const std::string csv = file("towns.csv");
    const int position = man.findOrAdd(csv);
    EXPECT_EQ(man.find("027|" + csv), position);
    EXPECT_EQ(man.find("143|" + csv), -1);
    EXPECT_EQ(man.find("27|" + csv), -1);
}

// The alias ends in .db, so the code becomes 143 although the file is a csv. Registering the same
// pair again finds the entry by that key and adds nothing.
TEST_F(SqlManTest, AnAliasGivesTheKeyItsCodeAndTheFrontItsName) {
    TsqlMan& man = sqlMan();
    const std::string name = file("towns.csv"), alias = file("towns.db");
    const int position = man.findOrAdd(name, alias);
    EXPECT_EQ(man.key(position), "143|" + name);
    EXPECT_EQ(man.item(position)->name, alias);
    EXPECT_EQ(man.item(position)->originalfilename, name);
    EXPECT_EQ(man.findOrAdd(name, alias), position);
    EXPECT_EQ(man.count(), 1);
}

// The order is that of the whole key, code first, so d.dbf under 015 comes before a.csv under 027.
// Case is ignored within a code: by bytes C.db would stand before b.db.
TEST_F(SqlManTest, EntriesStaySortedAndARemovalPastTheEndIsIgnored) {
    TsqlMan& man = sqlMan();
    for (const char* name : {"b.db", "a.csv", "C.db", "d.dbf"}) man.findOrAdd(file(name));
    EXPECT_EQ(man.key(0), "015|" + file("d.dbf"));
    EXPECT_EQ(man.key(1), "027|" + file("a.csv"));
    EXPECT_EQ(man.key(2), "143|" + file("b.db"));
    EXPECT_EQ(man.key(3), "143|" + file("C.db"));
    man.remove(4);
    man.remove(-1);
    EXPECT_EQ(man.count(), 4);
    man.remove(1);
    EXPECT_EQ(man.find(file("a.csv")), -1);
    // A removal moves the later entries down, here b.db from 2 to 1, so a position must not be
    // kept across one.
    EXPECT_EQ(man.find(file("b.db")), 1);
}

// Registering alone must not make a front, as hasCore shows. The first call of core makes it, and
// later calls return the same object, so a reference to it can be kept while the entry lives.
TEST_F(SqlManTest, AnEntryMakesItsFrontOnceOnFirstRequest) {
    TsqlMan& man = sqlMan();
    for (const char* extension : {"db", "csv"}) {
        SCOPED_TRACE(extension);
        TsqlFile& entry = *man.item(man.findOrAdd(smallFile(extension)));
        EXPECT_FALSE(entry.hasCore());
        TsqlCore& front = entry.core();
        EXPECT_EQ(&entry.core(), &front);
        EXPECT_EQ(front.database(), smallFile(extension));
        EXPECT_EQ(entry.format, front.format());
        EXPECT_TRUE(front.valid());
    }
}

// SQLite's own commit hook, found beside the binding: the rows changed so far at each commit.
class CommitWatch {
public:
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the hook goes
    // to the very copy that serves the connection. When the library or a function is not found the
    // pointers stay null, and watching() lets the test stop instead of passing with nothing
    // observed.
    explicit CommitWatch(sqlite3* db) : db_(db) {
        void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!library) return;
        changes_ = reinterpret_cast<int (*)(sqlite3*)>(dlsym(library, "sqlite3_total_changes"));
        hook_ = reinterpret_cast<Hook>(dlsym(library, "sqlite3_commit_hook"));
        if (hook_ && changes_) hook_(db_, &CommitWatch::committed, this);
    }
    // Takes the hook off, as SQLite would otherwise call into a dead object at the next commit.
    // The watch must therefore end before its connection does; declaring it after the TliteDB
    // ensures that.
    ~CommitWatch() {
        if (hook_) hook_(db_, nullptr, nullptr);
    }
    bool watching() const { return hook_ && changes_; }
    // The counts of the commits that wrote rows.
    std::vector<int> writes() const {
        // A commit at a count of 0 came before any row was written, as one that only creates a
        // table does, and is left out.
        std::vector<int> counts = at_;
        counts.erase(std::remove(counts.begin(), counts.end(), 0), counts.end());
        return counts;
    }

private:
    using Hook = void* (*)(sqlite3*, int (*)(void*), void*);
    // Static, since SQLite takes a plain C function; the object arrives through the pointer given
    // with the hook. The result must be 0, because any other value turns the commit into a
    // rollback.
    static int committed(void* self) {
        auto* watch = static_cast<CommitWatch*>(self);
        // sqlite3_total_changes counts all rows changed since the connection was opened, so the
        // stored numbers are running totals and not the size of each batch.
        watch->at_.push_back(watch->changes_(watch->db_));
        return 0;
    }
    sqlite3* db_;
    Hook hook_ = nullptr;
    int (*changes_)(sqlite3*) = nullptr;
    std::vector<int> at_;
};

TEST_F(SqlManTest, AnExportCommitsAfterEveryHundredthRowAndAtTheEnd) {
    // The recursive query numbers the rows from 1 to 250, and name and share are both derived from
    // the number, so a misplaced value can be noticed in the copy.
    TliteDB many;
    many.setfile(file("many.db"));
    run(many, {"CREATE TABLE many (ID INTEGER, name TEXT, share DOUBLE)",
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
               "INSERT INTO many SELECT i, 'row ' || i, i / 4.0 FROM n"});
    TsqlCore front;
    front.setname(file("many.db"));
    front.settable("many");
    ASSERT_EQ(front.rows(), 250);
    TliteDB target;
    target.setfile(file("target.db"));
    // Installed before the export and on the target's connection, as that is where the rows are
    // committed.
    CommitWatch watch(target.db());
    ASSERT_TRUE(watch.watching());

    ASSERT_TRUE(sqlMan().ExportTable(front, target, "copy"));
    // Running totals: the first commit holds 101 rows, the second 100 more and the last the
    // remaining 49. A single commit at the end would give only 250.
    EXPECT_EQ(watch.writes(), (std::vector<int>{101, 201, 250}));
    EXPECT_EQ(columnCodes(target, "copy"), columnCodes(many, "many"));
    // The WHERE keeps only rows whose name still fits their ID, so a lost or mixed-up row changes
    // the count or a sum. Quarters are exact in binary, which makes the sums of share comparable
    // as text.
    EXPECT_EQ(rows(target, "SELECT COUNT(*), SUM(ID), SUM(share) FROM copy WHERE name = 'row ' || ID"),
              rows(many, "SELECT COUNT(*), SUM(ID), SUM(share) FROM many"));
}

// The link manager outlives the registry: freeSqlMan leaves it in place, and the next registry
// takes up the same one instead of making another.
TEST_F(SqlManTest, TheRegistryMakesTheLinkManagerWhenItIsMissing) {
    ASSERT_EQ(LinkMan, nullptr);
    sqlMan();
    TliteLinks* links = LinkMan;
    ASSERT_NE(links, nullptr);
    freeSqlMan();
    sqlMan();
    EXPECT_EQ(LinkMan, links);
}

// A connection is looked up by name in adoMan, so the same call gives -1 before setCon and a
// position after it. The key gets the extension .ado although the name was given without one.
TEST_F(SqlManTest, ANamedConnectionRegistersOnlyWhenItConnects) {
    TsqlMan& man = sqlMan();
    EXPECT_FALSE(man.ADOpresent());
    EXPECT_EQ(man.connectADO("towns"), -1) << "no such connection";
    adoMan().setCon("towns", smallTable::odbcText(smallFile("db")));
    EXPECT_TRUE(man.ADOpresent());
    const int position = man.connectADO("towns");
    ASSERT_GE(position, 0);
    EXPECT_EQ(man.key(position), "144|towns.ado");
    TsqlFile& entry = *man.item(position);
    // Unlike a file, which gets its front on first request, a named connection has one already,
    // since it must have connected to be registered.
    ASSERT_TRUE(entry.hasCore());
    EXPECT_TRUE(entry.core().getconnected());
    EXPECT_EQ(entry.core().tables().commaText(), "people");
    EXPECT_EQ(man.connectADO("towns"), position) << "registered once";

    TreportRecorder recorder;
    // A text given with the call is tried at once; the driver does not exist, so the failure is
    // reported and no entry is left behind.
    EXPECT_EQ(man.connectADO("lost.ado", "Driver=No Such Driver;"), -1);
    EXPECT_EQ(man.count(), 1);
    EXPECT_FALSE(recorder.reports.empty());
}

// Each round leaves exactly one of the four values empty and fills the others, so that every one
// of them is shown to be enough to stop the attempt.
TEST_F(SqlManTest, AMysqlServerIsNotTriedWhenASettingOrThePasswordIsEmpty) {
    struct Case {
        const char* key;
        const char* value;
    };
    plat::ProtectedStore store(os->appDataDir());
    for (const Case& c : {Case{"mysql password", ""}, Case{"mysql server", ""}, Case{"mysql user name", ""},
                          Case{"mysql port", ""}}) {
        SCOPED_TRACE(c.key);
        // Written anew in each round, because the password round erases it and the rounds after it
        // need it present.
        ASSERT_TRUE(store.write("mysql password", "secret"));
        for (const char* key : {"mysql server", "mysql user name", "mysql port"})
            settings()->writestring("servers", key, std::string(key) == c.key ? "" : "10.255.255.1");
        if (std::string(c.key) == "mysql password") {
            ASSERT_TRUE(store.erase("mysql password"));
        }
        // A registry of its own for each round, since the answer is remembered in fMySql and would
        // carry over to the next.
        TsqlMan man;
        EXPECT_FALSE(man.MySQLpresent());
        // Minus 1 stands for not configured, in contrast to 1 for a server that is present.
        EXPECT_EQ(man.fMySql, -1);
        EXPECT_EQ(MySQLman, nullptr) << "the server is not tried";
    }
}

TEST_F(SqlManTest, SqlServerWithoutAConnectionTextCountsAsNotConfigured) {
    TsqlMan& man = sqlMan();
    EXPECT_FALSE(man.MsSQLpresent());
    EXPECT_EQ(man.fMsSql, -1);
    EXPECT_EQ(mssqlManager, nullptr);
}

// A connection text in the settings is enough for a yes. Setting fMsSql to 0 by hand then shows
// that the stored answer is used and not worked out again; only disconnectMsSQL clears it together
// with the manager, so the next question starts afresh.
TEST_F(SqlManTest, TheFirstSqlServerAnswerStandsUntilADisconnect) {
    TsqlMan& man = sqlMan();
    settings()->writestring("servers", "mssql connection", "Driver=FreeTDS;Server=127.0.0.1;Port=1;UID=sa;");
    EXPECT_TRUE(man.MsSQLpresent());
    TmssqlMan* first = mssqlManager;
    ASSERT_NE(first, nullptr);
    man.fMsSql = 0;
    EXPECT_FALSE(man.MsSQLpresent()) << "the manager made by the first test stays";
    EXPECT_EQ(mssqlManager, first);
    man.disconnectMsSQL();
    EXPECT_EQ(mssqlManager, nullptr);
    EXPECT_TRUE(man.MsSQLpresent());
}

// With no connection text and no server set, there is no server to list: nothing is
// registered. A disconnect takes away the SQL Server databases alone.
TEST_F(SqlManTest, ConnectingWithoutASqlServerRegistersNothingAndADisconnectKeepsOtherSources) {
    TsqlMan& man = sqlMan();
    EXPECT_FALSE(man.connectMssql());
    EXPECT_EQ(man.count(), 0);
    const std::string csv = file("towns.csv");
    man.findOrAdd(csv);
    // The extension .mdf alone files the entry under SQL Server, so the disconnect removes it
    // although no server was ever connected.
    man.findOrAdd(file("shop.mdf"));
    ASSERT_EQ(man.count(), 2);
    man.disconnectMsSQL();
    ASSERT_EQ(man.count(), 1);
    EXPECT_EQ(man.key(0), "027|" + csv);
    EXPECT_EQ(mssqlManager, nullptr);
}

// A new text file holds just the heading ID, and a new dBase file one ID column of type 3 without
// rows. A new SQLite file is a valid database with an empty schema.
TEST_F(SqlManTest, NewDatabasesOfEachKind) {
    TsqlMan& man = sqlMan();
    ASSERT_TRUE(man.NewDatabase(file("new.csv")));
    EXPECT_EQ(text("new.csv"), "ID\r\n");
    ASSERT_TRUE(man.NewDatabase(file("new.loc")));
    EXPECT_EQ(text("new.loc"), "ID\r\n");

    ASSERT_TRUE(man.NewDatabase(file("new.dbf")));
    TsqlDBF dbf;
    ASSERT_TRUE(dbf.setname(file("new.dbf")));
    EXPECT_EQ(columnCodes(*dbf.db(), dbf.lt()->name()), "ID:3");
    EXPECT_EQ(dbf.lt()->count(), 0);

    ASSERT_TRUE(man.NewDatabase(file("new.db")));
    // Looked for before the file is opened below, as opening a SQLite database can itself create
    // the file.
    ASSERT_TRUE(std::filesystem::exists(file("new.db")));
    TliteDB made;
    made.setfile(file("new.db"));
    EXPECT_TRUE(made.valid());
    EXPECT_EQ(rows(made, "SELECT COUNT(*) FROM sqlite_master"), "0");
}

// ExcelPresent is true and still no empty workbook is made; a workbook comes into being when a
// table is imported into it. A refusal must leave no file behind.
TEST_F(SqlManTest, KindsThatCannotBeMadeHereCreateNothing) {
    TsqlMan& man = sqlMan();
    EXPECT_FALSE(TsqlMan::AccessPresent());
    EXPECT_TRUE(TsqlMan::ExcelPresent());
    for (const char* name : {"new.xlsx", "new.accdb", "new.mdb", "new.xls", "new.ado", "new.dra"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(man.NewDatabase(file(name)));
        EXPECT_FALSE(std::filesystem::exists(file(name)));
    }
    // Asked once more because the loop ended with another kind, and err should hold the message
    // for this one.
    man.NewDatabase(file("new.mdb"));
    EXPECT_NE(man.err().find("not available"), std::string::npos);
}

// The target is compared as a file and not as text: with ./ in the path it is still the source
// itself. Writing there could replace the table while it is being read, so both calls must fail
// and the three rows remain.
TEST_F(SqlManTest, ATableIntoItsOwnDatabaseFileIsRefusedAndIntoAnotherCopied) {
    TliteRead lr(&towns(), "towns");
    std::string table = "towns";
    EXPECT_FALSE(sqlMan().SaveAs(lr, file("source.db"), table));
    EXPECT_FALSE(sqlMan().SaveAs(lr, file("./source.db"), table));
    EXPECT_EQ(rows(source, "SELECT COUNT(*) FROM towns"), "3");

    ASSERT_TRUE(sqlMan().SaveAs(lr, file("copy.db"), table));
    TliteDB copy;
    copy.setfile(file("copy.db"));
    EXPECT_EQ(rows(copy, "SELECT name, people FROM towns ORDER BY ID"), "Ash|120;Birch|4500;Cedar|80");
}

TEST_F(SqlManTest, ImportIntoSqliteTakesTheRowsAndColumnsAskedForAndReplacesTheTable) {
    TliteRead lr(&towns(), "towns");
    TliteDB target;
    target.setfile(file("target.db"));
    // The old table has the same name but another column, so rows appended to it, or its old
    // definition kept, would show in the result.
    run(target, {"CREATE TABLE big (old TEXT)", "INSERT INTO big VALUES ('gone')"});
    // Closed before the copy is made, so that the file on disk is complete.
    target.close();
    // A SQLite file is known by its content when its name tells nothing.
    std::filesystem::copy_file(file("target.db"), file("target.sqlite3"));

    for (const char* name : {"target.db", "target.sqlite3"}) {
        SCOPED_TRACE(name);
        // Set again for each target, so both rounds start from the same name.
        std::string table = "big";
        const TStringList columns = list({"name", "people"});
        // The condition keeps Ash with 120 and Birch with 4500 and drops Cedar with 80. The ID
        // column was not asked for, so SELECT * must not show it.
        ASSERT_TRUE(sqlMan().importTable(file(name), table, lr, "people > 100", &columns));
        TliteDB check;
        check.setfile(file(name));
        EXPECT_EQ(rows(check, "SELECT * FROM big ORDER BY people"), "Ash|120;Birch|4500");
    }
    std::string table = "big";
    // Two kinds of refusal: a drawing is no target for a table, and a file with an unknown
    // extension is turned down when its content is not a SQLite database.
    EXPECT_FALSE(sqlMan().importTable(file("drawing.dra"), table, lr, "", nullptr));
    writeFileBytes(root / "plain.sqlite3", "not a database");
    EXPECT_FALSE(sqlMan().importTable(file("plain.sqlite3"), table, lr, "", nullptr));
}

// The two ways write text differently: importTable leaves names and texts bare, while SaveAs puts
// them in quotes and only the numbers stay bare. In both cases \r\n ends each line.
TEST_F(SqlManTest, ImportAndSaveIntoTextAndDbaseFilesWriteTheRowsAskedFor) {
    TliteRead lr(&towns(), "towns");
    std::string table = "towns";
    const TStringList columns = list({"ID", "name"});
    // An older file of the same name must be replaced and not extended, so its line may not appear
    // in the result.
    writeFileBytes(root / "out.csv", "old\r\n");
    ASSERT_TRUE(sqlMan().importTable(file("out.csv"), table, lr, "people < 1000", &columns));
    EXPECT_EQ(text("out.csv"), "ID,name\r\n1,Ash\r\n3,Cedar\r\n");

    ASSERT_TRUE(sqlMan().SaveAs(lr, file("all.csv"), table));
    EXPECT_EQ(text("all.csv"), "\"ID\",\"name\",\"people\"\r\n1,\"Ash\",120\r\n2,\"Birch\",4500\r\n3,\"Cedar\",80\r\n");

    // Both ways into a dBase file are tried: SaveAs has no condition and writes all three rows,
    // importTable with ID = 2 writes one.
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "SaveAs" : "importTable");
        const std::string dbfName = file(whole ? "all.dbf" : "some.dbf");
        ASSERT_TRUE(whole ? sqlMan().SaveAs(lr, dbfName, table)
                          : sqlMan().importTable(dbfName, table, lr, "ID = 2", nullptr));
        TsqlDBF dbf;
        ASSERT_TRUE(dbf.setname(dbfName));
        EXPECT_EQ(dbf.lt()->count(), whole ? 3 : 1);
    }
}

// The entry is registered before the workbook exists and has no part in the call except through
// its name. Afterwards it must hold a front that can read the new table, which has a space in its
// name.
TEST_F(SqlManTest, ImportIntoAWorkbookMakesTheFrontOfItsEntry) {
    TliteRead lr(&towns(), "towns");
    const std::string book = file("towns.xlsx");
    const int position = sqlMan().findOrAdd(book);
    std::string table = "big towns";
    // A null column list stands for all columns, so ID is in the result as well.
    ASSERT_TRUE(sqlMan().importTable(book, table, lr, "people > 100", nullptr));
    TsqlFile& entry = *sqlMan().item(position);
    ASSERT_TRUE(entry.hasCore());
    TsqlCore& front = entry.core();
    front.settable(table);
    EXPECT_EQ(cells(front), "1|Ash|120;2|Birch|4500");
}

TEST_F(SqlManTest, AFailedWriteIntoATextFileKeepsTheOldFile) {
    TliteRead lr(&towns(), "towns");
    writeFileBytes(root / "kept.csv", "old\r\n");
    // Read permission alone makes the write fail; the old bytes must survive it and the failure be
    // reported once.
    std::filesystem::permissions(file("kept.csv"), std::filesystem::perms::owner_read);
    std::string table = "towns";
    TreportRecorder recorder;
    EXPECT_FALSE(sqlMan().importTable(file("kept.csv"), table, lr, "", nullptr));
    EXPECT_EQ(text("kept.csv"), "old\r\n");
    EXPECT_EQ(recorder.reports.size(), 1u);
}

}  // namespace
