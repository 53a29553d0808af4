// The text drawer: the height rule and the mark of tiny text, the placement of blocks by
// vertical justification, turned text, opacity and halos, one-character stretched labels,
// text along a path with limited gaps, measuring that leaves the pixels alone, and a measured
// line drawn again elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/bitmap_pixels.h"
#include "platform/testing/colours.h"
#include "platform/testing/glyphs_at_fractions.h"
#include "style/i_draw_context.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_textdraw.h"
#include "style/tests/drawing_fixture.h"

namespace {

// Draws text into a small bitmap and judges it in two ways: by pixels counted or bounded by
// colour, and by the extent the drawer reports after each call. Settings made on the drawer and
// pixels left in the bitmap last through a test, so a test that compares several draws refills the
// bitmap before the next one, while measuring draws need no refill. A derived fixture adds a view
// of scale one for text along a path. The later tests use drawers of their own, to show that a
// redraw, or a drawer that has been used before, gives what a new one gives.
class TextDraw : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        bm.setSize(kW, kH);
        bm.fill(kWhite);
        text.clear();
        text.font = "Arial";
        styleman->viewBox = {0, 0, kW, kH};
    }

    // Draws value at the anchor with the justifications; measures only with justExtent.
    bool draw(const std::string& value, int height, int hj = 0, int vj = 0, double rotation = 0,
              bool justExtent = false, const Tpoints& a = {{kW / 2, kH / 2}}) {
        // The canvas lives for one call, so only the drawer carries state from one draw to the
        // next. Without a view or a path the text is straight, and the letter gap of 0 adds no
        // spacing.
        plat::Canvas canvas(bm);
        return text.Draw(&canvas, a, height, hj, vj, rotation, value, nullptr, nullptr, 0, {}, justExtent);
    }
    // The bounds of the pixels of a colour; empty when there are none.
    plat::Rect inkOf(TColor colour) const {
        // Starts inside out, left at 240 and right at 0, so the first matching pixel sets all four
        // sides. Right and bottom are one past the last pixel: a lone pixel at x = 5 gives left 5
        // and right 6, a width of 1. With no match the left stays beyond the right, and a test for
        // a positive width fails.
        plat::Rect r{kW, kH, 0, 0};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (bm.pixel(x, y) == colour) r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                                                   std::max(r.bottom, y + 1)};
        return r;
    }
    // Adds each comparison as 0 or 1. The match is exact, so a glyph's edge pixels that are
    // blended with the background are not counted.
    int count(TColor colour) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += bm.pixel(x, y) == colour;
        return n;
    }

    // Both are even, so the default anchor is exactly (120, 80), and the expected positions below
    // are offsets from it.
    static constexpr int kW = 240, kH = 160;
    TtextDraw text;
};

}  // namespace

TEST_F(TextDraw, HeightIsScaledByThePercentSizeAndTinyTextIsAMark) {
    text.percentsize = 50;
    // 7 at 50 % is 3.5, to the even 4: drawn.
    EXPECT_TRUE(draw("HH", 7));
    EXPECT_GT(inked(), 0);
    // The black text of the first draw must go, because the mark is checked by comparing the red
    // pixels with everything inked.
    bm.fill(kWhite);
    // 5 at 50 % is 2.5, to the even 2: a one-pixel line in the text colour instead.
    text.colour = kRed;
    // A false answer tells the caller that a mark stands in for the text, although pixels were
    // drawn.
    EXPECT_FALSE(draw("HHHH", 5));
    const plat::Rect mark = inkOf(kRed);
    EXPECT_EQ(mark.height(), 1);
    EXPECT_GT(mark.width(), 2);
    EXPECT_EQ(count(kRed), inked());
    // The extent is a square of 10 pixels each way round the anchor, {110, 70, 130, 90}, and not
    // the bounds of the one-pixel line.
    EXPECT_EQ(text.extent(), (plat::Rect{kW / 2 - 10, kH / 2 - 10, kW / 2 + 10, kH / 2 + 10}));
}

TEST_F(TextDraw, TheMarkOfTinyTextLiesWhereTheTextWouldRun) {
    text.colour = kRed;
    // The flags say on which sides of the anchor the mark must reach by more than a pixel. A
    // centred mark has to pass the anchor on both sides; the other two must stay on their own
    // side.
    struct Case {
        int hj;
        bool rightOfAnchor, leftOfAnchor;
    } cases[] = {{TtextDraw::kLeft, true, false}, {TtextDraw::kRight, false, true}, {TtextDraw::kCentre, true, true}};
    for (const Case& c : cases) {
        bm.fill(kWhite);
        draw("HHHHHH", 3, c.hj);
        const plat::Rect mark = inkOf(kRed);
        EXPECT_EQ(mark.right > kW / 2 + 1, c.rightOfAnchor) << c.hj;
        EXPECT_EQ(mark.left < kW / 2 - 1, c.leftOfAnchor) << c.hj;
    }
}

