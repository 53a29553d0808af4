/*
 * Adds, deletes, reorders, swaps and renames columns of an SQLite table and compares the column
 * order and stored values afterwards. The fixture makes one four-column table t, and contents
 * reads its rows back with their storage classes, so a value that changed its kind shows up as
 * well as one that changed or got lost. Later tests look at a rebuild that fails halfway, at
 * changes made inside a transaction the caller opened, and at requests that name an unknown table
 * or leave no column.
 */
#include <gtest/gtest.h>

#include "foundation/i_base_os.h"
#include "sqlite_fixture.h"

namespace {

class SqliteColumnsTest : public SqliteFileTest {
protected:
    void SetUp() override {
        SqliteFileTest::SetUp();
        // The rows cover ordinary values, NULL throughout, and awkward ones: a quote, a negative
        // real and an empty blob. The NULLs are given explicitly although b and c have defaults,
        // so a rebuild that filled in defaults would show.
        run(db, {"CREATE TABLE t ('a' TEXT, 'b' INTEGER DEFAULT 0, 'c' DOUBLE DEFAULT 0, 'd' BLOB)",
                 "INSERT INTO t VALUES ('one', 1, 1.5, X'01')", "INSERT INTO t VALUES (NULL, NULL, NULL, NULL)",
                 "INSERT INTO t VALUES ('it''s', 3, -2, X'')"});
        db.gettables();
    }
    // The table's values with their storage classes.
    std::string contents(const std::string& columns) {
        std::string select;
        std::string rest = columns;
        // GetnextEx takes one name off rest on each pass, which ends the loop. For "a,b" the
        // result is typeof(a) || ':' || quote(a), typeof(b) || ':' || quote(b). A name containing
        // a comma would be cut in two.
        while (!rest.empty()) {
            const std::string c = Tos::GetnextEx(rest, ',');
            select += (select.empty() ? "" : ", ") + ("typeof(" + c + ") || ':' || quote(" + c + ")");
        }
        return rows(db, "SELECT " + select + " FROM t ORDER BY ROWID");
    }
};

// Semicolons part the rows and bars the cells. The -2 was inserted as an integer but reads
// real:-2.0, because the DOUBLE column has REAL affinity; X'' stays distinct from NULL.
const char* const kValues =
    "text:'one'|integer:1|real:1.5|blob:X'01';null:NULL|null:NULL|null:NULL|null:NULL;"
    "text:'it''s'|integer:3|real:-2.0|blob:X''";

}  // namespace

