// The node-link topology: building the graph (end check, cutting, nodes, dangles, redundant
// nodes) and tracing its loops (islands, holes, disabled links, long walks).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "foundation/testing/report_recorder.h"
#include "topology/p_nodesLinks.h"
#include "topology/p_nodesLinks_grid.h"
#include "topology/tests/topology_fixture.h"

namespace {

// The tests set the flags and endSnap of a TnodesAndLinks, call make on a set of chains and then
// inspect its nodes, links and loops. make works on the chains in place, so some tests check the
// coordinates it leaves behind. By default it drops dangles and merges links at nodes that join
// just two, which is why tests with open lines or counted nodes set wantDangles or
// wantRedundantNodes first. Changing links or node entries afterwards takes effect on the loops
// through RemakeLoops. The last two tests compare the point and box grids with plainer searches
// over the same random data.
class NodesLinksTest : public TopologyTest {};

// The graph of the chains with cutting and the end check on.
void makeCut(TnodesAndLinks& nl, TpolyXyValues lines, double snap) {
    // The flags and the snap steer make, so they have to be set before it runs. The chains come in
    // by value because make may change them.
    nl.checkforcuts = nl.CheckForInternalCuts = nl.checkends = true;
    nl.endSnap = snap;
    nl.make(lines);
}

// Compares coordinates exactly, so it suits only nodes whose position has no rounding error, such
// as a crossing at (5,5). The pointer belongs to nl, and is null when no node lies there.
const Tnode* nodeAt(const TnodesAndLinks& nl, double x, double y) {
    for (const auto& n : nl.nodes)
        if (n->x == x && n->y == y) return n.get();
    return nullptr;
}

int islands(const TnodesAndLinks& nl) {
    int n = 0;
    for (const auto& loop : nl.loops) n += loop->isIsland;
    return n;
}

TEST_F(NodesLinksTest, EmptyInputMakesNothingAndTracesNoLoops) {
    TnodesAndLinks nl;
    TpolyXyValues none;
    nl.make(none);
    EXPECT_TRUE(nl.links.empty());
    EXPECT_TRUE(nl.nodes.empty());
    EXPECT_TRUE(nl.loops.empty());
    // A chain of one point has no segment and so gives no link.
    TpolyXyValues onePoint{{{1, 1}}};
    nl.make(onePoint);
    EXPECT_TRUE(nl.links.empty());
}

TEST_F(NodesLinksTest, AnXOfFreeEndsMeetsAtOneNodeAndIsAllDangles) {
    const TpolyXyValues x{{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}};
    TnodesAndLinks kept;
    // Cutting at (5,5) leaves four links, each with a free end, so they survive only because
    // dangles are wanted.
    kept.wantDangles = true;
    makeCut(kept, x, 0.01);
    ASSERT_EQ(kept.links.size(), 4u);
    const Tnode* centre = nodeAt(kept, 5, 5);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->links.size(), 4u);
    // The entries run clockwise from north: to (10,10), (10,0), (0,0), (0,10).
    for (std::size_t k = 1; k < centre->links.size(); ++k)
        EXPECT_LT(centre->links[k - 1].link->angle(centre->links[k - 1].goingforward),
                  centre->links[k].link->angle(centre->links[k].goingforward));
    // With dangles dropped the same four links all go, and their nodes with them.
    TnodesAndLinks nl;
    makeCut(nl, x, 0.01);
    EXPECT_TRUE(nl.links.empty());
    EXPECT_TRUE(nl.nodes.empty());
    EXPECT_TRUE(nl.loops.empty());
}

