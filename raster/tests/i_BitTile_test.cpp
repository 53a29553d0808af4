#include "raster/i_BitTile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_report.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "foundation/i_base_view.h"
#include "raster/i_BitMan.h"
#include "raster/i_wms.h"
#include "raster_fixture.h"
#include "standin_support.h"

namespace {

// Red is in the lowest byte, so 0x0000FF is red and 0xFF0000 blue.
constexpr int kTileWhite = 0xFFFFFF, kTileBlack = 0x000000, kTileRed = 0x0000FF, kTileBlue = 0xFF0000;

class BitTileTest : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        os->addonDir = plat::testing::standinAddonDir();  // the run's decoders are the stand-ins
        target = plat::Bitmap(120, 120);
        target.setPixelFormat(plat::PixelFormat::pf24bit);
        target.fill(kTileWhite);
    }
    void TearDown() override {
        // The manager outlives the tests, so its tiles and zoom bitmap are dropped here; the zoom
        // size checks would otherwise see what an earlier test left.
        freeBitman();
        RasterTest::TearDown();
    }
    // An image written by the image reader; its pixels from colourAt(x, y).
    template <class F>
    std::string image(const std::string& name, int width, int height, plat::PixelFormat format, F colourAt) {
        plat::Bitmap b(width, height);
        b.setPixelFormat(format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) b.setPixel(x, y, colourAt(x, y));
        TBitmapRead writer;
        EXPECT_TRUE(writer.saveAs(b, path(name)));
        return path(name);
    }
    bool draw(Ttile& tile, int x, int y, int w, int h, const plat::Rect& source) {
        plat::Canvas canvas(target);
        return tile.Draw(canvas, x, y, w, h, source);
    }
    plat::Bitmap target;
};

// Reads the lowest byte only, which is the grey level as long as the three colour parts are equal.
int greyOf(int colour) { return colour & 0xFF; }

// A WMS layer file draws nothing; the first one drawn makes the shared client, later ones
// keep it.
TEST_F(BitTileTest, WmsLayerFilesDrawNothingAndMakeTheSharedClient) {
    // Starts without a client, so the one found after the first draw must have been made by that
    // draw.
    freeWmsMan();
    const std::string site = path("site.QVwms");
    ASSERT_TRUE(os->WriteTextFile(site, "[wms]\nurl=http://127.0.0.1:9/wms?\n"));
    Ttile tile;
    tile.setfile(site, 179);
    ASSERT_TRUE(draw(tile, 0, 0, 50, 50, {0, 0, 50, 50}));
    ASSERT_NE(wmsman, nullptr);
    const Twms* made = wmsman;
    ASSERT_TRUE(draw(tile, 0, 0, 50, 50, {0, 0, 50, 50}));
    EXPECT_EQ(wmsman, made);
    for (int y = 0; y < target.height(); y += 7)
        for (int x = 0; x < target.width(); x += 7) ASSERT_EQ(target.pixel(x, y) & 0xFFFFFF, kTileWhite) << x << "," << y;
    freeWmsMan();
}

TEST_F(BitTileTest, UncalibratedImagesArePlacedInPixels) {
    Ttile tile;
    tile.setfile(image("plain.bmp", 30, 20, plat::PixelFormat::pf24bit, [](int, int) { return kTileRed; }));
    EXPECT_EQ(tile.width, 30);
    EXPECT_EQ(tile.height, 20);
    EXPECT_EQ(tile.getBitDepth(), 24);
    EXPECT_EQ(std::vector<double>({tile.x1, tile.y1, tile.x2, tile.y2, tile.mp}),
              std::vector<double>({0, 0, 30, 20, 1}));
}

