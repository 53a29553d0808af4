// Objects a layer makes in its arena: edited, grown, deleted, taken by another layer and
// freed by a caller as any other object, the arena living as long as one of them does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "layer_fixture.h"
#include "platform/large_block.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_gobarena.h"

namespace {

// A layer with room for two objects in its arena and three polygons, the last from the heap.
void fillArenaLayer(TgobArray& g) {
    g.addColumn("name", "", 1);
    g.reserveObjects(2);
    for (int i = 0; i < 3; ++i) {
        const int at = g.add(6, TpolyXyValues{square(i * 10, 0, 5)});
        g.getItem(at)->setcol(0, "object " + std::to_string(i));
    }
}

}  // namespace

TEST_F(LayerTest, ArenaObjectsAreEditedGrownAndDeletedLikeOthers) {
    fillArenaLayer(layer);
    Tgob& first = item(0);
    first.xy[0][1] = {-1, 7};
    for (int k = 0; k < 1000; ++k) first.xy[0].insert(first.xy[0].end() - 1, {k * 0.5, 20});
    first.xy.push_back(square(1, 1, 1));
    first.setcol(3, std::string(200, 'v'));
    first.setCaption(std::string(100, 'c'));
    first.updateBounds();
    EXPECT_EQ(first.xy[0].size(), 1005u);
    EXPECT_EQ(first.getcol(3), std::string(200, 'v'));
    EXPECT_EQ(first.y2, 20);
    layer.Delete(1);
    ASSERT_EQ(layer.getcount(), 2);
    EXPECT_EQ(item(1).getcol(0), "object 2");
    EXPECT_EQ(indexes(), (std::vector<std::uint32_t>{0, 1}));
    const int added = layer.addPoint(3, 4);  // the arena is full: a heap object
    EXPECT_EQ(item(added).xy[0][0], (xyrec{3, 4}));
    layer.Delete(0);
    layer.clearObjects();
    EXPECT_EQ(layer.getcount(), 0);
    layer.reserveObjects(1);  // a new arena after clearing
    EXPECT_EQ(layer.add(6, TpolyXyValues{square(0, 0, 1)}), 0);
    EXPECT_EQ(item(0).getcol(0), "");
}

TEST_F(LayerTest, ArenaObjectsTakenByAnotherLayerOutliveTheirLayer) {
    auto source = std::make_unique<TgobArray>();
    fillArenaLayer(*source);
    TgobArray taker;
    Tgob* kept = source->getItem(0);
    Tgob* other = source->getItem(1);
    Tgob* heap = source->getItem(2);
    taker.add(kept);
    source->owned = false;  // the caller frees the objects now
    source.reset();
    EXPECT_EQ(kept->g, &taker);
    EXPECT_EQ(kept->getcol(0), "object 0");
    kept->xy[0].push_back({50, 50});
    EXPECT_EQ(other->getcol(0), "object 1");
    delete other;
    delete heap;
    EXPECT_EQ(kept->xy[0].size(), 6u);
    taker.clearObjects();  // not owned: the object stays the caller's
    delete kept;           // the last object frees the arena (the leak checker knows)
}

TEST_F(LayerTest, CopiesOfArenaObjectsAreTheirOwn) {
    auto source = std::make_unique<TgobArray>();
    fillArenaLayer(*source);
    layer.copy(*source);
    TgobArray appended;
    appended.append(*source, true, false);
    source.reset();
    ASSERT_EQ(layer.getcount(), 3);
    ASSERT_EQ(appended.getcount(), 3);
    for (TgobArray* g : {&layer, &appended}) {
        EXPECT_EQ(g->getItem(1)->getcol(0), "object 1");
        EXPECT_EQ(g->getItem(2)->xy[0], square(20, 0, 5));
        g->Delete(0);
    }
}

// Objects find their arena from the block they lie in, whatever their place in it: counts
// below, at and above a full block, two arenas filled in turn, heap objects among them, each
// freed in an order of its own (a wrong arena would be released too often or never).
TEST(GobArenaTest, EveryObjectFindsItsArenaAcrossBlocks) {
    const std::size_t perBlock = plat::kHugePage / TgobArena::slotBytes();
    for (const std::size_t count : {std::size_t{1}, std::size_t{3}, perBlock / 8 + 1, perBlock - 1, perBlock,
                                    perBlock + 1, 2 * perBlock + 7}) {
        SCOPED_TRACE(count);
        TgobArena* arenas[2] = {TgobArena::make(), TgobArena::make()};
        for (TgobArena* arena : arenas) arena->reserve(count);
        std::vector<Tgob*> objects;
        for (std::size_t i = 0; i < count; ++i)
            for (TgobArena* arena : arenas) {
                ASSERT_TRUE(arena->hasRoom());
                Tgob* gob = arena->newGob();
                gob->uid = static_cast<std::uint32_t>(i);
                gob->xy = {{{static_cast<double>(i), 1}}};
                EXPECT_EQ(TgobArena::arenaOf(gob), arena);
                objects.push_back(gob);
            }
        objects.push_back(new Tgob);
        objects.insert(objects.begin(), new Tgob);
        for (TgobArena* arena : arenas) arena->release();  // the objects hold them now
        std::reverse(objects.begin() + static_cast<std::ptrdiff_t>(objects.size() / 2), objects.end());
        for (Tgob* gob : objects) delete gob;
    }
}

// An object deleted through its base frees its own allocation, arena or heap.
TEST(GobArenaTest, ObjectsDeletedThroughTheirBase) {
    TgobArena* arena = TgobArena::make();
    arena->reserve(1);
    std::unique_ptr<TObject> inArena(arena->newGob());
    std::unique_ptr<TObject> onHeap(new Tgob);
    arena->release();
    inArena.reset();
    onHeap.reset();
}
