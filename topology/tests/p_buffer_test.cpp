// Outlines of merged polygons, the offset kernel and the zones of whole layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"
#include "geometry/i_Geom_runs.h"
#include "topology/p_buffer.h"
#include "topology/tests/topology_fixture.h"

namespace {

// Radians in one degree, so that steps and bearings below can be written in degrees: 4 * kDegree
// is about 0.0698.
constexpr double kDegree = std::numbers::pi / 180;

// Adds signed ring areas, so a hole counts as a subtraction only if it winds against its outer
// ring. A clockwise square of side 30 with a reversed hole of side 20 gives 900 - 400 = 500.
double polygonArea(TpolyXyView rings) {
    double area = 0;
    for (const Txyvalues& ring : rings) area += ringArea(ring);
    return area;
}

// The area of a regular polygon of n sides inscribed in a circle of radius r.
double inscribed(double r, int n) { return 0.5 * n * r * r * std::sin(2 * std::numbers::pi / n); }

// The ends of the segment count, not just the endless line through it: the caps of a stadium are
// expected at the full width from it.
double distanceToSegment(const xyrec& q, const xyrec& a, const xyrec& b) {
    return trig->DistanceTo(q.x, q.y, a.x, a.y, b.x, b.y);
}

// Ties one source layer, one result layer and one Tbuffer2 together. The buffer keeps its settings
// and its lines between calls within a test, so a test that calls it more than once has to set
// again whatever must differ.
class BufferZonesTest : public TopologyTest {
protected:
    // zones is declared before buffer and so destroyed after it; the pointer that SetUp stores in
    // buffer.g1 never outlives the layer it points to.
    TgobArray source, zones;
    Tbuffer2 buffer;

