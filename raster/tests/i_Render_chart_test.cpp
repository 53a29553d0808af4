// Charts drawn by the renderer on the offscreen canvas: layouts against their arithmetic
// written out here, slice and sector angles by sampling colours along circles, unit lines,
// the legend box, previews' sample values, and hostile definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/i_Font.h"
#include "foundation/i_base_round.h"
#include "foundation/testing/failing_allocation.h"
#include "foundation/testing/report_recorder.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "raster/i_Render.h"
#include "raster/tests/draw_fixture.h"
#include "style/i_chart.h"

namespace renderChartTests {

// Colours hold red in the low byte and blue in the high one, so 0x00FFFF is red plus green, which
// makes yellow.
constexpr int kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF, kBlack = 0;
// The middle of the 400 by 300 screen that SetUp makes; draw() centres charts here, and the
// expected rectangles and sample points are offset from it.
constexpr int kCx = 200, kCy = 150;

// Each test fills in chart, calls draw() or renderMan directly, then reads pixels back from the
// screen. Loops that draw several cases on one screen fill the bitmap with white between passes,
// since pixels left by an earlier case would spoil the samples.
class RenderChartTest : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        makeRenderMan();
        screenP = std::make_unique<Tscreen>(400, 300, 0, 0, 1);
        // textWidth() sets no bold style, so the chart's fonts must not be bold either, or the
        // widths computed in the tests would differ from the drawn ones.
        chart.bold = chart.bold2 = chart.bold3 = false;
    }
    void TearDown() override {
        // The screen goes before the render manager, the reverse of the order in which SetUp made
        // them.
        screenP.reset();
        freeRenderMan();
        RasterTest::TearDown();
    }
    plat::Canvas& canvas() { return *screen().canvas; }
    Tscreen& screen() { return *screenP; }
    // The reference points into chart.items, so it holds until the next add(), which may
    // reallocate the vector. Finish setting an item's further fields before adding another.
    TchartItem& add(double value, int colour = kBlack, const std::string& strValue = "",
                    const std::string& caption = "") {
        chart.items.push_back({});
        TchartItem& item = chart.items.back();
        item.value = value;
        item.colour = colour;
        item.strValue = strValue;
        item.caption = caption;
        return item;
    }
    plat::Rect draw(double ppmm) { return renderMan->DrawChart(canvas(), kCx, kCy, ppmm, chart); }
    // The colour at angle degrees clockwise from up, r pixels from (x, y).
    int colourAt(double degrees, double r, int x = kCx, int y = kCy) {
        // Angles start at the top and run clockwise, hence sine for x and minus cosine for y,
        // which grows downwards. With r 50 about (200, 150), 0 degrees reads (200, 100) and 90
        // degrees reads (250, 150).
        const double a = degrees * std::numbers::pi / 180;
        return screen().pixel(roundEven(x + r * std::sin(a)), roundEven(y - r * std::cos(a)));
    }
    // The width of text in Arial of size millimetres at ppmm, set up as the chart's fonts are.
    int textWidth(const std::string& text, double ppmm, double size) {
        plat::Font font;
        font.name = fontman->getFontName("Arial");
        // The sign is forced to minus whichever one fontHeight returns.
        font.height = -std::abs(fontman->fontHeight(canvas(), "Arial", ppmm, size));
        // The font stays selected on the canvas after the call, so a drawing call that follows
        // starts with this font rather than the canvas's earlier one.
        canvas().setFont(font);
        return canvas().textWidth(text);
    }

    std::unique_ptr<Tscreen> screenP;
    Tchart chart;
};

// --- tables ---

