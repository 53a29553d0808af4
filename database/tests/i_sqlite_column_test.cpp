/*
 * A cursor's columns hold values for writing and give back values from the current row, and these
 * tests follow both directions. Setters keep a value in the column until update() or insertNew()
 * on the cursor stores it; StartRead() and nextRow() put the cursor on a row for the getters, and
 * finishRead() ends the reading. How a value is kept depends on the column's declared type. Blobs
 * can also travel through files, nested databases and coordinate lists.
 */
#include "database/i_sqlite_column.h"

#include <gtest/gtest.h>

#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "sqlite_fixture.h"

namespace {

class TLiteColumnTest : public SqliteFileTest {
protected:
    void SetUp() override {
        SqliteFileTest::SetUp();
        // The first row's blob is NULL. The numbers 9 and 10 also stand as texts, where their
        // order is reversed.
        run(db, {"CREATE TABLE t (n INTEGER, s TEXT, r DOUBLE, b BLOB)", "INSERT INTO t (n, s, r) VALUES (9, '9', 0.5)",
                 "INSERT INTO t (n, s, r, b) VALUES (10, '10', 0.25, x'01020304')"});
    }
    // The cursor on the row of n.
    void onRow(TliteRead& cursor, int n) {
        // The read stays open for the caller, who ends it with finishRead() or moves on with
        // another onRow().
        ASSERT_TRUE(cursor.StartRead("n = " + std::to_string(n)));
        ASSERT_TRUE(cursor.nextRow());
    }
};

}  // namespace

TEST_F(TLiteColumnTest, AnApostropheIsHeldDoubledAndReadBackSingle) {
    TliteRead cursor(&db, "t");
    TLiteColumn& s = cursor.getnamed("s");
    s.sets("it's");
    // Before anything is stored, gets() shows the held form with the apostrophe doubled; after a
    // read it shows the single one.
    EXPECT_EQ(s.gets(), "it''s");
    ASSERT_TRUE(cursor.update("n = 9"));
    EXPECT_EQ(rows(db, "SELECT s FROM t WHERE n = 9"), "it''s");  // the stored form
    onRow(cursor, 9);
    EXPECT_EQ(cursor.getnamed("s").gets(), "it's");
    cursor.finishRead();
}

TEST_F(TLiteColumnTest, ACursorWithPlainTextsStoresAndReadsTextsAsTheyAre) {
    TliteRead cursor(&db, "t");
    // The mode belongs to the cursor and is set before the first text, as it governs both storing
    // and reading. Without it a stored "it''s" would read back as "it's".
    cursor.setPlainTexts(true);
    for (const std::string text : {"it's", "it''s", "'", "say \"hi\""}) {
        SCOPED_TRACE(text);
        cursor.getnamed("s").sets(text);
        ASSERT_TRUE(cursor.update("n = 9"));
        EXPECT_EQ(rows(db, "SELECT s FROM t WHERE n = 9"), text);
        onRow(cursor, 9);
        EXPECT_EQ(cursor.getnamed("s").gets(), text);
        cursor.finishRead();
    }
}

TEST_F(TLiteColumnTest, SettersKeepTheValueByKind) {
    TliteRead cursor(&db, "t");
    TLiteColumn& n = cursor.getnamed("n");
    TLiteColumn& s = cursor.getnamed("s");
    TLiteColumn& r = cursor.getnamed("r");
    const struct {
        double value;
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.6 simply rounds to
        // 3.
        int whole;
    } halves[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.6, 3}};
    for (const auto& c : halves) {
        n.setd(c.value);
        EXPECT_EQ(n.geti(), c.whole) << c.value;
    }
    n.sets("7.5");
    EXPECT_EQ(n.geti(), 8);
    n.sets("seven");
    // A text that is no number sets zero.
    EXPECT_EQ(n.geti(), 0);
    r.sets("0.125");
    EXPECT_DOUBLE_EQ(r.getd(), 0.125);
    s.setd(1e-7);
    EXPECT_DOUBLE_EQ(s.getd(), 1e-7);  // no six-decimal cut
    r.setd(1.0 / 3.0);
    s.seti(42);
    EXPECT_EQ(s.gets(), "42");
    ASSERT_TRUE(cursor.insertNew());
    // Comparing inside SQL shows that the full double was bound and not a rounded text of it.
    EXPECT_EQ(rows(db, "SELECT r = 1.0/3.0, s FROM t WHERE ROWID = 3"), "1|42");
}

