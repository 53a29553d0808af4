/*
 * Exercises the clipper on points, lines and polygons against a box, loop, polygon or view, and on
 * cutting polygons and lines apart. A call returns a code and leaves its pieces in results, which
 * the next call replaces, so a test reads them before calling again. In the clipping tests 1 means
 * the clip area lies within the polygon, 2 nothing in common, 3 cut or only partly inside, 4
 * wholly inside. With 4 a clip leaves results empty and the subject itself is the answer. Expected
 * areas rely on clockwise rings counting positive and holes negative.
 */
#include "geometry/i_Geom_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/i_base_trig.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/failing_allocation.h"
#include "foundation/testing/report_recorder.h"
#include "geom_fixture.h"

namespace {

// GoogleTest builds a new fixture for each test, so neither results nor flags of the clipper carry
// over from one test to another.
class ClipTest : public GeomTest {
protected:
    // The sum is signed: holes take their area away, so it is the net area only if the rings are
    // turned as expectOriented demands. A ring turned the wrong way would add where it should
    // subtract.
    double areaOf(const TpolyPolyXYvalues& polygons) {
        double sum = 0;
        for (const TpolyXyValues& p : polygons) sum += man.area(p);
        return sum;
    }
    // Every result polygon has a clockwise outer ring and anticlockwise holes.
    void expectOriented(const TpolyPolyXYvalues& polygons) {
        // Ring 0 must have a positive area and later rings must not. A hole with no area at all
        // would therefore pass.
        for (const TpolyXyValues& p : polygons)
            for (std::size_t r = 0; r < p.size(); ++r) EXPECT_EQ(man.area(p[r]) > 0, r == 0) << "ring " << r;
    }
    Tclipper c;
};

const TpolyXyValues kBox10 = {square(0, 0, 10)};
// The hole spans 4 to 6 both ways, so the net area is 100 - 4 = 96, the figure the later face
// areas add up to.
const TpolyXyValues kSquareWithHole = {square(0, 0, 10), reversed(square(4, 4, 2))};

// The search for cuts catches a failure inside it and reports it as the error box showed it:
// each allocation in turn fails until one falls within the search.
TEST_F(ClipTest, AFailedSearchForCutsIsReportedInTheErrorBoxsWords) {
    const Txyvalues line = {{5, 15}, {5, 10}, {5, -5}};
    const Txyvalues box = square(0, 0, 10);
    std::vector<Treport> reported;
    // The counter is the number of allocations let through before one fails, so the failure moves
    // one allocation further on each pass until it lands where findCuts catches it and reports.
    for (int succeeding = 0; reported.empty(); ++succeeding) {
        TreportRecorder recorder;
        Tdlist u;
        bool failed = false;
        {
            // The inner block ends the forced failure before the reports are copied, as that copy
            // allocates memory too.
            const TfailingAllocation failing(succeeding);
            try {
                c.findCuts(line, box, u);
            } catch (const std::bad_alloc&) {
                // failed outside the guarded search
            }
            failed = failing.failed();
        }
        reported = recorder.reports;
        // This also ends the loop: once a pass completes without a failed allocation, higher
        // counts would never produce a report.
        ASSERT_TRUE(failed) << "no allocation failed within the search";
    }
    EXPECT_EQ(reported, (std::vector<Treport>{{TreportKind::error, "Tclipper find cuts"}}));
    Tdlist u;
    EXPECT_TRUE(c.findCuts(line, box, u));  // the clipper works on afterwards
}

TEST_F(ClipTest, TheToolboxCreatesTheGlobalClipper) {
    // The global is already set when the test body starts, so building another TlineMan must leave
    // the same object in place; comparing the pointers shows a replacement.
    ASSERT_NE(clipper, nullptr);
    Tclipper* const before = clipper;
    TlineMan another;
    EXPECT_EQ(clipper, before);  // created once, while still unset
}

struct CodeCase {
    std::string name;
    TpolyXyValues subject;
    int obType;
    int code;
    std::size_t pieces;
};

// Box (2, 2)-(8, 8) against subjects of every kind.
TEST_F(ClipTest, BoxClipResultCodes) {
    // The object type goes with the subject: 1 for points, 2 for lines, 6 for polygons. A point on
    // the box edge counts as outside. The box in the hole gives 2 although the outer ring
    // surrounds it: the hole spans 1 to 9 and the box 2 to 8.
    const std::vector<CodeCase> cases = {
        {"text object", {{{5, 5}}}, 20, 0, 0},
        {"point inside", {{{5, 5}}}, 1, 4, 0},
        {"point on the box edge", {{{2, 5}}}, 1, 2, 0},
        {"point outside", {{{9, 5}}}, 1, 2, 0},
        {"polygon inside", {square(3, 3, 2)}, 6, 4, 0},
        {"box inside a polygon", kBox10, 6, 1, 1},
        {"box inside the hole", {square(-10, -10, 30), reversed(square(1, 1, 8))}, 6, 2, 0},
        {"polygon apart", {square(20, 20, 2)}, 6, 2, 0},
        {"polygon across an edge", {square(5, 5, 10)}, 6, 3, 1},
        {"line inside", {{{3, 3}, {4, 4}}}, 2, 4, 0},
        {"line across", {{{0, 5}, {10, 5}}}, 2, 3, 1},
    };
    for (const CodeCase& k : cases) {
        EXPECT_EQ(c.clipToBox(2, 2, 8, 8, k.subject, k.obType), k.code) << k.name;
        EXPECT_EQ(c.results.size(), k.pieces) << k.name;
        // The tolerance is reached through trig and not held by the clipper, so a value left
        // changed by one clip would affect comparisons made after it. It is checked after every
        // kind of outcome.
        EXPECT_EQ(trig->equality, trig->defEquality) << k.name;
    }
}

TEST_F(ClipTest, BoxInsidePolygonGivesTheBoxWithTheHolesThatStartInIt) {
    // The box spans 2 to 10. The hole from 4 to 6 starts in it and is kept unchanged; the one from
    // 15 to 17 lies beyond it and is dropped.
    const TpolyXyValues subject = {square(0, 0, 20), reversed(square(4, 4, 2)), reversed(square(15, 15, 2))};
    ASSERT_EQ(c.clipToBox(2, 2, 10, 10, subject, 6), 1);
    ASSERT_EQ(c.results.size(), 1u);
    const TpolyXyValues& area = c.results[0];
    ASSERT_EQ(area.size(), 2u);
    EXPECT_EQ(area[0], (Txyvalues{{2, 2}, {2, 10}, {10, 10}, {10, 2}, {2, 2}}));
    EXPECT_EQ(area[1], subject[1]);
}

TEST_F(ClipTest, LineCrossingTheBoxTwiceKeepsTheMiddlePiece) {
    ASSERT_EQ(c.clipToBox(2, 2, 8, 8, {{{0, 5}, {5, 5}, {10, 5}}}, 2), 3);
    ASSERT_EQ(c.results.size(), 1u);
    ASSERT_EQ(c.results[0].size(), 1u);
    // The cuts fall at x = 2 and x = 8, on different segments, so the piece must also carry the
    // line's own vertex (5, 5) between them.
    EXPECT_EQ(c.results[0][0], (Txyvalues{{2, 5}, {5, 5}, {8, 5}}));
}

TEST_F(ClipTest, LineTouchingTheLoopAtAVertexIsCutWithNothingInside) {
    const Txyvalues loop = {{0, 0}, {5, 5}, {10, 0}, {0, 0}};
    // The line meets the loop only at its tip: at x = 4 the line is at y = 4.9 and the loop's side
    // at y = 4. Code 3 can thus come with no pieces, and callers must not read results[0]
    // unchecked.
    EXPECT_EQ(c.clipToLoop(loop, {{{-5, 4}, {5, 5}, {15, 4}}}, 2), 3);
    EXPECT_TRUE(c.results.empty());
}

TEST_F(ClipTest, EveryPartOfAMultiPartLineIsClipped) {
    const TpolyXyValues line = {
        {{0, 3}, {10, 3}},     // across: (2,3)-(8,3)
        {{5, 0}, {5, 5}},      // in from below: (5,2)-(5,5)
        {{3, 6}, {4, 7}},      // inside, kept whole
        {{20, 20}, {30, 30}},  // outside
    };
    // One code covers all the parts, and each surviving piece becomes an entry of its own in
    // results, in the order of the parts.
    ASSERT_EQ(c.clipToBox(2, 2, 8, 8, line, 2), 3);
    ASSERT_EQ(c.results.size(), 3u);
    EXPECT_EQ(c.results[0][0], (Txyvalues{{2, 3}, {8, 3}}));
    EXPECT_EQ(c.results[1][0], (Txyvalues{{5, 2}, {5, 5}}));
    EXPECT_EQ(c.results[2][0], line[2]);
}

TEST_F(ClipTest, UncutMultiPartLinesInsideOutsideOrPartly) {
    // The second ring lies far from all the lines, so it changes no outcome but makes the clip
    // area one of several rings.
    const TpolyXyValues clipArea = {square(0, 0, 10), reversed(square(40, 40, 1))};
    const Txyvalues in1 = {{1, 1}, {2, 2}}, in2 = {{3, 3}, {4, 1}}, out = {{20, 20}, {30, 20}};
    EXPECT_EQ(c.clipToBox(0, 0, 10, 10, {in1, in2}, 2), 4);
    EXPECT_EQ(c.clipToPolygon(clipArea, {in1, in2}, 2), 4);
    // Nothing is cut here, yet one part in and one out gives 3, with the inner part kept whole.
    // The box case below has the outer part first, so the answer cannot rest on the first part
    // alone.
    EXPECT_EQ(c.clipToPolygon(clipArea, {in1, out}, 2), 3);
    ASSERT_EQ(c.results.size(), 1u);
    EXPECT_EQ(c.results[0][0], in1);
    EXPECT_EQ(c.clipToBox(0, 0, 10, 10, {out, in2}, 2), 3);
    ASSERT_EQ(c.results.size(), 1u);
    EXPECT_EQ(c.results[0][0], in2);
}

TEST_F(ClipTest, CollinearOverlapWithAClipEdgeIsNoCut) {
    Tdlist u;
    EXPECT_FALSE(c.findCuts(Txyvalues{{2, 0}, {5, 0}}, square(0, 0, 10), u));
    EXPECT_TRUE(u.empty());
    // The flag tells the two kinds of no cuts apart: here the line lies on the edge and is not
    // outside, while a line well away from the box sets it.
    EXPECT_FALSE(c.outside);
    // Along the edge, then up across the box: cut where it leaves the edge and at the top.
    EXPECT_TRUE(c.findCuts(Txyvalues{{2, 0}, {5, 0}, {5, 5}, {5, 20}}, square(0, 0, 10), u));
    // A position is the index of the segment's start plus the fraction along it. The line leaves
    // the edge at vertex 1, and segment 2 runs from y = 5 to 20, meeting y = 10 after 5 of 15, so
    // 2 + 1/3.
    EXPECT_EQ(u, (Tdlist{1, 2 + 1.0 / 3}));
}

TEST_F(ClipTest, FindCutsListsAscendingPositionsOncePerPoint) {
    Tdlist u;
    // Through the vertex (5, 10) of the square's top: found from both segments, kept once.
    EXPECT_TRUE(c.findCuts(Txyvalues{{5, 15}, {5, 10}, {5, -5}}, square(0, 0, 10), u));
    // Segment 1 runs from y = 10 down to -5 and meets the bottom edge after 10 of its 15 units.
    EXPECT_EQ(u, (Tdlist{1, 1 + 10.0 / 15}));
    EXPECT_FALSE(c.findCuts(Txyvalues{{50, 50}, {60, 60}}, square(0, 0, 10), u));
    EXPECT_TRUE(c.outside);
    // The list still held two cuts from the first call, so this shows that findCuts empties it
    // even when it finds none.
    EXPECT_TRUE(u.empty());
}

TEST_F(ClipTest, PolygonCutByTheBoxInTwoPieces) {
    // A U open at the top, the box across its arms.
    const TpolyXyValues u = {{{0, 0}, {0, 10}, {2, 10}, {2, 2}, {8, 2}, {8, 10}, {10, 10}, {10, 0}, {0, 0}}};
    ASSERT_EQ(c.clipToBox(-1, 5, 11, 8, u, 6), 3);
    ASSERT_EQ(c.results.size(), 2u);
    // Each arm is 2 wide and the box takes 3 of its height, so 2 * 2 * 3 = 12. The box reaches
    // past both arms, so only its top and bottom edges cut.
    EXPECT_DOUBLE_EQ(areaOf(c.results), 12);
    expectOriented(c.results);
}

TEST_F(ClipTest, PolygonWithHolesAgainstTheBox) {
    // The hole cut by the box's edge, and a hole wholly inside.
    const TpolyXyValues subject = {square(0, 0, 10), reversed(square(4, 4, 2)), reversed(square(1, 1, 1))};
    ASSERT_EQ(c.clipToBox(0.5, 0.5, 5, 9, subject, 6), 3);
    ASSERT_EQ(c.results.size(), 1u);
    // The box is 4.5 by 8.5. Its edge at x = 5 halves the hole from 4 to 6, taking off 2, and the
    // hole from 1 to 2 takes off 1.
    EXPECT_DOUBLE_EQ(areaOf(c.results), 4.5 * 8.5 - 2 - 1);
    EXPECT_EQ(c.results[0].size(), 2u);  // the cut hole opens into the outline
    expectOriented(c.results);
}

TEST_F(ClipTest, PolygonToLoopAndToPolygonWithHoles) {
    const Txyvalues triangle = {{0, 0}, {5, 10}, {10, 0}, {0, 0}};
    ASSERT_EQ(c.clipToLoop(triangle, {square(0, 0, 5)}, 6), 3);
    ASSERT_EQ(c.results.size(), 1u);
    // The triangle's left side is y = 2x, which leaves the square at (2.5, 5). The part above it,
    // 2.5 * 5 / 2 = 6.25, is lost.
    EXPECT_NEAR(areaOf(c.results), 25 - 6.25, 1e-9);

    const TpolyXyValues holed = {square(0, 0, 10), reversed(square(4, 4, 2))};
    ASSERT_EQ(c.clipToPolygon(holed, {square(3, 3, 10)}, 6), 3);
    // The subject from 3 to 13 overlaps the outline in a 7 by 7 square, and the hole of area 4
    // lies wholly within it.
    EXPECT_NEAR(areaOf(c.results), 49 - 4, 1e-9);
    expectOriented(c.results);
}

TEST_F(ClipTest, PolygonClippedToAViewTurnedByThirtyDegreesComesBackInWorldCoordinates) {
    Tview view;
    view.box = {0, 0, 200, 100};
    view.fmp = 1;
    view.centrex = 1000;
    view.centrey = 500;
    view.rotation = 30;
    // The view's visible area in world coordinates, as a clockwise loop.
    Txyvalues shown;
    // Pixel rows grow downwards, so this order runs bottom left, top left, top right, bottom
    // right, which is clockwise as seen.
    for (const auto& [px, py] : {std::pair{0, 100}, {0, 0}, {200, 0}, {200, 100}, {0, 100}}) {
        double x = 0, y = 0;
        view.worldXY(x, y, px, py);
        shown.push_back({x, y});
    }
    const TpolyXyValues subject = {square(950, 450, 150)};
    ASSERT_EQ(c.clipToLoop(shown, subject, 6), 3);
    // The loop clip is the reference for the view clip and has to be measured now, since the next
    // call replaces results.
    const double expected = areaOf(c.results);
    ASSERT_EQ(c.clip(view, subject, 6), 3);
    ASSERT_EQ(c.results.size(), 1u);
    EXPECT_NEAR(areaOf(c.results), expected, 1e-6);
    expectOriented(c.results);
    // Equal areas would not reveal a piece in the wrong place, so each outline point must also lie
    // in the view and in the subject.
    for (const xyrec& p : c.results[0][0]) {
        EXPECT_TRUE(view.InView(p.x, p.y, 1)) << p.x << " " << p.y;
        EXPECT_TRUE(man.inOrOnLoop(p.x, p.y, 1e-6, subject[0])) << p.x << " " << p.y;
    }
}

TEST_F(ClipTest, UnturnedViewClipsToItsBoxGrownByTheMargin) {
    Tview view;
    view.box = {0, 0, 200, 100};
    view.fmp = 1;
    view.centrex = 100;
    view.centrey = 50;  // shows (0, 0)-(200, 100)
    const TpolyXyValues line = {{{-50, 50}, {250, 50}}};
    ASSERT_EQ(c.clip(view, line, 2, 10), 3);
    const Txyvalues& piece = c.results[0][0];
    ASSERT_EQ(piece.size(), 2u);
    EXPECT_NEAR(piece[0].x, -10, 1e-9);
    EXPECT_NEAR(piece[1].x, 210, 1e-9);
    EXPECT_EQ(c.clip(view, line, 300, 300, 400, 400, 2, 0), 2);  // the bounds given decide
}

TEST_F(ClipTest, CutPolygonAlongALine) {
    // The cutter runs past the polygon by 1 at both ends. Both halves have a positive area, so
    // both outlines are clockwise.
    ASSERT_EQ(c.cutPolygon(kBox10, {{5, -1}, {5, 11}}), 3);
    ASSERT_EQ(c.results.size(), 2u);
    EXPECT_DOUBLE_EQ(man.area(c.results[0]), 50);
    EXPECT_DOUBLE_EQ(man.area(c.results[1]), 50);
}

TEST_F(ClipTest, CutPolygonByAClosedRingInsideGivesTheHoleVersionFirst) {
    const Txyvalues ring = square(2, 2, 3);  // clockwise
    ASSERT_EQ(c.cutPolygon(kBox10, ring), 4);
    ASSERT_EQ(c.results.size(), 2u);
    ASSERT_EQ(c.results[0].size(), 2u);
    EXPECT_EQ(c.results[0][0], kBox10[0]);
    // The ring serves twice: turned round as the hole of the remaining polygon, and as given as
    // the outline of the face cut out.
    EXPECT_EQ(c.results[0][1], reversed(ring));
    EXPECT_EQ(c.results[1], TpolyXyValues{ring});
    // An open line that stays inside divides nothing and has a code of its own, 5, while one that
    // misses the polygon gives 2.
    EXPECT_EQ(c.cutPolygon(kBox10, {{2, 2}, {3, 3}}), 5);
    EXPECT_EQ(c.cutPolygon(kBox10, {{20, 2}, {30, 3}}), 2);
}

TEST_F(ClipTest, CutLineGivesEveryPieceInOrder) {
    // Unlike a clip, this keeps the pieces outside the loop too. Neighbouring pieces share their
    // cut point, here x = 5 and x = 15, so together they cover the whole line.
    ASSERT_EQ(c.cutLine({{0, 5}, {20, 5}}, square(5, 0, 10)), 3);
    ASSERT_EQ(c.results.size(), 3u);
    EXPECT_EQ(c.results[0][0], (Txyvalues{{0, 5}, {5, 5}}));
    EXPECT_EQ(c.results[1][0], (Txyvalues{{5, 5}, {15, 5}}));
    EXPECT_EQ(c.results[2][0], (Txyvalues{{15, 5}, {20, 5}}));
    EXPECT_EQ(c.cutLine({{0, 50}, {20, 50}}, square(5, 0, 10)), 2);
}

}  // namespace

