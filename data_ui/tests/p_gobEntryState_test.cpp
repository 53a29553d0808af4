// The object attribute editor's rules: short value lists completed with the defaults, mixed
// columns over the selected objects, an edit written to one or every selected object, and
// the natural height.
#include "data_ui/p_gobEntryState.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Runs the editor's free functions on a layer of three points with two columns, whose defaults are
// "none" and "7". An object's value list may be shorter than the column list, and missing values
// then count as the defaults. An object is selected when its state is 3; selectedObjects turns
// those states into a list of indexes, which mixedColumns compares and writeAttribute writes to.
class GobEntryStateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        Tcolumn& name = *layer.getColumns().Add(1);
        name.name = "name";
        name.Default = "none";
        Tcolumn& n = *layer.getColumns().Add(3);
        n.name = "n";
        n.Default = "7";
        for (int i = 0; i < 3; ++i) layer.addPoint(i, i);
    }
    Tgob& gob(int i) { return *layer.getItem(i); }
    // The list is cleared first, so passing fewer texts than there are columns leaves a short list
    // on purpose.
    void values(int i, std::initializer_list<const char*> texts) {
        gob(i).dataList.clear();
        for (const char* t : texts) gob(i).dataList.add(t);
    }
    std::string valuesOf(int i) { return gob(i).dataList.text(); }
    TgobArray layer;
};

TEST_F(GobEntryStateTest, ShortListsTakeTheDefaults) {
    // Filling only appends what is missing: "a" stays and "7" is added behind it, while an empty
    // list receives both defaults.
    values(0, {"a"});
    fillWithDefaults(gob(0), *layer.columns());
    EXPECT_EQ(gob(0).getcol(0), "a");
    EXPECT_EQ(gob(0).getcol(1), "7");
    values(1, {});
    fillWithDefaults(gob(1), *layer.columns());
    EXPECT_EQ(gob(1).getcol(0), "none");
    EXPECT_EQ(gob(1).dataList.count(), 2);
}

TEST_F(GobEntryStateTest, MixedColumnsOverTheSelection) {
    values(0, {"a", "1"});
    values(1, {"b", "1"});
    values(2, {"a", "1"});
    EXPECT_TRUE(selectedObjects(layer).empty());
    gob(0).state = 3;
    gob(2).state = 3;
    const std::vector<int> sel = selectedObjects(layer);
    EXPECT_EQ(sel, (std::vector<int>{0, 2}));
    // Objects 0 and 2 agree in both columns; object 1, with "b", differs but is not selected yet,
    // so it does not count.
    EXPECT_EQ(mixedColumns(layer, sel), (std::vector<bool>{false, false}));
    gob(1).state = 3;
    EXPECT_EQ(mixedColumns(layer, selectedObjects(layer)), (std::vector<bool>{true, false}));
    // A short list compares as its defaults.
    values(1, {"a"});
    // Object 1 now reads as "a" and "7", so the names agree and the second column differs from the
    // others' "1".
    EXPECT_EQ(mixedColumns(layer, selectedObjects(layer)), (std::vector<bool>{false, true}));
    values(0, {"a", "7"});
    values(2, {"a", "7"});
    EXPECT_EQ(mixedColumns(layer, selectedObjects(layer)), (std::vector<bool>{false, false}));
    // Even with no objects the result has one entry for each column, so callers can index it by
    // column.
    EXPECT_TRUE(mixedColumns(layer, {}) == (std::vector<bool>{false, false}));
}

TEST_F(GobEntryStateTest, AnEditGoesToEverySelectedObject) {
    values(0, {"a", "1"});
    values(1, {"b"});
    values(2, {"c", "3"});
    gob(0).state = 3;
    gob(1).state = 3;
    // Clears the flag set up to this point, so that the check below shows the write itself marks
    // the layer as changed.
    layer.setChanged(false);
    // Object 1 holds only "b", so the write to column 1 has to extend its list without disturbing
    // column 0. The text is stored as typed, decimal comma included.
    writeAttribute(gob(0), &layer, selectedObjects(layer), 1, "12,5");
    EXPECT_EQ(gob(0).getcol(1), "12,5");
    EXPECT_EQ(gob(1).getcol(1), "12,5");
    EXPECT_EQ(gob(1).getcol(0), "b");
    EXPECT_EQ(gob(2).getcol(1), "3");
    EXPECT_TRUE(layer.changed());
    // An empty value is written too.
    writeAttribute(gob(0), &layer, selectedObjects(layer), 0, "");
    EXPECT_EQ(gob(0).getcol(0), "");
    EXPECT_EQ(gob(1).getcol(0), "");
    // Without a selection only the shown object.
    writeAttribute(gob(2), &layer, {}, 0, "z");
    // Objects 0 and 1 still have state 3 here: the function follows the list it is given and does
    // not look for selected objects itself.
    EXPECT_EQ(gob(2).getcol(0), "z");
    EXPECT_EQ(gob(0).getcol(0), "");
}

TEST_F(GobEntryStateTest, NaturalHeight) {
    EXPECT_EQ(gobEntryNaturalHeight(2, {}), 0);
    // The field heights add up to 110 and 4 is added around them; without fields that addition is
    // dropped too, giving 0.
    EXPECT_EQ(gobEntryNaturalHeight(2, {30, 80}), 114);
}

}  // namespace
