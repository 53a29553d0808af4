// Spatial predicates, selection by gesture and extraction through a view.
#include <gtest/gtest.h>

#include <cmath>

#include "dra_fixture.h"
#include "foundation/i_base_view.h"
#include "vector/i_Dra_extract.h"
#include "vector/i_Dra_predicates.h"

namespace {

TpolyXyValues pointAt(double x, double y) { return {{{x, y}}}; }

}  // namespace

TEST_F(LayerTest, IntersectsWithAPointQueryIsFalseEvenOnAnEdge) {
    layer.add(6, square(0, 0, 10));
    layer.updateBounds();
    TgobHit predicates;
    EXPECT_FALSE(predicates.Intersects(layer, pointAt(0, 5), 0, 5, 0, 5, 1));
    const TpolyXyValues crossing{{{-5, 5}, {5, 5}}};
    // The query runs from (-5, 5) to (5, 5) and crosses the edge x = 0. Inside is satisfied by the
    // one end within the square, while AllInside fails on the end outside it.
    EXPECT_TRUE(predicates.Intersects(layer, crossing, -5, 5, 5, 5, 2));
    EXPECT_TRUE(predicates.Inside(layer, crossing, -5, 5, 5, 5, 2));
    EXPECT_FALSE(predicates.AllInside(layer, crossing, -5, 5, 5, 5, 2));
    const TpolyXyValues within{{{2, 2}, {3, 3}}};
    EXPECT_TRUE(predicates.AllInside(layer, within, 2, 2, 3, 3, 2));
}

TEST_F(LayerTest, DistancePredicatesExamineOnlyPolygonsWhoseBoxMeetsTheGivenBox) {
    layer.add(6, square(0, 0, 10));
    layer.add(6, square(100, 0, 10));
    layer.updateBounds();
    TgobHit predicates;
    // Being inside passes even a limit of 0, so it is not put to the strict comparison that
    // applies to points outside.
    EXPECT_TRUE(predicates.DistanceLessThan(layer, pointAt(5, 5), 0, 5, 5, 5, 5, 1));  // inside, distance 0
    EXPECT_FALSE(predicates.DistanceLessThan(layer, pointAt(-1, 5), 5, -1, 5, -1, 5, 1));  // box of the query only
    // The point is 1 away from the edge x = 0, well below 5, but that counts only once the given
    // box reaches the polygon: -2 to 0 touches it, -1 to -1 above did not.
    EXPECT_TRUE(predicates.DistanceLessThan(layer, pointAt(-1, 5), 5, -2, 4, 0, 6, 1));
    // This box takes in both squares, and the second, 101 away, is enough for the answer. With the
    // small box on the next line just the first is examined, and its distance of 1 is below 5.
    EXPECT_TRUE(predicates.DistanceNotLessThan(layer, pointAt(-1, 5), 5, -10, 0, 200, 10, 1));
    EXPECT_FALSE(predicates.DistanceNotLessThan(layer, pointAt(-1, 5), 5, -2, 4, 0, 6, 1));
    EXPECT_FALSE(predicates.Inside(layer, pointAt(50, 50), 40, 40, 60, 60, 1));  // the layer's box misses it
}

TEST_F(LayerTest, PointPredicates) {
    layer.add(6, square(0, 0, 10));
    layer.addPoint(50, 50);
    layer.add(2, Txyvalues{{100, 0}, {100, 10}});
    TgobHit predicates;
    EXPECT_TRUE(predicates.Inside(layer, 5, 5));
    // A point object has no inside, so even its own position does not count.
    EXPECT_FALSE(predicates.Inside(layer, 50, 50));
    EXPECT_TRUE(predicates.DistanceLessThan(layer, 5, 5, 0));
    EXPECT_FALSE(predicates.DistanceLessThan(layer, 53, 50, 3));  // exactly snap away is not closer
    EXPECT_TRUE(predicates.DistanceLessThan(layer, 52.9, 50, 3));
    EXPECT_TRUE(predicates.DistanceLessThan(layer, 101, 5, 2));
    EXPECT_TRUE(predicates.DistanceLessThan(layer, 11, 5, 2));
}

