// Clipped images: to a box (as opened, and dragged the wrong way round), to polygons cut at the
// image's edges and with holes, palettes kept; read back by GDAL, and the pixels of a box
// against gdal_translate -srcwin of the source.
#include "raster_tools/p_clipImage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gdal_check.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster_tools_fixture.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kW = 120, kH = 80;
constexpr double kX1 = 500000, kY1 = 200000, kMp = 0.5;

class ClipImageTest : public RasterToolsTest {
protected:
    void SetUp() override {
        RasterToolsTest::SetUp();
        source = paletteImage(kW, kH);
        sourceFile = saved(source, "source.tif", kX1, kY1, kMp);
        clip.open({kX1, kY1, kX1 + kW * kMp, kY1 + kH * kMp}, kMp);
    }
    bool save(const std::string& name, const TgobArray* polygons = nullptr, bool inverted = false) {
        TclipImage work;
        const bool ok = work.save(source, clip, polygons, inverted, path(name));
        EXPECT_TRUE(ok) << work.err();
        return ok;
    }
    plat::Bitmap loaded(const std::string& name) {
        plat::Bitmap bm;
        EXPECT_TRUE(sharedBitman().GetAsBmp(bm, path(name)));
        return bm;
    }

    plat::Bitmap source;
    std::string sourceFile;
    TclipBox clip;
};

