#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/i_base_trig.h"
#include "geom_fixture.h"

namespace {

double rad(double degrees) { return degrees * std::numbers::pi / 180; }

// The point dist from p along the bearing (degrees clockwise from +y).
xyrec step(const xyrec& p, double bearingDeg, double dist) {
    return {p.x + dist * std::sin(rad(bearingDeg)), p.y + dist * std::cos(rad(bearingDeg))};
}

// A closed triangle east from the origin turning right by tipTurn degrees at its far end.
Txyvalues spikedTriangle(double tipTurn) {
    const xyrec a{0, 0}, b{10, 0};
    const xyrec c = step(b, 90 + tipTurn, 10);
    return {a, b, c, a};
}

// A closed ring from start along the bearings and lengths of its sides, clockwise.
Txyvalues walk(xyrec start, std::initializer_list<std::pair<double, double>> sides) {
    Txyvalues ring{start};
    for (const auto& [bearing, length] : sides) ring.push_back(step(ring.back(), bearing, length));
    return ring;
}

double bearingOf(const xyrec& a, const xyrec& b) { return trig->arcTan(b.x - a.x, b.y - a.y); }

// The angle, 0..pi/4, from b to the nearest bearing axis + m * pi/2.
// Five squaring passes leave corners this close to square.
constexpr double kSquared = 2e-4;

double offAxis(double b, double axis) {
    const double r = std::remainder(b - axis, std::numbers::pi / 2);
    return std::fabs(r);
}

}  // namespace

using TlineManSquare = GeomTest;

TEST_F(TlineManSquare, SliversScoreTheirSharpTurns) {
    EXPECT_TRUE(man.isSliver(spikedTriangle(179)));   // one turn scores 2
    EXPECT_FALSE(man.isSliver(spikedTriangle(176)));  // one turn scores 1
    EXPECT_FALSE(man.isSliver(spikedTriangle(170)));
    // Two turns of 176 degrees score 2: a thin diamond.
    EXPECT_TRUE(man.isSliver({{0, 0}, {10, 0.35}, {20, 0}, {10, -0.35}, {0, 0}}));
}

TEST_F(TlineManSquare, LongOrTinyRingsAreNoSlivers) {
    Txyvalues many = spikedTriangle(179);
    many.insert(many.begin() + 1, {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}});  // 10 points
    EXPECT_FALSE(man.isSliver(many));
    EXPECT_FALSE(man.isSliver({}));
    EXPECT_FALSE(man.isSliver({{1, 1}}));
}

TEST_F(TlineManSquare, TheAxisIsTheWeightedSideBearingFoldedToTheFirstSide) {
    const Txyvalues rect = walk({5, 5}, {{20, 2}, {110, 10}, {200, 2}, {290, 10}});
    EXPECT_NEAR(man.findPolyAxis(rect), rad(20), 1e-12);
    EXPECT_NEAR(man.findLongPolyAxis(rect), rad(110), 1e-12);  // it is longer across 20 degrees
    const Txyvalues wide = walk({5, 5}, {{20, 10}, {110, 2}, {200, 10}, {290, 2}});
    EXPECT_NEAR(man.findLongPolyAxis(wide), rad(20), 1e-12);
    // A side of 30 degrees weighs in by its length against sides of 0 degrees.
    const Txyvalues open{{0, 0}, step({0, 0}, 0, 3), step(step({0, 0}, 0, 3), 30, 1)};
    EXPECT_NEAR(man.findPolyAxis(open), rad(30) / 4, 1e-12);
    EXPECT_EQ(man.findPolyAxis({}), 0);
    EXPECT_EQ(man.findPolyAxis({{1, 1}, {1, 1}}), trig->arcTan(0, 0));  // no length: the first bearing
}

TEST_F(TlineManSquare, SquaringGivesRightAnglesAlongTheOutlinesAxis) {
    // Nearly a rectangle turned by 20 degrees, with a slight bend in one long side.
    const Txyvalues ring = walk({100, 200}, {{19, 20}, {111, 25}, {113, 25}, {201, 20}, {289, 50.2}});
    TpolyXyValues xy{ring};
    xy[0].back() = xy[0].front();
    man.MakeSquare(xy);
    ASSERT_EQ(xy[0].size(), 5u);  // the bend is gone
    EXPECT_EQ(xy[0].front(), xy[0].back());
    const double axis = bearingOf(xy[0][0], xy[0][1]);
    EXPECT_NEAR(axis, rad(20), rad(1.5));
    for (int k = 0; k < 4; ++k) {
        const xyrec& p = xy[0][k];
        const xyrec& q = xy[0][k + 1];
        const xyrec& r = xy[0][(k + 2) % 4];
        EXPECT_NEAR(offAxis(bearingOf(p, q), axis), 0, kSquared) << k;
        EXPECT_NEAR(std::fabs(trig->changeOfDirection(p.x, p.y, q.x, q.y, r.x, r.y)), std::numbers::pi / 2, kSquared)
            << k;
    }
    EXPECT_GT(std::fabs(man.area(xy[0])), 900);
}

