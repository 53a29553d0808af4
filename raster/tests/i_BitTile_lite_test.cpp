/*
 * Checks the light image tile: the size it takes from a file, where it lands in a view, and when
 * it gives up its decoded bitmap. The fixture chains a white bitmap, a canvas on it and a view
 * that points to the canvas, so a test moves the view's centre, draws the tile and reads pixels
 * from the bitmap. Images are written as plain green, which makes drawn pixels differ from the
 * background.
 */
#include "raster/i_BitTile_lite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/build_paths.h"
#include "raster/i_BitMan.h"
#include "raster_fixture.h"

namespace {

constexpr int kLiteGreen = 0x00FF00, kLiteWhite = 0xFFFFFF;

class BitTileLiteTest : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        os->addonDir = plat::testing::standinAddonDir();  // the run's decoders are the stand-ins
        screen.setPixelFormat(plat::PixelFormat::pf24bit);
        screen.fill(kLiteWhite);
        canvas = std::make_unique<plat::Canvas>(screen);
        view = std::make_unique<Tview>();
        view->canvas = canvas.get();
        view->box = {0, 0, 100, 100};
        view->setmp(1.0);
    }
    void TearDown() override {
        // The view holds a bare pointer to the canvas, and the canvas draws on the screen bitmap,
        // so they are released in that order.
        view.reset();
        canvas.reset();
        freeBitman();
        RasterTest::TearDown();
    }
    std::string image(const std::string& name, int width, int height) {
        plat::Bitmap b(width, height);
        b.setPixelFormat(plat::PixelFormat::pf24bit);
        b.fill(kLiteGreen);
        TBitmapRead writer;
        EXPECT_TRUE(writer.saveAs(b, path(name)));
        return path(name);
    }
    plat::Bitmap screen{100, 100};
    std::unique_ptr<plat::Canvas> canvas;
    std::unique_ptr<Tview> view;
};

TEST_F(BitTileLiteTest, HeadersGiveTheSizeAndGifsTheirDecodedImage) {
    for (const char* name : {"lite.bmp", "lite.png", "lite.gif"}) {
        TbitTile tile(image(name, 30, 20));
        EXPECT_EQ(tile.width, 30) << name;
        EXPECT_EQ(tile.height, 20) << name;
        EXPECT_FALSE(tile.fcalib) << name;
        EXPECT_EQ(tile.x2, 30) << name;
        EXPECT_EQ(tile.y2, 20) << name;
    }
}

TEST_F(BitTileLiteTest, DrawsTheVisiblePartInPlace) {
    TbitTile tile(image("place.bmp", 40, 20));
    view->centrex = 0, view->centrey = 0;  // world (0, 0) at pixel (50, 50)
    ASSERT_TRUE(tile.draw(*view));
    // The image covers pixels 50 to 90 across and 30 to 50 down, as map y grows upwards. The two
    // white points lie just left of it and just below it.
    EXPECT_EQ(screen.pixel(52, 32), kLiteGreen);  // world (2, 18)
    EXPECT_EQ(screen.pixel(48, 32), kLiteWhite);
    EXPECT_EQ(screen.pixel(52, 52), kLiteWhite);
}

TEST_F(BitTileLiteTest, AnImageOutsideTheViewIsFreed) {
    TbitTile tile(image("away.bmp", 40, 20));
    view->centrex = 20, view->centrey = 10;
    ASSERT_TRUE(tile.draw(*view));
    EXPECT_NE(tile.bm(), nullptr);
    // The view now spans 950 to 1050 while the image ends at 40. The tile drops its bitmap but
    // keeps its file name, from which the later draw decodes it again.
    view->centrex = 1000;
    EXPECT_FALSE(tile.draw(*view));
    EXPECT_EQ(tile.bm(), nullptr);
    EXPECT_EQ(tile.fname, path("away.bmp"));
    view->centrex = 20;
    EXPECT_TRUE(tile.draw(*view));  // decoded again
}

}  // namespace
