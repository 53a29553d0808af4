// Editing a MySQL table through the table front on the test server, checked with the
// `mariadb` client.
#include <gtest/gtest.h>

#include "database/i_sql_core.h"
#include "database/tests/mysql_fixture.h"

namespace {

// Gives each test the table t, whose ids 1 to 3 the server hands out itself, so rows can be added
// without a key.
class SqlCoreEditMysqlTest : public MysqlTest {
protected:
    void SetUp() override {
        MysqlTest::SetUp();
        inDb("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20), n INT);"
             "INSERT INTO t (name, n) VALUES ('ann', 1), ('bob', 2), ('cy', 3);");
    }
    void open(TsqlCore& front) {
        front.setname(dbName + ".myd");
        front.settable("t");
        ASSERT_EQ(front.rows(), 3);
    }
};

}  // namespace

TEST_F(SqlCoreEditMysqlTest, CellsAndRowsAreWrittenAndReadBackAtOnce) {
    TsqlCore front;
    open(front);
    // The row index equals the row count, which appends instead of overwriting.
    front.setitem(1, front.rows(), "O'Hara\\");
    EXPECT_EQ(front.rows(), 4);
    EXPECT_EQ(front.getitem(1, 3), "O'Hara\\");
    front.setitem(1, 0, "ann's");
    EXPECT_EQ(front.getitem(1, 0), "ann's");
    EXPECT_TRUE(front.NewRow("n", "5"));
    EXPECT_EQ(front.rows(), 5);
    EXPECT_FALSE(front.NewRow("missing", "5"));
    EXPECT_TRUE(front.deleterow(1));
    EXPECT_EQ(front.rows(), 4);
    // The filter limits the next write to cy with 3 and the unnamed row with 5. O'Hara's n is
    // NULL, which is not greater than 2, so it stays NULL.
    front.setFilter("`n` > 2");
    front.setValuesTo(2, "9");
    // The client prints a stored backslash as two, hence four in the literal.
    EXPECT_EQ(inDb("SELECT name, n FROM t ORDER BY id;"), "ann's\t1\ncy\t9\nO'Hara\\\\\tNULL\nNULL\t9\n");
}

TEST_F(SqlCoreEditMysqlTest, ColumnsAndTablesAreMadeAndDropped) {
    TsqlCore front;
    open(front);
    // The answer is false although the column is made; the field list below is the real check. The
    // same holds for deleteColumn.
    EXPECT_FALSE(front.addColumn("memo", "", 16));
    EXPECT_FALSE(front.addColumn("tint", "", 51));
    EXPECT_EQ(front.fields().commaText(), "id,name,n,memo,tint");
    EXPECT_FALSE(front.deleteColumn(2));
    EXPECT_EQ(front.fields().commaText(), "id,name,memo,tint");
    EXPECT_EQ(front.rows(), 3);
    EXPECT_EQ(inDb("SELECT column_name, column_type FROM information_schema.columns WHERE table_schema = '" + dbName +
                   "' AND table_name = 't' ORDER BY ordinal_position;"),
              "id\tint(11)\nname\tvarchar(20)\nmemo\ttext\ntint\tvarchar(40)\n");

    EXPECT_FALSE(front.AddTable("t"));
    // A backtick inside the name has to be escaped in the statement, or it would end the quoted
    // name early.
    ASSERT_TRUE(front.AddTable("fresh`one"));
    EXPECT_EQ(front.table(), "fresh`one");
    EXPECT_EQ(inDb("SHOW TABLES;"), "fresh`one\nt\n");
    front.settable("t");
    EXPECT_TRUE(front.DeleteTable("fresh`one"));
    EXPECT_EQ(front.table(), "t");
    EXPECT_EQ(front.tables().commaText(), "t");
    EXPECT_EQ(inDb("SHOW TABLES;"), "t\n");
}
