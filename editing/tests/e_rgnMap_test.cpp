// The region map: masks to regions, regions traced to rings (a table of masks pins the
// framing rule by the rings it gives), rings that cannot close, and the neighbour bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "editing/e_rgnMap.h"
#include "editing/e_tidyLine.h"
#include "geometry/i_Geom.h"
#include "platform/bitmap.h"
#include "platform/region.h"

namespace {

// A 1-bit mask of width x height, black, with '#' of the rows set white from (x0, y0).
plat::Bitmap mask(int width, int height, const std::vector<std::string>& rows = {}, int x0 = 0, int y0 = 0) {
    plat::Bitmap bm(width, height);
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    for (int y = 0; y < height; ++y) std::fill_n(bm.scanLine(y), bm.bytesPerLine(), 0);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#') {
                const int x = x0 + static_cast<int>(c), y = y0 + static_cast<int>(r);
                if (x >= width || y >= height) continue;  // the art cut to the mask
                bm.scanLine(y)[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
            }
    return bm;
}

// The points where a ring turns, its first point first and repeated at the end; every step of
// the ring is one pixel right, down, left or up.
Tpoints corners(const Tpoints& ring) {
    Tpoints out{ring.front()};
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        const int dx1 = ring[i].x - ring[i - 1].x, dy1 = ring[i].y - ring[i - 1].y;
        const int dx2 = ring[i + 1].x - ring[i].x, dy2 = ring[i + 1].y - ring[i].y;
        EXPECT_EQ(std::abs(dx1) + std::abs(dy1), 1) << "a step of more than one pixel";
        if (dx1 != dx2 || dy1 != dy2) out.push_back(ring[i]);
    }
    out.push_back(ring.back());
    return out;
}

// Twice the signed area in screen pixels: positive for a ring clockwise on the screen.
long long screenArea(const Tpoints& ring) {
    long long sum = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        sum += static_cast<long long>(ring[i].x) * ring[i + 1].y - static_cast<long long>(ring[i + 1].x) * ring[i].y;
    return sum;
}

TpolyPoints traced(const plat::Bitmap& source) {
    TrgnMap rm;
    plat::Bitmap canvas = source;
    const std::optional<plat::MonoRegion> r = rm.MaskToRgn(source);
    TpolyPoints xy{{{-1, -1}}};
    EXPECT_TRUE(r.has_value());
    EXPECT_TRUE(rm.RgnToXY(canvas, r ? &*r : nullptr, xy));
    return xy;
}

TEST(RgnMap, OnePixelGivesATwoByTwoRegionAndItsPixelSquare) {
    TrgnMap rm;
    const plat::Bitmap m = mask(16, 16, {"#"}, 5, 7);
    const std::optional<plat::MonoRegion> r = rm.MaskToRgn(m);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->boundingBox(), (plat::Rect{5, 7, 7, 9}));
    for (const auto& [x, y] : {std::pair{5, 7}, {6, 7}, {5, 8}, {6, 8}}) EXPECT_TRUE(r->contains(x, y)) << x << y;
    plat::Bitmap canvas = m;
    TpolyPoints xy;
    ASSERT_TRUE(rm.RgnToXY(canvas, &*r, xy));
    EXPECT_EQ(xy, (TpolyPoints{{{5, 7}, {6, 7}, {6, 8}, {5, 8}, {5, 7}}}));
}

struct TraceCase {
    const char* name;
    std::vector<std::string> rows;
    TpolyPoints rings;  // by their corners
};

class RgnMapTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(RgnMapTrace, TheRingsRunOnThePixelEdgesClockwise) {
    const TraceCase& c = GetParam();
    const TpolyPoints xy = traced(mask(24, 12, c.rows, 2, 1));
    ASSERT_EQ(xy.size(), c.rings.size());
    for (std::size_t i = 0; i < xy.size(); ++i) {
        Tpoints expected = c.rings[i];
        for (TPoint& p : expected) p = {p.x + 2, p.y + 1};
        EXPECT_EQ(corners(xy[i]), expected) << "ring " << i;
        EXPECT_EQ(xy[i].front(), xy[i].back());
        EXPECT_GT(screenArea(xy[i]), 0) << "ring " << i << " anticlockwise";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RgnMapTrace,
    testing::Values(
        TraceCase{"Block", {"###", "###"}, {{{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}}}},
        TraceCase{"LShape", {"##.", "##.", "###"}, {{{0, 0}, {2, 0}, {2, 2}, {3, 2}, {3, 3}, {0, 3}, {0, 0}}}},
        TraceCase{"Hole",
                  {"####", "#..#", "#..#", "####"},
                  {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}}},
        TraceCase{"HoleInAThickBlock",
                  {"######", "######", "##..##", "##..##", "######"},
                  {{{0, 0}, {6, 0}, {6, 5}, {0, 5}, {0, 0}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}}},
        // Holes and notches one pixel wide close: the runs grow over them.
        TraceCase{"OnePixelHole", {"###", "#.#", "###"}, {{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}}}},
        TraceCase{"OnePixelNotch", {"#.#", "#.#", "###"}, {{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}}}},
        TraceCase{"TwoPixelNotch",
                  {"#..#", "#..#", "####"},
                  {{{0, 0}, {1, 0}, {1, 2}, {3, 2}, {3, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}}},
        // Pixels meeting at a corner: one ring through the shared point twice.
        TraceCase{"Diagonal",
                  {"#.", ".#"},
                  {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}}}},
        // Parts in the order their top-left pixel is met: the topmost first.
        TraceCase{"TwoParts",
                  {"......##", "......##", "........", "#.......", "#......."},
                  {{{6, 0}, {8, 0}, {8, 2}, {6, 2}, {6, 0}}, {{0, 3}, {1, 3}, {1, 5}, {0, 5}, {0, 3}}}},
        // A part inside a hole comes after the hole's ring.
        TraceCase{"IslandInAHole",
                  {"#######", "#.....#", "#.....#", "#..#..#", "#.....#", "#.....#", "#######"},
                  {{{0, 0}, {7, 0}, {7, 7}, {0, 7}, {0, 0}},
                   {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {1, 1}},
                   {{3, 3}, {4, 3}, {4, 4}, {3, 4}, {3, 3}}}}),
    [](const testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

TEST(RgnMap, AMaskPaintedToTheRightAndBottomEdgesTracesItsWholeOutline) {
    // The region grows a pixel past the mask; its frame there must not be cut off.
    const std::vector<std::string> rows{"########", "########", "########", "####....", "####...."};
    const struct {
        int width, height;
        Tpoints ring;
    } cases[] = {{8, 5, {{0, 0}, {8, 0}, {8, 3}, {4, 3}, {4, 5}, {0, 5}, {0, 0}}},
                 {8, 3, {{0, 0}, {8, 0}, {8, 3}, {0, 3}, {0, 0}}},
                 {4, 5, {{0, 0}, {4, 0}, {4, 5}, {0, 5}, {0, 0}}}};
    for (const auto& c : cases) {
        const TpolyPoints xy = traced(mask(c.width, c.height, rows));
        ASSERT_EQ(xy.size(), 1u) << c.width << " x " << c.height;
        EXPECT_EQ(corners(xy[0]), c.ring) << c.width << " x " << c.height;
    }
}

TEST(RgnMap, ATracedDiscTidiesIntoAFewVerticesOfItsArea) {
    // A disc of radius 40 about (50.5, 50.5): its traced staircase, as world points with y up,
    // tidied with a minimum segment of 4.
    std::vector<std::string> rows(101, std::string(101, '.'));
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            if (std::hypot(x + 0.5 - 50.5, y + 0.5 - 50.5) < 40) rows[y][x] = '#';
    const TpolyPoints xy = traced(mask(110, 110, rows));
    ASSERT_EQ(xy.size(), 1u);
    Txyvalues ring;
    for (const TPoint& p : xy[0]) ring.push_back({static_cast<double>(p.x), -static_cast<double>(p.y)});
    const double staircase = sharedToolbox().area(ring);
    TTidyLine().tidy(4, ring);
    EXPECT_EQ(ring.front(), ring.back());
    EXPECT_LT(ring.size(), xy[0].size() / 6) << ring.size() << " of " << xy[0].size();
    EXPECT_GT(ring.size(), 20u);
    const double disc = std::numbers::pi * 40 * 40;
    EXPECT_NEAR(staircase, disc, 0.01 * disc);  // clockwise on the screen: positive with y up
    EXPECT_NEAR(sharedToolbox().area(ring), disc, 0.01 * disc);
    for (const xyrec& p : ring) EXPECT_NEAR(std::hypot(p.x - 50.5, p.y + 50.5), 40, 1.2) << p.x << " " << p.y;
}

TEST(RgnMap, NoWhitePixelGivesNoRegionAndTracingNothingIsFalse) {
    TrgnMap rm;
    const plat::Bitmap empty = mask(40, 30);
    EXPECT_FALSE(rm.MaskToRgn(empty).has_value());
    plat::Bitmap canvas = empty;
    TpolyPoints xy{{{1, 2}}};
    EXPECT_FALSE(rm.RgnToXY(canvas, static_cast<const plat::MonoRegion*>(nullptr), xy));
    EXPECT_FALSE(rm.RgnToXY(canvas, static_cast<const plat::Region*>(nullptr), xy));
    const plat::MonoRegion none;
    EXPECT_FALSE(rm.RgnToXY(canvas, &none, xy));
    const plat::Region noRegion;
    EXPECT_FALSE(rm.RgnToXY(canvas, &noRegion, xy));
    EXPECT_EQ(xy, (TpolyPoints{{{1, 2}}}));  // untouched
    // A mask or canvas that is not 1-bit gives nothing either.
    plat::Bitmap colour(40, 30);
    colour.setPixelFormat(plat::PixelFormat::pf32bit);
    colour.fill(0xFFFFFF);
    EXPECT_FALSE(rm.MaskToRgn(colour).has_value());
    const plat::Region block(plat::Rect{2, 2, 6, 6});
    EXPECT_FALSE(rm.RgnToXY(colour, &block, xy));
    EXPECT_EQ(xy, (TpolyPoints{{{1, 2}}}));
}

TEST(RgnMap, RingsThatCannotCloseOrAreTooShortAreDropped) {
    TrgnMap rm;
    plat::Bitmap canvas = mask(40, 30);
    // A lone pixel is a dead end, two pixels a ring of three points, two pixels meeting at a
    // corner two dead ends; the block beside them stays.
    plat::Region r = plat::Region::combined(plat::Region(plat::Rect{1, 1, 2, 2}), plat::Region(plat::Rect{5, 1, 7, 2}),
                                            plat::rgnOr);
    r = plat::Region::combined(r, plat::Region(plat::Rect{10, 1, 11, 2}), plat::rgnOr);
    r = plat::Region::combined(r, plat::Region(plat::Rect{11, 2, 12, 3}), plat::rgnOr);
    r = plat::Region::combined(r, plat::Region(plat::Rect{20, 10, 23, 12}), plat::rgnOr);
    TpolyPoints xy;
    ASSERT_TRUE(rm.RgnToXY(canvas, &r, xy));
    ASSERT_EQ(xy.size(), 1u);
    EXPECT_EQ(corners(xy[0]), (Tpoints{{20, 10}, {22, 10}, {22, 11}, {20, 11}, {20, 10}}));
    // Only dead ends: true, and no ring.
    const plat::Region dot(plat::Rect{3, 3, 4, 4});
    ASSERT_TRUE(rm.RgnToXY(canvas, &dot, xy));
    EXPECT_TRUE(xy.empty());
}

TEST(RgnMap, ARegionOfRectanglesTracesOnItsInnermostPixels) {
    TrgnMap rm;
    plat::Bitmap canvas = mask(40, 30);
    const plat::Region r = plat::Region::combined(plat::Region(plat::Rect{2, 3, 12, 9}),
                                                  plat::Region(plat::Rect{5, 5, 8, 7}), plat::rgnDiff);
    TpolyPoints xy;
    ASSERT_TRUE(rm.RgnToXY(canvas, &r, xy));
    ASSERT_EQ(xy.size(), 2u);
    EXPECT_EQ(corners(xy[0]), (Tpoints{{2, 3}, {11, 3}, {11, 8}, {2, 8}, {2, 3}}));
    EXPECT_EQ(corners(xy[1]), (Tpoints{{4, 4}, {8, 4}, {8, 7}, {4, 7}, {4, 4}}));
}

TEST(RgnMap, TheNeighbourBitmapHoldsEachObjectsCodeAndTheLaterOnTop) {
    TrgnMap rm;
    plat::Bitmap bm(50, 40);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.fill(0xFFFFFF);
    TrgnMap::clearCodes(bm);
    EXPECT_EQ(TrgnMap::objectAt(bm, 10, 10), -1);
    const Tpoints a{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, b{{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    EXPECT_TRUE(rm.paintCode(bm, a, {}, 0));
    EXPECT_TRUE(rm.paintCode(bm, b, {}, 41));
    const struct {
        int x, y, object;
    } probes[] = {{5, 5, 0}, {19, 5, 0}, {15, 15, 41}, {29, 29, 41}, {25, 5, -1}, {30, 30, -1}, {-1, 5, -1}, {50, 5, -1}};
    for (const auto& p : probes) EXPECT_EQ(TrgnMap::objectAt(bm, p.x, p.y), p.object) << p.x << " " << p.y;
    // A ring inside another is a hole (alternate filling).
    const Tpoints holed{{32, 0}, {48, 0}, {48, 16}, {32, 16}, {36, 4}, {44, 4}, {44, 12}, {36, 12}};
    EXPECT_TRUE(rm.paintCode(bm, holed, {4, 4}, 7));
    EXPECT_EQ(TrgnMap::objectAt(bm, 33, 8), 7);
    EXPECT_EQ(TrgnMap::objectAt(bm, 40, 8), -1);
}

TEST(RgnMap, ObjectsWhoseCodeWouldWrapAreNotPainted) {
    TrgnMap rm;
    plat::Bitmap bm(8, 8);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    TrgnMap::clearCodes(bm);
    const Tpoints all{{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    EXPECT_TRUE(rm.paintCode(bm, all, {}, TrgnMap::kNoCode - 1));  // the last code, 0xFFFFFF
    EXPECT_EQ(TrgnMap::objectAt(bm, 3, 3), TrgnMap::kNoCode - 1);
    TrgnMap::clearCodes(bm);
    for (const int index : {TrgnMap::kNoCode, TrgnMap::kNoCode + 1, -1}) {
        EXPECT_FALSE(rm.paintCode(bm, all, {}, index)) << index;
        EXPECT_EQ(TrgnMap::objectAt(bm, 3, 3), -1) << index;
    }
    plat::Bitmap mono = mask(8, 8);
    EXPECT_FALSE(rm.paintCode(mono, all, {}, 0));
}

}  // namespace