// 1-bit images take the stretch paths; the source: a black left half on white.
TEST_F(BitTileTest, StretchesEnlargeThroughADoubledCopyReduceSmoothlyAndCopyOneToOne) {
    Ttile tile;
    // Columns from 50 on form a checkerboard that is black where x + y is odd. Half of its pixels
    // are black, which gives the reduced draw a known average.
    tile.setfile(image("mono.bmp", 100, 100, plat::PixelFormat::pf1bit,
                       [](int x, int y) { return x < 50 || (x + y) % 2 ? kTileBlack : kTileWhite; }));
    ASSERT_EQ(tile.getBitDepth(), 1);
    // 10 x 10 into 100 x 100: pixels replicated through a 20 x 20 copy.
    ASSERT_TRUE(draw(tile, 0, 0, 100, 100, {45, 0, 55, 10}));
    EXPECT_GE(sharedBitman().zoomBm.width(), 20);
    EXPECT_GE(sharedBitman().zoomBm.height(), 20);
    // At ten target pixels to one source pixel, (20, 50) shows source pixel (47, 5), which lies in
    // the black half.
    EXPECT_EQ(target.pixel(20, 50), kTileBlack);
    // 50 wide into 50 wide: the pixels themselves.
    target.fill(kTileWhite);
    ASSERT_TRUE(draw(tile, 0, 0, 50, 50, {50, 0, 100, 50}));
    int same = 0;
    // The source starts at column 50, an even offset, so the checkers have the same parity in
    // target coordinates.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) same += target.pixel(x, y) == ((x + y) % 2 ? kTileBlack : kTileWhite);
    EXPECT_EQ(same, 2500);
    // 100 into 10: one halftone stretch mixes the checkers into grey.
    target.fill(kTileWhite);
    ASSERT_TRUE(draw(tile, 0, 0, 10, 10, {50, 0, 100, 100}));
    // Each target pixel covers 5 x 10 source pixels, half of them black, so the mean is near 127.
    // The wide limits leave room for the filter but exclude plain black and plain white.
    EXPECT_GT(greyOf(target.pixel(2, 5)), 40);
    EXPECT_LT(greyOf(target.pixel(2, 5)), 215);
}

TEST_F(BitTileTest, OneBitImagesShowBlackInTheirBlackColour) {
    Ttile tile;
    tile.setfile(image("mono.tif", 8, 8, plat::PixelFormat::pf1bit,
                       [](int x, int) { return x < 4 ? kTileBlack : kTileWhite; }));
    ASSERT_EQ(tile.getBitDepth(), 1);
    tile.blackcolour = kTileRed;
    ASSERT_TRUE(draw(tile, 0, 0, 8, 8, {0, 0, 8, 8}));
    EXPECT_EQ(target.pixel(1, 1), kTileRed);
    EXPECT_EQ(target.pixel(6, 1), kTileWhite);
}

TEST_F(BitTileTest, BlackPrecedenceKeepsAThinLineWhenReduced) {
    struct Case {
        bool precedence;
        bool black;
    } cases[] = {{true, true}, {false, false}};
    const std::string file = image("line.bmp", 100, 100, plat::PixelFormat::pf1bit,
                                   [](int x, int) { return x == 37 ? kTileBlack : kTileWhite; });
    // Ten source columns fall into one target column, so the line at x = 37 belongs to column 3.
    // With precedence all ten rows there must be black; without it at least one must not be.
    for (const Case& c : cases) {
        Ttile tile;
        tile.setfile(file);
        tile.blackTakesPrecedence = c.precedence;
        target.fill(kTileWhite);
        ASSERT_TRUE(draw(tile, 0, 0, 10, 10, {0, 0, 100, 100}));
        int blacks = 0;
        for (int y = 0; y < 10; ++y) blacks += target.pixel(3, y) == kTileBlack;
        EXPECT_EQ(blacks == 10, c.black) << c.precedence;
    }
}

TEST_F(BitTileTest, PixelMultiplyScalesTheTarget) {
    Ttile tile;
    tile.setfile(image("multiply.bmp", 10, 10, plat::PixelFormat::pf24bit, [](int, int) { return kTileRed; }));
    tile.pixelMultiply = 2;
    ASSERT_TRUE(draw(tile, 0, 0, 10, 10, {0, 0, 10, 10}));
    // The 10 x 10 target becomes 20 x 20, so 19 is its last pixel and 21 lies outside.
    EXPECT_EQ(target.pixel(19, 19), kTileRed);
    EXPECT_EQ(target.pixel(21, 21), kTileWhite);
}

TEST_F(BitTileTest, AFractionalBoxHalfOutsideDrawsTheImagesPartInPlace) {
    Ttile tile;
    tile.setfile(image("half.bmp", 20, 20, plat::PixelFormat::pf24bit, [](int, int) { return kTileBlue; }));
    plat::Canvas canvas(target);
    // Source x from -10 to 10 into 40 pixels: the image's columns 0..10 go to 20..40.
    ASSERT_TRUE(tile.Draw(canvas, 0, 0, 40, 40, -10.0, 0.0, 10.0, 20.0));
    EXPECT_EQ(target.pixel(10, 20), kTileWhite);
    EXPECT_EQ(target.pixel(30, 20), kTileBlue);
    // The image goes on to column 20, but the source box ends at 10, so nothing may be drawn past
    // pixel 40.
    EXPECT_EQ(target.pixel(45, 20), kTileWhite);
}

