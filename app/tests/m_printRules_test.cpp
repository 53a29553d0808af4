/*
 * Checks the arithmetic and text rules behind printing, without a printer or a window: the image
 * format from a file name, the typed resolution and page overlap, the layout of a quick print and
 * the pixel size of a resized image. Most tests run a table of inputs through one function, with
 * the refused and limiting values beside the normal ones. No state is shared, so the tests can run
 * in any order.
 */
#include "app/m_printRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PrintRulesTest, FileKindByExtension) {
    // The case of the letters does not matter, and a dot in a folder's name is no extension.
    const struct {
        const char* name;
        TimageFile kind;
    } cases[] = {
        {"/a/page.bmp", TimageFile::bmp}, {"/a/page.TIF", TimageFile::tif}, {"page.tiff", TimageFile::tif},
        {"x.jpeg", TimageFile::jpg},      {"x.JPG", TimageFile::jpg},      {"x.pdf", TimageFile::pdf},
        {"x.png", TimageFile::none},      {"noext", TimageFile::none},     {"/a.b/noext", TimageFile::none},
    };
    for (const auto& c : cases) EXPECT_EQ(imageFileOf(c.name), c.kind) << c.name;
}

TEST(PrintRulesTest, ImageDpiReadsWholeNumbersAboveZero) {
    // The fallback, in dots per millimetre. Unusable text gives it back unchanged, and so does a
    // number too large to read; 1000000 can be read and is cut to kMaxImageDpi.
    const double printer = 600 / 25.4;
    const struct {
        const char* text;
        double dpmm;
    } cases[] = {
        {"300", 300 / 25.4},  {" 150 ", 150 / 25.4}, {"0", printer},       {"-300", printer},
        {"", printer},        {"abc", printer},      {"300x", printer},    {"2.5", printer},
        {"99999999999999999999", printer},          {"1000000", kMaxImageDpi / 25.4},
    };
    for (const auto& c : cases) EXPECT_NEAR(imageDpmm(c.text, printer), c.dpmm, 1e-9) << '"' << c.text << '"';
    EXPECT_EQ(defaultImageDpi(300 / 25.4), "300");
    // 300 dpi: a 297 mm page is about 3508 pixels.
    EXPECT_EQ(std::lround(297 * imageDpmm("300", printer)), 3508);
}

TEST(PrintRulesTest, OverlapIsHeldBelowHalfTheSmallerSide) {
    // The limit is half the smaller side less 0.01: 210 / 2 - 0.01 = 104.99, whichever side is
    // 210. 1e300 is finite and is cut to that, while inf and nan count as 0.
    const struct {
        const char* text;
        double sheetW, sheetH, overlap;
    } cases[] = {
        {"10", 210, 297, 10},   {"12.5", 210, 297, 12.5}, {"-4", 210, 297, 0},     {"nan", 210, 297, 0},
        {"inf", 210, 297, 0},   {"x", 210, 297, 0},        {"1e300", 210, 297, 104.99},
        {"200", 297, 210, 104.99}, {"10", 0, 297, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(pageOverlap(c.text, c.sheetW, c.sheetH), c.overlap, 1e-9) << c.text << " on " << c.sheetW;
    EXPECT_EQ(overlapText(10), "10.00");
    EXPECT_EQ(overlapText(12.345), "12.35");
}

TEST(PrintRulesTest, QuickPrintTurnsLandscapeAndCentres) {
    // 3000 × 2000 on A4: landscape 297 × 210, d = max(3000 / 277, 2000 / 190).
    const TquickSheet s = quickSheet(3000, 2000, 210, 297);
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(s.landscape);
    // d is image pixels per millimetre of paper. Ten millimetres stay free on each side, so 297
    // and 210 leave 277 and 190; the larger quotient, 10.83 against 10.53, makes both directions
    // fit.
    EXPECT_NEAR(s.d, 3000.0 / 277, 1e-12);
    EXPECT_NEAR(s.d, 10.83, 0.005);
    EXPECT_EQ(s.sheet, (plat::Rect{0, 0, 3217, 2274}));
    EXPECT_NEAR(s.image.width(), 3000, 1);
    EXPECT_NEAR(s.image.height(), 2000, 1);
    // The margin in pixels: 10 × 10.83 is 108.3.
    EXPECT_EQ(s.image.left, 108);
    EXPECT_EQ(s.image.right, s.sheet.right - s.image.left);
    EXPECT_EQ(s.penWidth, 2);
    EXPECT_EQ(s.fontHeight, 27);
    EXPECT_EQ(s.scaleAt, (plat::Point{s.image.left, s.image.bottom + 11}));
    EXPECT_EQ(s.dateAt, (plat::Point{s.image.left, s.image.bottom + 43}));
    EXPECT_EQ(quickScaleNumber(s.d, 2.5), std::to_string(std::lround(s.d * 2.5 * 1000)));
    // Higher than wide stays portrait; a tiny image gets the 1-pixel pen.
    const TquickSheet p = quickSheet(20, 30, 210, 297);
    ASSERT_TRUE(p.ok);
    EXPECT_FALSE(p.landscape);
    EXPECT_EQ(p.penWidth, 1);
}

TEST(PrintRulesTest, QuickPrintRefusesPaperOfTwentyMillimetresOrLess) {
    // Paper of 20 mm leaves nothing between the margins and would divide by zero. An image without
    // width or height and a NaN size are refused too; 20.5 mm leaves half a millimetre and passes.
    const struct {
        int w, h;
        double paperW, paperH;
    } refused[] = {{100, 50, 20, 297}, {100, 50, 210, 20}, {50, 100, 15, 297}, {0, 10, 210, 297},
                   {10, 0, 210, 297},  {10, 10, std::numeric_limits<double>::quiet_NaN(), 297}};
    for (const auto& c : refused) EXPECT_FALSE(quickSheet(c.w, c.h, c.paperW, c.paperH).ok) << c.paperW;
    EXPECT_TRUE(quickSheet(100, 50, 20.5, 297).ok);
}

TEST(PrintRulesTest, ResizedImageMetresPerPixel) {
    // The ground width stays the same: 2 × 800 / 1600 = 1. A new width of 0 returns the old value
    // and avoids the division.
    EXPECT_DOUBLE_EQ(resizedImageMp(2, 1600, 800), 1);
    EXPECT_DOUBLE_EQ(resizedImageMp(2, 400, 800), 4);
    EXPECT_DOUBLE_EQ(resizedImageMp(2, 0, 800), 2);
}

}  // namespace
