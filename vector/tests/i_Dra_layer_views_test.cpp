// A layer that views another's objects (place, shareColumns) and the reordering of a layer.
#include <gtest/gtest.h>

#include "layer_fixture.h"

namespace {

using LayerViewTest = LayerTest;

TEST_F(LayerViewTest, PlacedObjectsStayTheirLayers) {
    layer.addPoint(0, 0);
    layer.addPoint(1, 1);
    {
        TgobArray view;
        view.place(layer.getItem(1));
        view.shareColumns(layer);
        EXPECT_FALSE(view.owned);
        EXPECT_EQ(view.getItem(0), layer.getItem(1));
        EXPECT_EQ(&view.getColumns(), layer.columns());
        view.getColumns().Add()->name = "shared";
    }
    // The view is gone by now, yet the object still names its layer and keeps index and uid 1,
    // although the view held it at 0.
    EXPECT_EQ(item(1).g, &layer);
    EXPECT_EQ(item(1).index, 1u);
    EXPECT_EQ(item(1).uid, 1u);
    ASSERT_EQ(layer.columns()->count(), 1);
    EXPECT_EQ(layer.columns()->getName(0), "shared");
}

TEST_F(LayerViewTest, ClearEndsTheSharingOfColumns) {
    layer.addColumn("name", "", 1);
    TgobArray view;
    view.shareColumns(layer);
    view.clear();
    EXPECT_EQ(view.getColumns().count(), 0);
    EXPECT_EQ(layer.columns()->count(), 1);
}

TEST_F(LayerViewTest, ReorderTakesAPermutationOnly) {
    for (int i = 0; i < 3; ++i) layer.addPoint(i, 0);
    Tgob* first = layer.getItem(0);
    layer.setChanged(false);
    // Entry k is the old index of the object that goes to position k, so old object 0 lands at 1.
    // Indexes are renumbered, while uids travel with their objects.
    layer.reorder({2, 0, 1});
    EXPECT_EQ(layer.getItem(1), first);
    EXPECT_EQ(indexes(), std::vector<std::uint32_t>({0, 1, 2}));
    EXPECT_EQ(uids(), std::vector<std::uint32_t>({2, 0, 1}));
    EXPECT_TRUE(layer.changed());
    // One list is too short, one repeats 0, and two hold an index outside 0 to 2; each must leave
    // the order as it was.
    for (const TiList& wrong : {TiList{0, 1}, TiList{0, 0, 1}, TiList{0, 1, 3}, TiList{-1, 0, 1}}) {
        layer.reorder(wrong);
        EXPECT_EQ(uids(), std::vector<std::uint32_t>({2, 0, 1}));
    }
}

}  // namespace
