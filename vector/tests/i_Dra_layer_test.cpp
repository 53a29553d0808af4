/*
 * Checks one layer through its whole life: adding, ordering, finding, measuring and clearing its
 * objects. An object's uid is set when it is added and then stays with it, while its index follows
 * its position through deletions and moves; many tests compare the two lists to show which rule
 * applies. Stored boxes, areas and seeds go out of date when vertices are edited directly, so the
 * tests edit first and then call the method that must notice. Refused calls are expected to leave
 * objects and the changed flag as they were.
 */
#include "vector/i_Dra_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer_fixture.h"

TEST_F(LayerTest, FreshLayer) {
    EXPECT_EQ(layer.version, 3.0);
    EXPECT_TRUE(layer.owned);
    EXPECT_TRUE(layer.ReadAtOnce);
    EXPECT_FALSE(layer.changed());
    EXPECT_EQ(layer.polyIn, -1);
    // columns() only looks and may give null, while getColumns() makes the list on first use. Code
    // that must not create one has to use columns().
    EXPECT_EQ(layer.columns(), nullptr);
    EXPECT_EQ(layer.getColumns().count(), 0);
    EXPECT_NE(layer.columns(), nullptr);
}

TEST_F(LayerTest, AddedObjectsGetTheirPlaceTheColumnDefaultsAndFireOnAddWhenComplete) {
    layer.getColumns().Add(6)->name = "height";
    layer.getColumns().Add(1)->Default = "a,b";
    std::vector<std::string> seen;
    // The handler notes type, number of parts and right edge at the moment of the call. "2 1
    // 4.000000" therefore proves that geometry and box are complete before the event fires.
    layer.onAdd = [&](TObject* sender) {
        const Tgob& g = *static_cast<Tgob*>(sender);
        seen.push_back(std::to_string(g.obType()) + " " + std::to_string(g.xy.size()) + " " + std::to_string(g.x2));
    };
    int changes = 0;
    layer.onChanged = [&](TObject*) { ++changes; };
    EXPECT_EQ(layer.add(), 0);
    EXPECT_EQ(layer.add(2, square(0, 0, 4)), 1);
    EXPECT_EQ(layer.add(6, TpolyXyValues{square(1, 1, 2), square(1.5, 1.5, 0.5)}), 2);
    EXPECT_EQ(layer.addPoint(7, 8), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 0 0.000000", "2 1 4.000000", "6 2 3.000000", "1 1 7.000000"}));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    const Tgob& point = item(3);
    EXPECT_EQ(point.g, &layer);
    EXPECT_EQ(point.x1, 7);
    EXPECT_EQ(point.y2, 8);
    // The fourth object has data id 3 because the bare add() does not advance the sequence; the
    // three objects with geometry draw 1, 2 and 3.
    EXPECT_EQ(point.dataid, 3u);
    ASSERT_EQ(point.dataList.count(), 2);
    EXPECT_EQ(point.getcol(0), "0");
    EXPECT_EQ(point.getcol(1), "a,b");
    EXPECT_EQ(item(2).y1, 1);
}

TEST_F(LayerTest, SlotsLeftEmptyAreDroppedByUpdateBounds) {
    // Makes three empty slots, of which only the middle one gets filled; getItem gives null for
    // the others, so callers must check.
    layer.setlengthOfArray(3);
    EXPECT_EQ(layer.add(1, 6, TpolyXyValues{square(0, 0, 1)}), 1);
    EXPECT_EQ(layer.getItem(0), nullptr);
    EXPECT_EQ(layer.getItem(2), nullptr);
    // Closes the gaps: the object moves from slot 1 to position 0 but keeps its old index, so the
    // two differ afterwards.
    layer.updateBounds();
    ASSERT_EQ(layer.getcount(), 1);
    EXPECT_EQ(item(0).index, 1u);  // not renumbered
    EXPECT_EQ(layer.x2, 1);

    EXPECT_EQ(layer.add(4), 4);  // past the end the array grows to the slot
    EXPECT_EQ(layer.getcount(), 5);
    EXPECT_EQ(layer.getItem(3), nullptr);
    TpolyXyValues rings{square(10, 20, 2)};
    EXPECT_EQ(layer.add(6, 6, std::move(rings)), 6);  // the rings taken over, the box from them
    EXPECT_EQ(layer.getItem(6)->xy.size(), 1u);
    EXPECT_EQ(layer.getItem(6)->x1, 10);
    EXPECT_EQ(layer.getItem(6)->y2, 22);
}

TEST_F(LayerTest, AnOccupiedSlotIsRefused) {
    layer.addPoint(1, 1);
    Tgob* before = layer.getItem(0);
    // Adding to a slot in use answers -1 and leaves the old object there, with the reason in
    // err().
    EXPECT_EQ(layer.add(0, 6, TpolyXyValues{square(0, 0, 1)}), -1);
    EXPECT_EQ(layer.add(0), -1);
    EXPECT_EQ(layer.getItem(0), before);
    EXPECT_EQ(layer.getcount(), 1);
    EXPECT_NE(layer.err().find("holds an object"), std::string::npos);
}

TEST_F(LayerTest, TakingACallersObjectEndsOwnership) {
    layer.add();
    auto* own = new Tgob;
    own->uid = 99;
    // From here on the layer frees nothing, not even the object it made itself, so both have to be
    // deleted by hand below.
    EXPECT_EQ(layer.add(own), 1);
    EXPECT_EQ(own->uid, 1u);
    EXPECT_EQ(own->index, 1u);
    EXPECT_EQ(own->g, &layer);
    EXPECT_FALSE(layer.owned);
    // Fetched before clearObjects, because afterwards the layer no longer knows the object.
    Tgob* made = layer.getItem(0);
    layer.clearObjects();  // frees none of them: the caller frees them
    EXPECT_EQ(layer.getcount(), 0);
    EXPECT_EQ(made->index, 0u);
    delete made;
    delete own;
}

TEST_F(LayerTest, DeletingRenumbersIndexesButKeepsUids) {
    for (int i = 0; i < 3; ++i) layer.addPoint(i, i);
    std::vector<std::uint32_t> deleted;
    layer.onDelete = [&](TObject* sender) { deleted.push_back(static_cast<Tgob*>(sender)->uid); };
    layer.Delete(0);
    // Positions outside the array are ignored and fire no event, as the list with one uid shows.
    layer.Delete(5);
    layer.Delete(-1);
    EXPECT_EQ(deleted, (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(indexes(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(layer.addPoint(9, 9), 2);
    // The uid is taken from the position at the time of adding, not from a running counter. After
    // the deletion it is 2 again, so two objects now share it.
    EXPECT_EQ(item(2).uid, 2u);
    EXPECT_EQ(layer.IndexOf(&item(1)), 1);
    EXPECT_EQ(layer.IndexOf(nullptr), -1);
}

TEST_F(LayerTest, MovingObjectsShiftsTheOnesBetween) {
    // A moved object is taken out and the ones between shift by one: from 0 to 3 turns 0 1 2 3
    // into 1 2 3 0. The last three cases go nowhere or out of range and must not set the changed
    // flag.
    struct Case {
        int from, to;
        std::vector<std::uint32_t> uids;
    } const cases[] = {
        {0, 3, {1, 2, 3, 0}}, {3, 0, {3, 0, 1, 2}}, {1, 2, {0, 2, 1, 3}},
        {2, 2, {0, 1, 2, 3}}, {0, 4, {0, 1, 2, 3}}, {-1, 2, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        TgobArray four;
        for (int i = 0; i < 4; ++i) four.addPoint(i, 0);
        four.setChanged(false);
        four.MoveItem(c.from, c.to);
        std::vector<std::uint32_t> got;
        for (int i = 0; i < 4; ++i) {
            got.push_back(four.getItem(i)->uid);
            EXPECT_EQ(four.getItem(i)->index, static_cast<std::uint32_t>(i));
        }
        EXPECT_EQ(got, c.uids) << c.from << " to " << c.to;
        EXPECT_EQ(four.changed(), (got != std::vector<std::uint32_t>{0, 1, 2, 3}));
    }
}

TEST_F(LayerTest, StepsUpAndDownAnswerTheirTargetEvenWhenRefused) {
    for (int i = 0; i < 3; ++i) layer.addPoint(i, 0);
    // The answer is the position asked for, 3 or -1, even though nothing moved. A caller must
    // check it against the range before using it as an index.
    EXPECT_EQ(layer.UpOne(2), 3);
    EXPECT_EQ(layer.BackOne(0), -1);
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(layer.UpOne(0), 1);
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{1, 0, 2}));
    // The end of the array is the top. The uids go from 1 0 2 to 0 2 1 here, then back to 1 0 2
    // when the last one is sent to position 0.
    EXPECT_EQ(layer.Bringtotop(0), 2);
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_EQ(layer.SendToBack(2), 0);
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{1, 0, 2}));
    EXPECT_EQ(layer.BackOne(2), 1);
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{1, 2, 0}));
}

