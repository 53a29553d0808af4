// Snapping brushed outlines onto their neighbours: the corner between two neighbours and the
// join and leave vertices both gain, a ring in a hole taking the hole's ring, no corner
// between neighbours that do not meet; and the snap tool onto the polygons within its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "editing/e_rgnSnap.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layer.h"

namespace {

// The rectangle (x1, y1)-(x2, y2), closed, clockwise (positive area).
Txyvalues rect(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}};
}

// Points from a to b, every step long, b included and a not.
void along(Txyvalues& xy, xyrec a, xyrec b, double step) {
    const int n = static_cast<int>(std::lround(std::hypot(b.x - a.x, b.y - a.y) / step));
    for (int i = 1; i <= n; ++i) xy.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
}

// A traced outline: the rectangle's corners walked clockwise from the top left, a vertex
// every `step` (bottom every bottomStep), as a traced ring comes.
Txyvalues traced(double x1, double y1, double x2, double y2, double step, double bottomStep) {
    Txyvalues xy{{x1, y2}};
    along(xy, {x1, y2}, {x2, y2}, step);
    along(xy, {x2, y2}, {x2, y1}, step);
    along(xy, {x2, y1}, {x1, y1}, bottomStep);
    along(xy, {x1, y1}, {x1, y2}, step);
    xy.back() = xy.front();
    return xy;
}

// The closed outline through the corners, a vertex every step or so.
Txyvalues walked(const Txyvalues& corners, double step) {
    Txyvalues xy{corners.front()};
    for (std::size_t i = 1; i < corners.size(); ++i) along(xy, corners[i - 1], corners[i], step);
    along(xy, corners.back(), corners.front(), step);
    xy.back() = xy.front();
    return xy;
}

bool hasVertex(const Txyvalues& ring, xyrec p) {
    return std::any_of(ring.begin(), ring.end(),
                       [&](const xyrec& q) { return std::fabs(q.x - p.x) < 1e-9 && std::fabs(q.y - p.y) < 1e-9; });
}

class RgnSnapTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    Txyvalues& ring(int index, int loop = 0) { return g.getItem(index)->xy[static_cast<std::size_t>(loop)]; }
    double area(int index) { return sharedToolbox().area(g.getItem(index)->xy); }

    TgobArray g;
    TrgnSnap snapper;
    TiList newIds;
};

TEST_F(RgnSnapTest, BetweenTwoNeighboursTheOutlineGainsTheirCornerAndBothGainTheJoinAndLeave) {
    const int a = g.add(6, rect(0, 0, 10, 10)), b = g.add(6, rect(10, 0, 20, 10));
    // Brushed above both, its bottom 0.05 above their tops; 2 pixels of 0.1 snap.
    const int m = g.add(6, traced(5, 10.05, 15, 15, 0.5, 0.1));
    ASSERT_TRUE(snapper.snap(g, m, {a, b}, 0.1, newIds));
    EXPECT_TRUE(newIds.empty());
    ASSERT_EQ(g.getItem(m)->xy.size(), 1u);
    const Txyvalues& outline = ring(m);
    EXPECT_EQ(outline.front(), outline.back());
    EXPECT_TRUE(hasVertex(outline, {10, 10}));  // the shared corner
    EXPECT_TRUE(hasVertex(outline, {15, 10}));
    EXPECT_TRUE(hasVertex(outline, {5, 10}));
    for (const xyrec& p : outline) EXPECT_FALSE(p.y > 10 && p.y < 10.3) << p.x << " " << p.y;  // all on the tops
    EXPECT_NEAR(area(m), 50, 0.2);  // the free corners tidied
    EXPECT_TRUE(hasVertex(ring(a), {5, 10}));   // where the outline leaves a
    EXPECT_TRUE(hasVertex(ring(b), {15, 10}));  // where it joins b
    EXPECT_NEAR(area(a), 100, 1e-9);
    EXPECT_NEAR(area(b), 100, 1e-9);
    EXPECT_EQ(ring(a).size(), 6u);
    EXPECT_EQ(ring(b).size(), 6u);
}

TEST_F(RgnSnapTest, StretchesThatJoinAtANeighboursVertexAndLeaveInsideItsSegmentAreFilledIn) {
    // Two neighbours apart; the outline comes down onto each one's top corner, runs along its
    // top and leaves it inside the top edge, which the leave point is inserted into just below
    // the join's vertex.
    const int a = g.add(6, rect(0, 0, 10, 10)), c = g.add(6, rect(20, 0, 30, 10));
    const int m = g.add(6, walked({{5, 15}, {30.05, 15}, {30.05, 10.05}, {25, 10.05}, {25, 12}, {10.05, 12},
                                   {10.05, 10.05}, {5, 10.05}},
                                  0.1));
    ASSERT_TRUE(snapper.snap(g, m, {a, c}, 0.1, newIds));
    EXPECT_TRUE(newIds.empty());
    EXPECT_EQ(g.getcount(), 3);
    ASSERT_EQ(g.getItem(m)->xy.size(), 1u);
    for (const xyrec& p : {xyrec{30, 10}, xyrec{25, 10}, xyrec{10, 10}, xyrec{5, 10}})
        EXPECT_TRUE(hasVertex(ring(m), p)) << p.x << " " << p.y;
    EXPECT_NEAR(area(m), 95.35, 0.4);  // 25.05 x 5 less the notch, 14.95 x 2
    EXPECT_TRUE(hasVertex(ring(a), {5, 10}));
    EXPECT_TRUE(hasVertex(ring(c), {25, 10}));
}

