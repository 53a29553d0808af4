/*
 * Tests TliteRead, a cursor over one table that reads rows, holds values to be written, and
 * addresses cells by column and row number. A read goes from StartRead through nextRow until the
 * rows run out or finishRead ends it, and db.state() shows whether one is still open. Cell access
 * goes through a list of row ids and a held copy of the last row, so several tests check that
 * writes from elsewhere show up. Writes run in a transaction of their own unless the cursor is
 * told to join the caller's.
 */
#include "database/i_sqlite_read.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "sqlite_fixture.h"

namespace {

class TliteReadTest : public SqliteFileTest {
protected:
    void SetUp() override {
        SqliteFileTest::SetUp();
        // Row 2 has an empty name, row 4 no r, and b is NULL throughout, so that empty text, NULL
        // and a negative number can be told apart in the tests below.
        run(db, {"CREATE TABLE t (id INTEGER, name TEXT, r DOUBLE, b BLOB)",
                 "INSERT INTO t (id, name, r) VALUES (1, 'beta', 1.5)", "INSERT INTO t (id, name, r) VALUES (2, '', 2.5)",
                 "INSERT INTO t (id, name, r) VALUES (3, 'Alpha', -4)", "INSERT INTO t (id, name) VALUES (4, 'it''s')",
                 "CREATE TABLE empty (id INTEGER, name TEXT DEFAULT 'none')"});
    }
    // The ids of the rows a read gives, joined by ",".
    static std::string ids(TliteRead& cursor) {
        std::string text;
        while (cursor.nextRow()) text += (text.empty() ? "" : ",") + cursor.getnamed("id").gets();
        return text;
    }
};

}  // namespace

TEST_F(TliteReadTest, ColumnsCarryTheirTypesAndPlaces) {
    TliteRead cursor(&db, "t");
    ASSERT_TRUE(cursor.tableexists);
    ASSERT_EQ(cursor.columnCount(), 4);
    EXPECT_EQ(cursor.getItem(2).ftType, 6);
    // Looking up a column by name ignores case.
    EXPECT_EQ(cursor.getnamed("NAME").colnameIndex, 1);
    EXPECT_EQ(&cursor.getItem(9), &cursor.getnamed("missing"));  // the placeholder
    EXPECT_EQ(cursor.getnamed("missing").gets(), "");
    EXPECT_FALSE(TliteRead(&db, "nowhere").tableexists);
}

TEST_F(TliteReadTest, ReadsByConditionAndOrder) {
    TliteRead cursor(&db, "t");
    const struct {
        const char* where;
        const char* order;
        const char* ids;
    } cases[] = {
        {"name LIKE ''", "", "2"},
        {"name like ''", "", "2"},
        {"", "-name", "4,1,3,2"},           // without case, descending
        {"", "name", "2,3,1,4"},            // without case
        {"", "name DESC", "4,1,3,2"},       // used unchanged
        {"r IS NOT NULL", "r ASC", "3,1,2"},
    };
    for (const auto& c : cases) {
        // An empty order goes through the overload that takes a condition alone.
        if (std::string(c.order).empty()) ASSERT_TRUE(cursor.StartRead(c.where)) << c.where;
        else ASSERT_TRUE(cursor.StartRead(c.where, c.order)) << c.order;
        EXPECT_EQ(ids(cursor), c.ids) << c.where << " " << c.order;
        EXPECT_TRUE(cursor.validRead);
        // Reading to the last row has closed the statement, without a call of finishRead.
        EXPECT_EQ(db.state(), 0);
    }
}

TEST_F(TliteReadTest, WithRowIDEveryColumnSitsOneHigher) {
    // Leaves a gap in the row ids, so that they differ from the positions 0, 1 and 2 in the read.
    run(db, {"DELETE FROM t WHERE id = 2"});
    TliteRead cursor(&db, "t");
    cursor.setWithRowID(true);
    // The row id takes place 0 of the result and pushes id from 0 to 1. Switching it off has to
    // move the places back.
    EXPECT_EQ(cursor.getnamed("id").index, 1);
    ASSERT_TRUE(cursor.StartRead());
    std::string seen;
    while (cursor.nextRow()) seen += std::to_string(cursor.rowid()) + ":" + cursor.getnamed("id").gets() + " ";
    EXPECT_EQ(seen, "1:1 3:3 4:4 ");
    cursor.setWithRowID(false);
    EXPECT_EQ(cursor.getnamed("id").index, 0);
}

