/*
 * Pins down how two line segments, and then whole chains and rings of them, are found to cross,
 * touch or coincide. The first tests build a TlinesIntersect from four points and read its
 * answers; the later ones go through the TpolyIntersect that man holds. That object keeps the
 * outcome of its latest call in results, resultsXY, cutB and overlaps, and the inserting and
 * breaking calls work from these, so they have to follow an intersects call on the same chains. A
 * position on a chain is the segment's index plus the fraction along that segment: 2.5 is the
 * middle of segment 2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/i_base_trig.h"
#include "foundation/testing/report_recorder.h"
#include "geom_fixture.h"
#include "geometry/i_Geom_intersect.h"

namespace {

// Segment 1 runs from p1 to p2 and segment 2 from p3 to p4. Only coordinates are set, so the snap
// distance stays at its default, which the table below counts on.
TlinesIntersect segments(xyrec p1, xyrec p2, xyrec p3, xyrec p4) {
    TlinesIntersect li;
    li.setx1(p1.x), li.sety1(p1.y), li.setx2(p2.x), li.sety2(p2.y);
    li.setx3(p3.x), li.sety3(p3.y), li.setx4(p4.x), li.sety4(p4.y);
    return li;
}

struct PairCase {
    const char* name;
    xyrec p1, p2, p3, p4;
    bool crosses;
    // Fractions along segment 1 and segment 2. In rows that do not cross, the zeros are mere
    // fillers.
    double u1, u2;  // checked when crosses
    // As the rows have it, congruent needs the same direction, endtoend also accepts the reverse,
    // and overlaps wants one segment to lie within the other: 5..15 against 0..10 is no overlap
    // here.
    bool congruent, endtoend, overlaps;
};

}  // namespace

TEST_F(GeomTest, SegmentPairTable) {
    // Many rows sit just either side of the snap distance of 0.0001. An upright at x = 10.00005 is
    // 0.00005 past the end of 0..10, so the raw fraction 1.000005 is expected back as exactly 1.
    // The rows near 1e7 repeat this where doubles are coarser. Collinear segments that share one
    // end do not count as crossing, although the same ends at a right angle do.
    const PairCase cases[] = {
        {"proper X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, 0.5, 0.5, false, false, false},
        {"end to end", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true, 1, 0, false, false, false},
        {"within snap beyond the end", {0, 0}, {10, 0}, {10.00005, -5}, {10.00005, 5}, true, 1, 0.5, false, false,
         false},
        {"short of the other by less than snap", {0, 0}, {10, 0}, {5, 5}, {5, 0.00005}, true, 0.5, 1, false, false,
         false},
        {"miss", {0, 0}, {10, 0}, {5, 5}, {5, 0.01}, false, 0, 0, false, false, false},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, 0, 0, false, false, false},
        {"identical", {0, 0}, {10, 0}, {0, 0}, {10, 0}, true, 0, 1, true, true, true},
        {"reversed", {0, 0}, {10, 0}, {10, 0}, {0, 0}, true, 1, 0, false, true, true},
        {"second strictly inside", {0, 0}, {10, 0}, {2, 0}, {6, 0}, false, 0, 0, false, false, true},
        {"partly overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false, 0, 0, false, false, false},
        {"collinear end to end", {0, 0}, {10, 0}, {10, 0}, {20, 0}, false, 0, 0, false, false, false},
        // Wholly to one side of the other's line, the nearer end just beyond snap or just within.
        {"beside by a little more than snap", {0, 0.00011}, {10, 0.0003}, {0, 0}, {10, 0}, false, 0, 0, false, false,
         false},
        {"beside within snap at one end", {0, 0.00009}, {10, 3}, {0, 0}, {10, 0}, true, 0, 0, false, false, false},
        {"far out, within snap beyond the end", {1e7, 1e7}, {1e7 + 10, 1e7}, {1e7 + 10.00005, 1e7 - 5},
         {1e7 + 10.00005, 1e7 + 5}, true, 1, 0.5, false, false, false},
        {"far out, beyond snap", {1e7, 1e7}, {1e7 + 10, 1e7}, {1e7 + 10.0002, 1e7 - 5}, {1e7 + 10.0002, 1e7 + 5},
         false, 0, 0, false, false, false},
        {"second of no length on the first", {0, 0}, {10, 0}, {5, 0}, {5, 0}, false, 0, 0, false, false, true},
        {"second of no length beside the first", {0, 0}, {10, 0}, {5, 1}, {5, 1}, false, 0, 0, false, false, false},
    };
    for (const PairCase& c : cases) {
        TlinesIntersect li = segments(c.p1, c.p2, c.p3, c.p4);
        // The near-miss rows are written for this value; with another snap distance their
        // expectations would no longer hold.
        EXPECT_DOUBLE_EQ(li.snap, 0.0001);
        EXPECT_EQ(li.intersects(), c.crosses) << c.name;
        EXPECT_EQ(li.congruent(), c.congruent) << c.name;
        EXPECT_EQ(li.endtoend(), c.endtoend) << c.name;
        EXPECT_EQ(li.overlaps(), c.overlaps) << c.name;
        // Without a crossing the fractions have no expected value.
        if (!c.crosses) continue;
        EXPECT_EQ(li.U1(), c.u1) << c.name;  // snapped values are exact
        // U2 may carry rounding, so it gets a small margin where U1 is compared exactly.
        EXPECT_NEAR(li.U2(), c.u2, 1e-12) << c.name;
    }
}

TEST_F(GeomTest, SegmentPairCrossingPointAndOverlapFractions) {
    TlinesIntersect li = segments({0, 0}, {10, 10}, {0, 10}, {10, 0});
    ASSERT_TRUE(li.intersects());
    EXPECT_DOUBLE_EQ(li.x0(), 5);
    EXPECT_DOUBLE_EQ(li.y0(), 5);

    double u1a = 0, u1b = 0, u2a = 0, u2b = 0;
    li = segments({0, 0}, {10, 0}, {2, 0}, {6, 0});
    // The result is dropped because this pair overlaps without crossing: the table expects false
    // for the same points.
    li.intersects();
    li.getOverlap(u1a, u1b, u2a, u2b);
    // The first pair places segment 2 on segment 1: 2/10 and 6/10. The second places segment 1 on
    // segment 2, which starts at 2 and is 4 long: (0 - 2)/4 = -0.5 and (10 - 2)/4 = 2. Fractions
    // outside 0..1 are therefore valid and must not be clamped.
    EXPECT_DOUBLE_EQ(u1a, 0.2);
    EXPECT_DOUBLE_EQ(u1b, 0.6);
    EXPECT_DOUBLE_EQ(u2a, -0.5);
    EXPECT_DOUBLE_EQ(u2b, 2);

    li = segments({0, 0}, {10, 0}, {10, 0}, {0, 0});
    li.intersects();
    li.getOverlap(u1a, u1b, u2a, u2b);
    // With segment 2 reversed the first pair still rises along segment 1, while the second pair
    // tells the direction: segment 1 starts at fraction 1 of segment 2 and ends at 0.
    EXPECT_EQ((Tdlist{u1a, u1b, u2a, u2b}), (Tdlist{0, 1, 1, 0}));
}

// Bearings are in radians, zero along positive y and growing clockwise, so positive x gives pi/2
// and negative x gives -pi/2.
TEST_F(GeomTest, SegmentPairBearingsFollowTheirSegments) {
    TlinesIntersect li = segments({0, 0}, {0, 10}, {0, 0}, {10, 0});
    EXPECT_DOUBLE_EQ(li.angle1(), 0);
    EXPECT_DOUBLE_EQ(li.angle2(), std::numbers::pi / 2);
    li.setx2(-10);  // now due west-north-west
    li.sety2(0);
    // Both angles were read before the setters ran, so a bearing kept from the old coordinates
    // would show here as 0. Segment 2 was not touched and has to keep its own.
    EXPECT_DOUBLE_EQ(li.angle1(), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(li.angle2(), std::numbers::pi / 2);
}

TEST_F(GeomTest, SegmentPairTeeJunctionAndDistance) {
    // A tee is an end of one segment lying on the other, whichever of the two is given first. An
    // offset of 1e-8 still counts, 0.001 does not.
    EXPECT_TRUE(segments({0, 0}, {10, 0}, {5, 0}, {5, 5}).TeeJunction());
    EXPECT_TRUE(segments({5, 1e-8}, {5, 5}, {0, 0}, {10, 0}).TeeJunction());
    EXPECT_FALSE(segments({0, 0}, {10, 0}, {5, 0.001}, {5, 5}).TeeJunction());

    TlinesIntersect li = segments({0, 0}, {10, 0}, {4, 3}, {20, 3});
    // The closest points are read after Distance(), the a pair lying on segment 1 and the b pair
    // on segment 2. Point 2 is also 3 away from segment 2, at (10, 3), but the pair through point
    // 3 is the one expected.
    EXPECT_DOUBLE_EQ(li.Distance(), 3);
    EXPECT_DOUBLE_EQ(li.closestXa, 4);  // point 3 projected on segment 1
    EXPECT_DOUBLE_EQ(li.closestYb, 3);

    li = segments({0, 0}, {1, 1}, {4, 5}, {5, 9});  // no projection falls on the other segment
    // With no projection to use, the nearest ends decide: (1, 1) to (4, 5) is 3 across and 4 up,
    // hence 5.
    EXPECT_DOUBLE_EQ(li.Distance(), 5);
    EXPECT_EQ((Tdlist{li.closestXa, li.closestYa, li.closestXb, li.closestYb}), (Tdlist{1, 1, 4, 5}));
}

TEST_F(GeomTest, SegmentAgainstChainRecordsACrossingAtAVertexOnce) {
    TpolyIntersect& pi = *man.polyIntersect;
    const Txyvalues b = {{0, 0}, {5, 0}, {10, 0}};
    // The probe passes through vertex 1, which is both the end of segment 0 and the start of
    // segment 1. Both spell position 1 on the chain, and the crossing must be recorded a single
    // time.
    ASSERT_TRUE(pi.intersects(5, -5, 5, 5, b));
    ASSERT_EQ(pi.results.size(), 1u);
    // In a result, x is the position along the first operand and y the position along the second.
    EXPECT_DOUBLE_EQ(pi.results[0].x, 0.5);
    EXPECT_DOUBLE_EQ(pi.results[0].y, 1);
    EXPECT_EQ(pi.cutB, Tdlist{1});
    EXPECT_EQ(pi.resultsXY, (Txyvalues{{5, 0}}));
    EXPECT_FALSE(pi.intersects(5, 5, 5, 5, b));  // a probe of no length
}

TEST_F(GeomTest, ExcludeEndsDropsCrossingsNearSegmentEnds) {
    TpolyIntersect& pi = *man.polyIntersect;
    const Txyvalues nearEnd = {{9.995, -1}, {9.995, 1}};  // at 0.9995 along the probe
    const Txyvalues nearStart = {{0.002, -1}, {0.002, 1}};  // at 0.0002
    EXPECT_TRUE(pi.intersects(0, 0, 10, 0, nearEnd));
    // The flag is state of pi and not an argument, so it holds for the following calls until it is
    // cleared at the end of the test.
    pi.excludeends = true;
    EXPECT_FALSE(pi.intersects(0, 0, 10, 0, nearEnd));
    // The margins at the two ends differ: 0.0005 before the end is dropped above, while 0.0002
    // after the start is kept.
    ASSERT_TRUE(pi.intersects(0, 0, 10, 0, nearStart));
    EXPECT_NEAR(pi.results[0].x, 0.0002, 1e-12);
    pi.excludeends = false;
}

TEST_F(GeomTest, SegmentAgainstChainCanLeaveOutTheChainEnds) {
    TpolyIntersect& pi = *man.polyIntersect;
    const Txyvalues chain = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // Crossing the chain at its first vertex, at its last vertex and through its middle.
    EXPECT_TRUE(pi.intersects(-5, 0, 5, 0, chain));
    // The last argument leaves out crossings at the chain's first and last vertex. It concerns the
    // chain, whereas excludeends above concerned the ends of the probe.
    EXPECT_FALSE(pi.intersects(-5, 0, 5, 0, chain, true));
    EXPECT_FALSE(pi.intersects(5, 0, 15, 0, chain, true));
    ASSERT_TRUE(pi.intersects(5, 5, 5, 15, chain, true));
    // Halfway along segment 1, the top side from (0, 10) to (10, 10).
    EXPECT_DOUBLE_EQ(pi.results[0].y, 1.5);
}

TEST_F(GeomTest, SegmentOfAChainAgainstTheRest) {
    TpolyIntersect& pi = *man.polyIntersect;
    const Txyvalues eight = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
    // The number picks a segment of the chain to test against the others. Segment 0 crosses
    // segment 2 at (5, 5), and its shared vertices with segments 1 and 3 are not reported.
    ASSERT_TRUE(pi.intersects(0, eight));
    ASSERT_EQ(pi.results.size(), 1u);
    EXPECT_EQ(pi.results[0], (xyzrec{0.5, 2.5, 0}));
    // Segment 0 of the closed ring touches its last segment at vertex 0: that one is skipped.
    const Txyvalues square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    EXPECT_FALSE(pi.intersects(0, square));
    // Segment 1 meets its neighbours at both ends, and such shared vertices are no crossings
    // either.
    EXPECT_FALSE(pi.intersects(1, square));
}

TEST_F(GeomTest, SegmentAndChainAgainstRingsTellTheRing) {
    TpolyIntersect& pi = *man.polyIntersect;
    const TpolyXyValues polygon = {square(0, 0, 10), reversed(square(4, 4, 2))};
    ASSERT_TRUE(pi.intersects(-1, 5, 11, 5, polygon));
    ASSERT_EQ(pi.results.size(), 4u);
    Tdlist rings;
    // The z of a result is the index of the ring that was hit. Along y = 5 the probe meets the
    // outer ring at x = 0, the hole at 4 and 6, and the outer ring again at 10.
    for (const xyzrec& r : pi.results) rings.push_back(r.z);
    EXPECT_EQ(rings, (Tdlist{0, 1, 1, 0}));  // in order along the probe

    // The bend at (5, 5) lies inside the hole, so two crossings fall on each segment. The first is
    // 1 unit along a segment of length 6, thus 1/6; the last is 5 units along segment 1, thus 1 +
    // 5/6.
    const Txyvalues chain = {{-1, 5}, {5, 5}, {5, 11}};
    ASSERT_TRUE(pi.intersects(chain, polygon));
    ASSERT_EQ(pi.results.size(), 4u);
    EXPECT_DOUBLE_EQ(pi.results[0].x, 1.0 / 6);
    EXPECT_DOUBLE_EQ(pi.results[3].x, 1 + 5.0 / 6);
    EXPECT_EQ(pi.results[3].z, 0);
}

TEST_F(GeomTest, ChainAgainstChainWithItsEndsExcluded) {
    TpolyIntersect& pi = *man.polyIntersect;
    const Txyvalues a = {{5, 0}, {5, 20}};  // starts on b's first segment
    const Txyvalues b = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    ASSERT_TRUE(pi.intersects(a, b));
    // One at a's start, position 0, and one where a passes y = 10, halfway along its length.
    // Excluding the ends removes the first.
    EXPECT_EQ(pi.results.size(), 2u);
    pi.excludeends = true;
    ASSERT_TRUE(pi.intersects(a, b));
    // Later calls read the same flag, so a call that alters it while working has to put it back.
    EXPECT_TRUE(pi.excludeends);  // restored
    ASSERT_EQ(pi.results.size(), 1u);
    EXPECT_DOUBLE_EQ(pi.results[0].x, 0.5);
    EXPECT_EQ(pi.cutB.size(), 2u);  // the removal touches results alone
    pi.excludeends = false;
}

TEST_F(GeomTest, CoincidingSegmentsRecordTheirEnds) {
    TpolyIntersect& pi = *man.polyIntersect;
    // The same stretch run in opposite directions has no single crossing point. It gives one entry
    // in overlaps, and its two ends go into results in order along the first chain: position 0
    // there is position 1 on the other.
    ASSERT_TRUE(pi.intersects(Txyvalues{{0, 0}, {10, 0}}, Txyvalues{{10, 0}, {0, 0}}));
    ASSERT_EQ(pi.overlaps.size(), 1u);
    EXPECT_EQ(pi.overlaps[0].x2, 10);
    ASSERT_EQ(pi.results.size(), 2u);
    EXPECT_EQ(pi.results[0], (xyzrec{0, 1, 0}));
    EXPECT_EQ(pi.results[1], (xyzrec{1, 0, 0}));
    EXPECT_EQ(pi.resultsXY, (Txyvalues{{0, 0}, {10, 0}}));
}

TEST_F(GeomTest, InsertResultsPutsCrossingsIntoBothChains) {
    TpolyIntersect& pi = *man.polyIntersect;
    Txyvalues a = {{0, 0}, {10, 10}, {20, 0}};
    Txyvalues b = {{0, 5}, {20, 5}};
    ASSERT_TRUE(pi.intersects(a, b));
    // Both chains are changed in place. The recorded positions 0.5 and 1.5 count the segments of
    // the chain before insertion; once (5, 5) is in, the old vertex 1 has become vertex 2, so the
    // second position must still be taken by the old numbering.
    pi.insertresults(a, b);
    EXPECT_EQ(a, (Txyvalues{{0, 0}, {5, 5}, {10, 10}, {15, 5}, {20, 0}}));
    EXPECT_EQ(b, (Txyvalues{{0, 5}, {5, 5}, {15, 5}, {20, 5}}));

    // A crossing on a vertex inserts nothing.
    Txyvalues c = {{0, 0}, {5, 0}, {10, 0}};
    ASSERT_TRUE(pi.intersects(Txyvalues{{5, -5}, {5, 5}}, c));
    // With one argument the chain is the second operand of the preceding call, here c.
    pi.insertresults(c);
    EXPECT_EQ(c.size(), 3u);
    double x = 0, y = 0;
    // Turns recorded cut 0 back into a point on the chain: position 1 is the vertex (5, 0).
    pi.getCut(c, 0, x, y);
    EXPECT_EQ((xyrec{x, y}), (xyrec{5, 0}));
}

TEST_F(GeomTest, BreakLinesAtTheirCrossings) {
    TpolyIntersect& pi = *man.polyIntersect;
    const Txyvalues a = {{0, 0}, {10, 10}, {20, 0}};
    // Runs from right to left, so its cuts come in the opposite order to those on a: x = 15 is at
    // 0.25 and x = 5 at 0.75.
    const Txyvalues b = {{20, 5}, {0, 5}};
    ASSERT_TRUE(pi.intersects(a, b));
    TpolyXyValues pieces;
    pi.breakLine(a, pieces);
    EXPECT_EQ(pieces, (TpolyXyValues{{{0, 0}, {5, 5}}, {{5, 5}, {10, 10}, {15, 5}}, {{15, 5}, {20, 0}}}));
    // The second operand has its own call, since its cut positions are other than the first's. The
    // pieces from the call before are replaced, not added to.
    pi.breakLineB(b, pieces);
    EXPECT_EQ(pieces, (TpolyXyValues{{{20, 5}, {15, 5}}, {{15, 5}, {5, 5}}, {{5, 5}, {0, 5}}}));
}

TEST_F(GeomTest, PolysIntersectNodesTwoSets) {
    TpolyIntersect& pi = *man.polyIntersect;
    TpolyXyValues across = {{{0, 3}, {10, 3}}, {{0, 6}, {10, 6}}};
    TpolyXyValues down = {{{3, 0}, {3, 10}}, {{6, 0}, {6, 10}}, {{20, 0}, {20, 10}}};
    TpolyXyValues noded;
    ASSERT_TRUE(pi.polysIntersect(across, down, noded));
    // Each of the four crossing lines in three pieces, the far line whole.
    ASSERT_EQ(noded.size(), 13u);
    for (const Txyvalues& piece : noded) {
        ASSERT_EQ(piece.size(), 2u);
        for (const xyrec& end : piece) {
            // A piece may end at an original line end, on x or y of 0 or 10, or at one of the four
            // crossings. The far line at x = 20 passes through its y values.
            const bool onGrid = end.x == 0 || end.x == 10 || end.y == 0 || end.y == 10 ||
                                ((end.x == 3 || end.x == 6) && (end.y == 3 || end.y == 6));
            EXPECT_TRUE(onGrid) << end.x << " " << end.y;
        }
    }
    TpolyXyValues apart = {{{0, 0}, {1, 0}}}, other = {{{0, 5}, {1, 5}}};
    EXPECT_FALSE(pi.polysIntersect(apart, other, noded));
}

TEST_F(GeomTest, SpaghettiNodesASetAgainstItself) {
    TpolyIntersect& pi = *man.polyIntersect;
    TpolyXyValues lines = {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, {{0, 2}, {10, 2}}, {{50, 50}, {60, 50}}};
    // A copy, because spaghetti rewrites its argument and the lines are needed whole for the
    // second call.
    TpolyXyValues inserted = lines;
    // False adds the crossings as vertices and keeps each line in one piece; true, further down,
    // cuts the lines there.
    pi.spaghetti(inserted, false);
    EXPECT_EQ(inserted[0], (Txyvalues{{0, 0}, {2, 2}, {5, 5}, {10, 10}}));
    EXPECT_EQ(inserted[2], (Txyvalues{{0, 2}, {2, 2}, {8, 2}, {10, 2}}));
    EXPECT_EQ(inserted[3], lines[3]);

    pi.spaghetti(lines, true);
    // Crossings at (5, 5), (2, 2) and (8, 2): three pieces for each crossed line.
    ASSERT_EQ(lines.size(), 10u);
    for (const Txyvalues& piece : lines) {
        ASSERT_GE(piece.size(), 2u);
        // A crossing inside a piece would mean that a cut was missed.
        EXPECT_FALSE(man.selfCuts(piece));
    }
    // The pieces of one line stay together and in order: the first line fills entries 0 to 2, its
    // middle piece running from (2, 2) to (5, 5).
    EXPECT_EQ(lines[0], (Txyvalues{{0, 0}, {2, 2}}));
    EXPECT_EQ(lines[2], (Txyvalues{{5, 5}, {10, 10}}));
}

TEST_F(GeomTest, SelfCrossingsOfAChain) {
    TpolyIntersect& pi = *man.polyIntersect;
    // The point where a ring closes is not a self-crossing.
    EXPECT_FALSE(pi.selfCuts(square(0, 0, 10)));
    const Txyvalues eight = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
    ASSERT_TRUE(pi.selfCuts(eight));
    // The chain passes (5, 5) twice, so there is a result for each pass, at 0.5 and 2.5, with x
    // and y alike, but a single entry in resultsXY.
    ASSERT_EQ(pi.results.size(), 2u);
    EXPECT_EQ(pi.results[0], (xyzrec{0.5, 0.5, 0}));
    EXPECT_EQ(pi.results[1], (xyzrec{2.5, 2.5, 0}));
    EXPECT_EQ(pi.resultsXY, (Txyvalues{{5, 5}}));
    TpolyXyValues lines;
    ASSERT_TRUE(pi.selfCuts(eight, lines));
    // Cutting at both passes gives the part before, the closed loop from (5, 5) back to itself,
    // and the part after.
    EXPECT_EQ(lines, (TpolyXyValues{{{0, 0}, {5, 5}}, {{5, 5}, {10, 10}, {10, 0}, {5, 5}}, {{5, 5}, {0, 10}, {0, 0}}}));
    EXPECT_FALSE(pi.selfCuts(Txyvalues{{0, 0}, {1, 1}, {2, 0}}));
}

TEST_F(GeomTest, DebugShowsCandidatesUntilACrossingIsRecorded) {
    // Has to exist before the call whose reports it counts.
    TreportRecorder recorder;
    TpolyIntersect& pi = *man.polyIntersect;
    const Txyvalues chain = {{5, -5}, {5, 5}, {6, 5}, {6, -5}};
    man.debug = true;
    ASSERT_TRUE(pi.intersects(0, 0, 10, 0, chain));
    // The call itself switches debug off once a crossing is recorded, so the second crossing, at x
    // = 6, adds no report.
    EXPECT_FALSE(man.debug);
    EXPECT_EQ(recorder.reports.size(), 2u);  // the first candidate and its crossing
    pi.intersects(0, 0, 10, 0, chain);
    EXPECT_EQ(recorder.reports.size(), 2u);
}

// A chain test of few segment pairs tries them all; with a far ring beside the second operand
// the pairs are many and go through the runs: both ways give the same crossings.
TEST_F(GeomTest, AChainTestOfFewPairsFindsWhatTheRunsFind) {
    struct Tcase {
        const char* name;
        Txyvalues a, b;
    };
    const std::vector<Tcase> cases = {
        {"crossing zigzags", {{0, 0}, {4, 4}, {8, 0}, {12, 4}}, {{0, 3}, {12, 1}}},
        {"touching at a vertex", {{0, 0}, {5, 5}, {10, 0}}, {{5, 5}, {5, 10}, {0, 10}}},
        {"sharing an end", {{0, 0}, {5, 0}, {5, 5}}, {{5, 5}, {10, 5}}},
        {"collinear overlap", {{0, 0}, {10, 0}, {10, 5}}, {{5, 0}, {15, 0}}},
        {"coinciding both ways", {{0, 0}, {10, 0}, {20, 0}}, {{20, 0}, {10, 0}, {0, 0}}},
        {"a segment of no length", {{0, 0}, {3, 3}, {3, 3}, {6, 0}}, {{0, 2}, {6, 2}}},
        {"crossings at the first chain's ends", {{5, 0}, {5, 10}, {8, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"a closed ring", {{0, 0}, {0, 6}, {6, 6}, {6, 0}, {0, 0}}, {{-1, 3}, {7, 3}, {3, 8}}},
        {"near without meeting", {{0, 0}, {10, 0}, {20, 0}}, {{0, 0.05}, {20, 0.05}}},
        {"far apart", {{0, 0}, {1, 1}, {2, 0}}, {{50, 50}, {60, 60}}},
    };
    Txyvalues far;
    // A zigzag of 79 segments from x = 10000 on, far from the coordinates of the cases: it adds
    // pairs to examine but no crossings.
    for (int k = 0; k < 80; ++k) far.push_back({1e4 + k, (k % 2) * 1.0});
    TpolyIntersect& pi = *man.polyIntersect;
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.name);
        // The single chain is wrapped as a polygon so that both calls take the same overload. In
        // the second call it stays ring 0, which keeps the z values equal too.
        const bool few = pi.intersects(c.a, TpolyXyValues{c.b});
        // Copies, because the next call overwrites what pi holds.
        const Txyzvalues results = pi.results;
        const Txyvalues points = pi.resultsXY;
        const Tdlist cuts = pi.cutB;
        const std::size_t overlaps = pi.overlaps.size();
        EXPECT_EQ(pi.intersects(c.a, TpolyXyValues{c.b, far}), few);
        EXPECT_EQ(pi.results, results);
        EXPECT_EQ(pi.resultsXY, points);
        EXPECT_EQ(pi.cutB, cuts);
        EXPECT_EQ(pi.overlaps.size(), overlaps);
    }
}

// Crossings are found along the chain, here from right to left along the probe, and recorded
// in ascending position along the probe; of two at one position (the chain comes back through
// its first crossing), the one found first. Few crossings and many.
TEST_F(GeomTest, CrossingsFoundOutOfOrderAreRecordedAlongTheProbe) {
    TpolyIntersect& pi = *man.polyIntersect;
    for (const int count : {1, 5, 31, 32, 40}) {
        SCOPED_TRACE(count);
        // Upright segments across y = 0 at x = 119 - 2k (segment 2k of the chain), joined
        // along y = 1 and y = -1, then back along one of them to cross at x = 119 again.
        Txyvalues b;
        double side = 1;
        for (int k = 0; k < count; ++k, side = -side) {
            b.push_back({119.0 - 2 * k, side});
            b.push_back({119.0 - 2 * k, -side});
        }
        // Repeats the crossing at x = 119 at chain position 2 * count + 0.5, which must not appear
        // in the expected lists. With a count of 1 the chain is already at x = 119, so the joining
        // segment has no length.
        b.push_back({119, side});
        b.push_back({119, -side});
        // The length 128 is a power of two, so fractions such as 119/128 are exact and the lists
        // can be compared without a margin.
        ASSERT_TRUE(pi.intersects(0, 0, 128, 0, b));
        Txyzvalues expected;
        Txyvalues points;
        Tdlist cuts;
        // Counts down because x grows as k falls: with a count of 5 the first result is x =
        // 111/128 at chain position 8.5.
        for (int k = count; k-- > 0;) {
            expected.push_back({(119.0 - 2 * k) / 128, 2 * k + 0.5, 0});
            points.push_back({119.0 - 2 * k, 0});
        }
        // The cuts rise along the chain instead, from 0.5 upward, so their order is the reverse of
        // the results here.
        for (int k = 0; k < count; ++k) cuts.push_back(2 * k + 0.5);
        EXPECT_EQ(pi.results, expected);
        EXPECT_EQ(pi.resultsXY, points);
        EXPECT_EQ(pi.cutB, cuts);
    }
}