TEST_F(TLiteColumnTest, WholeNumbersOf64BitsAreSetAndReadExactly) {
    // The values step just outside 32 bits and reach both ends of 64 bits; the last has blanks and
    // a plus sign, which the stored number loses.
    const char* const wholes[] = {"9000000000", "2147483648", "-2147483649", "9223372036854775807",
                                  "-9223372036854775808", " +42 "};
    TliteRead cursor(&db, "t");
    for (const std::string text : wholes) {
        SCOPED_TRACE(text);
        const std::string expected = std::to_string(std::stoll(text));
        cursor.getnamed("n").sets(text);
        // The row is found by s because n is the value being changed.
        ASSERT_TRUE(cursor.update("s = '9'"));
        EXPECT_EQ(rows(db, "SELECT n, typeof(n) FROM t WHERE s = '9'"), expected + "|integer");
        ASSERT_TRUE(cursor.StartRead("s = '9'"));
        ASSERT_TRUE(cursor.nextRow());
        EXPECT_EQ(cursor.getnamed("n").gets(), expected);
        cursor.finishRead();
        // setcolumnValues writes to the rows the cursor's condition selects, here the second one;
        // column 0 is n. The condition is cleared afterwards so that it does not carry over into
        // the next pass.
        cursor.setwherestr("s = '10'");
        cursor.setcolumnValues(0, text);
        EXPECT_EQ(rows(db, "SELECT n FROM t WHERE s = '10'"), expected);
        cursor.setwherestr("");
    }
    // 9e15 lies below 2^53, about 9.007e15, so the double holds it exactly.
    cursor.getnamed("n").setd(9e15);
    ASSERT_TRUE(cursor.update("s = '9'"));
    EXPECT_EQ(rows(db, "SELECT n FROM t WHERE s = '9'"), "9000000000000000");
}

TEST_F(TLiteColumnTest, NumbersBeyond64BitsAreReportedAndChangeNothing) {
    // The first two are one step past either end of the 64-bit range.
    const char* const beyond[] = {"9223372036854775808", "-9223372036854775809", "255555555555555555555", "1e30"};
    TliteRead cursor(&db, "t");
    for (const std::string text : beyond) {
        SCOPED_TRACE(text);
        const TreportRecorder recorder;
        cursor.getnamed("n").sets(text);
        // A refused value leaves the column unused, so a later update would not write it.
        EXPECT_FALSE(cursor.getnamed("n").used);
        cursor.setcolumnValues(0, text);
        // One report comes from sets and one from setcolumnValues. The latter runs without a
        // condition, so the final check looks at both rows.
        EXPECT_EQ(recorder.reports.size(), 2u);
    }
    const TreportRecorder recorder;
    // 1e19 exceeds the 64-bit maximum of about 9.22e18, so the setter for doubles refuses it too.
    cursor.getnamed("n").setd(1e19);
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_FALSE(cursor.getnamed("n").used);
    EXPECT_EQ(rows(db, "SELECT n FROM t"), "9;10");
}

TEST_F(TLiteColumnTest, ValuesReadFromTheRow) {
    // The comma becomes the decimal sign for gets(), while getd() still returns the plain number.
    setSeparators(u',', u'.');
    TliteRead cursor(&db, "t");
    onRow(cursor, 9);
    EXPECT_EQ(cursor.getnamed("b").gets(), "");  // null blob
    EXPECT_TRUE(cursor.getnamed("b").getNull());
    EXPECT_EQ(cursor.getnamed("b").getmem(), nullptr);
    EXPECT_EQ(cursor.getnamed("r").gets(), "0,5");
    EXPECT_EQ(cursor.getnamed("s").geti(), 9);
    onRow(cursor, 10);
    EXPECT_EQ(cursor.getnamed("b").gets(), "xxxx");
    ASSERT_NE(cursor.getnamed("b").getmem(), nullptr);
    EXPECT_EQ(cursor.getnamed("b").getmem()->size(), 4u);
    EXPECT_EQ(cursor.getnamed("b").getdirect().size(), 4u);
    EXPECT_DOUBLE_EQ(cursor.getnamed("r").getd(), 0.25);
    cursor.getnamed("r").decplaces = 1;
    EXPECT_EQ(cursor.getnamed("r").gets(), "0,2");  // halves to even
    cursor.finishRead();
}

TEST_F(TLiteColumnTest, ExtremesCompareByTheColumnsKind) {
    TliteRead cursor(&db, "t");
    // The text maximum is found first and then turned into a number, giving 9 and not 10.
    EXPECT_DOUBLE_EQ(cursor.getnamed("s").getMax(), 9);  // as texts, "9" > "10"
    EXPECT_DOUBLE_EQ(cursor.getnamed("n").getMax(), 10);
    EXPECT_DOUBLE_EQ(cursor.getnamed("r").getMin(), 0.25);
    // A blob has no order to compare by, and zero is returned.
    EXPECT_DOUBLE_EQ(cursor.getnamed("b").getMax(), 0);
    EXPECT_EQ(db.state(), 0);
}

