// Line tidying: crossings cut into nodes, self-crossing rings, doubled lines kept once, the
// box margin, gaps closed to a crossing or the nearest link, slivers absorbed, and the
// tolerance given back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_trig.h"
#include "foundation/testing/report_recorder.h"
#include "topology/p_nodesLinks_tidy.h"
#include "topology/tests/topology_fixture.h"

namespace {

// The tests build small object arrays by hand, load them into a TTidyLines and check the network
// it makes: links and nodes through LinksLite(), faces through polygons(), the loaded objects
// through work(). The figures are small enough that each expected count, length or area can be
// worked out on paper. Cut points are computed, so nodes are looked up by position within 1e-9.
// The trig and os services are shared state, which some tests read or set around a call.
class TidyLinesTest : public TopologyTest {};

// Returns a pointer still owned by the network, or null when no node lies within 1e-9 on both
// axes.
const TnodeLite* nodeAt(TlinksLite& nl, double x, double y) {
    for (const auto& n : nl.nodes)
        if (std::fabs(n->x - x) < 1e-9 && std::fabs(n->y - y) < 1e-9) return n.get();
    return nullptr;
}

// The same search giving the node's position, which closeGap takes; -1 when there is none, so
// check it before use.
int nodeIndex(TlinksLite& nl, double x, double y) {
    for (std::size_t i = 0; i < nl.nodes.size(); ++i)
        if (std::fabs(nl.nodes[i]->x - x) < 1e-9 && std::fabs(nl.nodes[i]->y - y) < 1e-9) return static_cast<int>(i);
    return -1;
}

// Counts each link in full, so a stretch kept twice shows up as extra length.
double totalLength(TlinksLite& nl) {
    double length = 0;
    for (const auto& link : nl.links) length += sharedToolbox().linelength(link->xy);
    return length;
}

TEST_F(TidyLinesTest, AnXGivesFourLinksAtOneNode) {
    TgobArray g;
    addObject(g, 2, {{0, 0}, {10, 10}});
    addObject(g, 2, {{0, 10}, {10, 0}});
    const double before = trig->equality;
    TTidyLines tidy;
    tidy.load(&g, nullptr);
    EXPECT_EQ(trig->equality, before);
    TlinksLite& nl = tidy.LinksLite();
    // The diagonals meet at (5, 5) and each is cut in two there.
    EXPECT_EQ(nl.links.size(), 4u);
    const TnodeLite* centre = nodeAt(nl, 5, 5);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->spokes.size(), 4u);
    EXPECT_EQ(tidy.work().getItem(1)->dataid, 1u);
    EXPECT_EQ(tidy.polygons().getcount(), 0);
}

TEST_F(TidyLinesTest, AFigureEightRingGivesTwoFaces) {
    TgobArray g;
    addObject(g, 6, {{0, 0}, {0, 10}, {10, 0}, {10, 10}, {0, 0}});
    TTidyLines tidy;
    tidy.load(&g, nullptr);
    TgobArray& faces = tidy.polygons();
    ASSERT_EQ(faces.getcount(), 2);
    // The sloping sides cross at (5, 5), leaving two triangles of base 10 and height 5.
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(ringArea(faces.getItem(i)->xy[0]), 25, 1e-9);
}

TEST_F(TidyLinesTest, TwoIdenticalLinesKeepEachStretchOnce) {
    TgobArray g, h;
    addObject(g, 2, {{0, 0}, {10, 0}, {10, 10}});
    addObject(h, 2, {{0, 0}, {10, 0}, {10, 10}});
    TTidyLines tidy;
    tidy.load(&g, &h);
    EXPECT_EQ(tidy.work().getcount(), 2);
    // One copy measures 10 + 10; keeping both would give 40. Both objects still stay in work().
    EXPECT_NEAR(totalLength(tidy.LinksLite()), 20, 1e-9);
}

TEST_F(TidyLinesTest, ObjectsWithBoxesATenthApartAreTestedAndNotCut) {
    TgobArray g;
    addObject(g, 2, {{0, 0}, {10, 0}});
    addObject(g, 2, {{0, 0.1}, {10, 0.1}});
    addObject(g, 2, {{10.1, -5}, {10.1, 5}});
    TTidyLines tidy;
    tidy.load(&g, nullptr);
    EXPECT_EQ(tidy.LinksLite().links.size(), 3u);
    // Three uncut lines with no shared end have two nodes each.
    EXPECT_EQ(tidy.LinksLite().nodes.size(), 6u);
}

