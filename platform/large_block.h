#pragma once
// Fresh memory for large buffers (bitmaps' pixels, object blocks), mapped apart from the heap
// and asked of the system in huge pages: the system then makes each 2 MiB at one fault
// instead of one for every 4 KiB, which is most of what a first touch of fresh memory costs.
//
// - A block starts at a huge page's boundary; its whole huge pages are asked for as such (a
//   hint: without them, small pages), a remainder below one huge page stays in small pages.
// - The memory is zero until written; a block is given back by freeLargeBlock with its size.
// - releasePages gives the system back the whole pages inside a range of memory of one's
//   own (a block's or the heap's) whose bytes are no longer needed: they stay mapped and
//   read zero when next touched; the bytes of part pages at the range's ends are kept.
// - releaseFreeMemory gives the system back the whole pages of the heap that are free, such
//   as those a reader's parse left below the objects it made: else they stay resident.
#include <cstddef>

namespace plat {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// bytes of fresh memory (more than 0); throws std::bad_alloc when the system has none.
void* mapLargeBlock(std::size_t bytes);
void freeLargeBlock(void* block, std::size_t bytes);
void releasePages(void* from, std::size_t bytes);
void releaseFreeMemory();

}  // namespace plat
