// Point outlines: lone circles, the bisector between equal radii, the ratio circle between
// different ones, a circle wholly inside its neighbour's, short radius lists, and points at
// one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "topology/p_nodesLinks_bubbles.h"
#include "topology/tests/topology_fixture.h"

namespace {

class BubblesTest : public TopologyTest {};

double largestX(TpolyXyView xy) {
    double x = -1e300;
    for (const Txyvalues& ring : xy)
        for (const xyrec& p : ring) x = std::max(x, p.x);
    return x;
}

double distance(const xyrec& a, const xyrec& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(BubblesTest, ALonePointGivesItsWholeCircle) {
    Tbubbles b;
    b.setPoints({{100, 200}, {500, 500}});
    b.setRadius(10);
    TpolyXyValues xy;
    b.getBubble(0, xy);
    ASSERT_EQ(xy.size(), 1u);
    ASSERT_EQ(xy[0].size(), 361u);
    EXPECT_EQ(xy[0].front(), xy[0].back());
    EXPECT_EQ(xy[0][0], (xyrec{100, 210}));                // due north
    EXPECT_NEAR(xy[0][90].x, 110, 1e-12);                  // then clockwise to the east
    EXPECT_GT(ringArea(xy[0]), 0);
    for (const xyrec& p : xy[0]) EXPECT_NEAR(distance(p, {100, 200}), 10, 1e-9);
}

TEST_F(BubblesTest, EqualRadiiAreCutAlongTheBisector) {
    Tbubbles b;
    b.setPoints({{0, 0}, {10, 0}});
    b.setRadius(10);
    TpolyXyValues left, right;
    b.getBubble(0, left);
    b.getBubble(1, right);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_NEAR(largestX(left), 5, 1e-9);
    double leastX = 1e300;
    for (const xyrec& p : right[0]) leastX = std::min(leastX, p.x);
    EXPECT_NEAR(leastX, 5, 1e-9);
    // The circle less the segment beyond the chord at 5 from the centre.
    const double segment = 100 * std::acos(0.5) - 5 * std::sqrt(75.0);
    EXPECT_NEAR(ringArea(left[0]), std::numbers::pi * 100 - segment, 0.5);
    EXPECT_NEAR(ringArea(left[0]), ringArea(right[0]), 1e-6);
}

TEST_F(BubblesTest, DifferentRadiiMeetOnTheRatioCircle) {
    Tbubbles b;
    b.setPoints({{0, 0}, {12, 0}});
    b.radii = {10, 5};
    TpolyXyValues large, small;
    b.getBubble(0, large);
    b.getBubble(1, small);
    ASSERT_FALSE(small.empty());
    // The small bubble lies where the distance to the large point is at least twice that to
    // the small one; its edge towards the large point is on the ratio circle.
    for (const xyrec& p : small[0]) EXPECT_GE(distance(p, {0, 0}) + 1e-6, 2 * distance(p, {12, 0}));
    EXPECT_NEAR(largestX(small), 17, 1e-9);  // the far side keeps its radius
    double leastX = 1e300;
    for (const xyrec& p : small[0]) leastX = std::min(leastX, p.x);
    EXPECT_NEAR(leastX, 12 - 12.0 / 3, 1e-6);  // 4 from the small point, 8 from the large
    // The large bubble is its circle with that region cut away.
    ASSERT_FALSE(large.empty());
    for (const xyrec& p : large[0]) {
        EXPECT_LE(distance(p, {0, 0}), 2 * distance(p, {12, 0}) + 1e-3);  // chords of 1 degree
        EXPECT_LE(distance(p, {0, 0}), 10 + 1e-9);
    }
    EXPECT_GT(largestX(large), 9);  // where the two circles cross, x = 9.125
}

TEST_F(BubblesTest, ACircleInsideItsNeighboursIsExactlyTheRatioCircle) {
    Tbubbles b;
    b.setPoints({{0, 0}, {3, 0}});
    b.radii = {10, 2};
    TpolyXyValues xy;
    b.getBubble(1, xy);
    ASSERT_EQ(xy.size(), 1u);
    ASSERT_EQ(xy[0].size(), 361u);
    EXPECT_EQ(xy[0].front(), xy[0].back());
    for (const xyrec& p : xy[0]) EXPECT_NEAR(distance(p, {0, 0}), 5 * distance(p, {3, 0}), 1e-9);
}

TEST_F(BubblesTest, AShortRadiusListGivesNeighboursTheCommonRadius) {
    struct Case {
        Tdlist radii;
        double reach;  // of point 0 towards point 1
    } cases[] = {
        {{2}, 10.0 / 6},  // neighbour of radius 10: the ratio circle, 10 / (1 + 5) from point 0
        {{2, 2}, 2},      // neighbour of radius 2: apart, the whole circle
    };
    for (const Case& c : cases) {
        Tbubbles b;
        b.setPoints({{0, 0}, {10, 0}});
        b.radii = c.radii;
        b.setRadius(10);
        TpolyXyValues xy;
        b.getBubble(0, xy);
        ASSERT_FALSE(xy.empty());
        EXPECT_NEAR(largestX(xy), c.reach, 1e-6);
    }
}

TEST_F(BubblesTest, TwoPointsAtOnePlaceSkipEachOther) {
    Tbubbles b;
    b.setPoints({{5, 5}, {5, 5}, {5, 20}});
    b.setRadius(4);
    for (int i = 0; i < 2; ++i) {
        TpolyXyValues xy;
        b.getBubble(i, xy);
        ASSERT_EQ(xy.size(), 1u);
        EXPECT_EQ(xy[0].size(), 361u);
        for (const xyrec& p : xy[0]) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

}  // namespace