    void SetUp() override {
        TopologyTest::SetUp();
        buffer.g1 = &zones;
    }
    // Areas in the order of the zones in the layer, holes subtracted. Tests that don't depend on
    // that order sort the result first.
    std::vector<double> zoneAreas() const {
        std::vector<double> areas;
        for (int i = 0; i < zones.getcount(); ++i) areas.push_back(polygonArea(zones.getItem(i)->xy));
        return areas;
    }
};

// --- outlines ---

TEST_F(BufferZonesTest, TwoSquaresSharingASideGiveOneRectangleWithPiecesFromBoth) {
    addPolygon(source, {square(0, 0, 10)});
    addPolygon(source, {square(10, 0, 10)});
    addPolygon(source, {square(50, 50, 5)});  // touches nothing: its whole ring is a piece
    TPolyOutline outline;
    // trig lives outside the outline, so a tolerance that Make changed and did not put back would
    // alter every later comparison.
    const double before = trig->equality;
    outline.Make(source);
    EXPECT_EQ(trig->equality, before);
    ASSERT_EQ(outline.results.size(), 2u);
    // The order of the two results is left open: the larger area is the rectangle (200), the
    // smaller the lone square (25).
    double rectangle = 0;
    for (const TpolyXyValues& polygon : outline.results) {
        ASSERT_EQ(polygon.size(), 1u);
        rectangle = std::max(rectangle, ringArea(polygon[0]));
    }
    EXPECT_NEAR(rectangle, 200, 1e-9);
    EXPECT_EQ(outline.lines.size(), outline.lineIds.size());
    // Indexed by the ids in lineIds, which number the source polygons in the order added: 0 and 1
    // are the squares that share a side, 2 the one apart.
    std::vector<int> owners(3, 0);
    double length = 0;
    for (std::size_t n = 0; n < outline.lines.size(); ++n) {
        ++owners[static_cast<std::size_t>(outline.lineIds[n])];
        // Only pieces of the two joined squares are measured. The rectangle of 20 by 10 has a
        // perimeter of 60; the shared side would add 10 for each square that kept it.
        if (outline.lineIds[n] < 2) length += sharedToolbox().linelength(outline.lines[n]);
    }
    EXPECT_GT(owners[0], 0);
    EXPECT_GT(owners[1], 0);
    EXPECT_EQ(owners[2], 1);
    EXPECT_NEAR(length, 60, 1e-9);  // the shared side is in no piece
    // Runs after Make because it works on the pieces Make left: ownerIDs gets one entry for each
    // entry of lines.
    outline.initOwnerIds();
    ASSERT_EQ(outline.ownerIDs.size(), outline.lines.size());
    for (std::size_t n = 0; n < outline.lines.size(); ++n) EXPECT_GE(outline.ownerIDs[n], 0);
}

// --- the kernel ---

TEST_F(BufferZonesTest, APointGivesAClosedRingOf91PointsAtTheWidth) {
    buffer.bufwidth = 10;
    buffer.cnt = 1;
    buffer.makePoint(5, 7);
    ASSERT_EQ(buffer.lines.size(), 1u);
    const Txyvalues& ring = buffer.lines[0];
    // 360 degrees in steps of 4 make 90 vertices, and the first is repeated to close the ring.
    ASSERT_EQ(ring.size(), 91u);
    EXPECT_NEAR(ring.front().x, ring.back().x, 1e-9);
    EXPECT_NEAR(ring.front().y, ring.back().y, 1e-9);
    for (const xyrec& q : ring) EXPECT_NEAR(trig->getdistance(q.x, q.y, 5, 7), 10, 1e-9);
}

// The vertices of the offset of the segment (0, 0)-(100, 0) that lie on its end arcs.
std::vector<xyrec> arcVertices(const Txyvalues& outline) {
    // The offsets of the straight sides have x between 0 and 100, so only cap vertices lie beyond.
    // The margin of 1e-9 also leaves out the points where a cap joins a side, at x = 0 and x =
    // 100.
    std::vector<xyrec> arcs;
    for (const xyrec& q : outline)
        if (q.x < -1e-9 || q.x > 100 + 1e-9) arcs.push_back(q);
    return arcs;
}

// Drives the kernel by hand, without execute, for a single line and the first zone. The result is
// empty unless exactly one outline comes out, so callers check the size before they use its
// points.
Txyvalues stadium(Tbuffer2& buffer, const Txyvalues& line) {
    buffer.bufferType = 1;
    buffer.bufwidth = 10;
    buffer.cnt = 1;
    // original and buffers run in parallel, one width for each source chain. Both are filled
    // before the corners are resolved, since offsets are tested against the source.
    buffer.original = {line};
    buffer.buffers = {10};
    // makeLines leaves the raw offset pieces in buffer.lines; findcorners then works on that same
    // list and leaves the joined outlines in it, so the two calls can't be swapped.
    buffer.makeLines(2, TpolyXyValues{line});
    buffer.findcorners(1);
    return buffer.lines.size() == 1 ? buffer.lines[0] : Txyvalues{};
}

TEST_F(BufferZonesTest, ATwoPointLineGivesAStadiumWithArcVerticesOnWholeMultiplesOfTheStep) {
    const Txyvalues outline = stadium(buffer, {{0, 0}, {100, 0}});
    ASSERT_GE(outline.size(), 4u);
    EXPECT_TRUE(sharedToolbox().closed(outline, 1e-6));
    for (const xyrec& q : outline) EXPECT_NEAR(distanceToSegment(q, {0, 0}, {100, 0}), 10, 1e-9);
    const std::vector<xyrec> arcs = arcVertices(outline);
    EXPECT_GE(arcs.size(), 2u * 43);  // up to 44 a cap: 180 degrees in steps of 4, ends excluded
    EXPECT_LE(arcs.size(), 2u * 44);
    for (const xyrec& q : arcs) {
        // The caps are centred on the ends of the segment, so the sign of x tells which centre a
        // vertex belongs to.
        const double cx = q.x < 0 ? 0 : 100;
        // Bearing clockwise from the y axis, counted in steps of 4 degrees. A vertex at 88 degrees
        // gives 22; one at 90 would give 22.5 and fail, so arc vertices sit on a fixed grid of
        // angles rather than starting from the direction of the line.
        const double bearing = std::atan2(q.x - cx, q.y) / (4 * kDegree);
        EXPECT_NEAR(bearing, std::round(bearing), 1e-9) << q.x << ' ' << q.y;
    }
    // Both sides, straight, at y = 10 and y = -10.
    int above = 0, below = 0;
    // Each comparison adds 0 or 1. A straight side needs at least its two end points at the full
    // width.
    for (const xyrec& q : outline) above += std::fabs(q.y - 10) < 1e-9, below += std::fabs(q.y + 10) < 1e-9;
    EXPECT_GE(above, 2);
    EXPECT_GE(below, 2);
}

TEST_F(BufferZonesTest, AStepOfTwoDegreesDoublesTheArcVerticesAndRaisesTheTolerance) {
    const std::size_t atFour = arcVertices(stadium(buffer, {{0, 0}, {100, 0}})).size();
    // validcorner scales the distance by this factor, about 0.99746 at 4 degrees. The middle of a
    // chord between two arc vertices lies at cos(2 degrees), about 0.99939 of the width, so points
    // on a chord still pass as far enough away.
    EXPECT_DOUBLE_EQ(buffer.tolerance(), std::cos(4 * kDegree) * 0.9999);
    buffer.setMinStep(2 * kDegree);
    EXPECT_DOUBLE_EQ(buffer.tolerance(), std::cos(2 * kDegree) * 0.9999);
    const std::size_t atTwo = arcVertices(stadium(buffer, {{0, 0}, {100, 0}})).size();
    // Halving the step puts a new vertex into each of the 45 gaps of a cap: 44 + 45 = 89. For two
    // caps that is 178 against 88, or 2 * 88 + 2.
    EXPECT_EQ(atTwo, 2 * atFour + 2);  // 89 inner vertices a cap against 44
    // With the stadium's outline removed, the entry at 0 can only be the ring of the point: 360 /
    // 2 steps and the closing vertex, 181.
    buffer.lines.clear();
    buffer.makePoint(0, 0);
    EXPECT_EQ(buffer.lines.at(0).size(), 181u);
}

// NaN is among the values because it compares false with everything, so a test for step <= 0 alone
// would let it in. A refused step must leave both the step and the tolerance derived from it as
// they were.
TEST_F(BufferZonesTest, AStepNotAboveZeroIsRefused) {
    for (const double step : {0.0, -0.1, std::nan("")}) {
        buffer.setMinStep(step);
        EXPECT_DOUBLE_EQ(buffer.minStep(), 4 * kDegree);
        EXPECT_DOUBLE_EQ(buffer.tolerance(), std::cos(4 * kDegree) * 0.9999);
    }
}

TEST_F(BufferZonesTest, ARepeatedVertexIsSkippedAndGivesTheSameOffset) {
    const Txyvalues plain = stadium(buffer, {{0, 0}, {50, 0}, {100, 20}});
    const Txyvalues repeated = stadium(buffer, {{0, 0}, {0, 0}, {50, 0}, {50, 0}, {100, 20}});
    // stadium returns an empty chain when it fails, and two failures would otherwise pass as equal
    // offsets.
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(repeated.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // A segment of no length has no direction; dividing by its length would put NaN or
        // infinity into the offset.
        EXPECT_TRUE(std::isfinite(repeated[i].x) && std::isfinite(repeated[i].y));
        EXPECT_NEAR(repeated[i].x, plain[i].x, 1e-9);
        EXPECT_NEAR(repeated[i].y, plain[i].y, 1e-9);
    }
    EXPECT_TRUE(stadium(buffer, {{3, 3}, {3, 3}}).empty());  // no length, no direction: nothing
}

TEST_F(BufferZonesTest, AnInwardCornerSharperThanTheOffsetsCanMeetLeavesAClosedOutline) {
    // A thin wedge: inside, the offsets of its two long sides cross before they reach the tip.
    const Txyvalues wedge{{0, 0}, {10, 100}, {20, 0}, {0, 0}};
    // Kind 0 offsets to the inside. Each long side leans by atan(10 / 100), about 5.7 degrees, so
    // their offsets at 3 meet about 3 / sin(5.7 degrees) = 30 below the tip, near y = 70.
    buffer.bufferType = 0;
    buffer.bufwidth = 3;
    buffer.cnt = 1;
    buffer.original = {wedge};
    buffer.buffers = {3};
    buffer.makeLines(6, TpolyXyValues{wedge});
    // findcorners is not called here: makeLines alone has to deliver the ring closed and cut back
    // at the tip.
    ASSERT_EQ(buffer.lines.size(), 1u);
    const Txyvalues& inner = buffer.lines[0];
    EXPECT_TRUE(sharedToolbox().closed(inner, 1e-6));
    for (const xyrec& q : inner) EXPECT_GE(sharedToolbox().DistanceTo(q.x, q.y, wedge), 3 - 1e-6);
    // The wedge runs clockwise, which gives a positive area; a negative one would mean that the
    // offset had turned inside out.
    EXPECT_GT(ringArea(inner), 0);
}

TEST_F(BufferZonesTest, WithoutACrossingOrAValidClosedStartNoOffsetSurvives) {
    // An open piece whose ends meet nothing.
    buffer.bufwidth = 1;
    // The state is set by hand in place of makeLines: one source line and one open piece that
    // crosses nothing, so there is no ring to build and the list must end up empty.
    buffer.original = {{{0, 0}, {10, 0}}};
    buffer.buffers = {1};
    buffer.lines = {{{0, 5}, {10, 5}}};
    buffer.findcorners(1);
    EXPECT_TRUE(buffer.lines.empty());
}

TEST_F(BufferZonesTest, LinesTurningBackNearlyOnThemselvesKeepOneZone) {
    // Each turns back by nearly 180 degrees at a vertex, so that its offsets overlap in slivers
    // (ends shared by three or four pieces, crossings at a vertex and at a piece's end).
    const std::vector<Txyvalues> lines{
        {{0, 0}, {100, 0}, {0, 1}},
        {{11312.143, 62408.023}, {11411.960, 62427.372}, {11165.058, 62380.287}, {11086.053, 62592.060}, {11319.765, 62557.100}},
        {{9088.142, 97518.577}, {8931.874, 97278.026}, {9056.886, 97478.365}, {9204.760, 97667.531}, {9121.526, 97916.765}},
        {{98813.987, 26386.310}, {99097.265, 26144.102}, {99135.524, 26203.107}, {98898.489, 26132.107}, {99062.845, 25927.188}},
        {{66977.988, 6681.479}, {67027.726, 6729.162}, {66730.213, 6443.401}, {66971.690, 6419.311}, {66972.367, 6337.958}},
        {{23566.987, 76957.793}, {23584.901, 77131.085}, {23780.267, 77354.537}, {24015.055, 77613.530}, {23772.270, 77345.496}},
        {{15379.549, 17349.081}, {15170.225, 17559.674}, {15098.911, 17688.373}, {15234.028, 17912.207}, {15306.294, 17726.575}},
    };
    for (const Txyvalues& line : lines) {
        // A fresh layer for each line keeps the lines from influencing each other's zone.
        TgobArray one;
        one.add(2, line);
        buffer.bufferType = 1;
        buffer.bufwidth = 100;
        buffer.asPolygons = true;
        ASSERT_TRUE(buffer.execute(&one, 1)) << line[0].x;
        // zones is shared by all rounds of the loop, so a count of 1 also shows that execute
        // replaces the zone of the round before.
        ASSERT_EQ(zones.getcount(), 1) << line[0].x;
        const TgobParts& zone = zones.getItem(0)->xy;
        for (const xyrec& q : line) EXPECT_TRUE(sharedToolbox().inPolygon(q.x, q.y, zone)) << line[0].x;
        // The bound is 99 and not 100 because arcs are drawn as chords: two chords may cross at
        // about 100 * cos(2 degrees) = 99.94 from the line.
        for (const xyrec& q : zone[0]) EXPECT_GE(sharedToolbox().DistanceTo(q.x, q.y, line), 99) << line[0].x;
    }
}

using Tpairs = std::vector<std::pair<int, int>>;

// The segment pairs of a against the chains as a box tree over the chains lists them to each of
// a's segments grown by grow; with self, a against itself, its neighbours left out.
Tpairs treePairs(const Txyvalues& a, TpolyXyView chains, double grow, bool self) {
    TboxTree tree;
    for (const Txyvalues& chain : chains) tree.addSegments(chain, 0);
    tree.finish();
    Tpairs pairs;
    eachBoxMeetingSegments(tree, a, a.size(), grow, [&](int i, int n) {
        // Against itself, the condition n >= i + 2 lists each pair once and drops the segment
        // itself and the next one, which always shares a vertex with it: for i = 3 the first
        // partner is 5.
        if (!self || n >= i + 2) pairs.push_back({i, n});
        return true;
    });
    return pairs;
}

// The crossing search of the corner resolution takes the segment pairs of offsets from their
// monotone runs: over the offsets of straight lines, sharp corners, near-zero segments, closed
// rings, lines that cross themselves and widths larger than the line, each piece against itself
// and against each other piece gives the pairs the box tree gives.
TEST_F(BufferZonesTest, OffsetPiecesPairAsTheBoxTreePairsThem) {
    struct Case {
        const char* name;
        int obType;
        Txyvalues chain;
        double width;
    };
    const std::vector<Case> cases = {
        {"straight", 2, {{0, 0}, {100, 0}, {200, 0}}, 10},
        {"sharp corners", 2, {{0, 0}, {100, 0}, {0, 3}, {100, 6}, {99.9, -20}}, 10},
        {"near-zero segments", 2, {{0, 0}, {50, 50}, {50 + 1e-9, 50}, {50 + 1e-9, 50 + 1e-12}, {100, 0}}, 10},
        {"closed ring", 6, {{0, 0}, {0, 100}, {30, 40}, {100, 100}, {100, 0}, {0, 0}}, 10},
        {"crossing itself", 2, {{0, 0}, {100, 100}, {100, 0}, {0, 100}, {50, -30}}, 8},
        {"wider than the line", 2, {{0, 0}, {3, 1}, {1, 4}}, 50},
    };
    for (const Case& c : cases) {
        // The closed ring is offset to its inside and the open lines to their outside, so both
        // directions of the kernel supply pieces.
        buffer.bufferType = c.obType == 6 ? 0 : 1;
        buffer.bufwidth = c.width;
        buffer.cnt = 1;
        buffer.original = {c.chain};
        buffer.buffers = {c.width};
        buffer.makeLines(c.obType, TpolyXyValues{c.chain});
        // Copied before any corner is resolved: the pairs are wanted for the raw pieces, which
        // still overlap and cross themselves.
        const TpolyXyValues pieces = buffer.lines;
        ASSERT_FALSE(pieces.empty()) << c.name;
        // Both without a margin and with boxes widened by 0.1, where segments that merely come
        // close pair up too.
        for (const double grow : {0.0, 0.1}) {
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                SCOPED_TRACE(std::string(c.name) + ", piece " + std::to_string(i) + ", grow " + std::to_string(grow));
                Tpairs pairs;
                ASSERT_TRUE(runSegmentPairs(pieces[i], grow, pairs));
                // The vectors are compared element by element, so the runs have to give the pairs
                // in the tree's order as well, without duplicates.
                EXPECT_EQ(pairs, treePairs(pieces[i], {pieces[i]}, grow, true));
                // The run search takes pointers and the tree a list of chains, so the other pieces
                // are collected in both forms and in the same order. The pointers stay valid
                // because pieces is const.
                std::vector<const Txyvalues*> others;
                TpolyXyValues copies;
                for (std::size_t j = 0; j < pieces.size(); ++j)
                    if (j != i) others.push_back(&pieces[j]), copies.push_back(pieces[j]);
                // pairs still holds the result of the search before; the comparison that follows
                // holds only if the call replaces it.
                ASSERT_TRUE(runSegmentPairs(pieces[i], others, grow, pairs));
                EXPECT_EQ(pairs, treePairs(pieces[i], copies, grow, false));
            }
        }
    }
}