TEST_F(BitTileTest, ADoublingBeyondTheImageLimitIsRefusedAndReportedOnce) {
    std::vector<Treport> reports;
    // Reports are collected in a local list and the previous reporter is kept, to be put back
    // after the draws.
    const Treporter before = setReporter([&](const Treport& r) {
        reports.push_back(r);
        return false;
    });
    Ttile tile;
    tile.setfile(image("big.bmp", 3000, 3000, plat::PixelFormat::pf1bit, [](int, int) { return kTileWhite; }));
    // 3001 from 3000 counts as enlarging, and the doubled copy would be 6000 x 6000 pixels. Both
    // draws must fail, but only the first may report.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(draw(tile, 0, 0, 3001, 100, {0, 0, 3000, 3000}));
    // Restored before the checks, because a failed ASSERT leaves the test at once and the reporter
    // refers to the local list.
    setReporter(before);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].text.find("doStretch: b"), std::string::npos);
    EXPECT_NE(reports[0].text.find("big.bmp"), std::string::npos);
    // The shared zoom bitmap must stay at or below half the refused size, so the large copy was
    // not made before the refusal.
    EXPECT_LE(std::uint64_t(sharedBitman().zoomBm.width()) * sharedBitman().zoomBm.height(), 6000u * 6000u / 2);
}

class BitTileEcwTest : public StandinTest {
protected:
    void TearDown() override {
        freeBitman();
        StandinTest::TearDown();
    }
};

TEST_F(BitTileEcwTest, EcwTilesTakeTheDecodersBoxAndDrawTheSourceBox) {
    const std::string file = (root / "tile.ecw").string();
    // The origin is the top edge: 100 minus 100 rows at pixel size 1 puts the bottom at 0.
    writeStandinImage(file, "ECW", {{"width", "200"}, {"height", "100"}, {"originy", "100"}});
    Ttile tile;
    tile.setfile(file);
    EXPECT_EQ(tile.width, 200);
    EXPECT_EQ(tile.height, 100);
    EXPECT_EQ(std::vector<double>({tile.x1, tile.y1, tile.x2, tile.y2, tile.mp}),
              std::vector<double>({0, 0, 200, 100, 1}));
    plat::Bitmap out(60, 60);
    ASSERT_TRUE(tile.DrawToBitmap(out, 50, 50, {10, 20, 60, 70}));
    // The decoder's band 2 goes into the lowest byte, red, and band 0 into the highest, blue.
    const auto colour = [](int x, int y) {
        return standinSample(x, y, 2) | standinSample(x, y, 1) << 8 | standinSample(x, y, 0) << 16;
    };
    EXPECT_EQ(out.pixel(0, 0), colour(10, 20));
    // A box of 50 x 50 is drawn into 50 x 50 pixels, so the last one is source pixel (59, 69).
    EXPECT_EQ(out.pixel(49, 49), colour(59, 69));
}

TEST_F(BitTileEcwTest, MrSidTilesKeepTheirResolutionWhenRenderedAtAnother) {
    const std::string file = (root / "tile.sid").string();
    // At 0.5 a pixel the image covers 1000 to 1050 by 1900 to 2000. The view is centred on its
    // middle, (1025, 1950), but at resolution 2.
    writeStandinImage(file, "SID",
                      {{"width", "100"}, {"height", "200"}, {"originx", "1000"}, {"originy", "2000"},
                       {"resolution", "0.5"}, {"bands", "3"}});
    TbitMan& man = sharedBitman();
    // The tile belongs to the manager, so the pointer is usable only until freeBitman runs at the
    // end of the test.
    Ttile* tile = man.find(man.findOrAdd(file));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->width, 100);
    EXPECT_EQ(tile->mp, 0.5);
    plat::Bitmap screen(50, 50);
    plat::Canvas canvas(screen);
    Tview view;
    view.canvas = &canvas;
    view.box = {0, 0, 50, 50};
    view.centrex = 1025, view.centrey = 1950;
    view.setmp(2.0);
    man.RenderBitmap(view, *tile);
    EXPECT_EQ(tile->mp, 0.5);  // the scene took the view's resolution, the tile kept its own
    EXPECT_EQ(tile->sceneMp, 2.0);
    EXPECT_EQ(man.placement(view, *tile, true).w, man.placement(view, *tile, true).viewBox.width() + 1);
}

TEST_F(BitTileEcwTest, LackingDecodersLeaveTilesEmpty) {
    os->addonDir = plat::testing::standinLackingDir();
    const std::string file = (root / "lacking.sid").string();
    writeStandinImage(file, "SID", {{"width", "100"}, {"height", "200"}, {"resolution", "0.5"}, {"bands", "3"}});
    Ttile tile;
    tile.setfile(file);
    EXPECT_EQ(tile.width, 0);
    EXPECT_EQ(tile.height, 0);
    plat::Bitmap out(10, 10);
    // An empty tile has nothing to draw, and that counts as success, not as an error.
    EXPECT_TRUE(tile.DrawToBitmap(out, 10, 10, {0, 0, 10, 10}));
}

}  // namespace
