#include "project/p_maskRule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// 24-bit source and target pixels in which every pair of byte values meets in the first two
// channels: pixel k of the first 65,536 has source (x, y, x ^ y) and target
// (y, 255 - x, 255 - (x ^ y)) for x = k & 255, y = k >> 8; then black and white sources over
// black and white targets, the greatest and least sums.
struct Tpixels {
    std::vector<std::uint8_t> source, target;
    int count() const { return int(source.size() / 3); }
};

Tpixels everyByteValue() {
    Tpixels p;
    for (int k = 0; k < 65536; ++k) {
        const int x = k & 255, y = k >> 8;
        p.source.insert(p.source.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)});
        p.target.insert(p.target.end(), {std::uint8_t(y), std::uint8_t(255 - x), std::uint8_t(255 - (x ^ y))});
    }
    for (const std::uint8_t s : {0, 255})
        for (const std::uint8_t t : {0, 255}) {
            p.source.insert(p.source.end(), 3, s);
            p.target.insert(p.target.end(), 3, t);
        }
    return p;
}

// The first pixel at which two byte strings differ; -1 if none.
int firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return int(i / 3);
    return -1;
}

std::vector<std::uint8_t> greyedOneByOne(const Tpixels& p, int from, int count, const TmaskRule& rule) {
    std::vector<std::uint8_t> t = p.target;
    greyPixelsOneByOne(p.source.data() + 3 * from, t.data() + 3 * from, count, rule);
    return t;
}

std::vector<std::uint8_t> blendedOneByOne(const Tpixels& p, int from, int n, const TmaskRule& rule) {
    std::vector<std::uint8_t> t = p.target;
    blendBytesOneByOne(p.source.data() + from, t.data() + from, n, rule);
    return t;
}

struct TruleCase {
    bool inside;
    int tint, opacity;
    TmaskRule rule() const { return inside ? TmaskRule::inside(tint, opacity) : TmaskRule::outside(tint, opacity); }
    std::string name() const {
        return std::string(inside ? "inside" : "outside") + " tint " + std::to_string(tint) + " opacity " +
               std::to_string(opacity);
    }
};

std::vector<TruleCase> edgeRules() {
    std::vector<TruleCase> cases;
    for (const bool inside : {true, false})
        for (const int tint : {0, 1, 37, 99, 100})
            for (const int opacity : {0, 1, 40, 99, 100}) cases.push_back({inside, tint, opacity});
    return cases;
}

// Each kernel in blocks, with the pixels (greys) or bytes (channels) of a block, and whether
// this processor runs it.
struct TkernelCase {
    const char* name;
    TmaskKernel kernel;
    int greyBlock, blendBlock;
    bool greys, blends;
};

std::vector<TkernelCase> blockKernels() {
    const bool avx2 = __builtin_cpu_supports("avx2");
    const bool avx512 = avx2 && __builtin_cpu_supports("avx512bw");
    return {{"SSE", TmaskKernel::sse, 16, 16, bool(__builtin_cpu_supports("ssse3")), true},
            {"AVX2", TmaskKernel::avx2, 32, 32, avx2, avx2},
            {"AVX-512", TmaskKernel::avx512, 32, 64, avx512, avx512}};
}

TEST(MaskRule, GreyBlocksGiveTheBytesOfOneByOne) {
    const Tpixels p = everyByteValue();
    // From the first pixel, and from the seventh so that the blocks fall elsewhere; both end
    // in a tail shorter than a block.
    const int starts[] = {0, 7};
    for (const TruleCase& c : edgeRules()) {
        SCOPED_TRACE(c.name());
        const TmaskRule rule = c.rule();
        for (const int from : starts) {
            const int count = p.count() - from;
            const std::vector<std::uint8_t> expected = greyedOneByOne(p, from, count, rule);
            for (const TkernelCase& k : blockKernels()) {
                if (!k.greys) continue;
                std::vector<std::uint8_t> t = p.target;
                const int done = greyBlocks(k.kernel, p.source.data() + 3 * from, t.data() + 3 * from, count, rule);
                EXPECT_EQ(done, count / k.greyBlock * k.greyBlock) << k.name;
                greyPixelsOneByOne(p.source.data() + 3 * (from + done), t.data() + 3 * (from + done), count - done,
                                   rule);
                EXPECT_EQ(firstDifference(t, expected), -1) << k.name << " from " << from;
            }
        }
    }
}

