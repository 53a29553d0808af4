// The conversions page: options disabled until a source is open, "Circles from points"
// saved with the centre points kept, a radius typed running again after its delay, and
// "No change" restoring the source and disabling the save.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_units.h"
#include "vecpage_fixture.h"
#include "vector_tools/p_vecConvertDlg.h"

namespace {

// Needs nothing beyond the page fixture; the name keeps these tests in a group of their own.
class VecConvertDlgTest : public VecPageTest {};

TEST_F(VecConvertDlgTest, CirclesFromPointsAreSavedWithTheirCentresAndATypedRadiusRunsAgain) {
    // Fixes the linear unit, so that a typed radius of 5 moves the circle's top by 5 in the
    // drawing.
    units->LinearUnits = 0;
    TgobArray g;
    add(g, 1, {{100, 100}}, 20002, "well");
    auto* page = new TvecPolygons(1);
    page->display();
    ASSERT_EQ(page->optBox.size(), 4u);
    // Checked both before and after the source is chosen, to show that it is the opening that
    // enables the options.
    EXPECT_FALSE(page->optBox[1]->getenabled());
    choose(*page->openBut, drawing("points.dra", g));
    EXPECT_TRUE(page->optBox[1]->getenabled());
    EXPECT_FALSE(page->saveBut->enabled()) << "no change yet";
    page->doClick(page->optBox[1]);
    EXPECT_TRUE(page->optBox[1]->checked());
    EXPECT_FALSE(page->optBox[0]->checked());
    EXPECT_TRUE(page->saveBut->enabled());
    EXPECT_TRUE(page->keepBox->getenabled());
    page->valEdit->settext("5");
    page->doClick(page->valEdit);
    // Typing runs the conversion after a delay, not at once, so the events are pumped long enough
    // for it to fire.
    plat::Application::processEvents(600);
    const Tgob& circle = *page->frame.g.getitem(0)->getItem(0);
    ASSERT_EQ(circle.obType(), 6);
    // The first vertex lies straight above the centre: 100 + 5 = 105.
    EXPECT_NEAR(circle.xy[0][0].y, 105, 1e-9);
    choose(*page->saveBut, path("circles.dra"));
    TgobArray back;
    read(back, path("circles.dra"));
    // The circle and the kept centre point, in that order. The circle has 90 steps and a repeated
    // first vertex, 91 in all.
    ASSERT_EQ(back.getcount(), 2);
    EXPECT_EQ(back.getItem(0)->xy[0].size(), 91u);
    EXPECT_EQ(back.getItem(1)->caption(), "well");
    page->doClick(page->optBox[0]);
    // The point is back in the working layer, so the conversion did not touch the source it came
    // from.
    EXPECT_EQ(page->frame.g.getitem(0)->getItem(0)->obType(), 1);
    EXPECT_FALSE(page->saveBut->enabled());
    close(*page);
}

TEST_F(VecConvertDlgTest, PointsToLineSavesNoRemovedPointIntoTheLiveLayer) {
    TgobArray g;
    add(g, 1, {{0, 0}});
    add(g, 1, {{10, 0}});
    auto* page = new TvecPolygons(1);
    page->display();
    choose(*page->openBut, drawing("two.dra", g));
    page->doClick(page->optBox[2]);
    choose(*page->saveBut, "live");
    // The two points are replaced by one line; points marked removed must not be carried into the
    // live layer.
    ASSERT_EQ(map->liveLayer->getcount(), 1);
    EXPECT_EQ(map->liveLayer->getItem(0)->obType(), 2);
    close(*page);
}

}  // namespace
