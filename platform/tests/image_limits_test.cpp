// The checks on the bytes of a BMP file that readers make before they decode.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/image_limits.h"

namespace {

// Writes the lowest byte first, as BMP headers store numbers: 100000 is 0x186A0 and becomes A0 86
// 01 00. The four bytes must already exist in the string.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A 24-bit BMP file of width x height pixels, its rows padded to 4 bytes.
std::string bmpFile(std::uint32_t width, std::uint32_t height) {
    // Rounds up to a multiple of 4: width 3 gives 9 bytes and a row of 12, width 1 gives 3 and a
    // row of 4.
    const std::uint32_t row = (width * 3 + 3) / 4 * 4;
    std::string bytes(54 + row * height, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    // The pixels start after the 14-byte file header and the 40-byte info header.
    put32(bytes, 10, 54);
    put32(bytes, 14, 40);
    put32(bytes, 18, width);
    put32(bytes, 22, height);
    bytes[26] = 1;
    bytes[28] = 24;
    return bytes;
}

TEST(ImageLimits, BmpRefusals) {
    const std::string whole = bmpFile(3, 2);
    std::string huge = bmpFile(1, 1);
    // Only the header claims the huge size; the string keeps its 58 bytes. The expected refusal
    // therefore also shows that the dimensions are judged before the missing data.
    put32(huge, 18, 100000);
    put32(huge, 22, 100000);
    const struct {
        std::string bytes;
        std::string refusal;
    } cases[] = {
        {whole, ""},
        {whole.substr(0, whole.size() - 1), plat::kShortDataRefusal},  // the last pixel row cut
        {whole.substr(0, 37), plat::kShortDataRefusal},                // inside the info header
        {"XY" + whole.substr(2), "no BMP file"},
        {"", "no BMP file"},
        {huge, "image too large: 100000 x 100000 pixels, more than 128 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::bmpRefusal(c.bytes, c.bytes.size()), c.refusal) << c.bytes.size();
}

}  // namespace

namespace {

TEST(ImageLimits, SurfaceSizesWithinTheLimit) {
    constexpr std::int64_t kMost = plat::kImageByteLimit / 4;
    struct Case {
        std::int64_t width, height;
        bool fits;
    };
    // 8192 x 4096 is exactly kMost pixels at 4 bytes each, and one more row is too many. A side of
    // zero or less counts as 1, so 0 x (kMost + 1) fails. The last case has 2^62 pixels, whose
    // byte count would overflow 64 bits.
    const Case cases[] = {
        {1920, 1080, true},        {kMost, 1, true},      {1, kMost, true},        {kMost + 1, 1, false},
        {8192, 4096, true},        {8192, 4097, false},   {0, kMost, true},        {0, kMost + 1, false},
        {-10000, -10000, true},    {-5, 100, true},       {1LL << 31, 1LL << 31, false},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::fitsImageLimit(c.width, c.height), c.fits) << c.width << " x " << c.height;
}

}  // namespace
