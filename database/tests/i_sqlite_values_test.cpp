/*
 * Reads, writes and deletes single values by table, column and SQL condition, where an empty
 * condition means every row. Readers tell of a missing row by -1, an empty text or false,
 * depending on the type they return. SetUp makes the same small tables before each test, and the
 * expected numbers below are worked out from their rows. Writes are also checked inside a
 * transaction of the caller's, which they must leave open.
 */
#include <gtest/gtest.h>

#include "sqlite_fixture.h"

namespace {

class SqliteValuesTest : public SqliteFileTest {
protected:
    void SetUp() override {
        SqliteFileTest::SetUp();
        // The rows are inserted in order, so their ROWIDs equal their ids and the next new row
        // gets 5. "A" and "a" differ only in case, row 4 has neither a name nor an r, and b and g
        // stay null until a test fills them.
        run(db, {"CREATE TABLE t (id INTEGER, name TEXT, r DOUBLE, b BLOB, g XYBLOB)",
                 "INSERT INTO t (id, name, r) VALUES (1, 'b', 1.5)", "INSERT INTO t (id, name, r) VALUES (2, 'A', 2.5)",
                 "INSERT INTO t (id, name, r) VALUES (3, 'a', -4)", "INSERT INTO t (id, name) VALUES (4, NULL)",
                 "CREATE TABLE empty (id INTEGER)"});
    }
};

}  // namespace

TEST_F(SqliteValuesTest, Aggregates) {
    EXPECT_EQ(db.getMaxI("t", "id"), 4);
    // Rows 1 (1.5) and 3 (-4) are below 2. The null r of row 4 compares as neither true nor false,
    // so its id 4 is left out.
    EXPECT_EQ(db.getMaxI("t", "id", "r < 2"), 3);
    EXPECT_EQ(db.getMinI("t", "id", "r > 0"), 1);
    EXPECT_EQ(db.getMaxI("empty", "id"), 0);  // one row holding null
    EXPECT_DOUBLE_EQ(db.getMaxD("t", "r"), 2.5);
    EXPECT_DOUBLE_EQ(db.getMinD("t", "r", ""), -4);
    // 1.5 + 2.5 - 4 is 0; the null is skipped.
    EXPECT_DOUBLE_EQ(db.getTotal("t", "r", ""), 0);
    EXPECT_DOUBLE_EQ(db.getTotal("t", "id", "id > 2"), 7);
    EXPECT_DOUBLE_EQ(db.getTotal("empty", "id", ""), 0);
    EXPECT_DOUBLE_EQ(db.getFunction("avg", "t", "id", ""), 2.5);
    EXPECT_DOUBLE_EQ(db.getFunction("max", "t", "name", ""), 0);  // the text "b" is no number
    // state() is 0 outside a transaction and 1 inside one, so none of the reads left one open.
    EXPECT_EQ(db.state(), 0);
    const TreportRecorder recorder;
    // A failed query gives -1 for the largest value but 0 from getFunction. An empty table gives 0
    // above, so there -1 tells the two cases apart.
    EXPECT_EQ(db.getMaxI("nowhere", "id"), -1);
    EXPECT_DOUBLE_EQ(db.getMaxD("nowhere", "id"), -1);
    EXPECT_DOUBLE_EQ(db.getFunction("avg", "nowhere", "id", ""), 0);
    EXPECT_EQ(recorder.reports.size(), 3u);
}

TEST_F(SqliteValuesTest, AnAggregateReadInsideATransactionLeavesItsState) {
    ASSERT_TRUE(db.beginUpdate());
    db.getMaxI("t", "id");
    EXPECT_EQ(db.state(), 1);
    db.endUpdate();
}

TEST_F(SqliteValuesTest, SingleValues) {
    EXPECT_EQ(db.getI("t", "id", "name = 'A'"), 2);
    // A stored -1 would look the same as no row; exists tells the two apart.
    EXPECT_EQ(db.getI("t", "id", "name = 'none'"), -1);
    EXPECT_DOUBLE_EQ(db.getD("t", "r", "id = 3"), -4);
    EXPECT_DOUBLE_EQ(db.getD("t", "r", "id = 9"), -1);
    EXPECT_EQ(db.getS("t", "name", "id = 1"), "b");
    EXPECT_EQ(db.getS("t", "name", "id = 9"), "");
    EXPECT_EQ(db.getColumnValue("t", "r", "id = 1"), "1.5");
    EXPECT_EQ(db.getRowID("t", "name = 'a'"), 3);
    EXPECT_EQ(db.getRowID("t", "name = 'none'"), -1);
    EXPECT_TRUE(db.exists("t", "id = 4"));
    EXPECT_FALSE(db.exists("t", "id = 5"));
}