TEST_F(SqliteColumnsTest, InsertingAColumnFirstKeepsEveryValue) {
    EXPECT_TRUE(db.insertField("t", "first", 6, 0, ""));
    EXPECT_EQ(db.columnNames("t").text(), "first\r\na\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(contents("a,b,c,d"), kValues);
    EXPECT_EQ(rows(db, "SELECT first FROM t"), "0.0;0.0;0.0");  // its default
    // The table used during the rebuild must be gone once it succeeds.
    EXPECT_FALSE(db.tableExists("t1_backup"));
}

TEST_F(SqliteColumnsTest, AddingAtTheEndAndPastIt) {
    EXPECT_TRUE(db.addField("t", "e", 51, ""));
    // Position 99 lies past the last column, so f is appended. The word "empty" asks for the
    // default '', which is why row 1 reads "black:40|" with nothing after the bar.
    EXPECT_TRUE(db.insertField("t", "f", 1, 99, "empty"));
    EXPECT_TRUE(db.addField("t", "a", 1, ""));  // a name the table has gets a number
    EXPECT_EQ(db.columnNames("t").text(), "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\na (1)\r\n");
    EXPECT_EQ(rows(db, "SELECT e, f FROM t WHERE ROWID = 1"), "black:40|");
    EXPECT_EQ(contents("a,b,c,d"), kValues);
}

TEST_F(SqliteColumnsTest, ANewColumnGoesBeforeTheTablesConstraints) {
    // The commas in DECIMAL(10,2), in 'x,y' and in the key must not be taken for column
    // separators. SQLite wants table constraints after the columns, so e has to go in before
    // PRIMARY KEY.
    run(db, {"CREATE TABLE k (a TEXT, b DECIMAL(10,2) DEFAULT 1.5, c TEXT DEFAULT 'x,y', PRIMARY KEY (a, c))",
             "INSERT INTO k (a) VALUES ('p')"});
    EXPECT_TRUE(db.addField("k", "e", 3, ""));
    EXPECT_EQ(db.columnNames("k").text(), "a\r\nb\r\nc\r\ne\r\n");
    EXPECT_EQ(rows(db, "SELECT * FROM k"), "p|1.5|x,y|0");
    EXPECT_NE(db.TableCreationStr("k").find("PRIMARY KEY (a, c)"), std::string::npos);
}

TEST_F(SqliteColumnsTest, DeletingColumns) {
    // Names are parted by bars and matched without regard to case, so B deletes b. An unknown name
    // is passed over as long as another one matches; with no match at all the call returns false.
    EXPECT_TRUE(db.DeleteColumns("t", "a|B|missing"));
    EXPECT_EQ(db.columnNames("t").text(), "c\r\nd\r\n");
    EXPECT_EQ(contents("c,d"), "real:1.5|blob:X'01';null:NULL|null:NULL;real:-2.0|blob:X''");
    EXPECT_FALSE(db.DeleteColumns("t", "missing|other"));
    EXPECT_FALSE(db.DeleteColumn("t", "missing"));
    EXPECT_TRUE(db.DeleteColumn("t", "c"));
    EXPECT_EQ(db.columnNames("t").text(), "d\r\n");
}

TEST_F(SqliteColumnsTest, ReorderingAndSwapping) {
    // The list is also a selection: b and c are not in it and are dropped.
    EXPECT_TRUE(db.ReorderColumns("t", list({"d", "a"})));
    EXPECT_EQ(db.columnNames("t").text(), "d\r\na\r\n");
    EXPECT_EQ(contents("a,d"), "text:'one'|blob:X'01';null:NULL|null:NULL;text:'it''s'|blob:X''");
    EXPECT_TRUE(db.swapColumns("t", "a", "d"));
    EXPECT_EQ(db.columnNames("t").text(), "a\r\nd\r\n");
    EXPECT_FALSE(db.swapColumns("t", "a", "missing"));
    EXPECT_FALSE(db.swapColumns("nowhere", "a", "d"));
}

TEST_F(SqliteColumnsTest, RenamingKeepsKindsAndPlace) {
    EXPECT_TRUE(db.renameColumn("t", "c", "ratio"));
    EXPECT_TRUE(db.renameColumn("t", "d", "it's `blob`"));
    EXPECT_EQ(db.columnNames("t").text(), "a\r\nb\r\nratio\r\nit's `blob`\r\n");
    // Inside backticks a backtick is written twice, so this reads the column it's `blob`.
    EXPECT_EQ(contents("a,b,ratio,`it's ``blob```"), kValues);
    // A rename to a name in use is refused, whereas addField numbers the new name.
    EXPECT_FALSE(db.renameColumn("t", "a", "b"));
    EXPECT_FALSE(db.renameColumn("t", "missing", "x"));
    EXPECT_FALSE(db.renameColumn("nowhere", "a", "x"));
}

TEST_F(SqliteColumnsTest, AFailingRebuildRollsEverythingBack) {
    // A generated column: the backup takes one value fewer than SELECT * gives.
    run(db, {"CREATE TABLE g (a INTEGER, b INTEGER AS (a * 2))", "INSERT INTO g (a) VALUES (21)"});
    db.gettables();
    const std::string before = db.TableCreationStr("g");
    const TreportRecorder recorder;
    EXPECT_FALSE(db.insertField("g", "c", 1, 0, ""));
    // One failure gives one report, with no further ones from the rollback.
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(db.TableCreationStr("g"), before);
    EXPECT_EQ(rows(db, "SELECT a, b FROM g"), "21|42");
    EXPECT_FALSE(db.tableExists("t1_backup"));
    EXPECT_EQ(db.tables().text(), "g\r\nt\r\n");
}

TEST_F(SqliteColumnsTest, RebuildingJoinsTheCallersTransaction) {
    ASSERT_TRUE(db.beginUpdate());
    const TreportRecorder recorder;
    EXPECT_TRUE(db.addField("t", "e", 1, ""));
    EXPECT_TRUE(db.DeleteColumn("t", "a"));
    EXPECT_TRUE(db.renameColumn("t", "b", "bee"));
    EXPECT_TRUE(db.inTransaction());
    EXPECT_TRUE(recorder.reports.empty());
    TliteDB reader;
    reader.setfile(path);
    // A second connection still sees the old columns, since the three rebuilds wait for the
    // caller's endUpdate to commit them.
    EXPECT_EQ(reader.columnNames("t").text(), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_TRUE(db.endUpdate());
    EXPECT_EQ(reader.columnNames("t").text(), "bee\r\nc\r\nd\r\ne\r\n");
}

TEST_F(SqliteColumnsTest, ATableThatCannotBeCutIsLeftAlone) {
    const TreportRecorder recorder;
    EXPECT_FALSE(db.ReorderColumns("nowhere", list({"a"})));
    EXPECT_FALSE(db.insertField("nowhere", "a", 1, 0, ""));
    EXPECT_FALSE(db.ReorderColumns("t", list({})));
    EXPECT_EQ(contents("a,b,c,d"), kValues);
    // These refusals come back as false alone, without a report.
    EXPECT_TRUE(recorder.reports.empty());
}
