// Object slots in blocks that name their arena, and the allocation of every object.
#include "vector/i_Dra_gobarena.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/large_block.h"
#include "vector/i_Dra_gob.h"

namespace {

constexpr std::size_t slotSize = (sizeof(Tgob) + alignof(Tgob) - 1) / alignof(Tgob) * alignof(Tgob);
static_assert(slotSize <= 144, "an object outgrew its slot of 144 bytes");

// The arena's word at the start of a block, the first slot after it aligned.
constexpr std::size_t blockHeader = (sizeof(TgobArena*) + alignof(Tgob) - 1) / alignof(Tgob) * alignof(Tgob);

// A full block fills one huge page of the system (platform/large_block.h).
constexpr std::size_t blockSlots = (plat::kHugePage - blockHeader) / slotSize;

std::size_t blockBytes(std::size_t slots) { return blockHeader + slots * slotSize; }

// The start of the block an arena object lies in: a block starts at a huge page's boundary
// and ends within that page.
TgobArena** blockWord(const void* object) {
    const auto at = reinterpret_cast<std::uintptr_t>(object) & ~(std::uintptr_t{plat::kHugePage} - 1);
    return reinterpret_cast<TgobArena**>(at);
}

}  // namespace

TgobArena* TgobArena::make() { return new TgobArena; }

std::size_t TgobArena::slotBytes() { return slotSize; }

TgobArena* TgobArena::arenaOf(const Tgob* object) { return *blockWord(object); }

TgobArena::~TgobArena() {
    for (const Tblock& block : blocks) plat::freeLargeBlock(block.bytes, blockBytes(block.slots));
}

void TgobArena::reserve(std::size_t count) {
    blocks.reserve(blocks.size() + (count + blockSlots - 1) / blockSlots);
    for (std::size_t left = count; left > 0;) {
        Tblock block;
        // Whole blocks but for a small remainder, which takes a block of its size.
        block.slots = left < blockSlots / 8 ? left : blockSlots;
        block.bytes = static_cast<std::byte*>(plat::mapLargeBlock(blockBytes(block.slots)));
        blocks.push_back(block);
        left -= std::min(left, block.slots);
    }
}

Tgob* TgobArena::newGob() {
    Tblock& block = blocks[current];
    // The word is written with the first object, so that a block reserved but never used is
    // never touched and takes no memory.
    if (block.used == 0) *reinterpret_cast<TgobArena**>(block.bytes) = this;
    Tgob* gob = ::new (block.bytes + blockHeader + block.used * slotSize) Tgob;
    gob->setMark(Tgob::kInArena, true);
    if (++block.used == block.slots) ++current;
    holds.fetch_add(1, std::memory_order_relaxed);
    return gob;
}

void TgobArena::release() {
    if (holds.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

// ---------------------------------------------------------------- Tgob's allocation

void* Tgob::operator new(std::size_t size) { return ::operator new(size); }

void Tgob::operator delete(Tgob* object, std::destroying_delete_t) {
    if (!object) return;
    TgobArena* arena = object->marked(kInArena) ? TgobArena::arenaOf(object) : nullptr;
    object->~Tgob();
    if (arena)
        arena->release();
    else
        ::operator delete(object);
}

void Tgob::operator delete(void* allocation) { ::operator delete(allocation); }
