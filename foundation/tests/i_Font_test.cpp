/*
 * Tests the font manager largely by drawing on a white bitmap of 300 by 300 pixels and measuring
 * the ink that lands there. Helpers turn the pixels into a bounding box, a count, a centre of
 * gravity or a number of text rows, which the tests compare with the position asked for and the
 * capital height the manager reports. The fixture gives a test its own manager, bitmap and canvas,
 * set to Open Sans at size 20. A test that draws several times must clear the bitmap in between,
 * or older ink is measured again.
 */
#include "foundation/i_Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>

#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/form.h"
#include "platform/testing/colours.h"
#include "platform/text.h"

namespace {

// kGray has 128 in each channel, just past the limit of dark(), so neither grey counts as dark
// ink. The bracket tests need both, as the two bracket forms treat them differently.
constexpr TColor kGray = 0x808080, kLightGrey = 0xB4B4B4;
constexpr double pi = std::numbers::pi;
// One real font file is loaded under several made-up names, so the tests that add fonts need it at
// this path.
const char* const kOpenSansFile = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";

// Bounding box of the pixels that pass the test; none when no pixel does.
std::optional<plat::Rect> boxOf(const plat::Bitmap& bitmap, const std::function<bool(int)>& ink) {
    std::optional<plat::Rect> box;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            if (!ink(bitmap.pixel(x, y))) continue;
            // The first hit gives a box of one pixel, because right and bottom lie one past the
            // ink; later hits widen it. A lone pixel at (5, 7) gives 5, 7, 6, 8, with width and
            // height 1.
            if (!box) box = plat::Rect{x, y, x + 1, y + 1};
            box->left = std::min(box->left, x);
            box->top = std::min(box->top, y);
            box->right = std::max(box->right, x + 1);
            box->bottom = std::max(box->bottom, y + 1);
        }
    return box;
}

// Ink that is not a faint edge of a glyph.
bool dark(int colour) { return (colour & 0xFF) < 128 && ((colour >> 8) & 0xFF) < 128 && ((colour >> 16) & 0xFF) < 128; }

int count(const plat::Bitmap& bitmap, const std::function<bool(int)>& wanted) {
    int n = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) n += wanted(bitmap.pixel(x, y)) ? 1 : 0;
    return n;
}

// Centre of gravity of the dark pixels.
std::pair<double, double> centroid(const plat::Bitmap& bitmap) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (dark(bitmap.pixel(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
    // Needs at least one dark pixel, since without ink this divides zero by zero.
    return {sx / n, sy / n};
}

// Number of bands of rows holding ink, top to bottom.
int inkBands(const plat::Bitmap& bitmap) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < bitmap.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < bitmap.width() && !ink; ++x) ink = dark(bitmap.pixel(x, y));
        // A band starts where an inked row follows an empty one: ink in rows 10 to 20 and 30 to 40
        // makes two. The dot of an "i" would form a band of its own, so text counted this way
        // should be in capitals.
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

// Stricter than asking for no dark ink: one faintly tinted pixel at the edge of a glyph is enough
// to make it false.
bool allWhite(const plat::Bitmap& bitmap) { return count(bitmap, [](int c) { return c != kWhite; }) == 0; }

// Works on a manager apart from the global fontman, so no services object has to be started for
// these tests.
class FontManTest : public testing::Test {
protected:
    void SetUp() override {
        canvas.setFontName("Open Sans");
        canvas.setFontSize(20);
    }
    // Capital height in pixels of the canvas font, as the manager sees it.
    double h() { return man.VisualFontHeight(canvas); }
    void clear() { bitmap.fill(kWhite); }

    TfontMan man;
    // Declared before the canvas that draws on it, so that it is made first and destroyed last.
    plat::Bitmap bitmap{300, 300};
    plat::Canvas canvas{bitmap};
};

}  // namespace

// --- font list and names ---

TEST_F(FoundationTest, TheServicesObjectCreatesAndFreesTheFontManager) {
    startOs();
    ASSERT_NE(fontman, nullptr);
    EXPECT_GE(fontman->fonts().indexOf("Open Sans"), 0);
    // The pointer must be null afterwards, not left pointing at a freed manager.
    finalizeBase();
    EXPECT_EQ(fontman, nullptr);
}

TEST_F(FontManTest, TheListIsSorted) {
    const TStringList& fonts = man.fonts();
    ASSERT_GT(fonts.count(), 1);
    // Names are compared without regard to case, so two that differ in case alone are equal here,
    // which is why equality is allowed.
    for (int i = 1; i < fonts.count(); ++i) EXPECT_LE(plat::compareTextNoCase(fonts[i - 1], fonts[i]), 0);
}

TEST_F(FontManTest, GetFontNameTriesTheNameItsFacesAPrefixArialThenTheFirst) {
    ASSERT_TRUE(man.addTTF(kOpenSansFile, "Quorvale Test Regular"));
    ASSERT_TRUE(man.addTTF(kOpenSansFile, "Quorvale Other Rg"));
    // The file was added under names ending in "Regular" and "Rg", two endings the lookup tries
    // after the bare name. The answer keeps the spelling that was asked for: "quorvale test" gives
    // "quorvale test Regular", not the name as it is listed.
    const std::pair<const char*, const char*> cases[] = {
        {"Open Sans", "Open Sans"},
        {"open sans", "open sans"},  // found without regard to case
        {"Quorvale Test", "Quorvale Test Regular"},
        {"quorvale test", "quorvale test Regular"},
        {"Quorvale Other", "Quorvale Other Rg"},
        {"Quorvale T", "Quorvale Test Regular"},  // the first that begins so
    };
    for (const auto& [asked, given] : cases) EXPECT_EQ(man.getFontName(asked), given) << asked;
    // The prefix test heeds case; with no Arial the first font is left.
    EXPECT_EQ(man.getFontName("quorvale t"), man.fonts()[0]);
    // From here on Arial is listed and is preferred to the first font. It has to be added after
    // the check above, which holds only while there is no Arial.
    ASSERT_TRUE(man.addTTF(kOpenSansFile, "Arial"));
    EXPECT_EQ(man.getFontName("quorvale t"), "Arial");
}

