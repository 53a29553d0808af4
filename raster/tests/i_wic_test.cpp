/*
 * Exercises Twic, which loads images from files or memory, copies rectangles of them into a bitmap
 * and saves bitmaps. The usual path is a load, a check of the reported format, then extract and a
 * comparison of the pixels in fbm, so every extract depends on the load before it. Tests on
 * WicFiles read images that a Python script writes once for the suite, and are skipped without a
 * suitable Python. Those on WicTest make their own input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "raster/i_wic.h"
#include "raster_fixture.h"

namespace {

// Red sits in the low byte: wicRgb(255, 128, 0) is 255 + 32768 = 33023. Parts are not masked, so
// one above 255 would spill into the next colour.
int wicRgb(int r, int g, int b) { return r | g << 8 | b << 16; }

// Returns fewer than count bytes when the file is shorter, and an empty string when it cannot be
// opened.
std::string wicFileStart(const std::string& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::string head(count, '\0');
    in.read(head.data(), static_cast<std::streamsize>(count));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

// A BMP of 5-6-5 pixels (bit fields), bottom-up rows of width pixels padded to 4 bytes.
Tbytes wicBmp565(int width, const std::vector<std::uint16_t>& pixels) {
    // Integer division rounds a row up to 4 bytes: 3 pixels take 6 bytes and are stored in 8. The
    // pixel count must be a multiple of width, or the last partial row is dropped.
    const int height = static_cast<int>(pixels.size()) / width, rowBytes = (width * 2 + 3) / 4 * 4;
    // File header, info header and three 4-byte colour masks: pixels start at byte 66, so a 3 x 2
    // image makes a file of 66 + 2 x 8 = 82 bytes.
    const std::size_t offset = 14 + 40 + 12;
    Tbytes out = "BM";
    putNumber(out, offset + std::size_t(rowBytes) * height, 4, false);
    putNumber(out, 0, 4, false);
    putNumber(out, offset, 4, false);
    for (std::uint64_t v : {40, width, height}) putNumber(out, v, 4, false);
    putNumber(out, 1, 2, false);
    putNumber(out, 16, 2, false);
    for (std::uint64_t v : {3, 0, 0, 0, 0, 0}) putNumber(out, v, 4, false);  // bit fields
    for (std::uint64_t mask : {0xF800, 0x07E0, 0x001F}) putNumber(out, mask, 4, false);
    // A positive height in the header means the bottom row is stored first, hence the countdown.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) putNumber(out, pixels[std::size_t(y * width + x)], 2, false);
        out += Tbytes(std::size_t(rowBytes - width * 2), '\0');
    }
    return out;
}

// Googletest builds a new fixture object for each test, so an image stays loaded only within one
// test.
class WicTest : public RasterTest {
protected:
    Twic wic;
};

// With the images wic_fixtures.py writes (one run for the suite).
class WicFiles : public WicTest {
protected:
    // Leaves two distinct states for SetUp: folder stays empty when Python is lacking, while
    // written stays false when the script ran and failed.
    static void SetUpTestSuite() {
        const std::string python = plat::testing::pythonWith("osgeo.gdal, numpy");
        if (python.empty()) return;
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("wic_fixtures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::string output;
        written = plat::testing::runChecker(
            python, {std::string(plat::testing::testDir()) + "wic_fixtures.py", folder.string()}, output);
        if (!written) std::cerr << output;
    }
    static void TearDownTestSuite() {
        // With an error code, a failed removal is not thrown out of the teardown.
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    // Lacking tools skip the test, but a failed script fails it; either way the test body does not
    // run.
    void SetUp() override {
        WicTest::SetUp();
        if (folder.empty()) GTEST_SKIP() << "python3 with GDAL and numpy is not installed";
        ASSERT_TRUE(written) << "wic_fixtures.py failed";
    }
    static std::string fixture(const std::string& name) { return (folder / name).string(); }

    static inline std::filesystem::path folder;
    static inline bool written = false;
};

}  // namespace

// Samples are stretched from 0..maxword to 0..255, not from the full 16-bit range: with a maxword
// of 1000, a sample of 500 becomes 128, where dividing by 65535 would give 2.
TEST_F(WicFiles, SixteenBitSamplesAreScaledByTheLargestSample) {
    struct Case {
        const char* file;
        std::uint16_t maxword;
        bool grey;
        std::vector<int> row0;  // the first pixels of row 0 as colours
    };
    const Case cases[] = {
        {"grey16.tif", 4095, true, {wicRgb(0, 0, 0), wicRgb(128, 128, 128), wicRgb(255, 255, 255), wicRgb(62, 62, 62)}},
        {"grey16.png", 4095, true, {wicRgb(0, 0, 0), wicRgb(128, 128, 128), wicRgb(255, 255, 255), wicRgb(62, 62, 62)}},
        // 500 x 255 / 1000 = 127.5 goes to the even 128.
        {"rgb48.png", 1000, false, {wicRgb(255, 128, 0), wicRgb(64, 0, 255)}},
        {"rgb48.tif", 1000, false, {wicRgb(255, 128, 0), wicRgb(64, 0, 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(wic.loadFromFile(fixture(c.file))) << wic.err();
        EXPECT_EQ(wic.format(), plat::PixelFormat::pf24bit);
        EXPECT_EQ(wic.isGray, c.grey);
        // The depth of the source, although format() already gives the 24 bits it is converted to.
        EXPECT_EQ(wic.fbits, c.grey ? 16 : 48);
        EXPECT_EQ(wic.maxword, c.maxword);
        EXPECT_EQ(wic.getMaxWord(), c.maxword);
        ASSERT_TRUE(wic.extract(0, 0, int(wic.fwid), int(wic.fhei)));
        ASSERT_EQ(wic.fbm->pixelFormat(), plat::PixelFormat::pf24bit);
        for (std::size_t x = 0; x < c.row0.size(); ++x) EXPECT_EQ(wic.fbm->pixel(int(x), 0), c.row0[x]) << x;
    }
    // The scan line holds blue, green, red.
    ASSERT_TRUE(wic.loadFromFile(fixture("rgb48.png")));
    ASSERT_TRUE(wic.extract(0, 0, 2, 1));
    const std::uint8_t* line = wic.fbm->scanLine(0);
    EXPECT_EQ((std::vector<int>{line[0], line[1], line[2]}), (std::vector<int>{0, 128, 255}));
}

// The red and blue pair would expose a swapped or replaced colour table, which a black and white
// image alone might not.
TEST_F(WicFiles, OneBitTiffsAreMonochromeWithTheirTwoColours) {
    struct Case {
        const char* file;
        int zero, one;  // the colours of bits 0 and 1
    };
    const Case cases[] = {
        {"mono.tif", wicRgb(200, 0, 0), wicRgb(0, 0, 150)},
        {"bw.tif", wicRgb(0, 0, 0), wicRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(wic.loadFromFile(fixture(c.file))) << wic.err();
        EXPECT_TRUE(wic.isMonochrome());
        // Bytes per pixel: one bit is an eighth, which a double holds exactly.
        EXPECT_EQ(wic.PixelSize, 0.125);
        ASSERT_TRUE(wic.extract(0, 0, 8, 2));
        EXPECT_EQ(wic.fbm->pixelFormat(), plat::PixelFormat::pf1bit);
        EXPECT_EQ(wic.fbm->colourTable(), (std::vector<int>{c.zero, c.one}));
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(wic.fbm->pixel(x, 0), x % 2 ? c.one : c.zero) << x;
            EXPECT_EQ(wic.fbm->pixel(x, 1), x < 4 ? c.one : c.zero) << x;
        }
    }
}

TEST_F(WicFiles, ImagesWithAlphaAreRefused) {
    // A successful load comes first, so the checks below also show that a refused file leaves no
    // earlier image behind.
    ASSERT_TRUE(wic.loadFromFile(fixture("grid.png")));
    EXPECT_FALSE(wic.loadFromFile(fixture("rgba.png")));
    EXPECT_EQ(wic.format(), plat::PixelFormat::pf32bit);
    EXPECT_FALSE(wic.wic);
    EXPECT_FALSE(wic.fbm);
    EXPECT_FALSE(wic.err().empty());
    EXPECT_FALSE(wic.extract(0, 0, 1, 1));
}

// Each pixel of grid.png holds its own column in red and row in green, so a shifted copy shows at
// once: for the box at 15, 15, fbm's pixel (0, 0) must be wicRgb(15, 15, 7).
TEST_F(WicFiles, ExtractClampsToTheImageAndFillsTheTopLeft) {
    struct Case {
        int x, y, width, height;
        int left, top, columns, rows;  // the image pixels that land at fbm's top-left
    };
    const Case cases[] = {
        {-5, -5, 10, 10, 0, 0, 10, 10},  // negative corners count as 0, the size stays
        {15, 15, 10, 10, 15, 15, 5, 5},  // cut at the image's edge
        {3, 4, 2, 3, 3, 4, 2, 3},
        {19, 0, 1, 20, 19, 0, 1, 20},
    };
    ASSERT_TRUE(wic.loadFromFile(fixture("grid.png"))) << wic.err();
    EXPECT_EQ(wic.format(), plat::PixelFormat::pf24bit);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.width << ", " << c.height);
        ASSERT_TRUE(wic.extract(c.x, c.y, c.width, c.height));
        // Compares just the part the image covers, since fbm may be larger than the box after an
        // earlier case.
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.columns; ++x)
                ASSERT_EQ(wic.fbm->pixel(x, y), wicRgb(c.left + x, c.top + y, 7)) << x << ", " << y;
    }
    EXPECT_GE(wic.fbm->width(), 10);  // grown by the first, never shrunk
    // The last case needs 20 rows but one column, so the width of 10 must have survived it.
    EXPECT_GE(wic.fbm->height(), 20);
}

TEST_F(WicFiles, ExtractRefusesRectanglesOutsideTheImage) {
    ASSERT_TRUE(wic.loadFromFile(fixture("grid.png")));
    // Right and bottom are exclusive. The first two boxes start just past the last column and row,
    // 19, and the others are empty, so clamping leaves nothing to copy.
    for (const plat::Rect& box : {plat::Rect{20, 0, 21, 1}, plat::Rect{0, 20, 1, 21}, plat::Rect{0, 0, 0, 5},
                                  plat::Rect{0, 0, 5, 0}})
        EXPECT_FALSE(wic.extract(box)) << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom;
}

TEST_F(WicFiles, StreamsDecodeAsFilesDo) {
    // Takes at most 65,536 bytes, so the fixture must be no larger or the stream would be cut.
    const std::string bytes = wicFileStart(fixture("grey16.png"), 1 << 16);
    const std::vector<std::uint8_t> mem(bytes.begin(), bytes.end());
    EXPECT_FALSE(wic.loadFromStream(nullptr));
    ASSERT_TRUE(wic.loadFromStream(&mem)) << wic.err();
    EXPECT_EQ(wic.maxword, 4095);
    // Image pixel (1, 0) lands at (0, 0) of fbm.
    ASSERT_TRUE(wic.extract(1, 0, 1, 1));
    EXPECT_EQ(wic.fbm->pixel(0, 0), wicRgb(128, 128, 128));
}

TEST_F(WicTest, MissingFilesAndUndecodableDataAreRefused) {
    EXPECT_FALSE(wic.loadFromFile(path("missing.png")));
    // A path that exists but is a folder must fail as a missing one does.
    std::filesystem::create_directory(path("folder.png"));
    EXPECT_FALSE(wic.loadFromFile(path("folder.png")));
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(wic.loadFromStream(&junk));
    EXPECT_FALSE(wic.err().empty());
    EXPECT_EQ(wic.getLine(0), nullptr);
    EXPECT_EQ(wic.getMaxWord(), 0);
}

// The header claims 10,000,000,000 pixels, about 10 GB at a byte each, over 16 bytes of data.
TEST_F(WicTest, ImagesBeyondTheLimitAreRefusedBeforeDecoding) {
    // A 100,000 x 100,000 8-bit grey TIFF of a few bytes.
    const Tbytes tiff = TiffMaker()
                            .longs(256, {100000})
                            .longs(257, {100000})
                            .shorts(258, {8})
                            .shorts(262, {1})
                            .longs(273, {8})
                            .longs(278, {100000})
                            .longs(279, {16})
                            .filler(16)
                            .bytes();
    EXPECT_FALSE(wic.loadFromFile(save("huge.tif", tiff)));
    EXPECT_FALSE(wic.err().empty());
    EXPECT_FALSE(wic.fbm);
}

// Each part is widened to the full 0..255. In 0x8410 red and blue are 16 of 31 and green is 32 of
// 63, giving 132, 130, 132.
TEST_F(WicTest, FiveSixFiveRowsAreWidenedToTwentyFourBits) {
    ASSERT_TRUE(wic.loadFromFile(save("rgb565.bmp", wicBmp565(3, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0, 0x8410}))))
        << wic.err();
    EXPECT_EQ(wic.fbits, 16);
    EXPECT_FALSE(wic.isGray);
    ASSERT_TRUE(wic.extract(0, 0, 3, 2));
    const std::vector<int> expected = {wicRgb(255, 0, 0),     wicRgb(0, 255, 0), wicRgb(0, 0, 255),
                                       wicRgb(255, 255, 255), wicRgb(0, 0, 0),   wicRgb(132, 130, 132)};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(wic.fbm->pixel(i % 3, i / 3), expected[std::size_t(i)]) << i;
}

TEST_F(WicTest, SaveAsEncodesByTheFileType) {
    plat::Bitmap bm(6, 4);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) bm.setPixel(x, y, wicRgb(40 * x, 60 * y, 200));
    struct Case {
        const char* name;
        std::string signature;
        bool lossless;
    };
    // The TIFF signature states its length because a plain literal would end at its zero byte.
    const Case cases[] = {
        {"out.dra", "BM", true},      {"out.bmp", "BM", true},       {"out.png", "\x89PNG", true},
        {"out.tif", {"II*\0", 4}, true}, {"out.jpg", "\xFF\xD8", false}, {"out.gif", "GIF8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        ASSERT_TRUE(wic.saveAs(bm, file)) << wic.err();
        EXPECT_EQ(wicFileStart(file, c.signature.size()), c.signature);
        // JPEG and GIF are checked by signature alone, as their pixels need not come back exactly.
        if (!c.lossless) continue;
        // A ".dra" holds a BMP stream, which the decoder reads as such.
        ASSERT_TRUE(wic.loadFromFile(file)) << wic.err();
        ASSERT_TRUE(wic.extract(0, 0, 6, 4));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) ASSERT_EQ(wic.fbm->pixel(x, y), bm.pixel(x, y)) << x << ", " << y;
    }
    // Missing parent folders are not created: the save fails and sets err().
    EXPECT_FALSE(wic.saveAs(bm, path("no/such/folder/out.png")));
    EXPECT_FALSE(wic.err().empty());
}
