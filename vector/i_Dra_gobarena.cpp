// Object slots in blocks, and the allocation of every object with its arena word.
#include "vector/i_Dra_gobarena.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

#include "vector/i_Dra_gob.h"

namespace {

constexpr std::size_t slotSize =
    (TgobArena::headerSize + sizeof(Tgob) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
    alignof(std::max_align_t);

constexpr std::size_t hugePage = 2 << 20;

}  // namespace

TgobArena* TgobArena::make() { return new TgobArena; }

TgobArena*& TgobArena::arenaOf(void* object) {
    return *reinterpret_cast<TgobArena**>(static_cast<std::byte*>(object) - headerSize);
}

TgobArena::~TgobArena() {
    for (const Tblock& block : blocks) std::free(block.bytes);
}

void TgobArena::reserve(std::size_t count) {
    if (count == 0) return;
    // Large blocks lie on huge pages where the system has them: far fewer page faults.
    const std::size_t alignment = count * slotSize >= hugePage ? hugePage : alignof(std::max_align_t);
    const std::size_t bytes = (count * slotSize + alignment - 1) / alignment * alignment;
    blocks.reserve(blocks.size() + 1);
    Tblock block;
    block.bytes = static_cast<std::byte*>(std::aligned_alloc(alignment, bytes));
    if (!block.bytes) throw std::bad_alloc();
    if (alignment == hugePage) madvise(block.bytes, bytes, MADV_HUGEPAGE);
    block.slots = count;
    blocks.push_back(block);
}

Tgob* TgobArena::newGob() {
    Tblock& block = blocks.back();
    std::byte* object = block.bytes + block.used * slotSize + headerSize;
    Tgob* gob = ::new (object) Tgob;
    arenaOf(object) = this;
    ++block.used;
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