// --- zones ---

TEST_F(BufferZonesTest, APointGivesADiscAndTwoRingsOutside) {
    source.addPoint(0, 0);
    buffer.bufferType = 1;
    buffer.bufwidth = 10;
    buffer.asPolygons = true;
    ASSERT_TRUE(buffer.execute(&source, 3));
    ASSERT_EQ(zones.getcount(), 3);
    std::vector<double> areas = zoneAreas();
    std::sort(areas.begin(), areas.end());
    // Each circle is a polygon of 90 sides. The radii 10, 20 and 30 give areas in the ratio 1 : 4
    // : 9, and a zone is what it adds to the one inside it: 1, 3 and 5 discs.
    const double disc = inscribed(10, 90);
    EXPECT_NEAR(areas[0], disc, 1e-6);
    EXPECT_NEAR(areas[1], 3 * disc, 1e-6);
    EXPECT_NEAR(areas[2], 5 * disc, 1e-6);
    for (int i = 0; i < zones.getcount(); ++i) {
        const Tgob& zone = *zones.getItem(i);
        EXPECT_EQ(zone.obType(), 6);
        // The disc alone, the rings with their holes.
        EXPECT_EQ(zone.xy.size(), polygonArea(zone.xy) < 2 * disc ? 1u : 2u);
        EXPECT_GT(ringArea(zone.xy[0]), 0);  // outer ring clockwise
    }
    // Building zones must not add to the source layer or take from it.
    EXPECT_EQ(source.getcount(), 1);
}