TEST_F(RenderChartTest, ATableWithTitleHasRowsOfTheirFactorUnderTheTitleRow) {
    const double ppmm = 4;
    for (const bool dividers : {true, false}) {
        SCOPED_TRACE(dividers);
        screen().bitmap.fill(kWhite);
        // The reset also drops what SetUp cleared, so bold3 has to be switched off again for the
        // title to match textWidth().
        chart = {};
        chart.bold3 = false;
        chart.fcode = Tchart::kTable;
        chart.withTitle = true;
        chart.withdividers = dividers;
        chart.fontsize = 2, chart.fontsize2 = 3, chart.fontsize3 = 4;
        chart.backcolour2 = kYellow, chart.backColour = kGreen, chart.backcolour3 = kBlue;
        // With withTitle set, the first item is the title row and gives its strValue as text; the
        // other items are rows of caption and value.
        add(0, 0, "Land use");
        add(0, 0, "12", "Woods");
        add(0, 0, "345", "Heath");
        // Row height is font size times this factor, larger when divider lines need room. With
        // dividers, th is int(4 * 4 * 1.75) = 28 and lh is int(3 * 4 * 1.75) = 21, so h is 35.
        // Without them they are 25 and 19, and half of 63 rounds to 32, making the table one pixel
        // taller than its rows.
        const double f = dividers ? 1.75 : 1.6;
        const int th = int(4 * ppmm * f), lh = int(3 * ppmm * f);
        const int h = roundEven((2 * lh + th) * 0.5);
        // Texts are measured with a space on both sides, which is the cells' padding. Each column
        // is as wide as its widest text in that column's own font size.
        const int captions = std::max(textWidth(" Woods ", ppmm, 2), textWidth(" Heath ", ppmm, 2));
        const int values = std::max(textWidth(" 12 ", ppmm, 3), textWidth(" 345 ", ppmm, 3));
        // A title wider than both columns together widens the table. The integer halving drops the
        // odd pixel, so the drawn width 2 * n is even.
        const int n = std::max(captions + values, textWidth(" Land use ", ppmm, 4)) / 2;
        const plat::Rect r = draw(ppmm);
        EXPECT_EQ(r, (plat::Rect{kCx - n, kCy - h, kCx + n, kCy + h}));
        // Title row, caption and value column fills; the line between the two rows.
        const int rowsTop = r.top + th;
        // Samples lie one or two pixels inside the edges, clear of the frame and of the padded
        // text. They show backcolour3 behind the title, backColour behind the captions and
        // backcolour2 behind the values.
        EXPECT_EQ(screen().pixel(r.right - 2, r.top + 1), kBlue);
        EXPECT_EQ(screen().pixel(r.left + 1, r.bottom - 2), kGreen);
        EXPECT_EQ(screen().pixel(r.right - 2, r.bottom - 2), kYellow);
        // The line under the title is expected with and without dividers; the lines between rows
        // and between columns depend on withdividers.
        EXPECT_EQ(screen().pixel(r.right - 2, rowsTop), kBlack);
        EXPECT_EQ(screen().pixel(r.right - 2, rowsTop + lh), dividers ? kBlack : kYellow);
        EXPECT_EQ(screen().pixel(r.left + captions, rowsTop + lh / 2), dividers ? kBlack : kYellow);
        double w = 0, hm = 0;
        renderMan->MeasureChart(canvas(), ppmm, w, hm, chart);
        // The measured height is in millimetres and skips the truncation to whole pixels: without
        // dividers it is 16 mm, or 64 pixels, where the truncated rows add up to 63. Unlike the
        // width below, it has no Lwidth added.
        EXPECT_DOUBLE_EQ(hm, 3 * f * 2 + 4 * f);
        EXPECT_DOUBLE_EQ(w, std::max(captions + values, textWidth(" Land use ", ppmm, 4)) / ppmm + chart.Lwidth);
    }
}

TEST_F(RenderChartTest, ATableWithoutCaptionsIsItsValueColumn) {
    chart.fcode = Tchart::kTable;
    chart.backcolour2 = kYellow;
    add(0, 0, "7");
    add(0, 0, "1234");
    const double ppmm = 5;
    // Two rows of lh pixels give a half height of exactly lh, so no rounding enters the expected
    // rectangle. The factor 1.6 is the one for tables without dividers.
    const int lh = int(chart.fontsize * ppmm * 1.6);
    const int n = textWidth(" 1234 ", ppmm, chart.fontsize2) / 2;
    const plat::Rect r = draw(ppmm);
    EXPECT_EQ(r, (plat::Rect{kCx - n, kCy - lh, kCx + n, kCy + lh}));
    EXPECT_EQ(screen().pixel(r.left + 1, r.bottom - 2), kYellow);
}

// --- pies and roses: colours sampled along circles ---

TEST_F(RenderChartTest, PieSlicesRunClockwiseFromTheTopByTheirShares) {
    // With asPercent the whole is the sum of the values, here 4, so the shares 1, 1 and 2 end at
    // 90, 180 and 360 degrees.
    chart.fcode = Tchart::kPie;
    chart.size = 40;
    chart.asPercent = true;
    chart.backColour = kYellow;
    add(1, kRed);
    add(1, kGreen);
    add(2, kBlue);
    draw(4);  // radius 80
    for (int d = 3; d < 360; d += 1) {
        // Skips the degrees next to multiples of 90, where a slice's edge may colour the pixel. At
        // radius 50 three degrees are about 2.6 pixels.
        const int near = d % 90 < 3 || d % 90 > 87;
        if (near) continue;
        const int expected = d < 90 ? kRed : d < 180 ? kGreen : kBlue;
        ASSERT_EQ(colourAt(d, 50), expected) << d;
    }
    EXPECT_EQ(colourAt(45, 85), kWhite);  // outside the circle
}

