// Legends laid out and drawn by the renderer on the offscreen canvas (sizes against the
// layout's arithmetic written out here, columns, breaks, hidden styles, descriptions, the
// trace and a failing pass), and the samples of division styles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_Font.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/testing/failing_allocation.h"
#include "foundation/testing/report_recorder.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "raster/i_Render_legend.h"
#include "raster/tests/draw_fixture.h"
#include "style/i_legend.h"
#include "style/i_style.h"

namespace renderLegendTests {

// Colours are plain integers with red in the lowest byte and blue in the highest, so the decimals
// in the style text below match these constants: 255 is kRed, 16711680 (0xFF0000) is kBlue and
// 65535 (0x00FFFF) is kYellow.
constexpr int kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF;

// 1 a red polygon, 2 a blue line, 3 a point, 4 a polygon not shown in legends, 5 a polygon
// with a long description, 7 a white polygon for divisions.
const char* const kStyles =
    "[styles]\r\n"
    "1.type=polygon\r\n1.name=Woods\r\n1.fill.colour=255\r\n1.fill.opacity=100\r\n"
    "2.type=line\r\n2.name=Border\r\n2.line.colour=16711680\r\n2.line.width=0.5\r\n"
    "3.type=point\r\n3.name=Well\r\n"
    "4.type=polygon\r\n4.name=Secret\r\n4.show in legend=no\r\n"
    "5.type=polygon\r\n5.name=Heath\r\n"
    "5.description=Open ground of heather and gorse on poor soils, often grazed and burnt in turn\r\n"
    "6.type=line\r\n6.name=Edge\r\n6.line.colour=255\r\n6.line.width=0.5\r\n"
    "7.type=polygon\r\n7.name=Land\r\n7.fill.colour=65535\r\n7.fill.opacity=100\r\n";

// Holds one legend, the style set its entries name by uid, and a 400 by 300 canvas to draw on.
// Tests fill the legend with add and addBreak, then either read the layout through measured or go
// through renderMan and look at the pixels.
class RenderLegendTest : public RasterTest {
protected:
    // The order matters: the services object has to exist before the screen and the style set are
    // made, and the set must be there before kStyles is loaded into it.
    void SetUp() override {
        RasterTest::SetUp();
        makeRenderMan();
        screenP = std::make_unique<Tscreen>(400, 300, 0, 0, 1);
        setP = std::make_unique<Tstylesetrec>();
        loadSet(set(), kStyles);
        legend.fontname = legend.titlefontname = "Arial";
    }
    // Runs SetUp backwards. The pass goes first because it was built over the canvas and the set,
    // and both of those go before the services object is freed.
    void TearDown() override {
        pass.reset();
        setP.reset();
        screenP.reset();
        freeRenderMan();
        RasterTest::TearDown();
    }
    // The item is fetched by the index that the inner add has just returned, so uid and caption
    // land on the new entry at the end of the legend.
    void add(const std::string& uid, const std::string& caption = "") {
        TlegendItem& li = legend.getItem(legend.add());
        li.uid = uid;
        li.caption = caption;
    }
    // A break is an ordinary item with another obtype. It takes an index of its own and is counted
    // in the column sizes that tests compare.
    void addBreak() { legend.getItem(legend.add()).obtype = TlegendItem::columnBreak; }
    // A pass at ppmm 10 without drawing.
    TlegendLayout& measured() {
        // Assigning here destroys the pass of the previous call, so a reference returned earlier
        // dangles. A test that compares two layouts must copy the number it needs before measuring
        // again.
        pass = std::make_unique<TlegendLayout>(*screen().canvas, legend, set(), 10, 0);
        pass->run(false);
        return *pass;
    }
    // The sign of the font manager's height is dropped, because the layout's arithmetic works with
    // a positive pixel height.
    int fontHeightAt(double ppmm) {
        return std::abs(fontman->fontHeight(*screen().canvas, legend.fontname, ppmm, legend.fontsize));
    }
    // Counts items and not drawn entries: a column break is included in the size of the column
    // that holds it.
    std::vector<std::size_t> columnSizes(const TlegendLayout& l) const {
        std::vector<std::size_t> sizes;
        for (const auto& c : l.columns) sizes.push_back(c.size());
        return sizes;
    }