TEST_F(TliteReadTest, AStandingFilterJoinsEveryRead) {
    TliteRead cursor(&db, "t");
    // Two lines are two conditions, joined with AND. Ids 1 and 3 pass the first, but row 3 holds
    // -4 in r and fails the second, so id 1 remains.
    cursor.setwherestr("id = 1 OR id = 3\r\nr > 0");
    EXPECT_EQ(cursor.getwherestr(), "id = 1 OR id = 3 AND r > 0");
    ASSERT_TRUE(cursor.StartRead());
    EXPECT_EQ(ids(cursor), "1");  // each condition binds on its own
    ASSERT_TRUE(cursor.StartRead("name = 'beta'"));
    EXPECT_EQ(ids(cursor), "1");
}

TEST_F(TliteReadTest, APartialReadPlacesItsColumns) {
    TliteRead cursor(&db, "t");
    ASSERT_TRUE(cursor.StartPartialRead("`name`, 'id'", "id = 3"));  // the columns, not a text 'id'
    ASSERT_TRUE(cursor.nextRow());
    // startIndex is the place in this read, not in the table: name is 0, id is 1, and r is not
    // read at all, which gives -1.
    EXPECT_EQ(cursor.getnamed("id").startIndex, 1);
    EXPECT_EQ(cursor.getnamed("r").startIndex, -1);
    // getrawItem goes by place in the read, so 0 is name here although id is the table's first
    // column.
    EXPECT_EQ(cursor.getrawItem(0).gets(), "Alpha");
    cursor.getvalues(true);
    EXPECT_FALSE(cursor.getnamed("r").used);  // not part of the read, so not written back
    EXPECT_EQ(cursor.getnamed("id").geti(), 3);
    cursor.finishRead();

    cursor.setWithRowID(true);
    ASSERT_TRUE(cursor.StartPartialRead("ROWID, *", "id = 2"));
    ASSERT_TRUE(cursor.nextRow());
    EXPECT_EQ(cursor.getnamed("id").geti(), 2);  // a whole row: the places of a plain read
    cursor.finishRead();
    cursor.setWithRowID(false);

    // An unknown column, an empty list, an expression and a subquery are refused before a read
    // starts, each with a single report. The nextRow that follows must find no open read.
    for (const char* refused : {"name, missing", "", "id*randomblob(9)", "*, (SELECT 1)"}) {
        const TreportRecorder recorder;
        EXPECT_FALSE(cursor.StartPartialRead(refused, "")) << refused;
        EXPECT_EQ(texts(recorder), std::vector<std::string>{"TliteRead a"});
        EXPECT_FALSE(cursor.nextRow());
    }
}

TEST_F(TliteReadTest, AReadLeftOpenIsFinishedByTheNextReadAndByFreeing) {
    {
        TliteRead cursor(&db, "t");
        ASSERT_TRUE(cursor.StartRead());
        ASSERT_TRUE(cursor.nextRow());
        sqlite3_stmt* first = cursor.statement();
        // Starting again while a row is still held has to finish the first statement. The old
        // pointer is compared just with null, since a new statement may be given the same address.
        ASSERT_TRUE(cursor.StartRead("id = 3"));
        EXPECT_NE(db.lastReadStmt(), nullptr);
        EXPECT_EQ(db.lastReadStmt(), cursor.statement());
        EXPECT_NE(first, nullptr);
        // State 2 means a read is open. It falls to 0 once the cursor is destroyed at the end of
        // the block.
        EXPECT_EQ(db.state(), 2);
    }
    EXPECT_EQ(db.lastReadStmt(), nullptr);
    EXPECT_EQ(db.state(), 0);
}