TEST_F(FontManTest, AddTtfLoadsOnlyNewNamesFromFontFiles) {
    EXPECT_TRUE(man.addTTF("/no/such/file.ttf", "Open Sans"));  // known: nothing is loaded
    EXPECT_FALSE(man.addTTF("/no/such/file.ttf", "Missing Face"));
    const std::string notAFont = testing::TempDir() + "not a font.ttf";
    std::ofstream(notAFont) << "plain text";
    // This file exists, so it is its content that must be refused, and the name may not stay
    // behind in the list.
    EXPECT_FALSE(man.addTTF(notAFont, "Broken Face"));
    EXPECT_EQ(man.fonts().indexOf("Broken Face"), -1);
    std::remove(notAFont.c_str());

    const int before = man.fonts().count();
    ASSERT_TRUE(man.addTTF(kOpenSansFile, "AAA Quorvale"));
    EXPECT_EQ(man.fonts().count(), before + 1);
    EXPECT_EQ(man.fonts().indexOf("AAA Quorvale"), 0);  // sorted in
}

// --- measures ---

TEST_F(FontManTest, MeasuresComeFromTheOutlineOfTheCapitalAndTheM) {
    double top = 0, baseline = 0, pttomm = 0, lower = 0;
    man.fontfactor("Open Sans", top, baseline, pttomm, lower);
    // The face's capitals are 1462 and its x-height 1096 of 2048 units; its ascent 1.069 em.
    const double emPerPointMm = 25.4 / 72;
    // A point is 25.4 / 72, about 0.353 mm, and the capital takes 1462 / 2048, about 0.714, of the
    // em. One point of size thus gives a capital of about 0.252 mm and an x-height of about 0.189
    // mm.
    EXPECT_NEAR(pttomm, 1462.0 / 2048 * emPerPointMm, 0.004);
    EXPECT_NEAR(lower, 1096.0 / 2048 * emPerPointMm, 0.006);
    const double pxPerPoint = canvas.pixelsPerInch() / 72.0;
    // These two are in pixels for a point of size, unlike the millimetres above. The top gap is
    // the ascent less the capital, 1.069 - 0.714 = 0.355 em, which at 96 pixels to the inch is
    // about 0.47 pixels a point.
    EXPECT_NEAR(baseline, 1.069 * pxPerPoint, 0.02);
    EXPECT_NEAR(top, (1.069 - 1462.0 / 2048) * pxPerPoint, 0.02);
}

TEST_F(FontManTest, TheFactorMakesCapitalsAsTallAsArials) {
    EXPECT_EQ(man.fontfactor("Arial"), 1.0);
    double topgap = 0, baseline = 0, arial = 0, lower = 0;
    man.fontfactor("Arial", topgap, baseline, arial, lower);
    for (const char* name : {"Open Sans", "DejaVu Sans"}) {
        double own = 0;
        const double factor = man.fontfactor(name, topgap, baseline, own, lower);
        // The factor is what a size must be multiplied by to match Arial's capitals. Had a font
        // capitals of 0.24 mm a point against 0.25 for Arial, it would be 0.25 / 0.24, about 1.04.
        EXPECT_NEAR(factor * own, arial, arial * 0.01) << name;
    }
}

TEST_F(FontManTest, InstalledFontsAreCachedOthersMeasuredEachTime) {
    const int index = man.fonts().indexOf("Open Sans");
    ASSERT_GE(index, 0);
    EXPECT_EQ(man.fonts().object(index), 0);
    double topgap = 0;
    // The first measure fills the object slot of the listed name, which was zero before. Asking in
    // small letters must fill the slot of "Open Sans", so the cache is found without regard to
    // case.
    const double factor = man.fontfactor("open sans", topgap);
    EXPECT_NE(man.fonts().object(index), 0);
    EXPECT_EQ(man.fontfactor("Open Sans"), factor);

    const int count = man.fonts().count();
    // A name outside the list has no slot to keep a measure in. It must still give the same factor
    // twice, and asking for it must not add it to the list.
    const double first = man.fontfactor("No Such Face Anywhere", topgap);
    EXPECT_GT(first, 0);
    EXPECT_EQ(man.fontfactor("No Such Face Anywhere"), first);
    EXPECT_EQ(man.fonts().count(), count);
    EXPECT_EQ(man.fonts().indexOf("No Such Face Anywhere"), -1);
}

TEST_F(FontManTest, SizesInMillimetresGiveCapitalsThatTall) {
    const double ppmm = man.ppmm(canvas);
    // At 96 pixels to the inch this is about 3.78 pixels a millimetre, so the capitals of 5 mm
    // drawn below are about 19 pixels tall.
    EXPECT_DOUBLE_EQ(ppmm, canvas.pixelsPerInch() / 25.4);
    for (const char* name : {"Open Sans", "DejaVu Sans"}) {
        // The two conversions undo each other. With Open Sans, 5 mm is about 5 / 0.252 = 19.9
        // points, which fontsizePx rounds to 20.
        EXPECT_NEAR(man.fontsizemm(name, man.fontsize(name, 5)), 5, 1e-9);
        EXPECT_EQ(man.fontsizePx(name, 5), static_cast<int>(std::nearbyint(man.fontsize(name, 5))));
        const int height = man.fontHeight(canvas, name, 5.0);
        // The form that takes the pixels per millimetre as a number must agree with the one that
        // reads them from the canvas.
        EXPECT_EQ(man.fontHeight(canvas, name, ppmm, 5.0), height);
        canvas.setFontName(name);
        canvas.setFontHeight(height);
        clear();
        canvas.setTextAlign(plat::taLeft | plat::taTop);
        canvas.setOpaqueText(false);
        canvas.textOut(10, 10, "H");
        const auto ink = boxOf(bitmap, dark);
        ASSERT_TRUE(ink);
        EXPECT_NEAR(ink->height(), 5 * ppmm, 1.5) << name;
    }
}

TEST_F(FontManTest, FontHeightForAVisualHeight) {
    // This form takes the wanted capital height in pixels and returns the font height to set,
    // which is larger: in Open Sans, capitals of 30 pixels need an em of about 42. h() then reads
    // the result back.
    canvas.setFontHeight(man.fontHeight(canvas, 30.0));
    EXPECT_NEAR(h(), 30, 1);
}