TEST_F(TextDraw, VerticalJustificationDropsTheLastBaseline) {
    // "H" has capitals as tall as the text: its ink ends on the baseline.
    struct Case {
        // The drop is the distance from the anchor down to the last baseline, for a text 20 high.
        // With 500 the baseline lies a whole height down, at 80 + 20 = 100; with 0 and 150 half a
        // height, at 90; with 100 on the anchor itself; with 300 two heights down, at 120.
        int vj, drop;
    } cases[] = {{0, 10}, {100, 0}, {150, 10}, {500, 20}, {300, 40}};
    for (const Case& c : cases) {
        draw("H", 20, TtextDraw::kLeft, c.vj, 0, true);
        EXPECT_NEAR(text.extent().bottom, kH / 2 + c.drop, 1) << c.vj;
        EXPECT_NEAR(text.extent().height(), 20, 2) << c.vj;
    }
}

TEST_F(TextDraw, TheBaselineOfAnAnchorAtThePixelRangesEdgeStaysAtTheEdge) {
    // The baseline dropped 10 pixels below an anchor 10 and 4 pixels from the range's end.
    constexpr int kMost = std::numeric_limits<int>::max();
    // The first anchor plus 10 is exactly the largest int; the second would pass it by 6, which
    // overflows a signed int. The baseline has to be held at the end of the range.
    for (const int anchor : {kMost - 10, kMost - 4}) {
        draw("H", 20, TtextDraw::kLeft, 0, 0, true, {{20, anchor}});
        // A sum that wrapped round would come out near the smallest int and fail here. The next
        // check also rules out a box whose bottom wrapped while its top did not.
        EXPECT_GT(text.extent().top, kMost - 40) << anchor;
        EXPECT_GE(text.extent().bottom, text.extent().top) << anchor;
    }
}

TEST_F(TextDraw, ABlockOfTwoLinesHangsBelowTheAnchorWhenTop) {
    TStringList lines;
    lines.add("H");
    lines.add("H");
    text.list = &lines;
    // Two lines of 10 make a block of 2 * 10 + round(0.4 * 10) = 24: the last baseline 24
    // below the anchor, the first 14 above that, so the first capital starts on the anchor.
    draw("", 10, TtextDraw::kLeft, 500, 0, true);
    EXPECT_NEAR(text.extent().bottom, kH / 2 + 24, 1);
    EXPECT_NEAR(text.extent().top, kH / 2, 1);
    EXPECT_EQ(inked(), 0);
}

TEST_F(TextDraw, ACentredBlockSharesTheLeftEdgeUnlessEachLineIsCentred) {
    TStringList lines;
    lines.add("HHHHHHHH");
    lines.add("HH");
    text.list = &lines;
    const auto leftEdges = [&] {
        bm.fill(kWhite);
        draw("", 20, TtextDraw::kCentre, 500);
        // Goes through whole columns from the left, so the first pixel that is not white gives the
        // leftmost ink in the band of rows. A band without ink gives -1.
        const auto firstInk = [&](int y0, int y1) {
            for (int x = 0; x < kW; ++x)
                for (int y = y0; y < y1; ++y)
                    if (bm.pixel(x, y) != kWhite) return x;
            return -1;
        };
        return std::pair{firstInk(kH / 2, kH / 2 + 20), firstInk(kH / 2 + 28, kH / 2 + 48)};
    };
    const auto [longLeft, shortLeft] = leftEdges();
    EXPECT_NEAR(shortLeft, longLeft, 1);
    // Shows that the block as a whole is centred: its long line starts well left of the anchor,
    // and the short line shares that edge instead of starting near the anchor.
    EXPECT_LT(longLeft, kW / 2 - 40);
    styleman->multiLineCentred = true;
    const auto [longCentred, shortCentred] = leftEdges();
    // The flag belongs to the style manager and not to the drawer, so it is put back as soon as
    // the second pair of edges has been read.
    styleman->multiLineCentred = false;
    EXPECT_NEAR(longCentred, longLeft, 1);
    EXPECT_GT(shortCentred, kW / 2 - 20);
}

