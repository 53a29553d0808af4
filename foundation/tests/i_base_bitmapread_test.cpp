/*
 * Exercises TBitmapRead by loading, cropping, drawing and saving images. Most tests build a small
 * bitmap in memory, write it through the reader itself, load that file back and extract a
 * rectangle into the reader's own bitmap, bm(), whose pixels are then compared. A fault in saving
 * can therefore show up as a failed load. The tests on the second fixture read files made by a
 * Python script instead, which checks decoding against an independent encoder. Within a test the
 * reader keeps its open image, resolution and line handler between calls, so the order of calls
 * matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/colours.h"
#include "platform/testing/python_with.h"
#include "platform/testing/checker_run.h"

namespace {

// Each pixel's colour tells where it lies: red = x, green = y.
int colourAt(int x, int y) { return x | y << 8; }

// Red and green name a position without doubt only below 256 in each direction. Beyond that the
// bits overlap: x = 256, y = 0 gives the same colour as x = 0, y = 1. Tests on larger patterns
// have to allow for this.
plat::Bitmap pattern(int width, int height) {
    plat::Bitmap bm(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bm.setPixel(x, y, colourAt(x, y));
    return bm;
}

// Debian's python3 with Pillow, which writes the image fixtures; empty when not installed.
std::string pythonWithPillow() { return plat::testing::pythonWith("PIL"); }

// Copies raw row bytes into a vector so that a mismatch prints both rows. The caller must make
// sure that count bytes can be read at data.
std::vector<std::uint8_t> bytesOf(const std::uint8_t* data, std::size_t count) { return {data, data + count}; }

// A GIF of one black pixel on a logical screen of the given size: 35 bytes.
std::vector<std::uint8_t> gifOnScreen(int width, int height) {
    // GIF stores its sizes as 16-bit values, low byte first, and the casts drop the higher bits. A
    // width of 8193 (0x2001) becomes 0x01, 0x20.
    const auto low = [](int value) { return std::uint8_t(value); };
    const auto high = [](int value) { return std::uint8_t(value >> 8); };
    // The screen size is declared apart from the frame's size, so these few bytes can promise a
    // huge image while holding one pixel.
    return {'G', 'I', 'F', '8', '9', 'a', low(width), high(width), low(height), high(height),
            0x80, 0, 0, 0, 0, 0, 255, 255, 255,  // a table of two colours
            ',', 0, 0, 0, 0, 1, 0, 1, 0, 0,      // the frame: 1 x 1 at 0, 0
            2, 2, 0x44, 0x01, 0, ';'};           // clear, index 0, end
}

// GoogleTest builds a new fixture object for each test, so an open image, a changed resolution or
// a line handler left on the reader does not reach the next test.
class BitmapRead : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // The bitmap saved through the reader as the file's format.
    std::string saved(const plat::Bitmap& bm, const std::string& name) {
        // The extension in the name picks the format, and the reader's current dpiX and dpiY go
        // into formats that store them. EXPECT is used because ASSERT cannot return from a
        // function with a result, so the path comes back even after a failed save.
        const std::string file = (root / name).string();
        EXPECT_TRUE(reader.saveAs(bm, file)) << name;
        return file;
    }
    TBitmapRead reader;
};

// With the image files that image_fixtures.py writes into the test's folder.
class BitmapReadFiles : public BitmapRead {
protected:
    // Runs the script again for each test. Both the skip and a failed ASSERT in SetUp keep the
    // test body from running, so the tests below can rely on the image files being there.
    void SetUp() override {
        BitmapRead::SetUp();
        const std::string python = pythonWithPillow();
        if (python.empty()) GTEST_SKIP() << "python3 with Pillow is not installed";
        std::string output;
        const std::string fixtures = std::string(plat::testing::testDir()) + "image_fixtures.py";
        ASSERT_TRUE(plat::testing::runChecker(python, {fixtures, root.string()}, output))
            << output;
    }
};

}  // namespace

TEST_F(BitmapRead, ExtractCutsTheRectangleToTheImageAndCopiesToTheTopLeft) {
    ASSERT_TRUE(reader.loadFromFile(saved(pattern(100, 100), "grid.png")));
    EXPECT_EQ(reader.width(), 100u);
    EXPECT_EQ(reader.pixelFormat(), plat::PixelFormat::pf24bit);  // colour without alpha

    // A negative origin is raised to 0 without shortening the rectangle: -10 with a width of 50
    // yields columns 0 to 49, not 0 to 39.
    ASSERT_TRUE(reader.extract(-10, -10, 50, 50));
    EXPECT_EQ(reader.bm()->width(), 50);
    EXPECT_EQ(reader.bm()->pixel(49, 49), colourAt(49, 49));

    // The last column is 99, so a rectangle starting at 100 has nothing to copy. That and an empty
    // rectangle give false.
    EXPECT_FALSE(reader.extract(100, 0, 10, 10));
    EXPECT_FALSE(reader.extract(0, 0, 0, 10));

    // Only columns and rows 90 to 99 exist, so ten by ten pixels are copied, while the bitmap
    // keeps the 50 from the first extract. The size of bm() is thus no measure of how much was
    // copied.
    ASSERT_TRUE(reader.extract(90, 90, 50, 50));
    EXPECT_EQ(reader.bm()->width(), 50);  // grown, never shrunk
    EXPECT_EQ(reader.bm()->pixel(0, 0), colourAt(90, 90));
    EXPECT_EQ(reader.bm()->pixel(9, 9), colourAt(99, 99));
}

TEST_F(BitmapRead, EachStoredFormGetsItsCopyFormatAndPalette) {
    plat::Bitmap indexed(8, 8);
    indexed.setPixelFormat(plat::PixelFormat::pf8bit);
    indexed.setColourTable({kWhite, kRed, kBlue});
    // An 8-bit copy holds only indexes into its colour table, so reading red back shows that the
    // table came along with the pixels.
    indexed.fill(kRed);
    plat::Bitmap mono(8, 8);
    mono.setPixelFormat(plat::PixelFormat::pf1bit);
    mono.setPixel(0, 0, kBlack);
    const plat::Bitmap colour = pattern(8, 8);
    // Holds pointers to the local bitmaps above, which must outlive the list of cases.
    struct Case {
        const plat::Bitmap* bm;
        std::string name;
        plat::PixelFormat format;
        int depth, topLeft;
    };
    const std::vector<Case> cases = {
        {&indexed, "indexed.png", plat::PixelFormat::pf8bit, 8, kRed},
        {&mono, "mono.png", plat::PixelFormat::pf1bit, 1, kBlack},
        {&mono, "mono.bmp", plat::PixelFormat::pf1bit, 1, kBlack},
        {&colour, "colour.bmp", plat::PixelFormat::pf24bit, 24, colourAt(0, 0)},
        {&colour, "colour.tif", plat::PixelFormat::pf24bit, 24, colourAt(0, 0)},
        {&indexed, "indexed.gif", plat::PixelFormat::pf8bit, 8, kRed},
    };
    // One reader takes all the files in turn, so a format or palette left over from the previous
    // file would show up here.
    for (const Case& c : cases) {
        ASSERT_TRUE(reader.loadFromFile(saved(*c.bm, c.name))) << c.name;
        EXPECT_EQ(reader.pixelFormat(), c.format) << c.name;
        EXPECT_EQ(reader.depth(), c.depth) << c.name;
        ASSERT_TRUE(reader.extract(0, 0, 8, 8)) << c.name;
        EXPECT_EQ(reader.bm()->pixel(0, 0), c.topLeft) << c.name;
    }
}

TEST_F(BitmapRead, JpegKeepsItsColoursWithinTheCompressionLoss) {
    plat::Bitmap red(16, 16);
    red.fill(kRed);
    ASSERT_TRUE(reader.loadFromFile(saved(red, "red.jpg")));
    ASSERT_TRUE(reader.extract(0, 0, 16, 16));
    // Compression shifts the values a little, so limits are checked instead of an exact colour:
    // red in the lowest byte, blue in bits 16 to 23.
    const int c = reader.bm()->pixel(8, 8);
    EXPECT_GT(c & 0xFF, 240);
    EXPECT_LT((c >> 16) & 0xFF, 16);
}

TEST_F(BitmapRead, RowsPassThroughTheLineEventBeforeTheyLand) {
    ASSERT_TRUE(reader.loadFromFile(saved(pattern(4, 3), "rows.png")));
    int rows = 0;
    // The handler runs once for each copied row while buf holds that row, so what it writes there
    // ends up in bm(). Without it pixel 3, 2 would keep its pattern colour, 0x0203.
    reader.onProcessLine = [&](TObject*) {
        ++rows;
        for (auto& byte : reader.buf) byte = 255;  // every row turns white
    };
    ASSERT_TRUE(reader.extract(0, 0, 4, 3));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(reader.bm()->pixel(3, 2), kWhite);
}

TEST_F(BitmapRead, GetLineGivesARowInTheImagesOwnForm) {
    ASSERT_TRUE(reader.loadFromFile(saved(pattern(4, 3), "line.bmp")));
    // Rows count from the top, whatever order the file stores them in. Row 2 is the last of three,
    // and counting from the bottom would give a green of 0.
    const std::uint8_t* row = reader.getLine(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[3 * 1 + 2], 1);  // pixel 1: blue, green, red = x
    EXPECT_EQ(row[3 * 1 + 1], 2);  // green = y
    EXPECT_EQ(reader.getLine(3), nullptr);
}

TEST_F(BitmapRead, GetAsBmpByFileType) {
    const std::string bmp = saved(pattern(6, 5), "whole.bmp");
    plat::Bitmap bm;
    ASSERT_TRUE(reader.getAsBMP(bm, bmp));
    EXPECT_EQ(bm.width(), 6);
    EXPECT_EQ(bm.pixel(5, 4), colourAt(5, 4));
    ASSERT_TRUE(reader.getAsBMP(bm, saved(pattern(6, 5), "whole.png")));
    EXPECT_EQ(bm.pixel(5, 4), colourAt(5, 4));
    writeFileBytes(root / "notes.txt", {'h', 'i'});
    // This overload returns a bitmap pointer instead of filling the caller's bitmap, and null
    // stands for a file that cannot be read as an image.
    EXPECT_EQ(reader.getAsBMP((root / "notes.txt").string()), nullptr);
}

TEST_F(BitmapRead, AMissingFileLeavesTheOpenImage) {
    ASSERT_TRUE(reader.loadFromFile(saved(pattern(5, 5), "kept.png")));
    // A failed open of a missing file must not drop the image already loaded: its width and its
    // pixels stay available.
    EXPECT_FALSE(reader.loadFromFile((root / "missing.png").string()));
    EXPECT_EQ(reader.width(), 5u);
    EXPECT_TRUE(reader.extract(0, 0, 5, 5));
}

TEST_F(BitmapRead, StreamsDecodeAsFilesDo) {
    std::vector<std::uint8_t> mem;
    ASSERT_TRUE(reader.saveAs(pattern(7, 2), 140, mem));
    reader.loadFromStream(&mem);
    ASSERT_TRUE(reader.extract(0, 0, 7, 2));
    EXPECT_EQ(reader.bm()->pixel(6, 1), colourAt(6, 1));
    // A null stream closes the current image, so the extract that worked before now fails.
    reader.loadFromStream(nullptr);
    EXPECT_FALSE(reader.extract(0, 0, 1, 1));
}

TEST_F(BitmapRead, ImagesBeyondTheSizeLimitAreRefusedBeforeTheyAreDecoded) {
    struct Case {
        int width, height;
        const char* refusal;  // empty: read
    };
    // 8192 x 4096 x 4 is 134,217,728 bytes, exactly 128 MB, and still passes. One more column adds
    // 16,384 bytes and is refused. 65535 is the largest size a GIF header can state.
    const Case cases[] = {
        {65535, 65535, "TBitmapRead.image too large: 65535 x 65535 pixels, more than 128 MB"},
        {8193, 4096, "TBitmapRead.image too large: 8193 x 4096 pixels, more than 128 MB"},
        {8192, 4096, ""},  // 128 MB at four bytes a pixel: the largest image read
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> gif = gifOnScreen(c.width, c.height);
        ASSERT_EQ(gif.size(), 35u);
        TBitmapRead fresh;
        fresh.loadFromStream(&gif);
        // The load's outcome is read from extract and err(): an empty refusal text means that the
        // extract must succeed.
        EXPECT_EQ(fresh.extract(0, 0, 1, 1), !*c.refusal) << c.width;
        EXPECT_EQ(fresh.err(), c.refusal) << c.width;
    }
}

TEST_F(BitmapRead, DrawWorksInBandsAndStretches) {
    ASSERT_TRUE(reader.loadFromFile(saved(pattern(2000, 1001), "big.bmp")));  // 2,002,000 pixels: two bands
    plat::Bitmap target(200, 100);
    {
        plat::Canvas canvas(target);
        reader.Draw(canvas, {0, 0, 200, 100}, {0, 0, 2000, 1001});
    }
    EXPECT_LT(reader.bm()->height(), 1001);  // never the whole image at once
    // About ten source rows fall on each target row, so row 2 shows rows near 20 and row 97 rows
    // near 975, whose low byte is 207. Column 100 comes from x near 1000, whose high bits set the
    // two lowest bits of green; the tolerance of 12 covers that as well as the smoothing.
    const int top = target.pixel(100, 2), bottom = target.pixel(100, 97);
    EXPECT_NEAR((top >> 8) & 0xFF, 20, 12);
    EXPECT_NEAR((bottom >> 8) & 0xFF, (975 & 0xFF), 12);
}

TEST_F(BitmapRead, SavingMarksTheFileChangedAndReportsAFailedWrite) {
    const std::string file = saved(pattern(3, 3), "mark.png");
    EXPECT_TRUE(fileMan->isChanged(file));
    std::vector<std::string> boxes;
    // Catches the error box so that the test does not wait for a user. The old hook goes back
    // before the ASSERT below, since leaving early with this one installed would keep a reference
    // to the dead boxes vector.
    auto previous = plat::setMessageBoxHook([&](const plat::MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return plat::MsgResult::Ok;
    });
    const std::string nowhere = (root / "no folder" / "x.png").string();
    EXPECT_FALSE(reader.saveAs(pattern(3, 3), nowhere));
    plat::setMessageBoxHook(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "TbitmapRead: e1");
    // The file counts as changed even though the write failed.
    EXPECT_TRUE(fileMan->isChanged(nowhere));
}

TEST_F(BitmapReadFiles, RealFilesOpenInTheirStoredForm) {
    using PF = plat::PixelFormat;
    struct Case {
        std::string name;
        PF format;
        int depth;
        std::vector<std::uint8_t> topRow;  // as copied; empty for lossy files
        // Red is the lowest byte: 0x140AC8 is red 200, green 10, blue 20, while the row bytes run
        // blue, green, red. A value of -1 skips the colour check.
        int topLeft;
        double dpiX = 0, dpiY = 0;  // 0: not checked
    };
    // The same five indexes in both depths. Four-bit rows pack two pixels to a byte with the left
    // one in the high half: 3, 1 gives 0x31, 2, 0 gives 0x20, and the lone 1 gives 0x10 with its
    // low half unused.
    const std::vector<std::uint8_t> indexes8 = {3, 1, 2, 0, 1}, indexes4 = {0x31, 0x20, 0x10};
    const std::vector<Case> cases = {
        {"palette4.png", PF::pf4bit, 4, indexes4, kBlue},
        {"palette4.bmp", PF::pf4bit, 4, indexes4, kBlue, 100, 100},
        {"palette4.tif", PF::pf4bit, 4, indexes4, kBlue, 200, 200},
        {"palette8.png", PF::pf8bit, 8, indexes8, kBlue},
        {"palette8.tif", PF::pf8bit, 8, indexes8, kBlue},
        {"palette8.gif", PF::pf8bit, 8, indexes8, kBlue},
        {"mono.tif", PF::pf1bit, 1, {0x7F, 0xFF}, kBlack},  // 0 is black, as stored
        {"mono.png", PF::pf1bit, 1, {0x7F, 0xFF}, kBlack},
        {"grey8.png", PF::pf8bit, 8, {77, 77, 77, 77, 77}, 0x4D4D4D},
        {"grey8.tif", PF::pf8bit, 8, {77, 77, 77, 77, 77}, 0x4D4D4D},
        {"grey8.jpg", PF::pf8bit, 8, {}, 0x4D4D4D},
        {"grey16.png", PF::pf16bit, 16, {0x40, 0x9C, 0x40, 0x9C}, -1},  // 40000, little-endian
        {"grey16.tif", PF::pf16bit, 16, {0x40, 0x9C, 0x40, 0x9C}, -1},
        {"rgb.tif", PF::pf24bit, 24, {20, 10, 200}, 0x140AC8, 150, 75},
        {"rgb.png", PF::pf24bit, 24, {20, 10, 200}, 0x140AC8, 300, 300},
        {"rgb.jpg", PF::pf24bit, 24, {}, 0x140AC8, 72, 72},
        {"rgb.bmp", PF::pf24bit, 24, {20, 10, 200}, 0x140AC8},
        {"rgb555.bmp", PF::pf15bit, 16, {0x00, 0x7C, 0x00, 0x7C}, kRed, 100, 100},
        {"rgb565.bmp", PF::pf16bit, 16, {0x00, 0xF8, 0x00, 0xF8}, kRed},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(reader.loadFromFile((root / c.name).string())) << c.name;
        EXPECT_EQ(reader.pixelFormat(), c.format) << c.name;
        EXPECT_EQ(reader.depth(), c.depth) << c.name;
        if (c.dpiX > 0) {
            EXPECT_NEAR(reader.dpiX, c.dpiX, 0.5) << c.name;
            EXPECT_NEAR(reader.dpiY, c.dpiY, 0.5) << c.name;
        }
        ASSERT_TRUE(reader.extract(0, 0, static_cast<int>(reader.width()), 2)) << c.name;
        if (!c.topRow.empty()) {
            EXPECT_EQ(bytesOf(reader.bm()->scanLine(0), c.topRow.size()), c.topRow) << c.name;
        }
        if (c.topLeft < 0) continue;
        const int colour = reader.bm()->pixel(0, 0);
        // Compares channel by channel, because a difference of 3 in blue would be a huge
        // difference in the whole number.
        for (int shift : {0, 8, 16}) EXPECT_NEAR(colour >> shift & 0xFF, c.topLeft >> shift & 0xFF, 3) << c.name;
    }
}

TEST_F(BitmapReadFiles, CutOffFilesDoNotOpen) {
    for (const std::string name : {"palette4.tif", "palette8.gif", "palette4.bmp", "palette4.png"}) {
        const std::string bytes = readFileBytes(root / name);
        // Twenty bytes keep the signature whole but end within the header of the BMP and PNG, the
        // first tag of the TIFF and the colour table of the GIF.
        writeFileBytes(root / ("cut-" + name), bytes.substr(0, 20));
        EXPECT_FALSE(reader.loadFromFile((root / ("cut-" + name)).string())) << name;
        EXPECT_FALSE(reader.extract(0, 0, 1, 1)) << name;
    }
}

// Files whose headers promise more than they hold, or more than the limit, each made from a
// good file.
TEST_F(BitmapReadFiles, HostileHeadersAreRefusedWithTheirReason) {
    const std::string tooLarge = "TBitmapRead.image too large: 60000 x 60000 pixels, more than 128 MB";
    const std::string shorter = "TBitmapRead.image data shorter than its header states";
    // 16-bit little-endian values put at the offsets
    const auto patched = [&](const std::string& name, std::initializer_list<std::pair<std::size_t, int>> values) {
        std::string data = readFileBytes(root / name);
        // Writes the low byte first: 60000 (0xEA60) becomes 0x60, 0xEA. Values must fit in 16 bits
        // and both bytes must lie inside the file. Only the low half of a wider field, such as a
        // BMP width, is changed.
        for (const auto& [at, value] : values) {
            data[at] = static_cast<char>(value & 0xFF);
            data[at + 1] = static_cast<char>(value >> 8);
        }
        return data;
    };
    const auto cut = [&](const std::string& name, double kept) {
        const std::string data = readFileBytes(root / name);
        // The fraction is rounded down to whole bytes: 0.99 of the 280-byte TIFF keeps 277.
        return data.substr(0, static_cast<std::size_t>(data.size() * kept));
    };
    struct Case {
        std::string name, bytes, refusal;
        // Defaults to refusal, which must stay declared before it to be set first. Only huge.bmp
        // differs: read in windows it fails for its missing rows, loaded whole it meets the size
        // limit.
        std::string whole = refusal;  // of a BMP loaded whole into a bitmap
    };
    const std::vector<Case> cases = {
        // a 280-byte 4-bit palette TIFF of 60000 x 60000 pixels: the values of its first two
        // tags; read windowed, its size is allowed but not its missing rows
        {"huge.tif", patched("palette4.tif", {{18, 60000}, {30, 60000}}), shorter},
        {"huge.bmp", patched("rgb.bmp", {{18, 60000}, {22, 60000}}), shorter, tooLarge},
        {"tall.bmp", patched("rgb.bmp", {{22, 200}}), shorter},  // 200 rows promised, 2 stored
        {"cut.tif", cut("palette4.tif", 0.99), shorter},
        {"cut.jpg", cut("rgb.jpg", 0.8), shorter},
        {"cut.png", cut("palette8.png", 0.9), shorter},
        {"cut.gif", cut("palette8.gif", 0.9), shorter},    // in its colour table
        {"cut2.gif", cut("palette8.gif", 0.99), shorter},  // in its frame
    };
    for (const Case& c : cases) {
        writeFileBytes(root / c.name, c.bytes);
        // A new reader for each file, so that err() can only come from this one.
        TBitmapRead fresh;
        EXPECT_FALSE(fresh.loadFromFile((root / c.name).string())) << c.name;
        EXPECT_FALSE(fresh.extract(0, 0, 1, 1)) << c.name;
        EXPECT_EQ(fresh.err(), c.refusal) << c.name;
        if (!c.name.ends_with(".bmp")) continue;
        TBitmapRead direct;  // BMP files load straight into a bitmap
        EXPECT_EQ(direct.getAsBMP((root / c.name).string()), nullptr) << c.name;
        EXPECT_EQ(direct.err(), c.whole) << c.name;
    }
}

TEST_F(BitmapReadFiles, AFourBitImageCopiesThreeByteRowsAtWidthFiveWithItsPalette) {
    ASSERT_TRUE(reader.loadFromFile((root / "palette4.tif").string()));
    EXPECT_EQ(reader.PixelSize, 0.5);
    std::vector<std::size_t> rowSizes;
    reader.onProcessLine = [&](TObject*) { rowSizes.push_back(reader.buf.size()); };
    ASSERT_TRUE(reader.extract(0, 0, 5, 2));
    // Five pixels at half a byte each take 2.5 bytes, rounded up to 3 for each of the two rows.
    EXPECT_EQ(rowSizes, (std::vector<std::size_t>{3, 3}));
    const std::vector<int> palette = reader.bm()->colourTable();
    ASSERT_EQ(palette.size(), 16u);
    EXPECT_EQ(std::vector<int>(palette.begin(), palette.begin() + 4), (std::vector<int>{kBlack, kRed, 0x00FF00, kBlue}));
    EXPECT_EQ(reader.bm()->pixel(4, 1), kRed);

    ASSERT_TRUE(reader.extract(1, 1, 4, 1));  // rows start at the rectangle's own left pixel
    // Pixel 1 sits in the low half of its stored byte, so the copy has to shift every pixel by
    // half a byte. Four pixels of index 1 then fill two bytes.
    EXPECT_EQ(bytesOf(reader.bm()->scanLine(0), 2), (std::vector<std::uint8_t>{0x11, 0x11}));
    ASSERT_TRUE(reader.loadFromFile((root / "rgb555.bmp").string()));
    EXPECT_TRUE(reader.reverse);  // 5-5-5 rows pass through the row buffer
}

TEST_F(BitmapRead, DrawOfTwoMillionPixelsWorksInTwoBandsOfHalfTheRows) {
    plat::Bitmap big(2000, 1000);
    big.setPixelFormat(plat::PixelFormat::pf24bit);
    big.fill(kRed);
    ASSERT_TRUE(reader.loadFromFile(saved(big, "big.bmp")));
    struct Case {
        plat::Rect source;
        std::size_t bandRows;
    };
    // Rectangles are left, top, right, bottom. The first source has 2,000,000 pixels and is split
    // into two bands of 500 rows; the second is one column narrower, has 1,999,000 and goes
    // through in one band of 1000.
    for (const Case& c : {Case{{0, 0, 2000, 1000}, 500}, Case{{1, 0, 2000, 1000}, 1000}}) {
        std::vector<std::size_t> lockRows;  // for each copied row, the rows of its band
        // The handler is set anew in each pass because it refers to that pass's own lockRows. Size
        // over stride gives the rows of the band being copied.
        reader.onProcessLine = [&](TObject*) { lockRows.push_back(reader.size / reader.stride); };
        plat::Bitmap target(100, 50);
        {
            plat::Canvas canvas(target);
            reader.Draw(canvas, {0, 0, 100, 50}, c.source);
        }
        ASSERT_EQ(lockRows.size(), 1000u) << c.source.left;
        EXPECT_EQ(lockRows.front(), c.bandRows);
        EXPECT_EQ(lockRows.back(), c.bandRows);
        // The second to last check of the bands looks at their sizes; this pixel in the bottom row
        // shows that the last band was also drawn in its place.
        EXPECT_EQ(target.pixel(50, 49), kRed);
    }
}

TEST_F(BitmapRead, Draw2ScalesTheSourceRectangleAlone) {
    plat::Bitmap halves(100, 100);
    halves.fill(kRed);
    {
        plat::Canvas canvas(halves);
        canvas.setBrushColour(kBlue);
        canvas.fillRect({50, 0, 100, 100});
    }
    ASSERT_TRUE(reader.loadFromFile(saved(halves, "halves.png")));
    plat::Bitmap target(40, 40);
    target.fill(kWhite);
    {
        plat::Canvas canvas(target);
        // The source is 20 wide and the target 40, so the factor is 2 and the 10 rows become 20,
        // past the target rectangle's height of 5. The colour edge at source column 50 lands on
        // target column 20.
        reader.Draw2(canvas, {0, 0, 40, 5}, {40, 0, 60, 10});  // twice the size, one factor for both axes
        reader.Draw2(canvas, {0, 30, 10, 40}, {0, 0, 0, 10});    // no width: nothing
        // Unlike extract, which cuts a rectangle at the image's edge, this draws nothing when the
        // source reaches past column 100.
        reader.Draw2(canvas, {0, 30, 10, 40}, {95, 0, 105, 10});  // outside the image: nothing
    }
    EXPECT_EQ(target.pixel(2, 10), kRed);
    EXPECT_EQ(target.pixel(37, 10), kBlue);
    EXPECT_EQ(target.pixel(10, 21), kWhite);  // 10 source rows become 20
    EXPECT_EQ(target.pixel(5, 35), kWhite);
}

TEST_F(BitmapRead, SavingWritesTheFormatOfTheNameAndTheResolution) {
    plat::Bitmap bm = pattern(6, 4);
    // The resolution saved is the reader's, not one held by the bitmap.
    reader.dpiX = 200;
    reader.dpiY = 100;
    struct Case {
        std::string name, signature;
        bool keepsResolution;
    };
    // GIF has no field for dots per inch, so its resolution is not checked. A name with an unknown
    // extension is written as BMP.
    const std::vector<Case> cases = {
        {"out.bmp", "BM", true},          {"out.png", "\x89PNG", true}, {"out.tif", "II*", true},
        {"out.jpg", "\xFF\xD8\xFF", true}, {"out.gif", "GIF8", false},   {"out.unknown", "BM", true},
    };
    for (const Case& c : cases) {
        const std::string file = saved(bm, c.name);
        EXPECT_EQ(readFileBytes(file).substr(0, c.signature.size()), c.signature) << c.name;
        if (!c.keepsResolution) continue;
        // Reading back with a new reader makes sure the values come from the file and not from
        // those set above. The tolerance allows for formats that store whole pixels per metre: 200
        // dpi is 7874.02, stored as 7874.
        TBitmapRead again;
        ASSERT_TRUE(again.loadFromFile(file)) << c.name;
        EXPECT_NEAR(again.dpiX, 200, 0.5) << c.name;
        EXPECT_NEAR(again.dpiY, 100, 0.5) << c.name;
    }
}
