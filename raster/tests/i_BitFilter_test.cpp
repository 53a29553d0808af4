// The raster manager's image filters: sampling, resampling, turning about a fixed point,
// sharpening with a grey image, speck removal, palettes and altitude colours.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "controls/i_wait.h"
#include "platform/bitmap.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "raster/i_BitFilter.h"
#include "raster/i_BitMan.h"
#include "raster/i_BitTile.h"
#include "raster_fixture.h"
#include "standin_support.h"

namespace {

// Files are opened as raster tiles, which look their georeference up in the shared manager.
class BitFilterTest : public RasterTest {
protected:
    // The run's decoders are the stand-ins, loaded by whichever test comes first.
    void SetUp() override {
        RasterTest::SetUp();
        os->addonDir = plat::testing::standinAddonDir();
    }
    void TearDown() override {
        // The shared manager is released before the base fixture takes down the rest.
        freeBitman();
        RasterTest::TearDown();
    }
};

// Colours hold red in the low byte, then green, then blue: 0x0000FF is red and 0xFF0000 blue.
// White reads the same either way.
constexpr int kWhiteColour = 0xFFFFFF;

plat::Bitmap whiteBitmap(int w, int h) {
    plat::Bitmap bm(w, h);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.fill(kWhiteColour);
    return bm;
}

// A black-and-white picture from rows of '#' (black) and '.' (white). Pixels outside count as
// black next to a pixel, so shapes keep two white pixels from the right and lower edges.
plat::Bitmap picture(const std::vector<std::string>& rows) {
    // The width is that of the first row, so `rows` must not be empty and no row may be shorter.
    plat::Bitmap bm = whiteBitmap(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x)
            if (rows[y][x] == '#') bm.setPixel(x, y, 0);
    return bm;
}

int blackCount(const plat::Bitmap& bm) {
    int n = 0;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) n += (bm.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

TEST_F(BitFilterTest, ColoursAtFractionalPositions) {
    plat::Bitmap bm = whiteBitmap(4, 2);
    bm.setPixel(0, 0, 0x0000FF);
    bm.setPixel(2, 0, 0);
    // Halfway between black column 2 and white column 3: 127.5 in each byte, stored as 128.
    EXPECT_EQ(TrasterFilters::SmoothenColour(&bm, 2.5, 0), 0x808080) << "half black, half white";
    EXPECT_EQ(TrasterFilters::SmoothenColour(&bm, 3.5, 0), kWhiteColour) << "the last column repeats";
    // Column 3 is mixed with column 0 instead of itself. White and red share a full red byte,
    // which stays 255, while green and blue fall to 128.
    EXPECT_EQ(TrasterFilters::SmoothenTextureColour(&bm, 3.5, 0), 0x8080FF) << "wrapped to the red column 0";
    // With both flags false the position is cut to pixel (2, 0), which is black. Rounding would
    // take (3, 1), which is white.
    EXPECT_EQ(TrasterFilters::doSmoothen(&bm, false, false, 2.9, 0.9), 0);
    // A position counts as inside from 0 up to but not including the width and height, here 4 and
    // 2. Anything else, even a hair below 0, answers white, as does a null bitmap.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{-0.1, 0}, {4, 0}, {0, 2}, {0, -1e-9}})
        EXPECT_EQ(TrasterFilters::SmoothenColour(&bm, x, y), kWhiteColour) << x << " " << y;
    EXPECT_EQ(TrasterFilters::SmoothenColour(nullptr, 0, 0), kWhiteColour);
}

TEST_F(BitFilterTest, TurningKeepsTheFixedPointInItsWorldPlace) {
    TrasterFilters filters;
    plat::Bitmap bm = whiteBitmap(100, 50);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) bm.setPixel(x, y, 0);  // the top-left corner black
    // (x1, y1) is the lower-left corner in world units and is updated by the turn. At 2 units a
    // pixel the image spans 200 x 100, so the fixed point (1100, 2050) is its centre.
    double x1 = 1000, y1 = 2000;
    ASSERT_TRUE(filters.RotateBitmap(bm, 90, 1000 + 100, 2000 + 50, x1, y1, 2)) << filters.err();
    EXPECT_EQ(bm.width(), 50);
    EXPECT_EQ(bm.height(), 100);
    // The turned image is 50 x 100 pixels, its centre 25 and 50 pixels from the new corner. That
    // point must still be (1100, 2050), which puts the corner at (1050, 1950).
    EXPECT_NEAR(x1 + 25 * 2, 1100, 1e-9);
    EXPECT_NEAR(y1 + 50 * 2, 2050, 1e-9);
    // The turn is clockwise: the black square of 10 x 10 now covers columns 40 to 49 of the top
    // rows.
    EXPECT_EQ(bm.pixel(45, 5) & 0xFFFFFF, 0) << "the top-left corner turned to the top right";
    EXPECT_EQ(bm.pixel(5, 5) & 0xFFFFFF, kWhiteColour);

    // A fixed point at the lower-left corner: after a half turn it is the upper-right one.
    plat::Bitmap small = whiteBitmap(40, 20);
    x1 = 0, y1 = 0;
    // The image covered 0 to 40 by 0 to 20. Half a turn about the origin puts it at -40 to 0 by
    // -20 to 0, so its lower-left corner is (-40, -20).
    ASSERT_TRUE(filters.RotateBitmap(small, 180, 0, 0, x1, y1, 1));
    EXPECT_NEAR(x1, -40, 1e-9);
    EXPECT_NEAR(y1, -20, 1e-9);
    // A turn of a billion degrees is one of 280.
    plat::Bitmap one = whiteBitmap(1, 1);
    x1 = 5, y1 = 5;
    EXPECT_TRUE(filters.RotateBitmap(one, 1e9, 5, 5, x1, y1, 1));
    plat::Bitmap kept = whiteBitmap(30, 20);
    x1 = 7, y1 = 8;
    // An angle that is not a number and a pixel size of 0 are refused before anything is changed:
    // the bitmap and the corner keep their values.
    EXPECT_FALSE(filters.RotateBitmap(kept, NAN, 0, 0, x1, y1, 1));
    EXPECT_FALSE(filters.RotateBitmap(kept, 10, 0, 0, x1, y1, 0));
    EXPECT_EQ(kept.width(), 30);
    EXPECT_EQ(x1, 7);
}

TEST_F(BitFilterTest, SpecksGoAndShapesStay) {
    // `result` does not say whether anything was erased: the lone pixel and the corner pair vanish
    // with false, while the block, the line and the column give true. The square's 16 pixels form
    // a group too large to count as a speck. The bar keeps 16 * 3 = 48 pixels and loses the one
    // below it.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int blackAfter;
        bool result;
    } cases[] = {
        {"a lone pixel", {".....", "..#..", "....."}, 0, false},
        {"pixels touching at a corner", {"......", ".#....", "..#...", "......"}, 0, false},
        {"a block of 2 x 2", {"....", ".##.", ".##.", "...."}, 0, true},
        {"a square of 4 x 4", {"......", ".####.", ".####.", ".####.", ".####.", "......"}, 16, false},
        {"a line", {"...................", ".################..", "...................", "..................."}, 0,
         true},
        {"a column", {"....", ".#..", ".#..", ".#..", ".#..", ".#..", ".#..", "....", "...."}, 0, true},
        {"a bar with a pixel below", {"..................", ".################.", ".################.",
                                       ".################.", "........#.........", ".................."},
         48, false},
    };
    for (const auto& c : cases) {
        TrasterFilters filters;
        plat::Bitmap bm = picture(c.rows);
        EXPECT_EQ(filters.removeDots(bm), c.result) << c.name;
        EXPECT_EQ(blackCount(bm), c.blackAfter) << c.name;
    }
}

