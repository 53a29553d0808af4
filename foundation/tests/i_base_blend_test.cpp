/*
 * Checks the pixels Tblend leaves behind when it tints rectangles and polygons, blends through
 * masks, feathers edges and maps bitmaps onto parallelograms, along with the strips, palettes and
 * regions it computes. The fixture tests typically fill a small bitmap, call the blend on its
 * canvas and read single pixels back, so the fill has to come before the call. The BlendPolygons
 * tests compare two whole images instead: a reused blend against a fresh one, and PathClippedTint
 * against a reference tint drawn through a path clip. Colour values hold blue in the high byte,
 * then green, then red in the low byte. A percent becomes an alpha out of 255 with halves rounded
 * to even, so 50 percent is alpha 128, and the rest left over is 127.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/path_tint_reference.h"
#include "platform/testing/colours.h"

namespace {

// GoogleTest builds a new fixture for each test, so neither the blend's state nor the pixels carry
// over from one TEST_F to the next.
class Blend : public testing::Test {
protected:
    Tblend blend;
    // Declared before the canvas because members are constructed in that order and the canvas is
    // built on this bitmap.
    plat::Bitmap bitmap{40, 40};
    plat::Canvas canvas{bitmap};
};

}  // namespace

TEST_F(Blend, ABasicTintAtZeroLeavesTheSurfaceAndAtHundredPaintsTheColour) {
    bitmap.fill(kWhite);
    blend.Tint(canvas, plat::Rect{0, 0, 10, 10}, kRed, 0);
    EXPECT_EQ(bitmap.pixel(5, 5), kWhite);
    // Corners given in reverse cover the same area as the ordered rectangle {0, 0, 10, 10}. The
    // right and bottom stay exclusive after the swap: (9, 9) is painted and (10, 10) is not.
    blend.Tint(canvas, plat::Rect{10, 10, 0, 0}, kRed, 100);  // given the wrong way round
    EXPECT_EQ(bitmap.pixel(0, 0), kRed);
    EXPECT_EQ(bitmap.pixel(9, 9), kRed);
    EXPECT_EQ(bitmap.pixel(10, 10), kWhite);
    blend.Tint(canvas, plat::Rect{20, 20, 20, 30}, kRed, 100);  // zero width
    EXPECT_EQ(bitmap.pixel(20, 25), kWhite);
}

TEST_F(Blend, ATintMixesTheColourByThePercent) {
    bitmap.fill(kWhite);
    // White keeps 255 - 102 = 153 of each channel under black, which is 0x99.
    blend.Tint(canvas, plat::Rect{0, 0, 10, 10}, kBlack, 40);  // alpha 102 of 255
    EXPECT_EQ(bitmap.pixel(3, 3), 0x999999);
}

TEST_F(Blend, TintsOneAfterAnotherEachTakeTheirOwnColour) {
    struct Case {
        TColor colour;
        int percent, expected;
    };
    // The order matters, since one blend draws all five: the colour changes at the same percent,
    // then the percent at the same colour, then both go back to the first case. A colour or alpha
    // kept from the call before would show here. Blue at 40 percent over white keeps blue at 255
    // and lowers the other two channels to 153, giving 0xFF9999.
    const Case cases[] = {{kRed, 100, kRed}, {kBlue, 100, kBlue}, {kBlue, 40, 0xFF9999}, {kRed, 100, kRed},
                          {kBlack, 40, 0x999999}};
    int x = 0;
    for (const Case& c : cases) {
        bitmap.fill(kWhite);
        blend.Tint(canvas, plat::Rect{x, 0, x + 5, 5}, c.colour, c.percent);
        EXPECT_EQ(bitmap.pixel(x + 2, 2), c.expected) << x;
        EXPECT_EQ(bitmap.pixel(x + 5, 2), kWhite) << x;
        // Each tint is 5 wide and the next starts 6 further on, so the same blend also has to
        // follow a changing position.
        x += 6;
    }
}

TEST_F(Blend, ATintLargerThanItsTileIsEvenEverywhere) {
    // Both pixel formats are run because the tint has to come out even on surfaces with and
    // without a fourth byte per pixel.
    for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit}) {
        plat::Bitmap large(460, 330);
        large.setPixelFormat(format);
        large.fill(kWhite);
        plat::Canvas surface(large);
        // An area of 450 by 318 starting away from the origin, so a seam or a shifted join between
        // repeated pieces would fall inside the pixels compared below.
        blend.Tint(surface, plat::Rect{5, 7, 455, 325}, kBlack, 40);
        const int first = large.pixel(5, 7);
        // Red equals blue, so the result is still a grey. The level itself is only held to within
        // 1 of 0x99, but the pixels must all equal the first one exactly.
        EXPECT_EQ(first & 0xFF, first >> 16);
        EXPECT_NEAR(first & 0xFF, 0x99, 1);  // the surface's own rounding
        int even = 0;
        for (int y = 7; y < 325; ++y)
            for (int x = 5; x < 455; ++x) even += large.pixel(x, y) == first;
        // 455 - 5 columns by 325 - 7 rows: a single pixel that differs from the first makes the
        // count fall short.
        EXPECT_EQ(even, 450 * 318);
        EXPECT_EQ(large.pixel(4, 100), kWhite);
        EXPECT_EQ(large.pixel(455, 100), kWhite);
        EXPECT_EQ(large.pixel(100, 325), kWhite);
    }
}

TEST_F(Blend, ATintReachingFarPastTheSurfaceGivesTheTintOfItsPartOnTheSurface) {
    // 2097152, far beyond the 300 by 220 surface in every direction even after the largest shift
    // of 5000.
    constexpr int far = 1 << 21;
    const struct {
        TColor colour;
        double dx, dy;
    } cases[] = {{kBlack, 0, 0}, {kBlack, -150, 37}, {kBlack, 5000, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour << " " << c.dx << " " << c.dy);
        std::vector<TColor> pixels[2];
        for (int pass = 0; pass < 2; ++pass) {
            plat::Bitmap surface(300, 220);
            surface.fill(0x336699);
            // One pixel unlike the rest, so that a grey fade that misplaces its pixels does not
            // pass on an even surface.
            surface.setPixel(7, 9, kBlack);
            plat::Canvas on(surface);
            on.setWorldTransform({1, 0, 0, 1, c.dx, c.dy});
            // The logical point that lands on the surface's corner is the offset negated. With dx
            // = -150 and dy = 37 the visible part is {150, -37, 450, 183}, which the transform
            // moves to {0, 0, 300, 220}.
            const int left = static_cast<int>(-c.dx), top = static_cast<int>(-c.dy);
            const plat::Rect part{std::max(left, -far), std::max(top, -far), left + 300, top + 220};
            // A new blend for each pass, so that the second cannot profit from work surfaces the
            // first one left.
            Tblend own;
            own.Tint(on, pass == 0 ? plat::Rect{-far, -far, far, far} : part, c.colour, 40);
            for (int y = 0; y < 220; ++y)
                for (int x = 0; x < 300; ++x) pixels[pass].push_back(surface.pixel(x, y));
        }
        EXPECT_EQ(pixels[0], pixels[1]);
    }
}

TEST_F(Blend, TheGreyFadeKeepsWhiteAndRoundsHalvesToEven) {
    bitmap.fill(kWhite);
    bitmap.setPixel(2, 2, kBlack);
    bitmap.setPixel(4, 4, kBlack);  // the right and bottom edge are faded too
    bitmap.setPixel(3, 3, 0x306090);
    // The colour -1 fades toward white through grey: a pixel becomes its grey plus the percent of
    // the distance from there to 255. Unlike a coloured tint, the fade includes the right and
    // bottom coordinates of the rectangle, so (4, 4) changes as well.
    blend.Tint(canvas, plat::Rect{0, 0, 4, 4}, -1, 50);
    EXPECT_EQ(bitmap.pixel(0, 0), kWhite);
    EXPECT_EQ(bitmap.pixel(2, 2), 0x808080);  // 127.5 rounds to 128
    EXPECT_EQ(bitmap.pixel(4, 4), 0x808080);
    EXPECT_EQ(bitmap.pixel(3, 3), 0xB0B0B0);  // (48 + 96 + 144) div 3 = 96, + round(79.5)
    EXPECT_EQ(bitmap.pixel(5, 5), kWhite);
}

TEST_F(Blend, PercentagesOutOfRangeBlendAsTheirSizeUpToHundred) {
    plat::Bitmap source(40, 40);
    source.fill(kWhite);
    const plat::Canvas from(source);
    struct Case {
        int percent;
        // The sign is dropped and the size capped at 100, so -30 blends as 30 and -150 as a full
        // copy. Over black, white at alpha 76 gives 0x4C in each channel.
        TColor expected;
    } const cases[] = {{150, kWhite}, {-30, 0x4C4C4C}, {30, 0x4C4C4C}, {-150, kWhite}};  // 30 %: alpha 76.5 rounds to 76
    for (const Case& c : cases) {
        bitmap.fill(kBlack);
        EXPECT_TRUE(blend.PercentBlend(canvas, from, 10, 10, c.percent));
        EXPECT_EQ(bitmap.pixel(5, 5), c.expected) << c.percent;
        EXPECT_EQ(bitmap.pixel(15, 15), kBlack);
    }
}

TEST_F(Blend, WideTransfersSplitIntoStripsWithSourceColumnsByTruncation) {
    // A strip pairs a start and width in the target with a start and width in the source. The
    // first strip here is 5000 columns by 1000 rows, or 5000000 pixels, and the second takes the
    // rest.
    EXPECT_EQ(blend.strips(6000, 1000, 6000), (std::vector<Tstrip>{{0, 5000, 0, 5000}, {5000, 1000, 5000, 1000}}));
    // The source is cut in proportion and truncated: 5000 * 7 / 6000 = 5.83 gives 5 columns. The
    // last strip takes the remaining 2, so the source widths still add up to 7.
    EXPECT_EQ(blend.strips(6000, 1000, 7), (std::vector<Tstrip>{{0, 5000, 0, 5}, {5000, 1000, 5, 2}}));
    EXPECT_TRUE(blend.strips(6000, 0, 6000).empty());
    // One column of 6000000 rows is already more than the 5000000 pixels of the strip above, so
    // the division would give a width of 0. The minimum of one column keeps the splitting moving
    // forward.
    EXPECT_EQ(blend.strips(3, 6000000, 3).size(), 3u);  // at least one column a strip
}

TEST_F(Blend, AStripedStretchKeepsEachSourceColumnInPlace) {
    plat::Bitmap wide(6000, 1000);
    plat::Canvas target(wide);
    plat::Bitmap source(6, 1);
    // Each source column becomes 1000 target columns. The single blue one therefore starts at
    // column 5000, exactly where the second strip begins, and a source start that is off by one
    // would show at that join.
    for (int x = 0; x < 6; ++x) source.setPixel(x, 0, x < 5 ? kRed : kBlue);
    const plat::Canvas from(source);
    EXPECT_TRUE(blend.StretchBlt(target, 0, 0, 6000, 1000, from, 0, 0, 6, 1, plat::Canvas::srcCopy,
                                 plat::Canvas::smColorOnColor));
    EXPECT_EQ(wide.pixel(4999, 999), kRed);
    EXPECT_EQ(wide.pixel(5000, 0), kBlue);
    EXPECT_EQ(wide.pixel(5999, 500), kBlue);
}

TEST_F(Blend, AMaskedTintShowsWhereTheMaskIsBlackOrInvertedWhite) {
    plat::Bitmap mask(40, 40);
    mask.fill(kWhite);
    mask.setPixel(1, 1, kBlack);
    for (bool invert : {false, true}) {
        bitmap.fill(kWhite);
        // Without inversion the tint shows where the mask is black, so only (1, 1) turns red.
        // Inversion swaps the two and tints the rest of the rectangle.
        blend.Tint(canvas, plat::Rect{0, 0, 4, 4}, kRed, 100, &mask, invert);
        EXPECT_EQ(bitmap.pixel(1, 1), invert ? kWhite : kRed) << invert;
        EXPECT_EQ(bitmap.pixel(2, 2), invert ? kRed : kWhite) << invert;
        EXPECT_EQ(bitmap.pixel(5, 5), kWhite);
    }
    // The mask read from another corner.
    bitmap.fill(kWhite);
    // Gives the part of the mask that is laid over the target rectangle: mask pixel (1, 1) falls
    // on (10, 10) and the white (2, 2) on (11, 11).
    const plat::Rect maskBox{1, 1, 5, 5};
    blend.Tint(canvas, plat::Rect{10, 10, 14, 14}, kRed, 100, &mask, false, &maskBox);
    EXPECT_EQ(bitmap.pixel(10, 10), kRed);
    EXPECT_EQ(bitmap.pixel(11, 11), kWhite);
}

TEST_F(Blend, TheTintAtTheOriginShowsWhereTheMaskIsWhite) {
    plat::Bitmap mask(4, 4);
    mask.fill(kBlack);
    mask.setPixel(1, 1, kWhite);
    bitmap.fill(kWhite);
    // This overload takes a width and height from the origin and reads its mask the other way
    // round from the rectangle overload: white shows the tint and black holds it back. Moving a
    // call from one to the other needs the inversion changed too.
    blend.Tint(canvas, 4, 4, kBlue, 100, &mask);
    EXPECT_EQ(bitmap.pixel(1, 1), kBlue);
    EXPECT_EQ(bitmap.pixel(2, 2), kWhite);
}

TEST_F(Blend, AMaskedBlendShowsWhereTheMaskIsWhite) {
    plat::Bitmap source(40, 40);
    source.fill(kRed);
    const plat::Canvas from(source);
    plat::Bitmap mask(40, 40);
    mask.fill(kBlack);
    mask.setPixel(2, 2, kWhite);
    for (bool invert : {false, true}) {
        bitmap.fill(kBlue);
        // PercentBlend shows the source where the mask is white, as the tint at the origin does
        // and the rectangle tint does not.
        blend.PercentBlend(canvas, from, 4, 4, 100, &mask, invert);
        EXPECT_EQ(bitmap.pixel(2, 2), invert ? kBlue : kRed) << invert;
        EXPECT_EQ(bitmap.pixel(1, 1), invert ? kRed : kBlue) << invert;
        EXPECT_EQ(bitmap.pixel(8, 8), kBlue);
    }
    bitmap.fill(kBlack);
    source.fill(kWhite);
    blend.PercentBlend(canvas, from, 4, 4, 50, &mask, false);
    // 50 percent of 255 is 127.5, which rounds to alpha 128, so white over black gives 0x80.
    EXPECT_EQ(bitmap.pixel(2, 2), 0x808080);
    EXPECT_EQ(bitmap.pixel(1, 1), kBlack);
}

TEST_F(Blend, TheGreyscaleBlendLaysGreys) {
    plat::Bitmap source(40, 40);
    source.fill(0x306090);
    const plat::Canvas from(source);
    bitmap.fill(kBlack);
    // The last argument asks for greys. Each one is the plain mean of the channels: (144 + 96 +
    // 48) / 3 = 96, or 0x60, with no weighting by brightness.
    blend.PercentBlend(canvas, from, plat::Rect{0, 0, 4, 4}, 100, nullptr, false, true);
    EXPECT_EQ(bitmap.pixel(1, 1), 0x606060);
}

TEST_F(Blend, TheDrawingBlendLaysWhatTheEventDraws) {
    bitmap.fill(kBlack);
    // The callback draws on a canvas the blend hands it. (7, 7) lies inside the 10 by 10 area but
    // outside what the callback fills, and has to keep its black even at 100 percent.
    blend.PercentBlend(canvas, 10, 10, 100, [](plat::Canvas& c) {
        c.setBrushColour(kRed);
        c.fillRect({0, 0, 5, 5});
    });
    EXPECT_EQ(bitmap.pixel(2, 2), kRed);
    EXPECT_EQ(bitmap.pixel(7, 7), kBlack);
}

TEST_F(Blend, WhiteIsTransparentInMaskedDrawing) {
    plat::Bitmap bm(2, 1);
    bm.setPixel(0, 0, kWhite);
    bm.setPixel(1, 0, kRed);
    bitmap.fill(kBlue);
    EXPECT_TRUE(blend.WhiteMaskDraw(canvas, plat::Rect{5, 5, 7, 6}, bm));
    EXPECT_EQ(bitmap.pixel(5, 5), kBlue);
    EXPECT_EQ(bitmap.pixel(6, 5), kRed);
    // Red with the green byte added is yellow, 0x00FFFF. With the last argument set, the drawn
    // pixels are combined with this brush colour by AND, and white still counts as transparent.
    canvas.setBrushColour(0x00FF00 | kRed);
    bitmap.fill(kBlue);
    EXPECT_TRUE(blend.WhiteMaskDraw(canvas, plat::Rect{5, 5, 7, 6}, bm, true));
    EXPECT_EQ(bitmap.pixel(5, 5), kBlue);
    EXPECT_EQ(bitmap.pixel(6, 5), kRed);  // red AND yellow
    // Here the transparent colour is passed in. Red is left out and the white pixel, which
    // WhiteMaskDraw would skip, is drawn.
    EXPECT_TRUE(blend.ColourMaskDraw(canvas, plat::Rect{0, 0, 2, 1}, bm, kRed));
    EXPECT_EQ(bitmap.pixel(0, 0), kWhite);
    EXPECT_EQ(bitmap.pixel(1, 0), kBlue);
}

TEST_F(Blend, MonoAsColourPaintsWhereTheMonoIsBlack) {
    plat::Bitmap mono(40, 40);
    mono.fill(kWhite);
    mono.setPixel(3, 3, kBlack);
    bitmap.fill(kWhite);
    // The mono bitmap is read at the canvas's own coordinates, not from the rectangle's corner:
    // its black pixel (3, 3) paints (3, 3), although the rectangle starts at (2, 2).
    blend.MonoAsColour(canvas, plat::Rect{2, 2, 6, 6}, kRed, mono);
    EXPECT_EQ(bitmap.pixel(3, 3), kRed);
    EXPECT_EQ(bitmap.pixel(4, 4), kWhite);
}

TEST_F(Blend, TextureMovesTowardTheColourByTheGrey) {
    plat::Bitmap target(10, 10);
    target.fill(kBlack);
    plat::Bitmap grey(2, 1);
    grey.setPixel(0, 0, 0x808080);
    grey.setPixel(1, 0, kBlack);
    blend.Texture(target, grey, kWhite, 50, 3, 3, 5, 5);
    EXPECT_EQ(target.pixel(3, 3), 0x404040);  // 255 * 128 / 256 * 0.5 = 63.75
    EXPECT_EQ(target.pixel(4, 3), kBlack);    // a grey of 0 leaves the pixel
    EXPECT_EQ(target.pixel(3, 4), kBlack);    // below the grey bitmap
    // The same texture through a canvas has to give the same pixels as the bitmap overload above.
    bitmap.fill(kBlack);
    blend.Texture(canvas, grey, kWhite, 50, 3, 3, 5, 5);
    EXPECT_EQ(bitmap.pixel(3, 3), 0x404040);
    EXPECT_EQ(bitmap.pixel(4, 3), kBlack);
}

TEST_F(Blend, TintPaletteRunsFromTheBlackColourToWhite) {
    // Entry i keeps a channel that starts at 255 and raises one that starts at 0 to i, so entry
    // 128 holds red 255 with green and blue at 128.
    const Tpalette palette = blend.tintPalette(255, 0, 0);
    EXPECT_EQ(palette[0], kRed);
    EXPECT_EQ(palette[255], kWhite);
    EXPECT_EQ(palette[128], 0x808000 | kRed);
    const Tpalette grey = blend.graypalette();
    EXPECT_EQ(grey[0], kBlack);
    EXPECT_EQ(grey[77], 0x4D4D4D);
}

TEST_F(Blend, ColourToMonoWhitensTheColour) {
    plat::Bitmap colour(2, 1), mono;
    colour.setPixel(0, 0, kRed);
    colour.setPixel(1, 0, kBlue);
    // The mono bitmap comes in without a size and takes that of the colour bitmap. Pixels equal to
    // the given colour turn white and the others black.
    blend.ColourToMono(colour, mono, kRed);
    EXPECT_EQ(mono.width(), 2);
    EXPECT_EQ(mono.pixel(0, 0), kWhite);
    EXPECT_EQ(mono.pixel(1, 0), kBlack);
}

TEST_F(Blend, MaskToRgnMakesARectanglePerRun) {
    plat::Bitmap mono(8, 2);
    mono.fill(kBlack);
    for (int x = 0; x < 4; ++x) mono.setPixel(x, 1, kWhite);
    mono.setPixel(7, 0, kWhite);  // a run that ends at the row's end
    // Rectangles come row by row from the top, with right and bottom exclusive. White pixels form
    // the runs: one pixel in row 0 and four in row 1.
    EXPECT_EQ(blend.MaskToRgn(mono, false), (std::vector<plat::Rect>{{7, 0, 8, 1}, {0, 1, 4, 2}}));
    // With the flag set, right and bottom grow by one, so a rectangle may reach past the bitmap:
    // the first one ends at 9 on a mask 8 wide.
    EXPECT_EQ(blend.MaskToRgn(mono, true), (std::vector<plat::Rect>{{7, 0, 9, 2}, {0, 1, 5, 3}}));
    mono.fill(kBlack);
    EXPECT_TRUE(blend.MaskToRgn(mono, false).empty());
}

namespace {

// The ring is closed by repeating its first point, so a square takes five points.
const std::vector<plat::Point> kSquare{{5, 5}, {30, 5}, {30, 30}, {5, 30}, {5, 5}};
// The number of points in each ring, in the order the rings lie in the point list.
const std::vector<int> kOneRing{5};
const plat::Rect kAll{0, 0, 40, 40};

}  // namespace

TEST_F(Blend, APolygonTintNeedsMoreThanThreePointsAndRings) {
    bitmap.fill(kWhite);
    // Three points are refused even though they describe a triangle that holds the pixels checked
    // below. A closed triangle has four, because its first point is repeated.
    blend.Tint(canvas, kAll, {{5, 5}, {30, 5}, {5, 30}}, {3}, kRed, 100);
    // An empty ring list draws nothing here, whereas FeatherEdge takes it as one ring of all the
    // points.
    blend.Tint(canvas, kAll, kSquare, {}, kRed, 100);
    for (int x : {6, 10, 17}) EXPECT_EQ(bitmap.pixel(x, 8), kWhite) << x;
}

TEST_F(Blend, APolygonTintWithoutEdgeTintsTheInsideWithinTheBox) {
    bitmap.fill(kWhite);
    // Black at alpha 128 over white leaves 255 - 128 = 127, or 0x7F. The box cuts the polygon at
    // column 20, so only its left part is tinted.
    blend.Tint(canvas, plat::Rect{0, 0, 20, 40}, kSquare, kOneRing, kBlack, 50);
    EXPECT_EQ(bitmap.pixel(10, 17), 0x7F7F7F);
    EXPECT_EQ(bitmap.pixel(2, 17), kWhite);   // outside the polygon
    EXPECT_EQ(bitmap.pixel(25, 17), kWhite);  // outside the box
    bitmap.fill(kWhite);
    blend.Tint(canvas, kAll, kSquare, kOneRing, kRed, kBlue, 1, false, 100);  // e = 0: no edge
    EXPECT_EQ(bitmap.pixel(6, 17), kRed);
    EXPECT_EQ(bitmap.pixel(35, 17), kWhite);
}

TEST_F(Blend, APolygonTintCoversThePixelsThePainterFillsAndOutlines) {
    // Slanted edges, where the painter's rounding decides the pixels along them, and a box
    // that does not start at the origin.
    const std::vector<plat::Point> kite{{21, 3}, {37, 17}, {24, 36}, {4, 22}, {21, 3}};
    plat::Bitmap painted(40, 40);
    painted.fill(kWhite);
    {
        plat::Canvas painter(painted);
        painter.setWorldTransform({1, 0, 0, 1, 3, 2});  // the painter's own path, not the direct fill
        std::vector<plat::Point> moved;
        // The points are moved back by the same 3 and 2 that the transform adds, so the reference
        // lands on the kite's own pixels.
        for (const plat::Point& p : kite) moved.push_back({p.x - 3, p.y - 2});
        painter.setBrushColour(kRed);
        painter.setPen(plat::solidPen(kRed));
        // Filled and outlined in the same red: the tint has to cover the pixels the pen touches as
        // well as those the brush fills.
        Tos::polygon(painter, moved, {5});
    }
    // The whole square, and a box that ends at the kite's last column and row.
    for (const plat::Rect& box : {kAll, plat::Rect{0, 0, 37, 36}}) {
        bitmap.fill(kWhite);
        blend.Tint(canvas, box, kite, {5}, kRed, 100);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // Right and bottom are exclusive. For the smaller box, pixels in column 37 and row
                // 36 must stay white even where the reference outline reaches them.
                const bool inside = x < box.right && y < box.bottom;
                ASSERT_EQ(bitmap.pixel(x, y), inside ? painted.pixel(x, y) : kWhite) << box.right << ": " << x << ", " << y;
            }
    }
}

TEST_F(Blend, APolygonEdgeIsABandInsideTheOutline) {
    bitmap.fill(kWhite);
    // Half of the width of 8 falls inside the outline, so the band covers the four columns 5 to 8
    // and the fill has taken over by column 10.
    blend.Tint(canvas, kAll, kSquare, kOneRing, kBlue, kRed, 8, false, 100);
    EXPECT_EQ(bitmap.pixel(5, 17), kRed);
    EXPECT_EQ(bitmap.pixel(8, 17), kRed);
    EXPECT_EQ(bitmap.pixel(10, 17), kBlue);
    EXPECT_EQ(bitmap.pixel(3, 17), kWhite);  // the outer half of the pen is cut away
    EXPECT_EQ(bitmap.pixel(17, 28), kRed);
}

TEST_F(Blend, AGradedEdgeFadesFromTheEdgeColourIntoTheFill) {
    bitmap.fill(kWhite);
    blend.Tint(canvas, kAll, kSquare, kOneRing, kBlue, kRed, 8, true, 100);
    EXPECT_EQ(bitmap.pixel(5, 17), kRed);
    // Column 8 lies 3 of the band's 4 pixels in from the outline at 5, so the colour has gone 75
    // percent of the way from the edge to the fill.
    EXPECT_EQ(bitmap.pixel(8, 17), Tos::FadeColour(kRed, kBlue, 75));
    EXPECT_EQ(bitmap.pixel(10, 17), kBlue);
}

TEST_F(Blend, ATransparentPolygonTintDrawsItsEdgeOnly) {
    bitmap.fill(kGreen);
    // For a polygon -1 means no fill, not the grey fade it selects for a rectangle. Although
    // grading is asked for there is no colour to fade into, and the band keeps the plain edge
    // colour.
    blend.Tint(canvas, kAll, kSquare, kOneRing, -1, kRed, 8, true, 100);
    EXPECT_EQ(bitmap.pixel(6, 17), kRed);
    EXPECT_EQ(bitmap.pixel(17, 17), kGreen);
    EXPECT_EQ(bitmap.pixel(3, 17), kGreen);
    // Without an edge there is nothing to draw: no grey fade of the inside.
    blend.Tint(canvas, kAll, kSquare, kOneRing, -1, 100);
    EXPECT_EQ(bitmap.pixel(17, 17), kGreen);
}

// One blend tinting polygon after polygon, its work surfaces kept from one to the next,
// draws each as a blend of its own does on the same pixels.
TEST(BlendPolygons, EachPolygonOfASequenceIsDrawnAsByAFreshBlend) {
    // The largest int as a coordinate makes any offset added to it a possible overflow inside the
    // tint.
    constexpr int kFar = std::numeric_limits<int>::max();
    const std::vector<plat::Point> wide{{4, 6}, {70, 3}, {76, 50}, {9, 44}, {4, 6}};
    const std::vector<plat::Point> small{{30, 30}, {41, 32}, {36, 40}, {30, 30}};
    const std::vector<plat::Point> holed{{10, 10}, {60, 10}, {60, 45}, {10, 45}, {10, 10},
                                         {25, 20}, {45, 20}, {45, 35}, {25, 35}, {25, 20}};
    const std::vector<plat::Point> far{{-3, 2}, {kFar, 20}, {40, 50}, {2, 30}, {-3, 2}};
    struct Case {
        std::vector<plat::Point> points;
        std::vector<int> rings;
        plat::Rect box;
        TColor colour, edge;
        int edgewidth;
        bool graded;
        int percent;
    };
    // The order is part of the test. Large and small polygons, filled and transparent, graded and
    // plain follow one another, so a work surface that is too big, or still holds the last
    // polygon, would show in the next case.
    const Case cases[] = {
        {wide, {5}, {0, 0, 80, 56}, kBlue, kRed, 8, false, 100},
        {small, {4}, {0, 0, 80, 56}, kYellow, kNavy, 4, true, 100},        // smaller bitmaps than before
        {wide, {5}, {10, 5, 50, 40}, -1, kRed, 6, false, 100},             // transparent, cut by the box
        {holed, {5, 5}, {0, 0, 80, 56}, kGreen, kBlack, 10, true, 60},
        {small, {4}, {0, 0, 80, 56}, kSilver, kSilver, 8, false, 100},     // no band: the edge is the fill
        {wide, {5}, {0, 0, 80, 56}, kNavy, kYellow, 1, false, 40},          // too thin for a band
        {far, {5}, {0, 0, 80, 56}, kRed, kBlue, 6, true, 100},             // moved past the range of int
        {holed, {5, 5}, {0, 0, 80, 56}, -1, kGreen, 12, true, 100},
        {wide, {5}, {0, 0, 80, 56}, kGrey, kRed, 8, false, 100},
    };
    const auto background = [](plat::Bitmap& b) {
        // 7 and 5 are odd, so their multiples modulo 256 do not repeat within 80 columns or 56
        // rows. Each pixel thus has a colour of its own, and one copied from the wrong place
        // shows. Pixel (1, 1) is 0x400507.
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) b.setPixel(x, y, (x * 7 & 0xFF) | (y * 5 & 0xFF) << 8 | 0x400000);
    };
    for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit}) {
        // Lives through all cases of one format, which is what puts its kept work surfaces to the
        // test.
        Tblend reused;
        for (std::size_t n = 0; n < std::size(cases); ++n) {
            const Case& c = cases[n];
            plat::Bitmap ours(80, 56), theirs(80, 56);
            ours.setPixelFormat(format);
            theirs.setPixelFormat(format);
            background(ours);
            background(theirs);
            {
                plat::Canvas canvas(ours);
                reused.Tint(canvas, c.box, c.points, c.rings, c.colour, c.edge, c.edgewidth, c.graded, c.percent);
            }
            {
                Tblend fresh;
                plat::Canvas canvas(theirs);
                fresh.Tint(canvas, c.box, c.points, c.rings, c.colour, c.edge, c.edgewidth, c.graded, c.percent);
            }
            // Counting first gives one failure per case instead of one for each pixel.
            int differing = 0;
            for (int y = 0; y < 56; ++y)
                for (int x = 0; x < 80; ++x) differing += ours.pixel(x, y) != theirs.pixel(x, y);
            EXPECT_EQ(differing, 0) << "case " << n << ", " << (format == plat::PixelFormat::pf24bit ? 24 : 32) << " bits";
            // The second bitmap is finished with as a reference and becomes the untouched
            // background again. Without the check that follows, two blends that both drew nothing
            // would pass as equal.
            background(theirs);
            EXPECT_FALSE([&] {
                for (int y = 0; y < 56; ++y)
                    for (int x = 0; x < 80; ++x)
                        if (ours.pixel(x, y) != theirs.pixel(x, y)) return false;
                return true;
            }()) << "case " << n << " drew nothing";
        }
    }
}

namespace {

using Points = std::vector<plat::Point>;

// A polygon tint with an edge band, and the canvas's own clip set before it.
struct ClippedTint {
    Points points;
    // The counts have to add up to the number of points.
    std::vector<int> rings;
    plat::Rect box;
    TColor colour, edge;
    int edgewidth;
    bool graded;
    int percent;
    // Left empty, the canvas keeps no clip of its own before the tint.
    std::optional<plat::Rect> clip;
};

constexpr int kTintW = 80, kTintH = 56;

void patterned(plat::Bitmap& b) {
    // The format is set before the pixels, so the pattern is written into the layout the tint will
    // work on.
    b.setPixelFormat(plat::PixelFormat::pf32bit);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.setPixel(x, y, (x * 7 & 0xFF) | (y * 5 & 0xFF) << 8 | 0x400000);
}

// The pixels that differ in the columns from the first on.
int differing(const plat::Bitmap& a, const plat::Bitmap& b, int first = 0) {
    // The later start lets a caller leave out the columns that tintBothWays fills afterwards.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = first; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The tint by PathClippedTint on ours and by a clip to the polygon's path around Tint on
// theirs, both then filling the strip of the first two columns (where a clip left behind would
// show).
void tintBothWays(Tblend& reused, Tblend& reference, const ClippedTint& c, plat::Bitmap& ours, plat::Bitmap& theirs) {
    plat::Canvas canvas(ours), path(theirs);
    // Both canvases get the clip before either tint, so the two results are cut in the same way.
    for (plat::Canvas* on : {&canvas, &path})
        if (c.clip) on->intersectClipRect(*c.clip);
    reused.PathClippedTint(canvas, c.box, c.points, c.rings, c.colour, c.edge, c.edgewidth, c.graded, c.percent);
    tintThroughPathClip(reference, path, c.box, c.points, c.rings, c.colour, c.edge, c.edgewidth, c.graded, c.percent);
    // This runs after the tints because it tests what they leave on the canvas. A clip still in
    // force would keep the strip from being filled, and the pattern would show through in columns
    // 0 and 1.
    for (plat::Canvas* on : {&canvas, &path}) {
        on->setBrushStyle(plat::BrushStyle::Solid);
        on->setBrushColour(kBlack);
        on->fillRect({0, 0, 2, kTintH});
    }
}

}  // namespace

// The tint clipped to the polygon's path straight into the pixels draws what the canvas's clip
// to the path around the tint draws, the canvas's own clip holding and then removed.
TEST(BlendPolygons, APathClippedTintDrawsWhatTheClipToThePathDraws) {
    constexpr int kLow = std::numeric_limits<int>::min(), kFar = std::numeric_limits<int>::max();
    const Points wide{{4, 6}, {70, 3}, {76, 50}, {9, 44}, {4, 6}};
    const Points holed{{10, 10}, {60, 10}, {60, 45}, {10, 45}, {10, 10}, {25, 20}, {45, 20}, {45, 35}, {25, 35}, {25, 20}};
    // The edges cross one another, so the result depends on how overlapping parts are filled, and
    // the clip and the tint have to agree on it.
    const Points star{{40, 1}, {55, 52}, {8, 18}, {74, 18}, {22, 52}, {40, 1}};
    const Points across{{-25, -9}, {95, 14}, {61, 70}, {-6, 41}, {-25, -9}};
    const Points tiny{{30, 30}, {32, 30}, {33, 32}, {30, 33}, {30, 30}};
    const Points far{{-3, 2}, {kFar, 20}, {40, 50}, {2, 30}, {-3, 2}};
    // The height of 80000 is more than 16 bits can hold, while the part on the bitmap is an
    // ordinary slanted shape.
    const Points tall{{20, -40000}, {60, 20}, {30, 40000}, {5, 30}, {20, -40000}};
    // Points not numbers, and far off, reach the pixels as 0 and as the ends of the range.
    const Points unknown{{10, 5}, {60, 8}, {0, 0}, {55, 45}, {12, 40}};
    // A square round the whole range of int. It encloses the bitmap, yet the expected result is
    // that nothing is drawn.
    const Points offEverywhere{{kLow, kLow}, {kFar, kLow}, {kFar, kFar}, {kLow, kFar}, {kLow, kLow}};
    const plat::Rect all{0, 0, kTintW, kTintH};
    const struct {
        const char* name;
        ClippedTint tint;
        // Whether the tint has to change pixels at all. It keeps a case from passing merely
        // because both ways left the bitmap alone, and it holds the refused cases to doing
        // nothing.
        bool draws;
    } cases[] = {
        {"band at half", {wide, {5}, all, kBlue, kRed, 6, false, 50, {}}, true},
        {"holed, graded", {holed, {5, 5}, all, kGreen, kBlack, 10, true, 60, {}}, true},
        {"self-crossing", {star, {6}, all, kYellow, kNavy, 6, false, 50, {}}, true},
        {"across the bitmap's edges", {across, {5}, all, kSilver, kRed, 8, false, 100, {}}, true},
        {"a box past the bitmap", {across, {5}, {-20, -20, 200, 200}, kGrey, kBlue, 6, false, 50, {}}, true},
        {"cut by the box", {star, {6}, {10, 5, 50, 40}, kBlue, kRed, 6, false, 50, {}}, true},
        {"under the band's width", {tiny, {5}, all, kRed, kBlue, 6, false, 50, {}}, true},
        {"within the canvas's clip", {holed, {5, 5}, all, kNavy, kYellow, 6, false, 50, plat::Rect{20, 12, 70, 30}}, true},
        {"a point at the origin", {unknown, {5}, all, kBlue, kRed, 6, false, 50, {}}, true},
        {"past the range of int", {far, {5}, all, kRed, kBlue, 6, true, 100, {}}, true},
        {"taller than the spans reach", {tall, {5}, all, kGreen, kRed, 6, false, 50, {}}, true},
        {"transparent", {wide, {5}, all, -1, kRed, 6, false, 50, {}}, true},
        {"no band", {wide, {5}, all, kBlue, kBlue, 6, false, 50, {}}, true},
        {"round the range of int", {offEverywhere, {5}, all, kBlue, kRed, 6, false, 50, {}}, false},
        {"outside the box", {wide, {5}, {100, 100, 120, 120}, kBlue, kRed, 6, false, 50, {}}, false},
        {"three points", {{{5, 5}, {60, 9}, {20, 40}}, {3}, all, kBlue, kRed, 6, false, 50, {}}, false},
    };
    // Both live across the cases, so a small polygon after a large one also runs on work surfaces
    // used before.
    Tblend reused, reference;
    for (const auto& c : cases) {
        plat::Bitmap ours(kTintW, kTintH), theirs(kTintW, kTintH), untouched(kTintW, kTintH);
        for (plat::Bitmap* b : {&ours, &theirs, &untouched}) patterned(*b);
        tintBothWays(reused, reference, c.tint, ours, theirs);
        EXPECT_EQ(differing(ours, theirs), 0) << c.name;
        // Columns 0 and 1 are skipped because the strip blackens them in every case, including
        // those that draw nothing.
        EXPECT_EQ(differing(ours, untouched, 2) > 0, c.draws) << c.name;
        // The pattern here is 0x401300, so black can only come from the strip. It also holds for
        // the case with a canvas clip of {20, 12, 70, 30}, which would block this pixel: the tint
        // therefore removes the caller's own clip, and a caller that needs it later has to set it
        // again.
        EXPECT_EQ(ours.pixel(0, kTintH - 1), kBlack) << c.name << ": the clip is left";
    }
}

// The same for polygons of random points: slants of every kind, where the pixels the clip
// keeps and those the polygon's mask holds part along the edges.
TEST(BlendPolygons, APathClippedTintOfRandomPolygonsDrawsWhatTheClipDraws) {
    // A fixed seed repeats the same polygons on each run. The standard fixes the engine's numbers
    // but not how a distribution uses them, so another standard library may give other polygons.
    std::mt19937 random(5);
    // Coordinates from -20 to 100 pass the 80 by 56 bitmap on all four sides.
    std::uniform_int_distribution<int> coordinate(-20, 100), size(4, 9), rings(1, 2), width(2, 12);
    Tblend reused, reference;
    for (int n = 0; n < 200; ++n) {
        // Every third polygon is graded, and odd ones are tinted at 50 percent. The two cycles
        // together cover all four combinations in any six in a row.
        ClippedTint tint{{}, {}, {0, 0, kTintW, kTintH}, kBlue, kRed, width(random), n % 3 == 0, n % 2 ? 50 : 100, {}};
        for (int r = rings(random); r > 0; --r) {
            tint.rings.push_back(size(random));
            // Braces evaluate from left to right, so x is drawn before y and the sequence stays
            // fixed. The last point is not made to repeat the first, so these rings are generally
            // left open.
            for (int i = 0; i < tint.rings.back(); ++i) tint.points.push_back({coordinate(random), coordinate(random)});
        }
        plat::Bitmap ours(kTintW, kTintH), theirs(kTintW, kTintH);
        patterned(ours);
        patterned(theirs);
        tintBothWays(reused, reference, tint, ours, theirs);
        // Stops at the first polygon that differs; its number is enough to find it again, since
        // the seed is fixed.
        ASSERT_EQ(differing(ours, theirs), 0) << "polygon " << n;
    }
}

TEST_F(Blend, AFeatherEdgeIsABandInsideThePolygon) {
    struct Case {
        // At 50 percent the white canvas is laid back over the red band at alpha 128, which lifts
        // blue and green from 0 to 128: 0x8080FF. Tinting white with red at the same percent would
        // leave them at 127.
        int percent;
        TColor band;
    } const cases[] = {{100, kRed}, {50, 0x8080FF}, {0, kWhite}};  // the canvas blended back at 100 - percent
    for (const Case& c : cases) {
        bitmap.fill(kWhite);
        blend.FeatherEdge(canvas, 40, 40, kSquare, kOneRing, kRed, 3, c.percent, 1);
        EXPECT_EQ(bitmap.pixel(6, 17), c.band) << c.percent;
        EXPECT_EQ(bitmap.pixel(17, 17), kWhite) << c.percent;
        EXPECT_EQ(bitmap.pixel(3, 17), kWhite) << c.percent;
    }
}

TEST_F(Blend, AFeatherEdgeInStepsIsStrongestAtTheOutline) {
    bitmap.fill(kWhite);
    blend.FeatherEdge(canvas, 40, 40, kSquare, {}, kRed, 3, 40, 3);  // no rings: one ring of all points
    // Green is read because red on white lowers it: the smaller the value, the stronger the band.
    const int atOutline = (bitmap.pixel(5, 17) >> 8) & 0xFF, further = (bitmap.pixel(7, 17) >> 8) & 0xFF;
    EXPECT_LT(atOutline, further);
    EXPECT_LT(further, 0xFF);
    EXPECT_EQ(bitmap.pixel(17, 17), kWhite);
    // No steps count as one.
    plat::Bitmap one(40, 40), none(40, 40);
    // Zero steps would leave nothing to draw or divide by, so the result has to match a single
    // step along the whole row.
    for (auto [bm, steps] : {std::pair{&one, 1}, std::pair{&none, 0}}) {
        bm->fill(kWhite);
        plat::Canvas c(*bm);
        blend.FeatherEdge(c, 40, 40, kSquare, kOneRing, kRed, 3, 40, steps);
    }
    for (int x = 0; x < 40; ++x) EXPECT_EQ(one.pixel(x, 17), none.pixel(x, 17)) << x;
}

TEST_F(Blend, AMaskedPolygonShowsTheDrawingInsideAtThePercent) {
    const TcanvasEvent paintRed = [](plat::Canvas& c) {
        c.setBrushColour(kRed);
        c.fillRect({0, 0, 40, 40});
    };
    // The drawing covers the whole bitmap, so the polygon alone keeps (35, 17) white. An empty
    // callback leaves the inside as it was even at 100 percent.
    struct Case {
        int percent;
        bool draws;
        TColor inside;
    } const cases[] = {{100, true, kRed}, {50, true, 0x8080FF}, {0, true, kWhite}, {100, false, kWhite}};
    for (const Case& c : cases) {
        bitmap.fill(kWhite);
        blend.MaskPolygon(canvas, 40, 40, kSquare, kOneRing, c.percent, c.draws ? paintRed : TcanvasEvent{});
        EXPECT_EQ(bitmap.pixel(17, 17), c.inside) << c.percent << c.draws;
        EXPECT_EQ(bitmap.pixel(35, 17), kWhite) << c.percent << c.draws;
    }
}

TEST_F(Blend, PlgBltMapsTheSourceOntoTheParallelogram) {
    plat::Bitmap source(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) source.setPixel(x, y, 0x10 * (x + 1) + 0x1000 * (y + 1));
    // The colour encodes the source position, so a wrong pixel tells where it came from: (3, 1) is
    // 0x2040.
    const auto colourAt = [](int x, int y) { return 0x10 * (x + 1) + 0x1000 * (y + 1); };
    const plat::Canvas from(source);
    struct Case {
        // Where the source's upper left, upper right and lower left corners go; the fourth follows
        // from these.
        std::array<plat::Point, 3> pg;
        plat::Point sourcePixel, targetPixel;
    } const cases[] = {
        {{{{10, 10}, {14, 10}, {10, 12}}}, {0, 0}, {10, 10}},  // shifted
        {{{{10, 10}, {14, 10}, {10, 12}}}, {3, 1}, {13, 11}},
        {{{{20, 10}, {20, 14}, {18, 10}}}, {0, 0}, {19, 10}},  // turned a quarter clockwise
        {{{{20, 10}, {20, 14}, {18, 10}}}, {3, 1}, {18, 13}},
        {{{{10, 20}, {18, 20}, {10, 24}}}, {1, 1}, {13, 23}},  // doubled
    };
    for (const Case& c : cases) {
        bitmap.fill(kWhite);
        EXPECT_TRUE(blend.PlgBlt(canvas, c.pg, from, 0, 0, 4, 2));
        EXPECT_EQ(bitmap.pixel(c.targetPixel.x, c.targetPixel.y), colourAt(c.sourcePixel.x, c.sourcePixel.y))
            << c.targetPixel.x << "," << c.targetPixel.y;
    }
    EXPECT_EQ(bitmap.pixel(9, 20), kWhite);
    // A source of zero width is refused with false, as no mapping can be derived from it.
    EXPECT_FALSE(blend.PlgBlt(canvas, cases[0].pg, from, 0, 0, 0, 2));
    EXPECT_EQ(canvas.worldTransform(), plat::Transform{});  // the transform is put back
}

TEST_F(Blend, AMaskedPlgBltKeepsTheTargetWhereTheMaskIsBlack) {
    plat::Bitmap source(4, 2);
    source.fill(kRed);
    const plat::Canvas from(source);
    plat::Bitmap mask(5, 3);
    mask.fill(kWhite);
    // The white margin makes a mask read from (0, 0) by mistake hold back a different pixel than
    // the one expected.
    mask.setPixel(2, 1, kBlack);  // source pixel (1, 0) with the mask read from (1, 1)
    bitmap.fill(kBlue);
    // In this quarter turn source pixel (1, 0) lands on (19, 11), the one held back by the mask.
    // Column 17 lies outside the parallelogram, which spans 18 to 20.
    EXPECT_TRUE(blend.PlgBlt(canvas, {{{20, 10}, {20, 14}, {18, 10}}}, from, 0, 0, 4, 2, &mask, 1, 1));
    EXPECT_EQ(bitmap.pixel(19, 10), kRed);
    EXPECT_EQ(bitmap.pixel(19, 11), kBlue);
    EXPECT_EQ(bitmap.pixel(18, 11), kRed);
    EXPECT_EQ(bitmap.pixel(17, 11), kBlue);
}

TEST_F(Blend, Blend32LaysPremultipliedPixelsByTheirOwnAlpha) {
    bitmap.fill(kWhite);
    plat::Bitmap source(2, 1);
    std::uint8_t* px = source.scanLine(0);
    // Premultiplied means that red is already scaled by alpha: full red at alpha 128 is stored as
    // 128, not 255. Storing 255 here would push the red sum past 255.
    const std::uint8_t halfRed[4] = {0, 0, 128, 128}, clear[4] = {0, 0, 0, 0};  // blue, green, red, alpha
    std::copy(halfRed, halfRed + 4, px);
    std::copy(clear, clear + 4, px + 4);
    plat::Canvas from(source);
    ASSERT_TRUE(blend.Blend32(canvas, 5, 5, 2, 1, from, 0, 0, 2, 1));
    EXPECT_EQ(bitmap.pixel(5, 5), 0x7F7FFF);  // red 128 + 255 * 127 / 255; the others 255 * 127 / 255
    EXPECT_EQ(bitmap.pixel(6, 5), kWhite);     // alpha 0 leaves the target
    // Just right of the two columns drawn, so a blend that runs too wide would show here.
    EXPECT_EQ(bitmap.pixel(7, 5), kWhite);
}