TEST_F(SqliteValuesTest, BlobValuesShowTheirSizeOrFileType) {
    const TmemStream five = {1, 2, 3, 4, 5};
    TmemStream jpeg(64, 0);
    // 0xFF 0xD8 opens a JPEG file, and these two bytes are enough for the value to show as "jpg"
    // instead of the size.
    jpeg[0] = 0xFF;
    jpeg[1] = 0xD8;
    ASSERT_TRUE(db.setColumnBlob("t", "b", "id = 1", &five));
    ASSERT_TRUE(db.setColumnBlob("t", "b", "id = 2", &jpeg));
    EXPECT_EQ(db.getColumnValue("t", "b", "id = 1"), "5");
    EXPECT_EQ(db.getColumnValue("t", "b", "id = 2"), "jpg");
    TmemStream mem;
    EXPECT_TRUE(db.getColumnBlob("t", "b", "id = 1", mem));
    EXPECT_EQ(mem, five);
    EXPECT_FALSE(db.getColumnBlob("t", "b", "id = 3", mem));  // null
    EXPECT_FALSE(db.getColumnBlob("t", "name", "id = 1", mem));  // no blob column
    TStringList list;
    db.getColumnValues("t", "b", "id < 4", list);
    // The list gives sizes only: the JPEG appears as 64, and the null blob of row 3 as 0.
    EXPECT_EQ(list.text(), "5\r\n64\r\n0\r\n");
    ASSERT_TRUE(db.setColumnBlob("t", "b", "id = 1", nullptr));
    EXPECT_TRUE(db.isColumnNull("t", "b", "id = 1"));
}

TEST_F(SqliteValuesTest, CoordinatesByCondition) {
    TmemStream mem;
    // The inner lists differ in length, so the round trip also has to keep where one ends and the
    // next begins.
    const TpolyXyValues xy = {{{1, 2}, {3, 4}}, {{5, 6}}};
    TsqlBase::XYtoMem(xy, mem);
    ASSERT_TRUE(db.setColumnBlob("t", "g", "id = 2", &mem));
    TpolyXyValues read;
    EXPECT_TRUE(db.getColumnXY("t", "g", "id = 2", read));
    EXPECT_EQ(read, xy);
    EXPECT_FALSE(db.getColumnXY("t", "g", "id = 1", read));
}

TEST_F(SqliteValuesTest, Nulls) {
    EXPECT_TRUE(db.isColumnNull("t", "name", "id = 4"));
    EXPECT_FALSE(db.isColumnNull("t", "name", "id = 1"));
    EXPECT_TRUE(db.isColumnNull("t", "name", "id = 9"));  // no row
    ASSERT_TRUE(db.setColumnValue("t", "name", "id = 1", ""));
    EXPECT_TRUE(db.isColumnNull("t", "name", "id = 1"));  // an empty text has no bytes
    ASSERT_TRUE(db.setColumnNull("t", "r", "id = 2"));
    EXPECT_EQ(rows(db, "SELECT typeof(r) FROM t WHERE id = 2"), "null");
}

TEST_F(SqliteValuesTest, Lists) {
    TiList ids;
    db.getRowIDs("t", "r > 0", ids);
    EXPECT_EQ(ids, TiList({1, 2}));
    // The list is replaced, not added to: it held two ids, and four remain instead of six.
    db.getRowIDs("t", "", ids);
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(db.GetRowCount("t", ""), 4);
    EXPECT_EQ(db.GetRowCount("t", "id > 9"), 0);
    // A table that does not exist counts as 0 rows, the same as a condition nothing meets.
    EXPECT_EQ(db.GetRowCount("nowhere", ""), 0);
    TStringList list;
    db.getColumnValues("t", "name", "", list);
    EXPECT_EQ(list.text(), "b\r\nA\r\na\r\n\r\n");
    db.UniqueValuesList("t", "name", "", list);
    // Four rows give three values: "A" and "a" count as one, whichever of them is kept, and the
    // null comes first as an empty text.
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list[0], "");
    EXPECT_TRUE(list[1] == "A" || list[1] == "a");
    EXPECT_EQ(list[2], "b");
}

