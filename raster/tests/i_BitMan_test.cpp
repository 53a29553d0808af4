/*
 * Draws small generated images through the shared bitmap manager onto an in-memory screen and
 * checks the pixels that come out. It also checks the manager's placement arithmetic, its tile
 * cache, and its tinting, transparency and blending. Most drawing tests write a BMP with image(),
 * set up a view with makeView(), turn the file into a tile id with findOrAdd() and that id into a
 * tile with find(), then render and read the screen back. The manager is one object shared by the
 * tests, so the fixture frees it after each of them.
 */
#include "raster/i_BitMan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/build_paths.h"
#include "raster_fixture.h"

namespace {

// Colours hold red in the low byte and blue in the high one, so 0x0000FF is red.
constexpr int kManRed = 0x0000FF, kManBlue = 0xFF0000, kManWhite = 0xFFFFFF;

class BitManTest : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        os->addonDir = plat::testing::standinAddonDir();  // the run's decoders are the stand-ins
    }
    void TearDown() override {
        // Tiles, the random seed and whiteIsTransparent are set on the shared manager; the tests
        // that expect a tileCount() of exactly 1 need it to start empty.
        freeBitman();
        RasterTest::TearDown();
    }
    // A 24-bit BMP of one colour, with a 2 x 2 block of the corner colour at its top-left.
    std::string image(const std::string& name, int width, int height, int colour, int corner) const {
        plat::Bitmap b(width, height);
        b.setPixelFormat(plat::PixelFormat::pf24bit);
        b.fill(colour);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) b.setPixel(x, y, corner);
        TBitmapRead writer;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // compile in a function that returns a string.
        EXPECT_TRUE(writer.saveAs(b, path(name)));
        return path(name);
    }
    // A view of width x height pixels on a white canvas, centred on (cx, cy), one unit a pixel.
    void makeView(int width, int height, double cx, double cy, double rotation = 0) {
        // The old canvas was built on screen, so it goes before screen is replaced.
        canvas.reset();
        screen = plat::Bitmap(width, height);
        screen.setPixelFormat(plat::PixelFormat::pf24bit);
        screen.fill(kManWhite);
        canvas = std::make_unique<plat::Canvas>(screen);
        viewPtr = std::make_unique<Tview>();
        Tview& view = *viewPtr;
        // The view gets a plain pointer; the fixture keeps ownership, so the canvas must stay
        // alive while the view draws.
        view.canvas = canvas.get();
        view.box = {0, 0, width, height};
        view.centrex = cx, view.centrey = cy;
        view.rotation = rotation;
        view.setmp(1.0);
    }
    // Counts white pixels in a half-open box: column x2 and row y2 are left out.
    int whitesIn(int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += screen.pixel(x, y) == kManWhite;
        return n;
    }
    std::unique_ptr<Tview> viewPtr;
    // Valid only after makeView(); before that viewPtr is null.
    Tview& view() { return *viewPtr; }
    // Declared before canvas, so it is destroyed after the canvas that draws on it.
    plat::Bitmap screen;
    std::unique_ptr<plat::Canvas> canvas;
};

TEST_F(BitManTest, TurnedViewIsCoveredWithoutGaps) {
    const std::string file = image("wide.bmp", 1000, 1000, kManRed, kManRed);
    // The view's half diagonal is about 112 units and the image reaches 500 from the centre, so
    // the picture covers the view at any angle and a white pixel can only be a gap.
    makeView(200, 100, 500, 500, 30);
    TbitMan& man = sharedBitman();
    Ttile* tile = man.find(man.findOrAdd(file));
    ASSERT_NE(tile, nullptr);
    man.RenderBitmap(view(), *tile, false);
    EXPECT_EQ(whitesIn(0, 0, 200, 100), 0);
    EXPECT_EQ(man.placement(view(), *tile, false).D, 224);  // round(hypot(200, 100))
}