TEST_F(BitFilterTest, SharpeningMovesTowardsTheGreyLevels) {
    plat::Bitmap colour = whiteBitmap(4, 1);
    colour.fill(0x204060);
    plat::Bitmap greyImage = whiteBitmap(4, 1);
    // Samples 0, 128, 128 and 255 from left to right, so the row holds both ends of the grey
    // range.
    for (int x = 0; x < 4; ++x) greyImage.setPixel(x, 0, x == 0 ? 0 : x == 3 ? kWhiteColour : 0x808080);
    TrasterFilters filters;
    plat::Bitmap unchanged = colour;
    // At 0 percent the colours come back exactly, with no rounding loss; at 100 percent nothing of
    // them is left and the grey levels stand alone.
    ASSERT_TRUE(filters.Sharpen(unchanged, greyImage, "", 0));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(unchanged.pixel(x, 0) & 0xFFFFFF, 0x204060) << x;
    plat::Bitmap greyed = colour;
    ASSERT_TRUE(filters.Sharpen(greyed, greyImage, "", 100));
    // The darkest grey is 30 percent of 255, 76.5, stored as 76 or 0x4C, so black samples do not
    // turn the picture black.
    EXPECT_EQ(greyed.pixel(0, 0) & 0xFFFFFF, 0x4C4C4C) << "sample 0: grey 76";
    EXPECT_EQ(greyed.pixel(3, 0) & 0xFFFFFF, kWhiteColour) << "the largest sample: white";
    // A preview that answers false aborts: the colour image stays.
    filters.onPreview = [](plat::Bitmap*) { return false; };
    plat::Bitmap aborted = colour;
    EXPECT_FALSE(filters.Sharpen(aborted, greyImage, "", 100));
    EXPECT_EQ(aborted.pixel(0, 0) & 0xFFFFFF, 0x204060);
    // The flag does not outlast the aborted call, so the same object can work again.
    EXPECT_FALSE(filters.abort);
}

