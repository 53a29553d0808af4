#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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