TEST_F(BitManTest, UncalibratedImageHasItsLowerLeftCornerAtTheOrigin) {
    const std::string file = image("plain.bmp", 40, 20, kManRed, kManBlue);
    // Centred on the middle of the 40 x 20 image, the view shows it at pixels 30..69 across and
    // 40..59 down, with white on all sides for the checks just outside its corners.
    makeView(100, 100, 20, 10);
    TbitMan& man = sharedBitman();
    Ttile* tile = man.find(man.findOrAdd(file));
    ASSERT_NE(tile, nullptr);
    man.RenderBitmap(view(), *tile, false);
    std::int32_t x = 0, y = 0;
    view().screenXY(0, 20, x, y);  // the top-left pixel lies at world (0, height)
    EXPECT_EQ(screen.pixel(x, y), kManBlue);
    EXPECT_EQ(screen.pixel(x - 1, y - 1), kManWhite);
    EXPECT_EQ(screen.pixel(x + 39, y + 19), kManRed);
    EXPECT_EQ(screen.pixel(x + 40, y + 20), kManWhite);
}

TEST_F(BitManTest, SourceBoxStartsAtAMultipleOfEight) {
    Ttile tile;
    tile.width = tile.height = 100;
    // One unit a pixel from x = 0 makes a world x equal to its source column, so the cases can be
    // read directly. Only the geometry is filled in; no picture is loaded.
    tile.x1 = tile.y1 = 0, tile.x2 = tile.y2 = 100, tile.mp = 1;
    // The left edge of the square view (28 pixels on the diagonal of 20 x 20), the first
    // source column and where it lies in the square.
    struct Case {
        double squareLeft;
        int left, viewLeft;
    } cases[] = {{13, 8, -5}, {16, 16, 0}, {-5, 0, 5}, {7.5, 0, -8}};
    for (const Case& c : cases) {
        makeView(20, 20, c.squareLeft + 14, 50);
        const TtilePlacement place = sharedBitman().placement(view(), tile, true);
        EXPECT_EQ(place.D, 28);
        // The first column is the square's left edge taken down to a multiple of 8, but not below
        // 0: 13 gives 8, and -5 gives 0.
        EXPECT_EQ(place.source.left, c.left) << c.squareLeft;
        // This is the source column less the square's left edge: 8 - 13 = -5, and 0 - (-5) = 5.
        // For 7.5 the exact -7.5 comes out as -8.
        EXPECT_EQ(place.viewBox.left, c.viewLeft) << c.squareLeft;
    }
}

TEST_F(BitManTest, ModifiedFilesGetANewTileAndUnchangedOnesShareTheirs) {
    const std::string file = image("cache.bmp", 8, 8, kManRed, kManRed);
    TbitMan& man = sharedBitman();
    const std::uint32_t first = man.findOrAdd(file);
    EXPECT_EQ(man.findOrAdd(file), first);  // a second layer of the file
    EXPECT_EQ(man.tileCount(), 1u);
    // The file was written a moment ago, so its time is pushed five seconds ahead to differ from
    // the cached one whatever the resolution of the file system's clock.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    const std::uint32_t second = man.findOrAdd(file);
    EXPECT_NE(second, first);
    // The outdated tile is dropped, not just passed over: its id finds nothing and the count stays
    // at 1.
    EXPECT_EQ(man.find(first), nullptr);
    EXPECT_EQ(man.tileCount(), 1u);
    man.Delete(file);
    EXPECT_EQ(man.tileCount(), 0u);
}

TEST_F(BitManTest, AnIdAlreadyCachedIsDrawnAgain) {
    const std::string file = image("again.bmp", 8, 8, kManRed, kManRed);
    TbitMan& man = sharedBitman();
    man.random.seed(7);
    // The copy yields the same numbers as the manager's own generator without advancing it, which
    // predicts the next id. The distribution's range must match the manager's, or no clash is
    // provoked and the test proves nothing.
    std::mt19937 copy = man.random;
    const std::uint32_t taken = std::uniform_int_distribution<std::uint32_t>(0, 999999998)(copy);
    Ttile* other = man.add(taken);
    other->fname = "other.bmp";
    const std::uint32_t id = man.findOrAdd(file);
    EXPECT_NE(id, taken);
    // The tile already holding the id keeps its own file instead of being overwritten.
    EXPECT_EQ(man.find(taken)->fname, "other.bmp");
    EXPECT_EQ(man.find(id)->fname, file);
}