TEST_F(RenderChartTest, APieOfNoTotalShowsOnlyItsBackground) {
    chart.fcode = Tchart::kPie;
    chart.size = 40;
    chart.backColour = kYellow;
    add(5, kRed);
    // The whole is maxValue without asPercent and the sum of the values with it. The cases make
    // each of these zero and negative; in the last two maxValue is 100, which shows that it does
    // not stand in for a missing sum.
    const struct {
        bool asPercent;
        double maxValue, value;
    } cases[] = {{false, 0, 5}, {false, -3, 5}, {true, 100, 0}, {true, 100, -2}};
    for (const auto& c : cases) {
        screen().bitmap.fill(kWhite);
        chart.asPercent = c.asPercent;
        chart.maxValue = c.maxValue;
        chart.items[0].value = c.value;
        draw(4);
        for (int d = 0; d < 360; d += 10) ASSERT_EQ(colourAt(d, 50), kYellow) << d << " " << c.maxValue;
    }
}

TEST_F(RenderChartTest, APieWithoutSharesFillsValueOverMaxValue) {
    chart.fcode = Tchart::kPie;
    chart.size = 40;
    chart.multiplier = 50;  // radius 40
    // Each 2 out of 8 is a quarter turn, so red ends at 90 and blue at 180 degrees. The zero item
    // between them must not shift blue, and the unfilled half stays white.
    chart.maxValue = 8;
    add(2, kRed);
    add(0, kGreen);  // no slice, no angle
    add(2, kBlue);
    draw(4);
    // Starting at 5 in steps of 10 keeps the samples at least five degrees away from the edges at
    // 90 and 180.
    for (int d = 5; d < 360; d += 10) {
        const int expected = d < 90 ? kRed : d < 180 ? kBlue : kWhite;
        ASSERT_EQ(colourAt(d, 30), expected) << d;
    }
    EXPECT_EQ(colourAt(45, 44), kWhite);
}

TEST_F(RenderChartTest, ARoseOfFourHasSectorsCentredOnTheFourDirections) {
    chart.fcode = Tchart::kRose;
    chart.size = 30;
    chart.maxValue = 10;
    const int colours[] = {kRed, kGreen, kBlue, kYellow};
    for (int c : colours) add(10, c);
    // A sector's radius grows in proportion to value over maxValue: 5 of 10 gives half of the full
    // 60 pixels.
    chart.items[2].value = 5;  // radius 30 instead of 60
    draw(4);
    // Sectors span 45 degrees to each side of their direction, so offsets up to 40 stay inside.
    // Radius 25 is within even the halved blue sector, and the negative angles of the first sector
    // need no wrapping for sine and cosine.
    for (int i = 0; i < 4; ++i)
        for (int off : {-40, -20, 0, 20, 40}) ASSERT_EQ(colourAt(i * 90 + off, 25), colours[i]) << i << " " << off;
    EXPECT_EQ(colourAt(180, 45), kWhite);
    EXPECT_EQ(colourAt(0, 55), kRed);
}

// --- histograms ---