TEST(MaskRule, BlendBlocksGiveTheBytesOfOneByOne) {
    const Tpixels p = everyByteValue();
    const int bytes = 3 * p.count();
    // From the first byte, and from bytes 5 and 21 so that the blocks fall elsewhere; each
    // ends in a tail shorter than a block.
    const int starts[] = {0, 5, 21};
    for (const TruleCase& c : edgeRules()) {
        SCOPED_TRACE(c.name());
        const TmaskRule rule = c.rule();
        for (const int from : starts) {
            const int n = bytes - from;
            const std::vector<std::uint8_t> expected = blendedOneByOne(p, from, n, rule);
            for (const TkernelCase& k : blockKernels()) {
                if (!k.blends) continue;
                std::vector<std::uint8_t> t = p.target;
                const int done = blendBlocks(k.kernel, p.source.data() + from, t.data() + from, n, rule);
                EXPECT_EQ(done, n / k.blendBlock * k.blendBlock) << k.name;
                blendBytesOneByOne(p.source.data() + from + done, t.data() + from + done, n - done, rule);
                EXPECT_EQ(firstDifference(t, expected), -1) << k.name << " from " << from;
            }
        }
    }
}

// Short counts, up to two of the widest blocks and a tail: each kernel writes its whole
// blocks and leaves the rest as it was; the whole (blocks, then the rest one at a time) gives
// the bytes of one at a time.
TEST(MaskRule, BlocksWriteWholeBlocksAndTheRestIsLeft) {
    constexpr int kMostCount = 2 * 64 + 8;
    Tpixels p = everyByteValue();  // its first pixels, past the longest count
    p.source.resize(3 * (kMostCount + 16));
    p.target.resize(3 * (kMostCount + 16));
    const TmaskRule rule = TmaskRule::inside(70, 40);
    for (const TkernelCase& k : blockKernels())
        for (int count = 0; count <= kMostCount; ++count) {
            SCOPED_TRACE(std::string(k.name) + " count " + std::to_string(count));
            std::vector<std::uint8_t> t = p.target;
            int done = greyBlocks(k.kernel, p.source.data(), t.data(), count, rule);
            EXPECT_EQ(done, k.greys ? count / k.greyBlock * k.greyBlock : 0);
            EXPECT_EQ(firstDifference(t, greyedOneByOne(p, 0, done, rule)), -1);

            t = p.target;
            done = blendBlocks(k.kernel, p.source.data(), t.data(), count, rule);
            EXPECT_EQ(done, k.blends ? count / k.blendBlock * k.blendBlock : 0);
            EXPECT_EQ(firstDifference(t, blendedOneByOne(p, 0, done, rule)), -1);
        }
    for (int count = 0; count <= kMostCount; ++count) {
        SCOPED_TRACE(count);
        std::vector<std::uint8_t> t = p.target;
        EXPECT_EQ(greyBlocks(TmaskKernel::oneByOne, p.source.data(), t.data(), count, rule), 0);
        EXPECT_EQ(blendBlocks(TmaskKernel::oneByOne, p.source.data(), t.data(), count, rule), 0);
        EXPECT_EQ(t, p.target);

        greyPixels(p.source.data(), t.data(), count, rule);
        EXPECT_EQ(firstDifference(t, greyedOneByOne(p, 0, count, rule)), -1);
        t = p.target;
        blendBytes(p.source.data(), t.data(), count, rule);
        EXPECT_EQ(firstDifference(t, blendedOneByOne(p, 0, count, rule)), -1);
    }
}

TEST(MaskRule, OneByOneGreysTheExactSumRoundedHalvesToEven) {
    struct Case {
        const char* name;
        TmaskRule rule;
        std::uint8_t source, target, grey;  // each channel of a pixel alike
    };
    const Case cases[] = {
        // 0.4 x 5 + 0.6 x 6 = 5.6.
        {"opacity 40 inside", TmaskRule::inside(100, 40), 5, 6, 6},
        // 0.5 x 255 = 127.5 rounds to 128, 0.5 x 1 = 0.5 to 0 and 0.5 x 3 = 1.5 to 2.
        {"half to even up", TmaskRule::inside(50, 100), 0, 0, 128},
        {"half to even down", TmaskRule::outside(50, 100), 1, 0, 0},
        {"half to odd up", TmaskRule::outside(50, 100), 3, 0, 2},
        {"opacity 0 keeps the target", TmaskRule::inside(0, 0), 0, 77, 77},
        {"white over white", TmaskRule::outside(30, 1), 255, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint8_t s[3] = {c.source, c.source, c.source};
        std::uint8_t t[3] = {c.target, c.target, c.target};
        greyPixelsOneByOne(s, t, 1, c.rule);
        EXPECT_EQ(int(t[0]), int(c.grey));
        EXPECT_EQ(int(t[1]), int(c.grey));
        EXPECT_EQ(int(t[2]), int(c.grey));
    }
}

}  // namespace