TEST_F(BufferZonesTest, ASquareGivesTwoInsideFramesAndItsResidueTheInnerSquare) {
    addPolygon(source, {square(0, 0, 100)});
    buffer.bufferType = 0;
    buffer.bufwidth = 10;
    buffer.asPolygons = true;
    ASSERT_TRUE(buffer.execute(&source, 2));
    std::vector<double> areas = zoneAreas();
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), 2u);
    // Each zone takes 10 off every side: the squares have sides 100, 80 and 60, so the inner frame
    // has 2800 and the outer 3600.
    EXPECT_NEAR(areas[0], 80 * 80 - 60 * 60, 1e-6);
    EXPECT_NEAR(areas[1], 100 * 100 - 80 * 80, 1e-6);
    for (int i = 0; i < zones.getcount(); ++i) EXPECT_EQ(zones.getItem(i)->xy.size(), 2u);

    // Kind 4 keeps what the zones leave over. Two zones of 10 reach 20 in from each side, which
    // leaves the square from 20 to 80.
    buffer.bufferType = 4;
    ASSERT_TRUE(buffer.execute(&source, 2));
    ASSERT_EQ(zones.getcount(), 1);
    const Tgob& residue = *zones.getItem(0);
    ASSERT_EQ(residue.xy.size(), 1u);
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    sharedToolbox().bounds(x1, y1, x2, y2, residue.xy);
    EXPECT_NEAR(x1, 20, 1e-9);
    EXPECT_NEAR(y1, 20, 1e-9);
    EXPECT_NEAR(x2, 80, 1e-9);
    EXPECT_NEAR(y2, 80, 1e-9);
    EXPECT_NEAR(polygonArea(residue.xy), 3600, 1e-6);
}

