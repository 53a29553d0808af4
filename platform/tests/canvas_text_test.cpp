#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/metafile.h"
#include "platform/metafile_canvas.h"
#include "platform/region.h"
#include "platform/testing/bitmap_pixels.h"
#include "platform/testing/colours.h"
#include "platform/testing/glyphs_at_fractions.h"
#include "platform/testing/painter_peer.h"

namespace {

// A 0xRRGGBB colour (the toolkit's order) as the canvas's 0xBBGGRR, and back.
int swappedRB(std::uint32_t c) { return int((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF)); }

// The ink box of the text drawn at (x, y) with the canvas as it is.
std::optional<plat::Rect> inkOf(plat::Canvas& canvas, int x, int y, const std::string& text) {
    canvas.beginPath();
    canvas.textOut(x, y, text);
    canvas.endPath();
    return canvas.pathToRegionBox();
}

plat::Font openSans(int height) {
    plat::Font font;
    font.name = "Open Sans";
    font.height = height;
    return font;
}

// UTF-8 of a character of the basic multilingual plane.
std::string utf8Of(char32_t c) {
    if (c < 0x80) return std::string(1, char(c));
    if (c < 0x800) return {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
    return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
}

int countPixels(const plat::Bitmap& bitmap, const std::function<bool(int)>& wanted) {
    int n = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) n += wanted(bitmap.pixel(x, y)) ? 1 : 0;
    return n;
}

// The pixels of alone that are not white; a failure, and 0, at the first pixel where together differs.
int inkedAndAlike(const plat::Bitmap& together, const plat::Bitmap& alone) {
    int inked = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) {
            if (together.pixel(x, y) != alone.pixel(x, y)) {
                ADD_FAILURE() << "differs at " << x << "," << y;
                return 0;
            }
            inked += alone.pixel(x, y) != kWhite;
        }
    return inked;
}

class CanvasText : public testing::Test {
protected:
    plat::Bitmap bitmap{300, 300};
    plat::Canvas canvas{bitmap};
};

}  // namespace

TEST_F(CanvasText, PointSizesAndHeightsConvertWithTheSurfaceResolution) {
    const int ppi = canvas.pixelsPerInch();
    ASSERT_GT(ppi, 0);
    EXPECT_EQ(canvas.fontSize(), 8);  // the starting size
    canvas.setFontSize(100);
    EXPECT_EQ(canvas.fontHeight(), -static_cast<int>(std::lround(100.0 * ppi / 72)));
    EXPECT_EQ(canvas.fontSize(), 100);
    canvas.setFontHeight(40);  // a cell height reads as a negative size
    EXPECT_LT(canvas.fontSize(), 0);
}

TEST_F(CanvasText, APositiveHeightIsTheCellAndANegativeOneTheEm) {
    canvas.setTextAlign(plat::taLeft | plat::taBaseline);
    canvas.setFont(openSans(-100));
    const auto em = inkOf(canvas, 10, 200, "H");
    canvas.setFont(openSans(100));
    const auto cell = inkOf(canvas, 10, 200, "H");
    ASSERT_TRUE(em && cell);
    // The face's cell is about 1.36 em tall.
    EXPECT_NEAR(static_cast<double>(cell->height()) / em->height(), 1 / 1.362, 0.02);
}

// Heights beyond the largest drawn, as em or as cell (whose em the cell's square gives, past
// the range of int beyond 46,340), measure as the largest; up to it a cell measures as the
// em it stands for.
TEST_F(CanvasText, HeightsBeyondTheLargestDrawnMeasureAsTheLargest) {
    const auto width = [&](int height) {
        canvas.setFont(openSans(height));
        return canvas.textWidth("H");
    };
    const int largest = width(-plat::kMostFontPixels);
    EXPECT_NEAR(largest, 2 * width(-plat::kMostFontPixels / 2), 2);
    for (const int height : {-plat::kMostFontPixels - 1, -80016, std::numeric_limits<int>::min(), -std::numeric_limits<int>::max()})
        EXPECT_EQ(width(height), largest) << height;
    const int largestCell = width(plat::kMostFontPixels);
    EXPECT_LT(largestCell, largest);
    for (const int height : {plat::kMostFontPixels + 1, 46341, 80016, std::numeric_limits<int>::max()})
        EXPECT_EQ(width(height), largestCell) << height;
    // The face's cell is about 1.36 em tall, at the largest as at 100 pixels.
    EXPECT_NEAR(largestCell / double(largest), width(100) / double(width(-100)), 0.01);
}

TEST_F(CanvasText, AlignmentPlacesTheReferencePoint) {
    canvas.setFont(openSans(-60));
    const std::string text = "AH";
    const int width = canvas.textWidth(text);
    canvas.setTextAlign(plat::taLeft | plat::taBaseline);
    const auto base = inkOf(canvas, 150, 150, text);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->bottom, 150);  // capitals stand on the baseline

    canvas.setTextAlign(plat::taLeft | plat::taTop);
    const auto top = inkOf(canvas, 150, 150, text);
    canvas.setTextAlign(plat::taLeft | plat::taBottom);
    const auto bottom = inkOf(canvas, 150, 150, text);
    ASSERT_TRUE(top && bottom);
    EXPECT_GT(top->top, 150);         // the cell's top is above the capitals
    EXPECT_LT(bottom->bottom, 150);   // the descent lies below the baseline
    EXPECT_EQ(top->left, base->left);

    canvas.setTextAlign(plat::taRight | plat::taBaseline);
    const auto right = inkOf(canvas, 150, 150, text);
    canvas.setTextAlign(plat::taCenter | plat::taBaseline);
    const auto centre = inkOf(canvas, 150, 150, text);
    ASSERT_TRUE(right && centre);
    EXPECT_NEAR(right->left, base->left - width, 1);
    EXPECT_NEAR(centre->left, base->left - width / 2.0, 1);
    EXPECT_EQ(right->bottom, 150);
}

TEST_F(CanvasText, EscapementTurnsTextAnticlockwiseAboutTheReferencePoint) {
    plat::Font font = openSans(-40);
    font.escapement = 900;
    canvas.setFont(font);
    canvas.setTextAlign(plat::taLeft | plat::taBaseline);
    const std::string text = "HHHH";
    const auto box = inkOf(canvas, 150, 150, text);
    ASSERT_TRUE(box);
    EXPECT_GT(box->height(), 2 * box->width());  // runs upwards
    EXPECT_LE(box->right, 150);                  // capital tops to the left
    EXPECT_LE(box->bottom, 150);
    EXPECT_NEAR(box->top, 150 - canvas.textWidth(text), 6);
}