TEST_F(LayerTest, ExchangeLeavesIndexesAndChangeAreaEmptiesTheCache) {
    layer.addPoint(0, 0);
    layer.add(6, TpolyXyValues{square(0, 0, 2)});
    layer.Exchange(0, 1);
    EXPECT_EQ(uids(), (std::vector<std::uint32_t>{1, 0}));
    // The objects change places but carry their old indexes along, so index and position no longer
    // agree, unlike after MoveItem.
    EXPECT_EQ(indexes(), (std::vector<std::uint32_t>{1, 0}));
    Tgob& polygon = item(0);
    // This first call stores the area. The vertices are then replaced directly, which the object
    // does not notice until ChangeArea drops the stored values: 9 and 12 belong to the new side of
    // 3.
    EXPECT_DOUBLE_EQ(polygon.area(), 4);
    polygon.xy[0] = square(0, 0, 3);
    const Tgob* changedArea = nullptr;
    layer.onChangeArea = [&](TObject* sender) { changedArea = static_cast<Tgob*>(sender); };
    layer.ChangeArea(0);
    EXPECT_DOUBLE_EQ(polygon.area(), 9);
    EXPECT_DOUBLE_EQ(polygon.lineLength(), 12);
    EXPECT_EQ(changedArea, &polygon);
}

