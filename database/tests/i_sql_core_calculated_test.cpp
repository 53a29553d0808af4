// Calculated values over the table front: column references read the row worked out for,
// on every local kind of source.
#include <gtest/gtest.h>

#include "sql_core_fixture.h"
#include "vector/i_Dra_layer.h"

TEST_F(SqlCoreTest, CalculatedValuesReadTheColumnsOfTheirRow) {
    struct Case {
        int row;
        const char* formula;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1, "[price]*[ID]", "8"},   {0, "[PRICE]/[id]", "2.5"}, {2, "[price]+[ID]", "2.875"},
        {2, "[#]", "3"},            {1, "[ID]+[#+10]", "14"},   {0, "[name]", "Anna's"},
        {0, "[weight]*2", "[weight]*2"}, {0, "", ""},           {1, "[ok]", "no"},
    };
    for (const char* extension : {"db", "csv", "dbf"}) {
        TsqlCore front;
        front.setname(smallFile(extension));
        if (front.getTableCount()) front.settable("people");
        for (const Case& c : cases)
            EXPECT_EQ(front.calculated(c.row, c.formula, 1), c.expected) << extension << " " << c.formula;
    }
}

TEST_F(SqlCoreTest, ACalculatedValueMakesItsRowCurrent) {
    TsqlCore front;
    front.setname(smallFile("db"));
    front.settable("people");
    front.calculated(2, "[#]", 1);
    EXPECT_EQ(front.getcol(0), "3");
    EXPECT_EQ(front.getCol("name"), "Zoë");
}

TEST_F(SqlCoreTest, CalculatedValuesOfADrawingReadItsObjectColumns) {
    TdrawingColumnsGuard guard(false, true);
    TgobArray layer;
    smallTable::fillLayer(layer);
    TsqlCore front(&layer);
    EXPECT_EQ(front.calculated(1, "[style number]+[#]", 1), "4");
    EXPECT_EQ(front.calculated(2, "[caption]", 1), "p3");
    EXPECT_EQ(front.calculated(0, "[price]*[ID]", 1), "2.5");
    EXPECT_EQ(front.calculated(0, "[z]", 1), "[z]");
}

TEST_F(SqlCoreTest, TheLookupIndexHoldsAColumnInRowOrder) {
    TsqlCore front;
    front.setname(smallFile("db"));
    front.settable("people");
    front.makeIndex(1);
    EXPECT_EQ(front.indexcol(), "name");
    EXPECT_EQ(front.rowindex().text(), "Anna's\r\nBo \"B\"\r\nZoë\r\n");
    front.makeIndex(-1);
    EXPECT_EQ(front.indexcol(), "_ROWID_");
    EXPECT_EQ(front.rowindex().text(), "1\r\n2\r\n3\r\n");

    TgobArray layer;
    smallTable::fillLayer(layer);
    TsqlCore drawing(&layer);
    drawing.makeIndex(-1);
    EXPECT_EQ(drawing.rowindex().count(), 0);
    drawing.makeIndex(4);
    EXPECT_EQ(drawing.indexcol(), "name");
    EXPECT_EQ(drawing.rowindex().count(), 3);
    EXPECT_EQ(drawing.rowindex()[2], "Zoë");
}
