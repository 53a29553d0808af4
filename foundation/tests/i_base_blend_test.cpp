#include <gtest/gtest.h>

#include "foundation/i_base_blend.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000;

class Blend : public testing::Test {
protected:
    Tblend blend;
    plat::Bitmap bitmap{40, 40};
    plat::Canvas canvas{bitmap};
};

}  // namespace

TEST_F(Blend, ABasicTintAtZeroLeavesTheSurfaceAndAtHundredPaintsTheColour) {
    bitmap.fill(kWhite);
    blend.Tint(canvas, plat::Rect{0, 0, 10, 10}, kRed, 0);
    EXPECT_EQ(bitmap.pixel(5, 5), kWhite);
    blend.Tint(canvas, plat::Rect{10, 10, 0, 0}, kRed, 100);  // given the wrong way round
    EXPECT_EQ(bitmap.pixel(0, 0), kRed);
    EXPECT_EQ(bitmap.pixel(9, 9), kRed);
    EXPECT_EQ(bitmap.pixel(10, 10), kWhite);
    blend.Tint(canvas, plat::Rect{20, 20, 20, 30}, kRed, 100);  // zero width
    EXPECT_EQ(bitmap.pixel(20, 25), kWhite);
}

TEST_F(Blend, ATintMixesTheColourByThePercent) {
    bitmap.fill(kWhite);
    blend.Tint(canvas, plat::Rect{0, 0, 10, 10}, kBlack, 40);  // alpha 102 of 255
    EXPECT_EQ(bitmap.pixel(3, 3), 0x999999);
}

TEST_F(Blend, TheGreyFadeKeepsWhiteAndRoundsHalvesToEven) {
    bitmap.fill(kWhite);
    bitmap.setPixel(2, 2, kBlack);
    bitmap.setPixel(4, 4, kBlack);  // the right and bottom edge are faded too
    bitmap.setPixel(3, 3, 0x306090);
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
    EXPECT_EQ(blend.strips(6000, 1000, 6000), (std::vector<Tstrip>{{0, 5000, 0, 5000}, {5000, 1000, 5000, 1000}}));
    EXPECT_EQ(blend.strips(6000, 1000, 7), (std::vector<Tstrip>{{0, 5000, 0, 5}, {5000, 1000, 5, 2}}));
    EXPECT_TRUE(blend.strips(6000, 0, 6000).empty());
    EXPECT_EQ(blend.strips(3, 6000000, 3).size(), 3u);  // at least one column a strip
}

TEST_F(Blend, AStripedStretchKeepsEachSourceColumnInPlace) {
    plat::Bitmap wide(6000, 1000);
    plat::Canvas target(wide);
    plat::Bitmap source(6, 1);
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
        blend.Tint(canvas, plat::Rect{0, 0, 4, 4}, kRed, 100, &mask, invert);
        EXPECT_EQ(bitmap.pixel(1, 1), invert ? kWhite : kRed) << invert;
        EXPECT_EQ(bitmap.pixel(2, 2), invert ? kRed : kWhite) << invert;
        EXPECT_EQ(bitmap.pixel(5, 5), kWhite);
    }
    // The mask read from another corner.
    bitmap.fill(kWhite);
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
        blend.PercentBlend(canvas, from, 4, 4, 100, &mask, invert);
        EXPECT_EQ(bitmap.pixel(2, 2), invert ? kBlue : kRed) << invert;
        EXPECT_EQ(bitmap.pixel(1, 1), invert ? kRed : kBlue) << invert;
        EXPECT_EQ(bitmap.pixel(8, 8), kBlue);
    }
    bitmap.fill(kBlack);
    source.fill(kWhite);
    blend.PercentBlend(canvas, from, 4, 4, 50, &mask, false);
    EXPECT_EQ(bitmap.pixel(2, 2), 0x808080);
    EXPECT_EQ(bitmap.pixel(1, 1), kBlack);
}

TEST_F(Blend, TheGreyscaleBlendLaysGreys) {
    plat::Bitmap source(40, 40);
    source.fill(0x306090);
    const plat::Canvas from(source);
    bitmap.fill(kBlack);
    blend.PercentBlend(canvas, from, plat::Rect{0, 0, 4, 4}, 100, nullptr, false, true);
    EXPECT_EQ(bitmap.pixel(1, 1), 0x606060);
}

TEST_F(Blend, TheDrawingBlendLaysWhatTheEventDraws) {
    bitmap.fill(kBlack);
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
    canvas.setBrushColour(0x00FF00 | kRed);
    bitmap.fill(kBlue);
    EXPECT_TRUE(blend.WhiteMaskDraw(canvas, plat::Rect{5, 5, 7, 6}, bm, true));
    EXPECT_EQ(bitmap.pixel(5, 5), kBlue);
    EXPECT_EQ(bitmap.pixel(6, 5), kRed);  // red AND yellow
    EXPECT_TRUE(blend.ColourMaskDraw(canvas, plat::Rect{0, 0, 2, 1}, bm, kRed));
    EXPECT_EQ(bitmap.pixel(0, 0), kWhite);
    EXPECT_EQ(bitmap.pixel(1, 0), kBlue);
}

TEST_F(Blend, MonoAsColourPaintsWhereTheMonoIsBlack) {
    plat::Bitmap mono(40, 40);
    mono.fill(kWhite);
    mono.setPixel(3, 3, kBlack);
    bitmap.fill(kWhite);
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
    bitmap.fill(kBlack);
    blend.Texture(canvas, grey, kWhite, 50, 3, 3, 5, 5);
    EXPECT_EQ(bitmap.pixel(3, 3), 0x404040);
    EXPECT_EQ(bitmap.pixel(4, 3), kBlack);
}

TEST_F(Blend, TintPaletteRunsFromTheBlackColourToWhite) {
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
    EXPECT_EQ(blend.MaskToRgn(mono, false), (std::vector<plat::Rect>{{7, 0, 8, 1}, {0, 1, 4, 2}}));
    EXPECT_EQ(blend.MaskToRgn(mono, true), (std::vector<plat::Rect>{{7, 0, 9, 2}, {0, 1, 5, 3}}));
    mono.fill(kBlack);
    EXPECT_TRUE(blend.MaskToRgn(mono, false).empty());
}