TEST_F(FontManTest, ExtentsOfTextInANamedFont) {
    const TSize size = man.TextExtent("Open Sans", 24, "Quorvale");
    EXPECT_EQ(size.cx, man.TextWidth("Open Sans", 24, "Quorvale"));
    // The height is that of a capital, whatever the text, so a part of a letter below the baseline
    // is not in it. At 24 points and 96 pixels to the inch it is about 23 pixels.
    EXPECT_EQ(size.cy, static_cast<int>(std::nearbyint(man.fontsizemm("Open Sans", 24) * man.ppmm(canvas))));
    EXPECT_GT(man.TextWidth("Open Sans", 48, "Quorvale"), size.cx);
    plat::Canvas& reference = man.refCanvas("DejaVu Sans", 12);
    EXPECT_EQ(reference.fontName(), "DejaVu Sans");
    EXPECT_EQ(reference.fontSize(), 12);
    EXPECT_EQ(man.TextExtent(canvas, "Quorvale"), (TSize{canvas.textWidth("Quorvale"), static_cast<int>(std::nearbyint(h()))}));
}

TEST_F(FontManTest, InkBoxOfTextAtAPoint) {
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    plat::Rect box;
    // Unlike the extents above, this form gives the box of the ink itself, so it is held against
    // the pixels that the same text leaves when drawn at the same point.
    man.TextExtent(canvas, 40, 60, "Hm", box);
    EXPECT_FALSE(canvas.opaqueText());  // left transparent
    canvas.textOut(40, 60, "Hm");
    const auto ink = boxOf(bitmap, [](int c) { return c != kWhite; });
    ASSERT_TRUE(ink);
    EXPECT_NEAR(box.left, ink->left, 1);
    EXPECT_NEAR(box.right, ink->right, 1);
    EXPECT_NEAR(box.top, ink->top, 1);
    EXPECT_NEAR(box.bottom, ink->bottom, 1);
    // The box still holds the values of "Hm". Spaces have no ink, so it must be reset to an empty
    // box at the point itself.
    man.TextExtent(canvas, 40, 60, "  ", box);
    EXPECT_EQ(box, (plat::Rect{40, 60, 40, 60}));
}

TEST_F(FontManTest, InkBoxOfTurnedTextRunsClockwise) {
    canvas.setTextAlign(plat::taLeft | plat::taBaseline);
    const int height = canvas.fontHeight();
    plat::Rect flat, turned;
    man.TextExtent(canvas, 150, 150, "HHHH", 0.0, flat);
    // This angle is in radians, while drawCharInBox takes degrees. Flat, the four letters are
    // wider than tall; a quarter turn swaps the two.
    man.TextExtent(canvas, 150, 150, "HHHH", pi / 2, turned);
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_GT(turned.height(), 2 * turned.width());
    EXPECT_GE(turned.top, 150);  // runs downwards from the point
    EXPECT_GE(turned.left, 149);  // capital tops to the right
    // Measuring at an angle must leave the canvas font as it was, or the text drawn next would
    // come out turned.
    EXPECT_EQ(canvas.font().escapement, 0);
    EXPECT_EQ(canvas.fontHeight(), height);
    EXPECT_EQ(canvas.fontName(), "Open Sans");
}

TEST_F(FontManTest, CharactersInFont) {
    // The call fills charsInFont and returns its length. A character is listed once, and the
    // space, code 32, and the codes below it are left out.
    const int n = man.CharactersInFont(canvas);
    ASSERT_EQ(n, static_cast<int>(man.charsInFont.size()));
    EXPECT_GT(n, 200);
    EXPECT_EQ(std::count(man.charsInFont.begin(), man.charsInFont.end(), 'A'), 1);
    EXPECT_GT(*std::min_element(man.charsInFont.begin(), man.charsInFont.end()), 32);
}

TEST_F(FontManTest, AngleFonts) {
    // Height and angle both change sign on their way into the font: 20 becomes -20 and 450 becomes
    // -450. The two flags after them are bold, giving weight 700 instead of 400, and italic.
    const plat::Font font = man.anglefont(20, 450, true, true, "Open Sans");
    EXPECT_EQ(font.name, "Open Sans");
    EXPECT_EQ(font.height, -20);
    EXPECT_EQ(font.weight, 700);
    EXPECT_TRUE(font.italic);
    EXPECT_EQ(font.escapement, -450);
    EXPECT_TRUE(font.antialiased);
    EXPECT_EQ(man.anglefont(20, 0, false, false, "Open Sans").weight, 400);
    const std::pair<const char*, const char*> names[] = {
        {"Symbols [vector]", "Symbols"}, {"Plain", "Plain"}, {"[x]", ""}, {"A[b]", ""}};
    // The name is cut one character before the bracket, which takes the space out of "Symbols
    // [vector]". Without a space a letter goes instead, so "A[b]" comes out empty; "[x]" has
    // nothing in front to keep.
    for (const auto& [given, face] : names) EXPECT_EQ(man.anglefont(10, 0, false, false, given).name, face) << given;

    plat::Font copy = font;
    man.DisableAntiAliasing(copy);
    EXPECT_FALSE(copy.antialiased);
    // With the flag set back the copy must equal the original, which shows that nothing else in
    // the font was changed.
    copy.antialiased = true;
    EXPECT_EQ(copy, font);
}

TEST_F(FontManTest, FontSpaceIsAPercentOfTheFontHeight) {
    // The sign of the height is dropped before the percentage is taken: 50 percent of -40 gives
    // 20, and 10 percent of 30 gives 3.
    canvas.setFontHeight(-40);
    man.fontSpace(canvas, 50);
    EXPECT_EQ(canvas.characterExtra(), 20);
    canvas.setFontHeight(30);
    man.fontSpace(canvas, 10);
    EXPECT_EQ(canvas.characterExtra(), 3);
}

TEST_F(FontManTest, AlignBottomKeepsTheHorizontalPart) {
    canvas.setTextAlign(plat::taRight | plat::taTop);
    man.align(canvas, 8);
    EXPECT_EQ(canvas.textAlign(), plat::taRight | plat::taBottom);
    man.align(canvas, 2);
    EXPECT_EQ(canvas.textAlign(), plat::taRight | plat::taTop);
    canvas.setTextAlign(plat::taCenter | plat::taBaseline);
    man.align(canvas, 8);
    EXPECT_EQ(canvas.textAlign(), plat::taCenter | plat::taBottom);
    // Code 0 replaces both parts, so centre and bottom become left and top, whereas code 8 above
    // left the centre alone.
    man.align(canvas, 0);
    EXPECT_EQ(canvas.textAlign(), plat::taLeft | plat::taTop);
}

