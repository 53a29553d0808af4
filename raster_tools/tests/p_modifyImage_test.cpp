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

}  // namespace