TEST_F(SqliteValuesTest, UniqueNames) {
    run(db, {"CREATE TABLE plots (name TEXT, kind TEXT)", "INSERT INTO plots VALUES ('Plot', 'x')",
             "INSERT INTO plots VALUES ('Plot (1)', 'x')", "INSERT INTO plots VALUES ('Plot (3)', 'y')",
             "INSERT INTO plots VALUES ('it''s', 'y')"});
    // The lowest free number is taken: (1) is in use and (2) is not, although (3) is.
    EXPECT_EQ(db.uniqueName("plots", "name", "Plot"), "Plot (2)");
    EXPECT_EQ(db.uniqueName("plots", "name", "Field"), "Field");
    EXPECT_EQ(db.uniqueName("plots", "name", "it's"), "it's (1)");
    EXPECT_EQ(db.uniqueName("plots", "name", "kind = 'x'", "plot"), "plot (2)");  // ignoring case
    // Only rows that meet the condition count. Those of kind y hold "Plot (3)" and "it's", so
    // plain "Plot" is free.
    EXPECT_EQ(db.uniqueName("plots", "name", "kind = 'y'", "Plot"), "Plot");
}

TEST_F(SqliteValuesTest, WritingValuesStoresThemUnchanged) {
    ASSERT_TRUE(db.setColumnValue("t", "name", "id = 1", "it's; DROP TABLE t; --"));
    EXPECT_EQ(db.getS("t", "name", "id = 1"), "it's; DROP TABLE t; --");
    ASSERT_TRUE(db.setColumnValue("t", "r", "id = 1", "7.25"));  // the column's affinity applies
    EXPECT_EQ(rows(db, "SELECT typeof(r), r FROM t WHERE id = 1"), "real|7.25");
    ASSERT_TRUE(db.addNewValue("t", "name", "O'Neil"));
    EXPECT_EQ(db.getRowID("t", "name = 'O''Neil'"), 5);
    // With no condition all five rows are set, the added one too, and five times 1 makes the total
    // of 5.
    ASSERT_TRUE(db.setColumnValue("t", "r", "", "1"));
    EXPECT_DOUBLE_EQ(db.getTotal("t", "r", ""), 5);
}

TEST_F(SqliteValuesTest, SetByKeyUpdatesOrInserts) {
    // The answer says whether a row was inserted, so false here does not mean that the write
    // failed.
    EXPECT_FALSE(db.setColumnValue("t", "r", "9.5", "name", "A"));  // updated, nothing inserted
    EXPECT_DOUBLE_EQ(db.getD("t", "r", "id = 2"), 9.5);
    EXPECT_TRUE(db.setColumnValue("t", "r", "3", "name", "new's"));
    // The inserted row gets the key as well as the value.
    EXPECT_EQ(rows(db, "SELECT name, r FROM t WHERE ROWID = 5"), "new's|3.0");
}

TEST_F(SqliteValuesTest, Deleting) {
    EXPECT_TRUE(db.Delete("t", "id > 2"));
    EXPECT_EQ(db.GetRowCount("t", ""), 2);
    // An empty condition deletes all the rows that are left.
    EXPECT_TRUE(db.Delete("t", ""));
    EXPECT_EQ(db.GetRowCount("t", ""), 0);
}

TEST_F(SqliteValuesTest, WritesJoinTheCallersTransactionAndLeaveItOpen) {
    ASSERT_TRUE(db.beginUpdate());
    const TreportRecorder recorder;  // nothing is refused
    EXPECT_TRUE(db.setColumnValue("t", "name", "id = 1", "z"));
    EXPECT_TRUE(db.addNewValue("t", "name", "y"));
    EXPECT_TRUE(db.setColumnNull("t", "r", "id = 1"));
    EXPECT_TRUE(db.Delete("t", "id = 2"));
    EXPECT_TRUE(db.inTransaction());
    // A second connection sees only what has been committed.
    TliteDB reader;
    reader.setfile(path);
    EXPECT_EQ(rows(reader, "SELECT count(*) FROM t"), "4");
    EXPECT_TRUE(db.endUpdate());
    // One row added and one deleted leave the count at 4, so it is the name "z" below that shows
    // the commit arrived.
    EXPECT_EQ(rows(reader, "SELECT count(*) FROM t"), "4");
    EXPECT_EQ(rows(reader, "SELECT name FROM t WHERE id = 1"), "z");
    EXPECT_TRUE(recorder.reports.empty());
}
