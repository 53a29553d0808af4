/*
 * Follows vertices through the tidier, from raw objects to a clean network of lines or polygons.
 * setg comes first and changes the given array in place: vertices close to those of other objects
 * are moved onto them, and vertices lying on another object's segment are inserted there. From the
 * result come a table of nodes and links, split where segments cross, then chains between
 * junctions, and from these the polygons. The tests read each stage through the array, the tables,
 * SaveAsLines or SaveAsPolygons. The saves may be called straight after setg, without initLinks.
 */
#include "topology/p_VecTidy.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/i_base_log.h"
#include "foundation/i_base_object.h"
#include "geometry/i_Geom_intersect.h"
#include "topology/tests/random_shapes.h"
#include "topology/tests/topology_fixture.h"

namespace {

// The tidier is declared after the array it works on, so it is destroyed first.
class VertexTidyTest : public TopologyTest {
protected:
    TgobArray g;
    TvertexTidy tidy;
};

TEST_F(VertexTidyTest, CornersWithinSnapOfAnEarlierObjectsBecomeExactlyEqual) {
    addPolygon(g, {square(0, 0, 10)});
    // The second square's left corners lie within 0.001 of the first's right ones; its
    // far corners lie nowhere near.
    addPolygon(g, {{{10.0004, -0.0007}, {9.9995, 10.0009}, {20, 10}, {20, 0}, {10.0004, -0.0007}}});
    tidy.setg(g);
    const Txyvalues& later = g.getItem(1)->xy[0];
    EXPECT_EQ(later[0], (xyrec{10, 0}));
    EXPECT_EQ(later[1], (xyrec{10, 10}));
    // The closing vertex has to move exactly as the first one did, or the ring would no longer be
    // closed.
    EXPECT_EQ(later[4], (xyrec{10, 0}));
    EXPECT_EQ(later[2], (xyrec{20, 10}));
    // The earlier square keeps its vertices.
    EXPECT_EQ(g.getItem(0)->xy[0], square(0, 0, 10));
    // The left side was at 9.9995 before snapping, so the stored extent must have been worked out
    // again from the moved vertices.
    EXPECT_DOUBLE_EQ(g.getItem(1)->x1, 10);
}

TEST_F(VertexTidyTest, AVertexNearSeveralEndsOnTheLastOfThemInRingOrder) {
    addObject(g, 2, {{0, 0}, {0.0008, 0}, {5, 5}});
    addObject(g, 2, {{0.0004, 0.0002}, {7, 7}});
    tidy.setg(g);
    // (0, 0) takes the vertex first, then (0.0008, 0) lies within snap of where it stands.
    EXPECT_EQ(g.getItem(1)->xy[0][0], (xyrec{0.0008, 0}));
}

TEST_F(VertexTidyTest, VerticesOnAnotherObjectsSegmentAreInsertedInOrderAlongIt) {
    struct Case {
        const char* name;
        Txyvalues other;       // the other object's line
        Txyvalues expected;    // the slanted line (0, 0)-(10, 10) afterwards
    };
    // Distance is measured square to the slanted line. (5.0005, 4.9996) lies about 0.0006 off it
    // and goes in, (5, 5.002) about 0.0014 off and stays out. A vertex goes in with its own
    // coordinates and not those of the nearest point on the line, so both objects then share it
    // exactly. One that falls on an end, or repeats a place, adds nothing.
    const Case cases[] = {
        {"one near the middle", {{5.0005, 4.9996}, {9, 1}}, {{0, 0}, {5.0005, 4.9996}, {10, 10}}},
        {"two, given backwards", {{7, 7.0003}, {3, 2.9995}}, {{0, 0}, {3, 2.9995}, {7, 7.0003}, {10, 10}}},
        {"one at an end", {{10, 10}, {20, 0}}, {{0, 0}, {10, 10}}},
        {"one too far off", {{5, 5.002}, {9, 1}}, {{0, 0}, {10, 10}}},
        {"the same place twice", {{4, 4}, {4, 4}, {9, 1}}, {{0, 0}, {4, 4}, {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.clear();
        addObject(g, 2, {{0, 0}, {10, 10}});
        addObject(g, 2, c.other);
        tidy.setg(g);
        EXPECT_EQ(g.getItem(0)->xy[0], c.expected);
    }
}

// The vertex at y = 10.0005 is near enough for a slanted segment to take. Taking it here would put
// a kink in an edge that runs exactly along an axis.
TEST_F(VertexTidyTest, OnAHorizontalOrVerticalEdgeOnlyVerticesOnItsLineGoIn) {
    addPolygon(g, {square(0, 0, 10)});
    addObject(g, 2, {{4, 10}, {6, 10.0005}, {10.0002, 3}, {10, 7}, {20, 20}});
    tidy.setg(g);
    // Up the left side, along the top (y = 10): (4, 10) goes in, (6, 10.0005) does not; down
    // the right side (x = 10): (10, 7) goes in, (10.0002, 3) does not.
    EXPECT_EQ(g.getItem(0)->xy[0], (Txyvalues{{0, 0}, {0, 10}, {4, 10}, {10, 10}, {10, 7}, {10, 0}, {0, 0}}));
}

TEST_F(VertexTidyTest, TwoCrossingLinesGiveANodeOfCountFourFourLinksAndFourChains) {
    addObject(g, 2, {{0, 0}, {10, 10}});
    addObject(g, 2, {{0, 10}, {10, 0}});
    tidy.setg(g);
    tidy.initLinks();
    // The four line ends take numbers 0 to 3 and the crossing is added after them as number 4. Its
    // i counts the links that meet there, and each of the two original links has become two.
    ASSERT_EQ(tidy.nodeTable().size(), 5u);
    EXPECT_EQ(tidy.nodeTable()[4].x, 5);
    EXPECT_EQ(tidy.nodeTable()[4].y, 5);
    EXPECT_EQ(tidy.nodeTable()[4].i, 4);
    EXPECT_EQ(tidy.linkTable().size(), 4u);
    TpolyXyValues chains;
    tidy.SaveAsLines(chains);
    ASSERT_EQ(chains.size(), 4u);
    for (const Txyvalues& chain : chains) {
        ASSERT_EQ(chain.size(), 2u);
        // A chain may run to the crossing or away from it, so either end will do.
        EXPECT_TRUE(chain.front() == (xyrec{5, 5}) || chain.back() == (xyrec{5, 5}));
    }
}

TEST_F(VertexTidyTest, ChainsRunThroughPlainNodesAndStopAtJunctionsAndEnds) {
    // A line of three segments whose middle vertex another line starts from.
    addObject(g, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    addObject(g, 2, {{2, 0}, {2, 5}, {3, 5}});
    tidy.setg(g);
    TpolyXyValues chains;
    tidy.SaveAsLines(chains);
    // Three links meet at (2, 0), so the first line is broken there. (1, 0) and (2, 5) join just
    // two links each, and the chains run on through them.
    EXPECT_EQ(chains, (TpolyXyValues{{{0, 0}, {1, 0}, {2, 0}}, {{2, 0}, {3, 0}}, {{2, 0}, {2, 5}, {3, 5}}}));
}

TEST_F(VertexTidyTest, ARingWithoutJunctionComesOutInTheSecondPassClosedOnItsFirstPoint) {
    const std::string logDir = root.string() + "/";
    // Logging and its directory are shared settings, changed for this scope only.
    TscopedValue<bool> on(logging, true);
    TscopedValue<std::string> dir(logdir, logDir);
    addPolygon(g, {square(0, 0, 10)});
    tidy.setg(g);
    TpolyXyValues chains;
    tidy.SaveAsLines(chains);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0], square(0, 0, 10));
    const std::string text = readFileBytes(root / "log.txt");
    EXPECT_NE(text.find("TvertexTidy setg"), std::string::npos);
    // The first pass starts nothing, the second the ring, the third nothing.
    EXPECT_NE(text.find("TvertexTidy saveAsLines finished 3"), std::string::npos);
}

TEST_F(VertexTidyTest, AnEmptyArrayGivesNoChainsAndNoPolygons) {
    tidy.setg(g);
    // Both outputs start with something in them, to show that a run without input empties them.
    TpolyXyValues chains{{{1, 1}}};
    tidy.SaveAsLines(chains);
    EXPECT_TRUE(chains.empty());
    TgobArray out;
    out.add(6, square(0, 0, 1));
    tidy.SaveAsPolygons(out, true);
    EXPECT_EQ(out.getcount(), 0);
}

TEST_F(VertexTidyTest, OverlappingSquaresGiveTheFacesOfTheirOverlay) {
    addPolygon(g, {square(0, 0, 10)});
    addPolygon(g, {square(5, 5, 10)});
    tidy.setg(g);
    TgobArray out;
    tidy.SaveAsPolygons(out, false);
    std::multiset<double> areas;
    for (int i = 0; i < out.getcount(); ++i) {
        EXPECT_EQ(out.getItem(i)->obType(), 6);
        areas.insert(ringArea(out.getItem(i)->xy[0]));
    }
    // The overlap is 5 * 5 = 25 and leaves 75 of each square. The multiset keeps both faces of 75,
    // where a set would hold one.
    EXPECT_EQ(areas, (std::multiset<double>{25, 75, 75}));
}

TEST_F(VertexTidyTest, PolygonsInNoOriginalPolygonAreLeftOutOnRequest) {
    // A U of three squares round a gap that a line closes.
    addPolygon(g, {square(0, 0, 1)});
    addPolygon(g, {square(0, 1, 1)});
    addPolygon(g, {square(0, 2, 1)});
    addPolygon(g, {square(1, 2, 1)});
    addPolygon(g, {square(2, 2, 1)});
    addPolygon(g, {square(2, 1, 1)});
    addPolygon(g, {square(2, 0, 1)});
    // The squares surround the space from x = 1 to 2 and y = 0 to 2, and this line closes its open
    // bottom. The overlay then has eight faces, the seven squares and the gap. The gap lies in no
    // original polygon, so asking for such faces to be dropped leaves seven.
    addObject(g, 2, {{1, 0}, {2, 0}});
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop);
        TgobArray copy;
        // setg changes the array it is given, so each round works on a fresh copy.
        copy.copy(g);
        tidy.setg(copy);
        TgobArray out;
        tidy.SaveAsPolygons(out, drop);
        EXPECT_EQ(out.getcount(), drop ? 7 : 8);
    }
}

TEST_F(VertexTidyTest, TheArrayItselfMayTakeThePolygons) {
    addPolygon(g, {square(0, 0, 10)});
    addPolygon(g, {square(5, 5, 10)});
    addObject(g, 2, {{20, 20}, {30, 30}, {20, 30}, {20, 20}});  // a triangle of line work
    tidy.setg(g);
    // The source is also the output, so the originals must have been used before they are
    // replaced. The two squares give three faces. The triangle is made of line work only, lies in
    // no polygon and is dropped.
    tidy.SaveAsPolygons(g, true);
    EXPECT_EQ(g.getcount(), 3);
}

TEST_F(VertexTidyTest, EachPhaseNamesItselfInTheSharedProgressCaption) {
    std::set<std::string> captions;
    // The caption is read from the shared object during each progress call. A phase may report
    // many times, and the set keeps its name once.
    tidy.onPercent = [&](TObject*) { captions.insert(os->percentCaption); };
    addPolygon(g, {square(0, 0, 10)});
    addPolygon(g, {square(5, 5, 10)});
    tidy.setg(g);
    TgobArray out;
    tidy.SaveAsPolygons(out, false);
    for (const char* caption :
         {"Snapping vertices", "Finding intersections", "Assembling boundaries", "Assembling polygons"})
        EXPECT_EQ(captions.count(caption), 1u) << caption;
    // The last phase must clear the caption, or it would still show after the work is done.
    EXPECT_TRUE(os->percentCaption.empty());
}

TEST_F(VertexTidyTest, ChainsOfRandomLineWorkMeetOnlyAtTheirEnds) {
    Draw draw(20261219);
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        g.clear();
        TpolyXyValues lines = lineSet(draw);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // The bounds are taken before the long lines go in. Each of those starts 1 to the left of
        // everything and ends 1 to the right, so it passes over the whole width with one bend on
        // the way.
        sharedToolbox().bounds(x1, y1, x2, y2, lines);
        // Long lines across all of it, crossing edges anywhere along them.
        for (int n = draw.integer(1, 4); n-- > 0;)
            lines.push_back({{x1 - 1, draw.real(y1, y2)}, {draw.real(x1, x2), draw.real(y1, y2)}, {x2 + 1, draw.real(y1, y2)}});
        for (const Txyvalues& xy : lines) addObject(g, 2, xy);
        tidy.setg(g);
        TpolyXyValues chains;
        tidy.SaveAsLines(chains);
        struct Tseg {
            xyrec a, b;
        };
        std::vector<Tseg> segments;
        for (const Txyvalues& chain : chains)
            for (std::size_t i = 0; i + 1 < chain.size(); ++i) segments.push_back({chain[i], chain[i + 1]});
        TlinesIntersect li;
        int crossings = 0;
        for (std::size_t i = 0; i < segments.size(); ++i)
            for (std::size_t j = i + 1; j < segments.size(); ++j) {
                const Tseg& p = segments[i];
                const Tseg& r = segments[j];
                // Segments with a common end meet at a node, which is allowed, so they are not
                // tested.
                if (p.a == r.a || p.a == r.b || p.b == r.a || p.b == r.b) continue;
                li.setx1(p.a.x), li.sety1(p.a.y), li.setx2(p.b.x), li.sety2(p.b.y);
                li.setx3(r.a.x), li.sety3(r.a.y), li.setx4(r.b.x), li.sety4(r.b.y);
                // Adds 1 for a pair that meets anywhere but end to end. Such a meeting would be a
                // crossing that got no node, so the total must be 0.
                crossings += li.intersects() && !li.endtoend();
            }
        EXPECT_EQ(crossings, 0);
    }
}

TEST_F(VertexTidyTest, CoordinatesThatAreNotFiniteAreRefused) {
    addPolygon(g, {square(0, 0, 10)});
    addObject(g, 2, {{0, 0}, {std::nan(""), 3}});
    tidy.setg(g);
    // One coordinate that is not a number stops the whole run: err says so, no chains come out,
    // and the sound square in the same array keeps its vertices.
    EXPECT_FALSE(tidy.err().empty());
    TpolyXyValues chains;
    tidy.SaveAsLines(chains);
    EXPECT_TRUE(chains.empty());
    EXPECT_EQ(g.getItem(0)->xy[0], square(0, 0, 10));
}

}  // namespace