namespace {

// Counts its own repaints, which is how the test sees that invalidating a child reached the form.
class PaintCounter : public plat::Form {
public:
    int paints = 0;

protected:
    void Paint(plat::Canvas&) override { ++paints; }
};

}  // namespace

TEST_F(FontManTest, InvalidateLRepaintsTheParent) {
    PaintCounter form;
    form.setBounds(0, 0, 200, 100);
    plat::Control edit(&form);
    edit.setBounds(80, 10, 100, 20);
    form.show();
    // Lets the paints caused by showing the form pass before the count is reset; otherwise they
    // would be taken for the manager's.
    plat::Application::processEvents(50);
    form.paints = 0;
    man.InvalidateL(nullptr);
    man.InvalidateL(&form);  // a form has no parent to repaint
    // Events are run before the count is read, because a paint that was asked for may be waiting
    // in the queue.
    plat::Application::processEvents(50);
    EXPECT_EQ(form.paints, 0);
    man.InvalidateL(&edit);
    plat::Application::processEvents(50);
    // One invalidation may lead to several paints, so the test asks for at least one and no exact
    // number.
    EXPECT_GE(form.paints, 1);
}

// --- text placed by its capitals ---

TEST_F(FontManTest, NothingIsDrawnForEmptyOrUnreadableText) {
    canvas.setTextAlign(plat::taRight | plat::taBottom);
    man.TopTextOut(canvas, 100, 100, "");
    // From here it is the size that stops the drawing. The assertion makes sure that size 1 really
    // gives capitals of two pixels or less, too small to read.
    canvas.setFontSize(1);
    ASSERT_LE(h(), 2);
    man.TopTextOut(canvas, 100, 100, "Hello", kRed);
    man.BaseTextOut(canvas, 100, 100, "Hello");
    man.VCentredText(canvas, 100, 100, "Hello");
    EXPECT_TRUE(allWhite(bitmap));
    // Giving up early must not leave behind the alignment the manager sets for its own drawing.
    EXPECT_EQ(canvas.textAlign(), plat::taRight | plat::taBottom);
}

TEST_F(FontManTest, PlacementByTheCapitals) {
    canvas.setFontSize(30);
    const double capital = h();
    // The cases differ in what y stands for. With capitals of about 29 pixels, text placed at 100
    // has its top at 100, 71 or 86 for top, base and centred. The form with two bounds centres
    // between 80 and 121, which in whole pixels is 100 again.
    struct Case {
        const char* what;
        std::function<void()> draw;
        double top;  // where the capitals' top should be
    } const cases[] = {
        {"top", [&] { man.TopTextOut(canvas, 20, 100, "HE"); }, 100},
        {"base", [&] { man.BaseTextOut(canvas, 20, 100, "HE"); }, 100 - capital},
        {"centred", [&] { man.VCentredText(canvas, 20, 100, "HE"); }, 100 - capital / 2},
        {"between", [&] { man.VCentredText(canvas, 20, 80, 121, "HE"); }, 100 - capital / 2},
    };
    for (const auto& c : cases) {
        clear();
        // Right-aligned at x 20, part of the text falls off the left of the bitmap, but what stays
        // is enough to measure top and height.
        canvas.setTextAlign(plat::taRight | plat::taTop);
        c.draw();
        const auto ink = boxOf(bitmap, dark);
        ASSERT_TRUE(ink) << c.what;
        EXPECT_NEAR(ink->top, c.top, 1.5) << c.what;
        EXPECT_NEAR(ink->height(), capital, 1.5) << c.what;
        EXPECT_LE(ink->right, 21) << c.what;  // the horizontal alignment holds
        EXPECT_EQ(canvas.textAlign(), plat::taRight | plat::taTop) << c.what;
        EXPECT_FALSE(canvas.opaqueText()) << c.what;
    }
}

TEST_F(FontManTest, OpaqueTextFillsBehindIt) {
    // The text is black, so red pixels can only come from the brush filling behind it. The
    // manager's own opaque flag decides this, and it starts out false.
    canvas.setBrushColour(kRed);
    man.TopTextOut(canvas, 20, 50, "H");
    EXPECT_EQ(count(bitmap, [](int c) { return c == kRed; }), 0);
    man.opaque = true;
    man.TopTextOut(canvas, 20, 50, "H");
    EXPECT_GT(count(bitmap, [](int c) { return c == kRed; }), 20);
}

TEST_F(FontManTest, HighlightOutlinesTheTextFirst) {
    // The pen starts blue so that the checks at the end can tell a restored pen from one left at
    // the colour of the outline. A highlight of -1 stands for none.
    canvas.setPenColour(kBlue);
    man.TopTextOut(canvas, 20, 50, "HE", -1);
    EXPECT_EQ(count(bitmap, [](int c) { return c == kRed; }), 0);
    man.TopTextOut(canvas, 20, 50, "HE", kRed);
    const auto halo = boxOf(bitmap, [](int c) { return c == kRed; });
    clear();
    man.TopTextOut(canvas, 20, 50, "HE");
    const auto text = boxOf(bitmap, dark);
    ASSERT_TRUE(halo && text);
    EXPECT_LT(halo->top, text->top);  // the outline stands out round the letters
    EXPECT_GT(halo->right, text->right);
    EXPECT_EQ(canvas.penColour(), kBlue);
    EXPECT_EQ(canvas.penWidth(), 1);
}

TEST_F(FontManTest, ShadowTextHasABlackHaloAndLeavesThePenBlack) {
    // On a grey ground both the white letters and their black halo can be counted. This form does
    // not put the pen back: it starts red here and ends black.
    bitmap.fill(kGray);
    canvas.setFontColour(kWhite);
    canvas.setPenColour(kRed);
    man.ShadowTopTextOut(canvas, 20, 50, "HE");
    EXPECT_GT(count(bitmap, [](int c) { return c == kBlack; }), 50);
    EXPECT_GT(count(bitmap, [](int c) { return c == kWhite; }), 50);
    EXPECT_EQ(canvas.penColour(), kBlack);
    EXPECT_EQ(canvas.penWidth(), 1);
}