TEST_F(BufferZonesTest, InsideZonesAsLinesComeWithTheSourceRings) {
    addPolygon(source, {square(0, 0, 100)});
    buffer.bufferType = 0;
    buffer.bufwidth = 10;
    ASSERT_TRUE(buffer.execute(&source, 2));
    // asPolygons is not set, so the zones come as plain rings: one for each of the two offsets and
    // one for the source.
    ASSERT_EQ(zones.getcount(), 3);
    std::vector<double> areas;
    for (int i = 0; i < zones.getcount(); ++i) {
        EXPECT_EQ(zones.getItem(i)->obType(), 2);
        // Only the size counts here; the direction of a ring in a line object is left open.
        areas.push_back(std::fabs(ringArea(zones.getItem(i)->xy[0])));
    }
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 3600, 1e-6);
    EXPECT_NEAR(areas[1], 6400, 1e-6);
    EXPECT_NEAR(areas[2], 10000, 1e-6);
}

TEST_F(BufferZonesTest, KindThreeAddsTheMergedSourcePolygonsAfterTheZones) {
    addPolygon(source, {square(0, 0, 10)});
    addPolygon(source, {square(10, 0, 10)});
    buffer.bufferType = 3;
    buffer.bufwidth = 2;
    buffer.asPolygons = true;
    ASSERT_TRUE(buffer.execute(&source, 1));
    ASSERT_EQ(zones.getcount(), 2);
    const Tgob& zone = *zones.getItem(0);
    const Tgob& merged = *zones.getItem(1);
    ASSERT_EQ(merged.xy.size(), 1u);
    EXPECT_NEAR(polygonArea(merged.xy), 200, 1e-9);
    ASSERT_EQ(zone.xy.size(), 2u);  // the band round the rectangle, its hole the rectangle
    // A strip of width 2 along the perimeter of 60 gives 120, and the four rounded corners
    // together make one disc of radius 2, about 12.56. A corner of 90 degrees is no whole number
    // of 4 degree steps, hence the relative tolerance.
    const double band = 2 * (20 + 10) * 2 + inscribed(2, 90);
    EXPECT_NEAR(polygonArea(zone.xy), band, band * 1e-3);
}

