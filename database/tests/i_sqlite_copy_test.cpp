/*
 * Copies tables and rows between two SQLite files, one open in local and the other given by path,
 * by import, export, append and replacement of the whole content. Both files start with a table
 * roads holding different rows, so a result shows which side it came from, and each has a table
 * the other lacks. Successful copies are paired with failing ones, after which the target must
 * hold what it held before. What was written to the other file is read through a fresh connection.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "sqlite_fixture.h"

namespace fs = std::filesystem;

namespace {

class SqliteCopyTest : public SqliteTest {
protected:
    void SetUp() override {
        SqliteTest::SetUp();
        other = file("it's other.db");  // the path is bound, never spliced
        {
            // The block closes this connection before local attaches the same file.
            TliteDB db;
            db.setfile(other);
            run(db, {"CREATE TABLE roads (id INTEGER, name TEXT)", "INSERT INTO roads VALUES (1, 'high')",
                     "INSERT INTO roads VALUES (2, 'low')", "INSERT INTO roads VALUES (3, 'new')",
                     "CREATE TABLE rivers (name TEXT)", "INSERT INTO rivers VALUES ('Tay')"});
        }
        local.setfile(file("local.db"));
        run(local, {"CREATE TABLE roads (id INTEGER, name TEXT)", "INSERT INTO roads VALUES (1, 'old high')",
                    "CREATE TABLE notes (text TEXT)", "INSERT INTO notes VALUES ('mine')"});
        local.gettables();
    }
    void TearDown() override {
        // Local is a member and outlives this body, so its file is released here, before the base
        // class tears down.
        local.setfile("");
        SqliteTest::TearDown();
    }
    // Opens the file anew for each query, so it sees what was really committed there and nothing
    // held in local.
    std::string otherRows(const std::string& sql) {
        TliteDB db;
        db.setfile(other);
        return rows(db, sql);
    }
    std::string other;
    TliteDB local;
};

}  // namespace

TEST_F(SqliteCopyTest, ImportingATableOfTheSameNameReplacesIt) {
    // SQLite compares table names without regard to case, so Roads takes the place of roads and
    // the list shows the new spelling.
    EXPECT_TRUE(local.ImportTable("Roads", other, "roads"));
    EXPECT_EQ(rows(local, "SELECT id, name FROM roads"), "1|high;2|low;3|new");
    // No table with the x- prefix may be left once the import is done.
    EXPECT_EQ(rows(local, "SELECT name FROM sqlite_master WHERE name LIKE 'x-%'"), "");
    EXPECT_EQ(local.tables().text(), "notes\r\nRoads\r\n");
    EXPECT_EQ(rows(local, "SELECT count(*) FROM pragma_database_list WHERE name = 'newdb'"), "0");  // detached
}

TEST_F(SqliteCopyTest, ImportingRowsAndColumnsUnderAnotherName) {
    // The condition works on the source table: id picks rows 2 and 3 although only name is copied.
    // The target has a new name, so the local roads keeps its row.
    EXPECT_TRUE(local.ImportTable("some", other, "roads", "id > 1", list({"name"})));
    EXPECT_EQ(rows(local, "SELECT * FROM some"), "low;new");
    EXPECT_EQ(rows(local, "SELECT name FROM roads"), "old high");
}

TEST_F(SqliteCopyTest, AFailedImportLeavesTheLocalTable) {
    const TreportRecorder recorder;
    EXPECT_FALSE(local.ImportTable("roads", other, "missing"));
    EXPECT_FALSE(local.ImportTable("roads", other, "roads", "no_such_column = 1"));
    EXPECT_FALSE(local.ImportTable("roads", file("missing.db"), "roads"));
    // SQLite would normally create a file that it is asked to attach, so the import must not leave
    // an empty one here.
    EXPECT_FALSE(fs::exists(root / "missing.db"));
    // Three failures give two reports, so one of the first two calls fails silently; the second
    // report belongs to the attach. Its statement shows a question mark because the path is bound,
    // and the path appears in the file part instead.
    EXPECT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[1].text,
              "Error raised: Error attaching database\rError: File opened that is not a database file\rFile: " +
                  file("missing.db") + ": \rATTACH DATABASE ? AS newdb");
    EXPECT_EQ(rows(local, "SELECT name FROM roads"), "old high");
    EXPECT_EQ(rows(local, "SELECT name FROM sqlite_master"), "roads;notes");
}

TEST_F(SqliteCopyTest, ImportingSeveralTables) {
    EXPECT_TRUE(local.ImportTables(other, list({"roads", "rivers"})));
    EXPECT_EQ(rows(local, "SELECT count(*) FROM roads"), "3");
    EXPECT_EQ(rows(local, "SELECT name FROM rivers"), "Tay");
    // Tables that are not in the list stay as they were.
    EXPECT_EQ(rows(local, "SELECT text FROM notes"), "mine");
    const TreportRecorder recorder;
    EXPECT_FALSE(local.ImportTables(other, list({"rivers", "missing"})));  // all or nothing
    EXPECT_EQ(rows(local, "SELECT name FROM rivers"), "Tay");
}

TEST_F(SqliteCopyTest, ReplacingTakesEveryTableOfTheOtherFile) {
    // Unlike ImportTables, this also removes local tables that the other file lacks, here notes.
    EXPECT_TRUE(local.Replace(other));
    EXPECT_EQ(rows(local, "SELECT name FROM sqlite_master ORDER BY name"), "rivers;roads");
    EXPECT_EQ(rows(local, "SELECT count(*) FROM roads"), "3");
    local.gettables();
    EXPECT_EQ(local.tables().text(), "rivers\r\nroads\r\n");
}

TEST_F(SqliteCopyTest, ReplacingLeavesSqlitesOwnTablesToIt) {
    {
        TliteDB db;
        db.setfile(other);
        // AUTOINCREMENT makes SQLite keep a table sqlite_sequence in the file. Names beginning
        // with sqlite_ are reserved and cannot be created by a statement, so the copy must leave
        // that table to SQLite on both sides.
        run(db, {"CREATE TABLE counted (id INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT)", "INSERT INTO counted (a) VALUES ('x')"});
    }
    run(local, {"CREATE TABLE mine (id INTEGER PRIMARY KEY AUTOINCREMENT)", "INSERT INTO mine DEFAULT VALUES"});
    EXPECT_TRUE(local.Replace(other));
    EXPECT_EQ(rows(local, "SELECT name FROM sqlite_master ORDER BY name"), "counted;rivers;roads;sqlite_sequence");
    run(local, {"INSERT INTO counted (a) VALUES ('y')"});
    // The copied row has id 1 and the next insert gets 2, so numbering carries on after the
    // replacement.
    EXPECT_EQ(rows(local, "SELECT id, a FROM counted"), "1|x;2|y");
}

TEST_F(SqliteCopyTest, AReplaceThatFailsKeepsEveryLocalTable) {
    // Renaming a copy checks the file's views, and this one names a table that is missing.
    run(local, {"CREATE VIEW broken AS SELECT * FROM nowhere"});
    const TreportRecorder recorder;
    EXPECT_FALSE(local.Replace(other));
    EXPECT_EQ(recorder.reports.size(), 1u);
    // Without ORDER BY the names come in the order of the schema table, so this also shows that
    // the local tables were not dropped and made again.
    EXPECT_EQ(rows(local, "SELECT name FROM sqlite_master"), "roads;notes;broken");
    EXPECT_EQ(rows(local, "SELECT name FROM roads"), "old high");
    EXPECT_EQ(rows(local, "SELECT text FROM notes"), "mine");
}

TEST_F(SqliteCopyTest, ReplacingFromAMissingFileKeepsEverything) {
    const TreportRecorder recorder;
    EXPECT_FALSE(local.Replace(file("missing.db")));
    // A missing source must neither be created nor count as an empty file, which would wipe the
    // local tables.
    EXPECT_FALSE(fs::exists(root / "missing.db"));
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(rows(local, "SELECT name FROM sqlite_master"), "roads;notes");
}

TEST_F(SqliteCopyTest, ExportingUnderTheSameNameReplacesTheOthersTable) {
    // The target name equals the source name but for case, so the other file's table is replaced
    // and takes the new spelling.
    EXPECT_TRUE(local.ExportTable("roads", other, "ROADS"));
    EXPECT_EQ(otherRows("SELECT name FROM roads"), "old high");
    // Capitals sort before small letters in SQLite's default binary order, hence ROADS first.
    EXPECT_EQ(otherRows("SELECT name FROM sqlite_master ORDER BY name"), "ROADS;rivers");
}

TEST_F(SqliteCopyTest, ExportingToANewTableAndANewFile) {
    EXPECT_TRUE(local.ExportTable("notes", list({"text"}), other, "my notes", "text <> ''"));
    EXPECT_EQ(otherRows("SELECT text FROM `my notes`"), "mine");
    // An export creates a file that does not exist, while an import refuses one.
    EXPECT_TRUE(local.ExportTable("roads", file("new.db"), "roads"));
    TliteDB created;
    created.setfile(file("new.db"));
    EXPECT_EQ(rows(created, "SELECT name FROM roads"), "old high");
}

TEST_F(SqliteCopyTest, ExportingOntoAnotherTableOfTheOtherFileFails) {
    const TreportRecorder recorder;
    // The target exists under a name other than the source's, so it is neither replaced nor added
    // to.
    EXPECT_FALSE(local.ExportTable("notes", other, "rivers"));
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(otherRows("SELECT * FROM rivers"), "Tay");  // nothing appended
}

TEST_F(SqliteCopyTest, AppendingByIndexValue) {
    // Rows whose id the local table lacks are added: 1 is there already, so 2 and 3 come over and
    // "old high" stays.
    EXPECT_TRUE(local.AppendRecords("roads", other, "roads", "id", "", false));
    EXPECT_EQ(rows(local, "SELECT id, name FROM roads ORDER BY id"), "1|old high;2|low;3|new");
    EXPECT_FALSE(local.AppendRecords("roads", other, "roads", "id", "", false));  // nothing new
    // With the last argument true, rows with a known id are replaced. Ids 1 and 2 pass the
    // condition, so "old high" becomes "high", and 3 is not doubled.
    EXPECT_TRUE(local.AppendRecords("roads", other, "roads", "id", "id < 3", true));
    EXPECT_EQ(rows(local, "SELECT id, name FROM roads ORDER BY id"), "1|high;2|low;3|new");
}

TEST_F(SqliteCopyTest, AppendingTakesEachValueOnceAndOnlyRowsPassingTheCondition) {
    {
        TliteDB db;
        db.setfile(other);
        // Now two source rows share id 2. Picking ids first and then fetching rows by id alone
        // would bring "second low" along with "low"; the condition has to hold for the rows
        // themselves.
        run(db, {"INSERT INTO roads VALUES (2, 'second low')"});
    }
    run(local, {"DELETE FROM roads"});
    EXPECT_TRUE(local.AppendRecords("roads", other, "roads", "id", "name = 'low'", false));
    EXPECT_EQ(rows(local, "SELECT id, name FROM roads"), "2|low");
    run(local, {"DELETE FROM roads"});
    EXPECT_TRUE(local.AppendRecords("roads", other, "roads", "id", "id = 2", false));
    // Both rows pass and each arrives once; joining the two rows on their shared id would give
    // four.
    EXPECT_EQ(rows(local, "SELECT id, name FROM roads"), "2|low;2|second low");
    const TreportRecorder recorder;
    EXPECT_FALSE(local.AppendRecords("roads", other, "missing", "id", "", false));
    EXPECT_FALSE(local.AppendRecords("roads", other, "missing", "id > 0"));
}

TEST_F(SqliteCopyTest, AppendingByCondition) {
    // This form has no index column and copies whatever passes the condition, without looking for
    // rows already there. That is why id 3 can be present twice after the next append.
    EXPECT_TRUE(local.AppendRecords("roads", other, "roads", "id > 2"));
    EXPECT_EQ(rows(local, "SELECT name FROM roads"), "old high;new");
    EXPECT_TRUE(local.AppendRecords("roads", "roads", "id = 3"));  // from this file
    EXPECT_EQ(rows(local, "SELECT count(*) FROM roads WHERE id = 3"), "2");
}

TEST_F(SqliteCopyTest, NoAttachInsideTheCallersTransaction) {
    ASSERT_TRUE(local.beginUpdate());
    const TreportRecorder recorder;
    // The import needs a transaction of its own and cannot start one while the caller's is open.
    // It fails with a report and must leave the caller's transaction running.
    EXPECT_FALSE(local.ImportTable("roads", other, "roads"));
    EXPECT_EQ(texts(recorder), std::vector<std::string>(
                                   {"Error raised: Transaction already open: \rLast query: INSERT INTO notes VALUES ('mine')"}));
    EXPECT_TRUE(local.inTransaction());
    local.endUpdate();
    EXPECT_EQ(rows(local, "SELECT name FROM roads"), "old high");
}
