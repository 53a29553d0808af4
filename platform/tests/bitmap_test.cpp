#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000;

// A BMP file of 2 x 2 pixels with the given bit count, rows stored bottom up.
std::vector<std::uint8_t> bmpFile(int bits, const std::vector<int>& table, const std::vector<std::uint8_t>& rows) {
    const std::uint32_t offset = 54 + 4 * static_cast<std::uint32_t>(table.size());
    std::vector<std::uint8_t> mem(offset, 0);
    const auto put = [&mem](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) mem[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    mem[0] = 'B', mem[1] = 'M';
    put(2, offset + static_cast<std::uint32_t>(rows.size()), 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, 2, 4);
    put(22, 2, 4);
    put(26, 1, 2);
    put(28, bits, 2);
    put(46, static_cast<std::uint32_t>(table.size()), 4);
    for (std::size_t i = 0; i < table.size(); ++i) {
        mem[54 + 4 * i] = static_cast<std::uint8_t>(table[i] >> 16);
        mem[55 + 4 * i] = static_cast<std::uint8_t>(table[i] >> 8);
        mem[56 + 4 * i] = static_cast<std::uint8_t>(table[i]);
    }
    mem.insert(mem.end(), rows.begin(), rows.end());
    return mem;
}

std::string writeTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
}

}  // namespace

TEST(Bitmap, RowsHoldPixelsAsADibDoes) {
    plat::Bitmap bm(9, 1);
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    EXPECT_EQ(bm.colourTable(), (std::vector<int>{kBlack, kWhite}));
    EXPECT_EQ(bm.bytesPerLine(), 4);
    EXPECT_EQ(bm.scanLine(0)[0], 0xFF);  // white is index 1, the first pixel in the top bit
    bm.setPixel(0, 0, kBlack);
    EXPECT_EQ(bm.scanLine(0)[0], 0x7F);

    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.setPixel(1, 0, kRed);
    const std::uint8_t* row = bm.scanLine(0);
    EXPECT_EQ(row[3], 0);  // blue, green, red
    EXPECT_EQ(row[5], 255);
    EXPECT_EQ(bm.bytesPerLine(), 28);  // 27 bytes padded to 4

    bm.setPixelFormat(plat::PixelFormat::pf16bit);
    const auto word = [&bm](int x) { return bm.scanLine(0)[2 * x] | bm.scanLine(0)[2 * x + 1] << 8; };
    EXPECT_EQ(word(1), 0xF800);  // 5-6-5, red on top
    bm.setPixelFormat(plat::PixelFormat::pf15bit);
    EXPECT_EQ(word(1), 0x7C00);
    EXPECT_EQ(bm.pixel(1, 0), kRed);
}

TEST(Bitmap, IndexedBitmapsTakeTheNearestColourOfTheirTable) {
    plat::Bitmap bm(4, 4);
    bm.setPixelFormat(plat::PixelFormat::pf8bit);
    bm.setColourTable({kWhite, kRed, kBlue});
    bm.fill(0x1010F0);  // nearest to red
    EXPECT_EQ(bm.scanLine(0)[0], 1);
    EXPECT_EQ(bm.pixel(3, 3), kRed);
    bm.setSize(2, 2);  // the table stays, new pixels are its white
    EXPECT_EQ(bm.colourTable().size(), 3u);
    EXPECT_EQ(bm.pixel(1, 1), kWhite);
}

TEST(Bitmap, ACanvasOnAnIndexedBitmapWritesItsDrawingBack) {
    plat::Bitmap bm(10, 10);
    bm.setPixelFormat(plat::PixelFormat::pf8bit);
    bm.setColourTable({kWhite, kBlue});
    bm.fill(kWhite);
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(0xF00000);
        canvas.fillRect({0, 0, 5, 10});
    }
    EXPECT_EQ(bm.pixelFormat(), plat::PixelFormat::pf8bit);
    EXPECT_EQ(bm.scanLine(2)[1], 1);
    EXPECT_EQ(bm.scanLine(2)[7], 0);
}

TEST(Bitmap, BmpFilesKeepTheirPixelFormat) {
    struct Case {
        int bits;
        std::vector<int> table;
        std::vector<std::uint8_t> rows;  // bottom row first, each padded to 4 bytes
        plat::PixelFormat format;
        int topLeft;
    };
    const std::vector<Case> cases = {
        {1, {kBlack, kRed}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}, plat::PixelFormat::pf1bit, kRed},
        {8, {kBlack, kBlue}, {0, 1, 0, 0, 1, 0, 0, 0}, plat::PixelFormat::pf8bit, kBlue},
        {24, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0},
         plat::PixelFormat::pf24bit, kRed},
    };
    for (const Case& c : cases) {
        const std::string file = writeTemp("qv_bitmap_" + std::to_string(c.bits) + ".bmp", bmpFile(c.bits, c.table, c.rows));
        plat::Bitmap bm;
        ASSERT_TRUE(bm.loadFromBmpFile(file)) << c.bits;
        EXPECT_EQ(bm.pixelFormat(), c.format) << c.bits;
        EXPECT_EQ(bm.pixel(0, 0), c.topLeft) << c.bits;
        EXPECT_EQ(bm.width(), 2);
        std::filesystem::remove(file);
    }
    const std::string notBmp = writeTemp("qv_bitmap_none.bmp", {'n', 'o'});
    plat::Bitmap bm(3, 3);
    EXPECT_FALSE(bm.loadFromBmpFile(notBmp));
    EXPECT_EQ(bm.width(), 3);
    std::filesystem::remove(notBmp);
}