TEST_F(CanvasText, TheInkBoxOfTextAtThePixelRangesEdgeIsHeldInsideTheRange) {
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    canvas.setFont(openSans(-40));
    canvas.setTextAlign(plat::taLeft | plat::taBaseline);
    const auto right = canvas.textInkBox(kMost - 4, 150, "HHHH");
    ASSERT_TRUE(right);
    EXPECT_EQ(right->right, kMost);
    EXPECT_GT(right->left, kMost - 10);
    const auto above = canvas.textInkBox(150, kLeast + 4, "HHHH");
    ASSERT_TRUE(above);
    EXPECT_EQ(above->top, kLeast);
    EXPECT_LE(above->bottom, kLeast + 4);
}

TEST_F(CanvasText, ExtraSpaceFollowsEveryCharacter) {
    canvas.setFont(openSans(-30));
    const int plain = canvas.textWidth("abcd");
    canvas.setCharacterExtra(5);
    EXPECT_EQ(canvas.textWidth("abcd"), plain + 4 * 5);
}

TEST_F(CanvasText, OpaqueTextFillsItsCellWithTheBrush) {
    canvas.setFont(openSans(-30));
    canvas.setBrushColour(kRed);
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    canvas.setOpaqueText(false);
    canvas.textOut(10, 10, "  ");
    EXPECT_EQ(bitmap.pixel(14, 20), kWhite);
    canvas.setOpaqueText(true);
    canvas.textOut(10, 10, "  ");
    EXPECT_EQ(bitmap.pixel(14, 20), kRed);
}

TEST_F(CanvasText, APathRecordsOutlinesWithoutPainting) {
    canvas.setFont(openSans(-60));
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    const auto isWhite = [](int c) { return c == kWhite; };
    const int all = bitmap.width() * bitmap.height();
    canvas.beginPath();
    canvas.textOut(20, 20, "Hm");
    canvas.endPath();
    EXPECT_EQ(countPixels(bitmap, isWhite), all);
    canvas.setPenColour(kRed);
    canvas.setPenWidth(3);
    canvas.strokePath();
    EXPECT_GT(countPixels(bitmap, [](int c) { return c == kRed; }), 50);
    EXPECT_FALSE(canvas.pathToRegionBox());  // stroking dropped the path

    EXPECT_FALSE(inkOf(canvas, 20, 20, "   "));  // blanks enclose nothing
    EXPECT_FALSE(inkOf(canvas, 20, 20, ""));
}

TEST_F(CanvasText, AFlattenedPathGivesEachFigureAsLinesWithinTheInk) {
    EXPECT_TRUE(canvas.flattenedPath().empty());  // no path yet
    canvas.setFont(openSans(-60));
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    canvas.beginPath();
    canvas.textOut(20, 20, "O");
    canvas.endPath();
    const auto figures = canvas.flattenedPath();
    ASSERT_EQ(figures.size(), 2u);  // the outer and the inner outline of the O
    double minx = 1e9, maxx = -1e9;
    for (const auto& figure : figures) {
        EXPECT_GT(figure.size(), 8u);  // the curves became many short lines
        EXPECT_NE(figure.front(), figure.back());
        for (const plat::PointF& p : figure) minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    }
    const auto ink = canvas.pathToRegionBox();  // the path stayed for this
    ASSERT_TRUE(ink);
    EXPECT_NEAR(minx, ink->left, 1);
    EXPECT_NEAR(maxx, ink->right, 1);
}

// The distance from p to the nearest segment of the closed figures.
double distanceTo(const plat::PointF& p, const std::vector<std::vector<plat::PointF>>& figures) {
    double best = 1e300;
    for (const auto& figure : figures)
        for (std::size_t i = 0; i < figure.size(); ++i) {
            const plat::PointF a = figure[i], b = figure[(i + 1) % figure.size()];
            const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
            const double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0;
            best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
        }
    return best;
}

TEST_F(CanvasText, FlattenedCurvesStayWithinHalfAPixelOfTheOutline) {
    canvas.setFont(openSans(-400));
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    const auto flattened = [&](double scale) {
        canvas.setWorldTransform({scale, 0, 0, scale, 0, 0});
        canvas.beginPath();
        canvas.textOut(10, 10, "Sg&@");
        canvas.endPath();
        auto figures = canvas.flattenedPath();
        for (auto& figure : figures)
            for (plat::PointF& p : figure) p = {p.x / scale, p.y / scale};
        return figures;
    };
    // The same outlines flattened eight times as finely.
    const auto fine = flattened(8);
    const auto figures = flattened(1);
    ASSERT_EQ(figures.size(), fine.size());
    std::size_t points = 0;
    double worst = 0, farthest = 0;
    for (const auto& figure : figures)
        for (const plat::PointF& p : figure) worst = std::max(worst, distanceTo(p, fine)), ++points;
    for (const auto& figure : fine)
        for (const plat::PointF& p : figure) farthest = std::max(farthest, distanceTo(p, figures));
    EXPECT_LT(worst, 0.1);     // the points lie on the curves
    EXPECT_LT(farthest, 0.55);  // and the curves within half a pixel of the lines
    EXPECT_GT(points, 200u);
    EXPECT_LT(points, 2000u);
}

TEST_F(CanvasText, TextIsDrawnInTheFontColour) {
    canvas.setFont(openSans(-60));
    canvas.setFontColour(kRed);
    canvas.setOpaqueText(false);
    canvas.textOut(20, 20, "H");
    EXPECT_GT(countPixels(bitmap, [](int c) { return c == kRed; }), 100);
}

// The font colour changed between texts on one canvas, or kept, is each text's own: the
// line drawn whole, as characters, and wrapped.
TEST_F(CanvasText, EachTextTakesTheFontColourSetBeforeIt) {
    const int colours[] = {kRed, kBlue, kBlue, kRed, kGreen};
    const std::function<void(int)> draws[] = {
        [&](int x) { canvas.textOut(x, 20, "H"); },
        [&](int x) { canvas.charactersOut({{U'H', x, 20}}); },
        [&](int x) { canvas.drawToolkitWrappedText(x, 20, 50, "H"); },
    };
    for (const auto& draw : draws) {
        bitmap.fill(kWhite);
        canvas.setFont(openSans(-40));
        canvas.setOpaqueText(false);
        for (int i = 0; i < 5; ++i) {
            canvas.setFontColour(colours[i]);
            draw(10 + 55 * i);
        }
        for (int i = 0; i < 5; ++i) {
            int own = 0, other = 0;
            for (int y = 0; y < 120; ++y)
                for (int x = 10 + 55 * i; x < 60 + 55 * i; ++x) {
                    const int c = bitmap.pixel(x, y);
                    own += c == colours[i];
                    other += c != colours[i] && c != kWhite && (c == kRed || c == kBlue || c == kGreen);
                }
            EXPECT_GT(own, 50) << "text " << i;
            EXPECT_EQ(other, 0) << "text " << i;
        }
    }
}

