// Patches of styles by object type, their grey form, and the band patches of ranges.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/testing/colours.h"
#include "style/i_colour_range.h"
#include "style/i_filldraw.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style/i_symboldraw.h"
#include "style/tests/drawing_fixture.h"

namespace {

// The separator tests look for this colour: column() marks its pixels with '#' and the others with
// '.'.
constexpr TColor kMidGrey = 0x808080;

// Each test edits sd in place through style() and draws into the fixture's bitmap. The style
// manager keeps pointers and flags between calls, so whatever a test switches on there must be
// undone in TearDown.
class Patches : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The bands of RangePatches name record 20001 of this set; the tests of single patches
        // describe their style in sd instead.
        load(set, "[styles]\r\n1.type=polygon\r\n20001.type=point\r\n");
        sd.ssr = &set;
        styleman->setStyleDef(&sd);
    }
    // The handlers capture locals of the test by reference and sd dies with the fixture, so the
    // manager must let go of both before the next test draws.
    void TearDown() override {
        TstyleMan& sm = *styleman;
        sm.onSymbolDraw = nullptr;
        sm.actualSizePointsInPatch = sm.fillOnly = false;
        sm.setStyleDef(nullptr);
        DrawingTest::TearDown();
    }
    // Starts from a cleared style, so a second call within a test inherits no property from the
    // first. The manager already points at sd and needs no new setStyleDef().
    void style(int obType, std::initializer_list<std::pair<const char*, const char*>> lines) {
        sd.clear();
        sd.obType = obType;
        for (const auto& [key, value] : lines) sd.setProperty(key, value);
    }
    // The canvas lives just for this call, so tests read bm after drawing has ended. The border is
    // on by default here; tests of the borderless form call the manager directly.
    bool patch(const plat::Rect& box, bool withborder = true, bool enabled = true) {
        plat::Canvas canvas(bm);
        return styleman->Patch(canvas, box, 1.0, withborder, enabled);
    }
    // The rows of column x that hold ink.
    std::vector<int> inkedRows(int x) const {
        std::vector<int> rows;
        for (int y = 0; y < bm.height(); ++y)
            if (bm.pixel(x, y) != kWhite) rows.push_back(y);
        return rows;
    }

    // Declared before sd, and so destroyed after it, because sd.ssr points here.
    Tstylesetrec set;
    Tstyledef sd;
};

// The box is 40 by 20: four fifths of its height is 16, and the centre is at x 20. With actual
// size on, the style's own 3 comes through.
TEST_F(Patches, APointSymbolFillsFourFifthsOfTheBoxUnlessActualSize) {
    const struct {
        bool actualSize;
        double size;
    } cases[] = {{false, 16}, {true, 3}};
    for (const auto& c : cases) {
        style(1, {{"symbol.size", "3"}});
        styleman->actualSizePointsInPatch = c.actualSize;
        std::vector<std::pair<int, double>> plotted;
        // Set anew in each round, since it captures that round's vector. The cast drops any
        // fraction of the size before the comparison.
        styleman->onSymbolDraw = [&](TsymbolDraw& sender) { plotted.push_back({sender.xi, int(sender.size)}); };
        EXPECT_TRUE(patch({0, 0, 40, 20})) << c.actualSize;
        ASSERT_EQ(plotted.size(), 1u) << c.actualSize;
        EXPECT_EQ(plotted[0].first, 20);
        EXPECT_EQ(plotted[0].second, c.size) << c.actualSize;
    }
}

TEST_F(Patches, ALineIsOneSinePeriodOrStraight) {
    style(2, {{"line.width", "0"}});
    ASSERT_TRUE(patch({0, 0, 120, 40}));
    // Peaks a quarter of the height from the centre line 20: down at x 30, up at x 90.
    EXPECT_EQ(inkedRows(30), std::vector<int>{30});
    // Rows count downwards, so the quarter height of 10 gives 20 + 10 = 30 for the first peak and
    // 20 - 10 = 10 here. Width 0 still inks one pixel, hence a single row per column.
    EXPECT_EQ(inkedRows(90), std::vector<int>{10});
    EXPECT_EQ(inkedRows(0), std::vector<int>{20});
    // Without this the sine drawn above would add its rows to those of the straight line.
    bm.fill(kWhite);
    style(2, {{"line.width", "0"}, {"straight preview", "yes"}});
    ASSERT_TRUE(patch({0, 0, 120, 40}));
    EXPECT_EQ(inkedRows(30), std::vector<int>{20});
}

