/*
 * Draws into small in-memory bitmaps and checks single pixels, pixel counts or returned values of
 * the drawing, scaling and colour routines. A test fills a bitmap with a known colour, draws
 * through a plat::Canvas on it and compares the result. Where the bitmap itself is read after
 * drawing, the canvas has gone out of scope first; while a canvas is alive, pixels are read
 * through it. Tests that call through os start it with startOs(), and those that depend on the
 * global UImagnify set it through a scope guard.
 */
#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// Colours hold red in the lowest byte, so pure blue, as used further down, is 0xFF0000.
constexpr int white = 0xFFFFFF, black = 0, red = 0x0000FF, green = 0x00FF00;

// Sets the interface size for one test.
class ScopedUImagnify {
public:
    // The initialiser saves the global before the body overwrites it. The destructor puts it back
    // even when a failed ASSERT leaves the test early.
    explicit ScopedUImagnify(double value) : old_(UImagnify) { UImagnify = value; }
    ~ScopedUImagnify() { UImagnify = old_; }
    // A copy would restore the global a second time, possibly over a newer value, so copying is
    // ruled out.
    ScopedUImagnify(const ScopedUImagnify&) = delete;
    ScopedUImagnify& operator=(const ScopedUImagnify&) = delete;

private:
    double old_;
};

// The rows of the bitmap that hold any pixel of the colour.
std::vector<int> rowsWith(const plat::Bitmap& bm, int colour) {
    std::vector<int> rows;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x)
            if (bm.pixel(x, y) == colour) {
                rows.push_back(y);
                // One hit is enough: each row is listed once, in ascending order, which bands
                // relies on.
                break;
            }
    return rows;
}

// Blocks of consecutive rows.
std::vector<std::pair<int, int>> bands(const std::vector<int>& rows) {
    // Needs ascending rows. Rows 3, 4, 5, 9 give {3, 5} and {9, 9}, and an empty list gives no
    // bands.
    std::vector<std::pair<int, int>> result;
    for (int r : rows)
        if (!result.empty() && result.back().second == r - 1) result.back().second = r;
        else result.push_back({r, r});
    return result;
}

}  // namespace

TEST_F(FoundationTest, PixelsOfMillimetres) {
    startOs();
    os->fppmm = 96 / 25.4;
    os->setcorrect(1);
    // 0.01 mm is about 0.04 pixels here, yet a length above zero must not vanish, so it becomes 1.
    // Zero itself stays 0.
    EXPECT_EQ(os->pixels(0.01), 1);
    EXPECT_EQ(os->pixels(0), 0);
    EXPECT_EQ(os->pixels(25.4), 96);
    // The correction divides the resolution: 0.5 doubles the pixels per millimetre.
    os->setcorrect(0.5);
    EXPECT_DOUBLE_EQ(os->screenPPMM(), 2 * 96 / 25.4);
}

TEST_F(FoundationTest, GrowPixelsRoundsHalvesToEven) {
    startOs();
    const ScopedUImagnify size(1.25);
    // This factor does not reach gp: 8 gives 8 * 1.25 = 10, not 20. The next two values are 11.25,
    // which becomes 11, and 12.5, which goes to the even 12.
    os->setMagnify(2);
    EXPECT_EQ(os->gp(8), 10);
    EXPECT_EQ(os->gp(9), 11);
    EXPECT_EQ(os->gp(10), 12);
    EXPECT_DOUBLE_EQ(os->fontMagnification(), os->screenCorrection());  // reset by the first call
    // The result is 2, not the 3 that 2.5 * 1.25 = 3.125 would round to.
    EXPECT_EQ(os->gp(2.5), 2);
    EXPECT_EQ(os->shrinkPixels(7), 7);
}

TEST_F(FoundationTest, FontSizeIsAtLeastFive) {
    startOs();
    // Such a small interface size would scale the font below the minimum, so the lower limit of 5
    // shows.
    const ScopedUImagnify size(0.1);
    EXPECT_EQ(os->fontsize(), 5);
    const std::string name = os->fontname();
    // Asking for a face that does not exist leaves the current font name in place.
    os->fontsize("Nonexistent Face", 8);
    EXPECT_EQ(os->fontname(), name);
}