TEST_F(CanvasText, WorldTransformsComposeWithTheNewOneFirst) {
    canvas.setWorldTransform({1, 0, 0, 1, 100, 0});
    canvas.modifyWorldTransform({0, 1, -1, 0, 0, 0});
    EXPECT_EQ(canvas.worldTransform(), (plat::Transform{0, 1, -1, 0, 100, 0}));

    canvas.setWorldTransform({1, 0, 0, 1, 100, 50});
    canvas.setFont(openSans(-40));
    const auto moved = inkOf(canvas, 0, 0, "H");
    canvas.setWorldTransform({});
    const auto plain = inkOf(canvas, 100, 50, "H");
    ASSERT_TRUE(moved && plain);
    EXPECT_EQ(*moved, *plain);  // paths are kept in device pixels
}

TEST_F(CanvasText, WithoutAntialiasingTextHasNoGreys) {
    const auto greys = [](int c) { return c != kWhite && c != 0; };
    plat::Font font = openSans(-40);
    canvas.setOpaqueText(false);
    canvas.setFont(font);
    canvas.textOut(10, 10, "Quorvale");
    EXPECT_GT(countPixels(bitmap, greys), 0);
    bitmap.fill(kWhite);
    font.antialiased = false;
    canvas.setFont(font);
    canvas.textOut(10, 10, "Quorvale");
    EXPECT_EQ(countPixels(bitmap, greys), 0);
    EXPECT_GT(countPixels(bitmap, [](int c) { return c == 0; }), 100);
}

// Outlines of text, and text too large for the toolkit's glyph cache, are the same whatever
// glyphs were drawn before them: on 24- and 32-bit pixels, turned, and before and after
// glyphs of the face and of another at fractions of a pixel drawn for the first time.
TEST(CanvasTextOutlines, DoNotHangOnTheGlyphsDrawnBefore) {
    const struct {
        std::string family, text;
        int em, escapement;
        plat::PixelFormat format;
    } cases[] = {
        {"Open Sans", "Hg 42", 38, 0, plat::PixelFormat::pf24bit},
        {"DejaVu Serif", "Quarry", 26, 0, plat::PixelFormat::pf32bit},
        {"Liberation Sans", "Wq 7", 80, 0, plat::PixelFormat::pf24bit},
        {"Open Sans", "Turned", 31, 300, plat::PixelFormat::pf32bit},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<plat::PointF>> outline[3];
        std::vector<int> pixels[3];
        for (int turn = 0; turn < 3; ++turn) {
            plat::Bitmap bitmap(300, 160);
            bitmap.setPixelFormat(c.format);
            bitmap.fill(kWhite);
            {
                plat::Canvas canvas(bitmap);
                plat::Font font;
                font.name = c.family;
                font.height = -c.em;
                font.escapement = c.escapement;
                canvas.setFont(font);
                canvas.setOpaqueText(false);
                canvas.setTextAlign(plat::taBaseline | plat::taLeft);
                canvas.textOut(20, 110, c.text);
                canvas.beginPath();
                canvas.textOut(20, 110, c.text);
                canvas.endPath();
                outline[turn] = canvas.flattenedPath();
            }
            pixels[turn] = plat::testing::pixelsOf(bitmap);
            // Sizes no other test draws, their glyphs loaded here.
            if (turn == 0) plat::testing::drawGlyphsAtFractions(c.family, {21, 47}, "Hg 42 Quarry");
            if (turn == 1) plat::testing::drawGlyphsAtFractions(c.family, {19, 53}, "Wq 7 Turned");
            if (turn == 1) plat::testing::drawGlyphsAtFractions("DejaVu Sans", {23}, "Hg 42");
        }
        ASSERT_FALSE(outline[0].empty()) << c.text;
        for (int turn : {1, 2}) {
            EXPECT_EQ(outline[turn], outline[0]) << c.text << " " << turn;
            EXPECT_EQ(pixels[turn], pixels[0]) << c.text << " " << turn;
        }
    }
}

// Text is drawn only where its line can show; wherever it leaves ink inside the clip or on the
// surface, the pixels there are those of the text drawn on a surface that holds it whole.
// Unturned text on an image, placed by its point, leaves the pixels the toolkit's painter
// draws through a frame moved to that point: left-aligned or centred on a fractional advance,
// several faces and sizes, accents, a world shift of whole pixels, text running off the surface.
TEST(CanvasTextPlaced, UnturnedTextLeavesThePixelsOfTextDrawnThroughAMovedFrame) {
    const struct {
        std::string family, text;
        int em;
        bool centred;
        int x, y, dx, dy;
    } cases[] = {
        {"Open Sans", "12345", 13, true, 60, 30, 0, 0},
        {"Open Sans", "Wallace & Gromit", 17, false, 7, 40, 0, 0},
        {"DejaVu Sans", "\xC3\x85ngstr\xC3\xB6m 0.25 ha", 11, true, 90, 20, 5, 9},
        {"DejaVu Sans", "AVA Tay fi ffi", 24, false, -30, 50, 3, -4},
        {"Open Sans", "edge", 15, true, 195, 5, 0, 0},
    };
    for (const auto& c : cases) {
        plat::Bitmap bitmap(200, 60);
        bitmap.setPixelFormat(plat::PixelFormat::pf32bit);
        bitmap.fill(kWhite);
        {
            plat::Canvas canvas(bitmap);
            plat::Font font;
            font.name = c.family;
            font.height = -c.em;
            canvas.setFont(font);
            canvas.setFontColour(kBlack);
            canvas.setOpaqueText(false);
            canvas.setTextAlign(plat::taBaseline | (c.centred ? plat::taCenter : plat::taLeft));
            canvas.setWorldTransform({1, 0, 0, 1, double(c.dx), double(c.dy)});
            canvas.textOut(c.x, c.y, c.text);
        }
        plat::testing::PeerPicture peer{200, 60, {}};
        plat::testing::painterText(peer, c.family, c.em, c.centred, c.x + c.dx, c.y + c.dy, c.text);
        int inked = 0, differing = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) {
                const int drawn = bitmap.pixel(x, y);
                const std::uint32_t p = peer.pixels[std::size_t(y) * 200 + std::size_t(x)];
                differing += drawn != swappedRB(p);
                inked += drawn != kWhite;
            }
        EXPECT_EQ(differing, 0) << c.text;
        EXPECT_GT(inked, 0) << c.text;
    }
}