TEST_F(RenderChartTest, HistogramBarsAndUnitLines) {
    // The lines separate whole units, so a value of 3 has two and a value of 1 has none. The value
    // 2.6 tells height and lines apart: the bar is rounded up to three units, but one line is
    // expected in it. A plain histogram has no lines.
    const struct {
        int kind;
        double value;
        int lines;
    } cases[] = {{Tchart::kUnitHistogram, 3, 2},
                 {Tchart::kUnitHistogram, 2.6, 1},
                 {Tchart::kUnitHistogram, 1, 0},
                 {Tchart::kHistogram, 3, 0}};
    const double ppmm = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        screen().bitmap.fill(kWhite);
        chart.fcode = c.kind;
        chart.size = 40, chart.width = 40, chart.maxValue = 4;
        chart.items.clear();
        add(1, kRed);
        add(c.value, kBlue);
        draw(ppmm);
        const int n = 40, h = 80, base = h / 2 + kCy;
        // These are the right edges of two equal columns across 2 * n = 80 pixels: 200 and 240, so
        // mid is 220.
        const int right0 = roundEven(2.0 * n * 1 / 2 + kCx - n), right1 = roundEven(2.0 * n * 2 / 2 + kCx - n);
        const double v = c.kind == Tchart::kUnitHistogram ? std::nearbyint(c.value) : c.value;
        // The value 3 of maxValue 4 takes 60 of the 80 pixels, which puts the top at 190 - 60 =
        // 130.
        const int top = base - roundEven(h * v / 4);
        const int mid = (right0 + right1) / 2;
        EXPECT_EQ(screen().pixel(mid, top + 2), kBlue);
        EXPECT_EQ(screen().pixel(mid, top - 2), kWhite);
        EXPECT_EQ(screen().pixel((kCx - n + right0) / 2, base - 5), kRed);
        EXPECT_EQ(screen().pixel(kCx - n + 2, base - 1), kBlack);  // base line
        int lines = 0;
        // Counts black pixels down the middle of the bar, leaving out the rows at its top and
        // base, whose black lines are not unit lines. The count equals the number of lines because
        // each is one pixel thick.
        for (int y = top + 2; y < base - 2; ++y) lines += screen().pixel(mid, y) == kBlack;
        EXPECT_EQ(lines, c.lines);
        // Line k lies k quarters of h above the base, at y 170 and 150 for the value 3.
        for (int k = 1; k < c.lines + 1; ++k) EXPECT_EQ(screen().pixel(mid, base - roundEven(k * h / 4.0)), kBlack);
    }
}

// --- shop labels and split circles ---

TEST_F(RenderChartTest, AShopLabelIsSizedByItsText) {
    for (const bool round : {false, true}) {
        SCOPED_TRACE(round);
        screen().bitmap.fill(kWhite);
        chart.fcode = Tchart::kShopLabel;
        chart.roundCorners = round;
        chart.asPercent = true;
        chart.fontsize = 3;
        chart.backColour = kYellow;
        chart.items.clear();
        add(0, 0, "1.99");
        const double ppmm = 5;
        // A line is int(5 * 3 * 1.75) = 26 pixels. asPercent appends the percent sign to the text,
        // so it has to be measured too.
        const int l = int(ppmm * 3 * 1.75), text = textWidth("1.99%", ppmm, 3);
        // The label is wider than its text by a quarter of a line, here 6 pixels, and w is half of
        // that total.
        const int n = l / 4, w = (text + n) / 2;
        draw(ppmm);
        // The box takes the upper line height, from kCy - 2 * l to kCy - l, and the pointer the
        // lower one, ending at the chart's position. With l = 26 the top is at 98 and the middle
        // of the box at 111.
        const int mid = kCy - l - l / 2, top = kCy - 2 * l;
        EXPECT_EQ(screen().pixel(kCx - w, mid), kBlack);
        EXPECT_EQ(screen().pixel(kCx + w, mid), kBlack);
        EXPECT_EQ(screen().pixel(kCx - w - 2, mid), kWhite);
        EXPECT_EQ(screen().pixel(kCx + w + 2, mid), kWhite);
        EXPECT_EQ(screen().pixel(kCx, top), kBlack);
        EXPECT_EQ(screen().pixel(kCx, top + 2), kYellow);
        EXPECT_EQ(screen().pixel(kCx, kCy), kBlack);  // the pointer's tip
        EXPECT_EQ(screen().pixel(kCx, kCy - l / 2), kYellow);
        // Two pixels in from the corner is inside a square box but cut off by a rounded corner, so
        // this sample tells the two shapes apart.
        EXPECT_EQ(screen().pixel(kCx - w + 2, top + 2), round ? kWhite : kYellow);
        double wm = 0, hm = 0;
        const plat::Rect r = renderMan->MeasureChart(canvas(), ppmm, wm, hm, chart);
        EXPECT_DOUBLE_EQ(wm, (text + l / 4) / ppmm + chart.Lwidth);
        EXPECT_DOUBLE_EQ(hm, 2.0 * l / ppmm + chart.Lwidth);
        EXPECT_EQ(r, (plat::Rect{0, 0, roundEven(wm * ppmm), roundEven(hm * ppmm)}));
    }
}