TEST_F(FoundationTest, FadeColourClampsThePercent) {
    struct Case {
        // Zero percent gives the original and 100 the target, with each colour byte blended by
        // itself. From 00 to FF at 50 percent is 127.5, rounded to 128 or 0x80. At 0.5 percent AB
        // (171) moves 0.765 towards 12 (18), giving 170.235 and so AA. A target of -1 is handed
        // back unblended.
        int original, target;
        double percent;
        int expected;
    } cases[] = {
        {0x000000, 0xFFFFFF, 150, 0xFFFFFF}, {0x000000, 0xFFFFFF, -5, 0x000000},
        {0x000000, 0xFFFFFF, 50, 0x808080},  {0x0000FF, 0x00FF00, 50, 0x008080},
        {0x123456, -1, 50, -1},
        // Bits above the colour's are dropped at either end as between them.
        {0x01ABCDEF, 0x7F123456, 100, 0x123456}, {-2, 0x123456, 0, 0xFFFFFE},
        {0x01ABCDEF, 0x7F123456, 0.5, 0xAACCEE},
    };
    for (const Case& c : cases) EXPECT_EQ(Tos::FadeColour(c.original, c.target, c.percent), c.expected) << c.percent;
}

TEST_F(FoundationTest, LevelColourRunsFromWhiteToTheInterfaceBlue) {
    startOs();
    EXPECT_EQ(os->levelcolour(0), 0xFFFFFF);
    // The full base colour is already reached at about a third of 100.
    EXPECT_EQ(os->levelcolour(33.34), os->basecolour);
}

TEST_F(FoundationTest, SmoothenColourSamplesBilinearly) {
    plat::Bitmap bm(2, 1);
    bm.setPixel(0, 0, 0x000000);
    bm.setPixel(1, 0, 0x0000C8);
    // Halfway between 0 and 0xC8 (200) is 100, or 0x64.
    EXPECT_EQ(Tos::SmoothenColour(&bm, 0.5, 0, false), 0x000064);
    EXPECT_EQ(Tos::SmoothenColour(&bm, 1.5, 0, false), 0x0000C8);  // beyond the edge: the last column
    EXPECT_EQ(Tos::SmoothenColour(&bm, 1.5, 0, true), 0x000064);   // continuous: wraps to column 0
    // A position equal to the width is already outside, and outside positions, like a null bitmap,
    // give white.
    EXPECT_EQ(Tos::SmoothenColour(&bm, 2, 0, false), 0xFFFFFF);
    EXPECT_EQ(Tos::SmoothenColour(&bm, -0.1, 0, false), 0xFFFFFF);
    EXPECT_EQ(Tos::SmoothenColour(nullptr, 0, 0, false), 0xFFFFFF);
}

TEST_F(FoundationTest, PensOfTheDrawingRoutines) {
    // With only a colour the pen is cosmetic. Given two lengths it becomes a geometric pen, where
    // the first serves as both width and dash and the second is the gap.
    EXPECT_EQ(Tos::dottedpen(red).style, plat::PenStyle::Alternate);
    EXPECT_TRUE(Tos::dottedpen(red).cosmetic);
    const plat::Pen dashes = Tos::dottedpen(red, 3, 5);
    EXPECT_FALSE(dashes.cosmetic);
    EXPECT_EQ(dashes.width, 3);
    EXPECT_EQ(dashes.dashes, (std::vector<int>{3, 5}));
    // The sparse form fixes the dash at 1 and takes only the gap.
    EXPECT_EQ(Tos::dottedpensparse(red, 4).dashes, (std::vector<int>{1, 4}));
    EXPECT_EQ(Tos::solidpen(red), plat::solidPen(red));
}