    Tstylesetrec& set() { return *setP; }
    Tscreen& screen() { return *screenP; }

    std::unique_ptr<Tscreen> screenP;  // made once the services object runs
    std::unique_ptr<Tstylesetrec> setP;
    Tlegend legend;
    std::unique_ptr<TlegendLayout> pass;
};

// The legend has an item, but the list of used styles is empty, which is enough to make it count
// as empty. Height is then overwritten with 0 while the width passed in, 33, comes back as it was.
TEST_F(RenderLegendTest, AnEmptyLegendMeasuresNoHeightAndKeepsTheWidth) {
    add("1");
    const TStringList used;
    legend.setUsed(&used);
    ASSERT_TRUE(legend.empty());
    double w = 33, h = 99;
    renderMan->MeasureLegend(*screen().canvas, w, h, legend, set());
    EXPECT_EQ(h, 0);
    EXPECT_EQ(w, 33);
}

// Entry heights are in millimetres while fh and patchHeight are pixels at 10 per millimetre, hence
// the division by 10 in the expected values.
TEST_F(RenderLegendTest, OneColumnIsItsEntriesWithGapsBetweenAndMarginsAround) {
    add("1");
    add("3");
    add("5", "Heath|on sand|and on clay");
    legend.title = "Land cover";
    const TlegendLayout& l = measured();
    const double gap = legend.fontsize / 2;
    const double e0 = l.entryHeights[0], e1 = l.entryHeights[1], e2 = l.entryHeights[2];
    const int fh = fontHeightAt(10);
    EXPECT_EQ(l.fh, fh);
    EXPECT_EQ(l.patchHeight, roundEven(fh * 2.5));
    // With a font height of 20 px the base is 50 px. A polygon is raised by 1.3 to 65 px, or 6.5
    // mm, and the point below stays at 5 mm.
    EXPECT_DOUBLE_EQ(e0, fh * 2.5 * 1.3 / 10);  // a polygon: the least height, raised
    EXPECT_DOUBLE_EQ(e1, fh * 2.5 / 10);        // a point
    EXPECT_GT(e2, e0);                          // three lines and a description
    double w = 0, h = 0;
    renderMan->MeasureLegend(*screen().canvas, w, h, legend, set());
    // The title adds its own font size and two gaps, a gap being half the entries' font size.
    const double title = legend.titlefontsize + 2 * gap;
    // Three entries have two gaps between them and none after the last; the margin counts at the
    // top and at the bottom. The sum repeats the layout's own steps, so a change to either has to
    // be made in both.
    EXPECT_DOUBLE_EQ(h, e0 + e1 + e2 + 2 * gap + 2 * legend.marginWidth + title);
    // Only a lower bound, since the width may grow beyond one column and its margins.
    EXPECT_GE(w, legend.columnWidth + 2 * legend.marginWidth);
}

// MeasureLegend takes no scale, so its result is compared with a pass made at 10. The pass at 4
// shows that the scale does change the font height, without which the first comparison would prove
// little.
TEST_F(RenderLegendTest, MeasuringLaysOutAtTenPixelsAMillimetre) {
    add("5", "Heath|on sand|and on clay");
    double w = 0, h = 0;
    renderMan->MeasureLegend(*screen().canvas, w, h, legend, set());
    EXPECT_DOUBLE_EQ(h, measured().height);
    TlegendLayout at4(*screen().canvas, legend, set(), 4, 0);
    at4.run(false);
    EXPECT_EQ(at4.fh, fontHeightAt(4));
    EXPECT_NE(at4.fh, fontHeightAt(10));
}

// Once a break separates entries, the breaks decide the column count and the number asked for is
// overwritten in the legend, whether it was too low (1) or too high (5).
TEST_F(RenderLegendTest, BreaksSetTheColumnsAndALastBreakAddsNone) {
    struct Tcase {
        std::string items;  // b: a break, any other letter an entry
        int columns;
        int wantColumns;
        std::vector<std::size_t> sizes;
    } cases[] = {
        {"ebebe", 1, 3, {1, 2, 2}},
        {"ebebe", 5, 3, {1, 2, 2}},
        {"eeb", 1, 1, {3}},
        {"ebeb", 4, 2, {1, 3}},
    };
    // A break belongs to the column it opens: "ebebe" gives e, then be, then be, so sizes 1, 2, 2.
    // A break with nothing after it stays in the current column, which is why "eeb" is one column
    // of 3 and "ebeb" ends with beb.
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.items + " in " + std::to_string(c.columns));
        legend.clearItems();
        legend.columns = c.columns;
        for (char k : c.items) k == 'b' ? addBreak() : add("3");
        const TlegendLayout& l = measured();
        EXPECT_EQ(legend.columns, c.wantColumns);
        EXPECT_EQ(columnSizes(l), c.sizes);
        // The expected width uses the corrected column count, so a request for 5 columns that ends
        // as 3 is measured as 3.
        EXPECT_DOUBLE_EQ(l.width, c.wantColumns * legend.columnWidth + 2 * legend.marginWidth);
    }
}