TEST_F(RenderChartTest, ASplitCircleHasTwoHalvesADiameterAndAnOutline) {
    chart.fcode = Tchart::kSplitCircle;
    chart.size = 40;
    chart.backColour = kYellow, chart.backcolour2 = kGreen;
    add(0, 0, "N");
    add(0, 0, "7");
    draw(4);  // radius 80
    EXPECT_EQ(screen().pixel(kCx - 60, kCy - 20), kYellow);
    EXPECT_EQ(screen().pixel(kCx - 60, kCy + 20), kGreen);
    EXPECT_EQ(screen().pixel(kCx - 60, kCy), kBlack);
    EXPECT_EQ(screen().pixel(kCx - 75, kCy - 75), kWhite);  // outside, beyond the clip
    EXPECT_EQ(screen().pixel(kCx + 75, kCy + 75), kWhite);
    int rim = 0;
    // Searches a few pixels to both sides of radius 80, so the check does not depend on the
    // outline's exact place or thickness. The direction 135 degrees keeps clear of the diameter.
    for (double r = 77; r <= 82; r += 0.5) rim += colourAt(135, r) == kBlack;
    EXPECT_GT(rim, 0);
    EXPECT_EQ(renderMan->DrawChart(canvas(), 10, 10, 4, chart), plat::Rect{});
    EXPECT_TRUE(canvas().ptVisible(1, 1));  // the clip is restored
}

TEST_F(RenderChartTest, GraphsAndUnknownKindsDrawNothing) {
    // The item has a value, text and caption, so an empty result comes from the kind and not from
    // missing data.
    add(50, kRed, "5", "a");
    for (const int kind : {Tchart::kGraph, 0, 9, -1}) {
        chart.fcode = kind;
        EXPECT_EQ(draw(4), plat::Rect{}) << kind;
        EXPECT_EQ(screen().changed(), 0) << kind;
        double w = 0, h = 0;
        // Measuring still answers for kinds that draw nothing: width and size, each with the line
        // width added.
        renderMan->MeasureChart(canvas(), 4, w, h, chart);
        EXPECT_DOUBLE_EQ(w, chart.width + chart.Lwidth);
        EXPECT_DOUBLE_EQ(h, chart.size + chart.Lwidth);
    }
}

TEST_F(RenderChartTest, PiesMeasureTheirSizeOtherKindsTheirWidth) {
    chart.size = 12, chart.width = 7, chart.Lwidth = 0.5;
    for (const int kind : {Tchart::kPie, Tchart::kHistogram, Tchart::kRose, Tchart::kSplitCircle}) {
        chart.fcode = kind;
        double w = 0, h = 0;
        const plat::Rect r = renderMan->MeasureChart(canvas(), 3, w, h, chart);
        EXPECT_DOUBLE_EQ(w, (kind == Tchart::kPie ? 12 : 7) + 0.5) << kind;
        EXPECT_DOUBLE_EQ(h, 12.5);
        // The sizes land on half pixels, 12.5 * 3 = 37.5 and 7.5 * 3 = 22.5, so the expectation
        // has to use the same rounding function as the renderer.
        EXPECT_EQ(r, (plat::Rect{0, 0, roundEven(w * 3), roundEven(h * 3)}));
    }
}

// --- legends ---

