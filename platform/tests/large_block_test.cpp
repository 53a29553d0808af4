#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/large_block.h"

TEST(LargeBlock, BlocksStartAtAHugePageAndHoldTheirWholeSizeInZeroes) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, plat::kHugePage - 1, plat::kHugePage,
                                    plat::kHugePage + 1, 5 * plat::kHugePage / 2}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<std::uint8_t*>(plat::mapLargeBlock(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % plat::kHugePage, 0u);
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[bytes - 1], 0);
        std::memset(block, 0xA5, bytes);  // every byte writable
        EXPECT_EQ(block[bytes / 2], 0xA5);
        plat::freeLargeBlock(block, bytes);
    }
}

TEST(LargeBlock, NoBytesOrMoreThanTheSystemCanMapIsRefused) {
    EXPECT_THROW(plat::mapLargeBlock(0), std::bad_alloc);
    EXPECT_THROW(plat::mapLargeBlock(SIZE_MAX - 100), std::bad_alloc);
    plat::freeLargeBlock(nullptr, 10);  // nothing to give back
}

namespace {

// Which of the pages from page on are resident.
std::vector<bool> residentPages(const std::uint8_t* page, std::size_t pages) {
    std::vector<unsigned char> in(pages);
    EXPECT_EQ(::mincore(const_cast<std::uint8_t*>(page), pages * ::sysconf(_SC_PAGESIZE), in.data()), 0);
    std::vector<bool> resident;
    for (const unsigned char flags : in) resident.push_back(flags & 1);
    return resident;
}

}  // namespace

// Only the whole pages inside the range go back: they read zero and take writes again, and
// the part pages at its ends keep their bytes; in a block and in the heap alike.
TEST(LargeBlock, ReleasedPagesReadZeroAndTheRangesPartPagesKeepTheirBytes) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), bytes = 2 * plat::kHugePage;
    auto* block = static_cast<std::uint8_t*>(plat::mapLargeBlock(bytes));
    std::vector<std::uint8_t> heap(bytes + page);
    std::uint8_t* heapPage = heap.data() + (page - reinterpret_cast<std::uintptr_t>(heap.data()) % page) % page;
    for (std::uint8_t* memory : {block, heapPage}) {
        std::memset(memory, 0xA5, bytes);
        plat::releasePages(memory + page / 2, 3 * page);  // pages 1 and 2 whole, 0 and 3 in part
        EXPECT_EQ(memory[page - 1], 0xA5);
        EXPECT_EQ(memory[3 * page + page / 2], 0xA5);
        EXPECT_EQ(residentPages(memory, 4), (std::vector<bool>{true, false, false, true}));
        EXPECT_EQ(memory[page], 0);
        EXPECT_EQ(memory[3 * page - 1], 0);
        memory[2 * page] = 7;
        EXPECT_EQ(memory[2 * page], 7);
        plat::releasePages(memory + 1, page);  // no whole page inside
        EXPECT_EQ(memory[1], 0xA5);
    }
    plat::freeLargeBlock(block, bytes);
}
