// The solid pixels' spans: each sets the pixels of its run in the colour, in every length
// and place along a row of 24 and 32 bits, and leaves the bytes around it as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/aliased_raster.h"

namespace aliased_raster_test {

constexpr int kColumns = 160;
constexpr QRgb kColour = 0xFF123456;
constexpr std::uint8_t kPaper = 0xA5;

TEST(SolidPixels, SpansSetTheirPixelsAndNoOthers) {
    for (const QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32}) {
        QImage image(kColumns, 3, format);
        const plat::SolidPixels pixels = plat::solidPixelsOf(image, kColour);
        ASSERT_NE(pixels.bits, nullptr);
        const int size = pixels.bytesPerPixel;
        int wrong = 0;
        std::string first;
        for (int length = 1; length <= 120; ++length)
            for (int start = 0; start <= 5; ++start) {
                std::fill(image.bits(), image.bits() + image.sizeInBytes(), kPaper);
                std::uint8_t* row = image.scanLine(1);
                pixels.span(1, start, start + length);
                for (int x = 0; x < kColumns; ++x) {
                    const bool inside = x >= start && x < start + length;
                    const std::uint8_t* p = row + size * x;
                    const bool right = !inside ? p[0] == kPaper && p[1] == kPaper && p[2] == kPaper
                                               : p[0] == 0x56 && p[1] == 0x34 && p[2] == 0x12;
                    if (right) continue;
                    if (wrong++ == 0) first = std::to_string(length) + " from " + std::to_string(start) + " at " + std::to_string(x);
                }
                // The rows above and below untouched.
                for (const int y : {0, 2})
                    for (int i = 0; i < image.bytesPerLine(); ++i)
                        if (image.constScanLine(y)[i] != kPaper && wrong++ == 0) first = "row " + std::to_string(y);
            }
        EXPECT_EQ(wrong, 0) << size * 8 << " bits, first: " << first;
    }
}

}  // namespace aliased_raster_test
