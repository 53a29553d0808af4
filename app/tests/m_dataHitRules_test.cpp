// The data-hit box's decisions: its stored size, the parts under the mouse, resizing, the cut
// button and the hits dropped when their layer's arrays change.
#include "app/m_dataHitRules.h"

#include <gtest/gtest.h>

#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// These two stand in for the screen scaling that the rules take as a parameter: one for a display
// at double size, one unscaled.
int twice(double pixels) { return static_cast<int>(pixels * 2); }
int same(double pixels) { return static_cast<int>(pixels); }

// Stored sizes are screen pixels already and are not scaled again; the default of 450 and the
// least of 200 by 100 are. At double scale "100" and "50" therefore become 400 and 200, and "0"
// falls back to 900. A width too long for an integer is held at the greatest length, and blanks
// around a number are ignored.
TEST(DataHitRulesTest, StoredSizesReadWholeNumbersAndAreHeldToTheLeast) {
    struct Case {
        const char *width, *height;
        dataBox::Tsize size;
    } cases[] = {
        {"600", "300", {600, 300}},     {"", "", {900, 900}},          // defaults 450 scaled
        {"100", "50", {400, 200}},      {"0", "-5", {900, 900}},       // below 1: the default
        {"12x", "3.5", {900, 900}},     {"99999999999999999999", "1", {dataBox::maxLength, 200}},
        {" 500 ", "500", {500, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dataBox::storedSize(c.width, c.height, twice), c.size) << c.width << " x " << c.height;
}

// Dragging gives the raw size first: 450 - 350 = 100 and 450 - 400 = 50. Holding it to the limits
// is a separate step, so the same drag ends at 400 by 200 or at 200 by 100 depending on the scale.
TEST(DataHitRulesTest, AResizeTo100By50Keeps200By100AndNoMoreThanTheNaturalHeight) {
    const dataBox::Tsize start{450, 450};
    const dataBox::Tsize small = dataBox::resized(dataBox::corner, start, -350, -400);
    // A natural height of 0 means that there is no upper limit to apply; the call further down
    // passes 300, which cuts 650 back to 300.
    EXPECT_EQ(dataBox::heldSize(small, 0, twice), (dataBox::Tsize{400, 200}));
    EXPECT_EQ(dataBox::heldSize(small, 0, same), (dataBox::Tsize{200, 100}));
    const dataBox::Tsize tall = dataBox::resized(dataBox::bottomEdge, start, 100, 200);
    EXPECT_EQ(tall, (dataBox::Tsize{450, 650})) << "the bottom edge changes the height alone";
    EXPECT_EQ(dataBox::heldSize(tall, 300, same), (dataBox::Tsize{450, 300})) << "natural height plus the title";
    EXPECT_EQ(dataBox::resized(dataBox::rightEdge, start, 10, 10), (dataBox::Tsize{460, 450}));
    EXPECT_EQ(dataBox::resized(dataBox::title, start, 10, 10), start);
}

// For a panel of 400 by 300 with a title 18 high, the close box is the last 18 pixels of the
// title: it starts at 382, and 381 is still title. Columns run from 0 to 399, so -1 and 400 belong
// to no part.
TEST(DataHitRulesTest, PartsOfThePanel) {
    struct Case {
        int x, y;
        dataBox::Part part;
    } cases[] = {{10, 5, dataBox::title},       {385, 5, dataBox::closeBox}, {382, 17, dataBox::closeBox}, {381, 17, dataBox::title},
                 {200, 200, dataBox::none},     {397, 297, dataBox::corner}, {397, 100, dataBox::rightEdge},
                 {200, 296, dataBox::bottomEdge}, {-1, 5, dataBox::none},    {400, 5, dataBox::none}};
    for (const Case& c : cases) EXPECT_EQ(dataBox::partAt(c.x, c.y, 400, 300, 18), c.part) << c.x << ", " << c.y;
}

// The third and fourth rows differ just in the click layer: an empty live layer rules out cutting
// from a click layer, but does not matter when the hit is a live object itself.
TEST(DataHitRulesTest, TheCutButtonWantsOneLineOrPolygonAndForAClickLayerLiveObjects) {
    struct Case {
        int hits, obType;
        bool clickLayer;
        int live;
        bool shown;
    } cases[] = {{1, 2, true, 3, true},  {1, 6, true, 3, true},   {1, 6, true, 0, false}, {1, 6, false, 0, true},
                 {2, 6, false, 5, false}, {1, 1, false, 5, false}, {1, 20, true, 5, false}, {0, 6, false, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(dataBox::cutButtonShown(c.hits, c.obType, c.clickLayer, c.live), c.shown)
            << c.hits << " " << c.obType << " " << c.clickLayer << " " << c.live;
}

TEST(DataHitRulesTest, HitsGoStaleWhenTheirArraysChange) {
    TgobArray a, b;
    for (int i = 0; i < 3; ++i) a.add(1, Txyvalues{{double(i), 0}});
    b.add(1, Txyvalues{{5, 5}});
    TdataHits hits;
    // Hits are given as an array number and an object number within this list. A number outside
    // either one is ignored, which leaves two of the four below.
    const TdataHits::Tarrays arrays{&a, &b};
    hits.add(arrays, 0, 2);
    hits.add(arrays, 1, 0);
    hits.add(arrays, 1, 7);  // outside: not taken
    hits.add(arrays, 4, 0);
    ASSERT_EQ(hits.count(), 2);
    EXPECT_EQ(hits.at(0).ob, a.getItem(2));
    EXPECT_FALSE(hits.stale(arrays));
    // Staleness is judged by comparing the arrays passed in with those the hits were taken from,
    // both by identity and by their number of objects, so no stored object needs to be read.
    EXPECT_TRUE(hits.stale({&a})) << "a file of the layer went";
    EXPECT_TRUE(hits.stale({})) << "the layer went";
    TgobArray c;
    EXPECT_TRUE(hits.stale({&a, &c})) << "another array in its place";
    a.add(1, Txyvalues{{9, 9}});
    EXPECT_TRUE(hits.stale(arrays)) << "an object added";
    hits.clear();
    // With no hits held there is nothing that could be out of date, even though the array has
    // grown since.
    EXPECT_FALSE(hits.stale(arrays));
    hits.add(arrays, 0, 0);
    a.Delete(0);
    EXPECT_TRUE(hits.stale(arrays)) << "an object deleted";
}

}  // namespace
