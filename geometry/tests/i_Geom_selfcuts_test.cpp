/*
 * Checks how the toolbox finds where chains and rings cross, cuts or splits them there, and turns
 * loose rings into well-formed polygons. A cut is a position, segment index plus fraction, so the
 * list filled by the search can be passed straight on to the step that inserts the points. The
 * later tests cover ring direction, order and nesting, first on hand-worked cases and then against
 * a plain scan of every pair of rings. Some calls are also checked for leaving the shared man
 * object's settings as they should be.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_trig.h"
#include "foundation/testing/failing_allocation.h"
#include "foundation/testing/report_recorder.h"
#include "geom_fixture.h"

namespace {

// Segments 0 and 2 are the diagonals and cross at (5, 5), halfway along each.
const Txyvalues kEight = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};

// The direction the repair calls below give to a hole, where an outer ring keeps that of square().
Txyvalues anticlockwise(double x0, double y0, double size) { return reversed(square(x0, y0, size)); }

}  // namespace

TEST_F(GeomTest, FigureOfEightCutsItself) {
    EXPECT_TRUE(man.selfCuts(kEight));
    Tdlist u;
    ASSERT_TRUE(man.selfcuts(kEight, u));
    // Both entries name the same point (5, 5), once for each segment running through it.
    EXPECT_EQ(u, (Tdlist{0.5, 2.5}));
    Txyvalues cut = kEight;
    man.applySelfCuts(cut, u);
    // Because both segments are cut, (5, 5) is inserted twice and the ring grows from five points
    // to seven.
    EXPECT_EQ(cut, (Txyvalues{{0, 0}, {5, 5}, {10, 10}, {10, 0}, {5, 5}, {0, 10}, {0, 0}}));
}

TEST_F(GeomTest, ClosedAndOpenChainsThatDoNotCutThemselves) {
    Tdlist u;
    // Neighbouring segments meet at a vertex, and the closed square also meets itself at its
    // start; neither counts as a cut. An empty chain has none.
    for (const Txyvalues& chain : {square(0, 0, 10), Txyvalues{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, Txyvalues{}}) {
        EXPECT_FALSE(man.selfCuts(chain));
        EXPECT_FALSE(man.selfcuts(chain, u));
        EXPECT_TRUE(u.empty());
    }
}

TEST_F(GeomTest, ApplySelfCutsRescalesCutsOnOneSegment) {
    Txyvalues xy = {{0, 0}, {10, 0}, {10, 10}};
    // Both 0.25 and 0.5 refer to the original first segment. Once (2.5, 0) is in, 0.5 is a third
    // of what remains, which gives x = 5; taken unscaled on the remainder it would give 6.25.
    man.applySelfCuts(xy, {0.25, 0.5, 1.5, 2});  // 2 is a vertex: nothing to insert
    EXPECT_EQ(xy, (Txyvalues{{0, 0}, {2.5, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}));
}

TEST_F(GeomTest, NewLinkBetweenVerticesCrossingTheChain) {
    // Round a square, then straight across it.
    const Txyvalues chain = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {20, 5}};
    // The two numbers are vertex indices: 3 is (0, 10) and 1 is (10, 0), and their link meets the
    // last segment at (5, 5).
    EXPECT_TRUE(man.selfCuts(chain, 3, 1));  // the diagonal crosses the last segment
    // The link from (10, 10) to (0, 5) meets the chain only at its own end vertices, which is no
    // crossing. The calls after it use indices outside 0 to 5 and get false.
    EXPECT_FALSE(man.selfCuts(chain, 2, 4));
    EXPECT_FALSE(man.selfCuts(chain, -1, 2));
    EXPECT_FALSE(man.selfCuts(chain, 1, 6));
}

TEST_F(GeomTest, RingLinkTestsTheOtherRings) {
    const TpolyXyValues polygon = {square(0, 0, 10), anticlockwise(4, 4, 2)};
    EXPECT_FALSE(man.selfCuts(polygon, 0, 1, 2));
    // The hole's segment from vertex 1 to 2, and its last segment, against the outer ring.
    TpolyXyValues poking = polygon;
    // Moves the hole's corner (6, 4) out past the outer ring's right side at x = 10, so the
    // segment from there to (6, 6) crosses that side.
    poking[1][1] = {11, 5};
    EXPECT_TRUE(man.selfCuts(poking, 1, 1, 1));
    poking = polygon;
    // Here (4, 6) moves past the left side, and the hole's last segment, from (-1, 5) to (4, 4),
    // crosses x = 0. Passing -1, -1 selects that last segment.
    poking[1][3] = {-1, 5};
    EXPECT_TRUE(man.selfCuts(poking, 1, -1, -1));
    // A ring index past the end gives false.
    EXPECT_FALSE(man.selfCuts(polygon, 5, 0, 1));
}

TEST_F(GeomTest, PolygonCutsWithinAndBetweenRings) {
    EXPECT_FALSE(man.selfCuts(TpolyXyValues{square(0, 0, 10), anticlockwise(4, 4, 2)}));
    EXPECT_TRUE(man.selfCuts(TpolyXyValues{square(0, 0, 10), kEight}));
    EXPECT_TRUE(man.selfCuts(TpolyXyValues{square(0, 0, 10), anticlockwise(8, 4, 4)}));

    TpolyDlist u;
    // With one ring the list-filling call returns false although kEight crosses itself, but u
    // still gets an entry for that ring.
    EXPECT_FALSE(man.selfcuts(TpolyXyValues{kEight}, u));
    ASSERT_EQ(u.size(), 1u);
    const TpolyXyValues overlapping = {square(0, 0, 10), anticlockwise(8, 4, 4), square(50, 50, 1)};
    // Set to false beforehand, so that a call which switched it on and left it on would be
    // noticed.
    man.assumeBounds = false;
    ASSERT_TRUE(man.selfcuts(overlapping, u));
    EXPECT_FALSE(man.assumeBounds);  // restored
    ASSERT_EQ(u.size(), 3u);
    // The outer square's right side (segment 2, downwards) is crossed at y = 8 and y = 4.
    ASSERT_EQ(u[0].size(), 2u);
    // The side falls from (10, 10) to (10, 0): y = 8 is 0.2 of the way down and y = 4 is 0.6.
    EXPECT_NEAR(u[0][0], 2.2, 1e-12);
    EXPECT_NEAR(u[0][1], 2.6, 1e-12);
    ASSERT_EQ(u[1].size(), 2u);
    // The small square's bottom runs from x = 8 to 12 as segment 0 and its top runs back as
    // segment 2; both pass x = 10 halfway.
    EXPECT_NEAR(u[1][0], 0.5, 1e-12);
    EXPECT_NEAR(u[1][1], 2.5, 1e-12);
    // The distant square has no cuts but keeps its empty list, so u and the rings share indices.
    EXPECT_TRUE(u[2].empty());
}

TEST_F(GeomTest, SplitIntoLoopsPeelsOffTheLoopItCloses) {
    // Up, right, down, then back left across the first segment.
    const Txyvalues chain = {{0, 0}, {0, 10}, {10, 10}, {10, 5}, {-5, 5}};
    TpolyXyValues pxy;
    ASSERT_TRUE(man.splitIntoLoops(chain, pxy));
    ASSERT_EQ(pxy.size(), 2u);
    // The last segment meets the first at (0, 5). What is left of the open chain comes first, with
    // the loop bypassed, and the closed loop follows, starting and ending at the crossing.
    EXPECT_EQ(pxy[0], (Txyvalues{{0, 0}, {0, 5}, {-5, 5}}));
    EXPECT_EQ(pxy[1], (Txyvalues{{0, 5}, {0, 10}, {10, 10}, {10, 5}, {0, 5}}));
    EXPECT_FALSE(man.polyIntersect->excludeends);

    // A chain with nothing to split returns false and replaces the earlier contents of pxy with a
    // single entry.
    EXPECT_FALSE(man.splitIntoLoops(Txyvalues{{0, 0}, {1, 1}, {2, 0}}, pxy));
    EXPECT_EQ(pxy.size(), 1u);
    EXPECT_FALSE(man.splitIntoLoops(Txyvalues{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, pxy));
    EXPECT_EQ(pxy.size(), 1u);
    pxy = {{{1, 1}}};
    EXPECT_FALSE(man.splitIntoLoops(Txyvalues{{0, 0}, {1, 1}}, pxy));
    EXPECT_EQ(pxy.size(), 1u);  // untouched
}

TEST_F(GeomTest, SplitIntoLoopsWithTwoCrossingsOnOneSegment) {
    // A zigzag, then straight down across its two lower runs.
    const Txyvalues chain = {{0, 0}, {10, 0}, {10, 2}, {0, 2}, {0, 4}, {5, 4}, {5, -1}};
    TpolyXyValues pxy;
    ASSERT_TRUE(man.splitIntoLoops(chain, pxy));
    // The final segment, going down, meets y = 2 first and closes the upper loop at (5, 2); going
    // on to y = 0 it closes the lower one at (5, 0). The open remainder is still listed first.
    EXPECT_EQ(pxy, (TpolyXyValues{{{0, 0}, {5, 0}, {5, -1}},
                                  {{5, 2}, {0, 2}, {0, 4}, {5, 4}, {5, 2}},
                                  {{5, 0}, {10, 0}, {10, 2}, {5, 2}, {5, 0}}}));
    // Splitting must neither lose nor repeat any stretch: 6 + 14 + 14 equals the chain's own
    // length of 34.
    double total = 0;
    for (const Txyvalues& ring : pxy) total += man.linelength(ring);
    EXPECT_NEAR(total, man.linelength(chain), 1e-9);
}

TEST_F(GeomTest, CheckClockwiseRepairsOrientation) {
    TpolyXyValues polygon = {anticlockwise(0, 0, 10), square(4, 4, 2)};
    man.CheckClockwise(polygon);
    // The first ring is made clockwise and the second anticlockwise, whichever way they came in.
    EXPECT_EQ(polygon[0], square(0, 0, 10));
    EXPECT_EQ(polygon[1], anticlockwise(4, 4, 2));
    man.CheckClockwise(polygon);  // already right
    EXPECT_EQ(polygon[0], square(0, 0, 10));

    TpolyXyValues order = {square(4, 4, 2), anticlockwise(0, 0, 10)};
    man.CheckClockwiseAndOrder(order);
    // Besides the direction, the order is put right: the enclosing square moves to the front
    // although it was given second.
    EXPECT_EQ(order, (TpolyXyValues{square(0, 0, 10), anticlockwise(4, 4, 2)}));
    TpolyXyValues single = {anticlockwise(0, 0, 3)};
    man.CheckClockwiseAndOrder(single);
    EXPECT_EQ(single[0], square(0, 0, 3));
}

TEST_F(GeomTest, CheckPolygonNestsOrientsAndOrders) {
    const Txyvalues flat = {{0, 0}, {5, 0}, {10, 0}};  // no area
    Txyvalues small = anticlockwise(30, 0, 4);
    small.pop_back();  // open: closed by the repair
    TpolyXyValues polygon = {square(4, 4, 2), small, flat, anticlockwise(0, 0, 10)};
    man.CheckPolygon(polygon);
    // The flat ring is dropped and the open one closed. The hole follows the ring that holds it,
    // and the square standing apart becomes a clockwise outer ring of its own.
    EXPECT_EQ(polygon, (TpolyXyValues{square(0, 0, 10), anticlockwise(4, 4, 2), square(30, 0, 4)}));

    TpolyXyValues one = {anticlockwise(0, 0, 1)};
    man.CheckPolygon(one);
    EXPECT_EQ(one, (TpolyXyValues{square(0, 0, 1)}));
    TpolyXyValues none;
    man.CheckPolygon(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(GeomTest, CheckPolygonKeepsAnIslandInAHoleAsAnOuterRing) {
    TpolyXyValues polygon = {square(3, 3, 4), square(0, 0, 10), square(4, 4, 2)};
    man.CheckPolygon(polygon);
    // Direction alternates with depth: outer ring, hole, and then an island inside the hole, which
    // is clockwise again.
    EXPECT_EQ(polygon, (TpolyXyValues{square(0, 0, 10), anticlockwise(3, 3, 4), square(4, 4, 2)}));
}

TEST_F(GeomTest, ParentPolysGroupsRingsByNesting) {
    const Txyvalues a = square(0, 0, 30), b = square(5, 5, 20), c = square(10, 10, 10);
    TpolyPolyXYvalues polys;
    man.ParentPolys({a, anticlockwise(5, 5, 20), c}, polys, false);
    // The middle ring appears twice: as the hole of a, and turned clockwise as the outer ring
    // round c. With false, c gets no polygon of its own, since it has a parent and holds nothing.
    EXPECT_EQ(polys, (TpolyPolyXYvalues{{a, anticlockwise(5, 5, 20)}, {b, anticlockwise(10, 10, 10)}}));
    man.ParentPolys({a, b, c}, polys);
    // Leaving out the last argument keeps such innermost rings, so {c} is added.
    EXPECT_EQ(polys, (TpolyPolyXYvalues{{a, anticlockwise(5, 5, 20)}, {b, anticlockwise(10, 10, 10)}, {c}}));

    man.ParentPolys({square(0, 0, 10), square(3, 3, 2)}, polys, false);
    EXPECT_EQ(polys, (TpolyPolyXYvalues{{square(0, 0, 10), anticlockwise(3, 3, 2)}}));
    man.ParentPolys({square(0, 0, 10), square(3, 3, 2)}, polys, true);
    EXPECT_EQ(polys.size(), 2u);

    man.ParentPolys({anticlockwise(0, 0, 2)}, polys);
    EXPECT_EQ(polys, (TpolyPolyXYvalues{{square(0, 0, 2)}}));
    man.ParentPolys({square(0, 0, 2), square(10, 0, 2)}, polys, false);
    EXPECT_EQ(polys.size(), 2u);  // apart: each its own polygon
    man.ParentPolys({}, polys);
    EXPECT_TRUE(polys.empty());
}

// A failure while the rings are grouped is reported as the toolbox's error with the stage
// it reached, and leaves no polygons: each allocation in turn fails, and none of the
// failures leaves the grouping otherwise.
TEST_F(GeomTest, AFailedGroupingOfRingsIsReportedWithItsStage) {
    const TpolyXyValues rings = {square(0, 0, 30), square(5, 5, 20), square(40, 0, 5)};
    std::vector<std::string> stages;
    // Each round lets one more allocation through before the failure, until a round needs no more
    // than it is allowed and the grouping completes.
    for (int succeeding = 0;; ++succeeding) {
        TreportRecorder recorder;
        TpolyPolyXYvalues polys;
        bool failed = false;
        {
            // Lives just for the grouping call; the checks below allocate memory themselves and
            // must not be hit by the failure.
            const TfailingAllocation failing(succeeding);
            man.ParentPolys(rings, polys, false);
            failed = failing.failed();
        }
        if (!failed) {
            EXPECT_TRUE(recorder.reports.empty());
            // The first square with the second as its hole, and the third standing apart.
            EXPECT_EQ(polys.size(), 2u);
            break;
        }
        ASSERT_EQ(recorder.reports.size(), 1u) << succeeding;
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
        stages.push_back(recorder.reports[0].text);
        if (succeeding == 0) {
            EXPECT_TRUE(polys.empty());
        }
    }
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), "TlineMan ParentPolys a");
    // An rfind starting at position 0 can match only at the front, so this tests the prefix.
    for (const std::string& stage : stages) EXPECT_EQ(stage.rfind("TlineMan ParentPolys ", 0), 0u) << stage;
}

TEST_F(GeomTest, ParentPolysNeverNestsNeighboursSharingAnEdge) {
    // Faces of a coverage along slanted shared edges, at map coordinates: a point taken on
    // a face's boundary falls inside its neighbour about half the time.
    int nested = 0;
    // Near x = 512345 neighbouring doubles lie about 6e-11 apart, so a point computed on a slanted
    // edge is rounded to one side or the other. Shifting the position and slant each time varies
    // that rounding.
    for (int i = 0; i < 200; ++i) {
        const double x0 = 512345.678 + 13.37 * i, y0 = 187654.321 + 7.91 * i;
        const xyrec p{x0, y0}, q{x0 + 3.1 + 0.01 * i, y0 + 7.3}, r{x0 + 9.7, y0 + 0.3 + 0.02 * i};
        const xyrec left{x0 - 5.5, y0 + 4.4}, right{x0 + 8.8, y0 + 9.9};
        const Txyvalues a{p, left, q, p};          // left of p-q
        const Txyvalues b{p, q, right, r, p};      // right of p-q, the larger
        TpolyPolyXYvalues polys;
        man.ParentPolys({a, b}, polys, false);
        // A polygon of more than one ring means that one face was taken for a hole in the other.
        for (const TpolyXyValues& polygon : polys) nested += polygon.size() > 1;
    }
    EXPECT_EQ(nested, 0);
}

namespace {

// Each ring's parent found by trying every ring: the smallest ring of larger area holding the
// ring's seed point, the first of equal ones.
std::vector<int> parentsByScan(TlineMan& man, TpolyXyValues rings) {
    // The rings are passed by value, so closing them here leaves the caller's as they were.
    for (Txyvalues& ring : rings) man.closeLoop(ring);
    std::vector<int> parents(rings.size(), -1);
    for (std::size_t j = 0; j < rings.size(); ++j) {
        double x = 0, y = 0;
        // A ring without a seed point keeps -1, no parent.
        if (!man.seedPoint(x, y, rings[j])) continue;
        const double own = std::fabs(man.area(rings[j]));
        for (std::size_t k = 0; k < rings.size(); ++k) {
            const double area = std::fabs(man.area(rings[k]));
            const int parent = parents[j];
            // Both comparisons are strict: rings of equal area never hold each other, and the
            // first of equally small candidates stays. An area that is NaN fails them, so such a
            // ring neither gets a parent nor becomes one.
            if (k != j && area > own && (parent < 0 || area < std::fabs(man.area(rings[static_cast<std::size_t>(parent)]))) &&
                man.inLoop(x, y, rings[k]))
                parents[j] = static_cast<int>(k);
        }
    }
    return parents;
}

// The input rings of each polygon, by the ring each one is or reverses.
std::vector<std::vector<int>> ringsOf(TlineMan& man, const TpolyPolyXYvalues& polys, TpolyXyValues rings) {
    for (Txyvalues& ring : rings) man.closeLoop(ring);
    std::vector<std::vector<int>> groups;
    for (const TpolyXyValues& polygon : polys) {
        std::vector<int>& group = groups.emplace_back();
        for (const Txyvalues& ring : polygon) {
            // Grouping may reverse a ring, so both directions are tried. NaN never equals itself,
            // hence the extra test on x, the coordinate that the broken case spoils.
            const auto same = [&](const Txyvalues& r) {
                return r.size() == ring.size() && (std::equal(r.begin(), r.end(), ring.begin(), [](const xyrec& a, const xyrec& b) {
                           return (a.x == b.x || (std::isnan(a.x) && std::isnan(b.x))) && a.y == b.y;
                       }) || std::equal(r.rbegin(), r.rend(), ring.begin(), [](const xyrec& a, const xyrec& b) {
                           return (a.x == b.x || (std::isnan(a.x) && std::isnan(b.x))) && a.y == b.y;
                       }));
            };
            // A ring that matches no input yields rings.size(), an index absent from the expected
            // groups, so the comparison fails.
            group.push_back(static_cast<int>(std::find_if(rings.begin(), rings.end(), same) - rings.begin()));
        }
    }
    return groups;
}

Txyvalues star(double cx, double cy, double r, int points, double turn) {
    Txyvalues xy;
    for (int k = 0; k < 2 * points; ++k) {
        // Even steps lie at the full radius and odd ones at half of it, giving 2 * points
        // vertices. Sine for x and cosine for y make the ring run clockwise.
        const double a = turn + std::numbers::pi * k / points, d = k % 2 ? r / 2 : r;
        xy.push_back({cx + d * std::sin(a), cy + d * std::cos(a)});
    }
    xy.push_back(xy.front());
    return xy;
}

}  // namespace

// Rings nested three deep, apart, of equal areas (one square started at two corners), neighbours sharing
// edges, thin ones just above and below others, far from the origin, with a point that is no
// number, and beside rings so far apart that their span is no number: ParentPolys groups them
// as a scan of every ring for each one's parent does.
TEST_F(GeomTest, ParentPolysNestsAsAScanOfEveryRing) {
    const auto shifted = [](TpolyXyValues rings, double dx, double dy) {
        for (Txyvalues& ring : rings)
            for (xyrec& p : ring) p = {p.x + dx, p.y + dy};
        return rings;
    };
    TpolyXyValues nests;
    for (int i = 0; i < 40; ++i) {
        const double x = 37.0 * (i % 8), y = 41.0 * (i / 8), turn = 0.1 * i;
        // The notches of this star reach in to radius 8 and clear the next one of radius 7, whose
        // notches at 3.5 clear the innermost of 2.5. Centres at least 37 apart keep even the
        // squares of side 34 from touching their neighbours.
        nests.push_back(star(x, y, 16, 5 + i % 4, turn));
        if (i % 2 == 0) nests.push_back(reversed(star(x, y, 7, 4, turn)));
        if (i % 4 == 0) nests.push_back(star(x, y, 2.5, 3, turn));
        if (i % 5 == 0) {  // twins round it, of one area
            nests.push_back(square(x - 17, y - 17, 34));
            // Starting at another corner makes the twins differ as point lists, so ringsOf can
            // tell them apart.
            nests.push_back(startedAt(square(x - 17, y - 17, 34), 2));
        }
    }
    const TpolyXyValues coverage = {square(0, 0, 10), square(10, 0, 10), square(0, 10, 20), square(2, 2, 6),
                                    {{0, 30}, {20, 30}, {20, 30 + 1e-7}, {0, 30 + 1e-7}, {0, 30}},
                                    {{5, 30 - 1e-7}, {6, 30 - 1e-7}, {6, 30 - 2e-7}, {5, 30}},
                                    {{5, 30 + 2e-7}, {6, 30 + 1e-7}, {6, 30 + 2e-7}, {5, 30 + 2e-7}}};
    TpolyXyValues broken = nests;
    // Ring 3 is the first of the twin squares round the first nest.
    broken[3][2].x = std::numeric_limits<double>::quiet_NaN();
    TpolyXyValues wide = nests;
    // The distance between the two is 2e308, more than a double can hold, while each ring's own
    // area is an ordinary 1e5.
    for (const double x : {-1e308, 1e308}) wide.push_back({{x, 0}, {x, 1e-290}, {x + 1e295, 1e-290}, {x + 1e295, 0}, {x, 0}});
    const std::vector<std::pair<std::string, TpolyXyValues>> cases = {
        {"nests", nests}, {"coverage", coverage}, {"far out", shifted(nests, 512345.678, -187654.321)},
        {"a point no number", broken}, {"a span no number", wide}};
    for (const auto& [name, rings] : cases) {
        const std::vector<int> parents = parentsByScan(man, rings);
        for (const bool inner : {false, true}) {
            SCOPED_TRACE(name + (inner ? ", inner islands kept" : ""));
            std::vector<std::vector<int>> expected;
            for (std::size_t r = 0; r < rings.size(); ++r) {
                const bool parent = std::find(parents.begin(), parents.end(), static_cast<int>(r)) != parents.end();
                // For the first nest, rings 0 to 4, the groups are {0, 1}, {1, 2}, {3, 0} and {4}.
                // Ring 2 has a parent and no children, so {2} joins them only when inner is true;
                // ring 4, the second twin, has no parent and stays.
                if (parents[r] >= 0 && !parent && !inner) continue;
                std::vector<int>& group = expected.emplace_back(1, static_cast<int>(r));
                for (std::size_t c = 0; c < rings.size(); ++c)
                    if (parents[c] == static_cast<int>(r)) group.push_back(static_cast<int>(c));
            }
            TpolyPolyXYvalues polys;
            man.ParentPolys(rings, polys, inner);
            // Order counts too: polygons follow the input order of their outer rings, and holes
            // follow the input order within each.
            EXPECT_EQ(ringsOf(man, polys, rings), expected);
        }
    }
}
