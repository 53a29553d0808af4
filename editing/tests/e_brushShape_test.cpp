// The brush cursor's outlines: the shapes on their grid, the point brush of small sizes,
// the line's width and turn, and the figures fitted into a box.
#include <gtest/gtest.h>

#include <numbers>

#include "editing/e_brushShape.h"

namespace {

struct OutlineCase {
    int shape, size;
    bool withShapes;
    double angle;
    plat::Rect box;
    bool point;
    std::size_t count;  // points with the closing one
};

class BrushOutlineCases : public testing::TestWithParam<OutlineCase> {};

TEST_P(BrushOutlineCases, BoxPointAndCount) {
    const OutlineCase& c = GetParam();
    const TbrushOutline o = brushOutline(c.shape, c.size, c.withShapes, c.angle);
    EXPECT_EQ(o.box, c.box);
    EXPECT_EQ(o.point, c.point);
    ASSERT_EQ(o.pts.size(), c.count);
    EXPECT_EQ(o.pts.front().x, o.pts.back().x);
    EXPECT_EQ(o.pts.front().y, o.pts.back().y);
}

constexpr double kQuarter = std::numbers::pi / 4;

INSTANTIATE_TEST_SUITE_P(
    Shapes, BrushOutlineCases,
    testing::Values(
        // The circle of a 20-pixel brush reaches its size on every side.
        OutlineCase{0, 20, false, 0, {-20, -20, 20, 20}, false, 46},
        // 4 pixels or less is the point brush, whatever the shape.
        OutlineCase{3, 4, true, 0, {-4, -4, 4, 4}, true, 46}, OutlineCase{0, 1, false, 0, {-1, -1, 1, 1}, true, 46},
        OutlineCase{0, 5, false, 0, {-5, -5, 5, 5}, false, 46},
        // Without shapes every brush is the circle.
        OutlineCase{3, 20, false, 0, {-20, -20, 20, 20}, false, 46},
        OutlineCase{3, 20, true, 0, {-20, -20, 20, 20}, false, 5},
        OutlineCase{1, 20, true, 0, {-20, -15, 20, 20}, false, 4},
        OutlineCase{2, 20, true, 0, {-20, -20, 20, 15}, false, 4},
        OutlineCase{4, 10, true, 0, {-10, -10, 10, 10}, false, 5},
        // The line is one pixel wide, its second edge unscaled.
        OutlineCase{5, 20, true, 0, {0, -20, 1, 20}, false, 5},
        // A quarter turn is an even multiple of 45 degrees: still one pixel.
        OutlineCase{5, 20, true, 2 * kQuarter, {-20, 0, 20, 1}, false, 5}));

TEST(BrushOutline, LineTurnedByAnOddEighthIsTwoPixelsWide) {
    const TbrushOutline o = brushOutline(5, 20, true, kQuarter);
    // (0, -20) and (2, -20) turned by 45 degrees.
    EXPECT_EQ(o.pts[0].x, 14);
    EXPECT_EQ(o.pts[0].y, -14);
    EXPECT_EQ(o.pts[1].x, 16);
    EXPECT_EQ(o.pts[1].y, -13);
}

TEST(BrushFigure, FittedIntoTheBox) {
    struct Case {
        int shape;
        plat::Rect box;
        Tpoints expected;
    };
    const Case cases[] = {
        {3, {0, 0, 200, 100}, {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}},
        {4, {10, 10, 30, 30}, {{20, 10}, {30, 20}, {20, 30}, {10, 20}, {20, 10}}},
        // The figure's triangles reach a quarter beyond the box.
        {1, {0, 0, 200, 200}, {{0, 50}, {200, 50}, {100, 225}, {0, 50}}},
        {2, {0, 0, 200, 200}, {{200, 150}, {0, 150}, {100, -25}, {200, 150}}},
        // The line's second edge lies one pixel right of the middle.
        {5, {0, 0, 40, 40}, {{20, 0}, {21, 0}, {21, 40}, {20, 40}, {20, 0}}},
    };
    for (const Case& c : cases) {
        const Tpoints got = brushFigure(c.shape, c.box, 0);
        ASSERT_EQ(got.size(), c.expected.size()) << "shape " << c.shape;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, c.expected[i].x) << "shape " << c.shape << " point " << i;
            EXPECT_EQ(got[i].y, c.expected[i].y) << "shape " << c.shape << " point " << i;
        }
    }
    EXPECT_EQ(brushFigure(0, {0, 0, 200, 200}, 0).size(), 46u);
    EXPECT_EQ(brushFigure(6, {0, 0, 200, 200}, 0).size(), 46u);
}

}  // namespace
