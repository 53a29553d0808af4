// Hit tests of a layer and searches across a list of layers.
#include <gtest/gtest.h>

#include "geometry/i_Geom.h"
#include "layer_fixture.h"
#include "vector/i_Dra_layers.h"

namespace {

// Lists the types in the order the hits were recorded, so a comparison also checks their number
// and order.
std::vector<int> hitTypes(const ThitList& hits) {
    std::vector<int> types;
    for (int i = 0; i < hits.count(); ++i) types.push_back(hits.getitem(i)->hittype);
    return types;
}

}  // namespace

TEST_F(LayerTest, APointObjectIsHitWithinTheSnapSquare) {
    layer.addPoint(10, 10);
    // This is about 1.27 from the point, so a circle of radius 1 would miss it. The test is made
    // on each axis alone, and 0.9 is within 1 on both.
    ASSERT_TRUE(layer.hit(10.9, 10.9, 1));
    EXPECT_EQ(hitTypes(layer.hits()), (std::vector<int>{36}));
    EXPECT_EQ(layer.hits().getitem(0)->x, 10);
    // The hit carries its layer's address as an integer, which tells the layers apart when hits
    // are handled outside them.
    EXPECT_EQ(layer.hits().getitem(0)->tag, reinterpret_cast<std::intptr_t>(&layer));
    EXPECT_EQ(layer.hittest, 36);
    EXPECT_FALSE(layer.hit(11.1, 10, 1));
}

