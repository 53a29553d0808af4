#include "app/m_mainLayout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    TmainLayoutSizes sizes;
    plat::Rect tool, bar, status, layer, view;
};

TEST(MainLayoutTest, PlacesEveryPanel) {
    const LayoutCase cases[] = {
        // the window of the issue: map view (60, 21) 940 × 679, status bar (340, 0) 660 × 21
        {{1000, 700, 40, 300, 21, 20},
         boxOf(0, 0, 40, 700), boxOf(40, 0, 300, 21), boxOf(340, 0, 660, 21), boxOf(40, 21, 20, 679),
         boxOf(60, 21, 940, 679)},
        // no tool column yet, scaled bar
        {{800, 600, 0, 250, 26, 25},
         boxOf(0, 0, 0, 600), boxOf(0, 0, 250, 26), boxOf(250, 0, 550, 26), boxOf(0, 26, 25, 574),
         boxOf(25, 26, 775, 574)},
        // a window narrower than the bar: the status bar and the view get no width, never less
        {{100, 10, 40, 300, 21, 20},
         boxOf(0, 0, 40, 10), boxOf(40, 0, 300, 21), boxOf(340, 0, 0, 21), boxOf(40, 21, 20, 0),
         boxOf(60, 21, 40, 0)},
    };
    for (const auto& c : cases) {
        const TmainLayout l = mainLayout(c.sizes);
        SCOPED_TRACE(testing::Message() << c.sizes.clientWidth << " x " << c.sizes.clientHeight);
        EXPECT_EQ(l.tool, c.tool);
        EXPECT_EQ(l.bar, c.bar);
        EXPECT_EQ(l.status, c.status);
        EXPECT_EQ(l.layer, c.layer);
        EXPECT_EQ(l.view, c.view);
    }
}

TEST(MainLayoutTest, PageSizeInPixels) {
    struct {
        double w, h, ppmm;
        int pw, ph;
    } const cases[] = {{210, 297, 2, 420, 594}, {297, 210, 2, 594, 420}, {210, 297, 3.7795, 794, 1123}, {0, 10, 2, 0, 20}};
    for (const auto& c : cases) {
        const plat::Rect r = pagePixels(c.w, c.h, c.ppmm);
        EXPECT_EQ(r.width(), c.pw) << c.w << " mm at " << c.ppmm;
        EXPECT_EQ(r.height(), c.ph) << c.h << " mm at " << c.ppmm;
    }
}

}  // namespace
