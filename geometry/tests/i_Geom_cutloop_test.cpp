/*
 * Cuts rings and polygons along a line and checks the pieces by their vertices, areas and holes.
 * TCutLoop splits one ring into a left and a right ring, while TCutPoly takes a polygon with holes
 * and fills results with one or two polygons, depending on which rings the line's ends lie on.
 * Both cutters are reused between calls, and they differ after a failure: the first keeps its last
 * pieces, the second empties its results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geom_fixture.h"
#include "geometry/i_Geom_cutloop.h"

TEST_F(GeomTest, CutLoopSplitsASquareIntoTwoRectangles) {
    TCutLoop cutter;
    const Txyvalues line = {{5, 0}, {5, 10}};
    ASSERT_TRUE(cutter.cut(square(0, 0, 10), line));
    // Follows the ring from the cut's start to its end, then returns along the line. The right
    // piece goes out along the line and back by the ring, so both keep the ring's clockwise
    // direction.
    EXPECT_EQ(cutter.left(), (Txyvalues{{5, 0}, {0, 0}, {0, 10}, {5, 10}, {5, 0}}));
    EXPECT_EQ(cutter.right(), (Txyvalues{{5, 0}, {5, 10}, {10, 10}, {10, 0}, {5, 0}}));
    // The line starts on ring segment 3, from (10, 0) to (0, 0), halfway along it.
    EXPECT_EQ(cutter.v1, 3);
    EXPECT_EQ(cutter.u1, 0.5);
    EXPECT_EQ(cutter.x2, 5);
    EXPECT_EQ(cutter.y2, 10);
}

TEST_F(GeomTest, CutLoopThroughVerticesAndAlongABentLine) {
    TCutLoop cutter;
    // From corner (0, 0), the ring's start, to corner (10, 10) by way of (2, 8).
    ASSERT_TRUE(cutter.cut(square(0, 0, 10), Txyvalues{{0, 0}, {2, 8}, {10, 10}}));
    // The corners where the line ends appear once, apart from the closing vertex, and the bend (2,
    // 8) belongs to both pieces.
    EXPECT_EQ(cutter.left(), (Txyvalues{{0, 0}, {0, 10}, {10, 10}, {2, 8}, {0, 0}}));
    EXPECT_EQ(cutter.right(), (Txyvalues{{0, 0}, {2, 8}, {10, 10}, {10, 0}, {0, 0}}));
    // The pieces measure 20 and 80.
    EXPECT_NEAR(man.area(cutter.left()) + man.area(cutter.right()), 100, 1e-12);
}

TEST_F(GeomTest, CutLoopNeedsBothEndsOnTheRing) {
    TCutLoop cutter;
    ASSERT_TRUE(cutter.cut(square(0, 0, 10), Txyvalues{{5, 0}, {5, 10}}));
    // Copies, since references could end up comparing the cutter's rings with themselves.
    const Txyvalues left = cutter.left(), right = cutter.right();
    EXPECT_FALSE(cutter.cut(square(0, 0, 10), Txyvalues{{5, 0}, {5, 9}}));
    // The line crosses the ring at (5, 0), but its end (5, -1) is off the ring, and that is what
    // counts.
    EXPECT_FALSE(cutter.cut(square(0, 0, 10), Txyvalues{{5, -1}, {5, 10}}));
    EXPECT_EQ(cutter.left(), left);
    EXPECT_EQ(cutter.right(), right);
    EXPECT_EQ(cutter.y2, 10);
}

TEST_F(GeomTest, CutPolyOfOneRingGivesTwoPolygons) {
    TCutPoly cutter;
    ASSERT_TRUE(cutter.cut(TpolyXyValues{square(0, 0, 10)}, Txyvalues{{0, 5}, {10, 5}}));
    ASSERT_EQ(cutter.results.size(), 2u);
    EXPECT_NEAR(man.area(cutter.results[0]), 50, 1e-12);
    EXPECT_NEAR(man.area(cutter.results[1]), 50, 1e-12);
    EXPECT_FALSE(cutter.cut(TpolyXyValues{square(0, 0, 10)}, Txyvalues{{0, 5}, {9, 5}}));
    EXPECT_TRUE(cutter.results.empty());
}

TEST_F(GeomTest, CutPolyBetweenTheOuterRingAndAHoleJoinsThem) {
    TCutPoly cutter;
    const TpolyXyValues polygon = {square(0, 0, 10), reversed(square(4, 4, 2)), reversed(square(7, 1, 1))};
    // The second line runs the other way, from hole to outer ring, with a bend. The size check in
    // the loop also shows that results are replaced, not added to.
    for (const Txyvalues& line : {Txyvalues{{0, 5}, {4, 5}}, Txyvalues{{4, 5}, {2, 6}, {0, 5}}}) {
        ASSERT_TRUE(cutter.cut(polygon, line));
        ASSERT_EQ(cutter.results.size(), 1u);
        ASSERT_EQ(cutter.results[0].size(), 2u);  // the other hole stays a hole
        const Txyvalues& ring = cutter.results[0][0];
        EXPECT_TRUE(man.closed(ring));
        // 100 less the joined hole's 4. The cut is run out and back, so it encloses nothing and
        // its bend does not change the area.
        EXPECT_NEAR(man.area(ring), 96, 1e-12);
        EXPECT_EQ(cutter.results[0][1], polygon[2]);
        // The cut's first side is run once each way.
        int forward = 0, back = 0;
        for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
            forward += ring[k] == line[0] && ring[k + 1] == line[1];
            back += ring[k] == line[1] && ring[k + 1] == line[0];
        }
        EXPECT_EQ(forward, 1);
        EXPECT_EQ(back, 1);
    }
    // (3, 5) stops short of the hole, whose side is at x = 4.
    EXPECT_FALSE(cutter.cut(polygon, Txyvalues{{0, 5}, {3, 5}}));
}

TEST_F(GeomTest, CutPolyAcrossTheOuterRingKeepsTheHoleInItsHalf) {
    TCutPoly cutter;
    const TpolyXyValues polygon = {square(0, 0, 10), reversed(square(6, 6, 2))};
    ASSERT_TRUE(cutter.cut(polygon, Txyvalues{{0, 5}, {10, 5}}));
    ASSERT_EQ(cutter.results.size(), 2u);
    double areas = 0;
    int holes = 0;
    for (const TpolyXyValues& piece : cutter.results) {
        areas += man.area(piece);
        // The first ring is the outer one and the rest are holes. The cast comes before the
        // subtraction, which keeps it signed.
        holes += static_cast<int>(piece.size()) - 1;
    }
    EXPECT_NEAR(areas, 96, 1e-12);
    EXPECT_EQ(holes, 1);
}

TEST_F(GeomTest, CutPolyFromAHoleBackToItCutsOffAFaceWithTheHolesInIt) {
    TCutPoly cutter;
    const Txyvalues cutHole = reversed(square(1, 1, 2)), insideFace = reversed(square(6, 6, 1)),
                    outsideFace = reversed(square(6, 1, 1));
    const TpolyXyValues polygon = {square(0, 0, 10), cutHole, insideFace, outsideFace};
    // Leaves the hole's top side at (2, 3), goes round insideFace and returns to its right side at
    // (3, 2.5), passing above outsideFace.
    ASSERT_TRUE(cutter.cut(polygon, Txyvalues{{2, 3}, {2, 8}, {8, 8}, {8, 5}, {3, 2.5}}));
    ASSERT_EQ(cutter.results.size(), 2u);
    // The first result keeps the outer ring, with the cut hole enlarged by the face; the second is
    // the face itself.
    const TpolyXyValues &grown = cutter.results[0], &face = cutter.results[1];
    ASSERT_EQ(grown.size(), 3u);
    EXPECT_EQ(grown[0], polygon[0]);
    EXPECT_EQ(grown[2], outsideFace);
    ASSERT_EQ(face.size(), 2u);
    EXPECT_EQ(face[1], insideFace);
    EXPECT_NEAR(man.area(grown) + man.area(face), 100 - 4 - 1 - 1, 1e-12);
    // The sum would also hold for an empty face. Here the face's ring encloses 26.25, so less its
    // hole it measures 25.25, and the grown polygon has the other 68.75.
    EXPECT_GT(man.area(face), 0);
}
