// The marker and vertex editors' actions on a layer of lines and polygons.
#include <gtest/gtest.h>

#include "foundation/i_base_hitlist.h"
#include "foundation/testing/foundation_fixture.h"
#include "settings_ui/p_vertexActions.h"
#include "vector/i_Dra_layer.h"

namespace {

// The tests build objects in `live`, select vertices by adding records to `hits`, then call the
// action under test on both. Objects are named by their index in `live`, so a removal shifts the
// ones behind it.
class VertexTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    // A hit at a vertex (flag 4) of part 0 unless given.
    void hitAt(int index, int vertex, int loop = 0, int hittype = 4) {
        // The object must be in `live` before its hit is made, because its type is read from
        // there.
        Thitrec& h = *hits.getitem(hits.add());
        h.index = index;
        h.vertex = vertex;
        h.loop = loop;
        h.hittype = hittype;
        h.obType = live.getItem(index)->obType();
    }
    // The count includes the closing point. ring(5) gives (0,0), (10,10), (20,0), (30,10) and
    // (0,0) again, as one object of type 6, and returns its index.
    int ring(int points) {
        Txyvalues xy;
        for (int i = 0; i < points - 1; ++i) xy.push_back({static_cast<double>(i * 10), static_cast<double>(i % 2 * 10)});
        xy.push_back(xy.front());
        return live.add(6, xy);
    }
    const Txyvalues& part(int index, int loop = 0) const { return live.getItem(index)->xy[static_cast<std::size_t>(loop)]; }
    TgobArray live;
    ThitList hits;
};

TEST_F(VertexTest, TheCircleIsOneClosedLineOf91Points) {
    const Txyvalues c = circlePoints(100, 200, 50);
    // Ninety steps of 4 degrees make 91 points with the closing one. Index 45 is therefore 180
    // degrees, while index 22 is only 88, which is why its check has the wide tolerance of 0.1.
    ASSERT_EQ(c.size(), 91u);
    EXPECT_EQ(c.front(), c.back());
    EXPECT_NEAR(c[0].y, 250, 1e-9);   // north first
    EXPECT_NEAR(c[45].y, 150, 1e-9);  // south at 180 degrees
    EXPECT_NEAR(c[22].x, 150, 0.1);   // east near 90 degrees
    const int i = addLine(live, c);
    EXPECT_EQ(live.getItem(i)->obType(), 2);
}

TEST_F(VertexTest, MovingARingsFirstVertexMovesItsClosingPointALinesOnlyItself) {
    const int r = ring(5);
    // This line ends where it starts, as a ring does, but has type 2. The type, not the shape,
    // decides whether the closing point follows.
    const int l = live.add(2, Txyvalues{{0, 0}, {10, 0}, {0, 0}});
    hitAt(r, 0);
    hitAt(l, 0);
    moveVertices(live, hits, 7, 8);
    EXPECT_EQ(part(r).front(), (xyrec{7, 8}));
    EXPECT_EQ(part(r).back(), (xyrec{7, 8}));
    EXPECT_EQ(part(l).front(), (xyrec{7, 8}));
    EXPECT_EQ(part(l).back(), (xyrec{0, 0}));
    // The ring's x values are now 7, 10, 20, 30 and 7, so a bound left from before the move would
    // still read 0.
    EXPECT_EQ(live.getItem(r)->x1, 7);
}

TEST_F(VertexTest, DeletingKeepsRingsOfMoreThanFourAndLinesOfMoreThanTwo) {
    const int four = ring(4);   // a triangle
    const int five = ring(5);
    const int line3 = live.add(2, Txyvalues{{0, 0}, {1, 1}, {2, 0}});
    hitAt(four, 1);
    hitAt(five, 2);
    hitAt(line3, 1);
    // All three hits go in one call, and removing the triangle at index 0 must not misdirect the
    // hits on the objects behind it. Afterwards the ring is at 0 and the line at 1.
    deleteVertices(live, hits);
    ASSERT_EQ(live.getcount(), 2);  // the triangle lost its only ring and went
    EXPECT_EQ(part(0).size(), 4u);
    EXPECT_EQ(part(0).front(), part(0).back());
    EXPECT_EQ(part(1), (Txyvalues{{0, 0}, {2, 0}}));
    // The old hits name vertices and indices from before the deletion, so they are dropped before
    // the next one.
    hits.clear();
    hitAt(1, 0);
    deleteVertices(live, hits);  // a two-point line loses its part, and then itself
    EXPECT_EQ(live.getcount(), 1);
}

TEST_F(VertexTest, DeletingARingsFirstVertexClosesItOnTheOldSecond) {
    const int r = ring(6);
    // Taken as a copy, since part() returns a reference into the points that the deletion changes.
    const xyrec second = part(r)[1];
    hitAt(r, 0);
    deleteVertices(live, hits);
    EXPECT_EQ(part(r).size(), 5u);
    EXPECT_EQ(part(r).front(), second);
    EXPECT_EQ(part(r).back(), second);
}