TEST(CanvasTextReach, TextOutsideTheClipOrSurfaceLeavesTheSameInkAsTextDrawnWhole) {
    const std::string accents = "\xC3\x85\xC3\x89\xC3\x8E", tails = "gjpqy|";
    std::string stacked = "a";  // marks stacked far above the line box
    for (int i = 0; i < 40; ++i) stacked += "\xCC\x81\xCC\x8D";
    constexpr int kTop = 100, kHeight = 40;  // the band, or where the small surface lies in the whole one
    // The marks, stacked by a face that places marks on marks, end 3 pixels inside the band
    // while their line box, widened by its height, lies below it.
    plat::Font stacking = openSans(-40);
    stacking.name = "DejaVu Sans";
    plat::Bitmap probe(10, 10);
    plat::Canvas probing(probe);
    probing.setFont(stacking);
    probing.setTextAlign(plat::taLeft | plat::taBaseline);
    const auto marks = inkOf(probing, 0, 0, stacked);
    const plat::TextMetrics m = probing.textMetrics();
    ASSERT_TRUE(marks);
    const int kMarksBase = kHeight - 3 - marks->top;
    ASSERT_GT(kMarksBase - 2 * m.ascent - m.descent, kHeight);
    enum Where { clipBand, smallSurface };
    const struct {
        const char* what;
        std::string text;
        int align, y, escapement;  // y from the top of the band or small surface
        plat::Transform transform;
        Where where;
        bool inks;
    } cases[] = {
        {"tails reaching down into the band", tails, plat::taBaseline, -4, 0, {}, clipBand, true},
        {"tails just above the band", tails, plat::taBaseline, -16, 0, {}, clipBand, false},
        {"accents reaching up into the band", accents, plat::taBaseline, 40 + 30, 0, {}, clipBand, true},
        {"a line far above", accents + tails, plat::taBaseline, -200, 0, {}, clipBand, false},
        {"a line far below", accents + tails, plat::taTop, 220, 0, {}, clipBand, false},
        {"text hanging just below the band", tails, plat::taTop, 41, 0, {}, clipBand, false},
        {"tails standing on a bottom inside the band", tails, plat::taBottom, 6, 0, {}, clipBand, true},
        {"stacked marks rising into the band", stacked, plat::taBaseline, kMarksBase, 0, {}, clipBand, true},
        {"turned text rising into the band", "HHHHHHHH", plat::taBaseline, 250, 900, {}, clipBand, true},
        {"moved by the world transform", tails, plat::taBaseline, -54, 0, {1, 0, 0, 1, 30, 50}, clipBand, true},
        {"scaled by the world transform", tails, plat::taBaseline, -4, 0, {2, 0, 0, 2, 0, -100}, clipBand, true},
        {"flipped by the world transform", accents, plat::taBaseline, 45, 0, {1, 0, 0, -1, 0, 240}, clipBand, true},
        {"tails reaching onto the surface", tails, plat::taBaseline, -4, 0, {}, smallSurface, true},
        {"accents reaching up onto the surface", accents, plat::taBaseline, 40 + 30, 0, {}, smallSurface, true},
        {"a line far above the surface", tails, plat::taBaseline, -150, 0, {}, smallSurface, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::Font font = c.text == stacked ? stacking : openSans(-40);
        font.escapement = c.escapement;
        const auto draw = [&](plat::Canvas& canvas, int top) {
            canvas.setFont(font);
            canvas.setOpaqueText(false);
            canvas.setTextAlign(plat::taLeft | c.align);
            canvas.setWorldTransform(c.transform);
            canvas.textOut(20, top + c.y, c.text);
        };
        plat::Bitmap whole(300, 400);
        whole.fill(kWhite);
        {
            plat::Canvas canvas(whole);
            draw(canvas, kTop);
        }
        plat::Bitmap part(300, c.where == clipBand ? 400 : kHeight);
        part.fill(kWhite);
        {
            plat::Canvas canvas(part);
            if (c.where == clipBand) canvas.intersectClipRect({0, kTop, 300, kTop + kHeight});
            draw(canvas, c.where == clipBand ? kTop : 0);
        }
        const int shift = c.where == clipBand ? 0 : kTop;
        int inked = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const bool inside = c.where == smallSurface || (y >= kTop && y < kTop + kHeight);
                const int expected = inside ? whole.pixel(x, y + shift) : kWhite;
                inked += inside && expected != kWhite;
                ASSERT_EQ(part.pixel(x, y), expected) << x << "," << y;
            }
        EXPECT_EQ(inked > 0, c.inks) << inked;
    }
}

// Long ASCII lines are measured item by item: the same width as the toolkit gives the line
// measured whole (text with a letter beyond ASCII, "\xC3\xA9", is measured whole).
TEST_F(CanvasText, ALongLineMeasuresAsItWouldWhole) {
    const auto repeated = [](const std::string& piece, std::size_t size) {
        std::string s;
        while (s.size() < size) s += piece;
        s.resize(size);
        return s;
    };
    const std::string lettersThenDigits = repeated("Ab fi.", 5000) + repeated("12 34.", 4000);
    const std::string digitsThenLetters = repeated("12 34.", 9000) + "Wa";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"one item", repeated("AV To fi\n", 4096)},
        {"an item and a character", repeated("AV To fi\n", 4097)},
        {"three items and a character", repeated("Wolf, 12.5 m\n", 3 * 4096 + 1)},
        {"letters then items of digits", lettersThenDigits},
        {"items of digits then letters", digitsThenLetters},
        {"no letters", repeated("12 34.\n", 9000)},
    };
    canvas.setFont(openSans(-12));
    const int accent = canvas.textWidth("\xC3\xA9");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(canvas.textWidth(c.text), canvas.textWidth(c.text + "\xC3\xA9") - accent, 1);
    }
}