// Without breaks the layout shares the entries out itself, and six equal ones over three columns
// must come out as two in each.
TEST_F(RenderLegendTest, BalancedColumnsEvenOutEqualEntries) {
    for (int i = 0; i < 6; ++i) add("3");
    legend.columns = 3;
    const TlegendLayout& l = measured();
    EXPECT_EQ(columnSizes(l), (std::vector<std::size_t>{2, 2, 2}));
    const double gap = legend.fontsize / 2, e = l.entryHeights[0];
    // This reduces to two margins, two entries and two gaps, one gap more than lies between the
    // two entries of a column.
    EXPECT_DOUBLE_EQ(l.height, 2 * legend.marginWidth + gap + 2 * (e + gap) - gap);
}

TEST_F(RenderLegendTest, BalancingKeepsTheLayoutWithTheLowestTallestColumn) {
    // One tall entry then four short ones over two columns: the tall one stands alone.
    add("5", "a|b|c|d|e|f");
    for (int i = 0; i < 4; ++i) add("3");
    legend.columns = 2;
    const TlegendLayout& l = measured();
    const double gap = legend.fontsize / 2;
    // Guards the premise: the tall entry must exceed the four short ones with their gaps.
    // Otherwise a different split could have the lower tallest column and the expected 1 and 4
    // would be wrong.
    ASSERT_GT(l.entryHeights[0], 4 * (l.entryHeights[1] + gap));
    EXPECT_EQ(columnSizes(l), (std::vector<std::size_t>{1, 4}));
}

// The hidden item keeps its index, so entryHeights still has a 0 for it, but it adds neither
// height nor a gap. That is why the total equals that of the legend without it.
TEST_F(RenderLegendTest, AStyleNotShownInLegendsIsHiddenAndTakesNoSpace) {
    add("1");
    add("3");
    // Copied as a number because the second call of measured below destroys this layout.
    const double without = measured().height;
    legend.clearItems();
    add("1");
    add("4");
    add("3");
    const TlegendLayout& l = measured();
    EXPECT_TRUE(legend.getItem(1).hidden);
    EXPECT_EQ(l.entryHeights[1], 0);
    EXPECT_DOUBLE_EQ(l.height, without);
}

// Only the column width changes between the cases, and 36 and 36.5 bracket the limit within half a
// millimetre. Below it the description is left out and the entry falls back to the least height of
// a polygon.
TEST_F(RenderLegendTest, DescriptionsNeedMoreThanTwentyMillimetresBesideThePatch) {
    struct Tcase {
        double columnWidth;
        bool described;
    } cases[] = {{50, true}, {36.5, true}, {36, false}, {30, false}};
    add("5", "Heath");
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.columnWidth);
        legend.columnWidth = c.columnWidth;
        const double e = measured().entryHeights[0];
        // The same least height as for a polygon without a description: at a font height of 20 px,
        // 20 * 2.5 * 1.3 / 10 = 6.5 mm.
        const double least = fontHeightAt(10) * 2.5 * 1.3 / 10;
        if (c.described) EXPECT_GT(e, least);
        else EXPECT_DOUBLE_EQ(e, least);
    }
}