TEST_F(TextDraw, TurnedByAQuarterTextRunsDownTheScreen) {
    draw("HHHHHH", 16, TtextDraw::kLeft, 100, std::numbers::pi / 2);
    const plat::Rect ink = inkOf(kBlack);
    // Six capitals in a row are much wider than tall, so ink more than three times as tall as wide
    // shows that the line itself was turned. It starts at the anchor's row and runs downwards.
    EXPECT_GT(ink.height(), 3 * ink.width());
    EXPECT_NEAR(ink.top, kH / 2, 2);
    // The baseline runs through the anchor; the text's up is the screen's right.
    EXPECT_NEAR(ink.left, kW / 2, 2);
    EXPECT_NEAR(ink.right, kW / 2 + 16, 2);
}

TEST_F(TextDraw, ATurnOfMoreTurnsThanWholeNumbersHoldIsTheTurnWithinOne) {
    draw("HHHHHH", 16, TtextDraw::kLeft, 100, std::numbers::pi / 2);
    // The copy is taken before the bitmap is filled again, as both later pictures are compared
    // with it.
    const plat::Bitmap quarter = bm;
    // A million turns are 3.6e9 tenths of a degree, more than a 32-bit int holds (about 2.1e9).
    // The rounding of so large a double is still only around a billionth of a radian, too little
    // to move a pixel, so the pictures can be compared exactly.
    for (const double turns : {1e6, -1e6}) {
        bm.fill(kWhite);
        draw("HHHHHH", 16, TtextDraw::kLeft, 100, std::numbers::pi / 2 + 2 * std::numbers::pi * turns);
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) differ += bm.pixel(x, y) != quarter.pixel(x, y);
        EXPECT_EQ(differ, 0) << turns;
    }
}

TEST_F(TextDraw, ATurnTooLargeForTenthsIsTheTurnWithinOne) {
    constexpr double kMost = std::numeric_limits<double>::max();
    const struct {
        // Both turns are finite, but turned into tenths of a degree, about 573 to the radian, they
        // overflow even a double to infinity. fmod takes off the whole turns first and keeps the
        // sign, so the second case becomes a negative angle within one turn.
        double turn, as;
    } cases[] = {{1e308, std::fmod(1e308, 2 * std::numbers::pi)}, {-kMost, std::fmod(-kMost, 2 * std::numbers::pi)}};
    for (const auto& c : cases) {
        bm.fill(kWhite);
        draw("HHHHHH", 16, TtextDraw::kLeft, 100, c.as);
        const plat::Bitmap within = bm;
        bm.fill(kWhite);
        draw("HHHHHH", 16, TtextDraw::kLeft, 100, c.turn);
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) differ += bm.pixel(x, y) != within.pixel(x, y);
        EXPECT_EQ(differ, 0) << c.turn;
        // Two blank pictures would be equal as well, so the text must also be there.
        EXPECT_GT(count(kBlack), 0) << c.turn;
    }
}

TEST_F(TextDraw, OpacityBlendsTheGlyphsOnlyWithAHalo) {
    struct Case {
        bool textObject;
        int effect, opacity;
        // Blending needs three things at once: a text object, an effect and an opacity below 100.
        // Only the row with all three expects a mixed colour: 40 % of 255 is 102, or 0x66, in the
        // low byte, which holds red. Without an effect even opacity 0 leaves the text solid.
        TColor core;
    } cases[] = {
        {true, 0, 0, kBlack},       {true, 0, 60, kBlack},
        {true, 0, 100, kBlack},     {true, 4, 60, 0x000066},  // 40 % of the red beneath shows through
        {false, 4, 60, kBlack},     {true, 4, 100, kBlack},
    };
    for (const Case& c : cases) {
        bm.fill(kRed);
        text.isTextObject = c.textObject;
        text.effect = c.effect;
        text.opacity = c.opacity;
        draw("I", 60, TtextDraw::kLeft, 100, 0, false, {{100, 120}});
        // The middle of the stem of the "I", well inside the glyph.
        const int core = bm.pixel(text.extent().left + text.extent().width() / 2, 120 - 30);
        // A gap of 3 in a channel leaves room for rounding in the blend and is far below the 102
        // that separates blended from solid.
        EXPECT_LE(golden::channelGap(core, c.core), 3) << c.effect << " " << c.opacity << std::hex << " " << core;
    }
}

