#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/colours.h"

namespace {

// A BMP file of 2 x 2 pixels with the given bit count, rows stored bottom up; bit-field
// masks (red, green, blue) follow the header when given.
std::vector<std::uint8_t> bmpFile(int bits, const std::vector<int>& table, const std::vector<std::uint8_t>& rows,
                                  const std::vector<std::uint32_t>& masks = {}) {
    const std::uint32_t start = 54 + 4 * static_cast<std::uint32_t>(masks.size());
    const std::uint32_t offset = start + 4 * static_cast<std::uint32_t>(table.size());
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
    if (!masks.empty()) put(30, 3, 4);  // bit fields
    put(46, static_cast<std::uint32_t>(table.size()), 4);
    for (std::size_t i = 0; i < masks.size(); ++i) put(54 + 4 * i, masks[i], 4);
    for (std::size_t i = 0; i < table.size(); ++i) {
        mem[start + 4 * i] = static_cast<std::uint8_t>(table[i] >> 16);
        mem[start + 1 + 4 * i] = static_cast<std::uint8_t>(table[i] >> 8);
        mem[start + 2 + 4 * i] = static_cast<std::uint8_t>(table[i]);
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
        std::vector<std::uint32_t> masks;
        plat::PixelFormat format;
        int topLeft;
        std::vector<std::uint8_t> topRow;  // as scanLine(0) gives it
    };
    const std::vector<Case> cases = {
        {1, {kBlack, kRed}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}, {}, plat::PixelFormat::pf1bit, kRed, {0x80}},
        {4, {kBlack, kWhite, kRed}, {0x01, 0, 0, 0, 0x21, 0, 0, 0}, {}, plat::PixelFormat::pf4bit, kRed, {0x21}},
        {8, {kBlack, kBlue}, {0, 1, 0, 0, 1, 0, 0, 0}, {}, plat::PixelFormat::pf8bit, kBlue, {1, 0}},
        {16, {}, {0, 0, 0, 0, 0x00, 0x7C, 0x1F, 0x00}, {}, plat::PixelFormat::pf15bit, kRed, {0x00, 0x7C, 0x1F, 0x00}},
        {16, {}, {0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00}, {0xF800, 0x07E0, 0x001F}, plat::PixelFormat::pf16bit, kRed,
         {0x00, 0xF8, 0x1F, 0x00}},
        {24, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0}, {},
         plat::PixelFormat::pf24bit, kRed, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.bits) + (c.masks.empty() ? "" : "-bitfields");
        const std::string file = writeTemp("qv_bitmap_" + name + ".bmp", bmpFile(c.bits, c.table, c.rows, c.masks));
        plat::Bitmap bm;
        ASSERT_TRUE(bm.loadFromBmpFile(file)) << name;
        EXPECT_EQ(bm.pixelFormat(), c.format) << name;
        EXPECT_EQ(bm.pixel(0, 0), c.topLeft) << name;
        EXPECT_EQ(bm.width(), 2);
        EXPECT_EQ(std::vector<std::uint8_t>(bm.scanLine(0), bm.scanLine(0) + c.topRow.size()), c.topRow) << name;
        std::filesystem::remove(file);
    }
    const std::string notBmp = writeTemp("qv_bitmap_none.bmp", {'n', 'o'});
    plat::Bitmap bm(3, 3);
    EXPECT_FALSE(bm.loadFromBmpFile(notBmp));
    EXPECT_EQ(bm.width(), 3);
    std::filesystem::remove(notBmp);
}

TEST(Bitmap, BmpFilesBeyondTheLimitOrCutShortAreRefused) {
    const std::vector<std::uint8_t> good = bmpFile(24, {}, std::vector<std::uint8_t>(16, 0));
    // The header's width (at 18) or height (at 22) changed.
    const auto with = [&good](std::initializer_list<std::pair<std::size_t, std::uint32_t>> fields) {
        std::vector<std::uint8_t> mem = good;
        for (const auto& [at, value] : fields)
            for (int i = 0; i < 4; ++i) mem[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return mem;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"huge", with({{18, 60000}, {22, 60000}}), "image too large: 60000 x 60000 pixels, more than 128 MB"},
        {"tall", with({{22, 3}}), "image data shorter than its header states"},  // 3 rows promised, 2 stored
        {"cut", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "image data shorter than its header states"},
        {"none", {'n', 'o'}, ""},
    };
    for (const Case& c : cases) {
        const std::string file = writeTemp(std::string("qv_bitmap_") + c.name + ".bmp", c.bytes);
        plat::Bitmap bm(3, 3);
        std::string refusal;
        EXPECT_FALSE(bm.loadFromBmpFile(file, &refusal)) << c.name;
        EXPECT_EQ(refusal, c.refusal) << c.name;
        EXPECT_EQ(bm.width(), 3) << c.name;
        std::filesystem::remove(file);
    }
}

