// The point-symbol renderer on the offscreen canvas: vector elements (the disc of a symbol
// without elements, repeats, empty paths, empty texts, pens), font characters, bitmaps,
// split circles, markers, list items and heights, list filling, nesting refused at depth and
// in cycles, and the renderer's handler on the style manager's symbol event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "controls/i_listbox.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"
#include "raster/i_Render.h"
#include "raster/i_Render_symbol.h"
#include "raster/tests/draw_fixture.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/i_symbol.h"
#include "style/i_symbol_element.h"
#include "style/i_symboldraw.h"
#include "style/i_symbolman.h"

namespace symbolRenderTests {

// Draws through TsymbolRender onto a small white screen and reads back single pixels, the box of
// all ink or the count of changed pixels. SymbolRenderTest supplies the screen, the renderer and a
// plot at a scale of one unit a pixel, so most expected positions can be read straight off the
// element's numbers; SplitCircleTest adds drawing and comparing whole pictures. Later tests load
// symbol sets from text and follow nested symbols, lists and the style manager's drawer, with a
// recorder catching the reports of refused symbols.
constexpr int kRed = 0x0000FF, kGreen = 0x00FF00, kBlueColour = 0xFF0000, kBlack = 0;

// The box within a pixel of the one expected on every side: smoothed edges may spill.
::testing::AssertionResult near(const plat::Rect& box, const plat::Rect& expected) {
    if (std::abs(box.left - expected.left) <= 1 && std::abs(box.top - expected.top) <= 1 &&
        std::abs(box.right - expected.right) <= 1 && std::abs(box.bottom - expected.bottom) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "box " << box.left << "," << box.top << "," << box.right << ","
                                         << box.bottom;
}

// Colours hold red in the low byte, then green, then blue: 0xFF0000 gives blue 255 and red 0.
int red(int c) { return c & 0xFF; }
int green(int c) { return c >> 8 & 0xFF; }
int blue(int c) { return c >> 16 & 0xFF; }

// A symbol of the given elements, each made by its maker.
struct TtestSymbol {
    Tsymbol s;
    // Sets only the kind; the other fields keep their defaults until the test changes them through
    // the reference.
    Telement& add(int kind) {
        Telement& e = s.element(s.add());
        e.obType = kind;
        return e;
    }
};

class SymbolRenderTest : public RasterTest {
protected:
    // 210 pixels to the symbol square: one symbol unit a pixel, centred on (105, 105).
    void SetUp() override {
        RasterTest::SetUp();
        screen = std::make_unique<Tscreen>(210, 210, 0, 0, 1);
    }
    std::unique_ptr<Tscreen> screen;
    TsymbolRender render;
    // Symbol y runs up and canvas y runs down, so a symbol point (x, y) lands on (105 + x, 105 -
    // y) when nothing is turned.
    void plot(Tsymbol& s, double rotation = 0, TColor colour = kRed) {
        render.PlotSymbol(*screen->canvas, s, 105, 105, 210, rotation, colour);
    }
    // Means anything only on a white background; tests that fill the screen with another colour
    // read the pixels themselves.
    bool inked(int x, int y) const { return screen->pixel(x, y) != kWhite; }
};

TEST_F(SymbolRenderTest, ASymbolWithoutElementsOrNameIsADiscOfTheFullSquare) {
    Tsymbol s;
    plot(s);
    EXPECT_EQ(screen->pixel(105, 105), kRed);
    EXPECT_EQ(screen->pixel(105 + 95, 105), kRed);
    EXPECT_EQ(screen->pixel(105, 105 - 95), kRed);
    EXPECT_FALSE(inked(105 + 103, 105));
    // The point is 80 x 1.414 = 113 pixels from the centre, beyond the radius of 105 but well
    // inside the square.
    EXPECT_FALSE(inked(105 + 80, 105 + 80)) << "a disc, not its square";
    EXPECT_EQ(screen->canvas->worldTransform(), plat::Transform{}) << "the transform stack is balanced";
}

TEST_F(SymbolRenderTest, SmallCirclesAreLaidWhereTheTransformPlacesThem) {
    Tsymbol s;
    for (const double rotation : {0.0, 30.0}) {
        screen->bitmap.fill(kWhite);
        // Size 21 is a tenth of the square, so the disc has a radius of about 10 pixels, and
        // turning it must not move it.
        render.PlotSymbol(*screen->canvas, s, 50, 60, 21, rotation, kRed);
        SCOPED_TRACE(rotation);
        EXPECT_EQ(screen->pixel(50, 60), kRed);
        EXPECT_TRUE(near(screen->inkBox(), {40, 50, 60, 70}));
        EXPECT_EQ(screen->canvas->worldTransform(), plat::Transform{});
    }
    TtestSymbol t;
    t.s.fname = "offset";
    Telement& dot = t.add(Telement::kCircle);
    dot.cx = 50;
    dot.width = 40;
    // Without an outline the box is that of the fill alone.
    dot.size = 0;
    screen->bitmap.fill(kWhite);
    // At 42 / 210 = 0.2 pixels a unit, the 50 units to the right become 10 pixels, which the
    // quarter turn takes below the point, to (100, 110). The width of 40 becomes 8 pixels, hence
    // 96 to 104 across and 106 to 114 down.
    render.PlotSymbol(*screen->canvas, t.s, 100, 100, 42, 90, kRed);  // a fifth: the dot 10 pixels below
    EXPECT_TRUE(near(screen->inkBox(), {96, 106, 104, 114}));
}

TEST_F(SymbolRenderTest, RepeatsTurnCopiesAboutTheOriginAndAreHeldToOneAndThreeSixty) {
    struct Case {
        int repeats, stored;
        bool up, right, down, left;
    };
    // Four copies stand 90 degrees apart and two stand 180 apart, so two show up and down only.
    // Counts of 0 and -3 draw the single upright stick.
    for (const Case& c : {Case{0, 1, true, false, false, false}, Case{-3, 1, true, false, false, false},
                          Case{4, 4, true, true, true, true}, Case{2, 2, true, false, true, false},
                          Case{1000, 360, true, true, true, true}}) {
        screen->bitmap.fill(kWhite);
        TtestSymbol t;
        t.s.fname = "stick";
        Telement& e = t.add(Telement::kLine);
        e.xy = {{{0, 0}, {0, 90}}};
        e.size = 6;
        e.repeats = c.repeats;
        plot(t.s);
        SCOPED_TRACE(c.repeats);
        // Plotting writes the held count back into the element.
        EXPECT_EQ(e.repeats, c.stored);
        // The four probes lie 60 pixels from the centre, on a stick 90 long.
        EXPECT_EQ(inked(105, 45), c.up);
        EXPECT_EQ(inked(165, 105), c.right);
        EXPECT_EQ(inked(105, 165), c.down);
        EXPECT_EQ(inked(45, 105), c.left);
    }
}

TEST_F(SymbolRenderTest, ARotationTurnsTheSymbolClockwise) {
    TtestSymbol t;
    t.s.fname = "stick";
    Telement& e = t.add(Telement::kLine);
    e.xy = {{{0, 0}, {0, 90}}};
    e.size = 6;
    plot(t.s, 90);
    EXPECT_TRUE(inked(165, 105)) << "up turned a quarter clockwise points right";
    EXPECT_FALSE(inked(105, 45));
}

TEST_F(SymbolRenderTest, LinesAndPolygonsWithoutPointsDrawTheSmallEllipse) {
    for (const int kind : {Telement::kLine, Telement::kPolygon}) {
        screen->bitmap.fill(kWhite);
        TtestSymbol t;
        t.s.fname = "empty";
        // A pen of one pixel adds about half a pixel on each side, which the tolerance of near
        // takes in.
        t.add(kind).size = 1;
        plot(t.s);
        SCOPED_TRACE(kind);
        EXPECT_TRUE(near(screen->inkBox(), {105 - 40, 105 - 40, 105 + 40, 105 + 40}));
    }
}

TEST_F(SymbolRenderTest, AnEmptyTextDrawsNothingAndTheElementsAfterItStillDraw) {
    TtestSymbol t;
    t.s.fname = "t";
    // The text comes first, so a renderer that gave up on it would lose the circle too.
    t.add(Telement::kText).text = "";
    Telement& circle = t.add(Telement::kCircle);
    circle.width = 40;
    circle.size = 1;
    plot(t.s);
    EXPECT_TRUE(near(screen->inkBox(), {105 - 20, 105 - 20, 105 + 20, 105 + 20}));
}

TEST_F(SymbolRenderTest, ThinLineWidthsDrawOnePixelAndZeroDrawsNoOutline) {
    struct Case {
        double size;
        bool outlined;
    };
    // A pen of 0.3 is widened to a visible pixel, while zero and negative sizes both mean no pen
    // at all.
    for (const Case& c : {Case{0.3, true}, Case{0, false}, Case{-1, false}, Case{2, true}}) {
        screen->bitmap.fill(kWhite);
        TtestSymbol t;
        t.s.fname = "box";
        Telement& box = t.add(Telement::kRectangle);
        box.width = box.height = 100;
        // Hollow, so that ink at the left side, 50 pixels from the centre, can only come from the
        // outline.
        box.transparent = true;
        box.size = c.size;
        plot(t.s);
        SCOPED_TRACE(c.size);
        EXPECT_EQ(inked(105 - 50, 105), c.outlined);
        EXPECT_FALSE(inked(105, 105)) << "a hollow brush";
    }
}

TEST_F(SymbolRenderTest, TextElementsOfNoSizeAndImagesOfNoHeightDrawNothing) {
    TtestSymbol t;
    t.s.fname = "zero";
    Telement& text = t.add(Telement::kText);
    // A real character, so the font size of 0 is the only reason for the text to draw nothing.
    text.text = "A";
    text.fontsize = 0;
    text.changed = true;
    plat::Bitmap picture(4, 0);
    Telement& image = t.add(Telement::kImage);
    // The element points at the local bitmap, which has to live until the plot is done.
    image.bm = &picture;
    image.height = 0;
    plot(t.s);
    EXPECT_EQ(screen->changed(), 0);
}

TEST_F(SymbolRenderTest, FontCharactersDrawNothingWhenBlankAndSilverAtWithoutAFont) {
    render.FontDraw(*screen->canvas, "Arial", "", false, false, 105, 105, 210, 0, kRed);
    render.FontDraw(*screen->canvas, "Arial", " ", false, false, 105, 105, 210, 0, kRed);
    EXPECT_EQ(screen->changed(), 0);
    // Without a font name the red passed in is not used.
    render.FontDraw(*screen->canvas, "", "X", false, false, 105, 105, 210, 0, kRed);
    ASSERT_GT(screen->changed(), 200);
    int darkest = 255;
    for (int y = 0; y < 210; ++y)
        for (int x = 0; x < 210; ++x) {
            const int c = screen->pixel(x, y);
            // Smoothed edges between silver and white are greys too, so equal channels hold for
            // every pixel, drawn or not.
            EXPECT_TRUE(red(c) == green(c) && green(c) == blue(c)) << "grey only";
            darkest = std::min(darkest, red(c));
        }
    EXPECT_EQ(darkest, 192) << "silver";
}

TEST_F(SymbolRenderTest, ABitmapSymbolWithoutBitmapIsASilverSquare) {
    render.BitmapDraw(*screen->canvas, nullptr, 100, 100, 21, 30, kRed, false);
    // 10.5 goes to the even 10 and not to 11, so the square runs from 100 - 10 to 100 + 10. Its
    // sides stay upright in spite of the rotation of 30.
    EXPECT_EQ(screen->inkBox(), (plat::Rect{90, 90, 110, 110})) << "side 2 x nearest(10.5)";
    EXPECT_EQ(screen->pixel(95, 95), 0xC0C0C0);
}

TEST_F(SymbolRenderTest, AMonochromeBitmapTakesTheColourOnItsBlackAndStaysWhiteElsewhere) {
    plat::Bitmap mono(2, 2);
    mono.setPixelFormat(plat::PixelFormat::pf1bit);
    mono.setColourTable({kBlack, kWhite});
    // The left column is black and the right one white. Stretched to 210 pixels, each covers about
    // 105, and the probes 50 pixels either side of the centre fall well inside them.
    for (int y = 0; y < 2; ++y) mono.setPixel(0, y, kBlack), mono.setPixel(1, y, kWhite);
    // On blue, white at the right probe must come from the bitmap and not from the background.
    screen->bitmap.fill(kBlueColour);
    render.BitmapDraw(*screen->canvas, &mono, 105, 105, 210, 0, kRed, false);
    EXPECT_EQ(screen->pixel(105 - 50, 105), kRed);
    EXPECT_EQ(screen->pixel(105 + 50, 105), kWhite);
}

// Split circles, 200 pixels across on a white screen->
class SplitCircleTest : public SymbolRenderTest {
protected:
    // Refills the screen, draws one circle about (105, 105) and returns the picture by value,
    // because the tests hold one drawing against a later one on the same screen.
    plat::Bitmap draw(const std::string& name, const std::string& area, double rotation = 0, int opacity = 100,
                      TColor background = kWhite) {
        screen->bitmap.fill(background);
        render.SplitCircleDraw(*screen->canvas, name, area, kRed, kGreen, opacity, 105, 105, 200, rotation);
        return screen->bitmap;
    }
    // Reads both at the size of the first, so both must be equally large.
    static bool same(const plat::Bitmap& a, const plat::Bitmap& b) {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) return false;
        return true;
    }
};

TEST_F(SplitCircleTest, NamesStandInAndSplitAtTheBar) {
    const plat::Bitmap sample = draw("Abc9", "0.45");
    EXPECT_TRUE(same(draw("just_symbol", ""), sample));
    EXPECT_TRUE(same(draw("", ""), sample));
    // The part after the bar takes the place of the area passed in.
    EXPECT_TRUE(same(draw("North|12", "ignored"), draw("North", "12")));
    // Shows that different names do give different pictures; without it the equalities above would
    // prove little.
    EXPECT_FALSE(same(draw("North", "12"), draw("South", "12")));
}

TEST_F(SplitCircleTest, TheCircleIsHalvedByALineAndTheOvalStandsAloneWithoutAnArea) {
    draw("Abc", "1");
    // 80 pixels left of the centre is inside the radius of 100 but clear of the short texts in the
    // middle.
    EXPECT_EQ(screen->pixel(105 - 80, 105), kBlack) << "the dividing line";
    EXPECT_EQ(screen->pixel(105, 105 - 70), kRed) << "the upper half";
    EXPECT_EQ(screen->pixel(105, 105 + 80), kGreen) << "the lower half";
    draw("Abc", "");
    // Without an area there is no full circle, so the place that was red a moment ago stays
    // background.
    EXPECT_EQ(screen->pixel(105, 105 - 70), kWhite) << "above the oval";
    EXPECT_EQ(screen->pixel(105 - 20, 105 - 30), kRed) << "inside the oval";
}

TEST_F(SplitCircleTest, LongNamesShrinkAndAQuarterTurnTurnsTheTextsToo) {
    const std::string longName(60, 'W');
    draw(longName, "1");
    EXPECT_EQ(screen->pixel(105 - 80, 105), kBlack) << "still drawn";
    // Kept before the next call draws over the screen.
    const plat::Bitmap upright = draw("Abc", "1");
    // The rotation is in radians here, while PlotSymbol takes degrees.
    draw("Abc", "1", std::numbers::pi / 2);
    EXPECT_NE(screen->pixel(105 - 80, 105), kBlack);
    EXPECT_EQ(screen->pixel(105, 105 - 80), kBlack) << "the line stands upright";
    // Turned back a quarter, the turned circle is the upright one, texts included.
    // Smoothed edges fall a little differently when turned: only clear differences count.
    const auto clearly = [](int a, int b) {
        return std::abs(red(a) - red(b)) > 96 || std::abs(green(a) - green(b)) > 96 || std::abs(blue(a) - blue(b)) > 96;
    };
    int differing = 0, unturned = 0;
    for (int y = 10; y < 200; ++y)
        for (int x = 10; x < 200; ++x) {
            // A quarter turn clockwise takes (x, y) to (209 - y, x): the left end of the line at
            // (25, 105) is found at (104, 25). The same pixel is also compared unturned, as a
            // measure of how much two different pictures differ.
            differing += clearly(upright.pixel(x, y), screen->bitmap.pixel(209 - y, x));
            unturned += clearly(upright.pixel(x, y), screen->bitmap.pixel(x, y));
        }
    EXPECT_LT(differing, 2000) << unturned;  // the ring of the turned circle is not smoothed
    // Keeps the limit above honest: if the texts and line had not turned, both counts would not
    // lie this far apart.
    EXPECT_GT(unturned, 5 * differing);
}

TEST_F(SplitCircleTest, OpacityBelowAHundredTintsBothHalvesOverTheBackground) {
    // At half opacity red over blue leaves about 127 in both channels, so each must exceed 100; a
    // full or missing tint would leave one of them at 0.
    draw("Abc", "1", 0, 50, kBlueColour);
    const int top = screen->pixel(105, 105 - 70), bottom = screen->pixel(105, 105 + 80);
    EXPECT_GT(red(top), 100);
    EXPECT_GT(blue(top), 100) << "the background shows through the top";
    EXPECT_GT(green(bottom), 100);
    EXPECT_GT(blue(bottom), 100) << "and through the bottom";
    EXPECT_EQ(screen->pixel(2, 2), kBlueColour) << "outside the circle";
}

TEST_F(SymbolRenderTest, MarkersNeedACaptionAndFlyTheirFlagByTheJustification) {
    // Everything but the caption is given, so its absence alone stops the marker.
    render.DrawMarker(*screen->canvas, 4, 105, 200, "", "left", kRed, 2.1);
    EXPECT_EQ(screen->changed(), 0) << "not even the dot";
    struct Case {
        const char* justify;
        bool leftOfStem, rightOfStem;
    };
    // The justification names the side of the caption that stands at the stem: with "left" the
    // flag flies to the right. Other words, and none, centre it across the stem.
    for (const Case& c : {Case{"left", false, true}, Case{"right", true, false}, Case{"", true, true},
                          Case{"centre", true, true}}) {
        screen->bitmap.fill(kWhite);
        render.DrawMarker(*screen->canvas, 4, 105, 200, "Mark", c.justify, kRed, 2.1);
        const plat::Rect box = screen->inkBox();
        SCOPED_TRACE(c.justify);
        // Ink within 10 pixels of the stem, such as that of the dot, does not count as flag.
        EXPECT_EQ(box.left < 105 - 10, c.leftOfStem);
        EXPECT_EQ(box.right > 105 + 10, c.rightOfStem);
        EXPECT_EQ(screen->pixel(105, 200), 0x00FFFF) << "the yellow dot";
    }
}

TEST_F(SymbolRenderTest, ItemHeightsFollowTheDescription) {
    Tsymbol s;
    // A stale height, to show that the call resets it when there is no description.
    s.listHeight = 33;
    EXPECT_EQ(render.DrawitemHeight(*screen->canvas, s, 300), os->gp(40));
    EXPECT_EQ(s.listHeight, 0);
    // One word of 400 letters, too long for a line of the list, followed by words that can wrap.
    s.description = std::string(400, 'a') + " words to wrap over many lines of a narrow list";
    const int h = render.DrawitemHeight(*screen->canvas, s, 200);
    EXPECT_GT(s.listHeight, os->gp(20));
    // The height of the wrapped text stays in the symbol and is added to a fixed part of gp(20).
    EXPECT_EQ(h, os->gp(20) + s.listHeight);
}

TEST_F(SymbolRenderTest, ASplitCircleItemShowsItsSampleTexts) {
    Tsymbol s;
    s.uid = Tsymbol::kSplitCircle;
    s.fname = "split circle";
    render.DrawItem(*screen->canvas, s, {0, 0, 200, 40}, false, false);
    // Drawing the item writes the sample texts into the symbol itself, which started without them.
    EXPECT_EQ(s.fontname, "Abc123");
    EXPECT_EQ(s.ch, "0.45");
    EXPECT_GT(screen->changed(), 0);
}

// One point style, which the symbol lists must leave out, a symbol 40001 that nests itself at half
// size, and a symbol 40002 without elements.
const char* const kSymbolSet =
    "[styles]\r\n"
    "20001.type=point\r\n"
    "40001.type=symbol\r\n40001.name=self\r\n40001.count=1\r\n"
    "40001.element.0.type=symbol\r\n40001.element.0.symbol=40001\r\n40001.element.0.multiply=0.5\r\n"
    "40002.type=symbol\r\n40002.name=dot\r\n";

TEST_F(SymbolRenderTest, ListsHoldTheSetsSymbolsAndWithTwoTheBuiltInNamesButNone) {
    Tstylesetrec set;
    loadSet(set, kSymbolSet);
    TStringList list;
    // The last argument is a set of bits: 1 takes the symbols of the set, 2 the built-in names,
    // and 3 both.
    render.refreshList(list, set, 1);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list[0], "40001");
    EXPECT_EQ(list[1], "40002");
    // Entries from the set carry an object, built-in names carry 0, which is how the two can be
    // told apart.
    EXPECT_NE(list.object(0), 0);
    render.refreshList(list, set, 3);
    const TStringList& basics = styleman->symbolMan().basicSymbols;
    // Two symbols of the set and all the built-in names less "none".
    EXPECT_EQ(list.count(), 2 + basics.count() - 1);
    EXPECT_LT(list.indexOf("none"), 0);
    EXPECT_GE(list.indexOf(basics[1]), 0);
    EXPECT_EQ(list.object(list.indexOf(basics[1])), 0);
}

