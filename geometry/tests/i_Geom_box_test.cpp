/*
 * Checks how a box meets segments, chains, inscribed ellipses and polygons, on figures small
 * enough to work out by hand. A call answers partly by its return value and partly through fields
 * of the box, such as minu, isOutside and cutXY, so these are read before the next call replaces
 * them. On a single segment a position is a fraction from 0 to 1; on a chain the number of the
 * segment, counted from 0, is added, so 2.5 is the middle of the third segment. The fixture makes
 * a new box for each test, and a test may resize it freely.
 */
#include "geometry/i_Geom_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geom_fixture.h"

namespace {

class BoxTest : public GeomTest {
protected:
    void SetUp() override {
        GeomTest::SetUp();
        // Only the upper corner is set; the expected values rely on minx and miny starting at 0.
        box.maxx = box.maxy = 10;
    }
    Tbox box;  // (0, 0)-(10, 10)
};

void expectPoints(const Txyvalues& actual, const Txyvalues& expected) {
    // The assertion protects the indexing below. It leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12) << "point " << i;
    }
}

// The default tolerance suits straight edges; the many-sided ellipses need a wider one, as their
// sides only approximate the curve.
void expectValues(const Tdlist& actual, const Tdlist& expected, double tolerance = 1e-12) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

// u is the position on p1-p2 and v the one on p3-p4; both are expected even where the segments do
// not cross.
struct ExactCrossCase {
    std::string name;
    xyrec p1, p2, p3, p4;
    bool crosses;
    double u, v;
};

TEST_F(BoxTest, LinesCrossWithoutTolerance) {
    // Ends count as crossings, so u = 1 with v = 0 is accepted. Beyond its end, the line (0,
    // 0)-(1, 1) meets the other at (2, 2), hence u = 2 and no crossing.
    const std::vector<ExactCrossCase> cases = {
        {"crossing inside both", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true, 0.5, 0.5},
        {"end on end", {0, 0}, {4, 0}, {4, 0}, {4, 4}, true, 1, 0},
        {"end on the other's middle", {0, 0}, {2, 2}, {4, 0}, {0, 4}, true, 1, 0.5},
        {"beyond the first's end", {0, 0}, {1, 1}, {0, 4}, {4, 0}, false, 2, 0.5},
        {"just past an end", {0, 0}, {4, 0}, {4 + 1e-12, -1}, {4 + 1e-12, 1}, false, 1 + 2.5e-13, 0.5},
    };
    for (const ExactCrossCase& c : cases) {
        // -7 is no expected position, so a value left unwritten shows up, even when the answer is
        // false.
        double u = -7, v = -7;
        EXPECT_EQ(box.linesCross(u, v, c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y, c.p4.x, c.p4.y), c.crosses)
            << c.name;
        // The tolerance must stay well below 2.5e-13, or the last case could not be told from u =
        // 1.
        EXPECT_NEAR(u, c.u, 1e-15) << c.name;
        EXPECT_NEAR(v, c.v, 1e-15) << c.name;
    }
}

TEST_F(BoxTest, ParallelAndCollinearSegmentsNeverCross) {
    double u = -7, v = -7;
    EXPECT_FALSE(box.linesCross(u, v, 0, 0, 4, 0, 0, 1, 4, 1));
    EXPECT_FALSE(box.linesCross(u, v, 0, 0, 4, 0, 2, 0, 6, 0));  // overlapping
    EXPECT_FALSE(box.linesCross(u, v, 0, 0, 0, 0, 0, 0, 4, 0));  // no length
    // Without a meeting point there is nothing to report, so u and v keep their values, unlike for
    // lines that meet beyond an end.
    EXPECT_EQ(u, -7);
    EXPECT_EQ(v, -7);
}

// Without a crossing minu is 1 and maxu 0, an inverted range; with a single crossing both hold the
// same fraction.
struct SegmentCase {
    std::string name;
    xyrec from, to;
    bool crosses, isOutside;
    double minu, maxu;
};