TEST_F(RenderChartTest, APieLegendJoinsCaptionsToTheirSlices) {
    chart.fcode = Tchart::kPie;
    chart.size = 20;
    chart.asPercent = true;
    chart.legwidth = 90, chart.legheight = 60, chart.legMargin = 3;
    chart.legColour = kYellow;
    chart.legFontcolour = kRed;
    chart.legMagnify = 150;
    chart.title = "Shares";
    add(1, kBlue, "", "North");
    add(3, kGreen, "", "South");
    const double ppmm = 4;
    const int x0 = 20, y0 = 10;
    renderMan->DrawChartLegend(canvas(), x0, y0, ppmm, chart);
    // Each length is rounded on its own and is at least one pixel. Sums of rounded parts can
    // differ from a rounded sum, so the layout below must add the same parts as the renderer does.
    const auto px = [&](double mm) { return std::max(1, roundEven(mm * ppmm)); };
    const int right = px(90), bottom = px(60), m = px(3);
    EXPECT_EQ(screen().pixel(x0 + 1, y0 + 1), kYellow);
    EXPECT_EQ(screen().pixel(x0 + right - 2, y0 + bottom - 2), kYellow);
    EXPECT_EQ(screen().pixel(x0 + right + 1, y0 + 1), kWhite);
    // Half the chart's size with its line width, scaled by legMagnify: 150 / 200 is the
    // magnification 1.5 times one half.
    const int c = px((20 + chart.Lwidth) * 150 / 200.0);
    // The factor 1.5 here is the title's line height, not legMagnify; the test of the title's
    // position uses it without setting a magnification.
    const int top = m + px(3.5 * 1.5);
    // The chart stands against the right margin and is centred between the title and the bottom
    // margin: p is (33 + 240 - 12) / 2 = 130.
    const int s = right - m - c, p = (top + bottom - m) / 2;
    const int radius = roundEven(ppmm * 1.5 * 20 * 0.5);
    // The values 1 and 3 put the slices at 0 to 90 and 90 to 360 degrees. The sample at 200 avoids
    // the second slice's middle, 225, where its anchor is.
    EXPECT_EQ(colourAt(45, radius - 6, x0 + s, y0 + p), kBlue);
    EXPECT_EQ(colourAt(200, radius - 6, x0 + s, y0 + p), kGreen);
    // The anchors' dots at 0.35 of the size along each slice's middle.
    const double d = px(0.35 * 20 * 1.5);
    for (const double mid : {45.0, 225.0}) EXPECT_EQ(colourAt(mid, d, x0 + s, y0 + p), 0x808080) << mid;
    // Captions stand left of the chart.
    const plat::Rect ink = screen().inkBox();
    // No slice or background is red, so a red pixel must come from text in legFontcolour. The flag
    // makes sure that some was found, as the position check alone would pass without any text.
    bool caption = false;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x)
            if (screen().pixel(x, y) == kRed) {
                caption = true;
                ASSERT_LT(x, x0 + s - c);
            }
    EXPECT_TRUE(caption);
}

TEST_F(RenderChartTest, ALegendTitleBelowMovesTheChartUp) {
    chart.fcode = Tchart::kPie;
    chart.size = 10;
    chart.backColour = kBlue;
    chart.legheight = 40, chart.legMargin = 2;
    chart.title = "T";
    const double ppmm = 4;
    const auto px = [&](double mm) { return std::max(1, roundEven(mm * ppmm)); };
    for (const bool below : {false, true}) {
        screen().bitmap.fill(kWhite);
        chart.legBelow = below;
        renderMan->DrawChartLegend(canvas(), 0, 0, ppmm, chart);
        const int bottom = px(40), m = px(2);
        const int top = below ? m : m + px(3.5 * 1.5);
        // The title below takes its height and half of it again, rounded as two parts: 14 + 7
        // pixels. The chart's area then runs from 8 to 131 instead of 29 to 152, and its centre
        // rises from 90 to 69.
        const int end = below ? bottom - m - px(3.5) - px(3.5 / 2) : bottom - m;
        const int c = px((10 + chart.Lwidth) / 2), s = px(60) - m - c, p = (top + end) / 2;
        EXPECT_EQ(screen().pixel(s, p), kBlue) << below;
        // A sample just above the circle is white, which pins down the height of the chart; the
        // centre alone would be blue for a chart somewhat higher or lower too.
        EXPECT_EQ(screen().pixel(s, p - c - 2), kWhite) << below;
    }
}

TEST_F(RenderChartTest, LegendsOfEveryKindStayInTheirBox) {
    for (int kind = 0; kind <= 9; ++kind) {
        screen().bitmap.fill(kWhite);
        chart = {};
        chart.fcode = kind;
        chart.legwidth = 70, chart.legheight = 50;
        // Without a background the ink box encloses just the chart and its texts, not the legend's
        // own box.
        chart.legColour = Tchart::kNone;
        for (int i = 0; i < 3; ++i) {
            TchartItem& item = add(30 + 10 * i, kRed, std::to_string(i), "Cap " + std::to_string(i));
            item.caption2 = "Row " + std::to_string(i);
        }
        renderMan->DrawChartLegend(canvas(), 50, 20, 3, chart);
        const plat::Rect ink = screen().inkBox();
        // Kinds that leave no ink have no box to compare.
        if (ink.right <= ink.left) continue;
        EXPECT_GE(ink.left, 50) << kind;
        EXPECT_GE(ink.top, 20) << kind;
        // The box is 70 by 50 mm at 3 pixels a millimetre, so 210 by 150 pixels from (50, 20).
        EXPECT_LE(ink.right, 50 + 210) << kind;
        EXPECT_LE(ink.bottom, 20 + 150) << kind;
    }
}

// --- previews ---