TEST_F(RgnSnapTest, ARingAlongTheWholeEdgeOfAHoleTakesTheHolesRingReversed) {
    // The hole given clockwise: the snapping orients it first.
    const int k = g.add(6, TpolyXyValues{rect(0, 0, 30, 30), rect(10, 10, 20, 20)});
    const int m = g.add(6, traced(10.05, 10.05, 19.95, 19.95, 0.5, 0.5));
    ASSERT_TRUE(snapper.snap(g, m, {k}, 0.1, newIds));
    Txyvalues hole = ring(k, 1);
    EXPECT_LT(sharedToolbox().area(hole), 0);
    std::reverse(hole.begin(), hole.end());
    ASSERT_EQ(g.getItem(m)->xy.size(), 1u);
    EXPECT_EQ(ring(m), hole);
    EXPECT_NEAR(area(m), 100, 1e-9);
    EXPECT_NEAR(area(k), 800, 1e-9);
}

TEST_F(RgnSnapTest, NoCornerBetweenNeighboursThatDoNotMeetKeepsTheSnappedVertices) {
    const int a = g.add(6, rect(0, 0, 10, 10)), b = g.add(6, rect(10.1, 0, 20, 10));
    const Txyvalues outline = traced(5, 10.05, 15, 15, 0.5, 0.1);
    const int m = g.add(6, outline);
    EXPECT_FALSE(snapper.snap(g, m, {a, b}, 0.1, newIds));
    const Txyvalues& after = ring(m);
    ASSERT_EQ(after.size(), outline.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool bottom = std::fabs(outline[i].y - 10.05) < 1e-9;
        EXPECT_NEAR(after[i].y, bottom ? 10 : outline[i].y, 1e-9) << i;
    }
    EXPECT_EQ(ring(a).size(), 5u);  // nothing filled in or stitched
    EXPECT_TRUE(newIds.empty());
}

TEST_F(RgnSnapTest, AnOutlineFarFromEveryNeighbourIsOnlyTidied) {
    const int a = g.add(6, rect(0, 0, 10, 10));
    const int m = g.add(6, traced(30, 30, 40, 35, 0.5, 0.5));
    ASSERT_TRUE(snapper.snap(g, m, {a}, 0.1, newIds));
    EXPECT_LT(ring(m).size(), 20u);
    EXPECT_EQ(ring(m).front(), ring(m).back());
    EXPECT_NEAR(area(m), 50, 0.2);
    EXPECT_EQ(ring(a), rect(0, 0, 10, 10));
}

TEST_F(RgnSnapTest, SeveralPolygonsOutOfTheStitchBecomeNewObjectsAndTheSmallOnesGo) {
    g.addColumn("name", "", 1);
    const int a = g.add(6, rect(0, 0, 10, 10));
    // Free space cut in three parts: two squares and a speck of 0.64.
    const int m = g.add(6, TpolyXyValues{walked({{20, 5}, {25, 5}, {25, 0}, {20, 0}}, 0.1),
                                         walked({{30, 5}, {34, 5}, {34, 0}, {30, 0}}, 0.1),
                                         walked({{40, 0.8}, {40.8, 0.8}, {40.8, 0}, {40, 0}}, 0.1)});
    Tgob& ob = *g.getItem(m);
    ob.dataid = 70;
    ob.setcol(0, "field");
    ASSERT_TRUE(snapper.snap(g, m, {a}, 0.1, newIds));
    ASSERT_EQ(g.getcount(), 3);
    EXPECT_EQ(newIds, (TiList{2}));
    const double areas[] = {area(m), area(2)};
    EXPECT_NEAR(std::max(areas[0], areas[1]), 25, 0.6);  // less their tidied corners
    EXPECT_NEAR(std::min(areas[0], areas[1]), 20, 0.6);
    const Tgob& added = *g.getItem(2);
    EXPECT_EQ(added.obType(), 6);
    EXPECT_EQ(added.getcol(0), "field");
    EXPECT_GT(added.dataid, 70u);
    EXPECT_EQ(added.caption(), std::to_string(added.dataid));
    EXPECT_GE(g.highestDataId, added.dataid);
    EXPECT_GT(added.x2, added.x1);  // its bounds
}