TEST_F(FoundationTest, PtInRectIncludesLeftAndTopOnly) {
    // The edges at 30 and 40 are excluded, so the last point inside is (29, 39) and two rectangles
    // that share an edge never both contain a point.
    const plat::Rect r{10, 20, 30, 40};
    EXPECT_TRUE(Tos::PtInRect(r, 10, 20));
    EXPECT_FALSE(Tos::PtInRect(r, 30, 25));
    EXPECT_FALSE(Tos::PtInRect(r, 15, 40));
    EXPECT_TRUE(Tos::PtInRect(r, 29, 39));
}

TEST_F(FoundationTest, BitmapToBoxKeepsTheShapeAndFillsTheMargins) {
    plat::Bitmap image(200, 100);
    image.fill(red);
    plat::Bitmap bm(100, 100);
    bm.fill(black);
    plat::Rect used;
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(green);
        // Halving 200 x 100 makes it fit as 100 x 50. The 50 rows left over are split into 25
        // above and 25 below, filled with the canvas brush, and used receives the area the image
        // covers.
        Tos::BitmapToBox(canvas, image, {0, 0, 100, 100}, used);
    }
    EXPECT_EQ(used, (plat::Rect{0, 25, 100, 75}));
    EXPECT_EQ(bm.pixel(50, 10), green);
    EXPECT_EQ(bm.pixel(50, 50), red);
    EXPECT_EQ(bm.pixel(50, 90), green);
}

TEST_F(FoundationTest, BitmapToBoxWithASeeThroughColour) {
    startOs();
    plat::Bitmap image(10, 20);
    image.fill(white);
    plat::Bitmap bm(40, 40);
    bm.fill(black);
    {
        plat::Canvas canvas(bm);
        // The image doubles to 20 x 40 and is centred over columns 10 to 29, so the pixel checked
        // at (20, 20) lies inside it, not in a margin.
        os->BitmapToBox(canvas, image, {0, 0, 40, 40}, white);
    }
    EXPECT_EQ(bm.pixel(20, 20), black);  // the white image is see-through, margins untouched
}

TEST_F(FoundationTest, GraphicToBoxFitsTheGraphicAsABitmap) {
    startOs();
    plat::Bitmap graphic(200, 100);
    graphic.fill(red);
    graphic.setPixel(0, 0, white);  // a see-through corner in the second form
    plat::Bitmap bm(100, 100);
    bm.fill(black);
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(green);
        os->GraphicToBox(canvas, graphic, {0, 0, 100, 100});
    }
    EXPECT_EQ(bm.pixel(50, 10), green);
    EXPECT_EQ(bm.pixel(50, 50), red);
    bm.fill(black);
    {
        plat::Canvas canvas(bm);
        // The extra colour selects the see-through form, which paints only the graphic and ignores
        // the margins.
        os->GraphicToBox(canvas, graphic, {0, 0, 100, 100}, white);
    }
    EXPECT_EQ(bm.pixel(50, 10), black);  // no margins are filled
    EXPECT_EQ(bm.pixel(50, 50), red);
}

TEST_F(FoundationTest, TextHeightTakesTheFontFactor) {
    plat::Bitmap bm(10, 10);
    plat::Canvas canvas(bm);
    canvas.setFontName("Arial");
    // The factor goes by the font name, so Arial ends up taller than the 10 asked for.
    Tos::setTextHeight(canvas, 10);
    const int arial = canvas.fontHeight();
    canvas.setFontName("Arial Unknown Face");  // same face underneath, no factor
    Tos::setTextHeight(canvas, 10);
    EXPECT_LT(arial, canvas.fontHeight());  // heights are negative: taller is more negative
    EXPECT_LT(arial, -10);
}