TEST_F(RenderChartTest, PreviewsFillMissingValuesWithSamples) {
    // With maxValue 80, histograms and graphs start at 80 and go on with 0.7 of the previous
    // value: 80, 56, 39.2, cut to 39 for unit histograms. Roses take 0.85 of the previous value
    // even if it was given, so 10 leads to 8.5. Pies share 0.7 of maxValue among all items, about
    // 18.67 for three, but a single item gets 0.4 of it. Tables use the item's index as text.
    const struct {
        int kind;
        std::vector<double> values;
        std::vector<std::string> texts;
        std::vector<double> valuesAfter;
        std::vector<std::string> textsAfter;
    } cases[] = {
        {Tchart::kTable, {0, 0, 0}, {"", "x", ""}, {0, 0, 0}, {"0", "x", "2"}},
        {Tchart::kShopLabel, {0}, {""}, {0}, {"42"}},
        {Tchart::kShopLabel, {0}, {"9"}, {0}, {"9"}},
        {Tchart::kHistogram, {0, 0, 30}, {"", "", ""}, {80, 56, 30}, {"", "", ""}},
        {Tchart::kGraph, {0, 0, 0}, {"", "", ""}, {80, 56, 56 * 0.7}, {"", "", ""}},
        {Tchart::kUnitHistogram,
         {0, 0, 0},
         {"", "", ""},
         {80, std::trunc(0.7 * 80), std::trunc(0.7 * std::trunc(0.7 * 80))},
         {"", "", ""}},
        {Tchart::kRose, {0, 10, 0}, {"", "", ""}, {80, 10, 8.5}, {"", "", ""}},
        {Tchart::kSplitCircle, {0, 0}, {"", ""}, {0, 0}, {"TyH", "12.34"}},
        {Tchart::kPie, {0, 5, 0}, {"", "", ""}, {0.7 * 80 / 3, 5, 0.7 * 80 / 3}, {"", "", ""}},
        {Tchart::kPie, {0}, {""}, {0.4 * 80}, {""}},
        {0, {0, 0}, {"", ""}, {0.7 * 80 / 2, 0.7 * 80 / 2}, {"", ""}},
    };
    for (const auto& c : cases) {
        // A fresh chart for each case, because the previous preview has changed the items.
        chart = {};
        chart.fcode = c.kind;
        chart.maxValue = 80;
        for (std::size_t i = 0; i < c.values.size(); ++i) add(c.values[i], kRed, c.texts[i]);
        screen().bitmap.fill(kWhite);
        renderMan->PreviewChart(canvas(), {10, 10, 110, 90}, kYellow, chart);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_DOUBLE_EQ(chart.items[i].value, c.valuesAfter[i]) << c.kind << " " << i;
            EXPECT_EQ(chart.items[i].strValue, c.textsAfter[i]) << c.kind << " " << i;
        }
        EXPECT_EQ(screen().pixel(11, 11), kYellow) << c.kind;
        EXPECT_EQ(screen().pixel(9, 9), kWhite) << c.kind;
    }
}

TEST_F(RenderChartTest, APiePreviewFillsFourFifthsOfTheBoxWidth) {
    chart.fcode = Tchart::kPie;
    chart.size = 7;
    chart.backColour = kGreen;
    add(0, kRed);
    renderMan->PreviewChart(canvas(), {0, 0, 200, 200}, kYellow, chart);
    // ppmm 0.8 * 200 / 7 gives a radius of 80 about (100, 100); one item takes 0.4 of maxValue.
    EXPECT_EQ(colourAt(0.4 * 360 / 2, 60, 100, 100), kRed);
    EXPECT_EQ(colourAt(300, 60, 100, 100), kGreen);
    // Four pixels beyond the radius the preview's own background shows.
    EXPECT_EQ(colourAt(300, 84, 100, 100), kYellow);
}

TEST_F(RenderChartTest, AFailingPreviewIsReportedOnce) {
    chart.fcode = Tchart::kPie;
    add(0, kRed);
    TreportRecorder recorder;
    {
        // The failure is confined to this block, so that the checks after it, which allocate
        // themselves, run normally. The chart and the recorder are set up beforehand for the same
        // reason.
        TfailingAllocation fail(0);
        renderMan->PreviewChart(canvas(), {0, 0, 100, 100}, kYellow, chart);
        // Proves that the preview did allocate; otherwise the test would say nothing about how a
        // failure is handled.
        ASSERT_TRUE(fail.failed());
    }
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::error, "PreviewChart"}));
}