// Drawing returns only the outer rectangle, so the test finds the inner positions by running a
// second layout at the same scale and turning its millimetres into pixels from the origin (10,
// 20).
TEST_F(RenderLegendTest, DrawingPlacesBackgroundPatchesAndColumnLines) {
    add("1", "Woods");
    add("3", "Well");
    add("1", "More woods");
    add("3", "Another well");
    legend.columns = 2;
    legend.columnWidth = 30;
    legend.backcolour = kBlue;
    legend.backtint = 20;
    const double ppmm = 4;
    const plat::Rect r = renderMan->DrawLegend(*screen().canvas, 10, 20, ppmm, 0, legend, set());
    // It must use the same ppmm as the drawing: font heights are rounded to whole pixels, so a
    // layout made at 10 would not give the positions drawn at 4.
    TlegendLayout layout(*screen().canvas, legend, set(), ppmm, 0);
    layout.run(false);
    // With a margin of 2 mm, two columns of 30 mm make 64 mm, which is 256 px at this scale and
    // puts the right edge at 266.
    EXPECT_EQ(r, (plat::Rect{10, 20, 10 + roundEven(layout.width * ppmm), 20 + roundEven(layout.height * ppmm)}));
    // The background: the blue faded to 20 percent.
    EXPECT_EQ(screen().pixel(r.left + 1, r.top + 1), Tos::FadeColour(kWhite, kBlue, 20));
    EXPECT_EQ(screen().pixel(r.right + 1, r.top + 1), kWhite);
    // The first entry's patch, centred in its entry.
    const int x = 10 + roundEven(legend.marginWidth * ppmm), y0 = 20 + roundEven(legend.marginWidth * ppmm);
    const int h = roundEven(layout.entryHeights[0] * ppmm);
    const int px = x + roundEven(legend.patchwidth * ppmm) / 2, py = y0 + (h - layout.patchHeight) / 2 +
                                                                     layout.patchHeight / 2;
    EXPECT_EQ(screen().pixel(px, py), kRed);
    // Its caption, in black, right of the patch and a font height on.
    const int tx = x + roundEven(legend.patchwidth * ppmm) + layout.fh;
    // Counts pure black pixels. One is enough, because smoothed letter edges may have other shades
    // and the exact shapes depend on the font.
    int ink = 0;
    for (int yy = y0; yy < y0 + h; ++yy)
        for (int xx = tx; xx < tx + 40; ++xx) ink += screen().pixel(xx, yy) == 0;
    EXPECT_GT(ink, 0);
    // The strip one font height wide between patch and caption must show plain background, so
    // neither the patch nor the text may spill into it.
    for (int yy = y0; yy < y0 + h; ++yy)
        for (int xx = tx - layout.fh + 1; xx < tx - 1; ++xx)
            ASSERT_EQ(screen().pixel(xx, yy), Tos::FadeColour(kWhite, kBlue, 20)) << xx << "," << yy;
    // The line before the second column, in light grey, from y0 down.
    ASSERT_EQ(columnSizes(layout), (std::vector<std::size_t>{2, 2}));
    const double gap = legend.fontsize / 2;
    // The line stands one gap to the left of where the second column starts. With a 2 mm font and
    // margin the gap is 1 mm, so it lies at 30 + 2 - 1 = 31 mm, or 124 px from the left edge.
    const int lx = 10 + roundEven(ppmm * legend.columnWidth + ppmm * (legend.marginWidth - gap));
    EXPECT_EQ(screen().pixel(lx, y0 + 2), 0xDCDCDC);
    // Two pixels above y0 is still margin, so this shows that the line does not run up into it.
    EXPECT_EQ(screen().pixel(lx, y0 - 2), Tos::FadeColour(kWhite, kBlue, 20));
}