TEST_F(TextDraw, HaloSizesFollowTheFontSize) {
    const TtextDraw::SoftHalo twelve = TtextDraw::softHalo(12);
    EXPECT_EQ(twelve.size, 10);
    EXPECT_EQ(twelve.count, 3);
    EXPECT_EQ(twelve.percent, 10);
    // The widths run from widest to narrowest in thirds of the size: 10, then 6.67 rounded to 7,
    // then 3.33 rounded to 3.
    EXPECT_EQ(twelve.widths, (std::vector<int>{10, 7, 3}));
    EXPECT_EQ(TtextDraw::softHalo(60).count, 10);
    EXPECT_EQ(TtextDraw::softHalo(60).percent, 4);
    // Over these three sizes the ring grows by 2 pixels for each 8 of the font size.
    EXPECT_EQ(TtextDraw::hardHaloWidth(12), 4);
    EXPECT_EQ(TtextDraw::hardHaloWidth(20), 6);
    EXPECT_EQ(TtextDraw::hardHaloWidth(28), 8);
}

TEST_F(TextDraw, AHardHaloRingsTheTextAndASoftOneFades) {
    // White halo pixels could not be told from the fixture's white background, so the bitmap is
    // made black first.
    bm.fill(kBlack);
    text.colour = kRed;
    text.effect = 4;
    draw("HH", 30);
    const int hard = count(0xFFFFFF);
    EXPECT_GT(hard, 100);
    EXPECT_GT(count(kRed), 100);
    bm.fill(kBlack);
    text.effect = 1;
    draw("HH", 30);
    // Faded by the background laid back: no pure white, but lighter pixels round the text.
    EXPECT_EQ(count(0xFFFFFF), 0);
    EXPECT_GT(inkOf(kRed).width(), 0);
    EXPECT_GT(bm.pixel(text.extent().left + 1, kH / 2) & 0xFF, 0);
}

TEST_F(TextDraw, AStretchedLabelOfOneCharacterIsStraightLeftAndTurned) {
    Tview view;
    // The path runs straight down, so its direction is a quarter turn, the same that the expected
    // picture gets as its rotation. The stretched draw is given rotation 0 and must take the turn
    // from the path.
    const Txyvalues path{{0, 0}, {0, 50}};
    plat::Bitmap straight(kW, kH);
    {
        straight.fill(kWhite);
        plat::Canvas canvas(straight);
        text.Draw(&canvas, {{100, 40}}, 20, TtextDraw::kLeft, 0, std::numbers::pi / 2, "L", nullptr, nullptr, 0, {},
                  false);
    }
    plat::Canvas canvas(bm);
    text.Draw(&canvas, {{100, 40}, {100, 90}}, 20, TtextDraw::kStretched, 0, 0, "L", &view, nullptr, 0, path,
              false);
    // Makes sure the label was drawn at all, since two empty bitmaps would pass the comparison
    // below.
    EXPECT_GT(inked(), 20);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(bm.pixel(x, y), straight.pixel(x, y)) << x << ", " << y;
}

class CurvedText : public TextDraw {
protected:
    void SetUp() override {
        TextDraw::SetUp();
        view_ = std::make_unique<Tview>();
        Tview& view = *view_;
        view.box = {0, 0, kW, kH};
        view.centrex = kW / 2.0;
        view.centrey = kH / 2.0;
        // At this scale, with the view's centre on the bitmap's centre, a world x is the same
        // pixel x, so the tests can give path ends and expected ink in the same numbers.
        view.setmp(1.0);
    }
    // The word along the world path from x0 to x1 on the view's middle row.
    void along(const std::string& word, double x0, double x1, double maxgap, bool justExtent = false) {
        plat::Canvas canvas(bm);
        const Txyvalues path{{x0, kH / 2.0}, {x1, kH / 2.0}};
        Tpoints a(2);
        const Tview& view = *view_;
        // The drawer gets the ends twice, as pixels in the anchors and as world points in the
        // path. Both come from the same x0 and x1 through one view, so they cannot disagree.
        view.screenXY(x0, kH / 2.0, a[0].x, a[0].y);
        view.screenXY(x1, kH / 2.0, a[1].x, a[1].y);
        text.Draw(&canvas, a, 16, TtextDraw::kStretched, 0, 0, word, view_.get(), nullptr, maxgap, path, justExtent);
    }
    std::unique_ptr<Tview> view_;
};

