// Copies of layers and objects appended from other layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer_fixture.h"

namespace {

class LayerCopyTest : public LayerTest {
protected:
    // Three objects, the middle one selected, with the columns Name and height.
    void SetUp() override {
        LayerTest::SetUp();
        source.getColumns().Add(1)->name = "Name";
        source.getColumns().Add(6)->name = "height";
        source.addPoint(1, 1);
        source.add(6, TpolyXyValues{square(2, 2, 3)});
        source.add(2, Txyvalues{{-1, 0}, {0, 9}});
        for (int i = 0; i < 3; ++i) {
            Tgob& g = *source.getItem(i);
            g.setcol(0, "n" + std::to_string(i));
            g.setcol(1, std::to_string(10 * i));
        }
        source.getItem(1)->state = 3;
        // Makes the polygon's attachment list exist. Together with the state it shows which tests
        // copy an object and which move it: a copy loses both.
        source.getItem(1)->attachmentList();
        source.updateBounds();
        source.projectionDef = "utm 30";
        source.version = 3.5;
        // Far above what three objects need, so a test can tell a number taken over from one
        // counted up by the layer.
        source.highestDataId = 50;
        source.metadata.add("author=me");
        source.getIni().writestring("s", "k", "v");
    }
    TgobArray source;
};

}  // namespace

TEST_F(LayerCopyTest, CopyTakesObjectsColumnsBoxAndTheThreeFields) {
    // The target starts with metadata, an object and a setting of its own. Only the metadata
    // survives the copy; the settings end up with neither the old section "t" nor the source's
    // "s".
    layer.metadata.add("mine");
    layer.addPoint(99, 99);
    layer.getIni().writestring("t", "k", "v");
    layer.copy(source);
    ASSERT_EQ(layer.getcount(), 3);
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(indexes(), (std::vector<std::uint32_t>{0, 1, 2}));
    const Tgob& polygon = item(1);
    EXPECT_EQ(polygon.g, &layer);
    EXPECT_EQ(polygon.xy, source.getItem(1)->xy);
    EXPECT_EQ(polygon.dataid, source.getItem(1)->dataid);
    EXPECT_EQ(polygon.getcol(0), "n1");
    // The copy starts unselected and without attachments, although geometry, data id and values
    // come along.
    EXPECT_EQ(polygon.state, 0);
    EXPECT_EQ(polygon.attachments(), nullptr);
    EXPECT_EQ(layer.getColumns().getName(1), "height");
    EXPECT_EQ(layer.x1, source.x1);
    EXPECT_EQ(layer.y2, source.y2);
    EXPECT_EQ(layer.projectionDef, "utm 30");
    EXPECT_EQ(layer.version, 3.5);
    EXPECT_EQ(layer.highestDataId, 50u);  // the ids drawn while copying are discarded
    EXPECT_EQ(layer.metadata.count(), 1);
    EXPECT_EQ(layer.metadata[0], "mine");
    EXPECT_FALSE(layer.getIni().sectionExists("s"));
    EXPECT_FALSE(layer.getIni().sectionExists("t"));
}