TEST_F(TliteReadTest, CountsAndLastRowIDs) {
    TliteRead cursor(&db, "t");
    TliteRead none(&db, "empty");
    EXPECT_EQ(cursor.getLastRowID(), 4);
    EXPECT_EQ(none.getLastRowID(), 0);
    EXPECT_EQ(cursor.count(), 4);
    // Counts 1.5 and 2.5. The -4 fails the condition, and a comparison with the NULL in row 4 is
    // not true in SQL.
    EXPECT_EQ(cursor.count("r > 0"), 2);
    EXPECT_EQ(cursor.GetRowCount("r > 0"), 2);
    EXPECT_TRUE(cursor.exists("name LIKE ''"));
    const TreportRecorder recorder;
    // A condition that is no valid SQL gives -1 and a report, so it can be told from a count of 0.
    EXPECT_EQ(cursor.count("nothing = 1"), -1);
    EXPECT_EQ(recorder.reports.size(), 1u);
}

TEST_F(TliteReadTest, RowsByNumberAndByValue) {
    TliteRead cursor(&db, "t");
    // Row numbers follow the order of this list, not the table: with id DESC, row 0 is the row
    // with id 4.
    cursor.refreshIDs("", "id DESC");
    ASSERT_EQ(cursor.rows(), 4);
    ASSERT_TRUE(cursor.getRow(0, false));
    EXPECT_EQ(cursor.row(), 0);
    EXPECT_EQ(cursor.getnamed("name").gets(), "it's");
    EXPECT_FALSE(cursor.getRow(4, false));

    const struct {
        const char* column;
        const char* value;
        int id;  // 0: no row
    } cases[] = {
        {"name", "it's", 4},      {"name", "it", 0},         {"id", "3", 3},
        {"id", "3 OR 1=1", 0},    {"id", "x", 0},            {"r", "2.5", 2},
        {"missing", "1", 0},
    };
    for (const auto& c : cases) {
        // The value is compared as a whole. "3 OR 1=1" is looked up as it stands and finds
        // nothing, and a missing column gives false instead of an error.
        const bool found = cursor.getRow(c.column, c.value);
        EXPECT_EQ(found, c.id != 0) << c.column << " " << c.value;
        if (found) {
            EXPECT_EQ(cursor.getnamed("id").geti(), c.id) << c.value;
        }
    }
    TStringList values;
    values.setText("it's\r\nbeta\r\n1) OR (1=1");
    // Each line is one value to look for. The third matches nothing, so two rows are counted.
    EXPECT_EQ(cursor.getRows("name", values), 2);
    values.setText("1\r\n3\r\n1) OR (1=1");
    EXPECT_EQ(cursor.getRows("id", values), 2);
}

