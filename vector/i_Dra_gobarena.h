#pragma once
// Storage for objects a layer makes many at a time (TgobArena): a few large blocks of
// object slots instead of one allocation per object.
//
// - Every Tgob, from an arena or from the heap, is freed by delete: its allocation starts
//   with a word naming the arena it came from (none for the heap), and delete of an arena
//   object ends it and gives its slot up for good (slots are never used twice).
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
    // Room for count more objects, in blocks of a few thousand (a huge page each).
    void reserve(std::size_t count);
    bool hasRoom() const { return current < blocks.size(); }
    // A new object in the next free slot (hasRoom first); it holds the arena until deleted.
    Tgob* newGob();
    // Drops one hold; the last frees the blocks.
    void release();

    // The bytes before each object that name its arena (an object's alignment kept).
    static constexpr std::size_t headerSize = sizeof(void*);
    // The arena of an object's allocation; none for a heap object.
    static TgobArena*& arenaOf(void* object);

private:
    TgobArena() = default;
    ~TgobArena();
    struct Tblock {
        std::byte* bytes = nullptr;  // not initialised
        std::size_t slots = 0;
        std::size_t used = 0;
    };
    std::vector<Tblock> blocks;
    std::size_t current = 0;  // the first block with room; the ones before it are full
    std::atomic<std::size_t> holds{1};
};