TEST_F(NodesLinksTest, EndCheckInsertsAVertexOrMovesTheEndOntoOne) {
    struct Case {
        Txyvalues other;
        xyrec end;
        Txyvalues otherAfter;
        xyrec endAfter;
    } cases[] = {
        // Near the inside of a segment: a copy of the end goes into the other chain.
        {{{0, 0}, {10, 0}}, {5, 0.05}, {{0, 0}, {5, 0.05}, {10, 0}}, {5, 0.05}},
        // Near a vertex: the end moves onto it.
        {{{0, 0}, {10, 0}, {20, 0}}, {10, 0.05}, {{0, 0}, {10, 0}, {20, 0}}, {10, 0}},
        // Out of reach: nothing changes.
        {{{0, 0}, {10, 0}}, {5, 0.2}, {{0, 0}, {10, 0}}, {5, 0.2}},
    };
    for (const Case& c : cases) {
        // The second chain comes straight down from y = 8, so only its last point is anywhere near
        // the other chain.
        TpolyXyValues lines{c.other, {{c.end.x, 8}, c.end}};
        TnodesAndLinks nl;
        nl.checkends = true;
        nl.endSnap = 0.1;
        nl.wantDangles = true;
        nl.make(lines);
        // The changes are read from the input chains themselves, which make has edited. With a
        // snap of 0.1, an end 0.05 away reaches the other chain and one 0.2 away does not.
        EXPECT_EQ(lines[0], c.otherAfter);
        EXPECT_EQ(lines[1].back(), c.endAfter);
    }
}

TEST_F(NodesLinksTest, TheEndCheckTakesTheOtherChainsInOrder) {
    // The end lies near a vertex of chain 0 and near chain 1, which passes out of reach of
    // that vertex: moved onto the vertex first, it no longer touches chain 1.
    TpolyXyValues lines{{{0, 0}, {10, 0}, {20, 0}}, {{5, 0.14}, {15, 0.14}}, {{2, 8}, {10, 0.05}}};
    TnodesAndLinks nl;
    nl.checkends = nl.wantDangles = true;
    nl.endSnap = 0.1;
    nl.make(lines);
    EXPECT_EQ(lines[2].back(), (xyrec{10, 0}));
    // From (10, 0.05) chain 1 is 0.09 away, within the snap of 0.1. From (10, 0) it is 0.14 away,
    // so it gets no new vertex and keeps its two points.
    EXPECT_EQ(lines[1].size(), 2u);
}

TEST_F(NodesLinksTest, AnEndMeetsTheFirstNodeWithinReachNotTheNearest) {
    // Built from the last chain: the node at (0, 0) comes before the one at (1.5, 0), and the
    // end at (0.8, 0), nearer the second, meets the first.
    TpolyXyValues lines{{{0.8, 0}, {0.8, 9}}, {{1.5, 0}, {1.5, -9}}, {{0, 0}, {-9, 0}}};
    TnodesAndLinks nl;
    // Both settings are needed to see the raw joins: the links have free ends, and the shared node
    // joins just two of them.
    nl.wantDangles = nl.wantRedundantNodes = true;
    nl.endSnap = 1;
    nl.make(lines);
    ASSERT_EQ(nl.links.size(), 3u);
    // The end is 0.8 from the first node and 0.7 from the second, both within 1. It takes the
    // coordinates of the first, so that link and node agree.
    EXPECT_EQ(nl.links[0]->xy.front(), (xyrec{0, 0}));
    EXPECT_EQ(nl.links[0]->start, nl.links[2]->start);
}