TEST_F(BoxTest, SegmentAgainstTheEdges) {
    // Fractions run from the segment's own start: from y = 12 down to -8 the top edge is met at 2
    // / 20 = 0.1 and the bottom at 12 / 20 = 0.6. Merely touching the box from outside, or running
    // along its edge line, counts as outside.
    const std::vector<SegmentCase> cases = {
        {"from the centre out through the right edge", {5, 5}, {15, 5}, true, false, 0.5, 0.5},
        {"in through the left edge to the centre", {-5, 5}, {5, 5}, true, false, 0.5, 0.5},
        {"through two opposite edges", {-5, 5}, {15, 5}, true, false, 0.25, 0.75},
        {"through them the other way", {15, 5}, {-5, 5}, true, false, 0.25, 0.75},
        {"through the top and bottom", {4, 12}, {4, -8}, true, false, 0.1, 0.6},
        {"through two opposite corners", {-5, -5}, {15, 15}, true, false, 0.25, 0.75},
        {"wholly inside", {2, 2}, {8, 8}, false, false, 1, 0},
        {"no length, inside", {5, 5}, {5, 5}, false, false, 1, 0},
        {"wholly outside", {20, 20}, {30, 30}, false, true, 1, 0},
        {"outside beside the box but within its x range", {2, 11}, {8, 15}, false, true, 1, 0},
        {"along the left edge", {0, -5}, {0, 15}, false, true, 1, 0},
        {"touching a corner from outside", {-5, 0}, {0, 0}, false, true, 1, 0},
    };
    for (const SegmentCase& c : cases) {
        EXPECT_EQ(box.lineintersects(c.from.x, c.from.y, c.to.x, c.to.y), c.crosses) << c.name;
        EXPECT_EQ(box.isOutside, c.isOutside) << c.name;
        EXPECT_NEAR(box.minu, c.minu, 1e-12) << c.name;
        EXPECT_NEAR(box.maxu, c.maxu, 1e-12) << c.name;
        EXPECT_EQ(box.minfound, c.crosses) << c.name;
        EXPECT_EQ(box.maxfound, c.crosses) << c.name;
    }
}

TEST_F(BoxTest, ASegmentAlongAnEdgeCrossesNothingOnThatEdge) {
    box.snap = -1;  // grown, so that the quick test lets the segment on the edge line through
    // The segment is parallel to the left edge it lies on and ends short of the bottom and top
    // edges, so none is crossed.
    EXPECT_FALSE(box.lineintersects(0, 2, 0, 8));
    EXPECT_FALSE(box.isOutside);
    // Longer, it still crosses the bottom and top edges at the corners.
    EXPECT_TRUE(box.lineintersects(0, -5, 0, 15));
    // From y = -5 to 15 the edges at 0 and 10 lie at 5 / 20 and 15 / 20.
    EXPECT_DOUBLE_EQ(box.minu, 0.25);
    EXPECT_DOUBLE_EQ(box.maxu, 0.75);
}

TEST_F(BoxTest, SnapShrinksTheBoxOfTheQuickTestOnly) {
    box.snap = 1;
    EXPECT_FALSE(box.lineintersects(-5, 0.5, 15, 0.5));  // within the margin: taken as outside
    EXPECT_TRUE(box.isOutside);
    // Past the quick test the crossings are with the true edges.
    EXPECT_TRUE(box.lineintersects(-5, 1.5, 15, 1.5));
    // 0.25 is x = 0, the true edge; an edge moved in by the snap to x = 1 would give 6 / 20 = 0.3.
    EXPECT_DOUBLE_EQ(box.minu, 0.25);
    EXPECT_DOUBLE_EQ(box.maxu, 0.75);
}

TEST_F(BoxTest, ASegmentOutsideClearsTheFlagsOfTheTestBefore) {
    // This crossing must succeed, or there would be no flags for the next call to clear.
    ASSERT_TRUE(box.lineintersects(5, 5, 15, 5));
    EXPECT_FALSE(box.lineintersects(20, 20, 30, 30));
    EXPECT_FALSE(box.minfound);
    EXPECT_FALSE(box.maxfound);
    EXPECT_EQ(box.minu, 1);
    EXPECT_EQ(box.maxu, 0);
}

struct ChainCase {
    std::string name;
    Txyvalues chain;
    bool crosses, isOutside;
};

