// The clip box: typed edges kept the right way round, in the user's unit; dragged edges;
// the box cut back to the image; the plan of the clipped image; the box of polygons.
#include "raster_tools/p_clipBox.h"

#include <gtest/gtest.h>

#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "raster_tools/p_calibMath.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

class ClipBoxTest : public FoundationTest {
protected:
    void SetUp() override {
        startOs();
        clip.open({0, 0, 1000, 500}, 0.5);
    }
    TclipBox clip;
};

TEST_F(ClipBoxTest, TypedEdgesKeepTheBoxTheRightWayRound) {
    const struct {
        TclipEdge edge;
        const char* text;
        bool taken;
    } cases[] = {
        {TclipEdge::west, "999", true},  {TclipEdge::west, "1000", false}, {TclipEdge::west, "1200", false},
        {TclipEdge::east, "0", false},   {TclipEdge::east, "1", true},     {TclipEdge::north, "0", false},
        {TclipEdge::north, "-3", false}, {TclipEdge::south, "500", false}, {TclipEdge::south, "-100", true},
        {TclipEdge::west, "abc", false}, {TclipEdge::west, "", false},
    };
    for (const auto& c : cases) {
        clip.open({0, 0, 1000, 500}, 0.5);
        EXPECT_EQ(typedEdge(clip, c.edge, c.text), c.taken) << c.text;
        if (!c.taken) {
            EXPECT_EQ(clip.box, (TmapBox{0, 0, 1000, 500})) << c.text;
        }
    }
}

TEST_F(ClipBoxTest, EdgesAreTypedInTheUsersUnit) {
    TunitsGuard keep(*units);
    units->LinearUnits = 53;  // feet
    ASSERT_TRUE(typedEdge(clip, TclipEdge::west, "1000"));
    EXPECT_NEAR(clip.box.x1, 304.8, 1e-9);
}

TEST_F(ClipBoxTest, DraggedEdgesFollowTheMouse) {
    int downx = 100, downy = 100;
    EXPECT_EQ(clip.drag(clipHit::west, 110, 100, downx, downy, 2), clipHit::west);
    EXPECT_DOUBLE_EQ(clip.box.x1, 10);  // 10 preview pixels at 2 image pixels each and 0.5 m
    EXPECT_EQ(downx, 110);
    EXPECT_EQ(clip.drag(clipHit::north + clipHit::east, 120, 90, downx, downy, 2), clipHit::north + clipHit::east);
    EXPECT_DOUBLE_EQ(clip.box.x2, 1010);
    EXPECT_DOUBLE_EQ(clip.box.y2, 510);  // screen y runs down
    EXPECT_EQ(clip.drag(clipHit::inside, 150, 50, downx, downy, 2), 0);  // inside the box moves nothing
    EXPECT_EQ(clip.box, (TmapBox{10, 0, 1010, 510}));
}

TEST_F(ClipBoxTest, PlansAreCutBackTurnedAndRefusedWhenEmptyOrTooLarge) {
    TclipPlan plan;
    std::string why;
    ASSERT_TRUE(clip.plan(plan, why));  // as opened: the whole image with its own corner
    EXPECT_EQ(plan.width, 2000);
    EXPECT_EQ(plan.height, 1000);
    EXPECT_EQ(plan.shiftx, 0);
    EXPECT_EQ(plan.shifty, 0);
    EXPECT_DOUBLE_EQ(plan.x1, 0);

    clip.box = {900, 600, 100, 50};  // dragged the wrong way round and past the north edge
    ASSERT_TRUE(clip.plan(plan, why));
    EXPECT_EQ(clip.box, (TmapBox{100, 50, 900, 500}));
    EXPECT_EQ(plan.width, 1600);
    EXPECT_EQ(plan.height, 900);
    EXPECT_EQ(plan.shiftx, 200);
    EXPECT_EQ(plan.shifty, 0);
    EXPECT_DOUBLE_EQ(plan.y1, 50);

    clip.box = {2000, 0, 3000, 500};  // wholly east of the image
    EXPECT_FALSE(clip.plan(plan, why));
    EXPECT_EQ(why, kInvalidValues);

    clip.open({0, 0, 1e6, 1e6}, 0.01);
    EXPECT_FALSE(clip.plan(plan, why));
    EXPECT_EQ(why, kTooLarge);
}

TEST_F(ClipBoxTest, PolygonsGiveTheBoxOfTheirVerticesWithinTheImage) {
    TgobArray g;
    g.add(6, TpolyXyValues{{{-100, 100}, {300, 100}, {300, 900}, {-100, 100}}});
    g.add(2, TpolyXyValues{{{0, 0}, {5000, 5000}}});  // lines do not count
    const TmapBox extent{0, 0, 1000, 500};
    EXPECT_EQ(polygonClipBox(&g, extent, false), (TmapBox{0, 100, 300, 500}));
    EXPECT_EQ(polygonClipBox(&g, extent, true), extent);
    TgobArray none;
    EXPECT_TRUE(polygonClipBox(&none, extent, false).empty());
    EXPECT_EQ(polygonClipBox(&none, extent, true), extent);
}

}  // namespace
