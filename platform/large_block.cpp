/*
 * Maps large buffers directly with mmap, aligned to kHugePage, and hands unused pages back to the
 * system. mapLargeBlock and freeLargeBlock both round with wholePages, so the caller must free
 * with the byte count it asked for.
 */
#include "platform/large_block.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace plat {

namespace {

std::size_t pageBytes() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

std::size_t wholePages(std::size_t bytes) {
    const std::size_t page = pageBytes();
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* mapLargeBlock(std::size_t bytes) {
    // Leaves room for the rounding up and the extra kHugePage in span, so neither sum can wrap.
    if (bytes == 0 || bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
    const std::size_t length = wholePages(bytes), span = length + kHugePage;
    void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // For example, a start of 0x101000 gives 0x200000; the surplus before and after the block is
    // unmapped below.
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (start + span > aligned + length) ::munmap(reinterpret_cast<void*>(aligned + length), start + span - aligned - length);
    if (const std::size_t huge = length / kHugePage * kHugePage; huge > 0)
        ::madvise(reinterpret_cast<void*>(aligned), huge, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void freeLargeBlock(void* block, std::size_t bytes) {
    if (block) ::munmap(block, wholePages(bytes));
}

void releasePages(void* from, std::size_t bytes) {
    const std::size_t page = pageBytes();
    const auto start = reinterpret_cast<std::uintptr_t>(from), end = start + bytes;
    // Rounds inwards: with 4096-byte pages, 10000 bytes from address 5000 release only 8192 to
    // 12288.
    const std::uintptr_t first = (start + page - 1) / page * page, last = end / page * page;
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void releaseFreeMemory() { ::malloc_trim(0); }

}  // namespace plat
