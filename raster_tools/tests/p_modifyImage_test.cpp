// The modify page's work: monochrome files only for removing specks, the earlier file kept
// on a refusal, sharpening to the grey image's size, and saving with or without a
// georeference; a monochrome file beyond the image limit cleaned and saved in bands.
#include "raster_tools/p_modifyImage.h"

#include <gtest/gtest.h>

#include "gdal_check.h"
#include "raster_tools_fixture.h"

namespace {

class ModifyImageTest : public RasterToolsTest {};

plat::Bitmap specks(int w, int h) {
    plat::Bitmap bm(w, h);
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    bm.fill(0xFFFFFF);
    for (int y = 10; y < 12; ++y)
        for (int x = 10; x < 12; ++x) bm.setPixel(x, y, 0);  // a speck of 2 x 2
    for (int y = 30; y < 60; ++y)
        for (int x = 5; x < 60; ++x) bm.setPixel(x, y, 0);  // a block that stays
    return bm;
}

TEST_F(ModifyImageTest, ColourFilesAreRefusedForSpecksAndTheEarlierFileStays) {
    const std::string mono = saved(specks(64, 64), "mono.tif", 1000, 2000, 0.25);
    const std::string colour = saved(colourImage(50, 40), "colour.tif", 0, 0, 3);
    TmodifyImage page(15);
    ASSERT_TRUE(page.open(mono)) << page.err();
    TreportRecorder recorder;
    EXPECT_FALSE(page.open(colour));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, kNotMonochrome);
    EXPECT_EQ(page.fname, mono);
    EXPECT_EQ(page.w, 64);
    EXPECT_DOUBLE_EQ(page.mp, 0.25);
    EXPECT_DOUBLE_EQ(page.x1, 1000);
    EXPECT_EQ(page.image().width(), 64);

    EXPECT_FALSE(page.canSave);
    ASSERT_TRUE(page.clean());
    EXPECT_TRUE(page.canSave);
    EXPECT_EQ(page.image().pixel(10, 10), 0xFFFFFF);
    EXPECT_EQ(page.image().pixel(30, 45), 0);
    ASSERT_TRUE(page.save(path("clean.tif"))) << page.err();
    ASSERT_TRUE(page.open(mono));  // another file: nothing to save until it is cleaned
    EXPECT_FALSE(page.canSave);
    EXPECT_FALSE(page.save(path("unchanged.tif")));

