/*
 * Checks whether a point lies inside a ring, a set of rings or a polygon with holes, with and
 * without a snap distance to the edges. The plain tests count the segments above the point and
 * treat the boundary as outside. The snapping tests look for a near edge or vertex first, then for
 * the inside, and describe the result in hit(). Ring direction does not matter for a single ring,
 * but it separates outer rings from holes when several are given.
 */
#include <gtest/gtest.h>

#include "foundation/i_base_trig.h"
#include "geom_fixture.h"

TEST_F(GeomTest, UnitSquareBoundaryIsOutside) {
    const Txyvalues unit = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const struct {
        double x, y;
        bool inside;
    } cases[] = {{0.5, 0.5, true}, {0.5, 0, false}, {0.5, 1, false}, {0, 0.5, false}, {1, 0.5, false},
                 {0, 0, false},    {0, 1, false},   {1, 1, false},   {1, 0, false},   {2, 0.5, false}};
    for (const auto& c : cases) {
        // Both directions of the ring must give the same answer, boundary points included.
        EXPECT_EQ(man.inLoop(c.x, c.y, unit), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(man.inLoop(c.x, c.y, reversed(unit)), c.inside) << "reversed " << c.x << "," << c.y;
    }
}

TEST_F(GeomTest, ReflexVertexAtTheTopOfAVerticalEdgeIsOutside) {
    // The upper end of the vertical edge (1,1)-(1,0) is a boundary point.
    const Txyvalues ell = {{0, 0}, {0, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 0}, {0, 0}};
    EXPECT_FALSE(man.inLoop(1, 1, ell));
    // At the same height as the inner corner but well inside, so the horizontal edge ending at
    // that corner must not disturb the count.
    EXPECT_TRUE(man.inLoop(0.5, 1, ell));
}

TEST_F(GeomTest, OnlyStoredSegmentsAreTested) {
    const Txyvalues closedRing = {{1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}};
    const Txyvalues open = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};  // the top edge is not stored
    // Only the top edge lies above the point, one crossing, so it is inside. Without that stored
    // edge the count is 0, because the ring is not closed implicitly.
    EXPECT_TRUE(man.inLoop(0.5, 0.5, closedRing));
    EXPECT_FALSE(man.inLoop(0.5, 0.5, open));
    EXPECT_FALSE(man.inLoop(0.5, 2, closedRing));
    EXPECT_TRUE(man.inLoop(0.5, -0.5, Txyvalues{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));  // one crossing: the top
}

TEST_F(GeomTest, PointBelowATurningVertexCountsOnce) {
    const Txyvalues diamond = {{0, 5}, {5, 10}, {10, 5}, {5, 0}, {0, 5}};
    // The top vertex (5, 10) is straight above and belongs to two segments; counting it twice
    // would put the centre outside.
    EXPECT_TRUE(man.inLoop(5, 5, diamond));
    EXPECT_FALSE(man.inLoop(5, -1, diamond));  // below the bottom vertex: 0 or 2 crossings
    EXPECT_FALSE(man.inLoop(0, 0, diamond));   // below the leftmost vertex: touched, not crossed
    EXPECT_FALSE(man.inLoop(10, 0, diamond));  // below the rightmost vertex
    EXPECT_FALSE(man.inLoop(0, 5, diamond));   // the extreme vertices themselves
    EXPECT_FALSE(man.inLoop(10, 5, diamond));
    EXPECT_FALSE(man.inLoop(0, 0, reversed(diamond)));
    EXPECT_TRUE(man.inLoop(1, 5, reversed(diamond)));
}

TEST_F(GeomTest, IntegerRingUsesHalfOpenRanges) {
    const Tpoints ring = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    EXPECT_TRUE(man.inLoop(5, 5, ring));
    EXPECT_FALSE(man.inLoop(15, 5, ring));
    EXPECT_FALSE(man.inLoop(5, 10, ring));  // on the top: not strictly below it
}

TEST_F(GeomTest, InOrOnLoopHitTypes) {
    const Txyvalues sq = square(0, 0, 10);
    // The ring runs (0, 0), (0, 10), (10, 10), (10, 0), so its lower edge is the closing segment 3
    // and is reported with code 3 instead of 2. A place near a corner takes the corner's
    // coordinates with u = 0: (9.8, 0.3) is 0.36 from (10, 0) and becomes vertex 3.
    const struct {
        double x, y;
        int hittype;
        double hx, hy;
        int vertex;
        double u;
    } cases[] = {
        {0.5, 5, 2, 0, 5, 0, 0.5},     {0.5, 9.8, 6, 0, 10, 1, 0},   {0.3, 0.2, 14, 0, 0, 0, 0},
        {5, 0.5, 3, 5, 0.5, 3, 0.5},   {9.8, 0.3, 6, 10, 0, 3, 0},  // found on segment 2 at its end
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(man.inOrOnLoop(c.x, c.y, 1, sq)) << c.x << "," << c.y;
        EXPECT_EQ(man.hit().hittype, c.hittype) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(man.hit().x, c.hx) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(man.hit().y, c.hy) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(man.hit().u, c.u) << c.x << "," << c.y;
        EXPECT_EQ(man.hit().vertex, c.vertex) << c.x << "," << c.y;
    }
    EXPECT_TRUE(man.inOrOnLoop(5, 5, 1, sq));
    EXPECT_EQ(man.hit().hittype, 1);
    // The area and direction of the ring are left in the manager by the call that found the point
    // inside.
    EXPECT_DOUBLE_EQ(man.farea, 100);
    EXPECT_TRUE(man.fclockwise);
    EXPECT_FALSE(man.inOrOnLoop(20, 5, 1, sq));
    // The tolerance is shared through trig, so a value left changed would alter later comparisons
    // elsewhere.
    EXPECT_EQ(trig->equality, trig->defEquality);  // restored
}

TEST_F(GeomTest, InOrOnOpenChainAndSinglePoint) {
    const Txyvalues open = {{0, 0}, {10, 0}, {10, 10}};
    EXPECT_FALSE(man.inOrOnLoop(5, 5, 1, open));  // not a closed ring: no inside
    EXPECT_TRUE(man.inOrOnLoop(10.5, 9.9, 1, open));
    EXPECT_EQ(man.hit().hittype, 22);
    EXPECT_EQ(man.hit().vertex, 2);
    // A single vertex acts as a point: 0.71 away is within 1 and gives code 32, while (2, 2) below
    // is 2.83 away.
    EXPECT_TRUE(man.inOrOnLoop(0.5, 0.5, 1, Txyvalues{{0, 0}}));
    EXPECT_EQ(man.hit().hittype, 32);
    EXPECT_FALSE(man.inOrOnLoop(2, 2, 1, Txyvalues{{0, 0}}));
    EXPECT_FALSE(man.inOrOnLoop(0, 0, 1, Txyvalues{}));
}

TEST_F(GeomTest, WhichLoopHoleAndEvenOdd) {
    // The rings span 0 to 10, 2 to 8 and 4 to 6; only the last is anticlockwise.
    const TpolyXyValues nested = {square(0, 0, 10), square(2, 2, 6), reversed(square(4, 4, 2))};
    EXPECT_EQ(man.inWhichLoop(3, 3, nested), 1);   // the smaller clockwise ring
    EXPECT_EQ(man.inWhichLoop(5, 5, nested), 1);   // anticlockwise rings never win
    EXPECT_EQ(man.inWhichLoop(1, 1, nested), 0);
    EXPECT_EQ(man.inWhichLoop(20, 1, nested), -1);
    // The place is 0.2 inside the left edge of ring 1, which is also the smallest clockwise ring
    // around it.
    EXPECT_EQ(man.inOrOnWhichLoop(2.2, 5, 0.5, nested), 1);
    // The answer is 1 and not the hole's own index, 2; -1 means that the point is in no hole.
    EXPECT_EQ(man.inHole(5, 5, nested), 1);
    EXPECT_EQ(man.inHole(1, 1, nested), -1);
    EXPECT_EQ(man.inHole(5, 5, TpolyXyValues{square(0, 0, 10)}), -1);
    // Nearness to an edge decides here, not containment: ring 2 is 0.5 away and ring 1 is 2.5
    // away.
    EXPECT_EQ(man.closestToWhichLoop(4.5, 5, nested), 2);
    EXPECT_EQ(man.closestToWhichLoop(4.5, 5, TpolyXyValues{square(0, 0, 10)}), 0);
    // Direction is ignored and an odd number of containing rings means inside; (3, 3) lies in two
    // rings and is therefore outside.
    EXPECT_TRUE(man.inLoops(5, 5, nested));  // three containing rings
    EXPECT_EQ(man.hit().hittype, 1);
    EXPECT_FALSE(man.inLoops(3, 3, nested));
}

TEST_F(GeomTest, PolygonWithHoleAndIsland) {
    // The island does not bring its area back: (5, 5) is in the island, but the hole around it
    // already makes it outside. This differs from the odd and even count of inLoops.
    const TpolyXyValues poly = {square(0, 0, 10), reversed(square(2, 2, 6)), square(4, 4, 2)};
    const struct {
        double x, y;
        bool inside;
    } cases[] = {// a hole's boundary is the polygon's boundary, so outside it
                 {1, 1, true}, {3, 3, false}, {5, 5, false}, {2, 5, false}, {11, 5, false}, {9, 9, true}};
    for (const auto& c : cases) EXPECT_EQ(man.inPolygon(c.x, c.y, poly), c.inside) << c.x << "," << c.y;
    // The last four numbers are a box that is tested as well: (1, 1) is in the polygon but not in
    // 5 to 10, so it is rejected.
    EXPECT_FALSE(man.inPolygon(1, 1, poly, 5, 5, 10, 10));  // outside the box
    EXPECT_TRUE(man.inPolygon(1, 1, poly, 0, 0, 10, 10));
    EXPECT_FALSE(man.inPolygon(1, 1, TpolyXyValues{}));
    const TpolyPolyXYvalues list = {{square(20, 20, 1)}, poly};
    // For a list the answer is the index of the polygon that holds the point, or -1 for none.
    EXPECT_EQ(man.inPolygon(1, 1, list), 1);
    EXPECT_EQ(man.inPolygon(50, 1, list), -1);
}

TEST_F(GeomTest, InOrOnPolygonFindsHoleBoundaries) {
    const TpolyXyValues poly = {square(0, 0, 10), reversed(square(2, 2, 6))};
    // The place is in the hole, but only 0.1 from its edge at x = 2, so the edge is hit and loop
    // names the hole's ring.
    EXPECT_TRUE(man.inOrOnPolygon(2.1, 5, 0.5, poly));
    EXPECT_EQ(man.hit().loop, 1);
    EXPECT_EQ(man.hit().hittype, 2);
    EXPECT_TRUE(man.inOrOnPolygon(8, 8.1, 0.5, poly));
    EXPECT_EQ(man.hit().hittype, 6);
    EXPECT_TRUE(man.inOrOnPolygon(1, 1, 0.5, poly));
    EXPECT_EQ(man.hit().hittype, 1);
    // In the middle of the hole the edges are 3 away, beyond the snap, so this misses and hittype
    // goes back to 0 instead of keeping the 1 from the call before.
    EXPECT_FALSE(man.inOrOnPolygon(5, 5, 0.5, poly));
    EXPECT_EQ(man.hit().hittype, 0);
}