TEST_F(TliteReadTest, ALookupByValueMatchesTheWholeValue) {
    // The length is given because a plain literal would end at the zero byte and leave just "a".
    const std::string nul("a\0b", 3);
    run(db, {"CREATE TABLE k (id INTEGER, name TEXT, code INTEGER)",
             "INSERT INTO k VALUES (1, 'a' || char(0) || 'b', 5), (2, 'a', 6), (3, 'it''s', 7), (4, 'say \"hi\"', 8), "
             "(5, '', 9), (6, 'x LIKE ''y', 10), (7, 12, 11), (8, NULL, NULL)"});

    // The zero byte counts: "a" finds row 2, the three-byte text finds row 1, and "a" with a
    // trailing zero finds neither. The 12 inserted into the TEXT column is stored as text, so "12"
    // finds it under name but not under code. For the integer column " 6.0 " counts as the number
    // 6, while "5x" is no number and matches nothing.
    const struct {
        const char* column;
        std::string value;
        int id;  // 0: no row
    } cases[] = {
        {"name", nul, 1},          {"name", "a", 2},           {"name", std::string("a\0", 2), 0},
        {"name", "it's", 3},       {"name", "say \"hi\"", 4},  {"name", "", 5},
        {"name", "x LIKE 'y", 6},  {"name", "12", 7},          {"name", "absent", 0},
        {"code", "5", 1},          {"code", " 6.0 ", 2},       {"code", "5x", 0},
        {"code", "12", 0},
    };
    TliteRead cursor(&db, "k");
    for (const auto& c : cases) {
        const bool found = cursor.getRow(c.column, c.value);
        EXPECT_EQ(found, c.id != 0) << c.column << " " << c.value;
        if (found) {
            EXPECT_EQ(cursor.getnamed("id").geti(), c.id) << c.value;
        }
        TStringList one;
        one.add(c.value);
        EXPECT_EQ(cursor.getRows(c.column, one), c.id != 0 ? 1 : 0) << c.column << " " << c.value;
    }
    // More values than one statement binds: each row counted once, however often it matches.
    TStringList many;
    // The list repeats "it's" 750 times among as many misses. With the two values added below,
    // three different rows match: ids 3, 1 and 5.
    for (int i = 0; i < 1500; ++i) many.add(i % 2 ? "it's" : "absent");
    many.add(nul);
    many.add("");
    EXPECT_EQ(cursor.getRows("name", many), 3);
}

TEST_F(TliteReadTest, HeldValuesAreWrittenAsUpdatesAndInserts) {
    TliteRead cursor(&db, "t");
    cursor.getnamed("name").sets("gamma");
    cursor.getnamed("r").setd(1.0 / 3.0);
    // The condition only selects rows to update. The inserted row does not take 99 from it, so its
    // id stays NULL.
    ASSERT_TRUE(cursor.updateOrAdd("id = 99"));  // no match: inserted
    EXPECT_EQ(rows(db, "SELECT id IS NULL, name, r = 1.0/3.0 FROM t WHERE ROWID = 5"), "1|gamma|1");
    // Writing clears the used marks. The next update therefore sets name alone and leaves r of row
    // 1 at 1.5.
    EXPECT_FALSE(cursor.getnamed("name").used);

    cursor.getnamed("name").sets("delta");
    ASSERT_TRUE(cursor.updateOrAdd("id = 1"));
    EXPECT_EQ(rows(db, "SELECT name, r FROM t WHERE id = 1"), "delta|1.5");
    EXPECT_EQ(cursor.count(), 5);

    TliteRead none(&db, "empty");
    ASSERT_TRUE(none.insertNew());  // nothing set: the defaults
    EXPECT_EQ(rows(db, "SELECT id IS NULL, name FROM empty"), "1|none");

    // Setting NULL also marks a column as used, so the update overwrites 'Alpha' with NULL instead
    // of skipping the column.
    cursor.getnamed("b").setNull(true);
    cursor.getnamed("name").setNull(true);
    ASSERT_TRUE(cursor.update("id = 3"));
    EXPECT_EQ(rows(db, "SELECT name IS NULL, b IS NULL FROM t WHERE id = 3"), "1|1");
}

TEST_F(TliteReadTest, DeletesByRowNumbers) {
    TliteRead cursor(&db, "t");
    cursor.refreshIDs();
    // A list is deleted whole or not at all: row 4 does not exist, so row 0 stays as well.
    cursor.Delete(TiList{0, 4});  // one past the end: nothing
    EXPECT_EQ(cursor.count(), 4);
    // Both numbers refer to the list as it stood before the call, so ids 1 and 3 go. The list is
    // then renewed, which makes row 1 in the next call the row with id 4.
    cursor.Delete(TiList{0, 2});
    EXPECT_EQ(rows(db, "SELECT id FROM t"), "2;4");
    EXPECT_EQ(cursor.rows(), 2);
    cursor.Delete(1);
    EXPECT_EQ(rows(db, "SELECT id FROM t"), "2");
    cursor.deleteAll();
    EXPECT_EQ(cursor.count(), 0);
    EXPECT_TRUE(cursor.ids().empty());
}

