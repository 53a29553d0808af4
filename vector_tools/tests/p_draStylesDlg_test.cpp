// The style-set page of a drawing: its list of sources, OK writing a style-set file chosen
// in the save picker, "Save styles to DRA" writing into the drawing, and a cancelled choice
// writing nothing.
#include <gtest/gtest.h>

#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "style_ui/p_styleSource.h"
#include "style/i_styleset.h"
#include "vecpage_fixture.h"
#include "vector_tools/p_draStylesDlg.h"

namespace {

class DraStylesDlgTest : public VecPageTest {
protected:
    // Two triangles that differ in style number, caption and crop value, so the names in a style
    // set tell which source they were made from.
    std::string fields() {
        TgobArray g;
        g.addColumn("crop", "", 1);
        add(g, 6, {{0, 0}, {0, 1}, {1, 1}, {0, 0}}, 3, "wheat").setcol(0, "w");
        add(g, 6, {{2, 0}, {2, 1}, {3, 1}, {2, 0}}, 7, "barley").setcol(0, "b");
        return drawing("fields.dra", g);
    }
};

TEST_F(DraStylesDlgTest, OkWritesTheChosenFileAndACancelledChoiceNothing) {
    TDraStylesPage page(fields());
    // Two entries come before the drawing's single column, which takes index 2. Picking index 1
    // below makes the set use captions, hence the look-up of "wheat".
    ASSERT_EQ(page.lb->count(), 3);
    EXPECT_EQ(page.lb->item(2), "crop");
    EXPECT_FALSE(page.unusedBox->getenabled());
    page.lb->setItemIndex(1);
    page.doClick(page.lb);
    // The replaced chooser returns false as a cancelled picker would, and finish(1) then fails
    // without a target.
    page.chooseTarget = [](std::string&) { return false; };
    EXPECT_FALSE(page.finish(1));
    const std::string target = path("fields.QVstyles");
    page.chooseTarget = [&target](std::string& chosen) {
        chosen = target;
        return true;
    };
    ASSERT_TRUE(page.finish(1));
    EXPECT_EQ(page.styles.fname, target);
    const auto set = readStyleSource(target);
    ASSERT_TRUE(set);
    EXPECT_GE(set->IndexOf(6, "wheat"), 0);
    EXPECT_FALSE(page.finish(2)) << "cancel";
}

TEST_F(DraStylesDlgTest, SaveStylesToDraRenumbersTheDrawing) {
    const std::string file = fields();
    TDraStylesPage page(file);
    ASSERT_TRUE(page.finish(6));
    EXPECT_EQ(page.styles.fname, file);
    const auto set = readStyleSource(file);
    ASSERT_TRUE(set);
    TgobArray back;
    read(back, file);
    // No source was picked, so the style is still named "7" after the polygon's old style number.
    // The list entry at its index is the number the drawing must now carry.
    EXPECT_EQ(std::to_string(back.getItem(1)->styleNumber), set->list[set->IndexOf(6, "7")]);
}

}  // namespace