// A zero or negative scale ends the drawing before the background is painted, so the canvas stays
// untouched and the rectangle returned is the default one.
TEST_F(RenderLegendTest, NoPixelsAMillimetreDrawsNothingAndGivesTheEmptyRectangle) {
    add("1");
    for (double ppmm : {0.0, -3.0}) {
        EXPECT_EQ(renderMan->DrawLegend(*screen().canvas, 10, 20, ppmm, 0, legend, set()), plat::Rect{});
        EXPECT_EQ(screen().changed(), 0);
    }
}

// These cases check robustness and not appearance: no report may be raised, and the column count
// must end at 1 or more even when -7 was asked for.
TEST_F(RenderLegendTest, HostileLegendsDrawWithoutFailing) {
    struct Tcase {
        const char* what;
        int items;
        std::string caption;
        double fontsize, columnWidth, patchwidth, marginWidth;
        int columns;
        bool drawn;  // else measured: drawing 10,000 entries takes long under the sanitizers
    } cases[] = {
        {"10,000 items", 10000, "", 2, 50, 15, 2, 4, false},
        {"1,000 items", 1000, "", 2, 50, 15, 2, 4, true},
        {"10,000 caption lines", 1, std::string(10000, '|'), 2, 50, 15, 2, 1, true},
        {"negative sizes", 3, "Abc", -2, -50, -15, -2, 2, true},
        {"no sizes", 3, "Abc", 0, 0, 0, 0, -7, true},
        {"a million columns", 3, "Abc", 2, 0.001, 15, 2, 1000000, true},
    };
    TscopedValue<bool> quiet(logging, false);  // the trace of 10,000 items is long
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.what);
        legend.clearItems();
        // Alternates the described style 5 with the plain style 1, so both kinds of entry meet the
        // extreme sizes.
        for (int i = 0; i < c.items; ++i) add(i % 2 ? "1" : "5", c.caption);
        legend.fontsize = c.fontsize;
        legend.columnWidth = c.columnWidth;
        legend.patchwidth = c.patchwidth;
        legend.marginWidth = c.marginWidth;
        legend.columns = c.columns;
        // A new recorder for each case keeps its reports apart, and it has to exist before the
        // call to catch them.
        TreportRecorder recorder;
        double w = 0, h = 0;
        if (c.drawn) renderMan->DrawLegend(*screen().canvas, 0, 0, 4, 0, legend, set());
        else renderMan->MeasureLegend(*screen().canvas, w, h, legend, set());
        EXPECT_TRUE(recorder.reports.empty());
        EXPECT_GE(legend.columns, 1);
    }
}

// Style 4 is not shown in legends, so the trace must mention entry 1 as visited while no height
// line is written for it.
TEST_F(RenderLegendTest, ThePassWritesItsTrace) {
    TscopedValue<bool> on(logging, true);
    // The slash is part of the value because the log file is expected directly inside root.
    TscopedValue<std::string> dir(logdir, root.string() + "/");
    add("1");
    add("4");
    double w = 0, h = 0;
    renderMan->MeasureLegend(*screen().canvas, w, h, legend, set());
    const std::string text = readFileBytes(root / "log.txt");
    for (const char* line : {" doLegend b 2 1 2\r\n", " dolegend 0\r\n", " drawitemheight 0\r\n", " dolegend 1\r\n",
                             " doLegend c 0\r\n", " dolegend e no\r\n", " dolegend g\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("drawitemheight 1"), std::string::npos);
}

// The first allocation inside the pass is made to fail. The error must be reported once, not again
// by the caller, and must also reach the log under the same step name.
TEST_F(RenderLegendTest, AFailingPassReportsItsStepOnceAndKeepsWhatWasSet) {
    TscopedValue<bool> on(logging, true);
    TscopedValue<std::string> dir(logdir, root.string() + "/");
    add("1");
    TreportRecorder recorder;
    // Start values other than 0 show that the zeros checked at the end were really written.
    double w = 7, h = 8;
    {
        // The block ends before the other checks because reading the log and comparing strings
        // allocate memory themselves. The assertion on failed() makes sure that an allocation was
        // indeed refused.
        TfailingAllocation fail(0);
        renderMan->MeasureLegend(*screen().canvas, w, h, legend, set());
        ASSERT_TRUE(fail.failed());
    }
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::error, "ERROR a"}));
    EXPECT_NE(readFileBytes(root / "log.txt").find(" ERROR a\r\n"), std::string::npos);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// --- divisions ---