// The wait display follows the rows and its abort flag stops the work, the input unchanged;
// sharpening resets the display when it ends.
TEST_F(BitFilterTest, TheWaitDisplayShowsProgressAndAborts) {
    // Fifty rows make each row 2 percent, so the last row, index 49, shows 98.
    plat::Bitmap colour = whiteBitmap(4, 50);
    colour.fill(0x204060);
    const plat::Bitmap greyImage = whiteBitmap(4, 50);
    TrasterFilters filters;
    std::vector<double> seen;
    filters.onPreview = [&seen](plat::Bitmap* bm) {
        // Calls without a bitmap are let through uncounted; the vector keeps the percent at each
        // call that shows an image.
        if (bm) seen.push_back(waitMan()->percent());
        return true;
    };
    plat::Bitmap sharpened = colour;
    ASSERT_TRUE(filters.Sharpen(sharpened, greyImage, "", 100));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_DOUBLE_EQ(seen.back(), 98) << "the last row's percent";
    EXPECT_EQ(waitMan()->percent(), 0) << "reset at the end";

    waitMan()->faborted = true;
    plat::Bitmap aborted = colour;
    EXPECT_FALSE(filters.Sharpen(aborted, greyImage, "", 100));
    EXPECT_EQ(aborted.pixel(0, 0) & 0xFFFFFF, 0x204060);
    EXPECT_FALSE(waitMan()->aborted()) << "sharpening clears the flag";
    // Set anew because sharpening has just cleared it. Smoothen leaves the flag as it is, so
    // removeDots below is stopped by this same setting.
    waitMan()->faborted = true;
    plat::Bitmap enlarged = colour;
    EXPECT_FALSE(filters.Smoothen(enlarged, 2));
    // The width stays at 4 where a finished enlargement would have made 8.
    EXPECT_EQ(enlarged.width(), 4);
    plat::Bitmap specks = picture({"#...", "....", "....", "...."});
    EXPECT_FALSE(filters.removeDots(specks));
    EXPECT_EQ(blackCount(specks), 1) << "no row is worked once aborted";
    // The display is shared, so a flag left set could stop work in a later test.
    waitMan()->clear();
}

TEST_F(BitFilterTest, ResamplingByAFactor) {
    TrasterFilters filters;
    plat::Bitmap bm = whiteBitmap(10, 4);
    bm.setPixel(0, 0, 0);
    // Each side is multiplied by the factor: 10 * 2.5 = 25 and 4 * 2.5 = 10. The reduction below
    // works on this result and gives 25 * 0.2 = 5 by 10 * 0.2 = 2.
    ASSERT_TRUE(filters.Smoothen(bm, 2.5));
    EXPECT_EQ(bm.width(), 25);
    EXPECT_EQ(bm.height(), 10);
    EXPECT_EQ(bm.pixel(0, 0) & 0xFFFFFF, 0);
    EXPECT_TRUE(filters.Smoothen(bm, 0.2)) << "a reduction answers true once done";
    EXPECT_EQ(bm.width(), 5);
    EXPECT_EQ(bm.height(), 2);
    // Zero, a negative factor, one that is not a number, and one that would make an image of
    // 5,000,000 x 2,000,000 pixels are refused, and the bitmap keeps its size.
    for (const double factor : {0.0, -1.0, double(NAN), 1e6}) {
        EXPECT_FALSE(filters.Smoothen(bm, factor)) << factor;
        EXPECT_EQ(bm.width(), 5) << factor;
    }
    plat::Bitmap mono(4, 4);
    mono.setPixelFormat(plat::PixelFormat::pf1bit);
    mono.setColourTable({0, kWhiteColour});
    mono.fill(kWhiteColour);
    mono.setPixel(0, 0, 0);
    ASSERT_TRUE(filters.Smoothen(mono, 2));
    EXPECT_EQ(mono.pixelFormat(), plat::PixelFormat::pf8bit) << "a 1-bit image enlarges into greys";
    EXPECT_EQ(mono.colourTable(), TrasterFilters::grayPalette());
    // Column 1 of the doubled image lies at 0.5 in the old one, between black and white. A
    // two-colour table has no such grey, hence the change to 8 bits.
    EXPECT_EQ(mono.pixel(1, 0) & 0xFFFFFF, 0x808080);
    plat::Bitmap single = whiteBitmap(1, 1);
    EXPECT_FALSE(filters.Smoothen(single, 0.4)) << "no pixel left";
    EXPECT_EQ(single.width(), 1);
}

