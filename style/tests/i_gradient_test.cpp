// Gradients in boxes and triangles, their vertex colours and the mixed-colour fallback.
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/colours.h"
#include "style/i_gradient.h"

namespace {

// The marker colour makes a pixel that was never written distinguishable from one that was
// painted.
plat::Bitmap blank(int width, int height) {
    plat::Bitmap bm(width, height);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.fill(kUntouched);
    return bm;
}

// Counted outside the function because the fill routine is held as a plain function pointer, which
// cannot carry state. A test sets it to 0 before use.
int calls = 0;
int countingFill(plat::Canvas& canvas, const TRIVERTEX* v, std::uint32_t n, const void* mesh, std::uint32_t m,
                 std::uint32_t mode) {
    ++calls;
    return gradientFill(canvas, v, n, mesh, m, mode);
}

}  // namespace

// A channel is 16 bits wide with the colour's byte in the upper half. Red is the lowest byte of
// the colour: 0x804020 gives red 0x2000, green 0x4000 and blue 0x8000.
TEST(Gradient, VertexChannelsCarryEachByteHigh) {
    struct Case {
        TColor colour;
        std::uint16_t red, green, blue;
    };
    for (const Case& c : {Case{0x000000, 0, 0, 0}, Case{0x0000FF, 0xFF00, 0, 0}, Case{0x804020, 0x2000, 0x4000, 0x8000},
                          Case{kWhite, 0xFF00, 0xFF00, 0xFF00}}) {
        const TRIVERTEX v = Tgradient::vertex(3, 4, c.colour);
        EXPECT_EQ(v.red, c.red) << c.colour;
        EXPECT_EQ(v.green, c.green) << c.colour;
        EXPECT_EQ(v.blue, c.blue) << c.colour;
        EXPECT_EQ(v.alpha, 0xFF00);
    }
}

TEST(Gradient, AVerticalBoxRunsFromTopColourTowardBottomColour) {
    plat::Bitmap bm = blank(6, 4);
    {
        plat::Canvas canvas(bm);
        Tgradient().gradBox(canvas, {1, 0, 5, 4}, 0x000000, kWhite);
    }
    // Row i of 4 takes i / 4 of the way: 0, 0x3F, 0x7F, 0xBF.
    for (int y = 0; y < 4; ++y) {
        // The division comes before the shift, as the channel is 16 bits: row 1 is 0xFF00 / 4 =
        // 0x3FC0, which shows as 0x3F. The bottom colour itself is not reached within the box.
        const int v = (0xFF00 * y / 4) >> 8;
        EXPECT_EQ(bm.pixel(2, y), v | v << 8 | v << 16) << y;
        EXPECT_EQ(bm.pixel(0, y), kUntouched);
        EXPECT_EQ(bm.pixel(5, y), kUntouched);
    }
}

TEST(Gradient, AHorizontalBoxRunsFromLeftColourTowardRightColour) {
    plat::Bitmap bm = blank(4, 2);
    {
        plat::Canvas canvas(bm);
        Tgradient().gradBoxH(canvas, {0, 0, 4, 2}, 0x0000FF, 0xFF0000);
    }
    EXPECT_EQ(bm.pixel(0, 1), 0x0000FF);
    EXPECT_EQ(bm.pixel(2, 1), 0x7F | 0x7F << 16);  // half way: 0x7F80 each
}

// A null routine leaves only the fallback, one flat colour half way between the two given: black
// and white give 0x80 in each channel. The pixels read lie beyond the triangle's slanting side, so
// they show the boxes alone.
TEST(Gradient, WithoutTheRoutineBoxesGetTheMixedColour) {
    plat::Bitmap bm = blank(4, 4);
    {
        plat::Canvas canvas(bm);
        Tgradient g;
        g.pt = nullptr;
        g.gradBox(canvas, {0, 0, 4, 2}, 0x000000, kWhite);
        g.gradBoxH(canvas, {0, 2, 4, 4}, 0x0000FF, 0x000000);
        g.GradientTriangle(canvas, 0, 0, kWhite, 4, 0, kWhite, 0, 4, kWhite);
    }
    EXPECT_EQ(bm.pixel(3, 1), 0x808080);
    EXPECT_EQ(bm.pixel(3, 3), 0x000080);
}

// The two directions differ: a box without height returns early in gradBox, while gradBoxH passes
// it on. Neither leaves a pixel.
TEST(Gradient, AFlatBoxDrawsNothingVerticallyButStillCallsTheRoutineHorizontally) {
    plat::Bitmap bm = blank(4, 4);
    plat::Canvas canvas(bm);
    Tgradient g;
    g.pt = &countingFill;
    calls = 0;
    g.gradBox(canvas, {0, 2, 4, 2}, 0, kWhite);
    EXPECT_EQ(calls, 0);
    g.gradBoxH(canvas, {0, 2, 4, 2}, 0, kWhite);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bm.pixel(1, 2), kUntouched);
}

TEST(Gradient, TheClipRegionCutsTheFill) {
    plat::Bitmap bm = blank(8, 8);
    {
        plat::Canvas canvas(bm);
        canvas.intersectClipRect({2, 2, 6, 6});
        // Both ends are white, so the expected colour does not depend on the row and only the clip
        // matters.
        Tgradient().gradBox(canvas, {0, 0, 8, 8}, kWhite, kWhite);
    }
    EXPECT_EQ(bm.pixel(1, 1), kUntouched);
    EXPECT_EQ(bm.pixel(3, 3), kWhite);
    EXPECT_EQ(bm.pixel(6, 6), kUntouched);
}

TEST(Gradient, ATriangleBlendsItsCornerColoursInsideAndLeavesTheRest) {
    plat::Bitmap bm = blank(40, 40);
    {
        plat::Canvas canvas(bm);
        Tgradient g;
        g.GradientTriangle(canvas, 0, 0, 0x0000FF, 40, 0, 0x00FF00, 0, 40, 0xFF0000);
        // The working lists must be empty again after a triangle, so that the next one does not
        // start with old corners.
        EXPECT_TRUE(g.corners.empty());
        EXPECT_TRUE(g.tri.empty());
    }
    const int nearRed = bm.pixel(0, 0);
    EXPECT_GT(nearRed & 0xFF, 0xF0);
    // 38 of 40 steps along the side, the corner's colour is at about 0.95 * 255 = 242, above 0xE0
    // (224). (35, 35) lies beyond the side where x + y is 40.
    EXPECT_GT((bm.pixel(38, 0) >> 8) & 0xFF, 0xE0);
    EXPECT_GT((bm.pixel(0, 38) >> 16) & 0xFF, 0xE0);
    EXPECT_EQ(bm.pixel(35, 35), kUntouched);
}