TEST_F(BoxTest, ChainStopsAtTheFirstCrossingSegment) {
    const std::vector<ChainCase> cases = {
        {"inside", {{1, 1}, {5, 9}, {9, 1}}, false, false},
        {"outside", {{-5, -5}, {-5, 15}, {15, 15}}, false, true},
        {"leaving in its second segment", {{-5, -5}, {-1, 5}, {5, 5}, {7, 5}}, true, false},
        {"one point inside", {{5, 5}}, false, false},
        {"one point outside", {{15, 5}}, false, true},
    };
    for (const ChainCase& c : cases) {
        EXPECT_EQ(box.lineintersects(c.chain), c.crosses) << c.name;
        EXPECT_EQ(box.isOutside, c.isOutside) << c.name;
    }
    // The segment that crossed leaves its fractions.
    ASSERT_TRUE(box.lineintersects(Txyvalues{{-5, -5}, {-1, 5}, {-5, 5}, {5, 5}, {8, 5}}));
    // The third segment, (-5, 5)-(5, 5), enters at its middle. Had the search gone on, the last
    // one, wholly inside, would have left minu at 1.
    EXPECT_DOUBLE_EQ(box.minu, 0.5);
}

// The positions in u ascend, while cuts keeps the order of discovery, so entries of the same index
// need not belong together.
struct CrossingsCase {
    std::string name;
    Txyvalues chain;
    Tdlist u;
    Txyvalues cuts;  // in the order found
};

TEST_F(BoxTest, EveryCrossingOfAChainWithTheEdges) {
    // In the second case x = 10 is met at 0.25 and x = 0 at 0.75, yet the cut at x = 0 is listed
    // first. A vertex on an edge counts as the end of one segment and not as the start of the
    // next, which is why it appears once.
    const std::vector<CrossingsCase> cases = {
        {"through and back", {{-5, 5}, {15, 5}, {15, 7}, {5, 7}}, {0.25, 0.75, 2.5}, {{0, 5}, {10, 5}, {10, 7}}},
        {"one segment crossing the edges against their order",
         {{15, 5}, {-5, 5}},
         {0.25, 0.75},
         {{0, 5}, {10, 5}}},
        {"a vertex exactly on an edge, counted once", {{5, 5}, {10, 5}, {15, 8}}, {1}, {{10, 5}}},
        {"a vertex on an edge, the chain turning back inside", {{5, 5}, {10, 5}, {5, 8}}, {1}, {{10, 5}}},
        {"through a corner: left and bottom edges at one position", {{-5, -5}, {5, 5}}, {0.5}, {{0, 0}}},
        {"starting on an edge: the start is not a crossing", {{0, 5}, {5, 5}}, {}, {}},
        {"inside", {{1, 1}, {9, 9}}, {}, {}},
    };
    for (const CrossingsCase& c : cases) {
        // The stale entry shows that the call replaces the list and does not append to it.
        Tdlist u{99};
        EXPECT_EQ(box.lineintersects(c.chain, u), !c.u.empty()) << c.name;
        expectValues(u, c.u);
        expectPoints(box.cutXY, c.cuts);
        EXPECT_FALSE(box.isOutside) << c.name;
    }
}

TEST_F(BoxTest, AChainWithoutCrossingsIsOutsideByItsFirstSegmentsMiddle) {
    Tdlist u;
    // The middle of this segment is (-5, 5), left of the box.
    EXPECT_FALSE(box.lineintersects(Txyvalues{{-5, -5}, {-5, 15}}, u));
    EXPECT_TRUE(box.isOutside);
    EXPECT_FALSE(box.lineintersects(Txyvalues{{5, 10}, {8, 10}}, u));  // a middle on the edge is inside
    EXPECT_FALSE(box.isOutside);
}

TEST_F(BoxTest, ChainsOfFewerThanTwoPointsHaveNoCrossings) {
    Tdlist u{1};
    // Leftover cuts are planted here to show that a chain too short to cross anything still clears
    // them. A lone point decides isOutside by itself, and an empty chain counts as outside.
    box.cutXY = {{1, 1}};
    EXPECT_FALSE(box.lineintersects(Txyvalues{{5, 5}}, u));
    EXPECT_TRUE(u.empty());
    EXPECT_TRUE(box.cutXY.empty());
    EXPECT_FALSE(box.isOutside);
    EXPECT_FALSE(box.lineintersects(Txyvalues{{50, 5}}, u));
    EXPECT_TRUE(box.isOutside);
    EXPECT_FALSE(box.lineintersects(Txyvalues{}, u));
    EXPECT_TRUE(box.isOutside);
}