TEST_F(TidyLinesTest, AGapClosesAtTheCrossingAheadAndSplitsThatLine) {
    struct Case {
        const char* name;
        Txyvalues other;
        bool closes;
        xyrec reached;
        std::size_t links;
    } cases[] = {
        {"crossing 5 ahead", {{0, 0}, {20, 0}}, true, {10, 0}, 4},
        {"nearest within reach", {{13, 0}, {30, 0}}, true, {13, 0}, 3},
        {"12 away", {{0, -7}, {20, -7}}, false, {0, 0}, 2},
    };
    for (const Case& c : cases) {
        TgobArray g;
        addObject(g, 2, c.other);
        addObject(g, 2, {{10, 20}, {10, 5}});
        TTidyLines tidy;
        tidy.load(&g, nullptr);
        TlinksLite& nl = tidy.LinksLite();
        const int end = nodeIndex(nl, 10, 5);
        ASSERT_GE(end, 0) << c.name;
        double x = 0, y = 0;
        const double before = trig->equality;
        // Has to exist before closeGap runs, to catch the sound it reports.
        TreportRecorder recorder;
        EXPECT_EQ(tidy.closeGap(end, 10, x, y), c.closes) << c.name;
        const std::vector<Treport> sounds{{TreportKind::sound, ""}};
        EXPECT_EQ(recorder.reports, c.closes ? sounds : std::vector<Treport>()) << c.name;
        EXPECT_EQ(trig->equality, before);
        // In the first case the line ahead is split at (10, 0): two halves, the dangling line and
        // the new link make 4. In the second, the line's end at (13, 0) is about 5.83 away, so
        // nothing is split and there are 3. In the third, 12 exceeds the reach of 10.
        EXPECT_EQ(nl.links.size(), c.links) << c.name;
        if (!c.closes) continue;
        EXPECT_NEAR(x, c.reached.x, 1e-9) << c.name;
        EXPECT_NEAR(y, c.reached.y, 1e-9) << c.name;
        const TnodeLite* target = nodeAt(nl, c.reached.x, c.reached.y);
        ASSERT_NE(target, nullptr) << c.name;
        // A split line gives the target two halves plus the new link; an existing end has its own
        // link plus the new one.
        EXPECT_EQ(target->spokes.size(), c.links == 4 ? 3u : 2u) << c.name;
        for (const auto& link : nl.links) {
            // Compared with no tolerance: a link's end points must match its nodes' coordinates
            // after a split too.
            EXPECT_EQ(link->xy.front(), (xyrec{link->start->x, link->start->y})) << c.name;
            EXPECT_EQ(link->xy.back(), (xyrec{link->finish->x, link->finish->y})) << c.name;
        }
    }
}

TEST_F(TidyLinesTest, ClosingAGapCanMakeAFace) {
    TgobArray g;
    addObject(g, 2, {{0, 0}, {20, 0}});
    addObject(g, 2, {{0, 0}, {0, 10}, {20, 10}, {20, 0}});
    addObject(g, 2, {{10, 10}, {10, 4}});
    TTidyLines tidy;
    tidy.load(&g, nullptr);
    // The line hanging from the top side ends at (10, 4) and encloses nothing, so the box is still
    // one face.
    EXPECT_EQ(tidy.polygons().getcount(), 1);
    double x = 0, y = 0;
    TreportRecorder recorder;
    ASSERT_TRUE(tidy.closeGap(nodeIndex(tidy.LinksLite(), 10, 4), 10, x, y));
    // The new link runs 4 down to (10, 0) and divides the box, so the faces have to be asked for
    // again.
    EXPECT_EQ(tidy.polygons().getcount(), 2);
    // Not a dangling end: nothing changes.
    EXPECT_FALSE(tidy.closeGap(nodeIndex(tidy.LinksLite(), 10, 0), 10, x, y));
}

TEST_F(TidyLinesTest, ASliverMergesIntoItsLargerNeighbour) {
    TgobArray g;
    addObject(g, 6, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    addObject(g, 6, {{10, 0}, {10, 10}, {10.1, 10}, {10.1, 0}, {10, 0}});
    addObject(g, 6, {{10.1, 0}, {10.1, 10}, {12.1, 10}, {12.1, 0}, {10.1, 0}});
    TTidyLines tidy;
    tidy.loadWellFormedPolys(g);
    ASSERT_EQ(tidy.polygons().getcount(), 3);
    tidy.absorbSlivers(2);
    TgobArray& faces = tidy.polygons();
    ASSERT_EQ(faces.getcount(), 2);
    double areas[2] = {faces.getItem(0)->area(), faces.getItem(1)->area()};
    // Sorted so that the test does not depend on the order of the faces.
    if (areas[0] > areas[1]) std::swap(areas[0], areas[1]);
    EXPECT_NEAR(areas[0], 20, 1e-9);
    // The strip's area of 0.1 by 10 goes to the square of 100, not to the neighbour of 20.
    EXPECT_NEAR(areas[1], 101, 1e-9);
}

TEST_F(TidyLinesTest, PolygonsSharingASideAreCutIntoTheirFaces) {
    TgobArray g;
    addObject(g, 6, square(0, 0, 10));
    addObject(g, 6, square(10, 0, 10));
    TTidyLines tidy;
    tidy.load(&g, nullptr);
    TgobArray& faces = tidy.polygons();
    ASSERT_EQ(faces.getcount(), 2);
    // Two perimeters of 40, less the shared side of 10 that is kept once.
    EXPECT_NEAR(totalLength(tidy.LinksLite()), 70, 1e-9);
}

TEST_F(TidyLinesTest, TheAbortKeyKeepsThePreviousNetwork) {
    TgobArray g, h;
    addObject(g, 2, {{0, 0}, {10, 10}});
    addObject(g, 2, {{0, 10}, {10, 0}});
    addObject(h, 2, {{0, 0}, {10, 0}});
    TTidyLines tidy;
    tidy.load(&g, nullptr);
    ASSERT_EQ(tidy.LinksLite().links.size(), 4u);
    // Set after the first load, so only the second is interrupted.
    os->EscapeFlag = tickCount();
    tidy.load(&h, nullptr);
    os->EscapeFlag = 0;
    EXPECT_EQ(tidy.LinksLite().links.size(), 4u);
    // The working objects are already those of h, while the links are still the four from g; a
    // finished load of h would leave one link.
    EXPECT_EQ(tidy.work().getcount(), 1);
}

}  // namespace
