/*
 * Checks TpreciseIntersection in three stages: pointOnLine projects a point onto one polyline,
 * findIntersection picks a crossing between the rings in xy and the polyline in chain, and
 * applyIntersection writes that crossing into copies of both. The input goes into the fields of
 * pi, and the chosen place stays there as loop, vertex, u and chainU, where applyIntersection
 * picks it up, so a find has to come before an apply. Tests that loop over cases reuse one pi and
 * set its input again on each pass.
 */
#include "topology/p_cut2_precise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/i_base_log.h"
#include "foundation/i_base_object.h"
#include "topology/tests/topology_fixture.h"

namespace {

class PreciseIntersectionTest : public TopologyTest {
protected:
    // The search window: the reference point widened by r.
    bool find(double& x, double& y, double r) {
        // The window is fixed before the search gets x and y by reference: a hit replaces them
        // with the crossing, so they can't serve as the reference point for a second search.
        pi.x1 = x - r;
        pi.y1 = y - r;
        pi.x2 = x + r;
        pi.y2 = y + r;
        return pi.findIntersection(x, y);
    }

    TpreciseIntersection pi;
};

TEST_F(PreciseIntersectionTest, PointOnLineFindsVerticesBeforeSegments) {
    const Txyvalues line{{0, 0}, {10, 0}, {10, 10}};
    struct Case {
        const char* name;
        double x, y, snap;
        bool on;
        int vertex;
        double u, dc;
    };
    // A position is a vertex index plus the fraction u of the segment that starts there. For
    // (10.2, 1) the vertex (10, 0) is about 1.02 away and within snap, but the foot (10, 1) on
    // segment 1 is only 0.2 away, so the answer is vertex 1 with u = 1/10.
    const Case cases[] = {
        {"exactly on a vertex", 10, 0, 1, true, 1, 0, 0},
        {"along a segment", 5, 0.3, 1, true, 0, 0.5, 0.3},
        // The foot lies at fraction exactly 1 of segment 0: the vertex is the answer.
        {"the foot at a segment's end", 10, -0.5, 1, true, 1, 0, 0.5},
        {"a segment nearer than the nearest vertex", 10.2, 1, 2, true, 1, 0.1, 0.2},
        {"out of reach", 5, 3, 1, false, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int vertex = -1;
        double u = -1;
        // With -1 in all three outputs before the call, the out-of-reach case shows that a miss
        // leaves no stale position behind.
        pi.dc = -1;
        EXPECT_EQ(pi.pointOnLine(c.x, c.y, c.snap, line, vertex, u), c.on);
        EXPECT_EQ(vertex, c.vertex);
        EXPECT_NEAR(u, c.u, 1e-12);
        EXPECT_NEAR(pi.dc, c.dc, 1e-12);
    }
}

TEST_F(PreciseIntersectionTest, ASegmentOfNoLengthCountsAsItsPoint) {
    int vertex = -1;
    double u = -1;
    EXPECT_TRUE(pi.pointOnLine(3.1, 3, 0.5, {{3, 3}, {3, 3}}, vertex, u));
    EXPECT_EQ(vertex, 0);
    EXPECT_EQ(u, 0);
    EXPECT_NEAR(pi.dc, 0.1, 1e-12);
    EXPECT_EQ(pi.xc, 3);
    // The doubled first point makes segment 0 empty, so the real segment is number 1 and the foot
    // (5, 0) lies half way along it. Dividing by the length of segment 0 would give no usable
    // fraction.
    EXPECT_TRUE(pi.pointOnLine(5, 0.2, 1, {{0, 0}, {0, 0}, {10, 0}}, vertex, u));
    EXPECT_EQ(vertex, 1);
    EXPECT_DOUBLE_EQ(u, 0.5);
}

TEST_F(PreciseIntersectionTest, OfTwoCrossingsTheNearerWinsAndTheFirstOnATie) {
    struct Case {
        double x;
        int vertex;
        double u, chainU, crossX;
    };
    // The chain is 20 long and meets the left edge after 5 (chainU 0.25) and the right edge after
    // 15 (0.75); these are ring segments 0 and 2. From x = 9 the right edge is 1 away and the left
    // 9, so vertex 2 wins. From x = 5 both are 5 away and the left one is kept.
    for (const Case c : {Case{2, 0, 0.5, 0.25, 0}, Case{9, 2, 0.5, 0.75, 10}, Case{5, 0, 0.5, 0.25, 0}}) {
        SCOPED_TRACE(c.x);
        pi.xy = {square(0, 0, 10)};
        pi.chain = {{-5, 5}, {15, 5}};
        double x = c.x, y = 5;
        ASSERT_TRUE(find(x, y, 20));
        EXPECT_EQ(pi.lud.size(), 2u);
        EXPECT_EQ(pi.loop, 0);
        EXPECT_EQ(pi.vertex, c.vertex);
        EXPECT_DOUBLE_EQ(pi.u, c.u);
        EXPECT_DOUBLE_EQ(pi.chainU, c.chainU);
        EXPECT_DOUBLE_EQ(x, c.crossX);
        EXPECT_DOUBLE_EQ(y, 5);
        EXPECT_FALSE(pi.Overlaps);
    }
}

TEST_F(PreciseIntersectionTest, CollinearContactAloneFindsNothing) {
    pi.xy = {square(0, 0, 10)};
    // The first chain lies within the bottom edge and the second reaches beyond it at both ends.
    // Neither leaves the line y = 0, so there is contact but no crossing to record.
    for (const Txyvalues& chain : {Txyvalues{{2, 0}, {8, 0}}, Txyvalues{{-5, 0}, {15, 0}}}) {
        pi.chain = chain;
        double x = 5, y = 0;
        EXPECT_FALSE(find(x, y, 1));
        EXPECT_TRUE(pi.lud.empty());
        EXPECT_EQ(x, 5);
    }
    EXPECT_TRUE(pi.Overlaps);  // the ring's bottom edge lies within the long chain's segment
}

TEST_F(PreciseIntersectionTest, AfterAnOverlapTheNearerEndIsPlacedOnBothSides) {
    // The bottom edge in three segments; the chain runs along it over the middle one and then
    // leaves it at (7, 0).
    const Txyvalues ring{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {6, 0}, {4, 0}, {0, 0}};
    struct Case {
        double x;
        xyrec at;
        int vertex;
        double chainU;
    };
    // The chain's first segment is 4 long from x = 3, so (6, 0) lies at 3/4 of it and (4, 0) at
    // 1/4. On the ring they are the existing vertices 4 and 5, hence u = 0.
    for (const Case c : {Case{5.5, {6, 0}, 4, 0.75}, Case{4.5, {4, 0}, 5, 0.25}}) {
        SCOPED_TRACE(c.x);
        pi.xy = {ring};
        pi.chain = {{3, 0}, {7, 0}, {8, 5}};
        double x = c.x, y = 0;
        ASSERT_TRUE(find(x, y, 3));
        EXPECT_TRUE(pi.Overlaps);
        EXPECT_EQ((xyrec{x, y}), c.at);
        EXPECT_EQ(pi.vertex, c.vertex);
        EXPECT_EQ(pi.u, 0);
        EXPECT_DOUBLE_EQ(pi.chainU, c.chainU);
        TpolyXyValues rings{ring};
        Txyvalues chain = pi.chain;
        pi.applyIntersection(rings, chain);
        // The ring already has a vertex there, so only the chain gains a point.
        EXPECT_EQ(rings[0], ring);
        EXPECT_EQ(chain, (Txyvalues{{3, 0}, c.at, {7, 0}, {8, 5}}));
    }
}

TEST_F(PreciseIntersectionTest, ApplyingInsertsAtAFractionAndOverwritesAtAVertex) {
    // The chain ends a hair off the ring's left edge: the crossing is at that vertex of the
    // chain and half way along the ring's segment.
    pi.xy = {square(0, 0, 10)};
    pi.chain = {{-5, 5}, {0.00002, 5}};
    double x = 0, y = 5;
    ASSERT_TRUE(find(x, y, 1));
    // A whole number in chainU means a vertex of the chain, here the last. That point is
    // overwritten, while the ring gets a new point between its vertices 0 and 1.
    EXPECT_EQ(pi.chainU, 1);
    EXPECT_EQ(pi.vertex, 0);
    EXPECT_DOUBLE_EQ(pi.u, 0.5);
    TpolyXyValues rings = pi.xy;
    Txyvalues chain = pi.chain;
    pi.applyIntersection(rings, chain);
    EXPECT_EQ(chain, (Txyvalues{{-5, 5}, {x, y}}));
    EXPECT_EQ(rings[0], (Txyvalues{{0, 0}, {x, y}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
}

TEST_F(PreciseIntersectionTest, AtTheFirstVertexOfAClosedChainItsLastVertexIsWrittenToo) {
    // The closed chain's first vertex lies a hair off the target's edge; the crossing is
    // found on the chain's last segment, at its end.
    pi.xy = {{{0, -10}, {0, 10}, {10, 10}, {10, -10}, {0, -10}}};
    pi.chain = {{0.00002, 0}, {0.00002, -3}, {-5, -3}, {-5, 0}, {0.00002, 0}};
    double x = 0.1, y = 0.5;
    ASSERT_TRUE(find(x, y, 1));
    EXPECT_TRUE(pi.isClosed);
    // The position is given as 0 and not as 4, the index of the closing point. Both ends must then
    // be written, or the chain would no longer be closed.
    EXPECT_EQ(pi.chainU, 0);
    TpolyXyValues rings = pi.xy;
    Txyvalues chain = pi.chain;
    pi.applyIntersection(rings, chain);
    EXPECT_EQ(chain.size(), pi.chain.size());
    EXPECT_EQ(chain.front(), (xyrec{0, 0}));
    EXPECT_EQ(chain.back(), (xyrec{0, 0}));
    EXPECT_EQ(rings[0].size(), pi.xy[0].size() + 1);
}

TEST_F(PreciseIntersectionTest, NothingFoundWritesNothing) {
    pi.xy = {square(0, 0, 10)};
    pi.chain = {{20, 20}, {30, 30}};
    double x = 25, y = 25;
    EXPECT_FALSE(find(x, y, 10));
    TpolyXyValues rings = pi.xy;
    Txyvalues chain = pi.chain;
    // Applying after a failed find must not reuse a position; both copies stay equal to the input.
    pi.applyIntersection(rings, chain);
    EXPECT_EQ(rings, pi.xy);
    EXPECT_EQ(chain, pi.chain);
}

TEST_F(PreciseIntersectionTest, DebugWritesTheStepsToTheLog) {
    TscopedValue<bool> on(logging, true);
    TscopedValue<std::string> dir(logdir, root.string() + "/");
    pi.debug = true;
    pi.xy = {square(0, 0, 10)};
    pi.chain = {{-5, 5}, {15, 5}};
    double x = 2, y = 5;
    ASSERT_TRUE(find(x, y, 20));
    const std::string text = readFileBytes(root / "log.txt");
    EXPECT_NE(text.find("TpreciseIntersection crossing"), std::string::npos);
    EXPECT_NE(text.find("TpreciseIntersection chosen ring 0 vertex 0"), std::string::npos);
}

}  // namespace