// An 8-bit grey BMP of w x h samples f(x, y), rows from the top.
Tbytes greyBmp(int w, int h, int (*f)(int, int)) {
    // BMP rows are padded to a multiple of 4 bytes: a row of 6 samples takes 8, one of 74 takes
    // 76.
    const int stride = (w + 3) / 4 * 4;
    Tbytes out = "BM";
    // The file header of 14 bytes: total size, a reserved zero and the offset of the samples, 14 +
    // 40 + 1024 = 1078. The 40-byte image header follows, then 256 palette entries of 4 bytes
    // each.
    putNumber(out, 14 + 40 + 1024 + stride * h, 4, false);
    putNumber(out, 0, 4, false);
    putNumber(out, 14 + 40 + 1024, 4, false);
    for (const auto& [value, size] : std::vector<std::pair<std::uint64_t, int>>{
             {40, 4}, {std::uint64_t(w), 4}, {std::uint64_t(h), 4}, {1, 2}, {8, 2}, {0, 4}, {0, 4}, {0, 4}, {0, 4},
             {256, 4}, {0, 4}})
        putNumber(out, value, size, false);
    // Entry n has n in its blue, green and red bytes and 0 in the fourth, so a sample's value is
    // its grey level.
    for (int n = 0; n < 256; ++n) putNumber(out, std::uint64_t(n) * 0x010101, 4, false);
    // The height in the header is positive, which in a BMP means that the bottom row comes first.
    // `f` still counts y from the top, so the loop runs backwards.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < stride; ++x) out += char(x < w ? f(x, y) : 0);
    return out;
}

TEST_F(BitFilterTest, BandsMakeAColourImageScaledToTheBlueBand) {
    const std::string red = save("red.bmp", greyBmp(4, 3, [](int x, int) { return x * 40; }));
    const std::string green = save("green.bmp", greyBmp(4, 3, [](int, int y) { return y * 50; }));
    // One sample of 200 among 100s sets the band's largest value, so the scale must come from the
    // whole band and not from its first samples.
    const std::string blue = save("blue.bmp", greyBmp(4, 3, [](int x, int y) { return x == 3 && y == 2 ? 200 : 100; }));
    const std::string dark = save("dark.bmp", greyBmp(4, 3, [](int, int) { return 0; }));
    const std::string small = save("small.bmp", greyBmp(3, 3, [](int, int) { return 9; }));
    TrasterFilters filters;
    auto bm = filters.multiChannel(red, green, blue);
    ASSERT_NE(bm, nullptr) << filters.err();
    // The limit is 0.8 of the blue band's largest sample, 160: 100 gives 159, 200 and 120 give 255.
    EXPECT_EQ(bm->pixel(1, 1) & 0xFFFFFF, 64 | 80 << 8 | 159 << 16);
    // Each sample is multiplied by 255 / 160 in all three bands. Here red 120 gives 191.25, stored
    // as 191, green 100 gives 159, and blue 200 lies over the limit and is held at 255.
    EXPECT_EQ(bm->pixel(3, 2) & 0xFFFFFF, 191 | 159 << 8 | 255 << 16);
    auto unscaled = filters.multiChannel(red, green, dark);
    ASSERT_NE(unscaled, nullptr) << "a blue band of zeros scales by 255";
    // With a factor of 1 the samples come through as they are: red 2 * 40 = 80, green 1 * 50 = 50,
    // blue 0.
    EXPECT_EQ(unscaled->pixel(2, 1) & 0xFFFFFF, 80 | 50 << 8);
    // The green band is 3 wide and the others 4: bands of unequal size give no image and an error
    // that names the size.
    EXPECT_EQ(filters.multiChannel(red, small, blue), nullptr);
    EXPECT_NE(filters.err().find("size"), std::string::npos) << filters.err();
    EXPECT_EQ(filters.multiChannel(red, green, path("missing.bmp")), nullptr);
}