TEST_F(FontManTest, MultiLineTextStepsBy1point4Capitals) {
    // The height returned is one step for each line before the last, plus the capital of the last.
    // At 96 pixels to the inch the capital is about 19 and the step about 27, so three lines take
    // 19 + 2 * 27 = 73.
    const int capital = static_cast<int>(std::nearbyint(h()));
    const int step = static_cast<int>(std::nearbyint(h() * 1.4));
    EXPECT_EQ(man.TopMultiTextOut(canvas, 10, 10, "AB|CD|EF"), capital + 2 * step);
    EXPECT_EQ(inkBands(bitmap), 3);
    clear();
    // A bar at the end opens no further line, so the height stays that of one. An empty line
    // between two others does take its step, as the next case shows.
    EXPECT_EQ(man.TopMultiTextOut(canvas, 10, 10, "AB|"), capital);
    EXPECT_EQ(inkBands(bitmap), 1);
    clear();
    EXPECT_EQ(man.TopMultiTextOut(canvas, 10, 10, "AB||EF"), capital + 2 * step);
    EXPECT_EQ(inkBands(bitmap), 2);
    EXPECT_NEAR(boxOf(bitmap, dark)->bottom, 10 + 2 * step + h(), 1.5);  // the empty line took its step
}

TEST_F(FontManTest, VerticallyCentredByTheInk) {
    struct Case {
        int hAlign;
        std::function<void(const plat::Rect&)> check;
    } const cases[] = {
        {6, [](const plat::Rect& ink) { EXPECT_NEAR((ink.left + ink.right) / 2.0, 150, 1); }},
        {0, [](const plat::Rect& ink) { EXPECT_NEAR(ink.left, 150, 4); }},
        {2, [](const plat::Rect& ink) { EXPECT_NEAR(ink.right, 150, 4); }},
    };
    for (const auto& c : cases) {
        clear();
        // "Tiq" has a tail below the baseline, so centring by the ink gives another height than
        // centring by the capitals would.
        man.drawVerticallyCentredText(canvas, "Tiq", 150, 100, c.hAlign);
        const auto ink = boxOf(bitmap, [](int colour) { return colour != kWhite; });
        ASSERT_TRUE(ink) << c.hAlign;
        EXPECT_NEAR((ink->top + ink->bottom) / 2.0, 100, 1) << c.hAlign;
        c.check(*ink);
    }
    clear();
    // Code 3 is none of the three alignments above, and for it nothing is drawn, just as for an
    // empty text.
    man.drawVerticallyCentredText(canvas, "Tiq", 150, 100, 3);
    man.drawCentredText(canvas, "", 150, 100);
    EXPECT_TRUE(allWhite(bitmap));
    man.drawCentredText(canvas, "Tiq", 150, 100);
    EXPECT_FALSE(allWhite(bitmap));
}

TEST_F(FontManTest, ACharacterFillsItsBox) {
    const plat::Rect box{50, 50, 150, 100};
    // A size that the fit is unlikely to arrive at by itself, so the checks below show that the
    // canvas font was put back.
    canvas.setFontSize(9);
    for (double degrees : {0.0, 90.0, 30.0}) {
        clear();
        man.drawCharInBox(canvas, U'H', "DejaVu Sans", box, degrees);
        const auto ink = boxOf(bitmap, [](int c) { return c != kWhite; });
        ASSERT_TRUE(ink) << degrees;
        EXPECT_GE(ink->left, box.left - 2) << degrees;
        EXPECT_LE(ink->right, box.right + 2) << degrees;
        EXPECT_GE(ink->top, box.top - 2) << degrees;
        EXPECT_LE(ink->bottom, box.bottom + 2) << degrees;
        // It touches the box on the sides that limit it, and is centred on the other axis.
        const bool fillsHeight = ink->height() >= box.height() - 3, fillsWidth = ink->width() >= box.width() - 3;
        // Touching along one axis is enough. The box is 100 wide and 50 high, so an upright H
        // reaches top and bottom first, and the room left at its sides is shared evenly about the
        // centre (100, 75).
        EXPECT_TRUE(fillsHeight || fillsWidth) << degrees;
        EXPECT_NEAR((ink->left + ink->right) / 2.0, 100, 2) << degrees;
        EXPECT_NEAR((ink->top + ink->bottom) / 2.0, 75, 2) << degrees;
        EXPECT_EQ(canvas.fontName(), "Open Sans");
        EXPECT_EQ(canvas.fontSize(), 9);
        EXPECT_EQ(canvas.font().escapement, 0);
    }
    clear();
    man.drawCharInBox(canvas, U' ', "DejaVu Sans", box);  // no ink to fit
    // This box runs from 50 to 50 and has no width, so no size can fit and nothing is drawn.
    man.drawCharInBox(canvas, U'H', "DejaVu Sans", plat::Rect{50, 50, 50, 100});
    EXPECT_TRUE(allWhite(bitmap));
}

// --- captions ---

TEST_F(FontManTest, CaptionsBesideABox) {
    const plat::Rect box{120, 90, 200, 110};
    const int size = canvas.fontSize();
    const double capital = h();
    // The gaps come from the font, with the size taken as pixels. At size 20 the left caption ends
    // at 120 - 10 = 110 and the right one starts at 200 + 5 = 205. Above and below, the gap is
    // half a capital, about 10, which gives 80 and 120.
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::function<void(const plat::Rect&)> check;
    } const cases[] = {
        {"left", [&] { man.CaptionL(canvas, box, "Name"); },
         [&](const plat::Rect& ink) {
             EXPECT_NEAR(ink.right, box.left - size / 2, 2);  // right-aligned though placed by the baseline
             EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 100 + 0.5, 1.5);
         }},
        {"right", [&] { man.CaptionR(canvas, box, "Name"); },
         [&](const plat::Rect& ink) {
             EXPECT_NEAR(ink.left, box.right + size / 4, 3);
             EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 100 + 0.5, 1.5);
         }},
        {"top", [&] { man.CaptionT(canvas, box, "Name"); },
         [&](const plat::Rect& ink) {
             EXPECT_NEAR(ink.bottom, box.top - std::nearbyint(capital * 0.5), 1);
             EXPECT_NEAR(ink.left, box.left, 3);
         }},
        {"bottom", [&] { man.CaptionB(canvas, box, "Name"); },
         [&](const plat::Rect& ink) { EXPECT_NEAR(ink.top, box.bottom + std::nearbyint(capital / 2), 1); }},
    };
    for (const auto& c : cases) {
        clear();
        // Set to something else on purpose: unlike the text placed by its capitals, a caption does
        // not restore the alignment but leaves it at left and top.
        canvas.setTextAlign(plat::taCenter | plat::taBottom);
        c.draw();
        const auto ink = boxOf(bitmap, dark);
        ASSERT_TRUE(ink) << c.what;
        c.check(*ink);
        EXPECT_EQ(canvas.textAlign(), plat::taLeft | plat::taTop) << c.what;
    }
}

