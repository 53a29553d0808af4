// Sprite stamps: laid straight into the lent pixels, a sprite comes out byte for byte as the
// canvas's blend by its own alpha lays it, across every edge of the bitmap and inside
// clips of one rectangle and of several; laid far off, it touches nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "style/i_sprite_stamp.h"
#include "style/tests/style_fixture.h"

namespace {

constexpr int kW = 23, kH = 17, kSpriteW = 7, kSpriteH = 5;

std::uint32_t word(const plat::Bitmap& bm, int x, int y) {
    std::uint32_t w = 0;
    std::memcpy(&w, bm.scanLine(y) + 4 * x, 4);
    return w;
}

void setWord(plat::Bitmap& bm, int x, int y, std::uint32_t w) { std::memcpy(bm.scanLine(y) + 4 * x, &w, 4); }

// Rows of every kind: empty; empty pixels at both ends and between; covering; sums above 255
// (ink over alpha); and any words at all.
plat::Bitmap sprite() {
    plat::Bitmap bm(kSpriteW, kSpriteH);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    const std::uint32_t rows[4][kSpriteW] = {
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0x80404040, 0, 0xFF102030, 0x01000000, 0x00000001, 0},
        {0xFFC0C0C0, 0xFF000000, 0xFFFFFFFF, 0xFEC0C0C0, 0x7F7F7F7F, 0x00FFFFFF, 0xFF0000FF},
        {0, 0x20F0E0D0, 0x10FFFFFF, 0xC0C0C0C0, 0x40FF00FF, 0x0180FF40, 0},
    };
    std::mt19937 random(11);
    for (int y = 0; y < kSpriteH; ++y)
        for (int x = 0; x < kSpriteW; ++x) setWord(bm, x, y, y < 4 ? rows[y][x] : std::uint32_t(random()));
    return bm;
}

// A surface of any words, fourth bytes included, and the canvas on it.
struct Surface {
    Surface(int w = kW, int h = kH) : bm(w, h) {
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        std::mt19937 random(5);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) setWord(bm, x, y, std::uint32_t(random()));
        canvas = std::make_unique<plat::Canvas>(bm);
    }
    int differing(const Surface& other) const {
        int n = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) n += word(bm, x, y) != word(other.bm, x, y);
        return n;
    }
    plat::Bitmap bm;
    std::unique_ptr<plat::Canvas> canvas;
};

class SpriteStampTest : public StyleTest {};

TEST_F(SpriteStampTest, StampsLayTheBytesTheCanvasBlendLays) {
    struct Case {
        const char* what;
        void (*clip)(plat::Canvas&);
    } cases[] = {
        {"no clip", [](plat::Canvas&) {}},
        {"one rectangle", [](plat::Canvas& c) { c.intersectClipRect({3, 2, 19, 14}); }},
        {"several bands", [](plat::Canvas& c) { c.excludeClipRect({6, 5, 12, 9}); }},
    };
    plat::Bitmap source = sprite();
    plat::Canvas sourceCanvas(source);
    TspriteStamp stamp;
    stamp.take(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wholly inside, across each edge and corner, and just outside each edge.
        for (int y : {-kSpriteH, -3, 0, 6, kH - kSpriteH, kH - 2, kH})
            for (int x : {-kSpriteW, -4, -2, -1, 0, 8, kW - kSpriteW, kW - 3, kW}) {
                SCOPED_TRACE(testing::Message() << x << ", " << y);
                Surface blended, stamped;
                c.clip(*blended.canvas);
                c.clip(*stamped.canvas);
                ASSERT_TRUE(blended.canvas->alphaBlend({x, y, x + kSpriteW, y + kSpriteH}, sourceCanvas,
                                                       {0, 0, kSpriteW, kSpriteH}, 255, true));
                plat::Canvas::DirectPixels pixels;
                ASSERT_TRUE(stamped.canvas->directPixels(pixels));
                ASSERT_TRUE(pixels.opaque);
                stamp.lay(pixels, x, y);
                ASSERT_EQ(stamped.differing(blended), 0);
            }
    }
}

TEST_F(SpriteStampTest, EveryChannelValueUnderEveryAlphaMixesAsTheBlendMixesIt) {
    // Row y of the surface holds y in each channel; the sprite's column a has alpha a.
    Surface blended(256, 256), stamped(256, 256);
    for (Surface* s : {&blended, &stamped})
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) setWord(s->bm, x, y, std::uint32_t(y) * 0x010101u);
    plat::Bitmap source(256, 1);
    source.setPixelFormat(plat::PixelFormat::pf32bit);
    std::mt19937 random(3);
    for (int a = 0; a < 256; ++a) setWord(source, a, 0, std::uint32_t(a) << 24 | (std::uint32_t(random()) & 0xFFFFFF));
    plat::Canvas sourceCanvas(source);
    TspriteStamp stamp;
    stamp.take(source);
    plat::Canvas::DirectPixels pixels;
    ASSERT_TRUE(stamped.canvas->directPixels(pixels));
    for (int y = 0; y < 256; ++y) {
        blended.canvas->alphaBlend({0, y, 256, y + 1}, sourceCanvas, {0, 0, 256, 1}, 255, true);
        stamp.lay(pixels, 0, y);
    }
    EXPECT_EQ(stamped.differing(blended), 0);
}

TEST_F(SpriteStampTest, StampsLaidFarOffTouchNothing) {
    plat::Bitmap source = sprite();
    TspriteStamp stamp;
    stamp.take(source);
    constexpr int low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    Surface untouched, stamped;
    for (bool clipped : {false, true}) {
        if (clipped) stamped.canvas->excludeClipRect({6, 5, 12, 9});
        plat::Canvas::DirectPixels pixels;
        ASSERT_TRUE(stamped.canvas->directPixels(pixels));
        for (const plat::Point& at : std::vector<plat::Point>{{low, 0}, {high, 0}, {0, low}, {0, high}, {low, low},
                                                              {high - 3, high - 3}, {5, high - 2}, {high - 2, 5}})
            stamp.lay(pixels, at.x, at.y);
    }
    EXPECT_EQ(stamped.differing(untouched), 0);
}

}  // namespace