TEST_F(SymbolRenderTest, ASymbolNestingItselfIsRefusedAndReportedOnce) {
    Tstylesetrec set;
    loadSet(set, kSymbolSet);
    // Made after the set is loaded, so only reports of the plot are counted.
    TreportRecorder recorder;
    render.PlotSymbol(*screen->canvas, set, "40001", 105, 105, 210, 0, kRed);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("nests itself"), std::string::npos) << recorder.reports[0].text;
    // Refusing the inner symbol must still undo the transform its outer symbol set, or later
    // drawing would be misplaced.
    EXPECT_EQ(screen->canvas->worldTransform(), plat::Transform{});
}

TEST_F(SymbolRenderTest, NestingStopsAtEightLevels) {
    // Symbol n holds symbol n + 1, twelve deep, each at full size.
    std::string text = "[styles]\r\n";
    // No number comes twice, so the depth is what stops the plot and not the check for cycles.
    // Symbol 40012 names a 40013 that is not in the set, but the plot ends long before it gets
    // there.
    for (int n = 1; n <= 12; ++n) {
        const std::string key = std::to_string(40000 + n);
        text += key + ".type=symbol\r\n" + key + ".name=level " + std::to_string(n) + "\r\n" + key + ".count=1\r\n";
        text += key + ".element.0.type=symbol\r\n" + key + ".element.0.symbol=" + std::to_string(40001 + n) +
                "\r\n" + key + ".element.0.multiply=1\r\n";
    }
    Tstylesetrec set;
    loadSet(set, text);
    TreportRecorder recorder;
    render.PlotSymbol(*screen->canvas, set, "40001", 105, 105, 210, 0, kRed);
    // One report for the whole plot, although every level above the refused one still finishes.
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("deeper than 8"), std::string::npos) << recorder.reports[0].text;
    EXPECT_EQ(screen->canvas->worldTransform(), plat::Transform{});
}

