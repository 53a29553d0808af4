/*
 * Inserts, swaps, copies, imports and merges whole rows, then compares the table with one line of
 * text in which "|" parts columns and ";" parts rows. Most tests work on the five rows that SetUp
 * puts in t, through a TliteRead opened on that table; merging goes through the database object
 * itself. ROWIDs are part of many expected texts, because the place of a row is what these calls
 * change or must keep. Tests that need a second file fill it in an inner block, so that its
 * connection is gone before the file is read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database/i_sqlite_read.h"
#include "sqlite_fixture.h"

namespace {

class TliteRowsTest : public SqliteFileTest {
protected:
    void SetUp() override {
        SqliteFileTest::SetUp();
        run(db, {"CREATE TABLE t (name TEXT, n INTEGER, r DOUBLE, b BLOB)"});
        for (int i = 1; i <= 5; ++i)
            run(db, {"INSERT INTO t VALUES ('row " + std::to_string(i) + "', " + std::to_string(i) + ", " +
                     std::to_string(i) + ".5, NULL)"});
        // Row 2 holds what a copy made by way of display text would lose: a null, a real that is
        // zero at six decimals, and a blob with a zero byte in it.
        run(db, {"UPDATE t SET r = 1e-7, b = x'00FF', n = NULL WHERE ROWID = 2"});
    }
    // quote() gives the real in full and tells NULL from a number, and hex() shows bytes that
    // plain text would cut at the first zero.
    std::string contents() { return rows(db, "SELECT ROWID, name, n, quote(r), hex(b) FROM t ORDER BY ROWID"); }
};

}  // namespace

TEST_F(TliteRowsTest, InsertingBeforeTheFirstRowShiftsEveryRow) {
    TliteRead cursor(&db, "t");
    ASSERT_TRUE(cursor.insertNewRow(1, false));
    EXPECT_EQ(contents(),
              "1|||NULL|;2|row 1|1|1.5|;3|row 2||1.0e-07|00FF;4|row 3|3|3.5|;5|row 4|4|4.5|;6|row 5|5|5.5|");
    EXPECT_EQ(db.state(), 0);
    // The insert and the shift share a transaction, which must be closed again on success.
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(TliteRowsTest, InsertingACopyGivesTwoEqualRows) {
    TliteRead cursor(&db, "t");
    // The copy and its original end up at 2 and 3, and the old rows 3 to 5 move to 4 to 6.
    ASSERT_TRUE(cursor.insertNewRow(2, true));
    EXPECT_EQ(contents(), "1|row 1|1|1.5|;2|row 2||1.0e-07|00FF;3|row 2||1.0e-07|00FF;4|row 3|3|3.5|;"
                          "5|row 4|4|4.5|;6|row 5|5|5.5|");
    EXPECT_EQ(cursor.getnamed("name").gets(), "row 2");  // the held values of the row written last
    // A copy needs its source row, so 99 fails and adds nothing: the count below is 5 + 1 + 1 = 7.
    EXPECT_FALSE(cursor.insertNewRow(99, true));
    ASSERT_TRUE(cursor.insertNewRow(99, false));  // no such row: the new one stays last
    EXPECT_EQ(cursor.count(), 7);
}

TEST_F(TliteRowsTest, AShiftThatFailsLeavesTheTableAsItWas) {
    // RAISE(ABORT) undoes only the statement it stops and leaves the transaction open. The row
    // added earlier therefore disappears only if insertNewRow rolls the transaction back itself.
    run(db, {"CREATE TRIGGER refuse BEFORE UPDATE ON t WHEN OLD.ROWID = 4 BEGIN SELECT RAISE(ABORT, 'no'); END"});
    const std::string before = contents();
    TliteRead cursor(&db, "t");
    const TreportRecorder recorder;
    EXPECT_FALSE(cursor.insertNewRow(1, false));  // the shift fails at row 4, after the new row was added
    EXPECT_FALSE(recorder.reports.empty());
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(TliteRowsTest, SwappingKeepsRowIDsAndTheCount) {
    TliteRead cursor(&db, "t");
    ASSERT_TRUE(cursor.swapRows(2, 4));
    EXPECT_EQ(contents(), "1|row 1|1|1.5|;2|row 4|4|4.5|;3|row 3|3|3.5|;4|row 2||1.0e-07|00FF;5|row 5|5|5.5|");
    // One of the two rows is missing, so the swap is refused and no row may be lost or added.
    EXPECT_FALSE(cursor.swapRows(1, 99));
    EXPECT_EQ(cursor.count(), 5);
}

TEST_F(TliteRowsTest, AnIntegerKeyStaysWithItsRow) {
    run(db, {"CREATE TABLE k (id INTEGER PRIMARY KEY, v TEXT)", "INSERT INTO k (v) VALUES ('a')",
             "INSERT INTO k (v) VALUES ('b')"});
    TliteRead cursor(&db, "k");
    EXPECT_TRUE(cursor.getnamed("id").primary);
    // An INTEGER PRIMARY KEY is the ROWID itself in SQLite, so it cannot travel with the other
    // values: v changes places and the ids stay 1 and 2.
    ASSERT_TRUE(cursor.swapRows(1, 2));
    EXPECT_EQ(rows(db, "SELECT id, v FROM k"), "1|b;2|a");
}

TEST_F(TliteRowsTest, CopiedRowsTakeTheirChanges) {
    TliteRead cursor(&db, "t");
    // Rows 4 and 5 match and are appended as 6 and 7. The second argument changes only the copies,
    // so n stays 4 and 5.
    ASSERT_TRUE(cursor.copyRows("n >= 4", "name = 'copy'"));
    EXPECT_EQ(rows(db, "SELECT ROWID, name, n FROM t WHERE ROWID > 3"), "4|row 4|4;5|row 5|5;6|copy|4;7|copy|5");
}

TEST_F(TliteRowsTest, ImportingMakesRoomForColumnsOfAnotherType) {
    run(db, {"CREATE TABLE source (n TEXT, extra DOUBLE, qv_rowid INTEGER)", "INSERT INTO source VALUES ('x', 0.5, 77)"});
    TliteRead cursor(&db, "t");
    ASSERT_TRUE(cursor.importtable("source", "", "name = 'imported'"));
    // n is TEXT in the source but INTEGER in t, so the first import adds "n (1)" and this one "n
    // (2)". The column extra has the same type by now and is used again; qv_rowid is not taken
    // over.
    ASSERT_TRUE(cursor.importtable("source", "", ""));
    EXPECT_EQ(rows(db, "SELECT name FROM pragma_table_info('t')"), "name;n;r;b;n (1);extra;n (2)");
    EXPECT_EQ(rows(db, "SELECT name, `n (1)`, `n (2)`, extra FROM t WHERE ROWID > 5"), "imported|x||0.5;||x|0.5");
    TliteRead none(&db, "t");
    EXPECT_FALSE(none.importtable("nowhere", "", ""));
}

TEST_F(TliteRowsTest, ImportingFromAFileBindsItsPath) {
    // Both kinds of quote are in the name, so a path pasted into the SQL unescaped would end its
    // literal early.
    const std::string other = file("it's \"other\".db");
    {
        TliteDB source;
        source.setfile(other);
        run(source, {"CREATE TABLE roads (name TEXT, n INTEGER)", "INSERT INTO roads VALUES ('high', 1)",
                     "INSERT INTO roads VALUES ('low', 2)"});
    }
    TliteRead cursor(&db, "t");
    ASSERT_TRUE(cursor.importtable(other, "roads", "n > 1", ""));
    EXPECT_EQ(rows(db, "SELECT name, n FROM t WHERE ROWID > 5"), "low|2");
    EXPECT_FALSE(cursor.importtable(file("missing.db"), "roads", "", ""));
    // SQLite by default creates a database file that is not there, so a failed import could leave
    // an empty one behind.
    EXPECT_FALSE(std::filesystem::exists(file("missing.db")));
    EXPECT_EQ(rows(db, "SELECT count(*) FROM pragma_database_list"), "1");  // detached
}

TEST_F(TliteRowsTest, SeveralRowsFromListsOfValues) {
    TliteRead cursor(&db, "t");
    TStringList values;
    // Each line is the value list of one row, already written as SQL, so texts carry their own
    // quotes.
    values.setText("'a', 10\r\n'b', 11");
    ASSERT_TRUE(cursor.insertMultipleRows(list({"name", "n"}), values));
    EXPECT_EQ(rows(db, "SELECT name, n FROM t WHERE ROWID > 5"), "a|10;b|11");
}

TEST_F(TliteRowsTest, MergingUpdatesMatchesAndAppendsTheRest) {
    const std::string other = file("other.db");
    {
        TliteDB source;
        source.setfile(other);
        run(source, {"CREATE TABLE parcels (id INTEGER, owner TEXT, note TEXT)",
                     "INSERT INTO parcels VALUES (2, 'new owner', 'it''s')", "INSERT INTO parcels VALUES (9, 'nine', NULL)",
                     "INSERT INTO parcels VALUES (3, 'skipped', NULL)"});
    }
    run(db, {"CREATE TABLE parcels (id INTEGER, owner TEXT)", "INSERT INTO parcels VALUES (1, 'one')",
             "INSERT INTO parcels VALUES (2, 'two')"});
    // Rows are matched by id. 2 is updated in place, 9 is appended, 3 is kept out by the
    // condition, and 1 keeps its values. The column note is missing in the target and is added,
    // null for row 1.
    ASSERT_TRUE(db.mergeTables("parcels", other, "parcels", list({"id"}), "id <> 3"));
    EXPECT_EQ(rows(db, "SELECT id, owner, note FROM parcels ORDER BY ROWID"), "1|one|;2|new owner|it's;9|nine|");
    EXPECT_FALSE(db.mergeTables("parcels", other, "nowhere", list({"id"})));
    EXPECT_FALSE(db.mergeTables("nowhere", other, "parcels", list({"id"})));
}
