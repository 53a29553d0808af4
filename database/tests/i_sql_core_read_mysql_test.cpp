/*
 * Follows one MySQL table through the front's reading side: cells, number range, distinct values
 * and filters. It then turns values into SQL literals, runs one in an update and checks the stored
 * bytes with the client.
 */
#include <gtest/gtest.h>

#include "database/i_sql_core.h"
#include "database/tests/mysql_fixture.h"

namespace {

TEST_F(MysqlTest, TheFrontReadsFiltersAndQuotesTheValuesOfAMysqlTable) {
    inDb("CREATE TABLE roads (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40), note VARCHAR(10), width DOUBLE);"
         "INSERT INTO roads (name, note, width) VALUES ('High Street', '5', 3.14159), ('Mill Lane', 'x', 2.5), "
         "('Low Road', '-2', -1.25);");
    TsqlCore front;
    front.setname(dbName + ".myd");
    front.settable("roads");
    ASSERT_EQ(front.rows(), 3);
    ASSERT_EQ(front.getFieldType(3), 6);
    EXPECT_EQ(front.getitem(3, 0), "3.14");
    // Row 3 is one past the last and reads as "n/a" instead of failing.
    EXPECT_EQ(front.getitem(1, 3), "n/a");
    // Every cell read as a number, a letter as 0.
    double min = 0, max = 0;
    front.getMinMax(2, min, max);
    EXPECT_EQ(min, -2);
    EXPECT_EQ(max, 5);
    TStringList list;
    front.getUniqueColumnValues("note", "`id` = 1", list);
    EXPECT_EQ(list.commaText(), "-2,5,x");

    // The filter is split at AND into two conditions. Low Road fails both: its width is -1.25 and
    // its name has no e.
    front.setFilter("`width` > 0 AND `name` LIKE '%e%'");
    EXPECT_EQ(front.wheres().count(), 2);
    EXPECT_EQ(front.rows(), 2);
    EXPECT_EQ(front.getitem(1, 1), "Mill Lane");
    front.setFilter("");
    EXPECT_EQ(front.rows(), 3);

    // The client library escapes texts; a number column takes numbers only.
    const std::string value = "it's \\' OR 1=1 -- \"q\"";
    const std::string literal = front.sqlReadyValue(1, value);
    // An empty literal means a refused value, so it must not go into the statement below.
    ASSERT_FALSE(literal.empty());
    front.ExecSQL("UPDATE `roads` SET `name` = " + literal + " WHERE `id` = 2");
    // HEX avoids the client's own escaping: 27 is the quote and 5C the single backslash.
    EXPECT_EQ(inDb("SELECT HEX(name) FROM roads ORDER BY id;"),
              "4869676820537472656574\n"
              "69742773205C27204F5220313D31202D2D20227122\n"
              "4C6F7720526F6164\n");
    const TreportRecorder recorder;
    EXPECT_EQ(front.sqlReadyValue(3, "1; DROP TABLE roads"), "");
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(front.sqlReadyValue(3, "-2.5"), "-2.5");
}

}  // namespace