namespace {

TEST_F(ClipTest, PolygonTouchingTheBoxAtAVertex) {
    // Round the box's top right corner, touching its top and right edges at two vertices.
    const TpolyXyValues outside = {{{5, 10}, {5, 12}, {12, 12}, {12, 5}, {10, 5}, {11, 11}, {5, 10}}};
    // Touching counts as a cut, so the code is 3 even though the shapes share no area and no piece
    // results.
    EXPECT_EQ(c.clipToBox(0, 0, 10, 10, outside, 6), 3);
    EXPECT_TRUE(c.results.empty());
    // A polygon round the box with a notch whose tip touches the box's top edge.
    const TpolyXyValues around = {{{-5, -5}, {-5, 15}, {4, 15}, {5, 10}, {6, 15}, {15, 15}, {15, -5}, {-5, -5}}};
    ASSERT_EQ(c.clipToBox(0, 0, 10, 10, around, 6), 3);
    ASSERT_EQ(c.results.size(), 1u);
    // The notch only reaches the top edge at (5, 10), so the box comes back whole, 10 * 10.
    EXPECT_DOUBLE_EQ(areaOf(c.results), 100);
}

TEST_F(ClipTest, RingsTurnedTheWrongWayClipAsWell) {
    const TpolyXyValues u = {{{0, 0}, {0, 10}, {2, 10}, {2, 2}, {8, 2}, {8, 10}, {10, 10}, {10, 0}, {0, 0}}};
    ASSERT_EQ(c.clipToBox(-1, 5, 11, 8, {reversed(u[0])}, 6), 3);
    EXPECT_EQ(c.results.size(), 2u);
    // Only the size of the area is compared, so this test leaves open which way the resulting
    // rings turn.
    EXPECT_DOUBLE_EQ(std::fabs(areaOf(c.results)), 12);
}

}  // namespace