TEST_F(LayerCopyTest, TakeMovesTheObjectsThemselves) {
    layer.addPoint(99, 99);
    layer.metadata.add("mine");
    // The address is kept because equal contents could not tell a moved object from a copied one.
    const Tgob* polygonBefore = source.getItem(1);
    layer.take(source);
    ASSERT_EQ(layer.getcount(), 3);
    EXPECT_EQ(source.getcount(), 0);
    EXPECT_EQ(&item(1), polygonBefore);  // not a copy
    EXPECT_EQ(indexes(), (std::vector<std::uint32_t>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(item(i).g, &layer) << i;
    EXPECT_EQ(item(1).state, 3);
    EXPECT_NE(item(1).attachments(), nullptr);
    EXPECT_EQ(item(2).getcol(1), "20");
    ASSERT_EQ(layer.getColumns().count(), 2);
    EXPECT_EQ(layer.getColumns().getName(0), "Name");
    EXPECT_EQ(source.getColumns().getName(0), "Name");  // the columns are copied
    // The box is that of the three objects taken: -1 and 9 come from the line. The layer's former
    // point at (99, 99) no longer counts.
    EXPECT_EQ(layer.x1, -1);
    EXPECT_EQ(layer.y2, 9);
    EXPECT_EQ(layer.projectionDef, "utm 30");
    EXPECT_EQ(layer.version, 3.5);
    EXPECT_EQ(layer.highestDataId, 50u);
    EXPECT_EQ(layer.metadata[0], "mine");
    // Taking from itself must do nothing; emptying the target first would destroy the objects
    // about to be taken.
    layer.take(layer);
    EXPECT_EQ(layer.getcount(), 3);
}

TEST_F(LayerCopyTest, ObjectsTakenFromAnArenaLayerOutliveIt) {
    {
        TgobArray arenaLayer;
        // Reserves room for both objects in advance. The inner scope then ends this layer before
        // the objects are read, so their storage must not end with it.
        arenaLayer.reserveObjects(2);
        arenaLayer.addPoint(1, 2);
        arenaLayer.addPoint(3, 4);
        layer.take(arenaLayer);
    }
    ASSERT_EQ(layer.getcount(), 2);
    EXPECT_EQ(item(1).x1, 3);
    layer.addPoint(5, 6);
    // Deletes one of the two objects that were reserved together; its neighbour must stay
    // readable.
    layer.Delete(0);
    EXPECT_EQ(item(0).x1, 3);
}

TEST_F(LayerCopyTest, TakeFromALayerThatDoesNotOwnItsObjectsCopies) {
    TgobArray view;
    // Placing another layer's object leaves the view without ownership. Moving it out would strip
    // the source of an object it still holds, so take has to copy, and the object's g still points
    // to the source.
    view.place(source.getItem(0));
    ASSERT_FALSE(view.owned);
    layer.take(view);
    ASSERT_EQ(layer.getcount(), 1);
    EXPECT_NE(&item(0), source.getItem(0));
    EXPECT_EQ(view.getcount(), 1);
    EXPECT_EQ(source.getItem(0)->g, &source);
}

TEST_F(LayerCopyTest, CopyOfTheSelectionMakesItsOwnBox) {
    layer.copy(source, true);
    ASSERT_EQ(layer.getcount(), 1);
    // The uid comes from the source, where the polygon was second, while the index counts
    // positions in the new layer.
    EXPECT_EQ(item(0).uid, 1u);
    EXPECT_EQ(item(0).index, 0u);
    // The selected square runs from 2 to 5. Taking over the source's whole box would give -1 here.
    EXPECT_EQ(layer.x1, 2);
    EXPECT_EQ(layer.x2, 5);

    // With nothing selected the copy still replaces the former contents: no objects and a zero
    // box, but the columns and the highest data id are taken.
    source.getItem(1)->state = 0;
    layer.copy(source, true);
    EXPECT_EQ(layer.getcount(), 0);
    EXPECT_EQ(layer.getColumns().count(), 2);
    EXPECT_EQ(layer.x1, 0);
    EXPECT_EQ(layer.x2, 0);
    EXPECT_EQ(layer.highestDataId, 50u);
}

TEST_F(LayerCopyTest, CopyOfListedPositionsKeepsSourceOrder) {
    // The list is treated as a set: 7 and -1 are out of range and skipped, the second 2 adds
    // nothing, and 0 comes before 2 as in the source.
    layer.copy(source, TiList{2, 0, 7, -1, 2});
    ASSERT_EQ(layer.getcount(), 2);
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(layer.x1, -1);
    EXPECT_EQ(layer.y2, 9);
    EXPECT_EQ(layer.projectionDef, "utm 30");
}

TEST_F(LayerCopyTest, AppendMatchesColumnsByNameAndDrawsNewDataIds) {
    layer.getColumns().Add(1)->name = "name";
    layer.getColumns().Add(1)->name = "colour";
    layer.addPoint(0, 0);
    layer.highestDataId = 5;
    layer.setChanged(false);
    int added = 0;
    layer.onAdd = [&](TObject*) { ++added; };
    // The second argument asks for missing columns to be added, the third for selected objects
    // only.
    layer.append(source, false, false);
    ASSERT_EQ(layer.getcount(), 4);
    EXPECT_EQ(layer.getColumns().count(), 2);  // "Name" meets "name": nothing added
    // Appended objects keep their uids, so 0 occurs twice and a uid does not identify an object in
    // this layer. The indexes simply continue.
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{0, 0, 1, 2}));
    EXPECT_EQ(indexes(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    const Tgob& polygon = item(2);
    EXPECT_EQ(polygon.getcol(0), "n1");
    EXPECT_EQ(polygon.dataList.count(), 2);
    // The source's height, "10", has no column to go to and is dropped; the unmatched colour is
    // filled with an empty value.
    EXPECT_EQ(polygon.getcol(1), "");
    EXPECT_GT(polygon.dataid, item(1).dataid);
    EXPECT_EQ(item(3).dataid, layer.highestDataId);
    EXPECT_EQ(layer.x1, -1);
    EXPECT_TRUE(layer.changed());
    // Appending marks the layer as changed but does not fire onAdd.
    EXPECT_EQ(added, 0);
}

TEST_F(LayerCopyTest, AppendWithDataAddsTheMissingColumnsFirst) {
    layer.getColumns().Add(1)->name = "colour";
    layer.append(source, true, true);
    ASSERT_EQ(layer.getColumns().count(), 3);
    EXPECT_EQ(layer.getColumns().getName(1), "Name");
    EXPECT_EQ(layer.getColumns().getitem(2)->datatype(), 6);
    ASSERT_EQ(layer.getcount(), 1);
    EXPECT_EQ(item(0).dataList.count(), 3);
    // The columns are now colour, Name, height, so the source's values 0 and 1 move to positions 1
    // and 2.
    EXPECT_EQ(item(0).getcol(1), "n1");
    EXPECT_EQ(item(0).getcol(2), "10");

    layer.append(layer, true, false);  // a layer appended to itself doubles
    EXPECT_EQ(layer.getcount(), 2);
    EXPECT_EQ(item(1).getcol(2), "10");
}