TEST_F(BitManTest, TintRunsFromTheBlackColourToWhite) {
    struct Case {
        int black[3];
        int in, out;
    } cases[] = {
        {{0, 0, 0}, 0x000000, 0x000000},   {{0, 0, 0}, 0x0064C8, 0x646464},  // (200, 100, 0) to grey 100
        {{0, 0, 0}, 0xFFFFFF, 0xFFFFFF},   {{255, 0, 0}, 0x000000, 0x0000FF},
        {{255, 0, 0}, 0xFFFFFF, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        plat::Bitmap b(2, 1);
        b.setPixelFormat(plat::PixelFormat::pf24bit);
        b.fill(c.in);
        // The box is 1 x 1 on a bitmap two pixels wide, which leaves the second pixel as a
        // control.
        sharedBitman().MakeTint(b, 1, 1, c.black[0], c.black[1], c.black[2]);
        EXPECT_EQ(b.pixel(0, 0), c.out) << std::hex << c.in;
        EXPECT_EQ(b.pixel(1, 0), c.in);  // outside the box
    }
}

TEST_F(BitManTest, WhiteLetsTheMapShowThrough) {
    makeView(4, 1, 0, 0);
    // Blue stands for a map already drawn; it differs from both colours of the bitmap, so it can
    // only be seen where white was skipped.
    canvas->setBrushColour(kManBlue);
    canvas->fillRect({0, 0, 4, 1});
    TbitMan& man = sharedBitman();
    plat::Bitmap b(4, 1);
    b.setPixelFormat(plat::PixelFormat::pf24bit);
    b.fill(kManWhite);
    b.setPixel(0, 0, kManRed);
    man.whiteIsTransparent = true;
    man.refresh(view(), {0, 0, 4, 1}, b);
    EXPECT_EQ(screen.pixel(0, 0), kManRed);
    EXPECT_EQ(screen.pixel(1, 0), kManBlue);
}

TEST_F(BitManTest, GeoreferencedBitmapsAreCopiedOrBlendedInPlace) {
    struct Case {
        int percent;
        int inside;
    } cases[] = {{100, kManRed}, {50, 0x8080FF}};
    for (const Case& c : cases) {
        // Made afresh for each case, so that the 50 percent case blends with white and not with
        // the red left by the first.
        makeView(100, 100, 50, 50);  // world (0, 100) at pixel (0, 0)
        plat::Bitmap b(10, 10);
        b.setPixelFormat(plat::PixelFormat::pf24bit);
        b.fill(kManRed);
        sharedBitman().RenderBitmap(view(), b, 20, 30, 1.0, c.percent);
        // The bitmap covers x 20..30, y 30..40: pixels 20..30 across, 60..70 down.
        const int inside = screen.pixel(25, 65);
        // Half red over white gives a green of about 128, with a tolerance of 2 for rounding. Red
        // is 255 in both colours, so the next check is exact.
        EXPECT_NEAR(inside >> 8 & 0xFF, c.inside >> 8 & 0xFF, 2) << c.percent;
        EXPECT_EQ(inside & 0xFF, 0xFF) << c.percent;
        // Column 19 and row 70 lie just outside the bitmap's left and lower edges, so a shift of
        // one pixel that way would show.
        EXPECT_EQ(screen.pixel(19, 65), kManWhite) << c.percent;
        EXPECT_EQ(screen.pixel(25, 70), kManWhite) << c.percent;
    }
}

TEST_F(BitManTest, MonoPaletteHasTheBlackColourThenWhite) {
    // The order matters, as a one-bit pixel is an index into the palette: 0 takes the given colour
    // and 1 takes white.
    EXPECT_EQ(sharedBitman().monoPalette(0x0000FF), (std::vector<int>{0x0000FF, 0xFFFFFF}));
}

}  // namespace