TEST_F(FontManTest, CaptionsOfControlsShowTheirState) {
    plat::Form form;
    plat::Control panel(&form);
    panel.setBounds(0, 0, 300, 300);
    plat::Control edit(&panel);
    edit.setBounds(150, 100, 100, 30);
    // Large letters have strokes with fully covered pixels, which carry the exact colour the
    // counts below look for; smoothed edges hold mixed colours.
    canvas.setFontSize(30);
    const auto silver = [](int c) { return c == kSilver; };
    const auto red = [](int c) { return c == kRed; };

    man.CaptionL(canvas, &edit, "Name");
    EXPECT_GT(count(bitmap, dark), 20);

    clear();
    panel.setEnabled(false);  // a disabled parent greys the left caption
    man.CaptionL(canvas, &edit, "Name");
    EXPECT_GT(count(bitmap, silver), 20);
    EXPECT_EQ(count(bitmap, dark), 0);
    EXPECT_EQ(canvas.fontColour(), kBlack);
    panel.setEnabled(true);

    clear();
    // This time the control itself is disabled and its parent is not, which must grey the caption
    // too.
    edit.setEnabled(false);
    man.CaptionR(canvas, &edit, "Name");
    EXPECT_GT(count(bitmap, silver), 20);
    EXPECT_EQ(canvas.fontColour(), kBlack);
    edit.setEnabled(true);

    clear();
    canvas.setFontColour(kRed);  // an enabled control's bottom caption keeps the colour
    man.CaptionB(canvas, &edit, "Name");
    EXPECT_GT(count(bitmap, red), 20);
    EXPECT_EQ(canvas.fontColour(), kRed);
    clear();
    man.CaptionT(canvas, &edit, "Name");  // the top caption is black when enabled
    EXPECT_EQ(count(bitmap, red), 0);

    clear();
    // The colour given with the call holds for this caption alone; afterwards the font colour is
    // black.
    man.CaptionL(canvas, &edit, "Name", kRed);
    EXPECT_GT(count(bitmap, red), 20);
    EXPECT_EQ(canvas.fontColour(), kBlack);

    clear();
    // Hiding a control hides its caption as well, and a null control is taken as having none to
    // draw.
    edit.setVisible(false);
    man.CaptionL(canvas, &edit, "Name");
    man.CaptionR(canvas, &edit, "Name");
    man.CaptionLT(canvas, &edit, "Name");
    man.CaptionB(canvas, nullptr, "Name");
    EXPECT_TRUE(allWhite(bitmap));
}

TEST_F(FontManTest, CaptionLTSitsBesideTheTopLine) {
    plat::Form form;
    plat::Control list(&form);
    list.setBounds(150, 40, 100, 200);
    // The caption is centred on a band two font sizes high at the top of the list, not on the
    // whole list. At size 20 that band runs from 40 to 80 with its middle at 60, while the middle
    // of the list is at 140. Its right edge lies at 150 - 10 = 140.
    const int size = canvas.fontSize();
    man.CaptionLT(canvas, &list, "Items", kRed);
    const auto ink = boxOf(bitmap, [](int c) { return c == kRed; });
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->right, 150 - size / 2, 2);
    EXPECT_NEAR((ink->top + ink->bottom) / 2.0, (40 + 40 + 2 * size) / 2 + 0.5, 1.5);
    EXPECT_EQ(canvas.textAlign(), plat::taLeft | plat::taTop);
    EXPECT_EQ(canvas.fontColour(), kBlack);
}

// --- wrapped, bracketed and stretched text ---

TEST_F(FontManTest, WordWrapBreaksBeforeAWordThatWouldPassTheWidth) {
    // The line step comes from the font size, 20 * 1.5 = 30, and not from the capital height as in
    // TopMultiTextOut.
    const int step = static_cast<int>(std::nearbyint(canvas.fontSize() * 1.5));
    const int capital = static_cast<int>(std::nearbyint(h()));
    // The exact width at which two words still share a line. Three words then need two lines, 30 +
    // 19 = 49 pixels; one pixel less puts each word on its own line, 60 + 19 = 79.
    const int fits = canvas.textWidth("aa") + canvas.textWidth(" ") + canvas.textWidth("aa");
    // The last argument, false, asks for the height without drawing, which is why the bitmap stays
    // white.
    EXPECT_EQ(man.WordWrap(canvas, 10, 10, fits, "aa aa aa", false), step + capital);
    EXPECT_TRUE(allWhite(bitmap));
    EXPECT_EQ(man.WordWrap(canvas, 10, 10, fits - 1, "aa aa aa", false), 2 * step + capital);
    EXPECT_EQ(man.WordWrap(canvas, 10, 10, fits, "aa aa aa", false, 2.0),
              static_cast<int>(std::nearbyint(canvas.fontSize() * 2.0)) + capital);
    // Each paragraph but the last takes a line step more; the last its capitals.
    EXPECT_EQ(man.WordWrap(canvas, 10, 10, 1000, "aa\r\n\r\nbb", false), 2 * step + capital);
    // Empty text takes no height, not even the capital that a last line otherwise adds.
    EXPECT_EQ(man.WordWrap(canvas, 10, 10, 1000, ""), 0);
}

TEST_F(FontManTest, WordWrapOfAWordWiderThanTheLineStartsWithAnEmptyLine) {
    const int step = static_cast<int>(std::nearbyint(canvas.fontSize() * 1.5));
    // No line of 5 pixels can hold the word, yet the break before it happens once and not again:
    // the first line stays empty and the word stands on the second, with its top at 10 + 30 = 40.
    const int used = man.WordWrap(canvas, 10, 10, 5, "HHHH");
    EXPECT_EQ(used, step + static_cast<int>(std::nearbyint(h())));
    const auto ink = boxOf(bitmap, dark);
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->top, 10 + step, 1.5);
}