TEST_F(TliteReadTest, Cells) {
    TliteRead cursor(&db, "t");
    // Cell calls take the column first and the row second.
    EXPECT_EQ(cursor.getstr(1, 0), "beta");  // the row-id list is built on first need
    EXPECT_EQ(cursor.getstr(2, 1), "2.5");
    EXPECT_EQ(cursor.getstr(1, 9), "");
    // Text is converted to the type of its column. "1.5" and "x" are no integers and store 0, and
    // "x" in the real column stores 0.0. In the text column "2); --" stays plain text.
    const struct {
        int col;
        const char* value;
        const char* stored;  // as SQL's quote() shows it
    } cases[] = {
        {1, "o'brien", "'o''brien'"}, {0, "12", "12"}, {0, "1.5", "0"},   {0, "x", "0"},
        {2, "1e-7", "1.0e-07"},       {2, "x", "0.0"}, {1, "2); --", "'2); --'"},
    };
    const char* const names[] = {"id", "name", "r"};
    for (const auto& c : cases) {
        cursor.setstr(c.col, 0, c.value);
        EXPECT_EQ(rows(db, std::string("SELECT quote(") + names[c.col] + ") FROM t WHERE ROWID = 1"), c.stored)
            << c.value;
    }
    EXPECT_TRUE(cursor.getNull(3, 0));
    const TmemStream bytes = {1, 2, 3};
    cursor.setmem(3, 0, &bytes);
    ASSERT_NE(cursor.getmem(3, 0), nullptr);
    EXPECT_EQ(*cursor.getmem(3, 0), bytes);
    cursor.setNull(1, 0, false);
    EXPECT_FALSE(cursor.getNull(1, 0));
    cursor.setNull(1, 0, true);
    EXPECT_TRUE(cursor.getNull(1, 0));

    ASSERT_TRUE(db.beginUpdate());
    {
        const TreportRecorder recorder;
        // The cursor wants a transaction of its own here, and one is already open. The write is
        // refused with one report, and the empty name stays.
        cursor.setstr(1, 1, "refused");
        EXPECT_EQ(recorder.reports.size(), 1u);
    }
    db.endUpdate();
    EXPECT_EQ(cursor.getstr(1, 1), "");
    // Writes whose caller opened the transaction for them join it, and commit with it.
    cursor.setWritesJoinTransaction(true);
    ASSERT_TRUE(db.beginUpdate());
    {
        const TreportRecorder recorder;
        // The same write now goes into the caller's transaction and is there after endUpdate.
        cursor.setstr(1, 1, "joined");
        EXPECT_TRUE(recorder.reports.empty());
    }
    EXPECT_TRUE(db.endUpdate());
    cursor.setWritesJoinTransaction(false);
    EXPECT_EQ(cursor.getstr(1, 1), "joined");
}

TEST_F(TliteReadTest, ACellReadAfterAWriteThroughTheDatabaseShowsTheWrite) {
    TliteRead cursor(&db, "t");
    // The cases share one table and run in order. DELETE stands last because the others need the
    // row with id 1.
    const struct {
        const char* write;
        std::function<void()> run;
        const char* name;  // of row 0 afterwards
    } cases[] = {
        {"setstr", [&] { cursor.setstr(1, 0, "gamma"); }, "gamma"},
        {"setNull", [&] { cursor.setNull(1, 0, true); }, ""},
        {"another cursor", [&] { TliteRead(&db, "t").setstr(1, 0, "delta"); }, "delta"},
        {"UPDATE", [&] { db.ExecSQL("UPDATE t SET name = 'eps' WHERE id = 1"); }, "eps"},
        {"a transaction", [&] {
             ASSERT_TRUE(db.beginUpdate());
             db.ExecSQL("UPDATE t SET name = 'zeta' WHERE id = 1");
             db.endUpdate();
         }, "zeta"},
        {"DELETE", [&] { db.ExecSQL("DELETE FROM t WHERE id = 1"); }, ""},
    };
    for (const auto& c : cases) {
        // Without this read the cursor would hold no copy of row 0, and the check after the write
        // would prove nothing.
        cursor.getstr(2, 0);  // holds row 0
        c.run();
        EXPECT_EQ(cursor.getstr(1, 0), c.name) << c.write;
    }
}