// --- hostile definitions ---

TEST_F(RenderChartTest, NoPixelsAMillimetreDrawsNothingAndGivesTheEmptyRectangle) {
    add(3, kRed, "1", "a");
    for (int kind = 1; kind <= 8; ++kind)
        for (const double ppmm : {0.0, -2.0, std::nan("")}) {
            chart.fcode = kind;
            EXPECT_EQ(draw(ppmm), plat::Rect{}) << kind;
            // Starting from 5 shows that MeasureChart sets both results to zero rather than
            // leaving them untouched.
            double w = 5, h = 5;
            EXPECT_EQ(renderMan->MeasureChart(canvas(), ppmm, w, h, chart), plat::Rect{}) << kind;
            EXPECT_EQ(w, 0);
            EXPECT_EQ(h, 0);
            renderMan->DrawChartLegend(canvas(), 10, 10, ppmm, chart);
            EXPECT_EQ(screen().changed(), 0) << kind;
        }
}

TEST_F(RenderChartTest, NoMaxValueDrawsNoBarsOrSectors) {
    for (const int kind : {Tchart::kHistogram, Tchart::kUnitHistogram, Tchart::kRose, Tchart::kPie})
        for (const double maxValue : {0.0, -5.0}) {
            screen().bitmap.fill(kWhite);
            chart.fcode = kind;
            chart.maxValue = maxValue;
            chart.backColour = kYellow;
            chart.items.clear();
            add(3, kRed);
            add(4, kBlue);
            draw(4);
            renderMan->DrawChartLegend(canvas(), 0, 0, 4, chart);
            // Looks for the first item's colour over the whole screen, after both the chart and
            // its legend. Yellow is allowed, since a pie without a total still shows its
            // background.
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 400; ++x) ASSERT_NE(screen().pixel(x, y), kRed) << kind << " " << maxValue;
        }
}

TEST_F(RenderChartTest, HostileDefinitionsDrawWithoutFailing) {
    std::string lines;
    for (int i = 0; i < 10000; ++i) lines += "line\n";
    // The huge cases give pixel lengths far beyond a 32-bit int: 1e12 mm at 4 pixels a millimetre
    // is 4e12. Converting such a number to int unchecked is undefined behaviour.
    const struct {
        const char* name;
        int items;
        double size, width, fontsize, maxValue, value;
        std::string caption;
    } cases[] = {
        {"no items", 0, 10, 10, 2.5, 100, 1, ""},
        {"negative sizes", 3, -10, -10, -2.5, 100, 20, "a"},
        {"huge sizes", 3, 1e12, 1e12, 1e9, 100, 20, "a"},
        {"huge values", 2, 10, 10, 2.5, 1, 1e15, "a"},
        {"10,000 items", 10000, 10, 10, 2.5, 100, 1, "c"},
        {"captions of 10,000 lines", 3, 10, 10, 2.5, 100, 20, lines},
    };
    TreportRecorder recorder;
    for (const auto& c : cases)
        for (int kind = 1; kind <= 8; ++kind) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(kind));
            chart = {};
            chart.fcode = kind;
            chart.size = c.size, chart.width = c.width, chart.fontsize = c.fontsize, chart.maxValue = c.maxValue;
            chart.withTitle = true, chart.withdividers = true, chart.roundCorners = true, chart.title = c.caption;
            chart.items.reserve(std::size_t(c.items));
            for (int i = 0; i < c.items; ++i) {
                TchartItem& item = add(c.value, kRed, c.caption, c.caption);
                item.caption2 = c.caption;
            }
            draw(4);
            double w = 0, h = 0;
            renderMan->MeasureChart(canvas(), 4, w, h, chart);
            renderMan->DrawChartLegend(canvas(), 10, 10, 4, chart);
            // The previews come last because they may fill in the chart's items, which the calls
            // before should see as defined.
            renderMan->PreviewChart(canvas(), {0, 0, 100, 100}, kYellow, chart);
            // A box of negative width and no height must be survived as well.
            renderMan->PreviewChart(canvas(), {0, 0, -50, 0}, kYellow, chart);
            // No kind may leave a clip behind that hides the canvas's corner from later drawing.
            EXPECT_TRUE(canvas().ptVisible(1, 1));
        }
    // The preview turns a failure into a report instead of letting it escape, so a failing case
    // would show up here and not as an exception. The recorder spans all the cases.
    EXPECT_TRUE(recorder.reports.empty());
}

}  // namespace renderChartTests