TEST_F(FoundationTest, TextOutMultilineCutsAtBarsAndReturns) {
    // Both separators must give the same layout, and a separator at the end must not add a visible
    // fourth line.
    for (const char* text : {"a|b|c", "a\rb\rc", "a|b|c|"}) {
        plat::Bitmap bm(60, 120);
        bm.fill(white);
        {
            plat::Canvas canvas(bm);
            canvas.setFontHeight(-20);
            canvas.setOpaqueText(false);
            Tos::textOutMultiline(canvas, 2, 2, text);
        }
        const auto lines = bands(rowsWith(bm, black));
        ASSERT_EQ(lines.size(), 3u) << text;
        // Band bottoms are compared because the letters share a baseline while b rises higher than
        // a and c. The step should equal the font height of 20, give or take a pixel of edge
        // blending.
        EXPECT_NEAR(lines[1].second - lines[0].second, 20, 1);
        EXPECT_NEAR(lines[2].second - lines[1].second, 20, 1);
    }
}

TEST_F(FoundationTest, BracketedLabelIsBlueInsideTheBrackets) {
    plat::Bitmap bm(200, 30);
    bm.fill(white);
    plat::Canvas canvas(bm);
    canvas.setOpaqueText(false);
    canvas.setFontHeight(-16);
    canvas.setFont(plat::Font{canvas.fontName(), -16, 400, false, 0, false});
    // Two spaces and the brackets count towards the width, but an empty unit adds nothing, not
    // even the brackets.
    const int w = Tos::TextWidthBracket(canvas, "Roads", "km");
    EXPECT_EQ(w, canvas.textWidth("Roads") + canvas.textWidth("  [km]"));
    EXPECT_EQ(Tos::TextWidthBracket(canvas, "Roads", ""), canvas.textWidth("Roads"));
    Tos::TextOutBracket(canvas, 2, 2, "Roads", "km");
    // Text starts at x = 2, so everything left of 2 + w1 is the name, the gap and the opening
    // bracket, where no blue may appear.
    const int w1 = canvas.textWidth("Roads  [");
    int blue = 0, blueOutside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            if (canvas.pixel(x, y) == 0xFF0000) (x >= 2 + w1 ? blue : blueOutside)++;
    EXPECT_GT(blue, 0);
    EXPECT_EQ(blueOutside, 0);
    // The routine changes colour while drawing and must hand the canvas back with its text colour
    // and alignment as before.
    EXPECT_EQ(canvas.fontColour(), black);
    EXPECT_EQ(canvas.textAlign(), plat::taLeft);
}

TEST_F(FoundationTest, TickAndAnchorDrawWithThePen) {
    startOs();
    const ScopedUImagnify size(1);
    plat::Bitmap bm(40, 40);
    bm.fill(white);
    {
        plat::Canvas canvas(bm);
        os->tick(canvas, 5, 5);
        // The checks below take the given point as an origin: the stem passes 5 pixels above it,
        // and the bar reaches 5 to the left and 4 up.
        Tos::anchor(canvas, 25, 20);
    }
    EXPECT_EQ(bm.pixel(6, 5 + 8), black);    // on the first stroke of the tick
    EXPECT_EQ(bm.pixel(6, 5 + 7), black);    // drawn again a pixel higher
    EXPECT_EQ(bm.pixel(25, 15), black);      // the anchor's stem
    EXPECT_EQ(bm.pixel(20, 16), black);      // its bar
}

TEST_F(FoundationTest, PolygonWithOpacityTintsInsideAndOutlines) {
    startOs();
    plat::Bitmap bm(40, 40);
    bm.fill(white);
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(0x000000);
        // The list closes itself by repeating its first point, and the 5 matches its five points.
        // Opacity applies to the inside only: 255 * (255 - 128) / 255 leaves 127, or 0x7F, while
        // the outline stays full black.
        Tos::polygon(canvas, {{5, 5}, {30, 5}, {30, 30}, {5, 30}, {5, 5}}, {5}, 50);
    }
    EXPECT_EQ(bm.pixel(15, 15), 0x7F7F7F);  // white under black at alpha 128 of 255
    EXPECT_EQ(bm.pixel(35, 35), white);
    EXPECT_EQ(bm.pixel(5, 15), black);
}

