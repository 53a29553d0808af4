// The layer's columns with the objects' values kept in step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer_fixture.h"

namespace {

class LayerColumnsTest : public LayerTest {
protected:
    // Two columns and two objects with the values a0 b0 and a1 (the second object short).
    void SetUp() override {
        LayerTest::SetUp();
        layer.getColumns().Add(1)->name = "a";
        layer.getColumns().Add(1)->name = "b";
        item(layer.add()).setcol(1, "b0");
        item(0).setcol(0, "a0");
        // Emptying the list first leaves this object with one value for two columns, the short
        // case that the tests below rely on.
        item(layer.add()).dataList.clear();
        item(1).setcol(0, "a1");
        // Cleared so that a later changed() can only come from the call under test.
        layer.setChanged(false);
    }
    // Reads the list itself and not getcol, so that a missing value shows as a shorter list and
    // not as an empty text.
    std::vector<std::string> values(int index) {
        std::vector<std::string> result;
        for (int i = 0; i < item(index).dataList.count(); ++i) result.push_back(item(index).dataList[i]);
        return result;
    }
    using Values = std::vector<std::string>;
};

}  // namespace

TEST_F(LayerColumnsTest, AddColumnGivesEveryObjectExactlyOneMoreValue) {
    // Three values now stand against two columns. Adding a column first cuts the list to the
    // column count and then appends: a1, stray, strays becomes a1, stray and the new value.
    item(1).dataList.add("stray");
    item(1).dataList.add("strays");
    EXPECT_EQ(layer.addColumn("height", "", 6), 2);
    EXPECT_EQ(layer.getColumns().getitem(2)->Default, "0");  // the type's default stays
    // Objects already present get the default passed in the call, here empty, and not the "0" of
    // the column's type.
    EXPECT_EQ(values(0), (Values{"a0", "b0", ""}));
    EXPECT_EQ(values(1), (Values{"a1", "stray", ""}));
    EXPECT_TRUE(layer.changed());
    EXPECT_EQ(layer.addColumn("kind", "x,y", 1), 3);
    EXPECT_EQ(layer.getColumns().getitem(3)->Default, "x,y");
    EXPECT_EQ(item(0).getcol(3), "x,y");
    EXPECT_EQ(item(layer.add()).getcol(3), "x,y");  // new objects take the default too
}

TEST_F(LayerColumnsTest, InsertColumnPutsTheDefaultAtItsPlace) {
    layer.insertColumn(1, "mid", "", 6);
    EXPECT_EQ(layer.getColumns().getName(1), "mid");
    EXPECT_EQ(layer.getColumns().getitem(1)->Default, "");  // the default given, even empty
    EXPECT_EQ(values(0), (Values{"a0", "", "b0"}));
    // The short object is padded to a1 and an empty value before the insertion at 1, which gives
    // three values for three columns.
    EXPECT_EQ(values(1), (Values{"a1", "", ""}));
    layer.insertColumn(0, "first", "f", 1);
    EXPECT_EQ(values(1), (Values{"f", "a1", "", ""}));
    EXPECT_TRUE(layer.changed());
}

TEST_F(LayerColumnsTest, DeleteColumnTakesTheValueOutOfObjectsThatHaveIt) {
    layer.DeleteColumn(1);
    EXPECT_EQ(layer.getColumns().count(), 1);
    EXPECT_EQ(values(0), (Values{"a0"}));
    // This object had no value at position 1, so its list must stay as it was.
    EXPECT_EQ(values(1), (Values{"a1"}));
    layer.DeleteColumn(0);
    EXPECT_EQ(values(0), (Values{}));
    EXPECT_TRUE(layer.changed());
}

TEST_F(LayerColumnsTest, SwapColumnsPadsShortObjectsFirst) {
    int swaps = 0;
    layer.getColumns().onSwap = [&](TObject*) { ++swaps; };
    layer.swapColumns(0, 1);
    EXPECT_EQ(layer.getColumns().getName(0), "b");
    EXPECT_EQ(values(0), (Values{"b0", "a0"}));
    // Padding makes it a1 and an empty value, and the swap then puts the empty one first. Without
    // the padding a1 would have nothing to trade places with.
    EXPECT_EQ(values(1), (Values{"", "a1"}));
    // The event comes once for the call, not once for each object.
    EXPECT_EQ(swaps, 1);
    EXPECT_TRUE(layer.changed());
}