TEST_F(CurvedText, TheWordIsSpreadOverThePathOrItsGapsLimited) {
    int x = 0, y = 0;
    view_->screenXY(20, kH / 2.0, x, y);
    // The bounds below are pixels derived from world positions. If the view did not map 20 to 20
    // they would mean nothing, so the test stops here.
    ASSERT_EQ(x, 20);
    // A gap of 0 sets no limit: "A" starts within 14 pixels of the path's start at 20, and "B"
    // ends within 14 of its end at 220.
    along("AB", 20, 220, 0);
    const plat::Rect spread = inkOf(kBlack);
    EXPECT_LT(spread.left, 34);
    EXPECT_GT(spread.right, 206);
    bm.fill(kWhite);
    // 50 % of a height of 16: gaps of 8 pixels, from the path's start.
    along("AB", 20, 220, 50);
    const plat::Rect limited = inkOf(kBlack);
    EXPECT_LT(limited.left, 34);
    EXPECT_LT(limited.right, 60);
}

TEST_F(CurvedText, MeasuringAlongAPathDrawsNothing) {
    along("ABC", 20, 220, 0, true);
    EXPECT_EQ(inked(), 0);
    EXPECT_LT(text.extent().left, 34);
    EXPECT_GT(text.extent().right, 200);
}

TEST_F(CurvedText, APathOfNoLengthDrawsTheTextStraight) {
    // Both ends are the same point, so the path gives no direction and no room to spread the
    // letters. The word must still appear, running right from x = 100.
    along("ABC", 100, 100, 0);
    const plat::Rect ink = inkOf(kBlack);
    EXPECT_GT(ink.width(), 2 * ink.height());
    EXPECT_NEAR(ink.left, 100, 3);
}

TEST_F(TextDraw, MeasuringLeavesThePixelsAlone) {
    // The two heights take different ways through the drawer: 2 is small enough for the mark, 20
    // draws glyphs. Each is measured with and without a halo, and all four must give a width and
    // leave the bitmap untouched.
    for (int height : {2, 20}) {
        for (int effect : {0, 1}) {
            text.effect = effect;
            draw("Hello", height, TtextDraw::kCentre, 0, 0, true);
            EXPECT_EQ(inked(), 0) << height << " " << effect;
            EXPECT_GT(text.extent().width(), 0);
        }
    }
}

TEST_F(TextDraw, SelectionAndOneOffOutlinesLastOneDraw) {
    text.selected = true;
    draw("HH", 30);
    EXPECT_GT(count(TtextDraw::kYellow), 50);
    text.selected = false;
    bm.fill(kWhite);
    draw("HH", 30);
    EXPECT_EQ(count(TtextDraw::kYellow), 0);
    EXPECT_GT(count(kBlack), 50);
    // The yellow outline comes from the selection alone and must not stay behind in the drawer's
    // own outline setting.
    EXPECT_FALSE(text.outline);
}

TEST_F(TextDraw, AStyleOutlineStaysForTheNextDraws) {
    text.outline = true;
    text.outlinecolour = kRed;
    text.colour = 0xFFFFFF;
    // The second round shows that the first draw did not use up the outline that the caller had
    // set.
    for (int i = 0; i < 2; ++i) {
        bm.fill(kBlack);
        draw("HH", 30);
        EXPECT_GT(count(kRed), 50) << i;
    }
    EXPECT_TRUE(text.outline);
}

TEST_F(TextDraw, LetterSpacingWidensTheTextAndIsReset) {
    plat::Canvas canvas(bm);
    text.Draw(&canvas, {{20, 80}}, 20, TtextDraw::kLeft, 100, 0, "HHHH", nullptr, nullptr, 0, {}, true);
    const int plain = text.extent().width();
    text.Draw(&canvas, {{20, 80}}, 20, TtextDraw::kLeft, 100, 0, "HHHH", nullptr, nullptr, 50, {}, true);
    // The gap is a percentage of the height: 50 % of 20 is 10 pixels, and four letters have three
    // gaps between them, so the text grows by 30.
    EXPECT_NEAR(text.extent().width(), plain + 3 * 10, 2);
    // The spacing is set on the canvas, which the caller goes on using, so it must be back at 0
    // after the draw.
    EXPECT_EQ(canvas.characterExtra(), 0);
}

TEST_F(TextDraw, AGapNotANumberSpacesNothingAndOneBeyondAnyPictureSpacesByItsSide) {
    // The percentage that makes a gap of 32767 pixels at height 20: 163835 % of 20. Larger gaps,
    // infinite ones included, are held to it with their sign kept, and one that is not a number
    // counts as 0.
    constexpr double kInf = std::numeric_limits<double>::infinity(), kSide = 32767 * 100 / 20.0;
    const struct {
        double gap, as;
    } cases[] = {{std::nan(""), 0}, {kInf, kSide}, {1e300, kSide}, {-1e300, -kSide}, {-kInf, -kSide}};
    plat::Canvas canvas(bm);
    for (const auto& c : cases) {
        text.Draw(&canvas, {{20, 80}}, 20, TtextDraw::kLeft, 100, 0, "HHHH", nullptr, nullptr, c.as, {}, true);
        const plat::Rect held = text.extent();
        text.Draw(&canvas, {{20, 80}}, 20, TtextDraw::kLeft, 100, 0, "HHHH", nullptr, nullptr, c.gap, {}, true);
        EXPECT_EQ(text.extent(), held) << c.gap;
        EXPECT_EQ(canvas.characterExtra(), 0) << c.gap;
    }
}

