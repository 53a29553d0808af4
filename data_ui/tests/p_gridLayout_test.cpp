// The grid's geometry: the visible range and the cache index, the hit test, the scroll set-up
// and the wheel, and bringing a cell into view.
#include <gtest/gtest.h>

#include "data_ui/p_gridLayout.h"

namespace {

// Five columns of 100, 30 data rows of 20 pixels, a bitmap of 250 x 110.
TgridLayout sample() {
    TgridLayout g;
    g.colwidths = {100, 100, 100, 100, 100};
    g.rows = 30;
    g.rowHt = 20;
    g.bmWidth = 250;
    g.bmHeight = 110;
    g.layout();
    return g;
}

TEST(GridLayout, TheVisibleRangeCountsPartlyShownColumnsAndRows) {
    TgridLayout g = sample();
    EXPECT_EQ(g.maxcol, 2);  // its left edge at 200 lies inside 250
    EXPECT_EQ(g.maxrow, 5);  // row 5 starts at 100, inside 110
    EXPECT_EQ(g.maxx, 300);
    EXPECT_EQ(g.maxy, 100);
    g.leftcol = 2;
    g.toprow = 4;
    g.layout();
    EXPECT_EQ(g.lefts, (std::vector<int>{-200, -100, 0, 100, 200}));
    EXPECT_EQ(g.maxcol, 4);
    EXPECT_EQ(g.maxrow, 9);
}

TEST(GridLayout, TheCacheHoldsTheShownCellsAndOneRowBelowRowByRow) {
    TgridLayout g = sample();
    g.leftcol = 1;
    g.toprow = 3;
    g.layout();
    ASSERT_EQ(g.maxcol, 3);
    ASSERT_EQ(g.maxrow, 8);
    EXPECT_EQ(g.cachedRows(), 7);
    EXPECT_EQ(g.cacheSize(), 21);
    struct Case {
        int col, row, index;
    };
    for (const Case& c : {Case{1, 3, 0}, Case{3, 3, 2}, Case{1, 4, 3}, Case{2, 5, 1 + 2 * 3}, Case{3, 9, 20},
                          Case{0, 3, -1}, Case{4, 3, -1}, Case{1, 10, -1}, Case{1, 2, -1}})
        EXPECT_EQ(g.cacheIndex(c.col, c.row), c.index) << c.col << "," << c.row;
}

TEST(GridLayout, TheCacheStopsAtTheLastLineAndIsEmptyWithoutRows) {
    TgridLayout g = sample();
    g.rows = 2;
    g.newRowLine = true;
    g.layout();
    EXPECT_EQ(g.maxrow, 2);
    EXPECT_EQ(g.cachedRows(), 3);  // two rows and the new-row line
    g.rows = 0;
    g.layout();
    EXPECT_EQ(g.cachedRows(), 0);
    EXPECT_EQ(g.cacheIndex(0, 0), -1);
    int col = 0, row = 0;
    EXPECT_TRUE(g.cellFromXY(5, 5, col, row));  // the new-row line is drawn...
    EXPECT_EQ(g.cacheIndex(col, row), -1);      // ...but holds no cell to click
}

TEST(GridLayout, TheHitTestCountsOnlyTheDrawnCells) {
    TgridLayout g = sample();
    g.leftcol = 1;
    g.toprow = 2;
    g.layout();
    struct Case {
        int x, y;
        bool hit;
        int col, row;
    };
    for (const Case& c : {Case{0, 0, true, 1, 2}, Case{99, 19, true, 1, 2}, Case{100, 20, true, 2, 3},
                          Case{299, 99, true, 3, 6}, Case{300, 5, false, -1, -1}, Case{5, 100, false, -1, -1},
                          Case{-1, 5, false, -1, -1}}) {
        int col = 9, row = 9;
        EXPECT_EQ(g.cellFromXY(c.x, c.y, col, row), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

TEST(GridLayout, CellBoxesReachOnePixelIntoTheirNeighbours) {
    TgridLayout g = sample();
    g.toprow = 1;
    g.layout();
    plat::Rect box;
    ASSERT_TRUE(g.cellRect(box, 1, 2));
    EXPECT_EQ(box, (plat::Rect{100, 20, 201, 41}));
    EXPECT_FALSE(g.cellRect(box, 3, 2));
    EXPECT_FALSE(g.cellRect(box, 0, 0));
}

TEST(GridLayout, AllColumnsFittingDisableTheHorizontalBar) {
    TgridLayout g = sample();
    g.colwidths = {60, 60, 60, 60};
    g.leftcol = 3;
    g.toprow = 28;
    EXPECT_FALSE(g.setUpScrolling().hEnabled);
    EXPECT_EQ(g.leftcol, 0);
    EXPECT_EQ(g.toprow, 25);
    EXPECT_EQ(g.maxcol, 3);
    g.bmWidth = 241;
    EXPECT_EQ(g.maxLeftCol(), 0);
    g.bmWidth = 240;  // the running width must stay below the bitmap's
    EXPECT_EQ(g.maxLeftCol(), 1);
    g.colwidths = {400};
    EXPECT_EQ(g.maxLeftCol(), 0);
}

TEST(GridLayout, TheVerticalBarPagesByWholeRows) {
    TgridLayout g = sample();
    const TscrollSetup s = g.scrollSetup();
    EXPECT_TRUE(s.hEnabled);
    EXPECT_EQ(s.hMax, 3);
    EXPECT_TRUE(s.vEnabled);
    EXPECT_EQ(s.vMax, 30);
    EXPECT_EQ(s.vPage, 5);
    EXPECT_EQ(s.vSmall, 5);
    EXPECT_EQ(s.vLarge, 4);  // 3.5 rounded
    g.rows = 5;
    g.bmHeight = 100;
    EXPECT_FALSE(g.scrollSetup().vEnabled);
    g.newRowLine = true;  // the new-row line counts
    EXPECT_TRUE(g.scrollSetup().vEnabled);
}

TEST(GridLayout, TheWheelNeverPassesRowZeroOrTheLastPage) {
    TgridLayout g = sample();
    struct Case {
        int top, delta, expected;
    };
    for (const Case& c : {Case{0, 120, 0}, Case{3, 120, 2}, Case{3, -240, 5}, Case{24, -120, 25}, Case{25, -120, 25},
                          Case{25, -1200, 25}, Case{2, 600, 0}}) {
        g.toprow = c.top;
        EXPECT_EQ(g.wheelTop(c.delta), c.expected) << c.top << " " << c.delta;
    }
    g.rows = 3;  // all rows fit: the wheel does nothing
    g.toprow = 0;
    EXPECT_EQ(g.wheelTop(-120), 0);
}

TEST(GridLayout, ACellIsBroughtWhollyIntoView) {
    TgridLayout g = sample();
    EXPECT_FALSE(g.scrollIntoView(1, 4));
    EXPECT_TRUE(g.scrollIntoView(2, 5));  // partly shown at the right and the bottom
    EXPECT_EQ(g.leftcol, 1);
    EXPECT_EQ(g.toprow, 1);
    EXPECT_TRUE(g.scrollIntoView(0, 0));
    EXPECT_EQ(g.leftcol, 0);
    EXPECT_EQ(g.toprow, 0);
    g.colwidths[4] = 900;  // wider than the bitmap: becomes the first shown
    EXPECT_TRUE(g.scrollIntoView(4, 29));
    EXPECT_EQ(g.leftcol, 4);
    EXPECT_EQ(g.toprow, 25);
    EXPECT_EQ(g.maxrow, 29);
}

}  // namespace