TEST_F(BufferZonesTest, AnIslandInAHoleIsAnOutlineOfItsOwnNotTheGapRoundIt) {
    addPolygon(source, {square(0, 0, 30), reversed(square(5, 5, 20))});
    addPolygon(source, {square(12, 12, 6)});
    buffer.bufferType = 3;
    buffer.bufwidth = 1;
    buffer.asPolygons = true;
    // The gap between island and frame is 7 wide and the zones only 1, so none of them meet and
    // merging must not change the result.
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge);
        buffer.mergeBuffers = merge;
        ASSERT_TRUE(buffer.execute(&source, 1));
        ASSERT_EQ(buffer.po->results.size(), 2u);
        EXPECT_NEAR(polygonArea(buffer.po->results[0]), 900 - 400, 1e-9);
        EXPECT_NEAR(polygonArea(buffer.po->results[1]), 36, 1e-9);
        // Round the frame, inside its hole and round the island; then the two sources.
        const std::vector<double> areas = zoneAreas();
        ASSERT_EQ(areas.size(), 5u);
        // The zone round the island: 4 sides of 6 by 1 and a disc of radius 1, about 27.1. The
        // other two are far larger, about 123 round the frame and 76 inside its hole, so exactly
        // one may match.
        const double round = 4 * 6 + inscribed(1, 90);
        const auto isRound = [&](double a) { return std::fabs(a - round) < round * 1e-3; };
        EXPECT_EQ(std::count_if(areas.begin(), areas.begin() + 3, isRound), 1);
        EXPECT_NEAR(areas[3], 500, 1e-9);
        EXPECT_NEAR(areas[4], 36, 1e-9);
    }
}

