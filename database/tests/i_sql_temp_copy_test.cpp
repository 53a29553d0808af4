/*
 * Rows given to an appender value by value reach a temporary table in batches, and the tests read
 * that table back to see when and how they arrive. Values are set by column index, append() closes
 * the row, and a full batch is inserted at once. A smaller remainder waits for flush(), so a
 * caller must flush before reading.
 */
#include <gtest/gtest.h>

#include <limits>

#include "database/i_sql_temp_copy.h"
#include "sqlite_fixture.h"

namespace {

class TrowAppenderTest : public SqliteTest {
protected:
    void SetUp() override {
        SqliteTest::SetUp();
        ASSERT_TRUE(copy.makeTable("t", {{"a", 1}, {"n", 3}, {"r", 6}}));
    }
    void TearDown() override {
        copy.free();
        SqliteTest::TearDown();
    }
    std::string held() { return rows(*copy.database(), "SELECT a, n, r, typeof(a) FROM t ORDER BY ROWID"); }
    TtempCopy copy;
};

}  // namespace

TEST_F(TrowAppenderTest, RowsHeldForAStatementOfSeveralGoInInOrderWhenFlushed) {
    // Three columns and two rows to a statement: five rows make two full statements, and the fifth
    // is held back.
    TrowAppender append(*copy.database(), "t", 3, 2);
    for (int i = 1; i <= 5; ++i) {
        append.text(0, i == 3 ? "caf\xC3\xA9" : "r" + std::to_string(i));
        if (i != 2) append.whole(1, i);  // not given: NULL
        // Infinity goes in as NULL, which is why the fourth row ends with an empty number.
        append.real(2, i == 4 ? std::numeric_limits<double>::infinity() : i + 0.5);
        EXPECT_TRUE(append.append());
    }
    EXPECT_EQ(held(), "r1|1|1.5|text;r2||2.5|text;caf\xC3\xA9|3|3.5|text;r4|4||text");
    EXPECT_TRUE(append.flush());
    EXPECT_EQ(held(), "r1|1|1.5|text;r2||2.5|text;caf\xC3\xA9|3|3.5|text;r4|4||text;r5|5|5.5|text");
    // A row can be appended after a flush; with five stored it becomes ROWID 6.
    append.null(0);
    EXPECT_TRUE(append.append());
    EXPECT_TRUE(append.flush());
    EXPECT_EQ(rows(*copy.database(), "SELECT count(*), typeof(a) FROM t WHERE ROWID = 6"), "1|null");
}

TEST_F(TrowAppenderTest, AFailingInsertIsReported) {
    const TreportRecorder recorder;
    {
        // With one row to a statement the insert runs inside append(), so the missing table shows
        // there and not at a flush.
        TrowAppender append(*copy.database(), "missing", 3, 1);
        append.whole(1, 1);
        EXPECT_FALSE(append.append());
    }
    EXPECT_FALSE(recorder.reports.empty());
    EXPECT_EQ(held(), "");
}