TEST_F(BoxTest, CrossingsWithAnInscribedEllipse) {
    Tdlist u;
    // Four sides: the diamond (5, 10), (10, 5), (5, 0), (0, 5).
    ASSERT_TRUE(box.lineintersects(Txyvalues{{-5, 7}, {15, 7}}, u, 4));
    // At y = 7 the diamond reaches from x = 2 to x = 8; on a line from -5 to 15 that is 7 / 20 and
    // 13 / 20.
    expectValues(u, {0.35, 0.65});
    expectPoints(box.cutXY, {{8, 7}, {2, 7}});  // the first side found first
    // Many sides in a box twice as wide as high: half width across x, half height along y.
    // The lines miss the vertices; the sides lie within 4e-4 of the true ellipse.
    box.maxx = 20;
    // Both lines below use it: y = 5.5 is 0.5 of 5 off the centre, and x = 11 is 1 of 10.
    const double across = std::sqrt(0.99);  // the ellipse's half chord a tenth off its axis
    ASSERT_TRUE(box.lineintersects(Txyvalues{{-10, 5.5}, {30, 5.5}}, u, 361));
    // The ellipse is met near x = 0.05 and 19.95, so the fractions are about 0.251 and 0.749.
    expectValues(u, {(20 - 10 * across) / 40, (20 + 10 * across) / 40}, 1e-4);
    ASSERT_TRUE(box.lineintersects(Txyvalues{{11, -10}, {11, 20}}, u, 361));
    expectValues(u, {(15 - 5 * across) / 30, (15 + 5 * across) / 30}, 1e-4);
    // Inside the box's corner but outside the ellipse: no crossing, and inside the box.
    EXPECT_FALSE(box.lineintersects(Txyvalues{{0.5, 0.5}, {1, 1}}, u, 361));
    EXPECT_FALSE(box.isOutside);
}

// isLine makes only the outline count; otherwise the area inside the ring, less its holes, meets
// the box too.
struct PolygonCase {
    std::string name;
    TpolyXyValues polygon;
    bool isLine, meets;
};

TEST_F(BoxTest, PolygonsAndLinesAgainstTheBox) {
    box.minx = box.miny = 40;
    box.maxx = box.maxy = 60;
    // The hole runs from 30 to 70 and so holds the whole box, 40 to 60; it is wound against the
    // outer ring.
    const TpolyXyValues donut = {square(0, 0, 100), reversed(square(30, 30, 40))};
    const std::vector<PolygonCase> cases = {
        {"inside the box", {square(45, 45, 5)}, false, true},
        {"around the box", {square(0, 0, 100)}, false, true},
        {"around the box as a line", {square(0, 0, 100)}, true, false},
        {"across an edge", {square(50, 50, 20)}, false, true},
        {"apart", {square(80, 80, 5)}, false, false},
        {"the box in the polygon's hole", donut, false, false},
        {"the box across the hole's edge", {square(0, 0, 100), reversed(square(50, 50, 20))}, false, true},
        {"the box in the polygon, the hole elsewhere", {square(0, 0, 100), reversed(square(5, 5, 10))}, false, true},
        {"a line of two parts, the second crossing", {square(80, 80, 5), {{50, 50}, {70, 50}}}, true, true},
        {"empty", {}, false, false},
        {"empty rings", {{}, {}}, false, false},
    };
    for (const PolygonCase& c : cases) EXPECT_EQ(box.PolygonIntersects(c.polygon, c.isLine), c.meets) << c.name;
}

TEST_F(BoxTest, OneRingKeepsItsCrossings) {
    box.minx = box.miny = 40;
    box.maxx = box.maxy = 60;
    const Txyvalues across = square(50, 50, 20);
    // The first four arguments are the bounds of the ring, given by the caller.
    ASSERT_TRUE(box.PolygonIntersects(50, 50, 70, 70, across, false));
    EXPECT_TRUE(box.cutfound);
    // The first side climbs x = 50 from y = 50 to 70 and meets y = 60 halfway; the fourth runs
    // back along y = 50 and meets x = 60 halfway, hence 3.5.
    expectValues(box.cutU, {0.5, 3.5});
    // Inside by its bounds: no crossings are left over from the test before.
    ASSERT_TRUE(box.PolygonIntersects(45, 45, 50, 50, square(45, 45, 5), false));
    EXPECT_FALSE(box.cutfound);
    EXPECT_TRUE(box.cutU.empty());
    // Around the box, as a ring and as a line.
    EXPECT_TRUE(box.PolygonIntersects(0, 0, 100, 100, square(0, 0, 100), false));
    EXPECT_FALSE(box.PolygonIntersects(0, 0, 100, 100, square(0, 0, 100), true));
    EXPECT_FALSE(box.cutfound);
}

}  // namespace