TEST_F(TextDraw, LoadTakesThePartWithItsTintsAndPercentSize) {
    TFontData part;
    part.create(nullptr);
    part.font = "Arial";
    part.colour = kRed;
    part.tint = 50;
    part.height = 4;
    part.percentSize = 50;
    part.effect = 2;
    text.load(&part);
    EXPECT_EQ(text.colour, Tos::FadeColour(0xFFFFFF, kRed, 50));
    // The height is already scaled when loaded, 50 % of 4, while the percentage itself is kept
    // beside it.
    EXPECT_DOUBLE_EQ(text.height, 2);
    EXPECT_EQ(text.percentsize, 50);
    EXPECT_EQ(text.effect, 2);
}

TEST_F(TextDraw, NoCanvasDrawsNothing) {
    EXPECT_FALSE(text.Draw(nullptr, {{0, 0}}, 20, 0, 0, 0, "H", nullptr, nullptr, 0, {}, false));
}

TEST_F(CurvedText, HalosRingTheCharactersAlongThePath) {
    bm.fill(kBlack);
    text.colour = kRed;
    text.effect = 4;
    along("ABC", 20, 220, 0);
    EXPECT_GT(count(0xFFFFFF), 50);
    EXPECT_GT(count(kRed), 20);
}

// A halo comes out the same pixels after glyphs of its face drawn for the first time at a
// whole pixel and at fractions of one: soft and hard halos of several faces, sizes and
// colours on 24- and 32-bit pixels, turned, translucent, too large for the toolkit's glyph
// cache, and an outline.
TEST_F(TextDraw, AHaloIsTheSameWhateverGlyphsWereDrawnBefore) {
    const struct {
        const char* face;
        int height, effect;
        TColor colour;
        plat::PixelFormat format;
        double rotation = 0;
        int opacity = 100;
        bool outline = false;
    } cases[] = {
        {"Arial", 26, 1, kBlack, plat::PixelFormat::pf24bit},
        {"Arial", 40, 4, kRed, plat::PixelFormat::pf32bit},
        {"DejaVu Serif", 18, 2, kGreen, plat::PixelFormat::pf24bit},
        {"Liberation Sans", 30, 5, kBlue, plat::PixelFormat::pf32bit},
        {"Open Sans", 22, 3, kWhite, plat::PixelFormat::pf24bit, 0.3},
        {"Arial", 28, 6, kWhite, plat::PixelFormat::pf32bit, 0, 60},
        {"DejaVu Sans", 60, 4, kBlack, plat::PixelFormat::pf24bit},
        {"Arial", 24, 0, kRed, plat::PixelFormat::pf24bit, 0, 100, true},
    };
    int em = 15;  // sizes of the glyphs drawn before, new ones for each case
    for (const auto& c : cases) {
        std::vector<int> pixels[3];
        for (int turn = 0; turn < 3; ++turn) {
            // The size rises with each turn, so no two turns of the test warm up the same glyphs.
            // The first turn draws a single letter beforehand and the others a longer text that
            // shares characters with the halo's; the first picture is the one the others must
            // match.
            plat::testing::drawGlyphsAtFractions(c.face, {em++}, turn == 0 ? "W" : "Hg 42 Wq");
            plat::Bitmap picture(kW, kH);
            picture.setPixelFormat(c.format);
            picture.fill(0xC08040);
            {
                TtextDraw halo;
                halo.font = c.face;
                halo.effect = c.effect;
                halo.colour = c.colour;
                // Opacity blends only for text objects, so the flag is set just for the
                // translucent case.
                halo.isTextObject = c.opacity < 100;
                halo.opacity = c.opacity;
                halo.outline = c.outline;
                halo.outlinecolour = kBlue;
                plat::Canvas canvas(picture);
                EXPECT_TRUE(halo.Draw(&canvas, {{kW / 2, kH / 2}}, c.height, 0, 0, c.rotation, "Hg 42", nullptr,
                                      nullptr, 0, {}, false));
            }
            pixels[turn] = plat::testing::pixelsOf(picture);
        }
        for (int turn : {1, 2}) EXPECT_EQ(pixels[turn], pixels[0]) << c.face << " " << c.height << " " << c.effect;
    }
}