namespace {

TEST_F(ClipTest, LineAcrossAPolygonWithAHoleKeepsThePiecesOutsideTheHole) {
    ASSERT_EQ(c.clipToPolygon(kSquareWithHole, {{{-1, 5}, {11, 5}}}, 2), 3);
    // The cuts are at x = 0, 4, 6 and 10; the stretch from 4 to 6 lies in the hole and is dropped.
    ASSERT_EQ(c.results.size(), 2u);
    EXPECT_EQ(c.results[0][0], (Txyvalues{{0, 5}, {4, 5}}));
    EXPECT_EQ(c.results[1][0], (Txyvalues{{6, 5}, {10, 5}}));
    EXPECT_EQ(c.clipToPolygon(kSquareWithHole, {{{4.5, 4.5}, {5.5, 5.5}}}, 2), 2);  // in the hole
}

TEST_F(ClipTest, PolygonToAPolygonWithAHoleInsideIt) {
    // The subject lies inside the clip polygon's outline, the clip polygon's hole inside it.
    ASSERT_EQ(c.clipToPolygon(kSquareWithHole, {square(3, 3, 4)}, 6), 3);
    ASSERT_EQ(c.results.size(), 1u);
    // No outlines cross here, but the hole still removes 4 from the subject's 16, so the answer is
    // 3 and not 4. The smaller subject below stays clear of the hole and does give 4.
    EXPECT_DOUBLE_EQ(areaOf(c.results), 16 - 4);
    expectOriented(c.results);
    EXPECT_EQ(c.clipToPolygon(kSquareWithHole, {square(1, 1, 2)}, 6), 4);
    EXPECT_EQ(c.clipToPolygon(kSquareWithHole, {square(4.5, 4.5, 1)}, 6), 2);
}

}  // namespace