TEST_F(SymbolRenderTest, ANestedSymbolTakesTheNestedColour) {
    Tstylesetrec set;
    // The inner symbol has neither elements nor a name and so is a disc.
    loadSet(set, "[styles]\r\n40001.type=symbol\r\n40001.name=outer\r\n40001.count=1\r\n"
                 "40001.element.0.type=symbol\r\n40001.element.0.symbol=40002\r\n40001.element.0.multiply=0.5\r\n"
                 "40002.type=symbol\r\n40002.name=\r\n");
    render.PlotSymbol(*screen->canvas, set, "40001", 105, 105, 210, 0, kGreen);
    EXPECT_EQ(screen->pixel(105, 105), kGreen);
    // Half of 105 is a radius of about 52, so 70 pixels out is bare; at full size it would be
    // inked.
    EXPECT_FALSE(inked(105 + 70, 105)) << "half the size";
}

TEST_F(SymbolRenderTest, TheRenderManPlotsTheStyleManagersSymbols) {
    // Sets the style manager's symbol handler; freeRenderMan takes it away again, so the handler
    // does not stay behind for later tests.
    makeRenderMan();
    ASSERT_TRUE(styleman->onSymbolDraw);
    TsymbolDraw& drawer = styleman->symbol();
    Tsymbol s;  // a disc
    // The drawer belongs to the style manager and is used again and again, so it is cleared before
    // its fields are set.
    drawer.clear();
    drawer.symb = &s;
    drawer.size = 210;
    drawer.colour = kRed;
    drawer.Draw(*screen->canvas, 105, 105);
    EXPECT_EQ(screen->pixel(105, 105), kRed) << "not the silver disc";
    freeRenderMan();
    EXPECT_FALSE(styleman->onSymbolDraw);
}