TEST_F(FoundationTest, SmoothedEllipseFillsAndSoftensItsEdge) {
    startOs();
    plat::Bitmap bm(60, 60);
    bm.fill(white);
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(red);
        // Pen and brush share one colour, so a pixel that is neither red nor white can only come
        // from blending at the edge.
        canvas.setPen(plat::solidPen(red));
        // The larger corner is passed first, and the ellipse must still be filled around its
        // centre at (30, 30).
        os->Ellipse(canvas, 50, 50, 10, 10);
    }
    EXPECT_EQ(bm.pixel(30, 30), red);
    EXPECT_EQ(bm.pixel(2, 2), white);
    int greys = 0;  // blended edge pixels, neither white nor red
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y) greys += bm.pixel(x, y) != white && bm.pixel(x, y) != red;
    EXPECT_GT(greys, 0);
}

TEST_F(FoundationTest, NullFillHatchesAndLeavesTheBrushSolid) {
    plat::Bitmap bm(20, 20);
    bm.fill(black);
    plat::Canvas canvas(bm);
    canvas.setBrushColour(green);
    Tos::NullFill(canvas, {0, 0, 20, 20});
    int hatch = 0, back = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) {
            hatch += canvas.pixel(x, y) == 0xFFF0E1;
            back += canvas.pixel(x, y) == 0xFFFAF0;
        }
    EXPECT_GT(hatch, 0);
    // The 20 x 20 area has 400 pixels, and each must be a hatch line or the ground between, so
    // none of the black shows through.
    EXPECT_EQ(hatch + back, 400);
    EXPECT_EQ(canvas.brushStyle(), plat::BrushStyle::Solid);
    EXPECT_EQ(canvas.brushColour(), green);
}

TEST_F(FoundationTest, PingLeavesThePictureAsItWas) {
    startOs();
    plat::Bitmap bm(120, 120);
    bm.fill(0x406080);
    // A separate copy keeps the picture from before the ping for comparison.
    plat::Bitmap before = bm;
    {
        plat::Canvas canvas(bm);
        os->ping(canvas, 60, 60);
        EXPECT_FALSE(canvas.invertMode());
    }
    // Samples every seventh pixel along row 60, which runs through the centre of the ping.
    for (int i = 0; i < 120; i += 7) EXPECT_EQ(bm.pixel(i, 60), before.pixel(i, 60)) << i;
}

TEST_F(FoundationTest, CharOutDrawsOneCharacterTransparently) {
    plat::Bitmap bm(40, 40);
    bm.fill(green);
    plat::Canvas canvas(bm);
    canvas.setFontName("DejaVu Sans");
    canvas.setFontHeight(-24);
    Tos::CharOut(canvas, 4, 4, U'A');
    // The caller's font name must still be set after the call.
    EXPECT_EQ(canvas.fontName(), "DejaVu Sans");
    int ink = 0, others = 0;
    // The comparison on the right adds 1 for a pixel that is not background and 0 otherwise. It
    // goes to ink when the pixel is pure black and to others when it is a blended edge.
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) (canvas.pixel(x, y) == black ? ink : others) += canvas.pixel(x, y) != green;
    EXPECT_GT(ink, 0);
    // A corner away from the letter keeps its green, so no background box was painted.
    EXPECT_EQ(canvas.pixel(38, 38), green);
}

TEST_F(FoundationTest, ShortenedNamesLoseLeadingFolders) {
    startOs();
    plat::Bitmap bitmap(10, 10);
    plat::Canvas canvas(bitmap);
    const std::string name = "/home/someone/maps/england/roads.dra";
    EXPECT_EQ(os->shortenedFilename(canvas, 10000, name), name);
    // The limit is exactly the width of the expected text, so a name that just fits is not
    // shortened further.
    const std::string shorter = os->shortenedFilename(canvas, canvas.textWidth(".../england/roads.dra"), name);
    EXPECT_EQ(shorter, ".../england/roads.dra");
    // The file name itself is never cut, even when it is wider than the limit.
    EXPECT_EQ(os->shortenedFilename(canvas, 1, name), ".../roads.dra");
    EXPECT_EQ(os->shortenedFilename(canvas, 1, ""), "");
}
