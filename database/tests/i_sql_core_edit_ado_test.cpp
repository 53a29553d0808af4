// Editing through the table front on ODBC sources: SQLite files through the SQLite3 ODBC
// driver, as a named connection and as a SQL Server database (the "mssql" option naming the
// connection), each checked with the `sqlite3` shell.
#include "database/i_sql_core.h"

#include <gtest/gtest.h>

#include "database/i_ado.h"
#include "database/tests/ado_fixture.h"

namespace {

const char* cityTable =
    "CREATE TABLE city (ID INTEGER PRIMARY KEY, name TEXT, people INTEGER);"
    "INSERT INTO city VALUES (1, 'Ayr', 10), (2, 'Bude', 20), (3, 'Cove', 30);"
    "CREATE TABLE other (x TEXT);";

class SqlCoreEditAdoTest : public AdoSqliteTest {
protected:
    void SetUp() override {
        AdoSqliteTest::SetUp();
        shell(cityTable);
    }
    // A named connection to the test's file with the table "city" chosen.
    void open(TsqlCore& front) {
        front.setAdoStr(connection());
        front.settable("city");
        ASSERT_EQ(front.rows(), 3);
    }
};

}  // namespace

TEST_F(SqlCoreEditAdoTest, AnAppendWithoutTheKeyThatIsNoAutoNumberIsRefused) {
    TsqlCore front;
    open(front);
    ASSERT_EQ(front.getPrimaryKey(), "ID");
    ASSERT_FALSE(front.PrimaryKeyIsAutoInt());
    {
        const TreportRecorder recorder;
        front.setitem(1, front.rows(), "Dent");
        EXPECT_FALSE(front.NewRow("name", "Dent"));
        EXPECT_EQ(texts(recorder), std::vector<std::string>(2, "The \"Primary Key\" must be set first - \"ID\""));
    }
    EXPECT_EQ(front.rows(), 3);
    front.setitem(0, front.rows(), "7");
    EXPECT_EQ(front.rows(), 4);
    EXPECT_TRUE(front.NewRow("ID", "8"));
    {
        // A key that is taken already: the step reached is the one before appending.
        const TreportRecorder recorder;
        EXPECT_FALSE(front.NewRow("ID", "8"));
        EXPECT_EQ(texts(recorder), std::vector<std::string>{"Add row failed a"});
    }
    EXPECT_EQ(shell("SELECT group_concat(ID) FROM city;"), "1,2,3,7,8\n");
}

TEST_F(SqlCoreEditAdoTest, CellsRowsAndColumnsAreWrittenThroughTheDriver) {
    TsqlCore front;
    open(front);
    front.setitem(1, 0, "Ayr's");
    EXPECT_EQ(front.addRow(""), -1);
    EXPECT_TRUE(front.deleterow(1));
    EXPECT_EQ(front.rows(), 2);
    front.setValuesTo(2, "5");
    front.setValuesTo(1, TiList{1}, "Cove's");
    EXPECT_EQ(shell("SELECT ID, name, people FROM city;"), "1|Ayr's|5\n3|Cove's|5\n");
    // Over the filter only, its backticked names in the driver's quotes.
    front.setFilter("`ID` > 1");
    front.setValuesTo(1, "O'Neil \"Jr\"");
    EXPECT_EQ(shell("SELECT ID, name FROM city;"), "1|Ayr's\n3|O'Neil \"Jr\"\n");

    // A new column keeps the filter.
    EXPECT_FALSE(front.addColumn("memo", "", 16));
    EXPECT_EQ(front.rows(), 1);
    front.setFilter("");
    EXPECT_FALSE(front.addColumn("tint", "", 51));
    EXPECT_EQ(front.fields().commaText(), "ID,name,people,memo,tint");
    EXPECT_EQ(front.cols(), 5);
    EXPECT_FALSE(front.deleteColumn(2));
    EXPECT_EQ(front.fields().commaText(), "ID,name,memo,tint");
    EXPECT_EQ(shell("SELECT name, type FROM pragma_table_info('city');"),
              "ID|INTEGER\nname|TEXT\nmemo|MEMO\ntint|VARCHAR(40)\n");
    // A named connection takes no new table from the front.
    EXPECT_FALSE(front.AddTable("fresh"));
}

TEST_F(SqlCoreEditAdoTest, AValueSetByConditionShowsInTheRowsHeldAndColumnListsKeepThem) {
    TsqlCore front;
    open(front);
    ASSERT_TRUE(front.GoToRow(1));
    TStringList names;
    front.getColumnValues(1, names);
    EXPECT_EQ(names.commaText(), "Ayr,Bude,Cove");
    EXPECT_EQ(front.getcol(1), "Bude") << "the current row stays";
    const std::string condition = front.matchCondition("NAME", "Bude");
    EXPECT_EQ(condition, "`name` = 'Bude'");
    EXPECT_TRUE(front.setColumnValue("name", condition, "Bude's"));
    EXPECT_EQ(front.getcol(1), "Bude's");
    EXPECT_EQ(front.rows(), 3);
    EXPECT_EQ(shell("SELECT name FROM city WHERE ID = 2;"), "Bude's\n");
    {
        const TreportRecorder recorder;
        EXPECT_FALSE(front.setColumnValue("nothing", condition, "x"));
    }
    EXPECT_EQ(front.matchCondition("nothing", "x"), "");
}

TEST_F(SqlCoreEditAdoTest, ANewTableOnAServerDatabaseIsMadeWithTheDriversQuotes) {
    os->options()->add("mssql=" + connection());
    TsqlCore front;
    front.setname("sales.mdf");
    ASSERT_TRUE(front.valid());
    front.settable("city");
    ASSERT_TRUE(front.AddTable("new one"));
    EXPECT_EQ(front.table(), "new one");
    EXPECT_EQ(front.fields().commaText(), "ID");
    EXPECT_FALSE(front.AddTable("city"));
    EXPECT_EQ(shell("SELECT sql FROM sqlite_master WHERE name = 'new one';"),
              "CREATE TABLE [new one] (ID INTEGER PRIMARY KEY)\n");

    front.settable("city");
    EXPECT_TRUE(front.DeleteTable("other"));
    EXPECT_EQ(front.table(), "city");
    EXPECT_EQ(front.rows(), 3);
    EXPECT_EQ(shell("SELECT group_concat(name) FROM sqlite_master WHERE type = 'table';"), "city,new one\n");
}
