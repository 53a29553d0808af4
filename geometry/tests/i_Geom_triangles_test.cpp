/*
 * Exercises triangulation of loose nodes and of grids, storage as INI text, edge removal, look-ups
 * and interpolation weights, and then the geometry of a single triangle. Cases usually give nodes
 * to setXY and read the public results, in which triangles, edges and perimeter refer to nodes by
 * index, so a node that is left out must not shift the others. Several expected counts use the
 * rule that n nodes, h of them on the hull, give 2n - 2 - h triangles. Errors collect in the
 * fixture's recorder, which must be cleared before a second failing run in the same case.
 */
#include "geometry/i_Geom_triangles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/testing/report_recorder.h"
#include "geom_fixture.h"

namespace {

class TrianglesTest : public GeomTest {
protected:
    // The texts of the errors reported.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const Treport& report : recorder.reports) {
            // A report of another kind fails the running case here, so reading the messages also
            // checks their kind.
            EXPECT_EQ(report.kind, TreportKind::error) << report.text;
            texts.push_back(report.text);
        }
        return texts;
    }

    std::set<std::array<std::uint32_t, 3>> triangleSet(const Ttriangles& t) {
        std::set<std::array<std::uint32_t, 3>> set;
        for (const TriRec& r : t.tri) {
            std::array<std::uint32_t, 3> corners = {r.a, r.b, r.c};
            std::sort(corners.begin(), corners.end());
            set.insert(corners);
        }
        return set;
    }

    // Takes the sign of the cross product of AB and AC, with y upwards. For a (0, 0), b (0, 1), c
    // (1, 0) it is 0 * 0 - 1 * 1 = -1, which is clockwise. Corners on one line give 0 and count as
    // not clockwise.
    bool clockwise(const Ttriangles& t, const TriRec& r) {
        const xyrec &a = t.fxy[r.a], &b = t.fxy[r.b], &c = t.fxy[r.c];
        return (c.y - a.y) * (b.x - a.x) - (c.x - a.x) * (b.y - a.y) < 0;
    }

    TreportRecorder recorder;
};

// Nodes are numbered row by row, so node r * cols + c lies at (c, r). In a grid of 4 by 4, node 5
// is (1, 1) and node 6 is (2, 1); later cases rely on this.
Txyvalues grid(int cols, int rows) {
    Txyvalues xy;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) xy.push_back({double(c), double(r)});
    return xy;
}