TEST_F(LayerTest, FindingObjectsByIdCaptionOrStoredValue) {
    layer.getColumns().Add(1)->name = "Name";
    for (const char* name : {"oak", "a,b", "Oak"}) {
        const int i = layer.addPoint(0, 0);
        item(i).setcol(0, name);
        item(i).setCaption(std::string("c-") + name);
        item(i).setId(std::string("id-") + name);
    }
    // Takes away the first object's column value but not its caption or id, so "oak" is no longer
    // found in column 0 while "c-oak" is.
    item(0).dataList.clear();
    // Columns count from 0; -2 means the caption and -3 the id. Values are compared with case and
    // in their stored form, so a,b is found only with its quotes. A column no object has finds
    // nothing, even for an empty value.
    struct Case {
        int col;
        const char* value;
        int found;
    } const cases[] = {
        {0, "Oak", 2}, {0, "oak", -1}, {0, "\"a,b\"", 1}, {0, "a,b", -1},
        {-2, "c-oak", 0}, {-3, "id-Oak", 2}, {-1, "oak", -1}, {-4, "oak", -1}, {5, "", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(layer.FindFromDataValue(c.col, c.value), c.found) << c.col << c.value;
    // The names "caption" and "qv_id" lead to the two attributes outside the columns. Column names
    // match regardless of case, but their values do not.
    EXPECT_EQ(layer.FindFromDataValue("caption", "c-a,b"), 1);
    EXPECT_EQ(layer.FindFromDataValue("qv_id", "id-oak"), 0);
    EXPECT_EQ(layer.FindFromDataValue("NAME", "Oak"), 2);
    EXPECT_EQ(layer.FindFromDataValue("height", "Oak"), -1);
}

TEST_F(LayerTest, TheBoxLeavesOutNegativeAndPartlessObjects) {
    layer.add(6, TpolyXyValues{square(2, 3, 4)});
    layer.add(6, TpolyXyValues{square(-5, 0, 1)});
    layer.updateBounds();
    EXPECT_EQ(layer.x1, -5);
    EXPECT_EQ(layer.x2, 6);
    // With true, the square from -5 to -4 is left out and the box is that of the other one, 2 to 6
    // by 3 to 7.
    layer.updateBounds(true);
    EXPECT_EQ(layer.x1, 2);
    EXPECT_EQ(layer.y1, 3);
    EXPECT_EQ(layer.y2, 7);

    Tgob& lazy = item(layer.add());  // a box but no parts, as a lazy reader leaves it
    lazy.x1 = 10;
    lazy.y1 = 10;
    lazy.x2 = 20;
    lazy.y2 = 20;
    layer.updateBounds(true);
    EXPECT_EQ(layer.x2, 6);
    // The same object counts once the layer no longer reads at once: missing parts are then
    // normal, and the stored box is all there is to go by.
    layer.ReadAtOnce = false;
    layer.updateBounds(true);
    EXPECT_EQ(layer.x2, 20);

    TgobArray empty;
    // A leftover edge must not survive in a layer without objects; the box goes back to zero.
    empty.x1 = 3;
    empty.updateBounds();
    EXPECT_EQ(empty.x1, 0);
}

TEST_F(LayerTest, UpdateBoundsMakesMissingObjectBoxesAndRepairMakesAll) {
    item(layer.addPoint(1, 1)).xy[0][0] = {4, 5};  // a point's box always counts as missing
    Tgob& polygon = item(layer.add(6, TpolyXyValues{square(0, 0, 2)}));
    // The vertex now lies outside the polygon's stored box, which still ends at 2. updateBounds
    // trusts that box, so the layer ends at 4, the point's edge; only repairBounds measures again
    // and gets 9.
    polygon.xy[0][2] = {9, 9};
    polygon.setSeed(1, 0);
    layer.updateBounds();
    EXPECT_EQ(item(0).x1, 4);
    EXPECT_EQ(layer.x2, 4);
    EXPECT_EQ(polygon.seedx(), 1);
    layer.repairBounds();
    EXPECT_EQ(layer.x2, 9);
    // The recomputed box also throws away the seed, which was set for the old shape.
    EXPECT_EQ(polygon.seedx(), Tgob::noSeed);
}

TEST_F(LayerTest, SeedsByType) {
    Tgob& point = item(layer.addPoint(3, 4));
    Tgob& line = item(layer.add(2, Txyvalues{{0, 0}, {10, 0}}));
    // Puts the seed at 30 percent of the way along: 3 on a line of length 10.
    line.setTipx(30);
    Tgob& polygon = item(layer.add(6, TpolyXyValues{square(0, 0, 2)}));
    Tgob& text = item(layer.add(20, Txyvalues{{5, 6}}));
    Tgob& arrow = item(layer.add(21, Txyvalues{{5, 6}, {7, 8}}));
    for (Tgob* g : {&point, &line, &polygon, &text, &arrow}) layer.getseed(*g);
    EXPECT_EQ(point.seedx(), 3);
    EXPECT_EQ(point.seedy(), 4);
    EXPECT_DOUBLE_EQ(line.seedx(), 3);
    EXPECT_EQ(line.seedy(), 0);
    // Only the position strictly inside is required, not an exact place.
    EXPECT_TRUE(polygon.seedx() > 0 && polygon.seedx() < 2 && polygon.seedy() > 0 && polygon.seedy() < 2);
    EXPECT_EQ(text.seedx(), 5);
    // Type 21 gets no seed, although it has vertices to take one from.
    EXPECT_EQ(arrow.seedx(), Tgob::noSeed);

    point.xy[0][0] = {8, 8};
    layer.getseed(point);  // a computed seed stays
    EXPECT_EQ(point.seedx(), 3);

    // Two kinds of emptiness are tried for each type: no parts at all, then one part without
    // vertices. Both must leave the seed unset and not reach for a first vertex.
    for (int type : {1, 2, 6, 20}) {
        Tgob& bare = item(layer.add());
        bare.setType(type);
        layer.getseed(bare);
        EXPECT_EQ(bare.seedx(), Tgob::noSeed) << type;
        bare.xy.emplace_back();
        layer.getseed(bare);
        EXPECT_EQ(bare.seedx(), Tgob::noSeed) << type;
    }
}

TEST_F(LayerTest, ClearKeepsMetadataAndTheDataIdSequence) {
    layer.getColumns().Add(1);
    layer.getIni().writestring("s", "k", "v");
    layer.metadata.add("author=me");
    layer.projectionDef = "utm";
    layer.version = 4;
    layer.isQV3 = true;
    layer.add(6, TpolyXyValues{square(0, 0, 1)});
    layer.updateBounds();
    // Leaves a hit behind so that clear has one to remove.
    layer.hits().add();
    layer.setChanged(false);
    layer.clear();
    EXPECT_EQ(layer.getcount(), 0);
    EXPECT_TRUE(layer.changed());
    EXPECT_EQ(layer.x2, 0);
    EXPECT_EQ(layer.projectionDef, "");
    EXPECT_EQ(layer.version, 3.0);
    EXPECT_EQ(layer.hits().getcount(), 0);
    // The column list is gone altogether, not just emptied, so a pointer to it must not be kept
    // across clear.
    EXPECT_EQ(layer.columns(), nullptr);
    EXPECT_FALSE(layer.getIni().sectionExists("s"));
    EXPECT_EQ(layer.metadata.count(), 1);
    EXPECT_TRUE(layer.isQV3);
    EXPECT_EQ(layer.highestDataId, 1u);
    // The sequence goes on after 1 although the layer was empty, so an id given before the clear
    // is not given again.
    EXPECT_EQ(item(layer.addPoint(0, 0)).dataid, 2u);
}

TEST_F(LayerTest, TheSettingsStoreLivesOnATemporaryIniFile) {
    TQVini& ini = layer.getIni();
    // Repeated calls give the same store, so settings written through one call are seen by the
    // next.
    EXPECT_EQ(&layer.getIni(), &ini);
    EXPECT_EQ(Tos::ExtractFileExt(ini.filename()), "ini");
    EXPECT_EQ(Tos::ExtractFilePath(ini.filename()), os->getTempDir());
}
