/*
 * Draws on a small bitmap through Ttrans and reads back pixels, transforms and modes to check its
 * two kinds of nesting. A move pushes a coordinate change that clear takes off, while clip,
 * saveclip and clipToPath push a canvas state that unclip brings back. Both unwind last in, first
 * out. The return value of clear tells whether there was a move to take off.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "foundation/i_base_trans.h"
#include "platform/bitmap.h"
#include "platform/testing/colours.h"

namespace {

// Where the canvas's world transform puts (x, y).
std::pair<double, double> mapped(const plat::Canvas& canvas, double x, double y) {
    // A point is a row vector here, so m21 carries y into the new x and m12 carries x into the new
    // y.
    const plat::Transform t = canvas.worldTransform();
    return {x * t.m11 + y * t.m21 + t.dx, x * t.m12 + y * t.m22 + t.dy};
}

class Trans : public testing::Test {
protected:
    // Paints a red one-pixel-high bar from (0, 0) to (10, 0) in the current coordinates.
    void redBar() {
        canvas.setBrushColour(kRed);
        canvas.fillRect({0, 0, 10, 1});
    }

    // The bitmap is declared before the canvas because members are built in this order and the
    // canvas is constructed on it.
    plat::Bitmap bitmap{200, 200};
    plat::Canvas canvas{bitmap};
    Ttrans trans;
};

}  // namespace

TEST_F(Trans, AMovedBarLandsAtTheShiftAndClearRestoresIdentity) {
    trans.move(canvas, 100, 50, 0);
    EXPECT_EQ(trans.lastx, 100);
    EXPECT_EQ(trans.lasty, 50);
    redBar();
    // The bar covers x from 100 to 109, as the right edge of a filled rectangle is not painted.
    EXPECT_EQ(bitmap.pixel(100, 50), kRed);
    EXPECT_EQ(bitmap.pixel(109, 50), kRed);
    EXPECT_EQ(bitmap.pixel(110, 50), kWhite);
    EXPECT_EQ(bitmap.pixel(99, 50), kWhite);
    EXPECT_EQ(bitmap.pixel(0, 0), kWhite);
    EXPECT_TRUE(trans.clear());
    EXPECT_EQ(canvas.worldTransform(), plat::Transform{});
    EXPECT_EQ(trans.lastx, 0);
}

TEST_F(Trans, AQuarterTurnMapsTheAxes) {
    // The angle is in radians, and a positive turn takes the x axis onto the downward y axis: (10,
    // 0) lands at (100, 60).
    trans.move(canvas, 100, 50, std::numbers::pi / 2);
    const auto [x1, y1] = mapped(canvas, 10, 0);
    EXPECT_NEAR(x1, 100, 1e-5);
    EXPECT_NEAR(y1, 60, 1e-5);
    const auto [x2, y2] = mapped(canvas, 0, 10);
    EXPECT_NEAR(x2, 90, 1e-5);
    EXPECT_NEAR(y2, 50, 1e-5);
    redBar();  // now runs down from (100, 50)
    // The bar's height of 1 now extends to the left, so it fills column 99 and not column 100.
    EXPECT_EQ(bitmap.pixel(99, 55), kRed);
    EXPECT_EQ(bitmap.pixel(105, 50), kWhite);
    trans.clear();
}

TEST_F(Trans, NestedMovesComposeAndUnwindExactly) {
    const int modeBefore = canvas.graphicsMode();
    // Set to a different mode first, so that the switch to halftone made by the move can be seen.
    canvas.setStretchMode(plat::Canvas::smColorOnColor);
    trans.move(canvas, 100, 50, 0, 1, 2, 3);
    EXPECT_EQ(canvas.graphicsMode(), plat::Canvas::gmAdvanced);
    EXPECT_EQ(canvas.stretchMode(), plat::Canvas::smHalftone);
    const plat::Transform outer = canvas.worldTransform();
    trans.move(canvas, 10, 5, 0);  // in the scaled coordinates of the first move
    // The inner shift applies first, giving (11, 6), then the outer scale of 2 and 3 gives (22,
    // 18), and the outer shift ends at (122, 68).
    const auto [x, y] = mapped(canvas, 1, 1);
    EXPECT_NEAR(x, 100 + 2 * 11, 1e-5);
    EXPECT_NEAR(y, 50 + 3 * 6, 1e-5);
    // The first clear goes back only to the outer move, so the advanced mode must stay until the
    // second one.
    EXPECT_TRUE(trans.clear());
    EXPECT_EQ(canvas.worldTransform(), outer);
    EXPECT_EQ(canvas.graphicsMode(), plat::Canvas::gmAdvanced);
    EXPECT_TRUE(trans.clear());
    EXPECT_EQ(canvas.worldTransform(), plat::Transform{});
    EXPECT_EQ(canvas.graphicsMode(), modeBefore);
    EXPECT_FALSE(trans.clear());
}

TEST_F(Trans, ClearWithNothingPushedResetsTheShift) {
    EXPECT_FALSE(trans.clear());
    trans.move(canvas, 2.5, 3.5, 0);  // halves round to even
    EXPECT_EQ(trans.lastx, 2);
    EXPECT_EQ(trans.lasty, 4);
    trans.clear();
    EXPECT_FALSE(trans.clear());
    EXPECT_EQ(trans.lastx, 0);
    EXPECT_EQ(trans.lasty, 0);
}

TEST_F(Trans, ClipNarrowsPaintingUntilUnclip) {
    trans.clip(canvas, 10, 10, 20, 20);
    canvas.setBrushColour(kRed);
    canvas.fillRect({0, 0, 200, 200});
    EXPECT_EQ(bitmap.pixel(10, 10), kRed);
    // The last two arguments of clip are the far corner, not a size: pixel 19 is painted and 20 is
    // not.
    EXPECT_EQ(bitmap.pixel(19, 19), kRed);
    EXPECT_EQ(bitmap.pixel(20, 20), kWhite);
    EXPECT_EQ(bitmap.pixel(9, 15), kWhite);
    trans.unclip();
    canvas.fillRect({0, 0, 200, 200});
    EXPECT_EQ(bitmap.pixel(150, 150), kRed);
}

TEST_F(Trans, ClipIsInDevicePixelsUnderAMove) {
    trans.move(canvas, 100, 100, 0);
    trans.clip(canvas, 0, 0, 50, 50);
    canvas.setBrushColour(kRed);
    canvas.fillRect({-100, -100, 100, 100});  // covers the device from (0, 0) to (200, 200)
    // If the clip followed the move, it would start at (100, 100) and this pixel would stay white.
    EXPECT_EQ(bitmap.pixel(49, 49), kRed);
    EXPECT_EQ(bitmap.pixel(50, 50), kWhite);
    trans.unclip();
    trans.clear();
}

TEST_F(Trans, UnclipRestoresTheTransformOfItsMoment) {
    trans.saveclip(canvas);
    trans.move(canvas, 30, 40, 0);
    // No clear is called: the saved state alone brings back the transform and the mode from before
    // the move.
    trans.unclip();
    EXPECT_EQ(canvas.worldTransform(), plat::Transform{});
    EXPECT_EQ(canvas.graphicsMode(), plat::Canvas::gmCompatible);
}

TEST_F(Trans, ClipToPathClipsToTheTextOutline) {
    canvas.setFontHeight(-120);
    canvas.beginPath();
    canvas.textOut(10, 10, "I");
    canvas.endPath();
    // Asserted, because without a clip the pixel counts below would mean nothing.
    ASSERT_TRUE(trans.clipToPath(canvas));
    canvas.setBrushColour(kRed);
    canvas.fillRect({0, 0, 200, 200});
    int red = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) red += bitmap.pixel(x, y) == kRed;
    // The count must lie between 0 and 10000, a quarter of the bitmap, so the clip is neither
    // empty nor the whole surface.
    EXPECT_GT(red, 0);
    EXPECT_LT(red, 200 * 200 / 4);
    EXPECT_EQ(bitmap.pixel(199, 199), kWhite);
    trans.unclip();
    canvas.fillRect({0, 0, 200, 200});
    EXPECT_EQ(bitmap.pixel(199, 199), kRed);
}

TEST_F(Trans, ClipToPathWithoutAPathFailsAndLeavesTheStack) {
    EXPECT_FALSE(trans.clipToPath(canvas));
    trans.saveclip(canvas);
    trans.move(canvas, 5, 5, 0);
    // A failed call must push nothing. Otherwise the unclip below would take off an entry made
    // after the move, and the shift by 5 would remain.
    EXPECT_FALSE(trans.clipToPath(canvas));
    trans.unclip();  // the saveclip's state: pushed before the move
    EXPECT_EQ(canvas.worldTransform(), plat::Transform{});
}

TEST_F(Trans, ClipToPathOutsideKeepsTheClipAndPairsWithUnclip) {
    canvas.beginPath();
    canvas.textOut(10, 10, "I");
    canvas.endPath();
    // With true the far corner stays paintable, yet a state is still pushed, so the caller owes an
    // unclip as after a normal clip.
    EXPECT_TRUE(trans.clipToPath(canvas, true));
    canvas.setBrushColour(kRed);
    canvas.fillRect({0, 0, 200, 200});
    EXPECT_EQ(bitmap.pixel(199, 199), kRed);
    trans.move(canvas, 7, 7, 0);
    trans.unclip();
    EXPECT_EQ(canvas.worldTransform(), plat::Transform{});
}

TEST_F(Trans, UnclipWithNothingPushedDoesNothing) {
    trans.move(canvas, 5, 6, 0);
    const plat::Transform before = canvas.worldTransform();
    trans.unclip();
    EXPECT_EQ(canvas.worldTransform(), before);
    EXPECT_EQ(canvas.graphicsMode(), plat::Canvas::gmAdvanced);
}

TEST_F(Trans, TheClipStackMixesSurfaces) {
    plat::Bitmap other(50, 50);
    plat::Canvas otherCanvas(other);
    trans.clip(canvas, 0, 0, 10, 10);
    trans.clip(otherCanvas, 0, 0, 5, 5);
    // unclip takes no canvas: each entry belongs to the surface it was made on, and the newest
    // one, for otherCanvas, goes first.
    trans.unclip();
    otherCanvas.setBrushColour(kRed);
    otherCanvas.fillRect({0, 0, 50, 50});
    EXPECT_EQ(other.pixel(40, 40), kRed);
    canvas.setBrushColour(kRed);
    canvas.fillRect({0, 0, 200, 200});
    EXPECT_EQ(bitmap.pixel(40, 40), kWhite);  // still clipped
    trans.unclip();
}
