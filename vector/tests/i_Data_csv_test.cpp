/*
 * Checks how CSV fields are quoted and how a CSV file reaches its target. Lines gather apart from
 * the target, which keeps its old bytes until commit replaces them; without a commit they are
 * dropped.
 */
#include "vector/i_Data_csv.h"

#include <gtest/gtest.h>

#include "vector_fixture.h"

TEST(Csv, FieldsAreQuotedWhenTheyMust) {
    struct Case {
        const char* field;
        const char* asField;
        const char* quoted;
    } const cases[] = {
        {"plain", "plain", "\"plain\""},
        {"a,b", "\"a,b\"", "\"a,b\""},
        {"say \"x\"", "\"say \"\"x\"\"\"", "\"say \"\"x\"\"\""},
        {"two\nlines", "\"two\nlines\"", "\"two\nlines\""},
        {"cr\r", "\"cr\r\"", "\"cr\r\""},
        {"", "", "\"\""},
    };
    // csvField adds quotes only for a comma, a quote or a line break, csvQuoted in each case; both
    // double inner quotes.
    for (const Case& c : cases) {
        EXPECT_EQ(csvField(c.field), c.asField);
        EXPECT_EQ(csvQuoted(c.field), c.quoted);
    }
}

class CsvFileTest : public VectorTest {};

TEST_F(CsvFileTest, TheTargetChangesOnlyOnCommit) {
    const std::string target = path("out.csv");
    writeFileBytes(target, "old");
    {
        TcsvFile csv;
        ASSERT_TRUE(csv.open(target));
        csv.addLine("a,b");
        EXPECT_EQ(readFileBytes(target), "old");
    }  // not committed: the target stays and no temporary file is left
    EXPECT_EQ(readFileBytes(target), "old");
    EXPECT_EQ(filesInRoot(), 1);

    TcsvFile csv;
    ASSERT_TRUE(csv.open(target));
    // A line of over 64 KiB must arrive whole and in order.
    const std::string longLine(70000, 'x');
    csv.addLine(longLine);
    csv.addLine("end");
    EXPECT_TRUE(csv.commit());
    EXPECT_EQ(readFileBytes(target), longLine + "\r\nend\r\n");
    // A file commits once; the second call reports failure.
    EXPECT_FALSE(csv.commit());
}