TEST_F(VertexTest, CutIsOfferedInsideOneLineOnly) {
    const int l = live.add(2, Txyvalues{{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    const int r = ring(5);
    struct Case {
        int index, vertex;
        bool offered;
    };
    // Vertices 0 and 3 are the line's ends, where a cut would leave nothing on one side. Vertex 2
    // lies inside it. A ring is refused at an inner vertex too.
    for (const Case& c : std::vector<Case>{{l, 0, false}, {l, 3, false}, {l, 2, true}, {r, 2, false}}) {
        hits.clear();
        hitAt(c.index, c.vertex);
        EXPECT_EQ(canCut(live, hits), c.offered) << c.index << ":" << c.vertex;
        EXPECT_EQ(vertexActions(live, hits).size(), c.offered ? 5u : 4u);
    }
    hits.clear();
    hitAt(l, 1);
    hitAt(l, 2);
    EXPECT_FALSE(canCut(live, hits));  // two hits
    hits.clear();
    hitAt(l, 2);
    ASSERT_TRUE(cutLine(live, hits));
    // The cut vertex (2,0) stays in both pieces. The first piece keeps the line's index, and the
    // rest is appended as the last object, behind the ring.
    EXPECT_EQ(part(l), (Txyvalues{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(part(live.getcount() - 1), (Txyvalues{{2, 0}, {3, 0}}));
}

TEST_F(VertexTest, JoinsByWhichEndsMeet) {
    struct Case {
        // The vertices hit on a and b. Where the two ends coincide the shared point is kept once,
        // giving five points; where they differ both stay, giving six.
        int va, vb;
        Txyvalues joined;
    };
    // a runs (0,0)-(1,0)-(2,0); b runs (2,0)-(3,0)-(4,0) or is met at its other end.
    for (const Case& c : std::vector<Case>{
             {2, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
             {2, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},  // end to end: b reversed
             {0, 2, {{4, 0}, {3, 0}, {2, 0}, {0, 0}, {1, 0}, {2, 0}}},
             {0, 0, {{2, 0}, {1, 0}, {0, 0}, {2, 0}, {3, 0}, {4, 0}}}}) {
        live.clearObjects();
        hits.clear();
        live.add(2, Txyvalues{{0, 0}, {1, 0}, {2, 0}});
        // For vb 2 the line is stored backwards, so the end that is hit lies at (2,0) in each case
        // and only its place in the point order changes.
        live.add(2, c.vb == 0 ? Txyvalues{{2, 0}, {3, 0}, {4, 0}} : Txyvalues{{4, 0}, {3, 0}, {2, 0}});
        hitAt(0, c.va);
        hitAt(1, c.vb);
        ASSERT_TRUE(canJoin(live, hits));
        ASSERT_TRUE(joinLines(live, hits));
        ASSERT_EQ(live.getcount(), 1);
        EXPECT_EQ(part(0), c.joined) << c.va << "," << c.vb;
    }
}

TEST_F(VertexTest, JoinIsNotOfferedOnOneLineNorInsideALine) {
    live.add(2, circlePoints(0, 0, 10));
    live.add(2, Txyvalues{{0, 0}, {1, 0}, {2, 0}});
    hitAt(0, 0);
    // Vertices 0 and 90 are both ends and lie on the same spot, but they belong to one object.
    hitAt(0, 90);
    EXPECT_FALSE(canJoin(live, hits));
    hits.clear();
    hitAt(0, 0);
    // Vertex 1 of three points is not an end.
    hitAt(1, 1);
    EXPECT_FALSE(canJoin(live, hits));
    hits.clear();
    hitAt(0, 0);
    // Vertex 2 is an end of this line, so the hit type alone causes the refusal.
    hitAt(1, 2, 0, 2);  // the second on a segment
    EXPECT_FALSE(canJoin(live, hits));
}

TEST_F(VertexTest, AMarkerSnapStopsAtTheFirstObjectInLayerOrder) {
    live.add(2, Txyvalues{{0, 5}, {100, 5}});  // a segment 5 away, first in the layer
    live.add(2, Txyvalues{{50, 1}, {60, 10}});  // a vertex 1 away
    TgobArray markers;
    Tgob& marker = *markers.getItem(markers.addPoint(50, 0));
    // The segment is 5 away, within the range of 8, and its object comes first. With segments not
    // allowed the search ends there, and the nearer vertex at (50,1) is not tried.
    EXPECT_FALSE(snapMarker(live, marker, 8, false));  // the first hit is on a segment
    EXPECT_EQ(marker.xy[0][0], (xyrec{50, 0}));
    // With segments allowed the marker moves to the nearest point of that same segment, (50,5),
    // though the vertex is still closer.
    EXPECT_TRUE(snapMarker(live, marker, 8, true));
    EXPECT_EQ(marker.xy[0][0], (xyrec{50, 5}));
    EXPECT_EQ(markerActions(live, 1).size(), 4u);
    EXPECT_EQ(markerActions(live, 2).back(), editActs::toMarker);
    EXPECT_EQ(markerActions(TgobArray(), 1).size(), 2u);
}

TEST_F(VertexTest, AVertexSnapSkipsTheEditedObjects) {
    live.add(2, Txyvalues{{0, 0}, {10, 0}});
    live.add(2, Txyvalues{{1, 1}, {20, 20}});
    // This is the layer's own hit list, not the fixture's, so results that a search left in it
    // would replace the editor's selection.
    ThitList& own = live.hits();
    Thitrec& h = *own.getitem(own.add());
    h.index = 0;
    h.vertex = 0;
    h.hittype = 4;
    double x = 0, y = 0;
    // Vertex (0,0) is at distance 0 but belongs to the edited object 0. The next, (1,1), is about
    // 1.41 away and within 3, so x and y are overwritten with it.
    ASSERT_TRUE(snapVertices(live, own, x, y, 3, false));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(part(0).front(), (xyrec{1, 1}));
    ASSERT_EQ(own.getcount(), 1);  // the editor's hits are back
    EXPECT_EQ(own.getitem(0)->index, 0);
    // With nothing within 3, x and y keep their values and the hit list must still hold its one
    // record.
    x = 500, y = 500;
    EXPECT_FALSE(snapVertices(live, own, x, y, 3, false));
    EXPECT_EQ(x, 500);
    EXPECT_EQ(own.getcount(), 1);
}

}  // namespace
