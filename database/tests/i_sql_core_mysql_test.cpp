// The table front over a database of the test's MariaDB server.
#include <gtest/gtest.h>

#include "database/i_sql_core.h"
#include "database/tests/mysql_fixture.h"
#include "database/tests/sql_core_fixture.h"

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
    EXPECT_EQ(types, "3,1,6,9,4,");
    EXPECT_TRUE(front.IsIndexed(0));
    EXPECT_FALSE(front.IsIndexed(1));
    EXPECT_EQ(front.getTableCount(), 1);
}