TEST_F(ClipTest, CutPolygonFacesDoNotDependOnTheCutter) {
    const struct {
        const char* name;
        TpolyXyValues poly;
        Txyvalues cutter;
        int code;
        std::vector<double> areas;  // ascending
    } cases[] = {
        {"closed ring from inside", kBox10, {{5, 5}, {5, 15}, {15, 15}, {15, 5}, {5, 5}}, 3, {25, 75}},
        {"closed ring from outside", kBox10, {{15, 15}, {15, 5}, {5, 5}, {5, 15}, {15, 15}}, 3, {25, 75}},
        {"closed ring round the hole", kSquareWithHole, square(2, 2, 6), 4, {32, 64}},
        {"closed ring round the hole, anticlockwise", kSquareWithHole, reversed(square(2, 2, 6)), 4, {32, 64}},
        {"line out of the hole and back", kSquareWithHole, {{5, 4.5}, {5, 3}, {3, 3}, {3, 5}, {4.5, 5}}, 3, {3, 93}},
        {"closed ring from inside the hole", kSquareWithHole, {{5, 5}, {5, 3}, {3, 3}, {3, 5}, {5, 5}}, 3, {3, 93}},
        {"line across the hole", kSquareWithHole, {{5, -1}, {5, 11}}, 3, {48, 48}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.cutPolygon(k.poly, k.cutter), k.code) << k.name;
        std::vector<double> areas;
        for (const TpolyXyValues& face : c.results) {
            areas.push_back(man.area(face));
            // No face holds a ring inside one of its own holes.
            for (std::size_t r = 1; r < face.size(); ++r)
                for (std::size_t h = 1; h < face.size(); ++h)
                    if (h != r) {
                        // Testing the first point of a hole is enough as long as the holes of a
                        // face do not cross one another.
                        EXPECT_FALSE(man.inLoop(face[h][0].x, face[h][0].y, face[r])) << k.name;
                    }
        }
        // The order of the faces may depend on the cutter, so the areas are sorted before they are
        // compared.
        std::sort(areas.begin(), areas.end());
        EXPECT_EQ(areas, k.areas) << k.name;
        // A wrong number of faces has already failed above without stopping the test; going on
        // could read past the end of the expected list.
        if (areas.size() != k.areas.size()) continue;
        for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], k.areas[i], 1e-9) << k.name;
        expectOriented(c.results);
    }
}