    const auto reads = gdalSweep(root, {"info clean.tif"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    EXPECT_DOUBLE_EQ(reads.at("clean.tif").left, 1000);
    EXPECT_DOUBLE_EQ(reads.at("clean.tif").top, 2000 + 64 * 0.25);
    EXPECT_DOUBLE_EQ(reads.at("clean.tif").pixelWidth, 0.25);
}

TEST_F(ModifyImageTest, AMonochromeFileBeyondTheImageLimitIsCleanedInBands) {
    const std::string big = largeMono(path("big.tif"), true);
    ASSERT_TRUE(saveFileAtomically(path("big.tfw"), "0.5\n0\n0\n-0.5\n1000.25\n4999.75\n"));
    largeMono(path("expected.tif"), false);
    TmodifyImage page(15);
    ASSERT_TRUE(page.open(big)) << page.err();
    EXPECT_TRUE(page.inBands);
    EXPECT_EQ(page.w, 6000);
    // Shown 8 times reduced: the block of the bar's rows half black, the speck's block dimmed
    // by four pixels of 64.
    EXPECT_EQ(page.image().width(), 750) << "not held whole";
    EXPECT_EQ(page.shownWidth(), 6000);
    EXPECT_EQ(page.image().pixel(0, 62) & 0xFFFFFF, 0x7F7F7F);
    EXPECT_EQ(page.image().pixel(0, 63) & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(page.image().pixel(1, 1) & 0xFF, 255 * 60 / 64);
    EXPECT_EQ(page.image().pixel(749, 749) & 0xFFFFFF, 0xFFFFFF);
    EXPECT_TRUE(page.isCalibrated);
    ASSERT_TRUE(page.clean()) << page.err();
    EXPECT_TRUE(page.canSave);
    EXPECT_FALSE(page.save(path("big.bmp"))) << "only a TIFF is written in bands";
    EXPECT_NE(page.err().find("too large"), std::string::npos) << page.err();
    ASSERT_TRUE(page.save(path("clean.tif"))) << page.err();
    ASSERT_TRUE(page.save(big)) << "over the open file itself: " << page.err();

    const auto reads = gdalSweep(root, {"info clean.tif", "same clean.tif expected.tif 0 0 6000 6000",
                                        "same big.tif expected.tif 0 0 6000 6000"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    const TgdalRead& clean = reads.at("clean.tif");
    EXPECT_EQ(clean.width, 6000);
    EXPECT_DOUBLE_EQ(clean.left, 1000);
    EXPECT_DOUBLE_EQ(clean.top, 5000);
    EXPECT_DOUBLE_EQ(clean.pixelWidth, 0.5);
    EXPECT_TRUE(clean.same) << "the specks gone, the bars kept";
    EXPECT_TRUE(reads.at("big.tif").same);
}

TEST_F(ModifyImageTest, SharpeningTakesTheGreyImagesSizeOnTheSameGround) {
    const std::string colour = saved(colourImage(100, 60), "colour.tif", 5000, 7000, 2);
    plat::Bitmap grey(200, 120);
    grey.setPixelFormat(plat::PixelFormat::pf8bit);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) grey.scanLine(y)[x] = static_cast<std::uint8_t>(x);
    const std::string greyFile = saved(grey, "grey.tif");
    TmodifyImage page(17);
    ASSERT_TRUE(page.open(colour));
    ASSERT_TRUE(page.sharpen(greyFile)) << page.err();
    EXPECT_EQ(page.w, 200);
    EXPECT_EQ(page.h, 120);
    EXPECT_DOUBLE_EQ(page.mp, 1);
    EXPECT_DOUBLE_EQ(page.x1, 5000);
    EXPECT_DOUBLE_EQ(page.y1, 7000);
    ASSERT_TRUE(page.save(path("sharp.tif")));

    const std::string plain = saved(colourImage(30, 20), "plain.bmp");
    TmodifyImage other(17);
    ASSERT_TRUE(other.open(plain));
    ASSERT_TRUE(other.sharpen(greyFile));
    ASSERT_TRUE(other.save(path("plainsharp.bmp")));
    EXPECT_FALSE(std::filesystem::exists(path("plainsharp.bpw")));  // no georeference, no world file

    const auto reads = gdalSweep(root, {"info sharp.tif"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    EXPECT_EQ(reads.at("sharp.tif").width, 200);
    EXPECT_DOUBLE_EQ(reads.at("sharp.tif").pixelWidth, 1);
    EXPECT_DOUBLE_EQ(reads.at("sharp.tif").left, 5000);
    EXPECT_DOUBLE_EQ(reads.at("sharp.tif").top, 7120);
}

// Sharpening saved in bands (forced by the band rows on images within the limit) writes the
// pixels of the sharpen held whole, at the grey image's size on the same ground; the page
// shows the sharpen reduced meanwhile, and writes a TIFF alone.
TEST_F(ModifyImageTest, SharpeningSavedInBandsWritesTheWholeSharpensPixels) {
    const std::string colour = saved(colourImage(100, 60), "colour.tif", 5000, 7000, 2);
    plat::Bitmap grey(200, 120);
    grey.setPixelFormat(plat::PixelFormat::pf8bit);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) grey.scanLine(y)[x] = static_cast<std::uint8_t>(x + 2 * y);
    const std::string greyFile = saved(grey, "grey.tif");
    TmodifyImage whole(17);
    ASSERT_TRUE(whole.open(colour));
    ASSERT_TRUE(whole.sharpen(greyFile)) << whole.err();
    ASSERT_FALSE(whole.inBands);
    ASSERT_TRUE(whole.save(path("whole.tif"))) << whole.err();
    TmodifyImage banded(17);
    banded.forcedBandRows = 7;
    ASSERT_TRUE(banded.open(colour));
    ASSERT_TRUE(banded.sharpen(greyFile)) << banded.err();
    EXPECT_TRUE(banded.inBands);
    EXPECT_TRUE(banded.canSave);
    EXPECT_EQ(banded.w, 200);
    EXPECT_EQ(banded.h, 120);
    EXPECT_DOUBLE_EQ(banded.mp, 1);
    EXPECT_EQ(banded.shownWidth(), 200);
    EXPECT_EQ(banded.image().width(), 25) << "shown from the grey file reduced";
    EXPECT_FALSE(banded.save(path("banded.bmp")));
    ASSERT_TRUE(banded.save(path("banded.tif"))) << banded.err();
    ASSERT_TRUE(banded.save(colour)) << "over the open colour file itself: " << banded.err();
    plat::Bitmap a, b, c;
    ASSERT_TRUE(sharedBitman().GetAsBmp(a, path("whole.tif")));
    ASSERT_TRUE(sharedBitman().GetAsBmp(b, path("banded.tif")));
    ASSERT_TRUE(sharedBitman().GetAsBmp(c, colour));
    ASSERT_EQ(b.width(), 200);
    ASSERT_EQ(b.height(), 120);
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            wrong += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ||
                     (a.pixel(x, y) & 0xFFFFFF) != (c.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(wrong, 0);

    const auto reads = gdalSweep(root, {"info banded.tif", "info colour.tif"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    for (const char* name : {"banded.tif", "colour.tif"}) {
        const TgdalRead& r = reads.at(name);
        EXPECT_EQ(r.width, 200) << name;
        EXPECT_DOUBLE_EQ(r.left, 5000) << name;
        EXPECT_DOUBLE_EQ(r.top, 7000 + 120) << name;
        EXPECT_DOUBLE_EQ(r.pixelWidth, 1) << name;
    }
}

// A grey image beyond the image limit: a colour image of 3,000 pixels a side sharpened to
// 6,000, half the metres a pixel, the same corner, shown reduced and written in bands.
TEST_F(ModifyImageTest, SharpeningWithAGreyFileBeyondTheLimitIsSavedInBands) {
    const std::string colour = saved(colourImage(3000, 3000), "colour.tif", 1000, 2000, 1);
    const std::string greyFile = largeImage("grey.tif", 0, 0, 1);
    TmodifyImage page(17);
    ASSERT_TRUE(page.open(colour));
    ASSERT_TRUE(page.sharpen(greyFile)) << page.err();
    EXPECT_TRUE(page.inBands);
    EXPECT_EQ(page.w, 6000);
    EXPECT_DOUBLE_EQ(page.mp, 0.5);
    EXPECT_EQ(page.image().width(), 750);
    ASSERT_TRUE(page.save(path("sharp.tif"))) << page.err();
    // A piece of it as the whole-image sharpen makes it of the same pieces of both images.
    plat::Bitmap out;
    ASSERT_TRUE(sharedBitman().GetAsBmp(out, path("sharp.tif"), plat::Rect{4000, 3000, 4040, 3020}));
    int wrong = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const int g = (4000 + x + 3 * (3000 + y)) % 251;  // the grey file's byte there
            const int level = static_cast<int>(std::nearbyint((0.3 + 0.7 * g / 255) * 255));
            const int c = ((4000 + x) / 2 & 255) | ((3000 + y) / 2 & 255) << 8 | 40 << 16;  // colourImage's
            const int shade = level | level << 8 | level << 16;
            const int p = out.pixel(x, y) & 0xFFFFFF;
            for (int k = 0; k < 24; k += 8) {  // halfway, within the halftone stretch's rounding
                const int expected = ((c >> k & 0xFF) + (shade >> k & 0xFF)) / 2;
                wrong += std::abs((p >> k & 0xFF) - expected) > 2;
            }
        }
    EXPECT_EQ(wrong, 0);
    const auto reads = gdalSweep(root, {"info sharp.tif"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    const TgdalRead& r = reads.at("sharp.tif");
    EXPECT_EQ(r.width, 6000);
    EXPECT_EQ(r.height, 6000);
    EXPECT_DOUBLE_EQ(r.left, 1000);
    EXPECT_DOUBLE_EQ(r.top, 2000 + 3000);
    EXPECT_DOUBLE_EQ(r.pixelWidth, 0.5);
}

}  // namespace