// Measuring one line and drawing it again with the anchor elsewhere gives what drawing it
// there gives: the pixels, the extent, the answer and the drawer's state after, with halos,
// translucency, highlights, outlines and the selection, and at the edge of the pixel range;
// without the extent, the same pixels and an empty extent.
TEST_F(TextDraw, ARedrawOfAMeasuredLineIsTheDrawAtItsAnchor) {
    struct Case {
        const char* what;
        std::string value;
        int height, effect = 0, opacity = 100;
        bool textObject = false, highlit = false, outline = false, selected = false;
        TPoint at{kW / 2 + 37, kH / 2 - 11};
    } cases[] = {
        {"plain", "Hello", 20},
        {"soft halo", "Hg 42", 26, 1},
        {"translucent with a hard halo", "Wq", 40, 4, 60, true},
        {"translucent text object", "Ab", 30, 0, 40, true},
        {"highlit", "HH", 24, 0, 100, false, true},
        {"outlined", "Mx", 30, 0, 100, false, false, true},
        {"selected", "Sel", 22, 0, 100, false, false, false, true},
        {"same place", "Same", 18, 0, 100, false, false, false, false, {kW / 2, kH / 2}},
        {"over the left edge", "Edge", 28, 0, 100, false, false, false, false, {3, 12}},
        {"far off the range", "Far", 20, 0, 100, false, false, false, false, {std::numeric_limits<int>::max() - 4, 40}},
    };
    for (const Case& c : cases) {
        std::vector<int> pixels[3];
        plat::Rect extent[3];
        bool answer[3] = {}, outlineAfter[3] = {};
        TColor colourAfter[3] = {};
        // Way 0 draws directly at the new anchor, way 1 redraws and asks for the extent, way 2
        // redraws without it. All three measure at the middle first, so they differ only in the
        // last step.
        for (const int way : {0, 1, 2}) {
            pixels[way].clear();
            bm.fill(kRed);
            TtextDraw text;  // each way from a new drawer: a halo's saved background stays in it
            text.font = "Arial";
            text.effect = c.effect;
            text.opacity = c.opacity;
            text.isTextObject = c.textObject;
            text.highlit = c.highlit;
            text.outline = c.outline;
            text.outlinecolour = 0xFF0000;
            text.selected = c.selected;
            plat::Canvas canvas(bm);
            // The measure and the redraw get the same drawing context, so the style settings
            // cannot change between them.
            const TdrawContext dc = styleman->drawContext();
            text.Draw(dc, &canvas, {{kW / 2, kH / 2}}, c.height, 0, 0, 0, c.value, nullptr, nullptr, 0, {}, true);
            answer[way] = way > 0 ? text.redraw(dc, canvas, c.at, c.height, c.value, way == 1)
                                  : text.Draw(dc, &canvas, {c.at}, c.height, 0, 0, 0, c.value, nullptr, nullptr, 0,
                                              {}, false);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) pixels[way].push_back(bm.pixel(x, y));
            extent[way] = text.extent();
            outlineAfter[way] = text.outline;
            colourAfter[way] = text.colour;
        }
        for (const int way : {1, 2}) {
            EXPECT_TRUE(answer[0] && answer[way]) << c.what << " " << way;
            EXPECT_EQ(pixels[way], pixels[0]) << c.what << " " << way;
            EXPECT_EQ(outlineAfter[way], outlineAfter[0]) << c.what << " " << way;
            EXPECT_EQ(colourAfter[way], colourAfter[0]) << c.what << " " << way;
        }
        EXPECT_EQ(extent[1], extent[0]) << c.what;
        // Leaving out the extent is not a failure: the redraw still answers true, but the extent
        // it leaves is empty, not the one from the measure.
        EXPECT_EQ(extent[2], plat::Rect{}) << c.what;
    }
}