TEST_F(TliteReadTest, AColumnAddedShowsOnceTheColumnsAreReadAgain) {
    TliteRead cursor(&db, "t");
    EXPECT_EQ(cursor.getstr(1, 0), "beta");
    TliteDB other;  // writes nothing through db
    other.setfile(path);
    ASSERT_TRUE(other.ExecSQL("ALTER TABLE t ADD COLUMN extra TEXT DEFAULT 'x'"));
    // The column was added through a second connection, so the cursor learns of it when refresh
    // reads the columns again.
    cursor.refresh();
    ASSERT_EQ(cursor.columnCount(), 5);
    EXPECT_EQ(cursor.getstr(4, 0), "x");
}

// A row read before the cursor's columns change is read again with the new columns.
TEST_F(TliteReadTest, ACellReadAfterTheColumnsChangeShowsTheNewColumns) {
    const struct {
        const char* change;
        std::function<void(TliteRead&)> run;
        int col;
        const char* value;  // of row 0 afterwards
    } cases[] = {
        {"FindOrAddCol", [](TliteRead& c) { c.FindOrAddCol("extra", 1, "x"); }, 4, "x"},
        {"SetItem", [](TliteRead& c) { c.SetItem("added", 3, 0, 7); }, 4, "7"},
        {"DeleteColumn", [](TliteRead& c) { c.DeleteColumn("r"); }, 1, "beta"},
    };
    for (const auto& c : cases) {
        // Each change alters the table itself, so the table is built afresh for every case. It
        // starts with columns 0 to 3, which puts an added one at 4.
        run(db, {"DROP TABLE t", "CREATE TABLE t (id INTEGER, name TEXT, r DOUBLE, b BLOB)",
                 "INSERT INTO t (id, name, r) VALUES (1, 'beta', 1.5)"});
        TliteRead cursor(&db, "t");
        EXPECT_EQ(cursor.getstr(1, 0), "beta") << c.change;  // holds row 0
        c.run(cursor);
        EXPECT_EQ(cursor.getstr(c.col, 0), c.value) << c.change;
    }
}

TEST_F(TliteReadTest, AWriteByAnotherConnectionShowsOnAnotherRowOrAfterFiftyMilliseconds) {
    TliteRead cursor(&db, "t");
    EXPECT_EQ(cursor.getstr(1, 0), "beta");
    TliteDB other;
    other.setfile(path);
    ASSERT_TRUE(other.ExecSQL("UPDATE t SET name = 'far' WHERE id = 1"));
    // Reading row 1 replaces the held copy of row 0, so the next read of row 0 goes back to the
    // file.
    cursor.getstr(1, 1);
    EXPECT_EQ(cursor.getstr(1, 0), "far");
    ASSERT_TRUE(other.ExecSQL("UPDATE t SET name = 'later' WHERE id = 1"));
    // Waits longer than the fifty milliseconds for which a held row is reused. No other row is
    // read this time, so the wait alone has to bring the new value.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(cursor.getstr(1, 0), "later");
}

TEST_F(TliteReadTest, ItemsAddTheirColumns) {
    TliteRead cursor(&db, "t");
    cursor.refreshIDs();
    // Adds the column if it is missing, then writes 7 into row 1, which has ROWID 2.
    cursor.SetItem("added", 3, 1, 7);
    cursor.SetItem("ratio", 6, 2, 1e-7);
    EXPECT_EQ(cursor.columnCount(), 6);
    // Rows that were not written show 0 in the new columns, so ROWID 2 reads 7 and 0, and ROWID 3
    // reads 0 and then 1 for the matching ratio.
    EXPECT_EQ(rows(db, "SELECT ROWID, added, ratio = 1e-7 FROM t WHERE ROWID IN (2, 3)"),
              "2|7|0;3|0|1");
    EXPECT_TRUE(cursor.DeleteColumn("added"));
    EXPECT_FALSE(cursor.DeleteColumn("added"));
    // With added dropped from place 4, ratio moves down from 5.
    EXPECT_EQ(cursor.getnamed("ratio").colnameIndex, 4);
    EXPECT_FALSE(db.columnExists("t", "added"));
}