TEST_F(TlineManSquare, SquaringAnOutlineOnTheGridSquaresEveryCorner) {
    TpolyXyValues xy{{{0, 0}, {0.3, 10}, {10, 10.2}, {10.1, 0.1}, {0, 0}}};
    man.MakeSquare(xy);
    ASSERT_EQ(xy[0].size(), 5u);
    for (int k = 0; k < 4; ++k) {
        const xyrec& p = xy[0][k];
        const xyrec& q = xy[0][k + 1];
        const double b = bearingOf(p, q);
        EXPECT_NEAR(offAxis(b, bearingOf(xy[0][0], xy[0][1])), 0, kSquared) << k;
        EXPECT_GT(trig->getdistance(p.x, p.y, q.x, q.y), 9) << k;
    }
}

TEST_F(TlineManSquare, SquaringMovesCornersAfterASideHeadingAlongTheAxis) {
    // The leaning sides cancel: the axis is north, and vertex 1 follows a side that snaps to
    // bearing 0 (or a hair above).
    TpolyXyValues xy{{{0, 0}, {0.4, 10}, {10, 10}, {10.4, 0}, {0, 0}}};
    ASSERT_LT(std::fabs(man.findPolyAxis(xy[0])), 1e-12);
    man.MakeSquare(xy);
    ASSERT_EQ(xy[0].size(), 5u);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(offAxis(bearingOf(xy[0][k], xy[0][k + 1]), 0), 0, kSquared) << k;
}

TEST_F(TlineManSquare, SquaringSquaresHolesOnTheOuterRingsAxis) {
    TpolyXyValues xy{walk({0, 0}, {{30, 40}, {120, 40}, {210, 40}, {300, 40}}),
                     walk({10, 20}, {{122, 10}, {31, 10}, {300, 10}, {212, 10}})};
    for (auto& ring : xy) ring.back() = ring.front();
    man.MakeSquare(xy);
    ASSERT_EQ(xy[1].size(), 5u);
    const double axis = bearingOf(xy[0][0], xy[0][1]);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(offAxis(bearingOf(xy[1][k], xy[1][k + 1]), axis), 0, kSquared) << k;
}

TEST_F(TlineManSquare, SquaringLeavesDegenerateRingsWhole) {
    TpolyXyValues none;
    man.MakeSquare(none);
    EXPECT_TRUE(none.empty());
    TpolyXyValues flat{{{0, 0}, {10, 0}, {20, 0}, {0, 0}}, {}, {{3, 3}}};
    man.MakeSquare(flat);
    ASSERT_GE(flat[0].size(), 2u);
    EXPECT_EQ(flat[0].front(), (xyrec{0, 0}));
    EXPECT_EQ(flat[0].back(), (xyrec{0, 0}));
    EXPECT_TRUE(flat[1].empty());
    EXPECT_EQ(flat[2], (Txyvalues{{3, 3}}));
}

TEST_F(TlineManSquare, StraighteningDropsShallowTurnsOnly) {
    struct Case {
        double turn1, turn2;
        std::size_t kept;
    };
    // Turns in degrees at vertices 1 and 2 of a chain of four points, minangle 5.
    for (const Case& c : {Case{4, 8, 3}, Case{6, 8, 4}, Case{4, -0.5, 2}, Case{6, -7, 4}, Case{0, 0, 2}}) {
        const xyrec p0{0, 0}, p1{10, 0};
        const xyrec p2 = step(p1, 90 + c.turn1, 10);
        const xyrec p3 = step(p2, 90 + c.turn1 + c.turn2, 10);
        Txyvalues xy{p0, p1, p2, p3};
        man.straighten(xy, 5);
        EXPECT_EQ(xy.size(), c.kept) << c.turn1 << " " << c.turn2;
        EXPECT_EQ(xy.front(), p0);
        EXPECT_EQ(xy.back(), p3);  // the ends stay
        if (c.turn1 > 5) {
            EXPECT_EQ(xy[1], p1);
        }
    }
}

TEST_F(TlineManSquare, StraighteningLeavesShortChainsAlone) {
    Txyvalues two{{0, 0}, {5, 5}};
    man.straighten(two, 90);
    EXPECT_EQ(two.size(), 2u);
    Txyvalues none;
    man.straighten(none, 5);
    EXPECT_TRUE(none.empty());
}
