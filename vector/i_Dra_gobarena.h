#pragma once
// Storage for objects a layer makes many at a time (TgobArena): a few large blocks of
// object slots instead of one allocation per object.
//
// - Every Tgob, from an arena or from the heap, is freed by delete: an arena object is marked
//   so, and its block, which starts at a huge page's boundary and spans at most one, names
//   the arena in its first word; delete of an arena object ends it and gives its slot up for
//   good (slots are never used twice). Objects carry no word of their own for it.
// - The arena lives while its layer holds it or any of its objects lives: an object taken by
//   another layer, or freed by a caller after its layer ended, stays valid.
// - Only the object itself lies in the arena; its parts, values and texts are its own.
#include <atomic>
#include <cstddef>
#include <vector>

class Tgob;

class TgobArena {
public:
    TgobArena(const TgobArena&) = delete;
    TgobArena& operator=(const TgobArena&) = delete;

    // A new arena without room, held by the caller until it calls release.
    static TgobArena* make();
    // Room for count more objects, in blocks of a few thousand (a huge page each; a small
    // remainder takes a block of its own size).
    void reserve(std::size_t count);
    bool hasRoom() const { return current < blocks.size(); }
    // A new object in the next free slot (hasRoom first); it holds the arena until deleted.
    Tgob* newGob();
    // Drops one hold; the last frees the blocks.
    void release();

    // The bytes an object takes in its block.
    static std::size_t slotBytes();
    // The arena of an arena object.
    static TgobArena* arenaOf(const Tgob* object);

private:
    TgobArena() = default;
    ~TgobArena();
    struct Tblock {
        std::byte* bytes = nullptr;  // the arena's word (once used), then the slots, not initialised
        std::size_t slots = 0;
        std::size_t used = 0;
    };
    std::vector<Tblock> blocks;
    std::size_t current = 0;  // the first block with room; the ones before it are full
    std::atomic<std::size_t> holds{1};
};