TEST_F(BufferZonesTest, TwoPointsNearerThanTwiceTheWidthMergeIntoOneZone) {
    source.addPoint(0, 0);
    source.addPoint(15, 0);
    buffer.bufferType = 1;
    buffer.bufwidth = 10;
    buffer.asPolygons = true;
    ASSERT_TRUE(buffer.execute(&source, 1));
    // Without merging each point keeps its own disc, although they overlap by 5.
    EXPECT_EQ(zones.getcount(), 2);  // two overlapping discs
    buffer.mergeBuffers = true;
    ASSERT_TRUE(buffer.execute(&source, 1));
    ASSERT_EQ(zones.getcount(), 1);
    const Tgob& zone = *zones.getItem(0);
    EXPECT_EQ(zone.xy.size(), 1u);
    // Two discs less the lens they share.
    const double r = 10, d = 15;
    // Area common to two circles of equal radius r with centres d apart: here about 144.5 - 99.2 =
    // 45.3, which leaves about 583 for the union.
    const double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
    const double expected = 2 * std::numbers::pi * r * r - lens;
    // The polygons of 90 sides fall about 0.08 percent short of true circles, well within the 0.2
    // percent allowed.
    EXPECT_NEAR(polygonArea(zone.xy), expected, expected * 2e-3);
}

TEST_F(BufferZonesTest, ZonesOfADenseClusterAreMadeOfClosedRingsOnly) {
    // Where many offsets cross, pieces that join no ring are left out of the polygons.
    for (int i = 0; i < 40; ++i) source.addPoint(std::fmod(i * 37.3, 60), std::fmod(i * 91.7, 50));
    buffer.bufferType = 1;
    buffer.bufwidth = 9;
    buffer.asPolygons = true;
    buffer.mergeBuffers = true;
    ASSERT_TRUE(buffer.execute(&source, 2));
    for (int i = 0; i < zones.getcount(); ++i)
        for (const Txyvalues& ring : zones.getItem(i)->xy) {
            // The smallest closed ring is a triangle with its first point repeated.
            EXPECT_GE(ring.size(), 4u);
            EXPECT_TRUE(sharedToolbox().closed(ring, 1e-6));
            // The absolute value lets holes through, which have negative areas; slivers left by
            // near-coincident crossings would fail.
            EXPECT_GT(std::fabs(ringArea(ring)), 1);
        }
}