// Of a long line only the part that can reach the surface is drawn: its pixels are those of
// the line drawn whole on a surface as wide as the line.
TEST(CanvasTextReach, ALongLineLeavesTheSameInkAsTheLineDrawnWhole) {
    std::string line, digitsLast;
    while (line.size() < 4095) line += "AV To fi 12.5 Wa\n";
    line.resize(4095);
    digitsLast = line;
    line += "fi";  // a ligature's pair across the toolkit's seam of items
    while (line.size() < 4300) line += "Yo, LT AW.";
    while (digitsLast.size() < 4300) digitsLast += "1234 567.";
    std::string narrow;  // of four items, narrow enough for the whole to be drawn on one surface
    while (narrow.size() < 3 * 4096 + 100) narrow += "il.|! fi;";
    const struct {
        const char* what;
        const std::string& text;
        int align;
        double scale;
    } cases[] = {
        {"left-aligned", line, plat::taLeft, 1},
        {"right-aligned", line, plat::taRight, 1},
        {"right-aligned, its end without letters", digitsLast, plat::taRight, 1},
        {"left-aligned and scaled", line, plat::taLeft, 2},
        {"right-aligned and scaled", line, plat::taRight, 1.5},
        {"centred", narrow, plat::taCenter, 1},
    };
    // Device lengths of whole logical pixels at the scales (multiples of 12).
    constexpr int kWidth = 300, kHeight = 30, kMargin = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto draw = [&](plat::Bitmap& bitmap) {
            bitmap.fill(kWhite);
            plat::Canvas canvas(bitmap);
            canvas.setFont(openSans(-8));
            canvas.setOpaqueText(false);
            canvas.setTextAlign(c.align | plat::taTop);
            canvas.setWorldTransform({c.scale, 0, 0, c.scale, 0, 0});
            const int x = c.align == plat::taRight  ? bitmap.width() - kMargin
                          : c.align == plat::taCenter ? bitmap.width() / 2
                                                      : kMargin;
            canvas.textOut(int(std::lround(x / c.scale)), 2, c.text);
            return canvas.textWidth(c.text) * c.scale;
        };
        plat::Bitmap part(kWidth, kHeight), measure(1, 1);
        draw(part);
        const int wide = (int(draw(measure)) + 2 * kMargin + 12) / 12 * 12;
        ASSERT_LT(wide, 32000);
        plat::Bitmap whole(wide, kHeight);
        draw(whole);
        const int shift = c.align == plat::taRight    ? wide - kWidth
                          : c.align == plat::taCenter ? (wide - kWidth) / 2
                                                      : 0;
        int inked = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                inked += part.pixel(x, y) != kWhite;
                ASSERT_EQ(part.pixel(x, y), whole.pixel(x + shift, y)) << x << "," << y;
            }
        EXPECT_GT(inked, 100);
    }
}

TEST_F(CanvasText, BoldIsWider) {
    plat::Font font = openSans(-30);
    canvas.setFont(font);
    const int regular = canvas.textWidth("Quorvale");
    font.weight = 700;
    canvas.setFont(font);
    EXPECT_GT(canvas.textWidth("Quorvale"), regular);
}

TEST(Fonts, InstalledFamiliesIncludeTheProgramsFace) {
    const auto families = plat::fontFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "Open Sans"), families.end());
}

TEST(Fonts, CharactersOfTheFontsOwnMap) {
    const auto chars = plat::fontCharacters(openSans(-20));
    ASSERT_FALSE(chars.empty());
    EXPECT_TRUE(std::is_sorted(chars.begin(), chars.end()));
    EXPECT_EQ(chars.front(), U'!');  // from 33 up
    const auto has = [&](char32_t c) { return std::binary_search(chars.begin(), chars.end(), c); };
    EXPECT_TRUE(has(U'A'));
    EXPECT_TRUE(has(U'é'));
    EXPECT_FALSE(has(U'中'));  // not in this face, whatever a fallback could draw
}

TEST(Fonts, KerningOfPairs) {
    const plat::Font font = openSans(-100);
    EXPECT_LT(plat::kerningAmount(font, U'A', U'V'), 0);
    EXPECT_EQ(plat::kerningAmount(font, U'H', U'H'), 0);
}