TEST_F(LayerTest, GesturesToggleEachObjectOnce) {
    layer.add(6, TpolyXyValues{square(0, 0, 100), {{1.5, 40}, {20, 40}, {20, 60}, {1.5, 60}, {1.5, 40}}});
    layer.addPoint(200, 200);
    TgobHit gestures;
    // At x = 0.7 with a reach of 1, the outer edge at 0 and the hole's edge at 1.5 are both near
    // enough, giving two hits. Toggling once per hit would bring the state back to 0.
    ASSERT_TRUE(gestures.doHit(layer, 0, 0.7, 50, 0, 0, 1, {}, false));
    EXPECT_EQ(layer.hits().count(), 2);  // two rings, one object
    EXPECT_EQ(item(0).state, 3);
    // The corners are given from high to low, and the box must still find the point at (200, 200).
    // The same box the other way round then toggles it off.
    ASSERT_TRUE(gestures.doHit(layer, 1, 250, 250, 150, 150, 0, {}, false));
    EXPECT_EQ(item(1).state, 3);
    EXPECT_TRUE(gestures.doHit(layer, 1, 150, 150, 250, 250, 0, {}, false));
    EXPECT_EQ(item(1).state, 0);
    // Object 0 is already at state 3 and object 1 at 0; both end at 3, so this call does not
    // toggle the first one off.
    EXPECT_TRUE(gestures.doHit(layer, 5, 0, 0, 0, 0, 0, {}, true));
    EXPECT_EQ(item(0).state, 3);
    EXPECT_EQ(item(1).state, 3);
    EXPECT_FALSE(gestures.doHit(layer, 3, 0, 0, 0, 0, 0, {}, true));  // a polygon gesture wants its polygon
    EXPECT_EQ(item(0).state, 3);
    EXPECT_TRUE(gestures.doHit(layer, 2, 200, 197, 200, 203, 0, {}, false));
    EXPECT_EQ(item(1).state, 0);
}

TEST_F(LayerTest, AClickSnapsThreePixels) {
    layer.addPoint(102.5, 50);
    Tview view;
    view.box = {0, 0, 200, 100};
    view.centrex = 100;
    view.centrey = 50;
    view.setmp(1);
    view.downx = view.cursorx = 100;
    view.downy = view.cursory = 50;
    TgobHit gestures;
    EXPECT_TRUE(gestures.hit(layer, 0, view, {}, false));
    EXPECT_EQ(item(0).state, 3);
    // The press is now 6.5 from the point instead of 2.5. The cursor stays at 100, within three
    // pixels, and that alone must not make a hit.
    view.downx = 96;
    EXPECT_FALSE(gestures.hit(layer, 0, view, {}, false));
}

TEST_F(DraTest, ExtractionThroughATurnedViewKeepsTheSourcesAndCutsToTheExtent) {
    Tview view;
    view.box = {0, 0, 200, 100};
    view.centrex = 1000;
    view.centrey = 500;
    view.setmp(1);
    view.rotation = 30;
    layer.add(2, Txyvalues{{990, 495}, {1010.3, 503.7}});  // wholly inside
    layer.add(6, square(0, 0, 3000));                       // holds the extent
    layer.add(2, Txyvalues{{1000, 500}, {1000, 900}});      // leaves it
    layer.addPoint(5000, 5000);                             // far away
    layer.updateBounds();
    const TgobParts before[] = {layer.getItem(0)->xy, layer.getItem(1)->xy, layer.getItem(2)->xy};
    TgobExtract extract;
    extract.add(&layer);
    ASSERT_TRUE(extract.saveTo(dra(), view));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layer.getItem(i)->xy, before[i]) << i;

    TreadDra result;
    result.setFilename(dra());
    // The point at (5000, 5000) lies outside the view and is left out, so the other three keep
    // their order and their indexes.
    ASSERT_EQ(result.getcount(), 3);
    const TgobParts& inside = result.getItem(0)->xy;
    ASSERT_EQ(inside.size(), 1u);
    ASSERT_EQ(inside[0].size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(inside[0][k].x, before[0][0][k].x, 1e-9);
        EXPECT_NEAR(inside[0][k].y, before[0][0][k].y, 1e-9);
    }
    const Txyvalues& ring = result.getItem(1)->xy.at(0);
    // The square covers the whole view, so what remains of it is the view's four corners and a
    // closing vertex.
    ASSERT_EQ(ring.size(), 5u);
    const double pixels[4][2] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
    for (const auto& p : pixels) {
        double x = 0, y = 0;
        view.worldXY(x, y, p[0], p[1]);
        bool found = false;
        // Corners are searched for in the whole ring, because neither its starting vertex nor its
        // direction is fixed here.
        for (const xyrec& v : ring) found = found || (std::fabs(v.x - x) < 1e-6 && std::fabs(v.y - y) < 1e-6);
        EXPECT_TRUE(found) << x << " " << y;
    }
    const Txyvalues& cut = result.getItem(2)->xy.at(0);
    EXPECT_EQ(cut.front(), (xyrec{1000, 500}));
    // The view reaches 50 units above its centre; turned by 30 degrees, its edge meets the upright
    // line at about 500 + 50 / cos 30 = 557.7.
    EXPECT_LT(cut.back().y, 600);
}