TEST_F(SymbolRenderTest, FailuresOfSymbolsTheStyleModelDrawsGoToTheDrawsSinkOncePerDraw) {
    Tstylesetrec set;
    loadSet(set, kSymbolSet);
    Tsymbol* found = nullptr;
    styleman->getSymbol(set, "40001", found);
    Tsymbol cyclic;
    cyclic.assign(*found);
    // The copy is pointed at the set that holds 40001, the symbol its element nests.
    cyclic.ssr = &set;
    makeRenderMan();
    TsymbolDraw& drawer = styleman->symbol();
    drawer.clear();
    drawer.symb = &cyclic;
    drawer.size = 100;
    TreportRecorder recorder;
    // Starts a new draw for the reports: the two plots that follow fail alike but share one
    // report, and only the next beginDraw lets the failure be reported again.
    styleman->beginDraw();
    drawer.Draw(*screen->canvas, 60, 60);
    drawer.Draw(*screen->canvas, 150, 150);
    EXPECT_EQ(recorder.reports.size(), 1u) << "one box for the draw";
    styleman->beginDraw();
    drawer.Draw(*screen->canvas, 60, 60);
    EXPECT_EQ(recorder.reports.size(), 2u) << "and one for the next";
    freeRenderMan();
}

TEST_F(SymbolRenderTest, BitmapItemsShowTheSetsBitmapAndLeaveTheBoxAloneWithoutOne) {
    Tstylesetrec set;
    // Even with the highlight asked for, a missing file leaves the whole box as it was.
    render.DrawBitmapItem(*screen->canvas, set, path("none.bmp"), {0, 0, 200, 40}, true, kRed);
    EXPECT_EQ(screen->changed(), 0);
    plat::Bitmap picture(4, 4);
    picture.setPixelFormat(plat::PixelFormat::pf24bit);
    picture.fill(kGreen);
    std::vector<std::uint8_t> bytes;
    // The picture goes through a real file, since the item is given a path and not a bitmap.
    ASSERT_TRUE(plat::encodeBitmap(picture, "bmp", 0, 0, bytes));
    const std::string file = save("tree.bmp", std::string(bytes.begin(), bytes.end()));
    // Blue, so the white that the item puts behind the bitmap can be told from untouched pixels.
    screen->bitmap.fill(kBlueColour);
    render.DrawBitmapItem(*screen->canvas, set, file, {0, 0, 200, 40}, true, kRed);
    EXPECT_EQ(screen->pixel(2, 2), kWhite);
    EXPECT_EQ(screen->pixel(os->gp(32) / 2, 20), kGreen) << "the bitmap";
    EXPECT_EQ(screen->pixel(198, 38), os->selColour) << "highlighted right of the bitmap";
    EXPECT_EQ(screen->pixel(100, 100), kBlueColour) << "below the box";
}