TEST(Bitmap, FourBitRowsPackTwoPixelsAByteHighNibbleFirst) {
    plat::Bitmap bm(5, 2);
    bm.setPixelFormat(plat::PixelFormat::pf4bit);
    EXPECT_EQ(bm.pixelFormat(), plat::PixelFormat::pf4bit);
    EXPECT_EQ(bm.colourTable().size(), 16u);  // the standard colours: 9 red, 12 blue, 15 white
    EXPECT_EQ(bm.bytesPerLine(), 4);          // 5 pixels = 2.5 bytes, padded to 4
    EXPECT_EQ(bm.scanLine(0)[0], 0xFF);
    EXPECT_EQ(bm.scanLine(0)[2], 0xF0);  // the unused low nibble stays 0

    bm.setPixel(1, 0, kRed);
    EXPECT_EQ(bm.scanLine(0)[0], 0xF9);
    bm.scanLine(1)[2] = 0xC0;  // pixel 4 of row 1 becomes blue
    EXPECT_EQ(bm.pixel(4, 1), kBlue);
    EXPECT_EQ(bm.pixel(1, 0), kRed);

    bm.setColourTable(std::vector<int>(20, kBlack));
    EXPECT_EQ(bm.colourTable().size(), 16u);
    plat::Bitmap copy = bm;
    copy.setPixelFormat(plat::PixelFormat::pf8bit);
    EXPECT_EQ(copy.scanLine(1)[4], 12);  // the indexes stay
    copy.setPixelFormat(plat::PixelFormat::pf4bit);
    EXPECT_EQ(copy.scanLine(1)[2], 0xC0);
}

TEST(Bitmap, ACanvasOnAFourBitBitmapWritesItsDrawingBack) {
    plat::Bitmap bm(6, 4);
    bm.setPixelFormat(plat::PixelFormat::pf4bit);
    bm.setColourTable({kWhite, kBlue});
    bm.fill(kWhite);
    EXPECT_EQ(bm.scanLine(0)[0], 0x00);
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(0xF00000);
        canvas.fillRect({0, 0, 3, 4});
    }
    EXPECT_EQ(bm.pixelFormat(), plat::PixelFormat::pf4bit);
    EXPECT_EQ(bm.scanLine(2)[0], 0x11);
    EXPECT_EQ(bm.scanLine(2)[1], 0x10);
    EXPECT_EQ(bm.scanLine(2)[2], 0x00);
}

// Bitmaps of a huge page or more keep their pixels apart from the heap; they behave as small ones.
TEST(Bitmap, LargeBitmapsBehaveAsSmallOnes) {
    for (const int side : {8, 1200}) {  // 8 x 8 on the heap, 1200 x 1200 in a large block
        SCOPED_TRACE(side);
        plat::Bitmap bm(side, side);
        EXPECT_EQ(bm.pixel(side - 1, side - 1), kWhite);
        bm.setPixel(side - 1, side - 1, kRed);
        plat::Bitmap copy(bm);
        copy.setPixel(0, 0, kBlue);  // the copy writes its own pixels
        EXPECT_EQ(bm.pixel(0, 0), kWhite);
        EXPECT_EQ(copy.pixel(side - 1, side - 1), kRed);
        {
            plat::Canvas canvas(bm);
            canvas.setBrushColour(kGreen);
            canvas.fillRect({0, 0, side / 2, side});
        }
        EXPECT_EQ(bm.pixel(side / 2 - 1, side - 1), kGreen);
        bm.setPixelFormat(plat::PixelFormat::pf24bit);  // a drawn bitmap is converted
        EXPECT_EQ(bm.pixel(side / 2 - 1, side - 1), kGreen);
        EXPECT_EQ(bm.pixel(side - 1, side - 1), kRed);
        EXPECT_EQ(bm.pixel(side - 1, 0), kWhite);
    }
}

