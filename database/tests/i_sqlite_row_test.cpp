/*
 * Reads columns of a result row through the getters of TliteDB and compares them with what was
 * stored, from presence and plain text to coordinate blobs and declared types. The fixture adds an
 * empty table t to the database of the base fixture. Its row() starts a query, steps once and
 * keeps the statement in stmt, so a test can hand the result straight to a getter or read several
 * columns through stmt. That statement stays valid only until the next row() or TearDown finishes
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "database/i_sqlite_base.h"
#include "foundation/i_base_os.h"
#include "sqlite_fixture.h"

namespace {

class SqliteRowTest : public SqliteFileTest {
protected:
    void SetUp() override {
        SqliteFileTest::SetUp();
        run(db, {"CREATE TABLE t (n INTEGER, r DOUBLE, s TEXT, b BLOB, g XYBLOB)"});
    }
    // The one row of a query, stepped onto; finished by the next call and the fixture's end.
    sqlite3_stmt* row(const std::string& sql) {
        // On the first call stmt is still null. After that it is the row of the previous call, so
        // a pointer kept from an earlier row() must not be read any more.
        db.finish(stmt);
        stmt = db.start(sql);
        EXPECT_TRUE(db.getnext(stmt)) << sql;
        return stmt;
    }
    void TearDown() override {
        // Before the base TearDown, while db still has its database: SQLite will not fully close a
        // connection that has unfinished statements.
        db.finish(stmt);
        SqliteFileTest::TearDown();
    }
    sqlite3_stmt* stmt = nullptr;
};

}  // namespace

TEST_F(SqliteRowTest, WhetherAColumnHoldsAValue) {
    run(db, {"INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL)", "INSERT INTO t VALUES (0, 0, '', X'', X'00')",
             "INSERT INTO t VALUES (5, 2.5, 'a', X'01', NULL)"});
    // One digit a column in the order n, r, s, b, g. In the second row the zeros and the one-byte
    // blob X'00' count as values, while the empty text and the empty blob do not: 11001.
    const char* expected[] = {"00000", "11001", "11110"};
    for (int r = 0; r < 3; ++r) {
        row("SELECT n, r, s, b, g FROM t WHERE ROWID = " + std::to_string(r + 1));
        std::string valid;
        for (int col = 0; col < 5; ++col) valid += db.getvalid(stmt, col) ? '1' : '0';
        EXPECT_EQ(valid, expected[r]) << "row " << r + 1;
    }
}

TEST_F(SqliteRowTest, TextsComeBackAsWritten) {
    const std::string texts[] = {"plain", "it's \"quoted\"", "Zürich – 東京 😀", ""};
    for (const std::string& text : texts) {
        ASSERT_TRUE(db.ExecSQL("INSERT INTO t (s) VALUES (" + TsqlBase::q(text) + ")"));
    }
    // The table starts empty, so the four texts have ROWIDs 1 to 4 in the order of the array.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(db.getstr(row("SELECT s FROM t WHERE ROWID = " + std::to_string(i + 1)), 0), texts[i]);
    // Up to the first zero character; null is empty.
    EXPECT_EQ(db.getstr(row("SELECT CAST(X'610062' AS TEXT)"), 0), "a");
    EXPECT_EQ(db.getstr(row("SELECT NULL"), 0), "");
    EXPECT_EQ(db.getstr(row("SELECT 12.5"), 0), "12.5");
}

TEST_F(SqliteRowTest, NumbersByTheirFunctions) {
    // 4294967297 is 2^32 + 1, which leaves 1.
    EXPECT_EQ(db.getint(row("SELECT 4294967297"), 0), 1);  // the low 32 bits
    EXPECT_EQ(db.getint(row("SELECT -1"), 0), -1);
    EXPECT_EQ(db.getint(row("SELECT NULL"), 0), 0);
    EXPECT_DOUBLE_EQ(db.getdouble(row("SELECT '2.5'"), 0), 2.5);
    EXPECT_DOUBLE_EQ(db.getdouble(row("SELECT NULL"), 0), 0);
}

TEST_F(SqliteRowTest, DisplayTextByStorageKind) {
    run(db, {"INSERT INTO t VALUES (9000000000, 2.5, 'x', X'01', NULL)"});
    row("SELECT n, r, s, b, g, 1.0 / 3 FROM t");
    // The second argument is a type code, the third the column. Codes 3, 6, 1 and 15 are those
    // ColumnType gives for BIGINT, FLOAT, VARCHAR and a blob type in the last test. 9000000000
    // does not fit in 32 bits, so whole numbers must not pass through getint here.
    EXPECT_EQ(db.getAsStr(stmt, 3, 0), "9000000000");
    EXPECT_EQ(db.getAsStr(stmt, 6, 1), "2.5");
    EXPECT_EQ(db.getAsStr(stmt, 1, 2), "x");
    EXPECT_EQ(db.getAsStr(stmt, 15, 3), "xxxx");
    EXPECT_EQ(db.getAsStr(stmt, 61, 4), "");
    EXPECT_EQ(db.getAsStr(stmt, 27, 5), "0.333333");
    os->decimalseparator = u',';
    EXPECT_EQ(db.getAsStr(stmt, 26, 1), "2,5");
}

// A real as shown is the number its display text reads back as, whatever the value's size.
TEST_F(SqliteRowTest, ARealAsShownIsItsTextReadBack) {
    // The fixed seed brings the same values on the next run, so a failure can be repeated.
    std::mt19937_64 random(6);
    std::vector<double> values = {0.0, -1e-9, 0.0000005, 0.0000015, 123456.7890625, 9e9, 1e15 + 0.25, 1e300};
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -40 to 39, which spreads the values from tiny fractions to about
        // 2^39.
        values.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                    static_cast<int>(random() % 80) - 40));
        // Halfway between two numbers of six decimals, where two ways of rounding would part
        // first: 1 gives 0.0000015, between 0.000001 and 0.000002.
        values.push_back((static_cast<double>(random() % 2000000000) + 0.5) / 1e6);
    }
    // Counts each difference but prints only the first nine, in hexadecimal so that the exact bits
    // are seen.
    int differing = 0;
    for (double value : values)
        if (TliteDB::realAsShown(value) != Tos::StrToDoubleUK(TliteDB::realAsStr(value)) && ++differing < 10)
            ADD_FAILURE() << std::hexfloat << value;
    EXPECT_EQ(differing, 0);
    // Apart from the loop, as NaN is unequal to everything, itself included.
    EXPECT_EQ(TliteDB::realAsShown(NAN), 0);
}

TEST_F(SqliteRowTest, Blobs) {
    const TmemStream bytes = {0, 1, 2, 0, 255};
    ASSERT_TRUE(db.ExecSQL("INSERT INTO t (b) VALUES (?)", {&bytes}));
    // Starts filled, so that the comparison also shows that old bytes are replaced and not added
    // to.
    TmemStream mem = {9};
    EXPECT_TRUE(db.getBlob(row("SELECT b FROM t"), 0, mem));
    EXPECT_EQ(mem, bytes);
    EXPECT_FALSE(db.getBlob(row("SELECT NULL"), 0, mem));
    EXPECT_TRUE(mem.empty());
}

TEST_F(SqliteRowTest, CoordinateBlobs) {
    TmemStream good, empty, bad(12, 0);
    const TpolyXyValues xy = {{{1, 2}, {3, 4}}};
    TsqlBase::XYtoMem(xy, good);
    TsqlBase::XYtoMem({}, empty);
    bad[0] = 16;
    bad[4] = 5;  // five parts in four bytes
    for (const TmemStream* mem : {&good, &empty, &bad}) ASSERT_TRUE(db.ExecSQL("INSERT INTO t (g) VALUES (?)", {mem}));
    TpolyXyValues read = {{{9, 9}}};
    EXPECT_TRUE(db.getXY(row("SELECT g FROM t WHERE ROWID = 1"), 0, read));
    EXPECT_EQ(read, xy);
    EXPECT_FALSE(db.getXY(row("SELECT g FROM t WHERE ROWID = 2"), 0, read));
    EXPECT_TRUE(read.empty());
    // Filled again because the call before emptied it; otherwise the check for empty would prove
    // nothing about the refused blob.
    read = {{{9, 9}}};
    EXPECT_FALSE(db.getXY(row("SELECT g FROM t WHERE ROWID = 3"), 0, read));
    EXPECT_TRUE(read.empty());
    EXPECT_NE(db.err().find("coordinate blob refused"), std::string::npos);
}

TEST_F(SqliteRowTest, TypeCodesOfResultColumns) {
    run(db, {"CREATE TABLE d (a VARCHAR(20), b BIGINT, c FLOAT, e PERCENTINT, f GEOMETRY, g, h \"MY BLOB\", "
             "i NUMERIC, k INTEGER PRIMARY KEY, `Straße` COLOURTEXT)"});
    // The table has no rows and nothing is stepped: the codes come from the declarations.
    // GEOMETRY, NUMERIC, the column without a type and the expression 1 share code 6 with FLOAT.
    sqlite3_stmt* all = db.start("SELECT *, 1 FROM d");
    std::vector<int> codes;
    for (int col = 0; col < db.ColumnCount(all); ++col) codes.push_back(db.ColumnType(all, col));
    EXPECT_EQ(codes, std::vector<int>({1, 3, 6, 52, 6, 6, 15, 6, 3, 51, 6}));
    EXPECT_EQ(db.ColumnName(all, 9), "Straße");
    db.finish(all);
}