TEST_F(SymbolRenderTest, APreviewIsAJpegOfTheSymbol) {
    Tsymbol s;
    render.UpdatePreview(s);
    // Checked first, as the next lines index into the bytes.
    ASSERT_GT(s.preview.size(), 4u);
    // A JPEG starts with the bytes FF D8.
    EXPECT_EQ(s.preview[0], 0xFF);
    EXPECT_EQ(s.preview[1], 0xD8);
}

TEST_F(SymbolRenderTest, AListBoxIsFilledAndDrawnThroughTheRenderer) {
    // Declared before the list and so destroyed after it, as the list's Tag holds the address of
    // the set.
    Tstylesetrec set;
    loadSet(set, kSymbolSet);
    TlistBox list(nullptr);
    render.refreshList(list, &set, 1);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.Tag, reinterpret_cast<std::intptr_t>(&set));
    EXPECT_EQ(list.itemHeight(), os->gp(40));
    EXPECT_NE(list.itemObject(0), 0);
    ASSERT_TRUE(list.onDrawItem);
    // Calls the handler by hand for item 1, the plain 40002; item 0 is the symbol that nests
    // itself.
    list.onDrawItem(list, *screen->canvas, 1, {0, 0, 200, 40}, false);
    EXPECT_GT(screen->changed(), 0);
}

}  // namespace symbolRenderTests