TEST_F(ClipImageTest, BoxesAreReadByGdalAsThePageComputedThem) {
    ASSERT_TRUE(save("whole.tif"));  // as opened
    clip.box = {kX1 + 50, kY1 + 30, kX1 + 10, kY1 + 100};  // dragged the wrong way round, past the north edge
    ASSERT_TRUE(save("box.tif"));
    const auto reads = gdalSweep(root, {"info whole.tif", "info box.tif", "same box.tif source.tif 20 0 80 20",
                                        "same whole.tif source.tif 0 0 120 80"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    const TgdalRead& whole = reads.at("whole.tif");
    EXPECT_EQ(whole.width, kW);
    EXPECT_EQ(whole.height, kH);
    EXPECT_DOUBLE_EQ(whole.left, kX1);
    EXPECT_DOUBLE_EQ(whole.top, kY1 + kH * kMp);
    EXPECT_DOUBLE_EQ(whole.pixelWidth, kMp);
    const TgdalRead& box = reads.at("box.tif");
    EXPECT_EQ(box.width, 80);
    EXPECT_EQ(box.height, 20);
    EXPECT_DOUBLE_EQ(box.left, kX1 + 10);
    EXPECT_DOUBLE_EQ(box.top, kY1 + 40);
    EXPECT_TRUE(box.same);
    EXPECT_TRUE(reads.at("whole.tif").same);
}

TEST_F(ClipImageTest, PolygonsAreCutAtTheImageAndTheirHolesAreWhite) {
    TgobArray g;
    // An outer ring reaching 20 m west and south of the image, a hole of 10 m square inside.
    g.add(6, TpolyXyValues{{{kX1 - 20, kY1 - 20}, {kX1 + 40, kY1 - 20}, {kX1 + 40, kY1 + 30}, {kX1 - 20, kY1 + 30}, {kX1 - 20, kY1 - 20}},
                           {{kX1 + 10, kY1 + 10}, {kX1 + 20, kY1 + 10}, {kX1 + 20, kY1 + 20}, {kX1 + 10, kY1 + 20}, {kX1 + 10, kY1 + 10}}});
    ASSERT_TRUE(save("poly.tif", &g));
    ASSERT_TRUE(save("inverted.tif", &g, true));
    const plat::Bitmap poly = loaded("poly.tif"), inverted = loaded("inverted.tif");
    ASSERT_EQ(poly.width(), 80);  // 40 m from the image's west edge
    ASSERT_EQ(poly.height(), 60);
    EXPECT_EQ(poly.pixelFormat(), plat::PixelFormat::pf8bit);
    EXPECT_EQ(poly.colourTable(), source.colourTable());
    const int white = 255;
    // Row 0 of the clip is image row 20 (30 m below the image's north edge of 40 m).
    EXPECT_EQ(poly.scanLine(5)[5], source.scanLine(25)[5]);
    EXPECT_EQ(poly.scanLine(30)[30], white);  // in the hole: 15 m east, 15 m north
    EXPECT_EQ(poly.scanLine(30)[10], source.scanLine(50)[10]);
    ASSERT_EQ(inverted.width(), kW);  // inverted: the whole image
    EXPECT_EQ(inverted.scanLine(70)[10], white);
    EXPECT_EQ(inverted.scanLine(50)[30], source.scanLine(50)[30]);  // the hole stays
    EXPECT_EQ(inverted.scanLine(10)[100], source.scanLine(10)[100]);
    const auto reads = gdalSweep(root, {"info poly.tif"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    EXPECT_DOUBLE_EQ(reads.at("poly.tif").left, kX1);
    EXPECT_DOUBLE_EQ(reads.at("poly.tif").top, kY1 + 30);
}

TEST_F(ClipImageTest, NoPolygonsLeaveNothingUnlessInverted) {
    TgobArray none;
    TclipImage work;
    EXPECT_FALSE(work.save(source, clip, &none, false, path("none.tif")));
    EXPECT_FALSE(std::filesystem::exists(path("none.tif")));
    ASSERT_TRUE(save("all.tif", &none, true));
    const plat::Bitmap all = loaded("all.tif");
    ASSERT_EQ(all.width(), kW);
    for (int y : {0, 40, 79}) EXPECT_EQ(std::memcmp(all.scanLine(y), source.scanLine(y), kW), 0) << y;
}

TEST_F(ClipImageTest, AClipIntoAFileALayerShowsReloadsItAndTheMapRedraws) {
    ASSERT_TRUE(save("shown.tif"));
    Tproject own;
    project = &own;
    Tmap map(&own);
    own.fmap = &map;
    map.addLayer("", path("shown.tif"));
    int redrawn = 0;
    own.onRedraw = [&](TObject*) { ++redrawn; };
    ASSERT_TRUE(save("elsewhere.tif"));
    EXPECT_EQ(redrawn, 0);
    ASSERT_TRUE(save("shown.tif"));
    EXPECT_EQ(redrawn, 1);
    own.fmap = nullptr;
    project = nullptr;
}

TEST_F(ClipImageTest, OneBitImagesKeepTheirPixels) {
    plat::Bitmap mono(16, 8);
    mono.setPixelFormat(plat::PixelFormat::pf1bit);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) mono.setPixel(x, y, (x + y) % 3 ? 0xFFFFFF : 0);
    TclipBox box;
    box.open({0, 0, 16, 8}, 1);
    box.box = {3, 2, 13, 7};
    TclipPlan plan;
    std::string why;
    ASSERT_TRUE(box.plan(plan, why));
    plat::Bitmap out;
    clippedImage(mono, plan, out);
    ASSERT_EQ(out.width(), 10);
    ASSERT_EQ(out.height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(out.pixel(x, y), mono.pixel(x + 3, y + 1)) << x << "," << y;
}

}  // namespace

namespace {

// The value paletteImage (and largeImage) give pixel (x, y).
std::uint8_t patternAt(int x, int y) { return static_cast<std::uint8_t>((x + 3 * y) % 251); }

TEST_F(ClipImageTest, AnImageBeyondTheLimitIsClippedFromItsFileToABoxAndToPolygons) {
    // 6,000 x 6,000 pixels of 2 m from (0, 0): no bitmap holds it whole.
    const std::string large = largeImage("large.tif", 0, 0, 2);
    plat::Bitmap whole;
    ASSERT_FALSE(sharedBitman().GetAsBmp(whole, large)) << "the image is beyond the limit";
    TclipBox big;
    big.open({0, 0, 12000, 12000}, 2);
    big.box = {4000, 6000, 4400, 6300};  // pixels 2000..2200 across, 2850..3000 down
    TclipImage work;
    ASSERT_TRUE(work.saveFromFile(large, big, nullptr, false, path("largebox.tif"))) << work.err();

    TgobArray g;  // a triangle over the image's south-east corner, past its edges
    g.add(6, TpolyXyValues{{{11000, -500}, {12500, -500}, {12500, 1000}, {11000, -500}}});
    big.box = big.extent;
    ASSERT_TRUE(work.saveFromFile(large, big, &g, false, path("largepoly.tif"))) << work.err();
    const plat::Bitmap poly = loaded("largepoly.tif");
    ASSERT_EQ(poly.width(), 500);  // 11000..12000 m
    ASSERT_EQ(poly.height(), 500);  // 0..1000 m
    EXPECT_EQ(poly.pixelFormat(), plat::PixelFormat::pf8bit);
    EXPECT_EQ(poly.scanLine(450)[450], patternAt(5950, 5950)) << "inside the triangle";
    EXPECT_EQ(poly.scanLine(50)[50], 255) << "outside it: white";

    const auto reads = gdalSweep(root, {"info largebox.tif", "same largebox.tif large.tif 2000 2850 200 150"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    const TgdalRead& box = reads.at("largebox.tif");
    EXPECT_EQ(box.width, 200);
    EXPECT_EQ(box.height, 150);
    EXPECT_DOUBLE_EQ(box.left, 4000);
    EXPECT_DOUBLE_EQ(box.top, 6300);
    EXPECT_TRUE(box.same) << "the pixels gdal_translate -srcwin cuts";
}

}  // namespace
