/*
 * Checks how rings that share a border are recognised and merged, and how a ring that doubles back
 * on itself is split. Adjacent and SelfAdjacent list pairs of segments that run over the same
 * points in opposite directions; Join and SelfJoin drop such pairs and link up what remains. Two
 * points count as equal within trig->equality, a setting shared by these calls, which tests change
 * through a guard and expect to find unaltered afterwards. Since a merged ring may start at any of
 * its points, most results are compared by cyclic order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/i_base_trig.h"
#include "geom_fixture.h"

namespace {

// The closed rings hold the same points in the same cyclic order, whatever their starts.
bool sameRing(const Txyvalues& ring, const Txyvalues& expected) {
    // An empty or unclosed ring never matches, and the size test also makes it valid to drop the
    // last point of both below.
    if (ring.size() != expected.size() || ring.size() < 2 || ring.front() != ring.back()) return false;
    // The closing point repeats the first; left in, it would travel along with the rotation and
    // break the match.
    Txyvalues open(ring.begin(), ring.end() - 1);
    const Txyvalues want(expected.begin(), expected.end() - 1);
    // Tries each start once. The direction is never reversed, so a ring with the right points but
    // the wrong orientation fails.
    for (std::size_t s = 0; s < open.size(); ++s) {
        if (open == want) return true;
        std::rotate(open.begin(), open.begin() + 1, open.end());
    }
    return false;
}

// A square of side 3 with a U-shaped notch of one cell at the top middle, and the lid that
// closes the notch from above: they share two separate stretches.
const Txyvalues uShape = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 0}, {0, 0}};
// Segments 3 and 5 run back over segments 5 and 1 of uShape. Segment 4, from (2, 2) to (1, 2),
// spans the notch and has no partner, so it becomes an edge of the hole.
const Txyvalues lid = {{0, 2}, {0, 3}, {3, 3}, {3, 2}, {2, 2}, {1, 2}, {0, 2}};

// Two squares joined by a corridor of no width that the ring runs along both ways.
const Txyvalues corridor = {{0, 0}, {0, 1}, {1, 1}, {1, 0.5}, {3, 0.5}, {3, 1}, {4, 1},
                            {4, 0}, {3, 0}, {3, 0.5}, {1, 0.5}, {1, 0}, {0, 0}};
// The point (1, 0.5), where the corridor was attached, stays as a vertex on the straight side.
const Txyvalues corridorLeft = {{0, 0}, {0, 1}, {1, 1}, {1, 0.5}, {1, 0}, {0, 0}};
const Txyvalues corridorRight = {{3, 0.5}, {3, 1}, {4, 1}, {4, 0}, {3, 0}, {3, 0.5}};

}  // namespace

TEST_F(GeomTest, AdjacentFindsSegmentsRunningBackOverEachOther) {
    struct Case {
        std::string name;
        Txyvalues a, b;
        // Segment indices, paired by place: in "a stretch of two" segment 2 of a lies on segment 1
        // of b, and segment 3 on segment 0. The order is that of a.
        TiList linksA, linksB;
    };
    const Case cases[] = {
        {"side by side", square(0, 0, 1), square(1, 0, 1), {2}, {0}},
        {"b's closing segment", square(0, 0, 1), {{1, 1}, {2, 1}, {2, 0}, {1, 0}, {1, 1}}, {2}, {3}},
        {"a stretch of two", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {1, 0}, {0, 0}},
         {{1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 0}, {1, 0}}, {2, 3}, {1, 0}},
        {"two stretches", uShape, lid, {1, 5}, {5, 3}},
        {"corner only", square(0, 0, 1), square(1, 1, 1), {}, {}},
        {"same direction", square(0, 0, 1), reversed(square(1, 0, 1)), {}, {}},
        {"one point", square(0, 0, 1), {{1, 1}}, {}, {}},
    };
    for (const Case& c : cases) {
        for (const bool checkBounds : {false, true}) {
            // The 7 is there to show that earlier contents are discarded, also when nothing is
            // found.
            TiList linksA{7}, linksB{7};
            EXPECT_EQ(man.Adjacent(c.a, c.b, linksA, linksB, checkBounds), !c.linksA.empty()) << c.name;
            EXPECT_EQ(linksA, c.linksA) << c.name;
            EXPECT_EQ(linksB, c.linksB) << c.name;
        }
        EXPECT_EQ(man.Adjacent(c.a, c.b), !c.linksA.empty()) << c.name;
    }
}

// Points within the tolerance match whether or not the bounds are checked, also when they
// lie just outside the other chain's extent.
TEST_F(GeomTest, AdjacentMatchesWithinTheTolerance) {
    // Both edges are 0.0005 from the side at x = 1: too far for the usual tolerance of 1e-6, near
    // enough for the 0.001 set below.
    for (const double edge : {0.9995, 1.0005}) {
        const Txyvalues a = {{0, 0}, {0, 1}, {edge, 1}, {edge, 0}, {0, 0}};
        const Txyvalues b = square(1, 0, 1);
        TiList linksA, linksB;
        EXPECT_FALSE(man.Adjacent(a, b, linksA, linksB, false)) << edge;
        {
            // Holds until the end of this block, after which the old tolerance is back and the
            // same join must fail.
            TequalityGuard tolerance(0.001);
            EXPECT_TRUE(man.Adjacent(a, b, linksA, linksB, false)) << edge;
            EXPECT_TRUE(man.Adjacent(a, b, linksA, linksB, true)) << edge;
            EXPECT_EQ(linksA, TiList{2}) << edge;
            TpolyXyValues joined = {a};
            ASSERT_TRUE(man.Join(joined, {b}, true, false)) << edge;
            ASSERT_EQ(joined.size(), 1u) << edge;
            EXPECT_TRUE(man.closed(joined[0])) << edge;
            // The shared side may end up at either chain's x, hence the wide margin.
            EXPECT_NEAR(man.area(joined), 1 + edge, 1e-3) << edge;
            EXPECT_EQ(trig->equality, 0.001);
        }
        Txyvalues ring = a;
        EXPECT_FALSE(man.Join(ring, b, true)) << edge;
        EXPECT_EQ(trig->equality, 1e-6);
    }
    TiList linksA, linksB;
    EXPECT_FALSE(man.Adjacent(square(0, 0, 1), square(5, 0, 1), linksA, linksB, true));
}

TEST_F(GeomTest, AdjacentPolygonsPairRingsWithSegments) {
    const TpolyXyValues a = {square(0, 0, 3), reversed(square(1, 1, 1))};
    const TpolyXyValues b = {square(1, 1, 1), {{3, 0}, {3, 3}, {4, 3}, {4, 0}, {3, 0}}};
    Tpoints linksA, linksB;
    ASSERT_TRUE(man.Adjacent(a, b, linksA, linksB, true));
    // Each entry is a ring index and a segment index. Side 2 of the outer ring meets segment 0 of
    // b's second ring; the hole's sides 0 to 3 meet the plug's 3 to 0, because the two run in
    // opposite directions.
    EXPECT_EQ(linksA, (Tpoints{{0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(linksB, (Tpoints{{1, 0}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}));
    EXPECT_TRUE(man.Adjacent(a, b));
    const TpolyXyValues apart = {square(10, 10, 1)};
    EXPECT_FALSE(man.Adjacent(a, apart, linksA, linksB, true));
    // A failed call clears the lists instead of leaving the pairs of the call before.
    EXPECT_TRUE(linksA.empty());
    EXPECT_FALSE(man.Adjacent(a, apart));
    // A ring of one point and an empty ring have no segments to pair.
    EXPECT_FALSE(man.Adjacent(a, TpolyXyValues{{{3, 3}}, {}}));
}

TEST_F(GeomTest, SelfAdjacentPairsSegmentsThatRunBack) {
    const xyrec A{0, 0}, B{1, 0}, C{1, 1};
    Txyvalues spike = {A, B, C, B, A};
    TiList links;
    ASSERT_TRUE(man.SelfAdjacent(spike, links));
    EXPECT_EQ(links, (TiList{0, 3}));  // never 1 with 2, the spike at C

    // Two points are off by 5e-7, within the tolerance of 1e-6. The call changes its argument,
    // which is why rings are passed as modifiable copies here.
    Txyvalues nearly = {A, B, C, {1 + 5e-7, 0}, {5e-7, 0}};
    ASSERT_TRUE(man.SelfAdjacent(nearly, links));
    EXPECT_EQ(nearly, spike);  // snapped to identical points

    Txyvalues ring = corridor;
    ASSERT_TRUE(man.SelfAdjacent(ring, links));
    EXPECT_EQ(links, (TiList{3, 9}));
    // In A, B, A the two segments do run back over each other, but they are neighbours around a
    // tip and are not paired.
    for (Txyvalues few : {Txyvalues{A, B}, Txyvalues{A, B, A}, square(0, 0, 1)}) {
        EXPECT_FALSE(man.SelfAdjacent(few, links));
        EXPECT_TRUE(links.empty());
    }

    TpolyXyValues polygon = {square(0, 0, 5), {A, B, C, B, A}};
    TpolyIlist ringLinks;
    ASSERT_TRUE(man.SelfAdjacent(polygon, ringLinks));
    // One list for each ring, in ring order and empty where nothing pairs; a single ring with
    // pairs is enough for true.
    EXPECT_EQ(ringLinks, (TpolyIlist{{}, {0, 3}}));
    polygon = {square(0, 0, 5)};
    EXPECT_FALSE(man.SelfAdjacent(polygon, ringLinks));
    EXPECT_EQ(ringLinks, TpolyIlist{{}});
}

TEST_F(GeomTest, JoinOfTwoUnitSquaresGivesTheTwoByOneRing) {
    // The ends of the shared side, (1, 1) and (1, 0), remain as vertices though they now lie on
    // straight sides.
    const Txyvalues expected = {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};
    const Txyvalues right = square(1, 0, 1);
    // Stops before the last point, which is the first one again.
    for (std::size_t k = 0; k + 1 < right.size(); ++k) {
        Txyvalues a = square(0, 0, 1);
        ASSERT_TRUE(man.Join(a, startedAt(right, k), true)) << k;
        EXPECT_TRUE(sameRing(a, expected)) << k;
        EXPECT_DOUBLE_EQ(man.area(a), 2) << k;  // clockwise
    }
}

TEST_F(GeomTest, JoinLeavesRingsWithoutSharedSegmentsUnchanged) {
    // A shared corner, a shared side run in the same direction, and a square well apart: none has
    // a segment running back over one of a's.
    const Txyvalues others[] = {square(1, 1, 1), reversed(square(1, 0, 1)), square(5, 0, 1)};
    for (const Txyvalues& b : others)
        for (const bool checkbounds : {false, true}) {
            Txyvalues a = square(0, 0, 1);
            EXPECT_FALSE(man.Join(a, b, checkbounds));
            EXPECT_EQ(a, square(0, 0, 1));
        }
}

TEST_F(GeomTest, JoinOfARingSharedAllAroundEmptiesIt) {
    Txyvalues hole = reversed(square(1, 1, 1));
    // True with an empty ring: success does not promise that any points are left, so callers have
    // to allow for that.
    ASSERT_TRUE(man.Join(hole, square(1, 1, 1), true));
    EXPECT_TRUE(hole.empty());
}

// The outer ring is the result of the ring join, whichever ring's start lies on the hole.
TEST_F(GeomTest, JoinAcrossTwoStretchesKeepsTheOuterRingAndTheHole) {
    const Txyvalues outer = {{0, 0}, {0, 2}, {0, 3}, {3, 3}, {3, 2}, {3, 0}, {0, 0}};
    const Txyvalues hole = {{1, 2}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
    for (std::size_t k = 0; k + 1 < uShape.size(); ++k) {
        Txyvalues ring = startedAt(uShape, k);
        ASSERT_TRUE(man.Join(ring, lid, true)) << k;
        // The ring form has room for one ring only, so the hole is not returned; the polygon form
        // below gives it as a second ring.
        EXPECT_TRUE(sameRing(ring, outer)) << k;

        TpolyXyValues polygon = {startedAt(uShape, k)};
        ASSERT_TRUE(man.Join(polygon, {lid}, true, false)) << k;
        ASSERT_EQ(polygon.size(), 2u) << k;
        EXPECT_TRUE(sameRing(polygon[0], outer)) << k;
        EXPECT_TRUE(sameRing(polygon[1], hole)) << k;  // anticlockwise
        // The outer ring's 9 less the hole's 1, which is also the 5 of uShape plus the 3 of the
        // lid.
        EXPECT_DOUBLE_EQ(man.area(polygon), 8) << k;
    }
}

TEST_F(GeomTest, JoinPolygons) {
    const TpolyXyValues holed = {square(0, 0, 3), reversed(square(1, 1, 1))};
    const Txyvalues beside = {{3, 0}, {3, 3}, {4, 3}, {4, 0}, {3, 0}};
    struct Case {
        std::string name;
        TpolyXyValues a, b;
        bool checkbounds, allowseparated, result;
        TpolyXyValues expected;
    };
    // The result and the change to a are separate matters. In "nothing joins, rings added" the
    // call returns false and still appends b's rings, while the same input with the bounds checked
    // leaves a as it was. With allowseparated, rings apart are appended and the result is true. A
    // ring used up by the join, such as the plugged hole, disappears from the list.
    const Case cases[] = {
        {"single rings", {square(0, 0, 1)}, {square(1, 0, 1)}, true, false, true,
         {{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}}},
        {"single rings apart", {square(0, 0, 1)}, {square(5, 0, 1)}, false, false, false, {square(0, 0, 1)}},
        {"single rings apart, allowed", {square(0, 0, 1)}, {square(5, 0, 1)}, true, true, true,
         {square(0, 0, 1), square(5, 0, 1)}},
        {"a plug fills the hole", holed, {square(1, 1, 1)}, true, false, true, {square(0, 0, 3)}},
        {"one of two rings joins", holed, {beside, square(10, 0, 1)}, true, false, true,
         {{{0, 0}, {0, 3}, {3, 3}, {4, 3}, {4, 0}, {3, 0}, {0, 0}}, holed[1], square(10, 0, 1)}},
        {"nothing joins, rings added", holed, {square(5, 0, 1), square(7, 0, 1)}, false, false, false,
         {square(0, 0, 3), holed[1], square(5, 0, 1), square(7, 0, 1)}},
        {"bounds apart", holed, {square(5, 0, 1), square(7, 0, 1)}, true, false, false, holed},
        {"bounds apart, allowed", holed, {square(5, 0, 1)}, true, true, true,
         {square(0, 0, 3), holed[1], square(5, 0, 1)}},
    };
    for (const Case& c : cases) {
        TpolyXyValues a = c.a;
        EXPECT_EQ(man.Join(a, c.b, c.checkbounds, c.allowseparated), c.result) << c.name;
        ASSERT_EQ(a.size(), c.expected.size()) << c.name;
        // Rings are matched by index, so their order is part of the expectation; only the starting
        // point within a ring is free.
        for (std::size_t r = 0; r < a.size(); ++r) EXPECT_TRUE(sameRing(a[r], c.expected[r])) << c.name << r;
    }
}

// Whichever point the ring starts at, the corridor goes and the two squares remain.
TEST_F(GeomTest, SelfJoinSplitsARingThatDoublesBack) {
    for (std::size_t k = 0; k + 1 < corridor.size(); ++k) {
        Txyvalues ring = startedAt(corridor, k);
        TpolyXyValues pieces;
        ASSERT_TRUE(man.SelfJoin(ring, pieces)) << k;
        ASSERT_EQ(pieces.size(), 2u) << k;
        // Which square comes first depends on where the ring starts, so either order is accepted.
        const bool leftFirst = sameRing(pieces[0], corridorLeft);
        EXPECT_TRUE(sameRing(pieces[leftFirst ? 0 : 1], corridorLeft)) << k;
        EXPECT_TRUE(sameRing(pieces[leftFirst ? 1 : 0], corridorRight)) << k;
    }
}

TEST_F(GeomTest, SelfJoinWithoutDoubledSegments) {
    Txyvalues ring = square(0, 0, 1);
    // Filled beforehand to tell the two forms apart: when nothing is doubled, the ring form leaves
    // the list alone, while the polygon form below empties it.
    TpolyXyValues pieces = {square(5, 5, 1)};
    EXPECT_FALSE(man.SelfJoin(ring, pieces));
    EXPECT_EQ(pieces, TpolyXyValues{square(5, 5, 1)});
    EXPECT_FALSE(man.SelfJoin(TpolyXyValues{square(0, 0, 3), reversed(square(1, 1, 1))}, pieces));
    EXPECT_TRUE(pieces.empty());
}

TEST_F(GeomTest, SelfJoinOfAPolygonKeepsRingsWithoutPairs) {
    const TpolyXyValues polygon = {corridor, reversed(square(3.25, 0.25, 0.5))};
    TpolyXyValues xy;
    ASSERT_TRUE(man.SelfJoin(polygon, xy));
    ASSERT_EQ(xy.size(), 3u);
    EXPECT_TRUE(sameRing(xy[0], corridorLeft));
    EXPECT_TRUE(sameRing(xy[1], corridorRight));
    // The ring without pairs is passed on point for point, so it is compared exactly and not by
    // cyclic order.
    EXPECT_EQ(xy[2], polygon[1]);

    TpolyXyValues pieces;
    // This form takes the doubled segments as given. Dropping 3 and 9 leaves points 0 to 3, 4 to 9
    // and 10 to 12; the ring closes at point 0, so the first and last parts belong to one square
    // and two pieces result.
    man.SelfJoin(corridor, pieces, TiList{3, 9});
    EXPECT_EQ(pieces, (TpolyXyValues{xy[0], xy[1]}));
}

// The joins read the caller's tolerance and leave it as they found it, however they end.
TEST_F(GeomTest, JoinsKeepTheCallersTolerance) {
    // Differs from the usual 1e-6, so a call that reset the tolerance to that value would be
    // noticed.
    TequalityGuard tolerance(0.001);
    // The calls end in different ways: nothing shared with and without the bounds check, a ring
    // used up entirely, polygons whose bounds are apart, and self-joins that find no pairs.
    Txyvalues ring = square(0, 0, 1);
    man.Join(ring, square(5, 0, 1), true);
    man.Join(ring, square(5, 0, 1), false);
    Txyvalues hole = reversed(square(1, 1, 1));
    man.Join(hole, square(1, 1, 1), true);
    TpolyXyValues polygon = {square(0, 0, 3), reversed(square(1, 1, 1))};
    man.Join(polygon, {square(5, 0, 1), square(7, 0, 1)}, true, false);
    TpolyXyValues pieces;
    man.SelfJoin(ring, pieces);
    man.SelfJoin(polygon, pieces);
    EXPECT_EQ(trig->equality, 0.001);
}

// A listed segment ends the open piece with its first point; one unlisted segment between
// two listed ones is a piece of its own.
TEST_F(GeomTest, SelfJoinOfAListCutsAtTheListedSegments) {
    // An open chain, so the first and last pieces are not linked as they are for a ring.
    const Txyvalues chain = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}};
    TpolyXyValues pieces;
    man.SelfJoin(chain, pieces, TiList{1, 3});
    // Segments 1 and 3 go, leaving points 0 to 1, 2 to 3 and 4 to 5.
    EXPECT_EQ(pieces, (TpolyXyValues{{{0, 0}, {1, 0}}, {{2, 1}, {3, 0}}, {{4, 1}, {5, 0}}}));
    man.SelfJoin(chain, pieces, TiList{4});
    EXPECT_EQ(pieces, (TpolyXyValues{{{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 1}}}));  // no one-point piece
}
