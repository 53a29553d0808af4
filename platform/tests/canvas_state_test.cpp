/*
 * Checks what a canvas remembers between calls (saved states, transform, clip, recorded path) and
 * how its transfers, blends, tints and fills combine pixels under that state. Simple cases compare
 * single pixels with computed values. The blend and tint tests mostly draw the same scene twice,
 * by two pixel formats or two routes, collect both results into a pair of vectors indexed by a
 * bool, and require them to be equal. Targets start from a pattern that varies with x and y, so
 * that a shifted, skipped or doubly mixed pixel shows up. Clips are given in device pixels, while
 * drawing coordinates pass through the world transform.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "platform/region.h"
#include "platform/region_polygon.h"
#include "platform/testing/colours.h"

namespace {

// Each test gets a fresh target and source of 40 by 40. The bitmaps are declared before the
// canvases built on them because members are constructed in order of declaration and destroyed in
// reverse, so a bitmap outlives its canvas. Tests that skip the fill rely on a new bitmap being
// white.
class CanvasState : public testing::Test {
protected:
    plat::Bitmap bitmap{40, 40};
    plat::Canvas canvas{bitmap};
    plat::Bitmap sourceBitmap{40, 40};
    plat::Canvas source{sourceBitmap};
};

}  // namespace

TEST_F(CanvasState, RestoringAStateDropsItAndEveryLaterOne) {
    const int first = canvas.saveState();
    canvas.setWorldTransform({1, 0, 0, 1, 5, 5});
    canvas.setStretchMode(plat::Canvas::smHalftone);
    const int second = canvas.saveState();
    // The returned number is the depth of the saved state, so a nested save gives the next one.
    EXPECT_EQ(second, first + 1);
    canvas.setGraphicsMode(plat::Canvas::gmAdvanced);
    // Going back to the first state also undoes what was set after the second save, here the
    // graphics mode, and discards both entries. That is why the number in second no longer
    // restores anything below, and 0 names no state at all.
    EXPECT_TRUE(canvas.restoreState(first));
    EXPECT_EQ(canvas.worldTransform(), plat::Transform{});
    EXPECT_EQ(canvas.stretchMode(), plat::Canvas::smBlackOnWhite);
    EXPECT_EQ(canvas.graphicsMode(), plat::Canvas::gmCompatible);
    EXPECT_FALSE(canvas.restoreState(second));
    EXPECT_FALSE(canvas.restoreState(0));
}

TEST_F(CanvasState, PixelsOutsideTheSurfaceReadAsInvalid) {
    canvas.setPixel(3, 4, kRed);
    EXPECT_EQ(canvas.pixel(3, 4), kRed);
    EXPECT_EQ(bitmap.pixel(3, 4), kRed);
    // Columns run from 0 to 39. The answer -1 cannot be mistaken for a colour, since a colour read
    // back lies between 0 and 0xFFFFFF.
    EXPECT_EQ(canvas.pixel(40, 0), -1);
    canvas.setPixel(-1, 0, kRed);  // ignored
}

// Pixels set at the corners of every kind of bitmap land there and only there; pixels just
// outside change nothing. The colour's top byte is no channel.
TEST(CanvasPixels, SetPixelWritesTheCornersOfEveryFormatAndNothingOutside) {
    // The colours are chosen to survive their format: channels that are full or empty for 16 bits,
    // a grey for 8 bits and plain black for 1 bit. The second 32-bit case differs from the first
    // only in the top byte and must read back the same.
    struct Case {
        plat::PixelFormat format;
        int colour, expected;
    } const cases[] = {
        {plat::PixelFormat::pf32bit, 0x123456, 0x123456}, {plat::PixelFormat::pf32bit, 0x02123456, 0x123456},
        {plat::PixelFormat::pf24bit, 0x123456, 0x123456}, {plat::PixelFormat::pf16bit, 0x00FF00, 0x00FF00},
        {plat::PixelFormat::pf8bit, 0x808080, 0x808080},  {plat::PixelFormat::pf1bit, kBlack, kBlack},
    };
    constexpr int kW = 5, kH = 3;
    for (const Case& c : cases) {
        plat::Bitmap bm(kW, kH);
        bm.setPixelFormat(c.format);
        bm.fill(kWhite);
        {
            plat::Canvas canvas(bm);
            for (const auto& [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}})
                canvas.setPixel(x, y, c.colour);
            // Some of these points would hit real memory if only the final offset were checked. In
            // a 32-bit row of 5 pixels, x = 5 on row 0 is the address of pixel (0, 1) where rows
            // follow one another, and that pixel has to stay white.
            for (const auto& [x, y] : {std::pair{-1, 0}, {kW, 0}, {0, -1}, {0, kH}, {kW, kH - 1}, {-1, kH}})
                canvas.setPixel(x, y, c.colour);
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool corner = (x == 0 || x == kW - 1) && (y == 0 || y == kH - 1);
                EXPECT_EQ(bm.pixel(x, y), corner ? c.expected : kWhite) << c.colour << " at " << x << "," << y;
            }
        if (c.format == plat::PixelFormat::pf32bit) {
            // The fourth byte of the first pixel is its alpha. Reading the colour back does not
            // show it, so the byte is looked at directly.
            EXPECT_EQ(bm.scanLine(0)[3], 0xFF);  // opaque, as QImage writes it
        }
    }
}

// The two operands 0x0F and 0x3C cover all four pairings of a source and a target bit, so these
// operations give different results. For example, erase keeps source bits where the target has
// none, 0x3C and not 0x0F = 0x30, and the reverse gives 0x0F and not 0x3C = 0x03.
TEST_F(CanvasState, RasterOperationsCombineSourceAndTarget) {
    struct Case {
        std::uint32_t rop;
        int target, source, expected;
    } const cases[] = {
        {plat::Canvas::srcCopy, 0x123456, 0x654321, 0x654321},
        {plat::Canvas::srcAnd, 0x0F0F0F, 0x3C3C3C, 0x0C0C0C},
        {plat::Canvas::srcPaint, 0x0F0F0F, 0x3C3C3C, 0x3F3F3F},
        {plat::Canvas::srcInvert, 0x0F0F0F, 0x3C3C3C, 0x333333},
        {plat::Canvas::srcErase, 0x0F0F0F, 0x3C3C3C, 0x303030},
        {plat::Canvas::dstAndNotSrc, 0x0F0F0F, 0x3C3C3C, 0x030303},
    };
    for (const Case& c : cases) {
        bitmap.fill(c.target);
        sourceBitmap.fill(c.source);
        EXPECT_TRUE(canvas.copyRect({0, 0, 10, 10}, source, {0, 0, 10, 10}, c.rop));
        EXPECT_EQ(bitmap.pixel(5, 5), c.expected) << std::hex << c.rop;
        // The rectangle's right and bottom edges are exclusive, so 9 is the last column and row
        // written.
        EXPECT_EQ(bitmap.pixel(10, 10), c.target);
    }
    // A code that is not one of the supported operations is declined with false.
    EXPECT_FALSE(canvas.copyRect({0, 0, 10, 10}, source, {0, 0, 10, 10}, 0x12345678));
}

TEST_F(CanvasState, CopiesStretchAndFollowTheTransform) {
    sourceBitmap.fill(kWhite);
    sourceBitmap.setPixel(0, 0, kRed);
    canvas.setWorldTransform({1, 0, 0, 1, 20, 20});
    // Two source pixels become eight, so each covers 4 by 4, and the transform moves the result by
    // 20. Red therefore fills 20 to 23 both ways, and 24 already belongs to the next source pixel.
    // Pixel (3, 3) would be red had the shift been ignored.
    canvas.copyRect({0, 0, 8, 8}, sourceBitmap, {0, 0, 2, 2}, plat::Canvas::srcCopy);
    EXPECT_EQ(bitmap.pixel(20, 20), kRed);
    EXPECT_EQ(bitmap.pixel(23, 23), kRed);
    EXPECT_EQ(bitmap.pixel(24, 24), kWhite);
    EXPECT_EQ(bitmap.pixel(3, 3), kWhite);
}

TEST_F(CanvasState, AlphaBlendMixesByTheAlpha) {
    bitmap.fill(kBlack);
    sourceBitmap.fill(kWhite);
    EXPECT_TRUE(canvas.alphaBlend({0, 0, 10, 10}, source, {0, 0, 10, 10}, 51));  // 20 %
    // White over black at alpha 51 gives 255 * 51 / 255 = 51 in each channel; one step either way
    // is allowed for rounding.
    EXPECT_LE(std::abs((bitmap.pixel(5, 5) & 0xFF) - 51), 1);
    EXPECT_EQ(bitmap.pixel(15, 15), kBlack);
}

// Premultiplied source pixels read from a piece away from the source's corner: an empty pixel
// keeps the target, a full one replaces it, a half one mixes; inside a clip or not.
TEST(CanvasAlphaBlend, PerPixelAlphaMixesPremultipliedPixels) {
    // Grey is stored already multiplied by alpha. The result is grey plus the target's share,
    // target * (255 - alpha) / 255: for grey 64 at alpha 128 over white that is 64 + 127 = 191, or
    // 0xBF.
    struct Case {
        std::uint8_t grey, alpha;
        int expected;
    };
    const Case cases[] = {{0, 0, 0xFFFFFF}, {200, 255, 0xC8C8C8}, {64, 128, 0xBFBFBF}};
    for (const bool clipped : {false, true}) {
        plat::Bitmap target(20, 20), sprite(10, 10);
        target.setPixelFormat(plat::PixelFormat::pf32bit);
        sprite.setPixelFormat(plat::PixelFormat::pf32bit);
        target.fill(kWhite);
        sprite.fill(kBlack);
        std::uint8_t* row = sprite.scanLine(3);
        for (int i = 0; i < 3; ++i) {
            // The pixels are written byte by byte because setPixel takes no alpha. They sit at
            // columns 2 to 4 of row 3, which is the piece the blend below reads.
            std::uint8_t* p = row + 4 * (2 + i);
            p[0] = p[1] = p[2] = cases[i].grey;
            p[3] = cases[i].alpha;
        }
        plat::Canvas canvas(target), source(sprite);
        if (clipped) canvas.intersectClipRect({0, 0, 12, 20});
        EXPECT_TRUE(canvas.alphaBlend({10, 10, 13, 11}, source, {2, 3, 5, 4}, 255, true));
        for (int i = 0; i < 3; ++i) {
            // The clip ends before column 12, and the third pixel lands exactly there, so it keeps
            // the white target.
            const int expected = clipped && i == 2 ? kWhite : cases[i].expected;
            EXPECT_EQ(target.pixel(10 + i, 10) & 0xFFFFFF, expected) << i << (clipped ? " clipped" : "");
        }
        // The blend is one row high, so the row below must be untouched.
        EXPECT_EQ(target.pixel(10, 11), kWhite);
    }
}

// At full alpha a premultiplied pixel adds to what its alpha leaves of the target, rounded,
// and saturates where a source is brighter than its alpha.
TEST(CanvasAlphaBlend, FullAlphaRoundsAndSaturatesThePremultipliedMix) {
    struct Case {
        std::uint8_t grey, alpha, target, expected;
    };
    // Expected values follow grey + round(target * (255 - alpha) / 255), capped at 255. Over 128
    // the third case has 128 * 127 / 255 = 63.75, rounded to 64, plus 64 = 128; cutting off the
    // fraction would give 127. In the fifth, 255 + 127 must stop at 255 instead of wrapping round.
    // In the last, 200 / 255 rounds up to 1.
    const Case cases[] = {{64, 128, 0, 64}, {64, 128, 255, 191}, {64, 128, 128, 128}, {1, 1, 100, 101},
                          {255, 128, 255, 255}, {0, 254, 200, 1}};
    plat::Bitmap target(6, 1), sprite(6, 1);
    target.setPixelFormat(plat::PixelFormat::pf32bit);
    sprite.setPixelFormat(plat::PixelFormat::pf32bit);
    for (int i = 0; i < 6; ++i) {
        const int t = cases[i].target;
        target.setPixel(i, 0, t << 16 | t << 8 | t);
        std::uint8_t* p = sprite.scanLine(0) + 4 * i;
        p[0] = p[1] = p[2] = cases[i].grey;
        p[3] = cases[i].alpha;
    }
    plat::Canvas canvas(target), source(sprite);
    EXPECT_TRUE(canvas.alphaBlend({0, 0, 6, 1}, source, {0, 0, 6, 1}, 255, true));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(target.pixel(i, 0) & 0xFF, cases[i].expected) << i;
}

// A 24-bit target takes the same mix as a 32-bit one: constant and per-pixel alpha, shifted
// by the transform, whole or clipped, from a source piece away from its corner.
TEST(CanvasAlphaBlend, TwentyFourBitTargetsMixAsThirtyTwoBitOnes) {
    struct Case {
        int alpha;
        bool perPixel, clipped;
    };
    // The four cases cover both kinds of alpha with and without a clip. The per-pixel cases use a
    // constant alpha of 255 and of 128, so the second scales the pixels' own alpha as well.
    const Case cases[] = {{51, false, false}, {200, false, true}, {255, true, false}, {128, true, true}};
    plat::Bitmap sprite(12, 9);
    sprite.setPixelFormat(plat::PixelFormat::pf32bit);
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x) {
            std::uint8_t* p = sprite.scanLine(y) + 4 * x;
            const auto a = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
            p[3] = a;
            // The factor runs from 0 to 6 and is divided by 6, so no channel exceeds its alpha, as
            // premultiplied pixels require.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(a * ((x + c * y) % 7) / 6);  // premultiplied
        }
    const plat::Canvas source(sprite);
    for (const Case& c : cases) {
        std::vector<int> drawn[2];
        for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit}) {
            plat::Bitmap target(16, 12);
            target.setPixelFormat(format);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) target.setPixel(x, y, (x * 16) << 16 | (y * 20) << 8 | (x * y) % 256);
            plat::Canvas canvas(target);
            canvas.setWorldTransform({1, 0, 0, 1, 3, 2});
            // The clip is in device pixels and is not moved by the transform set just before. The
            // box lands on columns 3 to 12 and rows 2 to 9, of which the clip leaves columns 3 to
            // 8 and rows 2 to 6.
            if (c.clipped) canvas.intersectClipRect({0, 0, 9, 7});
            // The source piece is 9 by 7 and the box 10 by 8, so the blend also stretches a
            // little, and both formats have to choose the same source pixel for each target pixel.
            EXPECT_TRUE(canvas.alphaBlend({0, 0, 10, 8}, source, {1, 1, 10, 8}, c.alpha, c.perPixel));
            // Index 0 collects the 32-bit result and 1 the 24-bit one. Only the three colour bytes
            // are kept, since a 24-bit image has no alpha to compare.
            auto& pixels = drawn[format == plat::PixelFormat::pf24bit];
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) pixels.push_back(target.pixel(x, y) & 0xFFFFFF);
        }
        EXPECT_EQ(drawn[1], drawn[0]) << "alpha " << c.alpha << (c.perPixel ? " per pixel" : "")
                                      << (c.clipped ? " clipped" : "");
    }
}

// Inside a clip of several rectangles (a hole cut in a box), each pixel inside it takes the
// mix the unclipped blend gives it, once, and each pixel outside keeps its own.
TEST(CanvasAlphaBlend, AClipOfSeveralRectanglesMixesThePixelsInsideItOnce) {
    // The cases take a constant and a per-pixel alpha on 32 bits and a constant one on 24 bits.
    struct Case {
        int alpha;
        bool perPixel;
        plat::PixelFormat format;
    };
    const Case cases[] = {{153, false, plat::PixelFormat::pf32bit}, {128, true, plat::PixelFormat::pf32bit},
                          {77, false, plat::PixelFormat::pf24bit}};
    plat::Bitmap sprite(12, 9);
    sprite.setPixelFormat(plat::PixelFormat::pf32bit);
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x) {
            std::uint8_t* p = sprite.scanLine(y) + 4 * x;
            const auto a = static_cast<std::uint8_t>((x * 41 + y * 13) % 256);
            p[3] = a;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(a * ((x + c + y) % 5) / 4);
        }
    const plat::Canvas source(sprite);
    for (const Case& c : cases) {
        std::vector<int> pixels[2];  // unclipped, clipped
        for (const bool clipped : {false, true}) {
            plat::Bitmap target(16, 12);
            target.setPixelFormat(c.format);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) target.setPixel(x, y, (x * 15) << 16 | (y * 21) << 8 | (x ^ y) * 9);
            plat::Canvas canvas(target);
            canvas.setWorldTransform({1, 0, 0, 1, 2, 1});
            if (clipped) {
                canvas.intersectClipRect({1, 2, 12, 11});
                // Cutting a box out of the middle leaves a clip that no single rectangle can
                // describe, so the blend has to be divided among several. A pixel mixed in two of
                // the parts would differ from the unclipped result.
                canvas.excludeClipRect({4, 4, 7, 8});
            }
            EXPECT_TRUE(canvas.alphaBlend({0, 0, 12, 9}, source, {0, 0, 12, 9}, c.alpha, c.perPixel));
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) pixels[clipped].push_back(target.pixel(x, y) & 0xFFFFFF);
        }
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                // This repeats the clip by hand: columns 1 to 11 and rows 2 to 10, without the
                // hole at columns 4 to 6 and rows 4 to 7. The blend itself begins at column 2 and
                // row 1, so clip pixels it does not reach, such as column 1, hold their own colour
                // in both runs and still compare equal.
                const bool inside = x >= 1 && x < 12 && y >= 2 && y < 11 && !(x >= 4 && x < 7 && y >= 4 && y < 8);
                const int own = ((x * 15) << 16 | (y * 21) << 8 | (x ^ y) * 9) & 0xFFFFFF;
                EXPECT_EQ(pixels[1][y * 16 + x], inside ? pixels[0][y * 16 + x] : own)
                    << x << "," << y << " at alpha " << c.alpha << (c.perPixel ? " per pixel" : "");
            }
    }
}

// Rows longer than the 24-bit mix takes at a time (and not a whole number of its pieces)
// mix as on a 32-bit target, pixel for pixel.
TEST(CanvasAlphaBlend, LongTwentyFourBitRowsMixAsThirtyTwoBitOnes) {
    // The target is 4 pixels wider than the blended row, which starts at column 3. That leaves
    // three pixels before it and one after it, and these are compared too, so a write past either
    // end shows.
    constexpr int kWidth = 1300, kHeight = 2;
    plat::Bitmap stripes(kWidth, kHeight);
    stripes.setPixelFormat(plat::PixelFormat::pf32bit);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) stripes.setPixel(x, y, (x * 7 % 256) << 16 | (x * 3 % 256) << 8 | (x + y) % 256);
    const plat::Canvas source(stripes);
    std::vector<int> drawn[2];
    for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit}) {
        plat::Bitmap target(kWidth + 4, kHeight);
        target.setPixelFormat(format);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth + 4; ++x) target.setPixel(x, y, (x % 256) << 8 | (255 - x % 256) << 16 | y * 90);
        plat::Canvas canvas(target);
        EXPECT_TRUE(canvas.alphaBlend({3, 0, kWidth + 3, kHeight}, source, {0, 0, kWidth, kHeight}, 77));
        auto& pixels = drawn[format == plat::PixelFormat::pf24bit];
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth + 4; ++x) pixels.push_back(target.pixel(x, y) & 0xFFFFFF);
    }
    EXPECT_EQ(drawn[1], drawn[0]);
}

// A colour tinted over boxes mixes as the blend of a bitmap of that colour over each in turn,
// pixel for pixel: 32 and 24 bits, alpha from none to full, unclipped or inside a clip of
// several rectangles, boxes running off the surface, apart or overlapping. A turned canvas
// declines.
TEST(CanvasTintRects, TintAsTheBlendOfABitmapOfTheColourOverEachBox) {
    struct Case {
        plat::PixelFormat format;
        int alpha;
        bool clipped;
        std::vector<plat::Rect> boxes;
    };
    const Case cases[] = {{plat::PixelFormat::pf32bit, 153, false, {{2, 3, 11, 9}}},
                          {plat::PixelFormat::pf32bit, 1, true, {{-4, -2, 20, 15}}},
                          {plat::PixelFormat::pf32bit, 255, true, {{5, 0, 16, 1}, {0, 4, 9, 5}, {3, 7, 14, 8}}},
                          {plat::PixelFormat::pf32bit, 200, false, {{-1, 2, 17, 10}, {0, 5, 16, 6}}},
                          {plat::PixelFormat::pf24bit, 0, false, {{0, 0, 16, 12}}},
                          {plat::PixelFormat::pf24bit, 102, true, {{1, 1, 30, 30}, {4, 2, 8, 10}}},
                          {plat::PixelFormat::pf24bit, 230, false, {{10, 7, 19, 14}, {-3, 11, 2, 12}}}};
    constexpr int kColour = 0x40C010;
    // The slanted edges give the clip a different span from row to row, so the boxes are cut at
    // changing columns. The region is also wider than some boxes and narrower than others.
    const plat::Region clip = plat::polygonRegion({{1, 0}, {14, 4}, {6, 11}, {0, 8}}, {4});
    for (const Case& c : cases) {
        std::vector<int> drawn[2];
        for (const bool tinted : {false, true}) {
            plat::Bitmap target(16, 12);
            target.setPixelFormat(c.format);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) target.setPixel(x, y, (x * 16) << 16 | (y * 20) << 8 | (x * y) % 256);
            plat::Canvas canvas(target);
            if (c.clipped) canvas.selectClipRegion(clip, plat::rgnCopy);
            if (tinted) {
                EXPECT_TRUE(canvas.tintRects(c.boxes, kColour, c.alpha));
            } else {
                // The reference blends one flat bitmap per box, in list order. Where boxes
                // overlap, the second blend works on the result of the first, so a tint that
                // merged the boxes into one area would differ there.
                for (const plat::Rect& box : c.boxes) {
                    plat::Bitmap flat(box.width(), box.height());
                    flat.fill(kColour);
                    const plat::Canvas source(flat);
                    EXPECT_TRUE(canvas.alphaBlend(box, source, {0, 0, box.width(), box.height()}, c.alpha));
                }
            }
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) drawn[tinted].push_back(target.pixel(x, y));
        }
        EXPECT_EQ(drawn[1], drawn[0]) << "alpha " << c.alpha << (c.clipped ? " clipped" : "")
                                      << (c.format == plat::PixelFormat::pf24bit ? " 24 bits" : " 32 bits");
    }
    plat::Bitmap target(16, 12);
    target.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(target);
    // A quarter turn: a point (x, y) goes to (12 - y, x).
    canvas.setWorldTransform({0, 1, -1, 0, 12, 0});
    const plat::Rect box{0, 0, 4, 4};
    // The box would land on columns 8 to 11 and rows 0 to 3, so (10, 2) lies well inside it. Its
    // staying white shows that a refused tint has drawn nothing, which leaves a caller free to
    // draw some other way.
    EXPECT_FALSE(canvas.tintRects({&box, 1}, kColour, 128));
    EXPECT_EQ(target.pixel(10, 2), kWhite);
}

// Rows of every length from one pixel to a few dozen, starting at every column of a group
// of eight, mix as the blend of the colour over them, on 32-bit and 24-bit images and at
// the alphas of the ends and between.
TEST(CanvasTintRects, RowsOfEveryLengthAndStartMixAsTheBlend) {
    constexpr int kColour = 0x2F9AD3, kWidth = 40, kHeight = 24;
    for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit})
        for (const int alpha : {0, 1, 77, 128, 254, 255}) {
            std::vector<plat::Rect> boxes;
            // Each length has its own row, so no box covers another. A box of length 11 starts at
            // column 3 and ends before 14; the longest, 23, starts at 7 and ends before 30, within
            // the 40 columns. Starts and lengths step together, which gives rows that begin and
            // end at varied places within a group of eight.
            for (int length = 1; length <= 23; ++length) boxes.push_back({length % 8, length, length % 8 + length, length + 1});
            // Row 0 is still free and takes a box across the whole width, with no pixels to spare
            // at either end.
            boxes.push_back({0, 0, kWidth, 1});
            std::vector<int> drawn[2];
            for (const bool tinted : {false, true}) {
                plat::Bitmap target(kWidth, kHeight);
                target.setPixelFormat(format);
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) target.setPixel(x, y, (x * 6) << 16 | (y * 10) << 8 | (x * y * 7) % 256);
                plat::Canvas canvas(target);
                if (tinted) {
                    EXPECT_TRUE(canvas.tintRects(boxes, kColour, alpha));
                }
                for (const plat::Rect& box : boxes) {
                    // The tinted run has already covered all the boxes in its single call, so the
                    // blending loop ends at once.
                    if (tinted) break;
                    plat::Bitmap flat(box.width(), box.height());
                    flat.fill(kColour);
                    const plat::Canvas source(flat);
                    EXPECT_TRUE(canvas.alphaBlend(box, source, {0, 0, box.width(), box.height()}, alpha));
                }
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) drawn[tinted].push_back(target.pixel(x, y));
            }
            EXPECT_EQ(drawn[1], drawn[0]) << "alpha " << alpha
                                          << (format == plat::PixelFormat::pf24bit ? " 24 bits" : " 32 bits");
        }
}

// Tints one after another on one canvas each take their own colour, alpha and width: a
// narrow box then a wider one, the colour changed alone, the alpha changed alone.
TEST(CanvasTintRects, EachTintInTurnAsTheBlendOfItsOwnColour) {
    struct Tint {
        int colour, alpha;
        plat::Rect box;
    };
    // The order matters. The second tint only widens the box from 3 to 16 columns, the third
    // changes only colour and the fourth only alpha, apart from the box; the last changes both
    // back to a narrow box. Anything kept from the tint before has to be renewed for the part that
    // changed.
    const Tint tints[] = {{0x40C010, 153, {2, 1, 5, 4}},   {0x40C010, 153, {0, 3, 16, 6}},
                          {0x1020F0, 153, {1, 5, 15, 9}},  {0x1020F0, 40, {3, 0, 12, 12}},
                          {0x1020F0, 40, {0, 10, 16, 12}}, {0x40C010, 255, {6, 2, 9, 11}}};
    for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit}) {
        std::vector<int> drawn[2];
        for (const bool tinted : {false, true}) {
            plat::Bitmap target(16, 12);
            target.setPixelFormat(format);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) target.setPixel(x, y, (x * 16) << 16 | (y * 20) << 8 | (x * y) % 256);
            // One canvas serves all six tints; a new one for each would hide values carried over
            // between calls.
            plat::Canvas canvas(target);
            for (const Tint& t : tints) {
                if (tinted) {
                    EXPECT_TRUE(canvas.tintRects({&t.box, 1}, t.colour, t.alpha));
                    continue;
                }
                plat::Bitmap flat(t.box.width(), t.box.height());
                flat.fill(t.colour);
                const plat::Canvas source(flat);
                EXPECT_TRUE(canvas.alphaBlend(t.box, source, {0, 0, t.box.width(), t.box.height()}, t.alpha));
            }
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) drawn[tinted].push_back(target.pixel(x, y));
        }
        EXPECT_EQ(drawn[1], drawn[0]) << (format == plat::PixelFormat::pf24bit ? "24 bits" : "32 bits");
    }
}

// A tint framed in one call lays the pixels of tintRects followed by the polyline round the
// box's corners with the same pen: 32- and 24-bit images, boxes of one pixel across or down,
// rows shorter and longer than a block of the tint, alphas of the ends and between, a clip
// rectangle. Nothing is drawn, and false comes back, where the outline's margin leaves the
// image or the clip rectangle, for a clip of several rectangles, an empty box, and pens other
// than solid ones a pixel wide with square or round ends.
TEST(CanvasTintFramedRect, LaysTheTintThenTheOutlineRoundTheBox) {
    enum Clip { none, rectangle, polygon };
    struct Case {
        plat::PixelFormat format;
        plat::Pen pen;
        int alpha;
        plat::Rect box;
        Clip clip;
        // The expected return value. Where it is false, the target must also come out unchanged.
        bool framed;
    };
    constexpr auto k32 = plat::PixelFormat::pf32bit, k24 = plat::PixelFormat::pf24bit;
    constexpr int kColour = 0x40C010, kInk = 0x102030, kWidth = 24, kHeight = 16;
    // The outline runs on the right and bottom coordinates themselves, and one more pixel must be
    // free on each side. Box {1, 1, 22, 14} needs columns 0 to 23 and rows 0 to 15, which just
    // fits 24 by 16. Inside the clip {3, 2, 21, 13}, a box ending at 11 needs row 12 and passes,
    // while one ending at 12 needs row 13 and is refused. The box whose right edge is the largest
    // int has no room for that extra pixel, and adding one would overflow.
    const Case cases[] = {{k32, plat::roundPen(kInk, 1), 153, {3, 2, 17, 11}, none, true},
                          {k24, plat::roundPen(kInk, 1), 153, {3, 2, 17, 11}, none, true},
                          {k32, plat::roundPen(kInk, 0), 1, {5, 4, 6, 9}, none, true},
                          {k24, plat::solidPen(kInk), 254, {4, 6, 19, 7}, rectangle, true},
                          {k32, plat::solidPen(kInk), 0, {1, 1, 22, 14}, none, true},
                          {k24, plat::roundPen(kInk, 1), 255, {1, 1, 22, 14}, none, true},
                          {k32, plat::roundPen(kInk, 1), 99, {6, 3, 9, 11}, rectangle, true},
                          {k24, plat::roundPen(kInk, 1), 128, {4, 5, 10, 8}, none, true},
                          {k24, plat::roundPen(kInk, 1), 128, {4, 5, 11, 8}, none, true},
                          {k32, plat::roundPen(kInk, 1), 77, {3, 3, 13, 10}, rectangle, false},
                          {k24, plat::roundPen(kInk, 1), 77, {6, 3, 9, 12}, rectangle, false},
                          {k32, plat::roundPen(kInk, 1), 255, {0, 3, 10, 8}, none, false},
                          {k24, plat::roundPen(kInk, 1), 128, {14, 9, 22, 15}, none, false},
                          {k32, plat::roundPen(kInk, 1), 128, {6, 4, 12, 9}, polygon, false},
                          {k32, plat::roundPen(kInk, 1), 128, {5, 5, 5, 9}, none, false},
                          {k32, plat::roundPen(kInk, 1), 128, {3, 2, std::numeric_limits<int>::max(), 9}, none, false},
                          {k32, plat::flatRoundPen(kInk, 1), 128, {3, 2, 17, 11}, none, false},
                          {k24, plat::Pen{false, 1, kInk, plat::PenStyle::Solid, {}}, 128, {3, 2, 17, 11}, none, false},
                          {k32, plat::roundPen(kInk, 2), 128, {3, 2, 17, 11}, none, false},
                          {k24, plat::alternatePen(kInk), 128, {3, 2, 17, 11}, none, false}};
    const plat::Region clip = plat::polygonRegion({{1, 0}, {22, 4}, {9, 15}, {0, 11}}, {4});
    for (const Case& c : cases) {
        std::vector<int> drawn[2];
        for (const bool framed : {false, true}) {
            plat::Bitmap target(kWidth, kHeight);
            target.setPixelFormat(c.format);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) target.setPixel(x, y, (x * 10) << 16 | (y * 15) << 8 | (x * y) % 256);
            plat::Canvas canvas(target);
            // This clip touches none of the image's edges, so its own limits decide whether the
            // margin fits.
            if (c.clip == rectangle) canvas.intersectClipRect({3, 2, 21, 13});
            if (c.clip == polygon) canvas.selectClipRegion(clip, plat::rgnCopy);
            canvas.setPen(c.pen);
            const plat::Rect& b = c.box;
            if (framed) {
                EXPECT_EQ(canvas.tintFramedRect(b, kColour, c.alpha), c.framed);
            } else if (c.framed) {
                EXPECT_TRUE(canvas.tintRects({&b, 1}, kColour, c.alpha));
                // The first corner is repeated because a polyline does not close itself. The tint
                // comes first so that the outline lies over it on the top and left edges, which
                // the two share; the right and bottom lines fall just outside the tinted pixels.
                canvas.polyline({{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}, {b.left, b.top}});
            }
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) drawn[framed].push_back(target.pixel(x, y));
        }
        EXPECT_EQ(drawn[1], drawn[0]) << "box " << c.box.left << "," << c.box.top << " " << c.box.width() << "x"
                                      << c.box.height() << " alpha " << c.alpha << " clip " << c.clip
                                      << (c.format == k24 ? " 24 bits" : " 32 bits");
    }
}

// A solid rectangle, shifted by the transform, lands on the pixels inside the clip alone, on
// 32-bit and 24-bit images alike; a turned transform still fills (through the painter).
TEST(CanvasFillRect, SolidRectanglesFillThePixelsInsideTheClip) {
    struct Case {
        plat::PixelFormat format;
        bool clipped;
    };
    const Case cases[] = {{plat::PixelFormat::pf32bit, false}, {plat::PixelFormat::pf32bit, true},
                          {plat::PixelFormat::pf24bit, false}, {plat::PixelFormat::pf24bit, true}};
    for (const Case& c : cases) {
        plat::Bitmap target(12, 10);
        target.setPixelFormat(c.format);
        target.fill(kWhite);
        plat::Canvas canvas(target);
        canvas.setWorldTransform({1, 0, 0, 1, 2, 1});
        // The excluded piece lies wholly inside the filled box, so the fill has to go round it: of
        // the 5 by 4 pixels, the 2 by 2 in the middle stay white and 16 are coloured.
        if (c.clipped) canvas.excludeClipRect({4, 3, 6, 5});  // device pixels
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(0x123456);
        canvas.fillRect({1, 1, 6, 5});  // device (3, 2) to (8, 6)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inRect = x >= 3 && x < 8 && y >= 2 && y < 6;
                const bool excluded = c.clipped && x >= 4 && x < 6 && y >= 3 && y < 5;
                // The whole target is checked, so colour outside the rectangle fails as surely as
                // a gap inside it.
                EXPECT_EQ(target.pixel(x, y) & 0xFFFFFF, inRect && !excluded ? 0x123456 : kWhite)
                    << x << "," << y << (c.format == plat::PixelFormat::pf24bit ? " 24-bit" : " 32-bit")
                    << (c.clipped ? " clipped" : "");
            }
    }
    plat::Bitmap turned(10, 10);
    turned.setPixelFormat(plat::PixelFormat::pf24bit);
    turned.fill(kWhite);
    plat::Canvas canvas(turned);
    // Here (x, y) goes to (10 - y, x), so the 4 by 2 rectangle stands upright on columns 8 and 9
    // and rows 0 to 3. Pixel (9, 1) is inside it; (1, 1) would be inside only if the turn were
    // ignored.
    canvas.setWorldTransform({0, 1, -1, 0, 10, 0});  // a quarter turn
    canvas.setBrushColour(0x123456);
    canvas.fillRect({0, 0, 4, 2});
    EXPECT_EQ(turned.pixel(9, 1) & 0xFFFFFF, 0x123456);
    EXPECT_EQ(turned.pixel(1, 1) & 0xFFFFFF, kWhite);
}

TEST_F(CanvasState, MaskBltPicksTheOperationByTheMaskBit) {
    plat::Bitmap mask(2, 1);
    mask.setPixel(0, 0, kWhite);
    mask.setPixel(1, 0, kBlack);
    sourceBitmap.fill(0x00FFFF);
    canvas.setBrushColour(kBlue | kRed);
    bitmap.fill(kBlack);
    // A white mask pixel selects the first operation and a black one the second. With the target
    // kept under white and the source copied under black, only the second pixel changes.
    EXPECT_TRUE(canvas.maskBlt(0, 0, 2, 1, source, 0, 0, mask, 0, 0, plat::Canvas::dstCopy, plat::Canvas::srcCopy));
    EXPECT_EQ(bitmap.pixel(0, 0), kBlack);
    EXPECT_EQ(bitmap.pixel(1, 0), 0x00FFFF);
    // The left pixel takes the brush colour alone; the right one takes the source combined with
    // the brush.
    EXPECT_TRUE(canvas.maskBlt(0, 0, 2, 1, source, 0, 0, mask, 0, 0, plat::Canvas::patCopy, plat::Canvas::mergeCopy));
    EXPECT_EQ(bitmap.pixel(0, 0), kBlue | kRed);
    EXPECT_EQ(bitmap.pixel(1, 0), kRed);  // 0x00FFFF AND 0xFF00FF
    // Both operations have to be ones that the masked transfer supports. Plain srcAnd is refused
    // here even though copyRect accepts it.
    EXPECT_FALSE(canvas.maskBlt(0, 0, 2, 1, source, 0, 0, mask, 0, 0, plat::Canvas::srcAnd, plat::Canvas::srcCopy));
}

// A 32-bit mask is read straight from its pixels; the same mask at one bit a pixel goes the
// general way. Both give the same pixels, wherever the rectangle lies and whatever the clip.
TEST(CanvasMaskBlt, A32BitMaskGivesThePixelsOfTheGeneralPath) {
    plat::Bitmap source(16, 12), mask(16, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            source.setPixel(x, y, (x * 37 & 0xFF) | (y * 23 & 0xFF) << 8 | 0x5A0000);
            // The pattern mixes white and black closely and shifts from row to row, so a mask read
            // from the wrong place picks the wrong operation for many pixels.
            mask.setPixel(x, y, (x * 3 + y) % 5 < 2 ? kWhite : kBlack);
        }
    plat::Bitmap monoMask(mask);
    // Only the copy is converted; the first mask keeps its format, and the two hold the same black
    // and white.
    monoMask.setPixelFormat(plat::PixelFormat::pf1bit);
    const plat::Canvas from(source);
    struct Case {
        int left, top, width, height, sourceX, sourceY, maskX, maskY;
        std::uint32_t foreground, background;
        bool clipped;
    };
    using C = plat::Canvas;
    // Target, source and mask have separate origins, and all three must move together when the
    // rectangle is cut. In the second case the target starts at (-3, -2), so surface pixel (0, 0)
    // takes source pixel (3, 2) and mask pixel (5, 5). The third case runs off the right and
    // bottom of the 14 by 10 target.
    const Case cases[] = {
        {2, 1, 10, 8, 3, 2, 1, 0, C::dstCopy, C::srcCopy, false},
        {-3, -2, 12, 9, 0, 0, 2, 3, C::srcCopy, C::dstCopy, false},  // partly off the surface
        {9, 6, 10, 8, 1, 1, 0, 0, C::patCopy, C::mergeCopy, false},
        {0, 0, 16, 12, 0, 0, 0, 0, C::mergeCopy, C::patCopy, true},
        {4, 3, 8, 6, 5, 4, 6, 2, C::srcCopy, C::patCopy, true},
    };
    for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit})
        for (const Case& c : cases) {
            plat::Bitmap ours(14, 10), theirs(14, 10);
            for (plat::Bitmap* b : {&ours, &theirs}) {
                b->setPixelFormat(format);
                // A known filler shows which pixels were left alone, both outside the rectangle
                // and where dstCopy keeps the target.
                b->fill(kUntouched);
            }
            // Both runs use this one routine, so brush, clip and positions are the same and only
            // the format of the mask differs.
            const auto draw = [&](plat::Bitmap& target, const plat::Bitmap& m) {
                plat::Canvas canvas(target);
                canvas.setBrushColour(0x33CC99);
                if (c.clipped) {
                    canvas.intersectClipRect({3, 2, 11, 9});
                    canvas.excludeClipRect({5, 4, 7, 6});  // a clip of several rectangles
                }
                return canvas.maskBlt(c.left, c.top, c.width, c.height, from, c.sourceX, c.sourceY, m, c.maskX,
                                      c.maskY, c.foreground, c.background);
            };
            ASSERT_TRUE(draw(ours, mask));
            ASSERT_TRUE(draw(theirs, monoMask));
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 14; ++x)
                    ASSERT_EQ(ours.pixel(x, y), theirs.pixel(x, y))
                        << x << "," << y << " at " << c.left << "," << c.top
                        << (format == plat::PixelFormat::pf24bit ? " 24-bit" : " 32-bit");
        }
}

TEST_F(CanvasState, APolygonInsideAPathBracketDrawsNothingAndClipsToItsShape) {
    bitmap.fill(kWhite);
    canvas.beginPath();
    canvas.polygon({{0, 0}, {20, 0}, {0, 20}});
    canvas.endPath();
    EXPECT_EQ(bitmap.pixel(0, 0), kWhite) << "recorded, not drawn";
    // The closed bracket turns into a clip, and the fill over the whole surface then makes its
    // shape visible. The triangle holds points with x + y below 20: (3, 3) sums to 6 and is
    // filled, (15, 15) to 30 and is not.
    ASSERT_TRUE(canvas.clipToPath());
    canvas.setBrushColour(kBlue);
    canvas.fillRect({0, 0, 40, 40});
    EXPECT_EQ(bitmap.pixel(3, 3), kBlue);
    EXPECT_EQ(bitmap.pixel(15, 15), kWhite) << "beyond the diagonal";
}

TEST_F(CanvasState, PointsAreVisibleInsideTheClipAndEverywhereOnceItIsRemoved) {
    canvas.intersectClipRect({10, 10, 20, 20});
    // The clip is set before the transform and stays where it was on the device, while the points
    // asked about are shifted by 5. So (5, 10) is tested at device (10, 10), the first pixel
    // inside, and (15, 10) at (20, 10), the first one past the right edge.
    canvas.setWorldTransform({1, 0, 0, 1, 5, 0});
    struct Case {
        int x, y;
        bool visible;
    } cases[] = {{5, 10, true}, {14, 19, true}, {15, 10, false}, {4, 10, false}, {5, 9, false}};
    for (const Case& c : cases) EXPECT_EQ(canvas.ptVisible(c.x, c.y), c.visible) << c.x << "," << c.y;
    canvas.removeClip();
    // With the clip gone only the surface limits count: x = -5 maps to column 0 and is visible, x
    // = 35 maps to 40 and is not.
    EXPECT_TRUE(canvas.ptVisible(-5, 0));
    EXPECT_FALSE(canvas.ptVisible(35, 0));  // off the surface
    canvas.setBrushColour(kBlue);
    // The shift turns -5 to 35 into the full width, so both opposite corners of the surface must
    // be coloured.
    canvas.fillRect({-5, 0, 35, 40});
    EXPECT_EQ(bitmap.pixel(0, 0), kBlue);
    EXPECT_EQ(bitmap.pixel(39, 39), kBlue);
}

// Transfers go through the painter's own clip: after every order of clip calls it is the
// canvas's, also where a clip is set again as it was before a restore or an exclusion.
TEST(CanvasClip, ThePainterClipsAsTheCanvasAfterEveryOrderOfCalls) {
    const plat::Region left(plat::Rect{0, 0, 20, 40}), right(plat::Rect{20, 0, 40, 40});
    struct Case {
        const char* name;
        // The steps capture nothing, so each lambda converts to a plain function pointer and is
        // handed its canvas and regions when the case runs.
        void (*steps)(plat::Canvas& canvas, const plat::Region& left, const plat::Region& right);
        bool leftDrawn, rightDrawn, edgeDrawn;  // pixels (10, 10), (30, 10) and (2, 10)
    } cases[] = {
        {"set twice", [](plat::Canvas& c, const plat::Region& l, const plat::Region&) {
             c.selectClipRegion(l, plat::rgnCopy);
             c.selectClipRegion(l, plat::rgnCopy);
         }, true, false, true},
        {"set again after a restore", [](plat::Canvas& c, const plat::Region& l, const plat::Region& r) {
             // The restore brings back the right half while the left half was the last region
             // selected. If the second selection were skipped as a repeat, the painter would go on
             // clipping to the right half.
             c.selectClipRegion(r, plat::rgnCopy);
             const int saved = c.saveState();
             c.selectClipRegion(l, plat::rgnCopy);
             c.restoreState(saved);
             c.selectClipRegion(l, plat::rgnCopy);
         }, true, false, true},
        {"set again after an exclusion", [](plat::Canvas& c, const plat::Region& l, const plat::Region&) {
             c.selectClipRegion(l, plat::rgnCopy);
             // The exclusion takes columns 0 to 4 out of the left half. Selecting the same region
             // again must bring them back, which pixel (2, 10) shows; the next case leaves the
             // exclusion in place and expects that pixel to be missing.
             c.excludeClipRect({0, 0, 5, 40});
             c.selectClipRegion(l, plat::rgnCopy);
         }, true, false, true},
        {"excluded", [](plat::Canvas& c, const plat::Region& l, const plat::Region&) {
             c.selectClipRegion(l, plat::rgnCopy);
             c.excludeClipRect({0, 0, 5, 40});
         }, true, false, false},
        {"removed twice", [](plat::Canvas& c, const plat::Region& l, const plat::Region&) {
             c.selectClipRegion(l, plat::rgnCopy);
             c.removeClip();
             // The second removal finds no clip and must leave the whole surface open.
             c.removeClip();
         }, true, true, true},
    };
    plat::Bitmap red(40, 40);
    red.fill(kRed);
    for (const Case& c : cases) {
        plat::Bitmap bitmap(40, 40);
        bitmap.fill(kWhite);
        plat::Canvas canvas(bitmap);
        c.steps(canvas, left, right);
        // The copy covers the whole surface, so the clip alone decides which pixels turn red.
        ASSERT_TRUE(canvas.copyRect({0, 0, 40, 40}, red, {0, 0, 40, 40}, plat::Canvas::srcCopy));
        EXPECT_EQ(bitmap.pixel(10, 10) == kRed, c.leftDrawn) << c.name;
        EXPECT_EQ(bitmap.pixel(30, 10) == kRed, c.rightDrawn) << c.name;
        EXPECT_EQ(bitmap.pixel(2, 10) == kRed, c.edgeDrawn) << c.name;
    }
}

// Each count takes the next points; a count below 0 takes none, one past the end only the
// points there are, and parts of fewer than 2 points draw nothing.
TEST(CanvasPolylines, CountsSplitThePointsIntoPartsCutToThePointsThereAre) {
    struct Case {
        std::vector<int> counts;
        // In the first case -1 takes nothing, 2 takes the upper line and 9 is cut to the two
        // points that remain. In the second, two parts of one point draw nothing but still use up
        // the upper points, so only the lower line appears. With {2} the last two points belong to
        // no part.
        bool top, bottom;  // rows drawn
    } const cases[] = {{{-1, 2, 9}, true, true}, {{1, 1, 2}, false, true}, {{2}, true, false}, {{}, false, false}};
    for (const Case& c : cases) {
        plat::Bitmap bm(10, 7);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(kWhite);
        {
            plat::Canvas canvas(bm);
            canvas.setPen(plat::solidPen(kRed));
            canvas.polyPolyline({{0, 1}, {9, 1}, {0, 5}, {9, 5}}, c.counts);
        }
        for (int x = 1; x < 8; ++x) {
            EXPECT_EQ(bm.pixel(x, 1), c.top ? kRed : kWhite) << c.counts.size() << " counts, x " << x;
            // A line joining the two parts would run from (9, 1) to (0, 5) and cross this row, so
            // it has to stay white.
            EXPECT_EQ(bm.pixel(x, 3), kWhite);
            EXPECT_EQ(bm.pixel(x, 5), c.bottom ? kRed : kWhite) << c.counts.size() << " counts, x " << x;
        }
    }
}

TEST_F(CanvasState, PolylinesInAPathBracketRecordFiguresInsteadOfDrawing) {
    canvas.setWorldTransform({1, 0, 0, 1, 2, 0});
    canvas.beginPath();
    canvas.polyPolyline({{5, 5}, {25, 5}, {25, 25}, {5, 25}, {30, 30}, {35, 30}}, {4, 2});
    canvas.endPath();
    EXPECT_EQ(bitmap.pixel(7, 5), kWhite);
    const auto figures = canvas.flattenedPath();
    // The six points become two figures, of 4 and 2 points, as the counts say.
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].front().x, 7);  // through the transform
    // The path was recorded in device coordinates, so clearing the transform does not move it; it
    // only makes the points asked about below device pixels too.
    canvas.setWorldTransform({});
    ASSERT_TRUE(canvas.clipToPath());  // the open ring closes for clipping
    EXPECT_TRUE(canvas.ptVisible(15, 15));
    // The recorded ring starts at column 7. Without the shift it would start at 5, and this point
    // would lie on its edge.
    EXPECT_FALSE(canvas.ptVisible(5, 15));
}