TEST_F(NodesLinksTest, EndsMeetInASquareWindowAndOnlyExactlyWithoutSnap) {
    struct Case {
        xyrec end;
        double endSnap;
        std::size_t nodes;
    } cases[] = {
        {{10.8, 0.8}, 1, 3},       // 1.13 apart, within 1 in x and y
        {{10.8, 1.2}, 1, 4},       // 1.2 in y
        {{10, 1e-12}, 0, 4},       // not exactly equal
        {{10, 0}, 0, 3},           // exactly equal
    };
    for (const Case& c : cases) {
        TpolyXyValues lines{{{0, 0}, {10, 0}}, {c.end, {20, 5}}};
        TnodesAndLinks nl;
        // The two lines form an open path, which would be dropped as dangles, and their meeting
        // node would be merged away.
        nl.wantDangles = nl.wantRedundantNodes = true;
        nl.endSnap = c.endSnap;
        nl.make(lines);
        // Four ends make three nodes when the middle two meet and four when they do not.
        EXPECT_EQ(nl.nodes.size(), c.nodes) << c.end.x << " " << c.end.y;
        for (const auto& link : nl.links) {
            // Snapping must move the link's end points too: they have to equal the node's
            // coordinates exactly, not just lie near them.
            EXPECT_EQ(link->xy.front(), (xyrec{link->start->x, link->start->y}));
            EXPECT_EQ(link->xy.back(), (xyrec{link->finish->x, link->finish->y}));
        }
    }
}