// setSize paints every pixel white, whether it keeps the pixels of the same size or makes
// new ones; a bitmap still white from it changes format as a white bitmap.
TEST(Bitmap, SetSizeLeavesAWhiteBitmapOfTheFormat) {
    struct Case {
        plat::PixelFormat from, to;
        int side;
        int bytesPerLine;
    };
    const Case cases[] = {
        {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit, 1200, 3600},
        {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit, 9, 28},
        {plat::PixelFormat::pf24bit, plat::PixelFormat::pf32bit, 1200, 4800},
        {plat::PixelFormat::pf32bit, plat::PixelFormat::pf16bit, 1100, 2200},
        {plat::PixelFormat::pf32bit, plat::PixelFormat::pf8bit, 1500, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        plat::Bitmap bm(0, 0);
        bm.setPixelFormat(c.from);
        bm.setSize(c.side, c.side);
        {
            plat::Canvas canvas(bm);
            canvas.setBrushColour(kBlue);
            canvas.fillRect({0, 0, c.side, c.side});
        }
        bm.scanLine(c.side - 1)[0] = 0;  // written through its rows too
        bm.setSize(c.side, c.side);      // same size: white again
        EXPECT_EQ(bm.pixel(0, 0), kWhite);
        EXPECT_EQ(bm.pixel(c.side - 1, c.side - 1), kWhite);
        EXPECT_EQ(bm.pixel(0, c.side - 1), kWhite);
        bm.setPixelFormat(c.to);
        EXPECT_EQ(bm.pixelFormat(), c.to);
        EXPECT_EQ(bm.bytesPerLine(), c.bytesPerLine);
        EXPECT_EQ(bm.pixel(c.side / 2, c.side / 2), kWhite);
        EXPECT_EQ(bm.pixel(c.side - 1, c.side - 1), kWhite);
        bm.setPixel(1, 1, kBlack);  // in every format's colours
        EXPECT_EQ(bm.pixel(1, 1), kBlack);
    }
}

// Written after setSize, through its rows or a pixel, a bitmap converts what it holds.
TEST(Bitmap, ABitmapWrittenAfterSetSizeConvertsItsPixels) {
    plat::Bitmap rows(1200, 1200);
    std::memset(rows.scanLine(5), 0, 4 * 1200);  // row 5 black
    rows.setPixelFormat(plat::PixelFormat::pf24bit);
    EXPECT_EQ(rows.pixel(600, 5), kBlack);
    EXPECT_EQ(rows.pixel(600, 6), kWhite);

    plat::Bitmap pixel(1200, 1200);
    pixel.setPixel(3, 4, kYellow);
    pixel.setPixelFormat(plat::PixelFormat::pf24bit);
    EXPECT_EQ(pixel.pixel(3, 4), kYellow);
}

// A white bitmap that takes a format of fewer bytes over its own pixels gives the system back
// the whole pages past them, and draws as before.
TEST(Bitmap, AWhiteBitmapTakenOverByFewerBytesGivesBackThePagesPastThem) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    plat::Bitmap bm(1200, 900);
    const std::uint8_t* start = bm.scanLine(0);
    bm.setSize(1200, 900);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    ASSERT_EQ(bm.scanLine(0), start);
    const auto from = (reinterpret_cast<std::uintptr_t>(start) + 3600 * 900 + page - 1) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(start) + 4800 * 900) / page * page;
    std::vector<unsigned char> resident((to - from) / page);
    ASSERT_EQ(::mincore(reinterpret_cast<void*>(from), to - from, resident.data()), 0);
    for (const unsigned char flags : resident) EXPECT_EQ(flags & 1, 0);
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(kBlue);
        canvas.fillRect({0, 800, 1200, 900});
    }
    EXPECT_EQ(bm.pixel(1199, 899), kBlue);
    EXPECT_EQ(bm.pixel(1199, 799), kWhite);
}

// A white bitmap held alone takes its new format over its own pixels, down a chain of
// formats; one whose pixels a copy shares leaves them to the copy.
TEST(Bitmap, AWhiteBitmapChangesFormatOverItsOwnPixelsUnlessShared) {
    plat::Bitmap alone(1200, 900);
    const std::uint8_t* before = alone.scanLine(0);
    alone.setSize(1200, 900);  // white again, nothing handed out since
    alone.setPixelFormat(plat::PixelFormat::pf24bit);
    EXPECT_EQ(alone.scanLine(0), before);
    alone.setSize(1200, 900);
    alone.setPixelFormat(plat::PixelFormat::pf16bit);
    EXPECT_EQ(alone.bytesPerLine(), 2400);
    EXPECT_EQ(alone.pixel(1199, 899), kWhite);
    alone.setPixel(1199, 899, kBlack);
    EXPECT_EQ(alone.pixel(1199, 899), kBlack);
    alone.setSize(1200, 900);
    alone.setPixelFormat(plat::PixelFormat::pf32bit);  // more bytes than it holds: new pixels
    EXPECT_EQ(alone.pixel(1199, 899), kWhite);

    plat::Bitmap shared(1200, 900);
    const plat::Bitmap copy(shared);
    shared.setPixelFormat(plat::PixelFormat::pf24bit);
    shared.setPixel(0, 0, kRed);
    EXPECT_EQ(copy.pixelFormat(), plat::PixelFormat::pf32bit);
    EXPECT_EQ(copy.pixel(0, 0), kWhite);
    EXPECT_EQ(copy.pixel(1199, 899), kWhite);
    EXPECT_EQ(shared.pixel(0, 0), kRed);
}