// The two forms are told apart near the corners of the box, where the rectangle has ink and the
// ellipse has none.
TEST_F(Patches, ASolidFillIsTheRectangleAndAHatchWithoutRectangularPreviewTheEllipse) {
    style(6, {{"fill.colour", "255,0,0"}, {"fill.opacity", "100"}});
    ASSERT_TRUE(patch({10, 10, 110, 50}));
    EXPECT_EQ(bm.pixel(60, 30), kRed);
    EXPECT_EQ(bm.pixel(12, 12), kRed) << "the corner is filled";
    EXPECT_EQ(bm.pixel(10, 30), kBlack) << "outlined along the rectangle";
    EXPECT_EQ(bm.pixel(9, 30), kWhite);

    bm.fill(kWhite);
    style(6, {{"fill.type", "cross hatch"}, {"fill.colour", "0,0,0"}, {"rectangular preview", "no"}});
    ASSERT_TRUE(patch({10, 10, 110, 50}));
    // The ellipse has its centre at (60, 30) and half axes of 50 and 20. For (12, 12) the sum is
    // (48/50)² + (18/20)² = 0.92 + 0.81, above 1 and so outside; (108, 48) mirrors it.
    EXPECT_EQ(bm.pixel(12, 12), kWhite) << "the corner lies outside the ellipse";
    EXPECT_EQ(bm.pixel(108, 48), kWhite);
    EXPECT_EQ(bm.pixel(10, 30), kBlack) << "outlined along the ellipse";
    EXPECT_EQ(bm.pixel(60, 10), kBlack);
    EXPECT_GT(inked(), 200) << "hatched inside";
}

// Red has channels 255, 0 and 0, whose mean 85 is 0x55 in each channel of the result.
TEST_F(Patches, DisabledColoursAreTheMeanOfTheirChannels) {
    style(6, {{"fill.colour", "255,0,0"}, {"fill.opacity", "100"}});
    ASSERT_TRUE(patch({10, 10, 110, 50}, true, false));
    EXPECT_EQ(bm.pixel(60, 30), 0x555555);
}

TEST_F(Patches, WideEdgesAndCaptionSymbolsAreLimitedWithoutChangingTheStyle) {
    style(6, {{"fill.opacity", "50"}, {"fill.edge width", "10"}, {"fill.edge opacity", "100"}});
    ASSERT_TRUE(patch({10, 10, 110, 50}));
    // The limit applies to the fill the manager draws with, while the style goes on holding 10. A
    // patch that wrote the limit back would alter the user's style merely by showing it.
    EXPECT_EQ(styleman->fill().edgewidth, 4);
    EXPECT_EQ(sd.Fill->edgewidth, 10.0);

    sd.storeValues = true;
    style(6, {{"caption.symbol.type", "solid circle"}, {"caption.symbol.size", "20"}});
    std::vector<int> sizes;
    styleman->onSymbolDraw = [&](TsymbolDraw& sender) { sizes.push_back(int(sender.size)); };
    ASSERT_TRUE(patch({10, 10, 110, 50}));
    // The vector compares as a whole, so the symbol must also be drawn exactly once.
    EXPECT_EQ(sizes, std::vector<int>{8});
    EXPECT_EQ(sd.cap->symbol->size, 20.0);
}

// The box of 100 by 40 splits at x 50, which puts the centres of the halves at 25 and 75. The
// symbol takes the full height of 40 here, neither its own 3 nor the four fifths of a point patch.
TEST_F(Patches, ACompoundStyleShowsItsFillLeftAndItsSymbolRight) {
    style(53, {{"fill.colour", "255,0,0"}, {"fill.opacity", "100"}, {"symbol.size", "3"}});
    std::vector<std::pair<int, int>> plotted;
    styleman->onSymbolDraw = [&](TsymbolDraw& sender) { plotted.push_back({sender.xi, int(sender.size)}); };
    ASSERT_TRUE(patch({0, 0, 100, 40}));
    EXPECT_EQ(bm.pixel(25, 20), kRed);
    // The handler just records the symbol, so the right half is expected to stay white even at the
    // symbol's centre.
    EXPECT_EQ(bm.pixel(75, 20), kWhite);
    ASSERT_EQ(plotted.size(), 1u);
    EXPECT_EQ(plotted[0], std::make_pair(75, 40)) << "centred on the right half, the box height";
}

// The manager is called directly because the patch() helper asks for a border.
TEST_F(Patches, WithoutBorderFillOnlyTracesADottedOutline) {
    for (const bool fillOnly : {false, true}) {
        // The solid outline of the first round would otherwise fill the gaps between the dots of
        // the second.
        bm.fill(kWhite);
        style(6, {{"fill.colour", "255,0,0"}, {"fill.opacity", "100"}});
        styleman->fillOnly = fillOnly;
        plat::Canvas canvas(bm);
        EXPECT_TRUE(styleman->Patch(canvas, {10, 10, 110, 50}, 1.0)) << fillOnly;
        // Ten pixels of the top edge as text, '#' for black. The dots may start on either phase,
        // so both patterns pass.
        const std::string edge = row(10, 20, 29, kBlack);
        if (fillOnly)
            EXPECT_TRUE(edge == "#.#.#.#.#." || edge == ".#.#.#.#.#") << edge;
        else
            EXPECT_EQ(edge, "##########");
    }
}

TEST_F(Patches, WithoutAStyleOrAKnownTypeNothingIsDrawn) {
    styleman->setStyleDef(nullptr);
    plat::Canvas canvas(bm);
    // A pen set beforehand shows whether a refused patch leaves the canvas state alone.
    canvas.setPen(plat::solidPen(kBlue));
    EXPECT_FALSE(styleman->Patch(canvas, {0, 0, 40, 20}, 1.0));
    EXPECT_EQ(canvas.pen().colour, kBlue) << "the canvas as it was";
    EXPECT_EQ(inked(), 0);
    styleman->setStyleDef(&sd);
    style(17, {});
    EXPECT_FALSE(styleman->Patch(canvas, {0, 0, 40, 20}, 1.0));
}

