// The Spaghetti and Flood fill pages headless: presses, moves and releases over the preview
// switching a boundary off and capturing areas, the refresh, and the saves read back.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/i_button.h"
#include "controls/i_preview.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/report_recorder.h"
#include "vecpage_fixture.h"
#include "vector_tools/p_vecFloodDlg.h"
#include "vector_tools/p_vecSpagDlg.h"

namespace {

class SpagFloodPageTest : public VecPageTest {
protected:
    // A square of 100 in four lines, halved by a line at x = 50.
    std::string halvedSquare() {
        TgobArray g;
        for (const Txyvalues& xy : std::vector<Txyvalues>{{{0, 0}, {0, 100}},
                                                         {{0, 100}, {100, 100}},
                                                         {{100, 100}, {100, 0}},
                                                         {{100, 0}, {0, 0}},
                                                         {{50, 0}, {50, 100}}})
            add(g, 2, xy);
        return drawing("halved.dra", g);
    }
    // A click on the preview at the map point.
    static void click(TvecDlg& page, double x, double y) {
        Tview* view = page.preview->View();
        ASSERT_NE(view, nullptr);
        std::int32_t px = 0, py = 0;
        view->screenXY(x, y, px, py);
        page.preview->onMove(page.preview, 0, px, py);
        page.preview->onDown(page.preview, plat::MouseButton::Left, 0, px, py);
        page.preview->onUp(page.preview, plat::MouseButton::Left, 0, px, py);
    }
    static double areaOf(TgobArray& g) {
        double sum = 0;
        for (int i = 0; i < g.getcount(); ++i) sum += std::fabs(g.getItem(i)->area());
        return sum;
    }
};

TEST_F(SpagFloodPageTest, SpaghettiSwitchesABoundaryOffAndSavesTheMergedPolygon) {
    auto& page = shown(new TvecSpag2(), halvedSquare());
    ASSERT_TRUE(page.spag.opened());
    EXPECT_EQ(page.spag.gb->getcount(), 2);
    EXPECT_FALSE(page.refreshBut->enabled());
    click(page, 50, 30);
    EXPECT_TRUE(page.refreshBut->enabled());
    page.refreshBut->onClick(page.refreshBut);
    EXPECT_FALSE(page.refreshBut->enabled());
    page.saveBut->files.fname = path("merged.dra");
    page.doClick(page.saveBut);
    TgobArray back;
    read(back, path("merged.dra"));
    ASSERT_EQ(back.getcount(), 1);
    EXPECT_NEAR(areaOf(back), 10000, 1e-6);
    page.outerBut->files.fname = path("outer.dra");
    page.outerBut->onResult(page.outerBut);
    TgobArray outer;
    read(outer, path("outer.dra"));
    ASSERT_EQ(outer.getcount(), 1);
    EXPECT_EQ(outer.getItem(0)->obType(), 6);
    close(page);
}

TEST_F(SpagFloodPageTest, FloodFillCapturesTwoEnclosedAreasAndSavesThem) {
    auto& page = shown(new TvecFlood(), halvedSquare());
    EXPECT_FALSE(page.saveBut->enabled());
    click(page, 25, 50);
    click(page, 75, 50);
    ASSERT_EQ(page.state.polys.getcount(), 2);
    EXPECT_TRUE(page.saveBut->enabled());
    page.saveBut->files.fname = path("captured.dra");
    page.doClick(page.saveBut);
    TgobArray back;
    read(back, path("captured.dra"));
    ASSERT_EQ(back.getcount(), 2);
    EXPECT_NEAR(areaOf(back), 10000, 1e-6);
    close(page);
}

}  // namespace