TEST_F(LayerTest, VerticesOfALineGiveTheirEndBits) {
    layer.add(2, Txyvalues{{0, 0}, {10, 0}, {20, 0}});
    // The types are sums of bits: 2 for the line, 4 for a vertex, 8 for the first and 16 for the
    // last one. So 14 is 2 + 4 + 8 and 22 is 2 + 4 + 16; at x = 5 only the segment is hit, and
    // vertex gives its start.
    const struct {
        double x;
        int type, vertex;
    } cases[] = {{10, 6, 1}, {20, 22, 2}, {0, 14, 0}, {5, 2, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(layer.hit(c.x, 0.1, 0.5)) << c.x;
        EXPECT_EQ(hitTypes(layer.hits()), (std::vector<int>{c.type})) << c.x;
        EXPECT_EQ(layer.hits().getitem(0)->vertex, c.vertex) << c.x;
    }
}

TEST_F(LayerTest, InsideAPolygonAddsTheInsideBitToItsLastHit) {
    layer.add(6, TpolyXyValues{square(0, 0, 100), square(10, 10, 10)});
    // Half a unit below the top edge and inside: 2 for the edge plus 1 for the inside make 3. In
    // the middle only the 1 remains.
    ASSERT_TRUE(layer.hit(50, 99.5, 1));
    EXPECT_EQ(hitTypes(layer.hits()), (std::vector<int>{3}));
    ASSERT_TRUE(layer.hit(50, 50, 1));
    EXPECT_EQ(hitTypes(layer.hits()), (std::vector<int>{1}));
    EXPECT_FALSE(layer.hitEdge(50, 50, 1));
    // hitEdge refuses an interior point as a hit but still records in polyIn which polygon holds
    // it.
    EXPECT_EQ(layer.polyIn, 0);
}

TEST_F(LayerTest, APointNearTwoRingsGivesTwoHitsTheSecondInside) {
    // A hole 1.5 from the outer ring's left edge; the point lies between the two.
    layer.add(6, TpolyXyValues{square(0, 0, 100), {{1.5, 40}, {20, 40}, {20, 60}, {1.5, 60}, {1.5, 40}}});
    // The point is 0.7 from the outer edge and 0.8 from the hole's edge, both within the snap of
    // 1. Only the last hit gets the inside bit, hence 2 and then 3.
    ASSERT_TRUE(layer.hit(0.7, 50, 1));
    EXPECT_EQ(hitTypes(layer.hits()), (std::vector<int>{2, 3}));
}

TEST_F(LayerTest, HitOneGivesTheLowerOfTwoPolygons) {
    layer.add(6, square(0, 0, 10));
    layer.add(6, square(5, 5, 10));
    // (7, 7) lies in both squares and the lower position wins; (12, 12) lies in the second one
    // only.
    EXPECT_EQ(layer.hitOne(7, 7, 0.1), 0);
    EXPECT_EQ(layer.hitPoly(12, 12), 1);
}

TEST_F(LayerTest, TextsOfSingleVertexPartsAndHiddenObjectsAreNotPointHit) {
    layer.add(20, Txyvalues{{5, 5}});
    const int hidden = layer.addPoint(1, 1);
    layer.getItem(hidden)->state = -1;
    EXPECT_FALSE(layer.hit(5, 5, 1));
    EXPECT_FALSE(layer.hit(1, 1, 1));
    // The four area searches do not skip a state of -1: the hidden point at (1, 1) is the only
    // object within reach of any of them.
    EXPECT_TRUE(layer.BoxHit(0, 0, 2, 2));
    EXPECT_TRUE(layer.CircleHit(1, 1, 0.5));
    EXPECT_TRUE(layer.LineHit(Txyvalues{{0, 1}, {2, 1}}, 0.1));
    EXPECT_TRUE(layer.PolyHit(TpolyXyValues{square(0, 0, 2)}));
    // With two vertices a text can be hit along the line between them, and 66 is 64 + 2.
    layer.add(20, Txyvalues{{30, 30}, {40, 30}});
    ASSERT_TRUE(layer.hit(35, 30.2, 0.5));
    EXPECT_EQ(hitTypes(layer.hits()), (std::vector<int>{66}));
}

TEST_F(LayerTest, HitVertexRecordsVerticesOnly) {
    layer.add(2, Txyvalues{{0, 0}, {10, 0}, {20, 0}});
    // The point lies on the line but 5 away from the nearest vertex, so a search for vertices must
    // miss it.
    EXPECT_FALSE(layer.hitVertex(5, 0, 1, false));
    ASSERT_TRUE(layer.hitVertex(10.5, 0, 1, false));
    EXPECT_EQ(hitTypes(layer.hits()), (std::vector<int>{6}));
    EXPECT_TRUE(layer.hitEdge(5, 0, 1));  // the vertex-only mode ends with the call
}

TEST_F(LayerTest, PointHitsKeepTheToolboxCornerSnappingAsFound) {
    layer.add(2, Txyvalues{{0, 0}, {10, 0}});
    // Switched off before the search to show that a hit does not leave it on. The toolbox is
    // shared, so a changed switch would affect its other users.
    sharedToolbox().snaptocorners = false;
    layer.hit(5, 0, 1);
    EXPECT_FALSE(sharedToolbox().snaptocorners);
}

TEST_F(LayerTest, GestureCornersInAnyOrderFindTheSameObjects) {
    layer.addPoint(5, 5);
    layer.add(2, Txyvalues{{20, 20}, {30, 30}});
    // The corners are given from upper right to lower left; they must be sorted before the
    // comparison, or the box would contain nothing.
    ASSERT_TRUE(layer.BoxHit(10, 10, 0, 0));
    EXPECT_EQ(layer.hits().count(), 1);
    EXPECT_EQ(layer.hits().getitem(0)->index, 0);
    EXPECT_EQ(layer.hits().getitem(0)->obType, 1);
    EXPECT_FALSE(layer.BoxHit(12, 12, 14, 18));
}

TEST(LayerLists, UpdateBoundsTakesEmptyLayersAsZero) {
    TgobArray empty, full;
    full.add(6, square(100, 100, 100));
    TgobArrays list;
    list.add(&empty);
    list.add(&full);
    list.updateBounds();
    // The empty layer counts as a box at the origin and pulls the lower corner to 0, although the
    // only polygon starts at 100.
    EXPECT_EQ(list.x1, 0);
    EXPECT_EQ(list.y1, 0);
    EXPECT_EQ(list.x2, 200);
    EXPECT_EQ(list.y2, 200);
}

TEST(LayerLists, SaveToMergesColumnsByName) {
    TgobArray first, second, target;
    first.addColumn("a", "", 1);
    first.addColumn("b", "", 1);
    second.addColumn("b", "", 1);
    second.addColumn("c", "", 1);
    first.addPoint(1, 1);
    const int merged = second.addPoint(2, 2);
    second.getItem(merged)->dataList.set(0, "bee");
    second.getItem(merged)->dataList.set(1, "sea");
    const int consumed = second.addPoint(3, 3);
    // An object with state 2 is left out when saving, so two of the three objects arrive.
    second.getItem(consumed)->state = 2;
    TgobArrays list;
    list.add(&first);
    list.add(&second);
    list.saveTo(target);
    ASSERT_NE(target.columns(), nullptr);
    ASSERT_EQ(target.columns()->count(), 3);
    EXPECT_EQ(target.columns()->getName(2), "c");
    ASSERT_EQ(target.getcount(), 2);
    // The target's columns are a, b, c. The second layer has no a, so its object gets an empty
    // value there, followed by its own b and c.
    EXPECT_EQ(target.getItem(1)->dataList.text(), "\r\nbee\r\nsea\r\n");
    // Data ids are drawn afresh in the target, and this is its second object.
    EXPECT_EQ(target.getItem(1)->dataid, 2u);
    EXPECT_EQ(target.x2, 2);
}

TEST(LayerLists, OnlyTheLayersTheListMadeAreFreed) {
    TgobArray caller;
    caller.addPoint(1, 1);
    {
        TgobArrays list;
        list.add(&caller);
        list.add();
        // The flag stays true even with a caller's layer in the list, so it does not tell which
        // layers will be freed.
        EXPECT_TRUE(list.owned);
        list.clear();
        EXPECT_EQ(list.getcount(), 0);
    }
    // Read after the list has been cleared and destroyed, since either step could have freed a
    // layer it did not make.
    EXPECT_EQ(caller.getcount(), 1);
}

TEST(LayerLists, SearchesAcrossLayersFindTheFirstObject) {
    TgobArray points, lines, polygons;
    points.addPoint(5, 5);
    lines.add(2, Txyvalues{{0, 5}, {10, 5}});
    polygons.add(6, square(0, 0, 10));
    TgobArrays list;
    list.add(&points);
    list.add(&lines);
    list.add(&polygons);
    Tgob* found = nullptr;
    EXPECT_TRUE(list.hitPoly(2, 2, found));
    EXPECT_EQ(found, polygons.getItem(0));
    // The point is 0.2 from the line at y = 5, within the snap of 0.5. It is also inside the
    // polygon, but the inside does not count as an edge.
    EXPECT_TRUE(list.hitEdge(3, 5.2, 0.5, found));
    EXPECT_EQ(found, lines.getItem(0));
    ASSERT_NE(list.hit, nullptr);
    EXPECT_EQ(list.hit->hittype, 2);
    // hitPoint looks for a point object near or in the object given, and hitLine for a line
    // touching it. Here the line passes through (5, 5).
    EXPECT_TRUE(list.hitPoint(*lines.getItem(0), 0.1, found));
    EXPECT_EQ(found, points.getItem(0));
    EXPECT_TRUE(list.hitPoint(*polygons.getItem(0), 0, found));
    EXPECT_TRUE(list.hitLine(*points.getItem(0), 0.1, found));
    EXPECT_EQ(found, lines.getItem(0));
    TgobArray crossing;
    crossing.add(2, Txyvalues{{5, 0}, {5, 10}});
    // A snap of 0 is enough because the two lines really cross at (5, 5).
    EXPECT_TRUE(list.hitLine(*crossing.getItem(0), 0, found));
    TgobArray far;
    far.addPoint(50, 50);
    EXPECT_FALSE(list.hitPoint(*far.getItem(0), 1, found));
    EXPECT_FALSE(list.hitLine(*far.getItem(0), 1, found));
}

namespace {

// Two layers of sources with ties on edges: a square with a square hole, one overlapping it
// and its hole, one sharing its right edge; points on corners and edges; lines along edges.
struct IndexedSources {
    // The layers are declared before the list so that they are destroyed after it, as it holds
    // their addresses. For the same reason an instance must not be copied: the copied list would
    // still point to the first one's layers.
    TgobArray first, second;
    TgobArrays list;
    IndexedSources() {
        TpolyXyValues holed{square(0, 0, 10), square(3, 3, 4)};
        first.add(6, holed);
        first.add(6, square(5, 5, 10));
        first.add(6, square(10, 0, 10));
        first.addPoint(10, 10);
        first.addPoint(4, 4);
        first.add(2, Txyvalues{{0, 0}, {20, 0}});
        second.add(6, square(2, 2, 2));
        second.add(6, square(-5, -5, 30));
        second.addPoint(3, 7);
        second.add(2, Txyvalues{{3, 3}, {3, 7}, {7, 7}});
        second.add(2, Txyvalues{{0, 12}, {20, 12}});
        first.getItem(first.addPoint(6, 6))->state = -1;  // deleted: never found
        list.add(&first);
        list.add(&second);
    }
};

// What every search finds at (x, y): each object's address, or null.
std::vector<const Tgob*> searchesAt(TgobArrays& list, double x, double y, double snap) {
    std::vector<const Tgob*> out;
    // A miss is stored as null, whatever the pointer holds, so misses compare equal.
    const auto push = [&](bool hit, Tgob* found) { out.push_back(hit ? found : nullptr); };
    Tgob* found = nullptr;
    push(list.hitPoly(x, y, found), found);
    // A point, a short line and a small square at the position send each kind of object through
    // both searches. With hitPoly that makes seven results.
    TgobArray probes;
    probes.addPoint(x, y);
    probes.add(2, Txyvalues{{x, y}, {x + 1.5, y + 0.5}});
    probes.add(6, square(x, y, 2));
    for (int i = 0; i < probes.getcount(); ++i) {
        push(list.hitPoint(*probes.getItem(i), snap, found), found);
        push(list.hitLine(*probes.getItem(i), snap, found), found);
    }
    return out;
}

}  // namespace

TEST(LayerLists, IndexedSearchesFindWhatTheScanFinds) {
    IndexedSources sources;
    int found = 0;
    // Steps of a half are exact in binary, so the grid falls precisely on corners and edges, where
    // ties occur. It has 65 by 65 positions, and three snaps make 12675 comparisons.
    for (const double snap : {0.0, 0.5, 1.0})
        for (double x = -6; x <= 26; x += 0.5)
            for (double y = -6; y <= 26; y += 0.5) {
                // Dropping the index forces the plain scan, whose answers are the reference for
                // the indexed run that follows.
                sources.list.dropIndex();
                const auto scanned = searchesAt(sources.list, x, y, snap);
                sources.list.buildIndex();
                const auto indexed = searchesAt(sources.list, x, y, snap);
                // Addresses are compared, so the index must also choose the same object when
                // several fit.
                ASSERT_EQ(indexed, scanned) << x << " " << y << " snap " << snap;
                for (const Tgob* g : scanned) found += g != nullptr;
            }
    // Guards against a run in which both ways agree only because neither finds anything.
    EXPECT_GT(found, 0);
}

TEST(LayerLists, IndexedPolygonSearchKeepsTheTieRules) {
    IndexedSources sources;
    sources.list.buildIndex();
    // The first layer is asked first, and within a layer the lower position wins. The second
    // layer's large square, from -5 to 25, also holds (12, 12), yet the first layer's object is
    // expected.
    const struct {
        double x, y;
        const Tgob* expected;
        const char* why;
    } cases[] = {
        {1, 1, sources.first.getItem(0), "inside the holed square"},
        {6, 5.5, sources.first.getItem(1), "in the hole: the next square of the layer holds it"},
        {3.5, 3.5, sources.second.getItem(0), "in the hole, outside the first layer's others"},
        {12, 12, sources.first.getItem(1), "inside the overlapping square only"},
        {24, 24, sources.second.getItem(1), "outside the first layer, inside the second's large square"},
        {40, 40, nullptr, "outside everything"},
    };
    for (const auto& c : cases) {
        Tgob* found = nullptr;
        const bool hit = sources.list.hitPoly(c.x, c.y, found);
        EXPECT_EQ(hit ? found : nullptr, c.expected) << c.why;
    }
}

TEST(LayerLists, AChangeOfTheListDropsTheIndex) {
    IndexedSources sources;
    sources.list.buildIndex();
    TgobArray later;
    later.add(6, square(100, 100, 10));
    // An index still in use after this would not know the new square and would miss the point.
    sources.list.add(&later);
    Tgob* found = nullptr;
    ASSERT_TRUE(sources.list.hitPoly(105, 105, found)) << "the layer added after the index is searched";
    EXPECT_EQ(found, later.getItem(0));
}