TEST_F(RgnSnapTest, RandomOutlinesAmongNeighboursLeaveClosedRingsAndValidIndices) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> gap(0, 0.3), offset(-0.25, 0.25), size(2, 12);
    for (int run = 0; run < 60; ++run) {
        TreportRecorder reports;  // a "fill-in" may come; nothing else
        g.clearObjects();
        newIds.clear();
        // Four neighbours round a free square (10..20)^2, each at its own small gap.
        const double l = 10 - gap(random), r = 20 + gap(random), b = 10 - gap(random), t = 20 + gap(random);
        // Every other run the bottom and top ones stand apart from the sides.
        const double apart = run % 2 ? gap(random) / 2 : 0;
        TiList ids{g.add(6, rect(0, 0, l, 30)), g.add(6, rect(r, 0, 30, 30)), g.add(6, rect(l + apart, 0, r - apart, b)),
                   g.add(6, rect(l + apart, t, r - apart, 30))};
        const double x1 = 10 + offset(random), y1 = 10 + offset(random);
        const double x2 = std::min(20 + offset(random), x1 + size(random));
        const double y2 = std::min(20 + offset(random), y1 + size(random));
        Txyvalues outline = walked({{x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}}, 0.1);
        for (std::size_t i = 1; i + 1 < outline.size(); ++i) outline[i].y += offset(random) / 8;  // pixel noise
        const int m = g.add(6, outline);
        snapper.snap(g, m, ids, 0.1, newIds);  // true, or false where a corner between them is missed
        for (const Treport& report : reports.reports) EXPECT_EQ(report.text, "fill-in") << run;
        for (int i = 0; i < g.getcount(); ++i)
            for (const Txyvalues& ring : g.getItem(i)->xy) {
                ASSERT_GE(ring.size(), 4u) << run << " object " << i;
                EXPECT_EQ(ring.front(), ring.back()) << run << " object " << i;
                for (const xyrec& p : ring) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << run;
            }
        for (const int id : newIds) {
            ASSERT_GT(id, m) << run;
            ASSERT_LT(id, g.getcount()) << run;
            EXPECT_EQ(g.getItem(id)->obType(), 6) << run;
        }
        EXPECT_GT(sharedToolbox().area(g.getItem(m)->xy), 0) << run;
    }
}

struct SnapToolCase {
    double length;
    bool right, top;  // the neighbours reached
};

class RgnSnapTool : public RgnSnapTest, public testing::WithParamInterface<SnapToolCase> {};

TEST_P(RgnSnapTool, ALineInsideOnePolygonSnapsItOntoAllWithinTheLinesLength) {
    const SnapToolCase& c = GetParam();
    const int a = g.add(6, rect(0, 0, 10, 10));
    g.add(6, rect(10.3, 2, 20, 8));                 // 0.3 to the right
    g.add(6, rect(2, 10.2, 8, 20));                 // 0.2 above
    const int far = g.add(6, rect(50, 50, 60, 60));
    EXPECT_EQ(snapper.snapTool(g, 2, 2, 2 + c.length, 2), c.right || c.top);
    EXPECT_EQ(hasVertex(ring(a), {10.3, 2}) && hasVertex(ring(a), {10.3, 8}), c.right);
    EXPECT_EQ(hasVertex(ring(a), {2, 10.2}) && hasVertex(ring(a), {8, 10.2}), c.top);
    EXPECT_EQ(ring(far), rect(50, 50, 60, 60));
    EXPECT_EQ(g.getItem(a)->x2 > 10.2, c.right);  // bounds follow
}

INSTANTIATE_TEST_SUITE_P(Lengths, RgnSnapTool,
                         testing::Values(SnapToolCase{0.5, true, true}, SnapToolCase{0.25, false, true},
                                         SnapToolCase{0.1, false, false}));

TEST_F(RgnSnapTest, TheSnapToolBetweenTwoPolygonsSnapsThePressOneOntoTheReleaseOne) {
    const int a = g.add(6, rect(0, 0, 10, 10));
    const int right = g.add(6, rect(10.3, 2, 20, 8));
    g.add(6, rect(2, 10.2, 8, 20));
    EXPECT_TRUE(snapper.snapTool(g, 9.8, 5, 10.5, 5));
    EXPECT_TRUE(hasVertex(ring(a), {10.3, 2}));
    EXPECT_TRUE(hasVertex(ring(a), {10.3, 8}));
    EXPECT_FALSE(hasVertex(ring(a), {2, 10.2}));
    EXPECT_EQ(ring(right), rect(10.3, 2, 20, 8));
}

TEST_F(RgnSnapTest, TheSnapToolNeedsOnePolygonAtEachEnd) {
    g.add(6, rect(0, 0, 10, 10));
    g.add(6, rect(5, 5, 15, 15));  // overlapping the first at (5..10, 5..10)
    g.add(6, rect(10.2, 0, 20, 4));
    const struct {
        double x1, y1, x2, y2;
    } lines[] = {{30, 30, 2, 2}, {2, 2, 30, 30}, {7, 7, 2, 2}, {2, 2, 7, 7}};
    for (const auto& l : lines) {
        EXPECT_FALSE(snapper.snapTool(g, l.x1, l.y1, l.x2, l.y2)) << l.x1 << " " << l.y1;
        EXPECT_EQ(g.hits().getcount(), 0);
    }
    EXPECT_EQ(ring(0), rect(0, 0, 10, 10));
}

}  // namespace
