// The table front over a database of the test's MariaDB server.
#include <gtest/gtest.h>

#include "database/i_sql_core.h"
#include "database/tests/mysql_fixture.h"
#include "database/tests/sql_core_fixture.h"

// The name is the server database followed by ".myd"; no such file is made, and the front still
// becomes valid and connected.
TEST_F(MysqlTest, AServerDatabaseNameBindsWithoutAFile) {
    inDb(smallTable::mysqlStatements());
    TsqlCore front;
    front.setname(dbName + ".myd");
    EXPECT_TRUE(front.valid());
    EXPECT_EQ(front.format(), 138);
    EXPECT_TRUE(front.getconnected());
    EXPECT_EQ(front.tables().commaText(), "people");
    front.settable("people");
    EXPECT_EQ(front.fields().commaText(), "ID,name,price,day,ok");
    EXPECT_EQ(front.rows(), 3);
    EXPECT_EQ(front.cols(), 5);
    std::string types;
    for (int col = 0; col < front.cols(); ++col) types += std::to_string(front.getFieldType(col)) + ",";
    // One type number per column in table order, so price gives 6 and day gives 9.
    EXPECT_EQ(types, "3,1,6,9,4,");
    EXPECT_TRUE(front.IsIndexed(0));
    EXPECT_FALSE(front.IsIndexed(1));
    EXPECT_EQ(front.getTableCount(), 1);
}

TEST_F(MysqlTest, OneRoadThroughAServerDatabase) {
    inDb(smallTable::mysqlStatements());
    {
        TsqlCore front;
        front.setname(dbName + ".myd");
        front.settable("people");
        std::string cells;
        for (int row = 0; row < front.rows(); ++row)
            for (int col = 0; col < front.cols(); ++col) cells += front.getitem(col, row) + (col + 1 < front.cols() ? "|" : ";");
        // Prices show two decimals: the stored -0.125 reads as -0.12 here, yet the query at the
        // end still finds -0.125.
        EXPECT_EQ(cells, "1|Anna's|2.50|2024-01-31|1;2|Bo \"B\"|4.00|2023-12-01|0;3|Zoë|-0.12|2024-02-29|1;");
        front.setitem(1, 1, "O'Neil \"Ned\" \\");
        front.setitem(2, 0, "7.25");
        // A text that is no number is not written to a number column, so Zoë's price stays as it
        // was.
        front.setitem(2, 2, "no number");
        // Appends a row with the name alone; the server numbers it 4 and the other columns stay
        // NULL.
        front.setitem(1, front.rows(), "Dee");
        EXPECT_EQ(front.rows(), 4);
        EXPECT_EQ(front.getitem(1, 3), "Dee");
        EXPECT_TRUE(front.updateoriginal());
    }
    // The client doubles a backslash in its output, so four in the literal stand for one stored.
    EXPECT_EQ(inDb("SELECT ID, name, price, day, ok FROM people ORDER BY ID;"),
              "1\tAnna's\t7.25\t2024-01-31\t1\n"
              "2\tO'Neil \"Ned\" \\\\\t4\t2023-12-01\t0\n"
              "3\tZoë\t-0.125\t2024-02-29\t1\n"
              "4\tDee\tNULL\tNULL\tNULL\n");
}