// A redraw follows a measure of one upright line alone, and of that value and height with
// that face and letter spacing; otherwise it draws nothing.
TEST_F(TextDraw, ARedrawRefusesWhatTheLatestMeasureDidNotLayOut) {
    TStringList two;
    two.setText("One\r\nTwo");
    // Each case prepares the drawer and canvas, then asks for a redraw, by default of "Hello" at
    // height 20. Most measure just that and change one thing, such as height 21, another word, or
    // bold set after the measure.
    struct Case {
        const char* what;
        std::function<void(TtextDraw&, plat::Canvas&)> before;
        int height = 20;
        std::string value = "Hello";
    } cases[] = {
        {"nothing measured", [](TtextDraw&, plat::Canvas&) {}},
        {"drawn, not measured",
         [](TtextDraw& t, plat::Canvas& cv) { t.Draw(&cv, {{40, 40}}, 20, 0, 0, 0, "Hello", nullptr, nullptr, 0, {}, false); }},
        {"two lines measured",
         [&two](TtextDraw& t, plat::Canvas& cv) {
             t.list = &two;
             t.Draw(&cv, {{40, 40}}, 20, 0, 0, 0, "", nullptr, nullptr, 0, {}, true);
             // The list is taken away again and the redraw asks for "One", so the refusal must
             // come from the measure having covered two lines, not from an unknown text.
             t.list = nullptr;
         }, 20, "One"},
        {"turned",
         [](TtextDraw& t, plat::Canvas& cv) { t.Draw(&cv, {{40, 40}}, 20, 0, 0, 0.3, "Hello", nullptr, nullptr, 0, {}, true); }},
        {"spaced out",
         [](TtextDraw& t, plat::Canvas& cv) { t.Draw(&cv, {{40, 40}}, 20, 0, 0, 0, "Hello", nullptr, nullptr, 30, {}, true); }},
        {"too small to read",
         [](TtextDraw& t, plat::Canvas& cv) { t.Draw(&cv, {{40, 40}}, 3, 0, 0, 0, "Hello", nullptr, nullptr, 0, {}, true); },
         3},
        {"another height", [](TtextDraw& t, plat::Canvas& cv) { t.Draw(&cv, {{40, 40}}, 20, 0, 0, 0, "Hello", nullptr, nullptr, 0, {}, true); }, 21},
        {"another value", [](TtextDraw& t, plat::Canvas& cv) { t.Draw(&cv, {{40, 40}}, 20, 0, 0, 0, "Hello", nullptr, nullptr, 0, {}, true); }, 20, "World"},
        {"another face",
         [](TtextDraw& t, plat::Canvas& cv) {
             t.Draw(&cv, {{40, 40}}, 20, 0, 0, 0, "Hello", nullptr, nullptr, 0, {}, true);
             t.bold = true;
         }},
        {"the canvas spaced out",
         [](TtextDraw& t, plat::Canvas& cv) {
             t.Draw(&cv, {{40, 40}}, 20, 0, 0, 0, "Hello", nullptr, nullptr, 0, {}, true);
             cv.setCharacterExtra(2);
         }},
    };
    for (const Case& c : cases) {
        // A new drawer for each case, so a measure from the case before cannot be taken for this
        // one's.
        TtextDraw fresh;
        fresh.font = "Arial";
        plat::Canvas canvas(bm);
        c.before(fresh, canvas);
        // Counted after the preparation, because one case really draws and the bitmap is not
        // cleared between cases. The refused redraw must add nothing to that count.
        const int before = inked();
        EXPECT_FALSE(fresh.redraw(styleman->drawContext(), canvas, {120, 90}, c.height, c.value)) << c.what;
        EXPECT_EQ(inked(), before) << c.what;
    }
}

// A drawer kept from text to text measures each as a new one would: the face, its note, the
// height and tiny text between them.
TEST_F(TextDraw, AKeptDrawerMeasuresEachFaceAndHeightAsANewOne) {
    // Faces and heights come back after others have been used: the serif face at 30 opens and
    // closes the list, and the fixed-width one at 30 stands on both sides of its tiny text. A
    // measure left over from an earlier step would show as a different extent.
    const struct {
        const char* face;
        int height;
    } steps[] = {{"DejaVu Serif", 30},    {"Liberation Mono", 30}, {"DejaVu Serif [a note]", 30},
                 {"DejaVu Serif", 14},    {"Liberation Mono", 3},  {"Liberation Mono", 30},
                 {"DejaVu Serif", 30}};
    for (const auto& step : steps) {
        text.font = step.face;
        draw("Hxg 42", step.height, TtextDraw::kLeft, 0, 0, true);
        TtextDraw fresh;
        // The fixture cleared its drawer in the same way, so the two differ only in what the kept
        // one has measured before.
        fresh.clear();
        fresh.font = step.face;
        plat::Canvas canvas(bm);
        fresh.Draw(&canvas, {{kW / 2, kH / 2}}, step.height, TtextDraw::kLeft, 0, 0, "Hxg 42", nullptr, nullptr, 0, {},
                   true);
        EXPECT_EQ(text.extent(), fresh.extent()) << step.face << " at " << step.height;
    }
}