TEST_F(TrianglesTest, ThreeNodesGiveOneClockwiseTriangle) {
    // The same corners come once clockwise and once anticlockwise; both must end up clockwise and
    // still start at node 0.
    for (const Txyvalues& nodes : {Txyvalues{{0, 0}, {0, 1}, {1, 0}}, Txyvalues{{0, 0}, {1, 0}, {0, 1}}}) {
        Ttriangles t;
        t.setXY(nodes);
        ASSERT_EQ(t.count(), 1);
        EXPECT_EQ(t.item(0).a, 0u);
        EXPECT_TRUE(clockwise(t, t.item(0)));
        EXPECT_EQ(t.edge.size(), 3u);
        // With a single triangle each of the three edges has a triangle on one side only, which is
        // what makes it an edge of the group.
        EXPECT_TRUE(t.EdgeOfGroup(0) && t.EdgeOfGroup(1) && t.EdgeOfGroup(2));
        EXPECT_EQ(t.xy().size(), 3u);
        // In a right-angled triangle the circumcentre is the middle of the longest side, here from
        // (0, 1) to (1, 0).
        EXPECT_NEAR(t.item(0).Cx, 0.5, 1e-12);
        EXPECT_NEAR(t.item(0).Cy, 0.5, 1e-12);
        EXPECT_NEAR(t.item(0).Cradius, std::sqrt(0.5), 1e-12);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(TrianglesTest, FourNodesOnACircleGiveTwoTriangles) {
    Ttriangles t;
    // All four nodes lie on one circle, so either diagonal is a valid choice. The case therefore
    // checks counts only: two triangles, and four outer edges plus one shared diagonal.
    t.setXY({{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t.edge.size(), 5u);
    int shared = 0;
    for (std::size_t e = 0; e < t.edge.size(); ++e) shared += t.EdgeOfGroup(static_cast<int>(e)) ? 0 : 1;
    EXPECT_EQ(shared, 1);
}

TEST_F(TrianglesTest, RepeatedNodeAndNodesWithinMinProximityAreLeftOut) {
    Ttriangles t;
    // Node 4 repeats node 1. It keeps its index but belongs to no triangle.
    t.setXY({{0, 0}, {10, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t.getJunctionTriangles(4).size(), 0u);
    EXPECT_EQ(t.xy().size(), 5u);  // the nodes stay as given

    // The limit is read during triangulation, so it has to be set before setXY.
    t.minProximity = 0.5;
    t.setXY({{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 5}, {5.3, 5}, {5.6, 5}});
    // 5 (0.3 from 4) is left out; 6 is 0.6 from 4 and 0.3 from the left-out 5, which counts.
    EXPECT_TRUE(t.getJunctionTriangles(5).empty());
    EXPECT_TRUE(t.getJunctionTriangles(6).empty());
    EXPECT_EQ(t.getJunctionTriangles(4).size(), 4u);
    // Four corners and the centre remain: 2 * 5 - 2 - 4 = 4.
    EXPECT_EQ(t.count(), 4);
}

TEST_F(TrianglesTest, TrianglesAreClockwiseAndThePerimeterIsClosed) {
    Ttriangles t;
    t.setXY({{0, 0}, {4, 1}, {9, -1}, {10, 6}, {6, 11}, {1, 8}, {5, 5}, {3, 3}, {7, 2}, {2, 5}});
    ASSERT_GT(t.count(), 0);
    for (const TriRec& r : t.tri) EXPECT_TRUE(clockwise(t, r));
    ASSERT_GE(t.perimeter.size(), 4u);
    EXPECT_EQ(t.perimeter.front(), t.perimeter.back());
    EXPECT_EQ(t.perimeterI.front(), t.perimeterI.back());
    EXPECT_GE(man.area(t.perimeter), 0);
    // The hull of these nodes: 0, 2, 3, 4, 5 (in some rotation), then back.
    std::set<std::int32_t> hull(t.perimeterI.begin(), t.perimeterI.end());
    EXPECT_EQ(hull, (std::set<std::int32_t>{0, 2, 3, 4, 5}));
    // Five hull nodes plus the first one repeated to close the ring.
    EXPECT_EQ(t.perimeterI.size(), 6u);
    for (std::size_t k = 0; k + 1 < t.perimeterI.size(); ++k) {
        bool forward = false;
        const int e = t.findEdge(t.perimeterI[k], t.perimeterI[k + 1], forward);
        ASSERT_GE(e, 0);
        // The perimeter runs in the stored direction of its edges, from a to b, so each step must
        // be found forwards.
        EXPECT_TRUE(forward);
        EXPECT_TRUE(t.EdgeOfGroup(e));
    }
}

TEST_F(TrianglesTest, CollinearNodesOnTheHullBecomeVerticesOfIt) {
    Ttriangles t;
    t.setXY({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 3}, {3, 3}, {1.5, 1.5}});
    // Seven nodes with six on the hull give 6 triangles. Nodes 1 and 2 lie on the straight line
    // from 0 to 3 and still count as hull nodes; if they were skipped, the count would differ.
    EXPECT_EQ(t.count(), 2 * 7 - 2 - 6);
    std::set<std::int32_t> hull(t.perimeterI.begin(), t.perimeterI.end());
    EXPECT_EQ(hull, (std::set<std::int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(TrianglesTest, ThreeByThreeGridGivesEightTrianglesWithTheCentreInSix) {
    Ttriangles t;
    t.LoadGrid(grid(3, 3), 3, 3);
    EXPECT_TRUE(t.isgrid);
    ASSERT_EQ(t.count(), 8);
    // Each cell gives two consecutive triangles, divided by the diagonal from its upper left to
    // its lower right node. The centre node 4 is off the diagonal in the first and last cells and
    // on it in the other two, so only triangles 0 and 7 miss it.
    EXPECT_EQ(t.getJunctionTriangles(4), (TiList{1, 2, 3, 4, 5, 6}));
    for (int i = 0; i < 8; ++i) {
        const TriRec r = t.item(i);
        EXPECT_EQ(r.a == 4 || r.b == 4 || r.c == 4, i >= 1 && i <= 6) << i;
    }
    EXPECT_EQ(t.item(0).a, 0u);
    EXPECT_EQ(t.item(0).b, 3u);
    EXPECT_EQ(t.item(0).c, 1u);
    EXPECT_EQ(t.item(1).a, 3u);
    EXPECT_EQ(t.item(1).b, 4u);
    EXPECT_EQ(t.item(1).c, 1u);
    // On a grid Cx and Cy do not hold the circumcentre as they do after setXY; for this triangle
    // that would be (0.5, 0.5).
    EXPECT_EQ(t.item(0).Cx, 0.5);  // the middle of nodes a and c
    EXPECT_EQ(t.item(0).Cy, 0);
    // Eight outer nodes and the closing repeat. LoadGrid builds no edge list, so cases that need
    // edges pass their grid nodes to setXY instead.
    EXPECT_EQ(t.perimeterI.size(), 9u);
    EXPECT_TRUE(t.edge.empty());
    // The formula and a search of the triangles agree on every node of a larger grid.
    t.LoadGrid(grid(5, 4), 5, 4);
    for (int node = 0; node < 20; ++node) {
        TiList found;
        for (int i = 0; i < t.count(); ++i)
            if (t.tri[i].a == unsigned(node) || t.tri[i].b == unsigned(node) || t.tri[i].c == unsigned(node))
                found.push_back(i);
        TiList formula = t.getJunctionTriangles(node);
        // Only the membership is compared, so the order in which the formula lists the triangles
        // does not matter.
        std::sort(formula.begin(), formula.end());
        EXPECT_EQ(formula, found) << node;
    }
}

TEST_F(TrianglesTest, GridNeedsFourNodesAndNoMoreRowsThanItHas) {
    Ttriangles t;
    t.LoadGrid(grid(3, 1), 3, 1);
    EXPECT_EQ(t.count(), 0);
    // Four rows of three would need 12 nodes and only 9 are given; the load is refused as a whole,
    // without triangles for the rows that exist.
    t.LoadGrid(grid(3, 3), 3, 4);
    EXPECT_EQ(t.count(), 0);
    EXPECT_FALSE(t.isgrid);
}

TEST_F(TrianglesTest, IniRoundTripRestoresNodesTrianglesAndEdges) {
    Ttriangles t;
    t.setXY({{0.12345, 1.98765}, {10.5, -3.25}, {4.0004, 8.9996}, {-2.5, 3.5}, {5, 2}});
    TQVini ini;
    ini.writestring("other", "keep", "yes");
    // Saving must replace its own sections completely. If an old line survived, a later load could
    // read an edge that no longer exists. Foreign sections stay untouched.
    ini.writestring("edges", "99", "stale");
    t.SaveToIni(ini);
    // Coordinates are written with three decimals, so 0.12345 becomes 0.123. This is why the nodes
    // read back may differ by up to 0.0005.
    EXPECT_EQ(ini.readString("nodes", "0", ""), "0.123,1.988");
    EXPECT_EQ(ini.readString("edges", "99", "gone"), "gone");
    EXPECT_EQ(ini.readString("other", "keep", ""), "yes");

    Ttriangles back;
    back.LoadFromIni(ini);
    ASSERT_EQ(back.xy().size(), t.xy().size());
    for (std::size_t i = 0; i < t.xy().size(); ++i) {
        EXPECT_NEAR(back.xy()[i].x, t.xy()[i].x, 0.0005);
        EXPECT_NEAR(back.xy()[i].y, t.xy()[i].y, 0.0005);
    }
    ASSERT_EQ(back.count(), t.count());
    for (int i = 0; i < t.count(); ++i) {
        EXPECT_EQ(back.item(i).a, t.item(i).a);
        EXPECT_EQ(back.item(i).b, t.item(i).b);
        EXPECT_EQ(back.item(i).c, t.item(i).c);
        // The saved triangles hold node numbers only, so a positive radius shows that loading
        // works out the circle again.
        EXPECT_GT(back.item(i).Cradius, 0);
    }
    ASSERT_EQ(back.edge.size(), t.edge.size());
    for (std::size_t e = 0; e < t.edge.size(); ++e) {
        EXPECT_EQ(back.edge[e].a, t.edge[e].a);
        EXPECT_EQ(back.edge[e].b, t.edge[e].b);
        EXPECT_EQ(back.edge[e].flags, 1);
    }
}

TEST_F(TrianglesTest, IniWithHeightsAndDamagedLines) {
    TQVini ini;
    TStringList text;
    text.setText(
        "[nodes]\r\n0=1.5,2.5,7.25\r\n1=4,x\r\n2=0,4\r\n[triangles]\r\n0=0,1,2\r\n1=0,1,7\r\n[edges]\r\n0=0,1\r\n"
        "1=2,-1\r\n");
    ini.loadfromList(text);
    Ttriangles t;
    t.LoadFromIni(ini);
    // The unreadable y of node 1 becomes 0 and the node is kept, since dropping it would renumber
    // node 2. A missing third value gives height 0. The edge naming node -1 is dropped, like the
    // triangle naming node 7.
    EXPECT_EQ(t.xy(), (Txyvalues{{1.5, 2.5}, {4, 0}, {0, 4}}));
    EXPECT_EQ(t.z, (Tdlist{7.25, 0, 0}));
    EXPECT_EQ(t.count(), 1);  // the triangle naming node 7 is left out
    EXPECT_EQ(t.edge.size(), 1u);

    // The second argument adds the height as a third value to the node lines.
    t.SaveToIni(ini, true);
    EXPECT_EQ(ini.readString("nodes", "0", ""), "1.500,2.500,7.250");
    TQVini empty;
    // Loading replaces the old contents even when the source has no sections.
    t.LoadFromIni(empty);
    EXPECT_EQ(t.count(), 0);
    EXPECT_TRUE(t.xy().empty());
}

TEST_F(TrianglesTest, SaveToListWritesTheThreeSections) {
    Ttriangles t;
    t.setXY({{0, 0}, {0, 1}, {1, 0}});
    TStringList list;
    t.SaveToList(list);
    // The edges follow the triangle's own direction, 0-1, 1-2, 2-0, and each section ends with a
    // blank line, the last one included.
    EXPECT_EQ(list.text(),
              "[nodes]\r\n0=0.000,0.000\r\n1=0.000,1.000\r\n2=1.000,0.000\r\n\r\n[triangles]\r\n0=0,1,2\r\n\r\n"
              "[edges]\r\n0=0,1\r\n1=1,2\r\n2=2,0\r\n\r\n");
}

TEST_F(TrianglesTest, DegenerateNodesGiveNoTrianglesAndSaySo) {
    struct Case {
        Txyvalues nodes;
        std::string message;
    };
    // Copies count once: four equal nodes are one distinct node, and two pairs are two, so both
    // fail for the number of nodes before the question of a common line arises.
    const std::vector<Case> cases = {
        {{}, "Ttriangles: fewer than 3 distinct nodes"},
        {{{1, 1}, {2, 2}}, "Ttriangles: fewer than 3 distinct nodes"},
        {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}, "Ttriangles: fewer than 3 distinct nodes"},
        {{{1, 1}, {2, 2}, {1, 1}, {2, 2}}, "Ttriangles: fewer than 3 distinct nodes"},
        {{{0, 0}, {1, 1}, {2, 2}}, "Ttriangles: all nodes lie on one line"},
        {{{0, 0}, {3, 1}, {6, 2}, {-3, -1}, {9, 3}, {0, 0}}, "Ttriangles: all nodes lie on one line"},
    };
    for (const Case& c : cases) {
        recorder.reports.clear();
        Ttriangles t;
        t.setXY(c.nodes);
        EXPECT_EQ(t.count(), 0);
        // After a failure the nodes are emptied too, whereas a successful run keeps even those it
        // left out.
        EXPECT_TRUE(t.edge.empty() && t.perimeter.empty() && t.xy().empty());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], c.message);
    }
    // minProximity can leave too few nodes as well.
    recorder.reports.clear();
    Ttriangles t;
    // The three nodes lie within 1.5 of each other, so with a limit of 5 too few remain for a
    // triangle.
    t.minProximity = 5;
    t.setXY({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(TrianglesTest, NodesWithoutFiniteCoordinatesAreLeftOut) {
    Ttriangles t;
    t.setXY({{0, 0}, {std::nan(""), 1}, {0, 10}, {10, 0}, {INFINITY, 5}, {10, 10}});
    // The four finite nodes form a square: 2 * 4 - 2 - 4 = 2 triangles. Nodes 1 and 4 keep their
    // indices without belonging to a triangle.
    EXPECT_EQ(t.count(), 2);
    EXPECT_TRUE(t.getJunctionTriangles(1).empty());
    EXPECT_TRUE(t.getJunctionTriangles(4).empty());
    EXPECT_EQ(t.maxx, INFINITY);  // the extent is the nodes' own
    // Coordinates so large that the circle tests overflow still come to an end.
    t.setXY({{0, 0}, {0, 10}, {10, 0}, {1e300, -1e300}, {5, 5}, {3, 1}, {-1e300, 7}, {2, 8}});
    EXPECT_GT(t.count(), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(TrianglesTest, UserRectangleCornersBecomeNodesZeroToThree) {
    Ttriangles t;
    // The corners go in front of the nodes passed, so the caller's node i becomes node i + 4, and
    // (10, 10), third in the list, is node 6.
    t.rectangularBounds(0, 0, 10, 10);
    t.setXY({{5, 5}, {2, 7}, {10, 10}});
    ASSERT_EQ(t.xy().size(), 7u);
    EXPECT_EQ(t.xy()[0], (xyrec{0, 0}));
    EXPECT_EQ(t.xy()[2], (xyrec{10, 10}));
    EXPECT_EQ(t.xy()[4], (xyrec{5, 5}));
    // Node 6 repeats corner 2 and is left out: 6 nodes, all on or inside the square.
    EXPECT_EQ(t.count(), 2 * 6 - 2 - 4);
    EXPECT_TRUE(t.getJunctionTriangles(6).empty());
    for (const TriRec& r : t.tri) EXPECT_TRUE(clockwise(t, r));
    // The extent covers only the nodes passed: the smallest x is 2, although the rectangle starts
    // at 0.
    EXPECT_EQ(t.minx, 2);
    EXPECT_EQ(t.maxx, 10);

    recorder.reports.clear();
    // With x from 0 to 0 the rectangle has no width, so the run reports an error instead of
    // triangulating.
    t.rectangularBounds(0, 0, 0, 10);
    t.setXY({{5, 5}});
    EXPECT_EQ(t.count(), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Ttriangles: the rectangle has no area");
}

TEST_F(TrianglesTest, ProgressRunsUpToOneHundredOnceAPercent) {
    Ttriangles t;
    std::vector<int> percents;
    t.onPercent = [&](int p) { percents.push_back(p); };
    Txyvalues nodes;
    // Node i lies at distance i from the origin on a spiral, so no two coincide. With 400 nodes
    // there are more nodes than percent steps, which would bring out repeated values.
    for (int i = 0; i < 400; ++i) nodes.push_back({std::cos(i * 2.4) * i, std::sin(i * 2.4) * i});
    t.setXY(nodes);
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end());
    EXPECT_EQ(percents.front(), 0);
    // setXY ends its reports at 99; a listener must not wait for 100.
    EXPECT_EQ(percents.back(), 99);
}

TEST_F(TrianglesTest, JunctionsAndLookUps) {
    Ttriangles t;
    t.setXY({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, 4}});
    ASSERT_EQ(t.count(), 4);
    TiList around = t.getJunction(4);
    std::sort(around.begin(), around.end());
    EXPECT_EQ(around, (TiList{0, 1, 2, 3}));
    // By bearing from (5, 4): node 0 (south-west) first, then 1, 2 and 3, clockwise.
    EXPECT_EQ(t.getOrderedJunction(4), (TiList{0, 1, 2, 3}));
    ASSERT_EQ(t.angles.size(), 4u);
    // The bearing is atan2(dx, dy), clockwise from north, and its range begins at south. Nodes 0
    // to 3 give about -2.25, -0.69, 0.69 and 2.25, which is their sorted order.
    EXPECT_NEAR(t.angles[0], std::atan2(-5, -4), 1e-12);
    EXPECT_TRUE(std::is_sorted(t.angles.begin(), t.angles.end()));
    EXPECT_EQ(t.getJunctionEdges(4).size(), 4u);
    EXPECT_EQ(t.getJunctionTriangles(4).size(), 4u);

    bool forward = false;
    // The edge is found whichever end is named first; the flag tells whether it is stored in the
    // order asked for.
    const int e = t.findEdge(4, 0, forward);
    ASSERT_GE(e, 0);
    EXPECT_EQ(forward, t.edge[e].a == 4);
    // The square's diagonal is no edge, because node 4 lies inside and the triangles meet there.
    EXPECT_EQ(t.findEdge(0, 2, forward), -1);
    // The corners may be named in any order, here against the clockwise sense.
    EXPECT_GE(t.findTriangle(4, 1, 0), 0);
    EXPECT_EQ(t.findTriangle(0, 1, 2), -1);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    t.getEdge(e, x1, y1, x2, y2);
    EXPECT_EQ(std::set<double>({x1, x2}), std::set<double>({0, 5}));

    // The point (5, 8) lies in the triangle of (0, 10), (10, 10) and (5, 4), which is nodes 1, 2
    // and 4.
    const int inside = t.InTriangle(5, 8);
    ASSERT_GE(inside, 0);
    EXPECT_GE(t.findTriangle(1, 2, 4), 0);
    EXPECT_EQ(inside, t.findTriangle(1, 2, 4));
    EXPECT_EQ(t.InTriangle(5, 4), -1);  // on a node: on sides only
    EXPECT_GE(t.InOrOnTriangle(5, 4), 0);
    EXPECT_EQ(t.InTriangle(20, 20), -1);
    EXPECT_EQ(t.InOrOnTriangle(20, 20, true), -1);

    EXPECT_EQ(t.closestNode(9, 9.5), 2);
    // A position already taken returns the index of its node; a new one is appended and widens the
    // extent.
    EXPECT_EQ(t.addNode(10, 10), 2);
    EXPECT_EQ(t.addNode(20, 1), 5);
    EXPECT_EQ(t.maxx, 20);
    double xc = 0, yc = 0;
    const int near = t.closestEdge(12, 5, xc, yc);
    t.getEdge(near, x1, y1, x2, y2);
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(x2, 10);
    EXPECT_EQ(xc, 10);
    EXPECT_EQ(yc, 5);
    // closestEdge also leaves the position of the nearest point in u, as a fraction of the edge: 5
    // of 10 units, the same from either end.
    EXPECT_DOUBLE_EQ(t.u, y1 == 0 ? 0.5 : 0.5);
}

TEST_F(TrianglesTest, AnticlockwiseTrianglesCountWithTheirSidesReversed) {
    Ttriangles t;
    // The nodes and the triangle are entered directly because setXY would turn the triangle
    // clockwise. The look-up then finds it only when its third argument admits reversed triangles.
    t.fxy = {{0, 0}, {1, 0}, {0, 1}};
    t.addTri(0, 1, 2);  // anticlockwise
    EXPECT_EQ(t.InOrOnTriangle(0.2, 0.2), -1);
    EXPECT_EQ(t.InOrOnTriangle(0.2, 0.2, true), 0);
    EXPECT_FALSE(t.PointInTriangle(0, 0.2, 0.2));
}

TEST_F(TrianglesTest, WeightsInsideATriangleOnANodeAndBesideAnEdge) {
    Ttriangles t;
    t.setXY({{0, 0}, {0, 10}, {10, 0}});
    std::int32_t a = 0, b = 0, c = 0;
    double wa = 0, wb = 0, wc = 0;
    ASSERT_TRUE(t.getWeights(2, 3, a, b, c, wa, wb, wc));
    EXPECT_NEAR(wa + wb + wc, 1, 1e-12);
    const double ka = 1 / 13.0, kb = 1 / 53.0, kc = 1 / 73.0;  // squared distances to (0,0), (0,10), (10,0)
    // The weights come with their node numbers in no promised order, so the pairs are sorted by
    // node before comparing. The expected values are about 0.703, 0.172 and 0.125.
    std::vector<std::pair<std::int32_t, double>> got = {{a, wa}, {b, wb}, {c, wc}};
    std::sort(got.begin(), got.end());
    EXPECT_NEAR(got[0].second, ka / (ka + kb + kc), 1e-12);
    EXPECT_NEAR(got[1].second, kb / (ka + kb + kc), 1e-12);
    EXPECT_NEAR(got[2].second, kc / (ka + kb + kc), 1e-12);

    // Outside, beside the edge from (0, 0) to (10, 0), a quarter of the way along it.
    ASSERT_TRUE(t.getWeights(2.5, -1, a, b, c, wa, wb, wc));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(wc, 0);
    // Beside an edge only the position along it counts, not the distance of 1 from it. The
    // fractions 0.25 and 0.75 give 16 and 1.78, so the weights are 0.9 and 0.1, and the third
    // corner gets 0.
    const double toA = 1 / (0.25 * 0.25), toB = 1 / (0.75 * 0.75);
    EXPECT_NEAR(wa, toA / (toA + toB), 1e-12);
    EXPECT_NEAR(wb, toB / (toA + toB), 1e-12);

    // Outside, nearest a corner and no edge nearer.
    ASSERT_TRUE(t.getWeights(-3, -4, a, b, c, wa, wb, wc));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(wa, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(wb, 0);

    Ttriangles none;
    EXPECT_FALSE(none.getWeights(1, 1, a, b, c, wa, wb, wc));
    // wa is still 1 from the call before, so a sum of 0 shows that a failing call resets the
    // weights.
    EXPECT_EQ(wa + wb + wc, 0);
}

TEST_F(TrianglesTest, InvalidatingEdgesRemovesTheirTriangles) {
    Ttriangles t;
    t.setXY(grid(4, 4));
    const std::size_t edges = t.edge.size();
    bool forward = false;
    const int e = t.findEdge(5, 6, forward);
    ASSERT_GE(e, 0);
    t.invalidateEdge(e);
    EXPECT_EQ(t.edge.size(), edges - 1);
    // The edge from (1, 1) to (2, 1) lies inside, so the triangles on both its sides go: 18 from
    // nine squares, less 2.
    EXPECT_EQ(t.count(), 18 - 2);

    // An L-shaped region through grid nodes: the edges across its notch go with their
    // triangles; its sides stay although their midpoints lie on the boundary.
    t.setXY(grid(4, 4));
    const TpolyXyValues ell = {
        {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}};
    t.invalidateEdgesOutside(ell);
    for (const TriRec& r : t.tri) {
        // The centroid is tested because the corners may lie on the ring itself, where the inside
        // test could go either way.
        const double cx = (t.fxy[r.a].x + t.fxy[r.b].x + t.fxy[r.c].x) / 3;
        const double cy = (t.fxy[r.a].y + t.fxy[r.b].y + t.fxy[r.c].y) / 3;
        EXPECT_TRUE(man.inPolygon(cx, cy, ell)) << cx << " " << cy;
    }
    // The L covers five unit squares, three up and two more to the right, with two triangles each.
    EXPECT_EQ(t.count(), 10);
    EXPECT_GE(t.findEdge(1, 5, forward), 0);    // inside
    EXPECT_GE(t.findEdge(5, 6, forward), 0);    // a side of the ring
    EXPECT_GE(t.findEdge(0, 4, forward), 0);    // the closing side of the ring
    EXPECT_EQ(t.findEdge(6, 10, forward), -1);  // outside
    EXPECT_EQ(t.edge.size(), 12u + 4 + 5);      // the sides, the inside edges and a diagonal per square
}

TEST_F(TrianglesTest, SingleTriangleTestsAndValues) {
    Ttriangle tr;
    tr.xa = 0, tr.ya = 0, tr.xb = 0, tr.yb = 10, tr.xc = 10, tr.yc = 0;
    EXPECT_TRUE(tr.clockwise());
    // fclock keeps the orientation once it is worked out: 2 for clockwise, 1 for anticlockwise.
    // Code that moves a corner afterwards cannot rely on it.
    EXPECT_EQ(tr.fclock, 2);
    EXPECT_TRUE(tr.PointInTriangle(2, 2));
    EXPECT_FALSE(tr.PointInTriangle(0, 5));  // on a side: not strictly inside
    tr.xc = -10;                             // the cached orientation stays
    EXPECT_TRUE(tr.getclock());

    Ttriangle anti;
    anti.xa = 0, anti.ya = 0, anti.xb = 10, anti.yb = 0, anti.xc = 0, anti.yc = 10;
    EXPECT_FALSE(anti.getclock());
    EXPECT_EQ(anti.fclock, 1);
    // A single triangle accepts either orientation, unlike PointInTriangle of the triangulation
    // above.
    EXPECT_TRUE(anti.PointInTriangle(2, 2));
    EXPECT_TRUE(anti.PointInTriangle(0, 5));  // sides count as inside
    EXPECT_FALSE(anti.PointInTriangle(-1, 5));

    anti.va = 1, anti.vb = 2, anti.vc = 3;
    // On a corner the distance is 0, so the corner's own value is returned, and its factor gets a
    // fixed large number instead of 1 / 0.
    EXPECT_EQ(anti.weightedValue(10, 0), 2);
    EXPECT_EQ(anti.kb, 2147483647);
    const double v = anti.weightedValue(2, 3);
    // Corner b is now (10, 0) and c is (0, 10), so 73 and 53 change places compared with the
    // weights case. The result is about 1.47.
    const double ka = 1 / 13.0, kb = 1 / 73.0, kc = 1 / 53.0;
    EXPECT_NEAR(v, (ka + 2 * kb + 3 * kc) / (ka + kb + kc), 1e-12);

    EXPECT_TRUE(anti.findcircumcircle());
    EXPECT_NEAR(anti.Cx, 5, 1e-12);
    EXPECT_NEAR(anti.Cy, 5, 1e-12);
    EXPECT_NEAR(anti.Cradius, std::sqrt(50.0), 1e-12);
    Ttriangle line;
    line.xb = 1, line.yb = 1, line.xc = 2, line.yc = 2;
    line.Cx = 7;
    // Corners on one line have no circumcircle; the call returns false and leaves the earlier
    // centre in place.
    EXPECT_FALSE(line.findcircumcircle());
    EXPECT_EQ(line.Cx, 7);
}

TEST_F(TrianglesTest, TriangleTranslateMapsCornersSidesAndInsidePoints) {
    Ttriangle tr;
    tr.xa = 0, tr.ya = 0, tr.xb = 0, tr.yb = 10, tr.xc = 10, tr.yc = 0;
    // An affine target: the mapping is exact for every point.
    const auto target = [](double x, double y) { return xyrec{100 + 2 * x + y, 50 - x + 3 * y}; };
    const xyrec p1 = target(0, 0), p2 = target(0, 10), p3 = target(10, 0);
    // The points cover the corners, the sides and the inside. The first is A itself, from which no
    // line through the point can be drawn; it must still map to (100, 50).
    for (const xyrec& p : Txyvalues{{0, 0}, {0, 10}, {10, 0}, {0, 4}, {5, 5}, {3, 0}, {2, 3}, {6, 1}}) {
        double x = 0, y = 0;
        tr.TriangleTranslate(x, y, p.x, p.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
        EXPECT_NEAR(x, target(p.x, p.y).x, 1e-9) << p.x << "," << p.y;
        EXPECT_NEAR(y, target(p.x, p.y).y, 1e-9) << p.x << "," << p.y;
    }
    // A point whose line from A runs parallel to BC leaves the outputs.
    double x = -1, y = -1;
    // From A = (0, 0) the line to (-5, 5) has the direction of BC, from (0, 10) to (10, 0), so the
    // two never meet.
    tr.TriangleTranslate(x, y, -5, 5, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

}  // namespace
