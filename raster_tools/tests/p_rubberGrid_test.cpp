// The Rubber sheet page's first grid: rows and their lengths, the preview's box, the current
// node, and a drawing left where it was by the grid.
#include "raster_tools/p_rubberGrid.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

class RubberGridTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    TtriFix fix;
};

TEST_F(RubberGridTest, RowsAlternateInLengthAndShift) {
    const struct {
        int asked, rows, shortRow;
    } cases[] = {{2, 3, 3}, {8, 9, 9}, {1, 3, 3}, {20, 21, 21}};
    for (const auto& c : cases) {
        const TrubberGrid grid = layRubberGrid(fix, {0, 0, 700, 700}, c.asked);
        // Rows alternate from a short one, so an odd number of rows has one more short row than
        // long ones. Asked for 2, the grid has 3 rows: two of 3 nodes and one of 4, 10 in all.
        const int longRows = c.rows / 2, shortRows = c.rows - longRows;
        EXPECT_EQ(fix.axy.size(), static_cast<std::size_t>(shortRows * c.shortRow + longRows * (c.shortRow + 1)))
                << c.asked;
        // A size below 3 comes back as 2, so asking for 1 lays the same grid as asking for 2.
        EXPECT_EQ(grid.startGrid, c.asked < 3 ? 2 : c.asked);
        EXPECT_GT(fix.tri.getcount(), 0) << c.asked;
        EXPECT_FALSE(fix.supress);
    }
}

TEST_F(RubberGridTest, TheGridOverTheBoxAndThePreviewAroundIt) {
    const TrubberGrid grid = layRubberGrid(fix, {0, 0, 700, 350}, 8);
    // steps of the drawing's box 100 and 50: the grid's margin m 50, the preview's 50 + 5
    EXPECT_DOUBLE_EQ(grid.view.x1, -55);
    EXPECT_DOUBLE_EQ(grid.view.y2, 405);
    EXPECT_DOUBLE_EQ(fix.tri.fxy[0].x, -50);
    EXPECT_DOUBLE_EQ(fix.tri.fxy[0].y, -50);
    // Nodes are numbered along each row from the lowest; the first row has nine, 0 to 8, so 9
    // opens the second.
    EXPECT_DOUBLE_EQ(fix.tri.fxy[9].x, -50 - 100 / 2.0) << "the second row starts half a column left";
    ASSERT_GE(fix.current, 0);
    const xyrec middle = fix.tri.fxy[static_cast<std::size_t>(fix.current)];
    EXPECT_DOUBLE_EQ(middle.x, -50 + 4 * 100);
    // With the margins the height is 350 + 2 * 50 = 450, shared by the 8 gaps between 9 rows:
    // 56.25 each.
    EXPECT_DOUBLE_EQ(middle.y, -50 + 4 * 56.25);
    // Original and moved positions are equal until a node is dragged, which is why the update
    // below must return the line unchanged.
    for (std::size_t i = 0; i < fix.axy.size(); ++i) EXPECT_EQ(fix.axy[i], fix.tri.fxy[i]);

    TgobArray g0, g1;
    const Txyvalues line = {{10, 10}, {333, 120}, {690, 340}};
    g0.add(2, line);
    g1.add(2, line);
    fix.update(g0, g1);
    for (std::size_t k = 0; k < line.size(); ++k) {
        EXPECT_NEAR(g1.getItem(0)->xy[0][k].x, line[k].x, 1e-9);
        EXPECT_NEAR(g1.getItem(0)->xy[0][k].y, line[k].y, 1e-9);
    }
}

}  // namespace