TEST_F(FontManTest, BracketTextShowsTheNoteInBlue) {
    EXPECT_EQ(man.BracketTextWidth(canvas, "Road", ""), canvas.textWidth("Road"));
    // The note counts as written after a space and in brackets; without a note neither the space
    // nor the brackets are added.
    EXPECT_EQ(man.BracketTextWidth(canvas, "Road", "A1"), canvas.textWidth("Road [A1]"));
    const auto blue = [](int c) { return c == kBlue; };
    man.BracketText(canvas, 10, 50, "Road", "A1");
    EXPECT_GT(count(bitmap, blue), 10);
    EXPECT_EQ(canvas.fontColour(), kBlack);
    const auto ink = boxOf(bitmap, dark);
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->right, 10 + man.BracketTextWidth(canvas, "Road", "A1"), 4);

    // The note is blue unless the font has one of certain colours, and the two forms differ in
    // which. BracketText makes the exception for white and kGray, VcentredBracketText for white
    // and kLightGrey, so mixing up the greys would fail here.
    struct Case {
        bool centred;
        TColor colour;
        bool blueNote;
    } const cases[] = {
        {false, kWhite, false}, {false, kGray, false},     {false, kLightGrey, true},
        {true, kWhite, false},  {true, kLightGrey, false}, {true, kGray, true},
    };
    for (const auto& c : cases) {
        clear();
        canvas.setFontColour(c.colour);
        if (c.centred)
            man.VcentredBracketText(canvas, 10, 50, "Road", "A1");
        else
            man.BracketText(canvas, 10, 50, "Road", "A1");
        EXPECT_EQ(count(bitmap, blue) > 0, c.blueNote) << c.centred << " " << c.colour;
        // The blue is for the note alone; the colour set by the caller must be back afterwards.
        EXPECT_EQ(canvas.fontColour(), c.colour);
    }
    clear();
    man.BracketText(canvas, 10, 50, "Road", "");
    EXPECT_EQ(count(bitmap, blue), 0);
    EXPECT_FALSE(allWhite(bitmap));
}

TEST_F(FontManTest, StretchTextSpreadsTheCharacters) {
    // An extra space of 3 is set so that the test can see it replaced while stretching and put
    // back afterwards.
    canvas.setCharacterExtra(3);
    man.TopTextOut(canvas, 10, 50, "abcd");
    const int plainInk = boxOf(bitmap, dark)->width();  // with the extra space of 3
    clear();
    canvas.setCharacterExtra(0);
    // Measured with no extra space: the natural width and 20 pixels for each of the three gaps
    // between four letters.
    const int width = canvas.textWidth("abcd") + 3 * 20;
    canvas.setCharacterExtra(3);
    man.StretchText(canvas, 10, 50, width, "abcd");
    EXPECT_EQ(canvas.characterExtra(), 3);
    // Going from 3 to 20 pixels in three gaps widens the ink by 3 * 17 = 51.
    EXPECT_NEAR(boxOf(bitmap, dark)->width(), plainInk + 3 * (20 - 3), 1);

    clear();
    man.StretchText(canvas, 10, 50, 1, "abcd");  // too narrow: no extra space at all
    // The space of 3 set on the canvas is not used either, so the ink is 3 * 3 = 9 pixels narrower
    // than the plain text.
    EXPECT_NEAR(boxOf(bitmap, dark)->width(), plainInk - 3 * 3, 1);
    clear();
    man.StretchText(canvas, 10, 50, 200, "a");  // no gaps to spread
    EXPECT_FALSE(allWhite(bitmap));
    EXPECT_EQ(canvas.characterExtra(), 3);
}

// --- text along a circle ---

namespace {

// Where the tops of the letters point, from the centre of the ink toward its heavier
// side: a "T" is heavier at its bar.
std::pair<double, double> barSide(const plat::Bitmap& bitmap) {
    // The centre of the box is taken from the centre of gravity. An upright T has its bar at the
    // top, so the second value is negative, as y grows downwards. There must be dark ink on the
    // bitmap.
    const auto ink = boxOf(bitmap, dark);
    const auto [x, y] = centroid(bitmap);
    return {x - (ink->left + ink->right) / 2.0, y - (ink->top + ink->bottom) / 2.0};
}

}  // namespace

TEST_F(FontManTest, ArcTextReadsUprightNearTheTopAndInvertedNearTheBottom) {
    canvas.setFontSize(40);
    // Angles run clockwise from the top of a circle of radius 100 about (150, 150), so 0 lies at
    // (150, 50) and pi / 2 at (250, 150). Past a quarter turn the letters flip to stay readable:
    // 0.01 further the T has moved down by one pixel, but its bar is on the other side. The invert
    // flag turns the letters round once more.
    struct Case {
        double angle;
        bool invert;
        double dx, dy;  // the side the bar of the T lies on
        double x, y;    // where the letter lies
    } const cases[] = {
        {0, false, 0, -1, 150, 50},          {0, true, 0, 1, 150, 50},
        {pi / 2, false, 1, 0, 250, 150},     // exactly a quarter turn is still upright
        {-pi / 2, false, -1, 0, 50, 150},    {pi / 2 + 0.01, false, -1, 0, 250, 151},
        {pi, false, 0, -1, 150, 250},        {3 * pi, false, 0, -1, 150, 250},
        {pi, true, 0, 1, 150, 250},
    };
    for (const auto& c : cases) {
        clear();
        man.Arctext2(canvas, 150, 150, 100, c.angle, 0, "T", c.invert);
        const auto [dx, dy] = barSide(bitmap);
        const auto ink = boxOf(bitmap, dark);
        ASSERT_TRUE(ink) << c.angle;
        // Zero means that this axis tells nothing about the case. Multiplying by the expected sign
        // lets one comparison serve both directions, and asks for a lean of more than a pixel.
        if (c.dx != 0) {
            EXPECT_GT(dx * c.dx, 1) << c.angle << " " << c.invert;
        }
        if (c.dy != 0) {
            EXPECT_GT(dy * c.dy, 1) << c.angle << " " << c.invert;
        }
        EXPECT_NEAR((ink->left + ink->right) / 2.0, c.x, 4) << c.angle << " " << c.invert;
        EXPECT_NEAR((ink->top + ink->bottom) / 2.0, c.y, 4) << c.angle << " " << c.invert;
    }
}

