// The resample page: the length typed and a method chosen change the shapes the preview
// draws and the save stores; "Make right-angles" disables the length and refreshes at once.
#include <gtest/gtest.h>

#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_units.h"
#include "vecpage_fixture.h"
#include "vector_tools/p_vecResampleDlg.h"

namespace {

class VecResampleDlgTest : public VecPageTest {};

TEST_F(VecResampleDlgTest, TheTypedLengthDividesLinesInTheSavedDrawingAndPointsStay) {
    // The unit setting is shared by the program, so it is fixed before the page is created; the
    // typed 3 must not depend on what was set earlier.
    units->LinearUnits = 0;
    TgobArray g;
    add(g, 2, {{0, 0}, {10, 0}});
    add(g, 1, {{5, 5}});
    const std::string source = drawing("lines.dra", g);
    TvecResample& page = shown(new TvecResample(85), source);
    EXPECT_EQ(page.optList->count(), 4);
    EXPECT_EQ(page.optList->item(0), "Delete segments shorter than...");
    page.optList->setItemIndex(2);
    page.doClick(page.optList);
    page.valueEdit->settext("3");
    // Setting the text does not tell the page anything by itself; the handler call makes it read
    // the new length.
    page.doClick(page.valueEdit);
    EXPECT_TRUE(page.refreshBut->enabled());
    // Refresh is enabled but not pressed, so the save itself has to apply the method and length.
    choose(*page.saveBut, path("divided.dra"));
    TgobArray back;
    read(back, path("divided.dra"));
    ASSERT_EQ(back.getcount(), 2);
    // A line of 10 with a length of 3 needs four segments, as three would reach only 9, and so has
    // five vertices.
    EXPECT_EQ(back.getItem(0)->xy[0].size(), 5u);
    EXPECT_EQ(back.getItem(1)->xy[0].size(), 1u);
    EXPECT_EQ(dones, 1);
    close(page);
}

TEST_F(VecResampleDlgTest, RightAnglesDisableTheLengthAndRefreshAtOnce) {
    TgobArray g;
    add(g, 6, {{0, 0}, {0.2, 10}, {10, 10.3}, {10, 0}, {0, 0}});
    TvecResample& page = shown(new TvecResample(85), drawing("square.dra", g));
    int redraws = 0;
    // The counter is put in after the page is shown, so drawing the preview on opening is not
    // counted.
    page.frame.redrawPreview = [&redraws] { ++redraws; };
    page.optList->setItemIndex(kMakeRightAngles);
    page.doClick(page.optList);
    // Making right angles needs no length, so the field is disabled and the choice alone redraws
    // the preview once.
    EXPECT_FALSE(page.valueEdit->enabled());
    EXPECT_EQ(redraws, 1);
    close(page);
}

}  // namespace