TEST_F(NodesLinksTest, OfTwoLinksLeavingAtOneBearingTheLowerPositionGoes) {
    TpolyXyValues lines{{{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {5, 0}, {5, 5}}};
    TnodesAndLinks nl;
    nl.wantDangles = true;
    // Both chains leave (0,0) due east, so their links would have the same place in the order of
    // bearings round that node.
    nl.make(lines);
    ASSERT_EQ(nl.links.size(), 1u);
    // sourceUid tells which input chain the link came from: the survivor is the second one.
    EXPECT_EQ(nl.links[0]->sourceUid, 1);
}

TEST_F(NodesLinksTest, ATriangleMergesIntoOneClosedLinkAndAnOpenLineGoes) {
    TpolyXyValues triangle{{{0, 0}, {0, 10}}, {{0, 10}, {10, 0}}, {{10, 0}, {0, 0}}};
    TnodesAndLinks nl;
    nl.make(triangle);
    // Each corner joins just two links, so they merge until one closed link and one node are left.
    ASSERT_EQ(nl.links.size(), 1u);
    ASSERT_EQ(nl.nodes.size(), 1u);
    const Tlink& link = *nl.links[0];
    EXPECT_EQ(link.start, link.finish);
    // Three corners and the repeated first point.
    EXPECT_EQ(link.xy.size(), 4u);
    // The merged link may run either way round, which decides the sign of its area.
    EXPECT_DOUBLE_EQ(std::fabs(link.area), 50);
    // A closed link is entered twice at its node, once for its start and once for its finish.
    EXPECT_EQ(nl.nodes[0]->links.size(), 2u);
    EXPECT_EQ(nl.loops.size(), 2u);

    TpolyXyValues open{{{0, 0}, {0, 10}}, {{0, 10}, {10, 10}}, {{10, 10}, {20, 10}}};
    // Calling make again on the same object must discard the triangle's graph first.
    nl.make(open);
    EXPECT_TRUE(nl.links.empty());
    EXPECT_TRUE(nl.nodes.empty());
}

TEST_F(NodesLinksTest, AChainCrossingItselfIsCutThere) {
    // A figure with a loop: from (0,0) up to (10,10), down to (10,0), across to (0,10).
    TnodesAndLinks nl;
    makeCut(nl, {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, 0.001);
    // The first and last segments cross at (5,5). What remains is the triangle (5,5), (10,10),
    // (10,0), with area 10 * 5 / 2 = 25.
    ASSERT_EQ(nl.links.size(), 1u);  // the two tails are dangles
    const Tnode* crossing = nodeAt(nl, 5, 5);
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(nl.links[0]->start, crossing);
    EXPECT_EQ(nl.links[0]->finish, crossing);
    EXPECT_DOUBLE_EQ(std::fabs(nl.links[0]->area), 25);
}

// --- loops ---

TEST_F(NodesLinksTest, OneRingGivesItsInsideAndAnOutsideIslandWithoutParent) {
    TnodesAndLinks nl;
    TpolyXyValues ring{square(0, 0, 10)};
    nl.make(ring);
    ASSERT_EQ(nl.loops.size(), 2u);
    // The same ring is walked once on each side: the inside walk has positive area, the outside
    // walk the same area with a minus sign, which marks it as an island.
    const Tloop& inside = *nl.loops[0];
    const Tloop& outside = *nl.loops[1];
    EXPECT_DOUBLE_EQ(inside.area, 100);
    EXPECT_EQ(inside.fid, 1);
    EXPECT_FALSE(inside.isIsland);
    EXPECT_DOUBLE_EQ(outside.area, -100);
    EXPECT_TRUE(outside.isIsland);
    // Nothing encloses the outside of the only ring, so it has no parent and keeps fid 0.
    EXPECT_EQ(outside.parent, nullptr);
    EXPECT_EQ(outside.fid, 0);
    TpolyXyValues xy;
    nl.getPolygon(0, xy);
    ASSERT_EQ(xy.size(), 1u);
    EXPECT_DOUBLE_EQ(ringArea(xy[0]), 100);
    EXPECT_EQ(xy[0].front(), xy[0].back());
    // The last argument is an index into loops, here the inside loop.
    EXPECT_TRUE(nl.inLoop(5, 5, 0));
    EXPECT_FALSE(nl.inLoop(15, 5, 0));
}

TEST_F(NodesLinksTest, ARingInARingMakesAHole) {
    TnodesAndLinks nl;
    TpolyXyValues rings{square(0, 0, 10), square(3, 3, 2)};
    nl.make(rings);
    ASSERT_EQ(nl.loops.size(), 4u);
    // Each ring gives an inside and an island. The outer ring's island has no parent; the inner
    // ring's becomes a child of the outer ring's inside.
    ASSERT_EQ(islands(nl), 2);
    const Tloop& outer = *nl.loops[0];
    ASSERT_EQ(outer.child.size(), 1u);
    EXPECT_EQ(outer.child[0]->parent, &outer);
    TpolyXyValues xy;
    nl.getPolygon(0, xy);
    ASSERT_EQ(xy.size(), 2u);
    EXPECT_DOUBLE_EQ(ringArea(xy[0]), 100);
    // The hole winds against the outer ring, so its area of 2 * 2 comes out as -4.
    EXPECT_DOUBLE_EQ(ringArea(xy[1]), -4);
}

TEST_F(NodesLinksTest, DisablingTheSharedLinkMergesTwoFaces) {
    TpolyXyValues lines{{{10, 0}, {0, 0}, {0, 10}, {10, 10}}, {{10, 10}, {20, 10}, {20, 0}, {10, 0}},
                        {{10, 0}, {10, 10}}};
    TnodesAndLinks nl;
    nl.make(lines);
    ASSERT_EQ(nl.links.size(), 3u);
    ASSERT_EQ(nl.loops.size(), 3u);
    Tlink* shared = nullptr;
    // The shared side is the only link of two points; the other two have four each.
    for (const auto& link : nl.links)
        if (link->xy.size() == 2) shared = link.get();
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(shared->left, nullptr);
    ASSERT_NE(shared->right, nullptr);
    // Which face lies to the left depends on the link's direction, so only the sum of the two 10
    // by 10 faces is checked.
    EXPECT_DOUBLE_EQ(shared->left->area + shared->right->area, 200);
    shared->enabled = false;
    // Switching a link off does not touch the loops already traced; they change only when they are
    // traced again.
    nl.RemakeLoops();
    ASSERT_EQ(nl.loops.size(), 2u);
    EXPECT_DOUBLE_EQ(nl.loops[0]->area, 200);
    // A disabled link borders no loop, so its reference to a loop of the earlier trace has to be
    // cleared.
    EXPECT_EQ(shared->left, nullptr);
    TpolyXyValues xy;
    nl.getPolygon(0, xy);
    EXPECT_DOUBLE_EQ(ringArea(xy[0]), 200);
}

TEST_F(NodesLinksTest, AKeptDangleIsWalkedTwiceWithoutChangingTheArea) {
    TpolyXyValues lines{square(0, 0, 10), {{0, 0}, {3, 3}}};
    TnodesAndLinks nl;
    nl.wantDangles = true;
    nl.make(lines);
    ASSERT_EQ(nl.links.size(), 2u);
    const Tloop* inside = nullptr;
    for (const auto& loop : nl.loops)
        if (!loop->isIsland) inside = loop.get();
    ASSERT_NE(inside, nullptr);
    // The walk goes out along the dangle and back again, so its two contributions to the area
    // cancel.
    EXPECT_DOUBLE_EQ(inside->area, 100);
    int dangle = 0;
    // The dangle is the link of two points, which tells it from the square.
    for (const linkrec& e : inside->links) dangle += e.link->xy.size() == 2;
    EXPECT_EQ(dangle, 2);
    EXPECT_EQ(nl.loops.size(), 2u);
}

TEST_F(NodesLinksTest, IslandsNestOnlyInsideStrictBoxesAndMakeHolesOnlyOfAFairSize) {
    // nested says whether the inner island gets the outer loop as its parent, hole whether
    // getPolygon writes it as a ring. They differ at the extremes: 999.998 squared leaves only
    // about 4 of 1e6, and 1 in 1e14 is too little, while 1 in 1e12 still counts.
    struct Case {
        const char* name;
        Txyvalues outer, inner;
        bool nested, hole;
    } cases[] = {
        {"inside", square(0, 0, 10), square(1, 2, 3), true, true},
        {"box touching", square(0, 0, 10), square(0, 2, 3), false, false},
        {"nearly all", square(0, 0, 1000), square(0.001, 0.001, 999.998), true, false},
        {"next to nothing", square(0, 0, 1e7), square(5e6, 5e6, 1), true, false},
        {"just a hole", square(0, 0, 1e6), square(5e5, 5e5, 1), true, true},
    };
    for (const Case& c : cases) {
        TpolyXyValues rings{c.outer, c.inner};
        TnodesAndLinks nl;
        nl.make(rings);
        ASSERT_EQ(nl.loops.size(), 4u) << c.name;
        // The loops of the two rings come in input order, inside before island, so index 3 is the
        // island of the inner ring. The parent test depends on this order.
        const Tloop* innerIsland = nl.loops[3].get();
        ASSERT_TRUE(innerIsland->isIsland) << c.name;
        EXPECT_EQ(innerIsland->parent == nl.loops[0].get(), c.nested) << c.name;
        TpolyXyValues xy;
        nl.getPolygon(0, xy);
        EXPECT_EQ(xy.size(), c.hole ? 2u : 1u) << c.name;
    }
}

TEST_F(NodesLinksTest, ACoastOfTenThousandLinksCloses) {
    TpolyXyValues lines;
    constexpr int kLinks = 10000;
    const auto at = [](int k) {
        // The remainder makes the last link end on exactly the coordinates the first one starts
        // from; the sine of a full turn would be slightly off zero.
        const double a = 2 * std::numbers::pi * (k % kLinks) / kLinks;
        return xyrec{1000 * std::sin(a), 1000 * std::cos(a)};
    };
    for (int k = 0; k < kLinks; ++k) lines.push_back({at(k), at(k + 1)});
    TnodesAndLinks nl;
    // Otherwise the nodes, each joining two links, would be merged away and the long walk would
    // shrink to a single link.
    nl.wantRedundantNodes = true;
    nl.make(lines);
    ASSERT_EQ(nl.links.size(), static_cast<std::size_t>(kLinks));
    ASSERT_EQ(nl.loops.size(), 2u);
    EXPECT_EQ(nl.failedWalks(), 0);
    EXPECT_EQ(nl.loops[0]->links.size(), static_cast<std::size_t>(kLinks));
    // The polygon lies inside the circle, but with this many sides it loses only about 0.2 of the
    // area, far below the tolerance.
    EXPECT_NEAR(nl.loops[0]->area, std::numbers::pi * 1e6, 1e3);
}

TEST_F(NodesLinksTest, AWalkThatCannotCloseIsReported) {
    TpolyXyValues lines{square(0, 0, 10)};
    TnodesAndLinks nl;
    nl.make(lines);
    ASSERT_EQ(nl.nodes.size(), 1u);
    // A broken graph: the ring's finish entry is gone.
    auto& entries = nl.nodes[0]->links;
    // The node keeps only the entry for the link's start, so a walk that arrives at the finish
    // finds no entry to go on from.
    std::erase_if(entries, [](const linkrec& e) { return !e.goingforward; });
    // Created after make, so it records only what the new trace reports.
    TreportRecorder recorder;
    nl.RemakeLoops();
    // The walks on both sides of the ring fail, yet they share one report, whose text ends with
    // their number.
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
    EXPECT_EQ(recorder.reports[0].text, "Nodes and links error\r2");
    EXPECT_EQ(nl.failedWalks(), 2);
}

TEST_F(NodesLinksTest, CoordinatesThatAreNotNumbersAreRefused) {
    TpolyXyValues lines{square(0, 0, 10), {{0, 0}, {NAN, 1}}};
    TnodesAndLinks nl;
    nl.make(lines);
    // One bad chain refuses the whole input: the valid square gives no link either.
    EXPECT_TRUE(nl.links.empty());
    EXPECT_FALSE(nl.err().empty());
}

// The point grid gives the first node added within the tolerance in x and in y, as a scan of
// the nodes in order does: at the tolerance exactly, across cell borders, beyond the extent,
// far from the origin.
TEST_F(NodesLinksTest, ThePointGridGivesTheFirstNodeAddedWithinTheTolerance) {
    struct Tcase {
        const char* name;
        double x0, tolerance;
    };
    const Tcase cases[] = {{"near the origin", 0, 0.25}, {"far out", 1e7, 0.25}, {"no tolerance", 0, 0}};
    for (const Tcase& c : cases) {
        std::mt19937_64 rng(61);
        // Places on a lattice of a quarter of the tolerance, so that many lie at it exactly.
        std::uniform_int_distribution<int> step(-40, 440);
        const auto place = [&] {
            // A quarter of 0.25 is 0.0625, a power of two, so the places and their distances are
            // exact even at 1e7. Without a tolerance the lattice step is 0.5, and only repeated
            // places match.
            const double q = c.tolerance == 0 ? 0.5 : c.tolerance / 4;
            return xyrec{c.x0 + step(rng) * q, c.x0 + step(rng) * q};
        };
        const double span = 100 * (c.tolerance == 0 ? 0.5 : c.tolerance);
        // With a tolerance of 0.25 the extent is 25 wide, while the places run from -2.5 to 27.5
        // and so fall outside it on both sides.
        TpointGrid<Tnode> grid(c.x0, c.x0, c.x0 + span, c.x0 + span, 400, c.tolerance);
        std::vector<std::unique_ptr<Tnode>> nodes;
        for (int k = 0; k < 4000; ++k) {
            const xyrec p = place();
            // The reference answer: the first node in order of adding that lies within the
            // tolerance, even if a later one is nearer.
            const Tnode* expected = nullptr;
            for (const auto& n : nodes)
                if (std::fabs(n->x - p.x) <= c.tolerance && std::fabs(n->y - p.y) <= c.tolerance) {
                    expected = n.get();
                    break;
                }
            ASSERT_EQ(grid.find(p), expected) << c.name << " " << k;
            // Only places without a match become nodes, and they go into the vector and the grid
            // together, so that both keep the same order.
            if (!expected) {
                nodes.push_back(std::make_unique<Tnode>(p.x, p.y));
                // find is compared by address, so the node must stay put: the unique_ptr keeps it
                // in place while the vector grows.
                grid.add(*nodes.back());
            }
        }
    }
}

// The box grid's items whose listed box meets a query box are those of a plain query that
// meet it, boxes grown by later adds and shrunk since included.
TEST_F(NodesLinksTest, TheBoxGridGivesTheItemsWhoseBoxesMeetAQuery) {
    std::mt19937_64 rng(20261220);
    std::uniform_real_distribution<double> place(-50, 150), size(0, 12);
    struct Tbox {
        double x1, y1, x2, y2;
    };
    std::vector<Tbox> boxes;
    TboxGrid grid(0, 0, 100, 100, 300, 0.01);
    // An id is either the next free index or one already in use. For a used one the recorded box
    // becomes the union of old and new, while the grid is given only the new part and has to do
    // the widening itself.
    const auto add = [&](std::size_t id, const Tbox& b) {
        if (id == boxes.size()) boxes.push_back(b);
        Tbox& kept = boxes[id];
        kept = {std::min(kept.x1, b.x1), std::min(kept.y1, b.y1), std::max(kept.x2, b.x2), std::max(kept.y2, b.y2)};
        grid.add(static_cast<std::int32_t>(id), b.x1, b.y1, b.x2, b.y2);
    };
    const auto randomBox = [&] {
        const double x = place(rng), y = place(rng);
        return Tbox{x, y, x + size(rng), y + size(rng)};
    };
    for (std::size_t id = 0; id < 300; ++id) add(id, randomBox());
    add(7, {1e-9, 0.1, 1e-9, 0.1});       // a point, and below a float's rounding
    add(8, {-1e6, -1e6, 1e6, 1e6});       // over every cell
    // Steps of 7 stay below 300 here, so forty different items are widened, from 0 to 273.
    for (std::size_t k = 0; k < 40; ++k) add(k * 7 % 300, randomBox());  // widened
    for (std::size_t k = 0; k < 60; ++k) {  // shrunk to a corner, a point, or kept whole
        const std::size_t id = k * 11 % 300;
        Tbox& kept = boxes[id];
        // The new box must lie inside the recorded one. This keeps the lower left quarter; the
        // next case keeps just the upper right corner.
        if (k % 3 == 1) kept = {kept.x1, kept.y1, (kept.x1 + kept.x2) / 2, (kept.y1 + kept.y2) / 2};
        if (k % 3 == 2) kept = {kept.x2, kept.y2, kept.x2, kept.y2};
        grid.shrink(static_cast<std::int32_t>(id), kept.x1, kept.y1, kept.x2, kept.y2);
    }
    add(12, randomBox());  // widened after shrinking
    TiList plain, meeting;
    for (int q = 0; q < 200; ++q) {
        Tbox b = randomBox();
        if (q == 0) b = {1e-9, 0.1, 1e-9, 0.1};
        grid.query(b.x1, b.y1, b.x2, b.y2, plain);
        // query may return items whose box misses the query box, so they are removed by an exact
        // test. Boxes that only touch count as meeting.
        std::erase_if(plain, [&](std::int32_t id) {
            const Tbox& k = boxes[static_cast<std::size_t>(id)];
            return k.x1 > b.x2 || k.x2 < b.x1 || k.y1 > b.y2 || k.y2 < b.y1;
        });
        grid.queryMeeting(b.x1, b.y1, b.x2, b.y2, meeting);
        std::erase_if(meeting, [&](std::int32_t id) {
            const Tbox& k = boxes[static_cast<std::size_t>(id)];
            return k.x1 > b.x2 || k.x2 < b.x1 || k.y1 > b.y2 || k.y2 < b.y1;
        });
        // The lists are compared element by element, so the ids must agree in order as well.
        EXPECT_EQ(meeting, plain) << q;
    }
}

}  // namespace
