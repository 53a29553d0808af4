// Object slots in blocks, and the allocation of every object with its arena word.
#include "vector/i_Dra_gobarena.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/large_block.h"
#include "vector/i_Dra_gob.h"

namespace {

static_assert(TgobArena::headerSize % alignof(Tgob) == 0, "an object after its arena word keeps its alignment");

constexpr std::size_t slotSize =
    (TgobArena::headerSize + sizeof(Tgob) + alignof(Tgob) - 1) / alignof(Tgob) * alignof(Tgob);

// A full block fills one huge page of the system (platform/large_block.h).
constexpr std::size_t blockSlots = plat::kHugePage / slotSize;

// Blocks of fewer slots come from the heap and reuse what earlier layers freed; none is
// initialised: slots are filled when used.
std::byte* newBlock(std::size_t slots) {
    return slots == blockSlots ? static_cast<std::byte*>(plat::mapLargeBlock(plat::kHugePage))
                               : static_cast<std::byte*>(::operator new(slots * slotSize));
}

void freeBlock(std::byte* bytes, std::size_t slots) {
    if (slots == blockSlots)
        plat::freeLargeBlock(bytes, plat::kHugePage);
    else
        ::operator delete(bytes);
}

}  // namespace

TgobArena* TgobArena::make() { return new TgobArena; }

TgobArena*& TgobArena::arenaOf(void* object) {
    return *reinterpret_cast<TgobArena**>(static_cast<std::byte*>(object) - headerSize);
}

TgobArena::~TgobArena() {
    for (const Tblock& block : blocks) freeBlock(block.bytes, block.slots);
}

void TgobArena::reserve(std::size_t count) {
    blocks.reserve(blocks.size() + (count + blockSlots - 1) / blockSlots);
    for (std::size_t left = count; left > 0;) {
        Tblock block;
        // Whole blocks but for a small remainder, which takes a heap block of its size.
        block.slots = left < blockSlots / 8 ? left : blockSlots;
        block.bytes = newBlock(block.slots);
        blocks.push_back(block);
        left -= std::min(left, block.slots);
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