TEST_F(FontManTest, ThreeHalfTurnsDrawAsOneHalfTurn) {
    canvas.setFontSize(30);
    man.Arctext2(canvas, 150, 150, 100, pi, 0.1, "Quorvale", false);
    // Kept as a copy, because clear() wipes the bitmap before the second drawing, at an angle one
    // full turn further on.
    const plat::Bitmap once = bitmap;
    clear();
    man.Arctext2(canvas, 150, 150, 100, 3 * pi, 0.1, "Quorvale", false);
    EXPECT_EQ(count(bitmap, dark), count(once, dark));
    EXPECT_EQ(boxOf(bitmap, dark), boxOf(once, dark));
}

TEST_F(FontManTest, EveryArcFormReadsLeftToRight) {
    canvas.setFontSize(30);
    // The first letter is the tall one: the topmost ink lies on the left at the top and at
    // the bottom of the circle alike.
    const std::function<void(double)> forms[] = {
        [&](double angle) { man.Arctext2(canvas, 150, 150, 100, angle, 0.05, "Tooo", false); },
        [&](double angle) { man.ArcText(canvas, 150, 150, 100, angle, 0.05, "Tooo", false); },
        [&](double angle) { man.Arctext(canvas, 150, 150, 100, angle, 0.05, "ooo", "T", "DejaVu Sans"); },
        [&](double angle) { man.Arctext(canvas, 150, 150, 100, angle, {0.05, 0.05, 0.05}, "Tooo", false); },
    };
    // The third form takes the T apart from the rest, to be set in front in a font of its own. The
    // fourth takes its gaps one by one, three for four letters.
    for (std::size_t f = 0; f < std::size(forms); ++f)
        for (double angle : {0.0, pi}) {
            clear();
            forms[f](angle);
            const auto ink = boxOf(bitmap, dark);
            ASSERT_TRUE(ink) << f;
            // Finds the first dark pixel in the highest inked row, which belongs to the T because
            // it is taller than the o. Were the letters laid in the reverse order, it would lie in
            // the right half.
            int topmost = -1;
            for (int x = ink->left; x < ink->right && topmost < 0; ++x)
                if (dark(bitmap.pixel(x, ink->top))) topmost = x;
            EXPECT_LT(topmost, (ink->left + ink->right) / 2) << "form " << f << " at " << angle;
            EXPECT_NEAR((ink->left + ink->right) / 2.0, 150, 6) << "form " << f << " at " << angle;
            EXPECT_EQ(canvas.textAlign(), plat::taLeft | plat::taTop);
            EXPECT_EQ(canvas.fontName(), "Open Sans");
            // A transform left on the canvas would move and turn whatever is drawn next.
            EXPECT_EQ(canvas.worldTransform(), plat::Transform{});
        }
}

TEST_F(FontManTest, ArcGapsWidenTheText) {
    canvas.setFontSize(20);
    const auto spread = [&](const std::vector<double>& gaps) {
        clear();
        man.Arctext(canvas, 150, 150, 120, 0, gaps, "HHHH", false);
        return boxOf(bitmap, dark)->width();
    };
    const int tight = spread({0, 0, 0, 0});
    // Four letters have three gaps between them, so at most three of these values can show in the
    // width of the ink. The single gap below is held to a smaller growth, 10 against 40.
    EXPECT_GT(spread({1, 1, 1, 1}), tight + 40);
    EXPECT_GT(spread({1}), tight + 10);  // missing gaps count as none
    clear();
    // The same check for the form that takes one gap for the whole text; it is compared with its
    // own tight width, not with that of the form above.
    man.ArcText(canvas, 150, 150, 120, 0, 0.0, "HHHH");
    const int kernedTight = boxOf(bitmap, dark)->width();
    clear();
    man.ArcText(canvas, 150, 150, 120, 0, 1.0, "HHHH");
    EXPECT_GT(boxOf(bitmap, dark)->width(), kernedTight + 40);
}

TEST_F(FontManTest, KerningDrawsPairsTogether) {
    canvas.setFontSize(100);
    // The font must pull A and V together by at least 3 pixels, or the tolerance of 1.5 below
    // could not tell kerned text from unkerned.
    ASSERT_LE(plat::kerningAmount(canvas.font(), U'A', U'V'), -3);
    // Characters are spaced by their ink, so a pair spans the inks of both, less the kern.
    const auto span = [&](const char* s) {
        clear();
        // With the centre at y 1150 and a radius of 1000 the letters stand at y 150, on an arc so
        // flat that a pair measures almost as on a straight line.
        man.Arctext2(canvas, 150, 1150, 1000, 0, 0, s, false);
        return boxOf(bitmap, dark)->width();
    };
    const int a = span("A"), v = span("V"), hh = span("H");
    EXPECT_NEAR(span("AH"), a + hh, 1.5);
    // A kern is negative when it draws letters together: at -8 the pair would be 8 pixels narrower
    // than the two inks side by side.
    EXPECT_NEAR(span("AV"), a + v + plat::kerningAmount(canvas.font(), U'A', U'V'), 1.5);
}

TEST_F(FontManTest, ArcTextWithoutRadiusOrTextDrawsNothing) {
    man.Arctext2(canvas, 150, 150, 0, 0, 0, "T", false);
    man.ArcText(canvas, 150, 150, 0, 0, 0, "T", false);
    // The empty vector is written out in full to choose the form that takes a list of gaps.
    man.Arctext(canvas, 150, 150, 0, 0, std::vector<double>{}, "T", false);
    man.ArcText(canvas, 150, 150, 100, 0, 0, "");
    // Here the text is empty though the part set in front is not, and still nothing may be drawn.
    man.Arctext(canvas, 150, 150, 100, 0, 0, "", "T", "Open Sans");
    // An infinite angle is no place on the circle, and taking off full turns would never bring it
    // into range, so it must be refused.
    man.Arctext2(canvas, 150, 150, 100, std::numeric_limits<double>::infinity(), 0, "T", false);
    EXPECT_TRUE(allWhite(bitmap));
}
