// Object slots in blocks, and the allocation of every object with its arena word.
#include "vector/i_Dra_gobarena.h"

#include <algorithm>
#include <new>

#include "vector/i_Dra_gob.h"

namespace {

constexpr std::size_t slotSize =
    (TgobArena::headerSize + sizeof(Tgob) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
    alignof(std::max_align_t);

constexpr std::size_t blockSlots = 4096;

}  // namespace

TgobArena* TgobArena::make() { return new TgobArena; }

TgobArena*& TgobArena::arenaOf(void* object) {
    return *reinterpret_cast<TgobArena**>(static_cast<std::byte*>(object) - headerSize);
}

TgobArena::~TgobArena() {
    for (const Tblock& block : blocks) delete[] block.bytes;
}

void TgobArena::reserve(std::size_t count) {
    // Blocks of a bounded size come from the heap and reuse what earlier layers freed.
    blocks.reserve(blocks.size() + (count + blockSlots - 1) / blockSlots);
    for (std::size_t left = count; left > 0;) {
        Tblock block;
        block.slots = std::min(left, blockSlots);
        block.bytes = new std::byte[block.slots * slotSize];  // not initialised: slots are filled when used
        blocks.push_back(block);
        left -= block.slots;
    }
}

Tgob* TgobArena::newGob() {
    Tblock& block = blocks[current];
    std::byte* object = block.bytes + block.used * slotSize + headerSize;
    Tgob* gob = ::new (object) Tgob;
    arenaOf(object) = this;
    if (++block.used == block.slots) ++current;
    holds.fetch_add(1, std::memory_order_relaxed);
    return gob;
}

void TgobArena::release() {
    if (holds.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

// ---------------------------------------------------------------- Tgob's allocation

void* Tgob::operator new(std::size_t size) {
    auto* object = static_cast<std::byte*>(::operator new(size + TgobArena::headerSize)) + TgobArena::headerSize;
    TgobArena::arenaOf(object) = nullptr;
    return object;
}

void Tgob::operator delete(void* object) {
    if (!object) return;
    if (TgobArena* arena = TgobArena::arenaOf(object))
        arena->release();
    else
        ::operator delete(static_cast<std::byte*>(object) - TgobArena::headerSize);
}
