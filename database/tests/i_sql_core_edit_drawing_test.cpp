// Editing the objects of a layer through the table front.
#include "database/i_sql_core.h"

#include <gtest/gtest.h>

#include "database/tests/sql_core_fixture.h"
#include "vector/i_Dra_layer.h"

namespace {

// Three points whose one attribute "owner" holds ann, bob and cy.
void fill(TgobArray& layer) {
    layer.getColumns().Add(1)->name = "owner";
    for (const char* owner : {"ann", "bob", "cy"}) {
        Tgob& g = *layer.getItem(layer.add(1, Txyvalues({{1, 2}})));
        g.dataList.clear();
        g.dataList.add(owner);
    }
    layer.setChanged(false);
}

// Each object's caption, id, style number, z and owner, in layer order.
std::string objects(const TgobArray& layer) {
    std::string text;
    for (int i = 0; i < layer.getcount(); ++i) {
        const Tgob& g = *layer.getItem(i);
        text += (i ? ";" : "") + g.caption() + "|" + g.id() + "|" + std::to_string(g.styleNumber) + "|" +
                std::to_string(g.z()) + "|" + g.getcol(0);
    }
    return text;
}

class SqlCoreEditDrawingTest : public SqliteTest {
protected:
    void SetUp() override {
        SqliteTest::SetUp();
        fill(layer);
    }
    TgobArray layer;
};

}  // namespace

TEST_F(SqlCoreEditDrawingTest, ObjectColumnsAndAttributesAreWrittenByColumnNumber) {
    const struct {
        bool z, id;
        const char* expected;  // the first object after writing "7" to columns 0 to 4
    } cases[] = {
        {true, true, "7|7|7|7.000000|ann"},
        {false, true, "7|7|7|0.000000|7"},
        {true, false, "7||7|7.000000|7"},
        // Column 3 is the first attribute when neither object column is shown.
        {false, false, "7||7|0.000000|7"},
    };
    for (const auto& c : cases) {
        const TdrawingColumnsGuard columns(c.z, c.id);
        TgobArray own;
        fill(own);
        TsqlCore front(&own);
        for (int col = 0; col < 5; ++col) front.setitem(col, 0, "7");
        EXPECT_EQ(objects(own).substr(0, objects(own).find(';')), c.expected) << c.z << c.id;
        EXPECT_TRUE(own.changed());
    }
}

TEST_F(SqlCoreEditDrawingTest, AColumnIsSetOverTheRowsAndRowsAreSwappedAndDeleted) {
    const TdrawingColumnsGuard columns(false, false);
    TsqlCore front(&layer);
    front.setValuesTo(2, "all");
    front.setValuesTo(3, "dee");
    front.setValuesTo(0, "point");
    EXPECT_EQ(objects(layer), "all||0|0.000000|dee;all||0|0.000000|dee;all||0|0.000000|dee");
    front.setitem(3, 0, "ann");
    front.setitem(3, 2, "cy");

    // The answer of a swap is false, yet the objects change places in the layer.
    EXPECT_FALSE(front.swapRows(0, 2));
    EXPECT_EQ(front.getitem(3, 0), "cy");
    EXPECT_EQ(layer.getItem(0)->getcol(0), "cy");
    front.setitem(3, 0, "first");
    EXPECT_EQ(layer.getItem(0)->getcol(0), "first");

    EXPECT_TRUE(front.deleterow(1));
    EXPECT_EQ(front.rows(), 2);
    EXPECT_EQ(layer.getcount(), 2);
    EXPECT_EQ(front.getitem(3, 1), "ann");
    EXPECT_FALSE(front.NewRow("owner", "x"));
    EXPECT_EQ(front.addRow(""), -1);
}

TEST_F(SqlCoreEditDrawingTest, AttributeColumnsAreAddedInsertedSwappedAndDeleted) {
    const TdrawingColumnsGuard columns(true, false);
    TsqlCore front(&layer);
    EXPECT_TRUE(front.addColumn("floors", "2", 3));
    EXPECT_FALSE(front.insertColumn(4, "name", "none", 1));
    EXPECT_EQ(front.fields().commaText(), "\"object type\",\"style number\",caption,z,name,owner,floors");
    EXPECT_EQ(front.cols(), 7);
    EXPECT_EQ(front.getitem(6, 0), "2");
    EXPECT_FALSE(front.swapColumns(5, 6));
    EXPECT_EQ(front.getitem(6, 0), "ann");
    // Object columns stay where they are.
    EXPECT_FALSE(front.swapColumns(1, 4));
    EXPECT_FALSE(front.deleteColumn(2));
    EXPECT_FALSE(front.deleteColumn(4));
    EXPECT_EQ(front.fields().commaText(), "\"object type\",\"style number\",caption,z,floors,owner");
    EXPECT_TRUE(layer.changed());
}