TEST_F(TliteReadTest, ColumnValuesAndKeys) {
    TliteRead cursor(&db, "t");
    EXPECT_EQ(cursor.getColumnValues(-1, "id < 3"), "1\r\n2");
    // The values are joined by CR LF with no line break after the last.
    EXPECT_EQ(cursor.getColumnValues(2, "id < 4"), "1.5\r\n2.5\r\n-4");
    TStringList list;
    list.add("kept");
    // Appends name=value lines to what the list already holds. The empty name of row 2 still gives
    // the line "2=".
    cursor.getKeyValues(0, 1, list);
    EXPECT_EQ(list.text(), "kept\r\n1=beta\r\n2=\r\n3=Alpha\r\n4=it's\r\n");
    cursor.setwherestr("id > 2");
    // The standing filter also limits this write to ids 3 and 4. The text written next is no
    // integer, so it stores 0 in those same two rows.
    cursor.setcolumnValues(2, "7.25");
    cursor.setcolumnValues(0, "1; DROP TABLE t");
    EXPECT_EQ(rows(db, "SELECT id, r FROM t"), "1|1.5;2|2.5;0|7.25;0|7.25");
}

TEST_F(TliteReadTest, IncrementalBlobAndCellPointers) {
    const TmemStream bytes = {9, 8, 7, 6};
    ASSERT_TRUE(db.setColumnBlob("t", "b", "id = 2", &bytes));
    TliteRead cursor(&db, "t");
    // Opens the blob by column name and row id. The caller has to close the handle, and closing
    // also sets the variable to null, so it cannot be used again by mistake.
    sqlite3_blob* handle = cursor.BlobPtr("b", 2);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(cursor.BlobSize(handle), 4);
    cursor.CloseBlobPtr(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(cursor.BlobPtr("b", 99), nullptr);
    // Column 3 of row 1, the row just given a blob. The pointer leads into the open read, so its
    // bytes are used before the cursor moves to another row.
    const auto* cell = static_cast<const std::uint8_t*>(cursor.gotocolrow(3, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell[3], 6);
    // Row 0 holds NULL in this column, which gives a null pointer.
    EXPECT_EQ(cursor.gotocolrow(3, 0), nullptr);
    cursor.finishRead();
}

TEST_F(TliteReadTest, GoingToRowsLeavesTheReadOnThem) {
    TliteRead cursor(&db, "t");
    cursor.refreshIDs();
    ASSERT_TRUE(cursor.gotorow(2));
    EXPECT_EQ(cursor.getnamed("name").gets(), "Alpha");
    ASSERT_TRUE(cursor.gotoLastRow());
    EXPECT_EQ(cursor.getnamed("id").geti(), 4);
    // The last row among those that match: r is above 0 in rows 1 and 2, so id 2 is reached.
    ASSERT_TRUE(cursor.gotoLastRow("r > 0"));
    EXPECT_EQ(cursor.getnamed("id").geti(), 2);
    EXPECT_EQ(db.state(), 2);  // left open
    cursor.finishRead();
    EXPECT_FALSE(cursor.gotorow(4));
}

TEST_F(TliteReadTest, SingleValuesByCondition) {
    TliteRead cursor(&db, "t");
    EXPECT_EQ(cursor.getColumnValue("name", "id = 3"), "Alpha");
    EXPECT_EQ(cursor.getColumnValue("missing", "id = 3"), "");
    cursor.setColumnValue("name", "id = 3", "it's new");
    // Writing to a column that does not exist is passed over and leaves the row unchanged.
    cursor.setColumnValue("missing", "id = 3", "x");
    EXPECT_EQ(cursor.getColumnValue("name", "id = 3"), "it's new");
    EXPECT_EQ(cursor.getRowID("name = 'beta'"), 1);
    const TmemStream bytes = {4, 2};
    ASSERT_TRUE(db.setColumnBlob("t", "b", "id = 1", &bytes));
    ASSERT_NE(cursor.getColumnMem("b", "id = 1"), nullptr);
    EXPECT_EQ(*cursor.getColumnMem("b", "id = 1"), bytes);
    // A NULL blob gives a null pointer, not an empty stream.
    EXPECT_EQ(cursor.getColumnMem("b", "id = 2"), nullptr);
    TStringList list;
    list.add("kept");
    cursor.getColumnValues("name", "id < 3", list);
    // The new values follow the line already in the list, and the empty name of row 2 becomes an
    // empty line.
    EXPECT_EQ(list.text(), "kept\r\nbeta\r\n\r\n");
}

TEST_F(TliteReadTest, DebugReportsEachWriteBeforeItRuns) {
    TliteRead cursor(&db, "t");
    cursor.debug = true;
    cursor.getnamed("id").seti(5);
    const TreportRecorder recorder;
    ASSERT_TRUE(cursor.insertNew());
    // The report is the statement itself, naming id alone because no other column was given a
    // value.
    EXPECT_EQ(texts(recorder), std::vector<std::string>{"INSERT INTO `t` ( `id` ) VALUES ( 5 );"});
}

// A large table's row ids: counted at once, in ROWID order whatever index a plan would scan,
// the rows further down read when asked for; another connection's deletes leave no stale id.
TEST_F(TliteReadTest, RowIdsAreCountedAtOnceAndReadInRowidOrderWhenAskedFor) {
    // k is (5000 - a) % 7, and 5000 % 7 is 2, so k = 3 falls on a % 7 = 6. That is 714 of the 5000
    // rows, which leaves 4286. The index on k could tempt a plan to deliver rows in the order of
    // k.
    run(db, {"CREATE TABLE big (a INTEGER, k INTEGER)",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
             "INSERT INTO big SELECT i, (5000 - i) % 7 FROM n",
             "CREATE INDEX bigk ON big (k)"});
    TliteRead cursor(&db, "big");
    cursor.refreshIDs("k <> 3", "");
    EXPECT_EQ(cursor.idCount(), 4286);
    struct Case {
        int row, id;
    };
    // Every a of a % 7 = 6 is left out.
    for (const Case c : {Case{0, 1}, Case{5, 7}, Case{6, 8}, Case{4285, 5000}, Case{2000, 2334}}) {
        // Six of every seven rows stay. Row 2000 is 333 full groups and two more, so its id is 333
        // * 7 + 3 = 2334.
        int id = 0;
        EXPECT_TRUE(cursor.idOf(c.row, id)) << c.row;
        EXPECT_EQ(id, c.id) << c.row;
    }
    int id = 0;
    EXPECT_FALSE(cursor.idOf(4286, id));
    EXPECT_EQ(cursor.getstr(0, 4285), "5000");
    EXPECT_EQ(cursor.ids().size(), 4286u);

    cursor.refreshIDs();
    EXPECT_EQ(cursor.getstr(0, 1), "2");
    TliteDB other;
    other.setfile(db.database());
    ASSERT_TRUE(other.ExecSQL("DELETE FROM big WHERE a > 2500"));
    // The count taken before the other connection's delete still stands, since nothing has asked
    // for a row beyond the ones that remain.
    EXPECT_EQ(cursor.idCount(), 5000);
    EXPECT_TRUE(cursor.idOf(2499, id));
    // Asking for a row that is gone makes the cursor notice the change. The lookup fails, and
    // idCount, rows and ids all say 2500 afterwards.
    EXPECT_FALSE(cursor.idOf(4999, id));
    EXPECT_EQ(cursor.idCount(), 2500);
    EXPECT_EQ(cursor.rows(), 2500);
    EXPECT_EQ(cursor.ids().size(), 2500u);
}