TEST_F(TLiteColumnTest, ABlobGoesToAFileAndBack) {
    TliteRead cursor(&db, "t");
    onRow(cursor, 10);
    TLiteColumn& b = cursor.getnamed("b");
    std::string name;
    // openFile chooses the name and returns it through its argument; the extension comes from the
    // caller.
    ASSERT_TRUE(b.openFile(name, "bin"));
    EXPECT_EQ(os->ExtractFileExt(name), "bin");
    EXPECT_EQ(readFileBytes(name), std::string("\x01\x02\x03\x04"));
    EXPECT_EQ(b.getmem(), nullptr);  // until the cursor moves
    onRow(cursor, 10);
    EXPECT_NE(cursor.getnamed("b").getmem(), nullptr);
    onRow(cursor, 9);
    // The row's blob is NULL: no file is made, and the name left from the earlier call is cleared.
    EXPECT_FALSE(cursor.getnamed("b").openFile(name, "bin"));
    EXPECT_EQ(name, "");
    cursor.finishRead();

    writeFileBytes(root / "in.dat", "abc");
    // closeFile takes the bytes into the column and deletes the file, so the storeFile that
    // follows finds nothing and must keep the bytes already held.
    ASSERT_TRUE(b.closeFile(file("in.dat")));
    EXPECT_FALSE(os->FileExists(file("in.dat")));
    EXPECT_FALSE(b.storeFile(file("in.dat")));  // gone: the bytes stay
    ASSERT_TRUE(cursor.update("n = 9"));
    EXPECT_EQ(rows(db, "SELECT hex(b) FROM t WHERE n = 9"), "616263");
}

TEST_F(TLiteColumnTest, ADatabaseCarriedInABlob) {
    TliteRead cursor(&db, "t");
    TLiteColumn& b = cursor.getnamed("b");
    TliteDB* inner = nullptr;
    EXPECT_FALSE(b.openDB(inner));  // nothing to open
    {
        // The block closes the database before its file is read into the blob.
        TliteDB made;
        made.setfile(file("inner.db"));
        run(made, {"CREATE TABLE x (v TEXT)", "INSERT INTO x VALUES ('inside')"});
    }
    ASSERT_TRUE(b.storeFile(file("inner.db")));
    ASSERT_TRUE(cursor.update("n = 9"));
    onRow(cursor, 9);
    // The blob is written to a file of its own and opened from there, so the cursor can finish
    // while the inner database stays in use.
    ASSERT_TRUE(cursor.getnamed("b").openDB(inner));
    cursor.finishRead();
    ASSERT_NE(inner, nullptr);
    // The path is copied now because closeDB destroys the object and sets the pointer to null.
    const std::string innerFile = inner->database();
    EXPECT_EQ(os->ExtractFileExt(innerFile), "db3");
    run(*inner, {"INSERT INTO x VALUES ('added')"});
    b.closeDB(inner);
    EXPECT_EQ(inner, nullptr);
    EXPECT_FALSE(os->FileExists(innerFile));
    // closeDB puts the changed file back into the column, not into the table; this update stores
    // it.
    ASSERT_TRUE(cursor.update("n = 9"));
    onRow(cursor, 9);
    ASSERT_TRUE(cursor.getnamed("b").openDB(inner));
    cursor.finishRead();
    EXPECT_EQ(rows(*inner, "SELECT v FROM x"), "inside;added");
    // The caller owns what openDB returns, and deleting it directly ends its use without putting
    // the file back into the column.
    delete inner;
}

TEST_F(TLiteColumnTest, AssignCopiesTheStoredForm) {
    // Inside the SQL literal each pair of apostrophes stands for one, so the stored text is o''k.
    run(db, {"UPDATE t SET s = 'o''''k' WHERE n = 9"});  // stored doubled, as the cursor stores it
    TliteRead source(&db, "t");
    TliteRead target(&db, "t");
    onRow(source, 9);
    // The copy must take the text with its doubled apostrophe as stored: copying the reading form
    // would store one, doubling again would store four.
    target.getnamed("s").assign(source.getnamed("s"));
    target.getnamed("n").assign(source.getnamed("n"));
    // The assigned values belong to the target by now and outlast the source's read.
    source.finishRead();
    ASSERT_TRUE(target.insertNew());
    EXPECT_EQ(rows(db, "SELECT n, s FROM t WHERE ROWID = 3"), "9|o''k");
}

TEST_F(TLiteColumnTest, CoordinatesInABlob) {
    TliteRead cursor(&db, "t");
    TLiteColumn& b = cursor.getnamed("b");
    b.setxy({{{1, 2}, {3, 4}}});
    TpolyXyValues xy;
    // The value can be read back from the column before it is stored; after the update the same
    // call reads it from the row.
    ASSERT_TRUE(b.getXY(xy));
    ASSERT_TRUE(cursor.update("n = 9"));
    onRow(cursor, 9);
    ASSERT_TRUE(cursor.getnamed("b").getXY(xy));
    cursor.finishRead();
    ASSERT_EQ(xy.size(), 1u);
    // Part 0, second point: its y is 4.
    EXPECT_DOUBLE_EQ(xy[0][1].y, 4);
}