// Characters drawn in one call leave the pixels each leaves drawn alone by textOut, in turn:
// close enough to overlap, beside characters beyond ASCII or beyond the face, and in the
// states drawn otherwise (opaque, turned, underlined, aligned, transformed).
TEST(CanvasCharacters, DrawnTogetherTheyLeaveThePixelsOfEachDrawnAlone) {
    const std::u32string mixed = U"Quorvale, wrapped |~ 0-9: \u00e9t\u00e9 \u4e2d g\u0301y";
    const struct {
        const char* what;
        const char* face;
        int height, weight;
        bool italic, antialiased, underline, opaque;
        int escapement, align;
        plat::Transform transform;
    } cases[] = {
        {"plain", "Open Sans", -20, 400, false, true, false, false, 0, plat::taTop, {}},
        {"bold italic, overlapping", "DejaVu Serif", -26, 700, true, true, false, false, 0, plat::taTop, {}},
        {"not smoothed", "Liberation Sans", -15, 400, false, false, false, false, 0, plat::taTop, {}},
        {"small", "Open Sans", -7, 400, false, true, false, false, 0, plat::taTop, {}},
        {"on the baseline", "Open Sans", -18, 400, false, true, false, false, 0, plat::taBaseline, {}},
        {"from the bottom", "Open Sans", -18, 400, false, true, false, false, 0, plat::taBottom, {}},
        {"shifted by the world transform", "Open Sans", -18, 400, false, true, false, false, 0, plat::taTop,
         {1, 0, 0, 1, 7, 11}},
        {"shifted by part of a pixel", "Open Sans", -18, 400, false, true, false, false, 0, plat::taTop,
         {1, 0, 0, 1, 0.5, 0.25}},
        {"scaled", "Open Sans", -18, 400, false, true, false, false, 0, plat::taTop, {1.5, 0, 0, 1.5, 0, 0}},
        {"opaque", "Open Sans", -18, 400, false, true, false, true, 0, plat::taTop, {}},
        {"underlined", "Open Sans", -18, 400, false, true, true, false, 0, plat::taTop, {}},
        {"turned", "Open Sans", -18, 400, false, true, false, false, 300, plat::taTop, {}},
        {"centred", "Open Sans", -18, 400, false, true, false, false, 0, plat::taCenter | plat::taTop, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<plat::Canvas::PlacedChar> chars;
        const int step = std::abs(c.height) / 2;
        for (std::size_t i = 0; i < mixed.size(); ++i)
            chars.push_back({mixed[i], 10 + int(i % 20) * step, 40 + int(i / 20) * 2 * std::abs(c.height)});
        const auto draw = [&](plat::Bitmap& bitmap, bool together) {
            bitmap.fill(kWhite);
            plat::Canvas canvas(bitmap);
            plat::Font font = openSans(c.height);
            font.name = c.face;
            font.weight = c.weight;
            font.italic = c.italic;
            font.antialiased = c.antialiased;
            font.underline = c.underline;
            font.escapement = c.escapement;
            canvas.setFont(font);
            canvas.setFontColour(0x3366CC);
            canvas.setBrushColour(0x99EE99);
            canvas.setOpaqueText(c.opaque);
            canvas.setTextAlign(c.align);
            canvas.setWorldTransform(c.transform);
            if (together) {
                canvas.charactersOut(chars);
            } else {
                for (const auto& p : chars) canvas.textOut(p.x, p.y, utf8Of(p.ch));
            }
        };
        plat::Bitmap together(400, 200), alone(400, 200);
        draw(together, true);
        draw(alone, false);
        EXPECT_GT(inkedAndAlike(together, alone), 100);
    }
}

// Characters measured alone keep to the font and spacing they are measured in, however many
// fonts take turns: each width is the one a canvas that never measured another font gives.
TEST(CanvasCharacters, MeasuredAloneInEachFontAsInThatFontOnly) {
    plat::Bitmap bitmap(10, 10);
    plat::Canvas canvas(bitmap);
    for (int round = 0; round < 2; ++round)
        for (int height = -10; height >= -40; height -= 3)
            for (const int extra : {0, 3}) {
                plat::Font font = openSans(height);
                font.weight = height % 2 ? 700 : 400;
                canvas.setFont(font);
                canvas.setCharacterExtra(extra);
                plat::Bitmap other(10, 10);
                plat::Canvas fresh(other);
                fresh.setFont(font);
                fresh.setCharacterExtra(extra);
                for (const char* text : {"W", "i", " ", "~"})
                    EXPECT_EQ(canvas.textWidth(text), fresh.textWidth(text)) << height << " " << extra << " " << text;
            }
}

// A metafile records characters drawn in one call as the text textOut records for each.
TEST(CanvasCharacters, OnAMetafileTheyAreRecordedAsTextDrawnAlone) {
    const std::vector<plat::Canvas::PlacedChar> chars = {{U'H', 10, 10}, {U'i', 40, 10}, {U'!', 60, 40}};
    const auto played = [&](bool together) {
        plat::MetafileCanvas recorder(5000, 2500, 96);
        plat::Canvas& canvas = recorder.canvas();
        canvas.setFont(openSans(-30));
        canvas.setFontColour(0);
        canvas.setOpaqueText(false);
        canvas.setTextAlign(plat::taTop);
        if (together) {
            canvas.charactersOut(chars);
        } else {
            for (const auto& p : chars) canvas.textOut(p.x, p.y, utf8Of(p.ch));
        }
        const plat::Metafile meta = recorder.finish();
        plat::Bitmap bitmap(189, 95);
        bitmap.fill(kWhite);
        plat::Canvas target(bitmap);
        meta.play(target, {0, 0, 189, 95});
        return bitmap;
    };
    const plat::Bitmap together = played(true), alone = played(false);
    EXPECT_GT(inkedAndAlike(together, alone), 50);
}

namespace {

// Faces that shape printable ASCII glyph by glyph (Liberation) and faces with ligatures of
// three and contextual lookups (Open Sans, DejaVu), bold and italic among them, and texts with
// pairs that kern or join in some of them, spaces at the ends, ink wholly above the baseline,
// and characters beyond ASCII.
const plat::testing::PeerFace kAsciiFaces[] = {
    {"Liberation Sans", 0, false, false}, {"Liberation Sans", 0, true, false}, {"Liberation Serif", 0, false, true},
    {"DejaVu Sans", 0, false, false},     {"DejaVu Sans", 0, true, true},      {"Open Sans", 0, false, false},
};
const std::string kAsciiTexts[] = {
    "0", "7", "11", "1011", "99999", "12345", "AV", "AVA To Wa Ty LT r. y,", "fi ffi fl ffl office", "Quorvale",
    " ", "  ", " lead", "trail ", "-", "~^'\"*", "x-y=z (0.25 ha)", " !\"#$%&'()*+,-./0123456789:;<=>?",
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_", "`abcdefghijklmnopqrstuvwxyz{|}~", "caf\xC3\xA9 12", "j{[|]}", "W.A.V.",
};

plat::Font fontOf(const plat::testing::PeerFace& face, int em) {
    plat::Font font;
    font.name = face.family;
    font.height = -em;
    font.weight = face.bold ? 700 : 400;
    font.italic = face.italic;
    return font;
}

}  // namespace

// Printable ASCII measures as the toolkit's font metrics measure it, in every face and size,
// one text after another in a canvas kept in one font, and in one whose font changes every time.
TEST(CanvasAsciiText, MeasuresAsTheToolkitsMetrics) {
    plat::Bitmap bitmap(10, 10);
    plat::Canvas changing(bitmap);
    for (const auto& face : kAsciiFaces)
        for (int em = 4; em <= 40; ++em) {
            plat::Bitmap own(10, 10);
            plat::Canvas kept(own);
            kept.setFont(fontOf(face, em));
            for (int round = 0; round < 2; ++round)
                for (const std::string& text : kAsciiTexts) {
                    SCOPED_TRACE(face.family + (face.bold ? " bold " : " ") + (face.italic ? "italic " : "") +
                                 std::to_string(em) + " \"" + text + "\"");
                    const plat::testing::PeerTextMeasure peer =
                        plat::testing::painterTextMeasure({face.family, em, face.bold, face.italic}, text);
                    plat::Font other = fontOf(face, em);
                    other.height = -(44 - em);
                    changing.setFont(other);
                    changing.textWidth(text);
                    changing.setFont(fontOf(face, em));
                    for (plat::Canvas* canvas : {&kept, &changing}) {
                        canvas->setTextAlign(plat::taBaseline | plat::taLeft);
                        EXPECT_EQ(canvas->textWidth(text), int(std::floor(peer.advance + 0.5)));
                        const auto ink = canvas->textInkBox(0, 0, text);
                        ASSERT_EQ(ink.has_value(), peer.ink.has_value());
                        if (ink) {
                            EXPECT_EQ(*ink, *peer.ink);
                        }
                    }
                }
        }
}

// Printable ASCII leaves the pixels the toolkit's painter leaves drawing it, in every face
// and size, from the left end of its baseline or centred on it, in a moved frame.
TEST(CanvasAsciiText, LeavesThePixelsOfTheToolkitsDrawing) {
    for (const auto& face : kAsciiFaces)
        for (int em = 4; em <= 40; ++em)
            for (const std::string& text : kAsciiTexts)
                for (const bool centred : {false, true}) {
                    if (centred && (face.bold || face.italic)) continue;  // the painter's peer centres plain faces
                    SCOPED_TRACE(face.family + (face.bold ? " bold " : " ") + (face.italic ? "italic " : "") +
                                 std::to_string(em) + (centred ? " centred \"" : " \"") + text + "\"");
                    const plat::testing::PeerFace peerFace{face.family, em, face.bold, face.italic};
                    const double advance = plat::testing::painterTextMeasure(peerFace, text).advance;
                    // The toolkit cuts a point to 64ths of a pixel towards 0: half an advance
                    // of odd 64ths lands apart either side of the frame's origin.
                    if (centred && std::fmod(advance * 64, 2) != 0) continue;
                    const int width = int(advance) + 2 * em + 10;
                    const int height = 3 * em, x = centred ? width / 2 : em, y = 2 * em;
                    plat::Bitmap bitmap(width, height);
                    bitmap.setPixelFormat(plat::PixelFormat::pf32bit);
                    bitmap.fill(kWhite);
                    {
                        plat::Canvas canvas(bitmap);
                        canvas.setFont(fontOf(face, em));
                        canvas.setFontColour(kBlack);
                        canvas.setOpaqueText(false);
                        canvas.setTextAlign(plat::taBaseline | (centred ? plat::taCenter : plat::taLeft));
                        canvas.setWorldTransform({1, 0, 0, 1, 3, -2});
                        canvas.textOut(x - 3, y + 2, text);
                    }
                    plat::testing::PeerPicture peer{width, height, {}};
                    if (centred)
                        plat::testing::painterText(peer, face.family, em, true, x, y, text);
                    else
                        plat::testing::painterFaceText(peer, peerFace, x, y, text);
                    int inked = 0, differing = 0;
                    for (int py = 0; py < height; ++py)
                        for (int px = 0; px < width; ++px) {
                            const int drawn = bitmap.pixel(px, py);
                            const std::uint32_t p = peer.pixels[std::size_t(py) * std::size_t(width) + std::size_t(px)];
                            differing += drawn != swappedRB(p);
                            inked += drawn != kWhite;
                        }
                    EXPECT_EQ(differing, 0);
                    if (text.find_first_not_of(' ') != std::string::npos) {
                        EXPECT_GT(inked, 0);
                    }
                }
}

namespace {

// A background whose channels each change from pixel to pixel, as 0xFFRRGGBB.
std::uint32_t patternAt(int x, int y) {
    const std::uint32_t r = std::uint32_t(x * 7 + y * 3) & 0xFF, g = (std::uint32_t(x * 13) & 0xFF) ^ std::uint32_t(y),
                        b = std::uint32_t(255 - x - 2 * y) & 0xFF;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// The pattern on the bitmap and on a picture of its size for the toolkit's painter.
plat::testing::PeerPicture patterned(plat::Bitmap& bitmap) {
    const int width = bitmap.width(), height = bitmap.height();
    plat::testing::PeerPicture peer{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = patternAt(x, y);
            peer.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = p;
            bitmap.setPixel(x, y, swappedRB(p));
        }
    return peer;
}

// One way of drawing text, both through the canvas and by the toolkit's painter.
struct GlyphScene {
    const char* what;
    const char* family;
    int emPixels;
    bool bold, italic, antialiased;
    std::uint32_t colour;  // 0xRRGGBB
    plat::Point at;
    std::vector<plat::Rect> clip;
    plat::Point shift;
    double degrees;
    bool hanging = false;  // from the top of its line: the baseline between pixels
};

// Faces whose ASCII text the canvas lays out from its glyphs, and two it leaves to the toolkit.
const GlyphScene kGlyphScenes[] = {
    {"small black", "Liberation Sans", 11, false, false, true, 0x000000, {10, 40}, {}, {}, 0},
    {"white", "Liberation Sans", 13, true, false, true, 0xFFFFFF, {12, 50}, {}, {}, 0},
    {"three channels apart", "Liberation Serif", 17, false, false, true, 0x3366CC, {5, 60}, {}, {}, 0},
    {"nearly white and black", "Liberation Serif", 23, false, true, true, 0xFE01FD, {3, 70}, {}, {}, 0},
    {"moved frame", "Liberation Sans", 15, true, false, true, 0x80FF01, {10, 40}, {}, {7, -3}, 0},
    {"ink past the left edge", "Liberation Serif", 24, false, true, true, 0x123456, {1, 45}, {}, {}, 0},
    {"points past the left edge", "Liberation Sans", 19, false, false, true, 0x123456, {-6, 45}, {}, {}, 0},
    {"past the top edge", "Liberation Sans", 30, false, false, true, 0x654321, {20, 14}, {}, {}, 0},
    {"past the right and bottom edges", "Liberation Sans", 21, false, false, true, 0xC0C0C0, {120, 96}, {}, {}, 0},
    {"clipped by a rectangle", "Liberation Sans", 25, false, false, true, 0x0000FF, {8, 60}, {{30, 35, 70, 55}}, {}, 0},
    {"clipped by two rectangles", "Liberation Serif", 20, false, false, true, 0xFF0000, {8, 60}, {{0, 0, 40, 52}, {60, 50, 160, 100}}, {}, 0},
    {"clipped past the surface's edges", "Liberation Sans", 21, false, false, true, 0x0080FF, {120, 60}, {{100, -20, 400, 140}}, {}, 0},
    {"clipped in a moved frame", "Liberation Sans", 16, true, false, true, 0x00A000, {6, 50}, {{25, 30, 90, 48}}, {3, 4}, 0},
    {"largest cached glyphs", "Liberation Sans", 64, false, false, true, 0x408020, {2, 80}, {}, {}, 0},
    {"glyphs filled as outlines", "Liberation Sans", 72, false, false, true, 0x204080, {2, 90}, {}, {}, 0},
    {"without antialiasing", "Liberation Sans", 18, false, false, false, 0x804020, {10, 50}, {}, {}, 0},
    {"turned", "Liberation Sans", 18, false, false, true, 0x000000, {30, 80}, {}, {}, 30},
    {"turned in a moved frame", "Liberation Serif", 15, false, false, true, 0x2040FF, {40, 70}, {}, {5, 5}, -15},
    {"hanging", "Liberation Sans", 13, false, false, true, 0x000000, {10, 20}, {}, {}, 0, true},
    {"hanging in a moved frame", "Liberation Serif", 22, false, true, true, 0x3366CC, {4, 30}, {}, {2, 1}, 0, true},
    {"hanging, clipped", "Liberation Sans", 19, true, false, true, 0xFF8000, {4, 30}, {{0, 40, 160, 50}}, {}, 0, true},
    {"a face shaped by the toolkit", "DejaVu Sans", 17, false, false, true, 0x3366CC, {5, 60}, {}, {}, 0},
    {"another face shaped by the toolkit", "Open Sans", 20, false, false, true, 0xFF00FF, {5, 60}, {{20, 0, 100, 100}}, {}, 0},
};

}  // namespace

// Transparent text leaves the pixels the toolkit's painter leaves drawing it over any
// background, in any colour, at points between pixels (the sums of its advances), across the
// surface's edges, within clips, through moved frames, turned, in 32- and 24-bit pixels.
TEST(CanvasGlyphs, LeaveThePixelsOfTheToolkitsDrawingOverAnyBackground) {
    constexpr int kWidth = 160, kHeight = 100;
    const std::string texts[] = {"12345", "Quorvale W.A.V. j{[|]}", "x-y=z (0.25 ha)"};
    for (const GlyphScene& scene : kGlyphScenes)
        for (const bool bits24 : {false, true})
            for (const std::string& text : texts) {
                SCOPED_TRACE(std::string(scene.what) + (bits24 ? " 24-bit \"" : " 32-bit \"") + text + "\"");
                plat::Bitmap bitmap(kWidth, kHeight);
                bitmap.setPixelFormat(bits24 ? plat::PixelFormat::pf24bit : plat::PixelFormat::pf32bit);
                plat::testing::PeerPicture peer = patterned(bitmap);
                {
                    plat::Canvas canvas(bitmap);
                    const plat::testing::PeerFace face{scene.family, scene.emPixels, scene.bold, scene.italic};
                    plat::Font font = fontOf(face, scene.emPixels);
                    font.antialiased = scene.antialiased;
                    font.escapement = int(std::lround(scene.degrees * 10));
                    canvas.setFont(font);
                    const std::uint32_t c = scene.colour;
                    canvas.setFontColour(swappedRB(c));
                    canvas.setOpaqueText(false);
                    canvas.setTextAlign((scene.hanging ? plat::taTop : plat::taBaseline) | plat::taLeft);
                    if (!scene.clip.empty()) {
                        plat::Region clip;
                        for (const plat::Rect& r : scene.clip)
                            clip = plat::Region::combined(clip, plat::Region(r), plat::rgnOr);
                        canvas.selectClipRegion(clip, plat::rgnCopy);
                    }
                    canvas.setWorldTransform({1, 0, 0, 1, double(scene.shift.x), double(scene.shift.y)});
                    canvas.textOut(scene.at.x, scene.at.y, text);
                }
                plat::testing::painterTextOn(
                    peer, {{scene.family, scene.emPixels, scene.bold, scene.italic}, scene.antialiased, scene.colour, bits24, scene.clip, scene.shift, scene.degrees,
                     scene.hanging},
                    scene.at, text);
                int differing = 0, inked = 0;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        const std::uint32_t p = peer.pixels[std::size_t(y) * kWidth + std::size_t(x)];
                        const int drawn = bitmap.pixel(x, y);
                        differing += drawn != swappedRB(p);
                        inked += p != patternAt(x, y);
                    }
                EXPECT_EQ(differing, 0);
                EXPECT_GT(inked, 0);
            }
}

// Text after text on one canvas, the glyphs' maps kept from one to the next, in colours and
// faces taken in turn (more faces than the canvas keeps) and overlapping one another, leaves the
// pixels of the toolkit's painter drawing them in the same order.
TEST(CanvasGlyphs, TextAfterTextLeavesThePixelsOfTheToolkitsDrawingInTurn) {
    constexpr int kWidth = 200, kHeight = 120;
    const plat::testing::PeerFace faces[] = {{"Liberation Sans", 12},       {"Liberation Serif", 15},
                                             {"Liberation Sans", 12, true}, {"Liberation Serif", 11, false, true},
                                             {"Liberation Sans", 17}};
    const std::uint32_t colours[] = {0x000000, 0x3366CC, 0xFFFFFF};
    for (const bool bits24 : {false, true}) {
        SCOPED_TRACE(bits24 ? "24-bit" : "32-bit");
        plat::Bitmap bitmap(kWidth, kHeight);
        bitmap.setPixelFormat(bits24 ? plat::PixelFormat::pf24bit : plat::PixelFormat::pf32bit);
        plat::testing::PeerPicture peer = patterned(bitmap);
        plat::Canvas canvas(bitmap);
        canvas.setOpaqueText(false);
        canvas.setTextAlign(plat::taBaseline | plat::taLeft);
        for (int i = 0; i < 30; ++i) {
            const plat::testing::PeerFace& face = faces[i % 5];
            canvas.setFont(fontOf(face, face.emPixels));
            const std::string text = std::to_string(i * 3037 % 100000) + (i % 4 == 0 ? " Wa" : "");
            const plat::Point at{(i * 37) % 170, 12 + (i * 23) % 105};
            const std::uint32_t c = colours[i % 3];
            canvas.setFontColour(swappedRB(c));
            canvas.textOut(at.x, at.y, text);
            plat::testing::painterTextOn(peer, {face, true, c, bits24, {}, {}, 0, false}, at, text);
        }
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t p = peer.pixels[std::size_t(y) * kWidth + std::size_t(x)];
                differing += canvas.pixel(x, y) != swappedRB(p);
            }
        EXPECT_EQ(differing, 0);
    }
}

// A rectangle taken out of the clip through a moved frame is taken out in device pixels, as
// every clip of the canvas is: text drawn over it, laid from its glyphs or by the painter,
// leaves those pixels alone and inks the pixels around them.
TEST(CanvasGlyphs, ARectangleTakenOutThroughAMovedFrameStaysUninked) {
    constexpr int kWidth = 140, kHeight = 60;
    constexpr plat::Rect kOut{20, 10, 70, 45};
    for (const char* family : {"Liberation Sans", "DejaVu Sans"}) {
        SCOPED_TRACE(family);
        plat::Bitmap bitmap(kWidth, kHeight);
        bitmap.setPixelFormat(plat::PixelFormat::pf32bit);
        bitmap.fill(0xFFFFFF);
        {
            plat::Canvas canvas(bitmap);
            canvas.setFont(fontOf({family, 30}, 30));
            canvas.setFontColour(0);
            canvas.setOpaqueText(false);
            canvas.setTextAlign(plat::taBaseline | plat::taLeft);
            canvas.setWorldTransform({1, 0, 0, 1, 9, 4});
            canvas.excludeClipRect(kOut);
            canvas.textOut(0, 36, "WWWWWWWW");
        }
        int inkedOutside = 0, inkedInside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inked = (bitmap.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
                const bool inside = x >= kOut.left && x < kOut.right && y >= kOut.top && y < kOut.bottom;
                (inside ? inkedInside : inkedOutside) += inked;
            }
        EXPECT_EQ(inkedInside, 0);
        EXPECT_GT(inkedOutside, 0);
    }
}