class RenderDivisionsTest : public RenderLegendTest {
protected:
    // Builds a division record from key=value lines that refer to styles by name, not uid: Land is
    // the yellow fill, Edge the red outline and Border the blue line. The caller owns the record;
    // the renderer is handed a plain pointer.
    std::unique_ptr<Tstylerec> division(const std::string& level3) {
        auto sr = std::make_unique<Tstylerec>(nullptr);
        for (const std::string line : {"polygon=Land", "level 1=Edge", "level 2=Border"}) sr->a.add(line);
        sr->a.add("level 3=" + level3);
        return sr;
    }
    // 100 by 60 pixels with its centre at (70, 50). The points probed below follow from this: x 20
    // is the left edge, x 70 the vertical line, and (100, 50) lies on the right half of the middle
    // row.
    const plat::Rect box{20, 20, 120, 80};
};

TEST_F(RenderDivisionsTest, LevelThreeNoneDrawsTheOutlineAndTheVerticalLineOnly) {
    const auto sr = division("none");
    renderMan->drawDivisions(*screen().canvas, box, set(), sr.get(), true);
    EXPECT_EQ(screen().pixel(20, 50), kRed);     // outline
    EXPECT_EQ(screen().pixel(70, 30), kBlue);    // vertical line through the middle
    EXPECT_EQ(screen().pixel(100, 50), kYellow); // no horizontal line
    EXPECT_EQ(screen().pixel(40, 40), kYellow);  // the fill
    // Nothing beyond the outline, whose 2 pixels straddle the box's edge.
    const plat::Rect ink = screen().inkBox();
    EXPECT_GE(ink.left, box.left - 1);
    EXPECT_GE(ink.top, box.top - 1);
    EXPECT_LE(ink.right, box.right + 1);
    EXPECT_LE(ink.bottom, box.bottom + 1);
}

// The probe at (40, 50) on the same row must still show the fill, which proves that the line
// starts at the centre and does not cross the whole box.
TEST_F(RenderDivisionsTest, LevelThreeRunsFromTheCentreToTheRightEdge) {
    const auto sr = division("Border");
    renderMan->drawDivisions(*screen().canvas, box, set(), sr.get(), true);
    EXPECT_EQ(screen().pixel(100, 50), kBlue);
    EXPECT_EQ(screen().pixel(40, 50), kYellow);
}

// The same three points as for the enabled drawing, now without the styles' own colours. 12632256
// is 0xC0C0C0.
TEST_F(RenderDivisionsTest, DisabledFillsAreSilverAndLinesMidGray) {
    const auto sr = division("none");
    renderMan->drawDivisions(*screen().canvas, box, set(), sr.get(), false);
    EXPECT_EQ(screen().pixel(40, 40), 12632256);
    EXPECT_EQ(screen().pixel(20, 50), 0x808080);
    EXPECT_EQ(screen().pixel(70, 30), 0x808080);
}

// Each call lacks one thing: the record, then a box with width (left and right are both 50), then
// a scale. The canvas is not reset in between, so the single check at the end covers the three
// together.
TEST_F(RenderDivisionsTest, NothingWithoutARecordABoxOrPixelsAMillimetre) {
    const auto sr = division("Border");
    renderMan->drawDivisions(*screen().canvas, box, set(), nullptr, true);
    renderMan->drawDivisions(*screen().canvas, {50, 50, 50, 90}, set(), sr.get(), true);
    {
        // Scoped so that the style manager gets its scale back even if the call inside throws.
        TscopedValue<double> none(styleman->ppmm, 0);
        renderMan->drawDivisions(*screen().canvas, box, set(), sr.get(), true);
    }
    EXPECT_EQ(screen().changed(), 0);
}

}  // namespace renderLegendTests