TEST_F(BufferZonesTest, ManySourcesAreSearchedThroughAGridWithTheSameAnswers) {
    std::vector<xyrec> points;
    for (int i = 0; i < 40; ++i) points.push_back({std::fmod(i * 37.3, 500), std::fmod(i * 91.7, 300)});
    TpolyXyValues chains;
    for (const xyrec& q : points) chains.push_back({q, {q.x + 20, q.y + 5}});
    buffer.original = chains;
    buffer.buffers.assign(chains.size(), 7);
    // In the second zone the limit is twice the width: 2 * 7 * 0.99746, about 13.96.
    buffer.cnt = 2;
    int near = 0;
    for (double x = -30; x < 550; x += 3.7)
        for (double y = -30; y < 350; y += 4.1) {
            bool far = true;
            for (const Txyvalues& chain : chains)
                far = far && !sharedToolbox().DistanceLessThan(x, y, chain, 2 * 7 * buffer.tolerance());
            // validcorner must agree with a plain search over all 40 chains at each sample, both
            // among the chains and in the empty margin round them.
            ASSERT_EQ(buffer.validcorner(x, y), far) << x << ' ' << y;
            near += !far;
        }
    // Shows that the samples include many places too near a source; with none, the comparison
    // would prove little.
    EXPECT_GT(near, 100);
}

TEST_F(BufferZonesTest, AnEmptyOrZeroDataValueTakesAThousandth) {
    source.addColumn("width", "", 6);
    for (const char* value : {"", "0", "-3", "5"}) {
        // The count is read before the point is added, which puts the points at x = 0, 100, 200
        // and 300, too far apart for zones to meet.
        const int i = source.addPoint(100.0 * source.getcount(), 0);
        source.getItem(i)->setcol(0, value);
    }
    buffer.bufferType = 1;
    buffer.bufwidth = 7;
    // The column was added as "width", so the field name is matched without regard to case. Its
    // value takes the place of bufwidth: the last point expects 5, not 7.
    buffer.dataField = "WIDTH";
    buffer.asPolygons = true;
    ASSERT_TRUE(buffer.execute(&source, 1));
    ASSERT_EQ(zones.getcount(), 4);
    const double expected[] = {0.001, 0.001, 0.001, 5};
    for (int i = 0; i < 4; ++i) {
        const Tgob& zone = *zones.getItem(i);
        // The distance from a source point to the first vertex of its zone is the width that was
        // really used.
        const double r = trig->getdistance(zone.xy[0][0].x, zone.xy[0][0].y, 100.0 * i, 0);
        EXPECT_NEAR(r, expected[i], 1e-12) << i;
    }
}

TEST_F(BufferZonesTest, KindsTwoFiveAndSixBuildNothing) {
    source.addPoint(0, 0);
    addObject(source, 2, {{0, 0}, {10, 0}});
    addPolygon(source, {square(0, 0, 10)});
    for (const int kind : {2, 5, 6}) {
        // The layer starts with an object in it, so a count of 0 shows that execute empties the
        // result even for a kind that builds nothing.
        zones.addPoint(1, 1);
        buffer.bufferType = kind;
        buffer.bufwidth = 1;
        EXPECT_FALSE(buffer.execute(&source, 2)) << kind;
        EXPECT_EQ(zones.getcount(), 0) << kind;
    }
}

TEST_F(BufferZonesTest, NoLayersOrAnEmptyLayerChangeNothing) {
    zones.addPoint(1, 1);
    EXPECT_FALSE(buffer.execute(nullptr, 1));
    EXPECT_FALSE(buffer.execute(&source, 1));
    // Here the old object stays, unlike with a kind that builds nothing: a null or empty source is
    // turned away before the result layer is touched.
    EXPECT_EQ(zones.getcount(), 1);
    // Without a result layer execute has nowhere to put zones and must return false even though
    // the source has a point.
    buffer.g1 = nullptr;
    source.addPoint(0, 0);
    EXPECT_FALSE(buffer.execute(&source, 1));
}

}  // namespace
