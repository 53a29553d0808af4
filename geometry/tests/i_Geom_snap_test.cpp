/*
 * Checks how the snapper pulls ring B onto its neighbour A within a distance. Each test builds
 * closed rings, calls snapBtoA and compares both operands afterwards, since the call edits them in
 * place: B's vertices move, while either ring can gain a vertex in a side. The operands may be
 * single rings, polygons or lists of polygons.
 */
#include "geometry/i_Geom_snap.h"

#include <gtest/gtest.h>

#include "geom_fixture.h"

namespace {

class SnapTest : public GeomTest {
protected:
    Tsnap snapper;
};

TEST_F(SnapTest, FacingSquaresShareTheirEdgeAfterTheNearCornersMove) {
    Txyvalues a = square(0, 0, 10);
    Txyvalues b = square(10.5, 0, 10);
    EXPECT_TRUE(snapper.snapBtoA(a, b, 1));
    EXPECT_EQ(b, (Txyvalues{{10, 0}, {10, 10}, {20.5, 10}, {20.5, 0}, {10, 0}}));
    EXPECT_EQ(a, square(0, 0, 10));
}

// The foot of (10.3, 5) on the side x = 10 is (10, 5), 0.3 away, while A's corners are over 5
// away. A needs the same vertex for the two borders to match point for point.
TEST_F(SnapTest, AVertexOfBNearTheMiddleOfASideOfAMovesOntoItAndAGainsIt) {
    Txyvalues a = square(0, 0, 10);
    Txyvalues b = {{15, 8}, {10.3, 5}, {15, 2}, {15, 8}};
    EXPECT_TRUE(snapper.snapBtoA(a, b, 1));
    EXPECT_EQ(b, (Txyvalues{{15, 8}, {10, 5}, {15, 2}, {15, 8}}));
    EXPECT_EQ(a, (Txyvalues{{0, 0}, {0, 10}, {10, 10}, {10, 5}, {10, 0}, {0, 0}}));
}

// With the roles swapped A stays fixed, so B's side bends out to (10.3, 5).
TEST_F(SnapTest, AVertexOfANearTheMiddleOfASideOfBIsInsertedIntoIt) {
    Txyvalues a = {{15, 8}, {10.3, 5}, {15, 2}, {15, 8}};
    Txyvalues b = square(0, 0, 10);
    const Txyvalues neighbour = a;
    EXPECT_TRUE(snapper.snapBtoA(a, b, 1));
    EXPECT_EQ(b, (Txyvalues{{0, 0}, {0, 10}, {10, 10}, {10.3, 5}, {10, 0}, {0, 0}}));
    EXPECT_EQ(a, neighbour);
}

// True means that a vertex was set, not that coordinates differ, so repeating the call until it
// returns false would not end here.
TEST_F(SnapTest, AVertexAlreadyOnAVertexIsSetAgainAndCountsAsAChange) {
    Txyvalues a = square(0, 0, 10);
    Txyvalues b = square(10, 0, 10);
    EXPECT_TRUE(snapper.snapBtoA(a, b, 1));
    EXPECT_EQ(a, square(0, 0, 10));
    EXPECT_EQ(b, square(10, 0, 10));
}

TEST_F(SnapTest, NothingWithinTheDistanceChangesNothing) {
    Txyvalues a = square(0, 0, 10);
    Txyvalues b = square(12, 0, 10);
    EXPECT_FALSE(snapper.snapBtoA(a, b, 1));
    EXPECT_EQ(a, square(0, 0, 10));
    EXPECT_EQ(b, square(12, 0, 10));
    // A distance equal to the gap is not within it.
    EXPECT_FALSE(snapper.snapBtoA(a, b, 2));
}

// The ring stores its start twice; moving one copy alone would open it.
TEST_F(SnapTest, VertexZeroTakesTheClosingVertexWithIt) {
    Txyvalues a = square(0, 0, 10);
    Txyvalues b = {{10.4, 10.2}, {14, 14}, {14, 11}, {10.4, 10.2}};
    EXPECT_TRUE(snapper.snapBtoA(a, b, 1));
    EXPECT_EQ(b.front(), (xyrec{10, 10}));
    EXPECT_EQ(b.back(), (xyrec{10, 10}));
}

TEST_F(SnapTest, AnotherSideOfBCloserToTheVertexOfAKeepsTheVertexOfB) {
    // The A corner (0, 0) is 0.8 from B's vertex 0 but only 0.3 from B's side at y = 0.3.
    Txyvalues a = square(-5, -5, 5);
    Txyvalues b = {{0.8, 0}, {0.8, -2}, {-1, -2}, {-1, 0.3}, {3, 0.3}, {3, 0}, {0.8, 0}};
    EXPECT_TRUE(snapper.snapBtoA(a, b, 1));
    EXPECT_EQ(b[0], (xyrec{0.8, 0}));
    // The corner goes into that side instead.
    EXPECT_EQ(b[4], (xyrec{0, 0}));
}

TEST_F(SnapTest, TheClosestOfSeveralNeighboursWinsAndOnlyThatOneGainsTheVertex) {
    TpolyPolyXYvalues a = {{square(0, 0, 10)}, {square(0, 10.2, 10)}};
    // (10.4, 10.5) lies 0.64 and 0.5 from the two corners. The second square's side x = 10 is
    // nearer still, at 0.4, yet the corner wins.
    TpolyXyValues b = {{{15, 12}, {10.4, 10.5}, {15, 8}, {15, 12}}};
    EXPECT_TRUE(snapper.snapBtoA(a, b, 1));
    // (10, 10) of the first square and (10, 10.2) of the second: the second is closer.
    EXPECT_EQ(b[0][1], (xyrec{10, 10.2}));
    EXPECT_EQ(a[0][0], square(0, 0, 10));
}

// Both corners are about 0.707 away, so order in A decides.
TEST_F(SnapTest, EquallyCloseVerticesGoToTheFirstVisited) {
    TpolyPolyXYvalues a = {{square(0, 0, 10)}, {square(0, 11, 10)}};
    TpolyXyValues b = {{{15, 12}, {10.5, 10.5}, {15, 9}, {15, 12}}};
    EXPECT_TRUE(snapper.snapBtoA(a, b, 1));
    EXPECT_EQ(b[0][1], (xyrec{10, 10}));
}

TEST_F(SnapTest, PolygonOperandTakesItsChangedRingsBack) {
    TpolyXyValues a = {square(0, 0, 10), reversed(square(2, 2, 2))};
    TpolyXyValues b = {{{15, 8}, {10.3, 5}, {15, 2}, {15, 8}}};
    EXPECT_TRUE(snapper.snapBtoA(a, b, 1));
    EXPECT_EQ(a[0].size(), 6u);
    EXPECT_EQ(a[0][3], (xyrec{10, 5}));
    EXPECT_EQ(a[1], reversed(square(2, 2, 2)));
}

}  // namespace