// Adds a range whose bands are drawn side by side in one box; the styles that bands name are
// looked up in the inherited set.
class RangePatches : public Patches {
protected:
    // Makes one band per colour, in the order given. Equal minimum and maximum give each band a
    // single flat colour that a pixel test can compare.
    void range(const std::string& type, const std::vector<TColor>& colours) {
        cr.clear();
        cr.setType(type);
        cr.bands.clear();  // a new range holds one band
        for (const TColor c : colours) {
            Tbandrec& band = cr.getItem(cr.add());
            band.minColour = band.maxColour = c;
            band.mode = TcolourRange::solid;
            band.stylename = "20001";
        }
    }
    void draw(const plat::Rect& box) {
        plat::Canvas canvas(bm);
        styleman->RangePatch(canvas, box, set, cr, 1.0);
    }
    TcolourRange cr;
};

// Each band is 90 / 3 = 30 wide, but the second and third start a pixel early, at 29 and 59, over
// the last column of the band before. The separators stand at 30 and 60.
TEST_F(RangePatches, ThreeColourBandsOverlapByAPixelWithDottedSeparators) {
    range("colour", {kRed, kGreen, kBlue});
    draw({0, 0, 90, 20});
    const struct {
        int x;
        TColor colour;
    } columns[] = {{1, kRed}, {28, kRed}, {29, kGreen}, {58, kGreen}, {59, kBlue}, {88, kBlue}};
    for (const auto& c : columns) EXPECT_EQ(bm.pixel(c.x, 5), c.colour) << c.x;
    for (const int x : {30, 60}) {
        const std::string line = column(x, 0, 19, kMidGrey);
        EXPECT_NE(line.find('#'), std::string::npos) << x;
        EXPECT_NE(line.find('.'), std::string::npos) << x << ": dotted";
    }
    // The middle of a band holds no grey, so the grey found at 30 and 60 comes from the
    // separators.
    EXPECT_EQ(column(45, 0, 19, kMidGrey).find('#'), std::string::npos);
}

// The channels 1, 1 and 0 have the mean 2/3, which truncates to 0 in a band and rounds to 1 in a
// patch. Larger colours could hide the difference.
TEST_F(RangePatches, DisabledBandsAreGreyTruncatedWherePatchesRound) {
    const TColor dim = 0x000101;  // channel mean 2/3
    range("colour", {dim});
    plat::Canvas canvas(bm);
    styleman->RangePatch(canvas, {0, 0, 90, 20}, set, cr, 1.0, false);
    EXPECT_EQ(bm.pixel(45, 10), 0x000000);
    style(6, {{"fill.colour", "1,1,0"}, {"fill.opacity", "100"}});
    // This box starts at row 30, below the band drawn to row 20, so neither drawing touches the
    // other's pixels.
    ASSERT_TRUE(styleman->Patch(canvas, {0, 30, 90, 50}, 1.0, true, false));
    EXPECT_EQ(bm.pixel(45, 40), 0x010101);
}

// Same colours and box as the colour range above, so the type alone makes the separators go.
TEST_F(RangePatches, FillRangesHaveNoSeparators) {
    range("fill", {kRed, kGreen, kBlue});
    draw({0, 0, 90, 20});
    for (const int x : {30, 60}) EXPECT_EQ(column(x, 0, 19, kMidGrey).find('#'), std::string::npos) << x;
}

TEST_F(RangePatches, PointBandsDrawTheirStylesAndTheCallersStateReturns) {
    range("point", {kRed, kBlue});
    // The second band keeps its default sizes, which is why just its colour is checked below.
    cr.getItem(0).minsize = cr.getItem(0).maxsize = 3;
    Tstyledef caller;
    styleman->setStyleDef(&caller);
    // Differs from the 1.0 that draw() passes, so a value that was not put back would show.
    styleman->currentMp = 2.5;
    std::vector<std::pair<int, TColor>> plotted;
    styleman->onSymbolDraw = [&](TsymbolDraw& sender) { plotted.push_back({int(sender.size), sender.colour}); };
    draw({0, 0, 90, 20});
    ASSERT_EQ(plotted.size(), 2u);
    // Four fifths of the box height would be 16; getting 3 means the bands are drawn at actual
    // size, a flag that must be off again afterwards.
    EXPECT_EQ(plotted[0], std::make_pair(3, kRed)) << "the band's size and colour at their own size";
    EXPECT_EQ(plotted[1].second, kBlue);
    EXPECT_EQ(&styleman->styleDef(), &caller);
    EXPECT_FALSE(styleman->actualSizePointsInPatch);
    EXPECT_EQ(styleman->currentMp, 2.5);
    // TearDown does not reset this one, so the test does it itself.
    styleman->currentMp = 1.0;
}

}  // namespace