TEST_F(BitFilterTest, SharpeningFromAGreyFileTakesItsSize) {
    const std::string greys = save("greys.bmp", greyBmp(6, 2, [](int x, int) { return x == 0 ? 0 : 255; }));
    plat::Bitmap colour = whiteBitmap(3, 1);
    colour.fill(0x204060);
    TrasterFilters filters;
    ASSERT_TRUE(filters.Sharpen(colour, greys, 100)) << filters.err();
    // The colour image is brought up from 3 x 1 to the grey file's 6 x 2, so that every grey
    // sample has a colour to work on.
    EXPECT_EQ(colour.width(), 6);
    EXPECT_EQ(colour.height(), 2);
    EXPECT_EQ(colour.pixel(0, 1) & 0xFFFFFF, 0x4C4C4C);
    EXPECT_EQ(colour.pixel(5, 0) & 0xFFFFFF, kWhiteColour);
    plat::Bitmap kept = whiteBitmap(3, 1);
    EXPECT_FALSE(filters.Sharpen(kept, path("missing.bmp"), 100));
    EXPECT_EQ(kept.width(), 3);
}

// Sharpening a band of rows at a time into a TIFF gives the whole-image sharpen's pixels for
// bands of any size (one row, a few, a part band at the foot, the whole height, as files are
// converted), georeferenced from the lower-left corner; GDAL reads each file's checksum as
// the whole one's, and the geotransform; an abort and a grey file that does not read write
// nothing.
TEST_F(BitFilterTest, SharpeningInBandsGivesTheWholeImagesPixels) {
    // Twice the colour image's 37 x 23, so the colours are enlarged on the way. A band then needs
    // colours from rows next to it, and a wrong row at a band's edge would show in the pixels.
    const std::string greys = save("greys.bmp", greyBmp(74, 46, [](int x, int y) { return (x * 7 + y * 13) % 256; }));
    plat::Bitmap colour(37, 23);
    colour.setPixelFormat(plat::PixelFormat::pf24bit);
    // Each channel has its own slope and stays within a byte: at most 36 * 7 = 252, 22 * 11 = 242
    // and 58 * 3 = 174. A shifted row or column or swapped channels therefore change the picture.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) colour.setPixel(x, y, (x * 7) | (y * 11) << 8 | ((x + y) * 3) << 16);
    TrasterFilters filters;
    plat::Bitmap whole = colour;
    ASSERT_TRUE(filters.Sharpen(whole, greys, 50)) << filters.err();
    ASSERT_TRUE(filters.savetofile(whole, path("whole.tif")));
    // The whole image's file goes first, because its checksums are what the other lines are
    // compared with.
    std::vector<std::string> files{path("whole.tif")};
    // 46 rows make nine bands of 5 and one of a single row, or six bands of 7 and one of 4.
    for (const int rows : {1, 5, 7, 46, 0}) {
        SCOPED_TRACE("bands of " + std::to_string(rows));
        const std::string banded = path("banded" + std::to_string(rows) + ".tif");
        ASSERT_TRUE(filters.sharpenInBands(colour, greys, banded, 1000, 2000, 0.5, 50, rows)) << filters.err();
        files.push_back(banded);
        plat::Bitmap back;
        ASSERT_TRUE(sharedBitman().GetAsBmp(back, banded));
        ASSERT_EQ(back.width(), 74);
        ASSERT_EQ(back.height(), 46);
        // Mismatches are counted and checked once per file, so a failure gives one number and not
        // thousands of messages.
        int wrong = 0;
        for (int y = 0; y < 46; ++y)
            for (int x = 0; x < 74; ++x) wrong += (back.pixel(x, y) & 0xFFFFFF) != (whole.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(wrong, 0);
    }
    waitMan()->faborted = true;
    EXPECT_FALSE(filters.sharpenInBands(colour, greys, path("aborted.tif"), 0, 0, 1, 50, 5));
    // Lifted so that the two calls below fail for their own reasons and not because of the abort.
    waitMan()->faborted = false;
    EXPECT_FALSE(filters.sharpenInBands(colour, path("missing.bmp"), path("unread.tif"), 0, 0, 1, 50));
    EXPECT_FALSE(filters.sharpenInBands(colour, greys, path("banded.png"), 0, 0, 1, 50)) << "a TIFF alone";
    for (const char* none : {"aborted.tif", "aborted.tfw", "unread.tif", "banded.png"})
        EXPECT_FALSE(std::filesystem::exists(path(none))) << none;

    const std::string python = plat::testing::pythonWith("osgeo.gdal");
    if (python.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    std::vector<std::string> arguments{"-c",
                                       "import sys\n"
                                       "from osgeo import gdal\n"
                                       "for name in sys.argv[1:]:\n"
                                       "    ds = gdal.Open(name)\n"
                                       "    print([ds.GetRasterBand(b + 1).Checksum() for b in range(ds.RasterCount)],"
                                       " ds.GetGeoTransform())\n"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, arguments, output)) << output;
    std::istringstream lines(output);
    std::string first, line;
    ASSERT_TRUE(std::getline(lines, first));
    // Cut after the checksum list. The whole image was saved without a position, so its
    // geotransform cannot serve as the model for the banded files.
    const std::string sums = first.substr(0, first.find(']') + 1);
    int read = 0;
    for (; std::getline(lines, line); ++read) {
        // The corner passed in is the lower left and GDAL gives the upper left: 2000 + 46 rows *
        // 0.5 = 2023. The file list is one ahead of `read` because the whole image stands first.
        EXPECT_EQ(line, sums + " (1000.0, 0.5, 0.0, 2023.0, 0.0, -0.5)") << files[read + 1];
    }
    // One line for each of the five band heights; without this count, output that ended early
    // would pass.
    EXPECT_EQ(read, 5);
}

// With the images filter_fixtures.py writes (one run for the suite), each one row high.
class BitFilterFiles : public BitFilterTest {
protected:
    static void SetUpTestSuite() {
        const std::string python = plat::testing::pythonWith("osgeo.gdal, numpy");
        if (python.empty()) return;
        // The process id keeps test runs going on at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("filter_fixtures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::string output;
        written = plat::testing::runChecker(
            python, {std::string(plat::testing::testDir()) + "filter_fixtures.py", folder.string()}, output);
        if (!written) std::cerr << output;
    }
    static void TearDownTestSuite() {
        // With an error code remove_all reports a failure there and does not throw out of the
        // suite's clean-up.
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    void SetUp() override {
        BitFilterTest::SetUp();
        // An empty folder name means that the suite set-up found no suitable Python. The skip here
        // also keeps the test body from running; a script that ran and failed is an error instead.
        if (folder.empty()) GTEST_SKIP() << "python3 with GDAL and numpy is not installed";
        ASSERT_TRUE(written) << "filter_fixtures.py failed";
    }
    static std::string fixture(const std::string& name) { return (folder / name).string(); }

    // Static, because the suite set-up fills them once before any test object exists and all tests
    // of the suite read them.
    static inline std::filesystem::path folder;
    static inline bool written = false;
};

std::vector<int> rowColours(const plat::Bitmap& bm) {
    std::vector<int> colours;
    for (int x = 0; x < bm.width(); ++x) colours.push_back(bm.pixel(x, 0) & 0xFFFFFF);
    return colours;
}

// Multiplying by 0x010101 repeats the level in all three colour bytes.
std::vector<int> greys(std::initializer_list<int> levels) {
    std::vector<int> colours;
    for (int level : levels) colours.push_back(level * 0x010101);
    return colours;
}

TEST_F(BitFilterFiles, SharpeningReadsTheGreyFileAtItsOwnDepth) {
    // The levels rise from 76.5, stored as 76, to 255 at the limit. With 4095 as the limit, a
    // sample of 1 adds 178.5 / 4095, about 0.04, which is enough to round up to 77.
    const struct {
        const char* file;
        std::vector<int> row;  // at 100 %: the grey levels
    } cases[] = {
        // 16 bits: the largest sample, 4095, gives 255; 1 is already above 0's 76.
        {"grey16.tif", greys({76, 255, 77, 166})},
        // 16 bits, all 0: no limit to divide by, 30 % throughout.
        {"grey16zero.tif", greys({76, 76})},
        // 8 bits: 255 gives 255 whatever the largest sample.
        {"grey8.tif", greys({76, 146, 112, 94})},
        // 24 bits: the blue byte, red ignored.
        {"rgb24.tif", greys({76, 255, 112, 148})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Two pixels wide whatever the file's width; comparing the whole row below thus also
        // checks that the image took the file's size.
        plat::Bitmap colour = whiteBitmap(2, 1);
        colour.fill(0x204060);
        TrasterFilters filters;
        ASSERT_TRUE(filters.Sharpen(colour, fixture(c.file), 100)) << filters.err();
        EXPECT_EQ(rowColours(colour), c.row);
    }
}

TEST_F(BitFilterFiles, BandsKeepTheirBalanceAtTheirOwnDepth) {
    // Expected pixels are written as red | green << 8 | blue << 16. One limit, taken from blue,
    // scales all three bands: at 800 a sample of 500 gives 159.375, stored as 159, and at 12 a
    // sample of 1 gives 21.25, stored as 21.
    const struct {
        const char* red;
        const char* green;
        const char* blue;
        std::vector<int> row;
    } cases[] = {
        // The limit is 0.8 of blue's largest, 1000: red brighter than blue stays so, up to 255.
        {"red16.tif", "green16.tif", "blue16.tif", {255 | 0 << 8 | 255 << 16, 223 | 255 << 8 | 159 << 16, 96 | 32 << 8 | 80 << 16}},
        {"red8.tif", "green8.tif", "blue8.tif", {32 | 0 << 8 | 255 << 16, 255 | 128 << 8 | 159 << 16}},
        // 4 bits: the left pixel of a byte is its high four bits; the limit is 12.
        {"red4.tif", "green4.tif", "blue4.tif",
         {21 | 255 << 8 | 106 << 16, 42 | 0 << 8 | 212 << 16, 64 | 149 << 8 | 255 << 16, 85 | 170 << 8 | 0 << 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.red);
        TrasterFilters filters;
        auto bm = filters.multiChannel(fixture(c.red), fixture(c.green), fixture(c.blue));
        ASSERT_NE(bm, nullptr) << filters.err();
        EXPECT_EQ(rowColours(*bm), c.row);
    }
}

TEST_F(BitFilterFiles, BandsOfDifferentSizesGiveNone) {
    TrasterFilters filters;
    EXPECT_EQ(filters.multiChannel(fixture("red16.tif"), fixture("green16.tif"), fixture("blue16wide.tif")), nullptr);
    EXPECT_NE(filters.err().find("size"), std::string::npos) << filters.err();
    // The 8-bit fixture is two pixels wide and the 16-bit ones are three, so this mix is refused
    // as well.
    EXPECT_EQ(filters.multiChannel(fixture("red8.tif"), fixture("green16.tif"), fixture("blue16.tif")), nullptr);
}

// A one-band stand-in ECW file of two rows of the samples.
std::string oneBandEcw(const std::filesystem::path& file, const std::vector<std::uint8_t>& samples) {
    writeStandinImage(file, "ECW", {{"width", std::to_string(samples.size())}, {"height", "2"}, {"originy", "2"},
                                    {"bands", "1"}});
    // Appended, since the header written just before must stay in front. The sample data begins
    // after the line "pixels".
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << "pixels\n";
    // Both rows hold the same samples, and each sample is written three times even though the
    // header names one band.
    for (int row = 0; row < 2; ++row)
        for (std::uint8_t v : samples) out << char(v) << char(v) << char(v);
    return file.string();
}

TEST_F(BitFilterTest, DecodedBandsOfOneByteAreSampledLikeImageFiles) {
    ASSERT_TRUE(ecwDecoderLibrary().present());
    // The last column is white in all three bands (the whole-file decode may leave it white).
    const std::string red = oneBandEcw(root / "red.ecw", {60, 40, 20, 255});
    const std::string green = oneBandEcw(root / "green.ecw", {0, 0, 0, 255});
    const std::string blue = oneBandEcw(root / "blue.ecw", {255, 100, 50, 255});
    TrasterFilters filters;
    auto bm = filters.multiChannel(red, green, blue);
    ASSERT_NE(bm, nullptr) << filters.err();
    // The limit is 0.8 of blue's largest, 204.
    EXPECT_EQ(rowColours(*bm), (std::vector<int>{75 | 255 << 16, 50 | 125 << 16, 25 | 62 << 16, kWhiteColour}));

    // A one-band MrSID stand-in's sample at (x, y) is 3x + 5y: 32 at most, the limit 26.
    const std::string sid = path("grey.sid");
    writeStandinImage(sid, "SID", {{"width", "10"}, {"height", "2"}, {"originy", "2"}, {"resolution", "1"},
                                   {"bands", "1"}});
    // One file serves as all three bands, so each pixel comes out grey.
    bm = filters.multiChannel(sid, sid, sid);
    ASSERT_NE(bm, nullptr) << filters.err();
    // The sample is 3 * 2 = 6, and 6 * 255 / 26 = 58.8 gives 59. With the limit left at 25.6 it
    // would be 60, so this also checks that the limit is rounded to a whole number.
    EXPECT_EQ(bm->pixel(2, 0) & 0xFFFFFF, 59 * 0x010101);
    // The sample 3 * 9 + 5 = 32 lies above the limit and is held at 255.
    EXPECT_EQ(bm->pixel(9, 1) & 0xFFFFFF, kWhiteColour);
}

TEST_F(BitFilterTest, Palettes) {
    const std::vector<int> greys = TrasterFilters::grayPalette();
    ASSERT_EQ(greys.size(), 256u);
    EXPECT_EQ(greys[128], 0x808080);
    plat::Bitmap mono(8, 8);
    mono.setPixelFormat(plat::PixelFormat::pf1bit);
    mono.setColourTable({0x0000FF, kWhiteColour});
    TrasterFilters::InvertMonoPalette(mono);
    EXPECT_EQ(mono.colourTable(), (std::vector<int>{kWhiteColour, 0x0000FF}));
    // Red has moved to entry 1 by the inversion and becomes green there. A colour that is not in
    // the table gives false and leaves the table alone.
    EXPECT_TRUE(TrasterFilters::modifyPalette(mono, 0x0000FF, 0x00FF00));
    EXPECT_FALSE(TrasterFilters::modifyPalette(mono, 0x123456, 0));
    EXPECT_EQ(mono.colourTable()[1], 0x00FF00);
    plat::Bitmap target = whiteBitmap(3, 3);
    // The target takes over the pixel format along with the table: a 24-bit bitmap becomes a 1-bit
    // one.
    TrasterFilters::copyPalette(mono, target);
    EXPECT_EQ(target.pixelFormat(), plat::PixelFormat::pf1bit);
    EXPECT_EQ(target.colourTable(), mono.colourTable());
    plat::Bitmap deep = whiteBitmap(2, 2);
    // A 24-bit image has no table to change, so the answer is false although its pixels have the
    // very colour asked for.
    EXPECT_FALSE(TrasterFilters::modifyPalette(deep, kWhiteColour, 0));
    Ttile tile;
    plat::Bitmap untouched = whiteBitmap(2, 2);
    TrasterFilters::applyPalette(untouched, tile);
    EXPECT_EQ(untouched.pixelFormat(), plat::PixelFormat::pf24bit) << "a tile without an image";
    // The tile owns its own copy of the image, so `mono` remains usable for the comparison below.
    tile.monochromeBm = std::make_unique<plat::Bitmap>(mono);
    TrasterFilters::applyPalette(deep, tile);
    EXPECT_EQ(deep.colourTable(), mono.colourTable());
}

TEST_F(BitFilterTest, AltitudeColours) {
    // Between two heights the colour is blended: 1000 lies halfway between 0 and 2000, and (0 +
    // 208) / 2 = 104, (128 + 188) / 2 = 158 and (0 + 144) / 2 = 72 are its three parts.
    const struct {
        double z;
        int r, g, b;
    } cases[] = {{1000, 104, 158, 72}, {-7000, 0, 0, 64}, {0, 0, 128, 0},     {2000, 208, 188, 144},
                 {4000, 192, 156, 64}, {9000, 216, 208, 255}, {-2000, 128, 128, 255}, {-1000, 184, 186, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(TrasterFilters::defaultZcolour(c.z), c.r | c.g << 8 | c.b << 16) << c.z;
}

}  // namespace
