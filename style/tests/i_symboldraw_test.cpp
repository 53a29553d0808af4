// The symbol drawer: what it takes from a symbol part, the plotter event it calls, the
// silver disc without one, runs of discs laid straight into the pixels, and the turned form.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/colours.h"
#include "style/i_draw_context.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_symboldraw.h"
#include "style/tests/golden_image.h"
#include "style/tests/style_fixture.h"

namespace {

// Sets the manager's symbol plotter and ghost switch for one test.
class PlotterGuard {
public:
    // An empty function may be passed too and means no plotter, so a loop over cases can create a
    // guard either way.
    explicit PlotterGuard(std::function<void(TsymbolDraw&)> plotter) { styleman->onSymbolDraw = std::move(plotter); }
    // Runs also when a failed assertion leaves the test early. It resets to no plotter and no
    // ghost instead of restoring earlier values, so guards should not be nested.
    ~PlotterGuard() {
        styleman->onSymbolDraw = nullptr;
        styleman->ghost = false;
    }
};

class SymbolDraw : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        // Sizes are in millimetres; four pixels each keeps the expected numbers whole, so 3
        // becomes 12.
        styleman->ppmm = 4;
        part.create(nullptr);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(kGreen);
    }
    TSymbolData part;
    plat::Bitmap bm{40, 40};
};

// The smallest of the three colour bytes, for example 0x20 for 0x804020.
int darkest(int colour) {
    int least = 255;
    for (int shift = 0; shift < 24; shift += 8) least = std::min(least, (colour >> shift) & 0xFF);
    return least;
}

}  // namespace

TEST_F(SymbolDraw, ClearIsABlackSolidCircleOfFourMillimetres) {
    TsymbolDraw sd;
    sd.load(&part);
    // Called after a load, so that clear has to drop the part's symbol and settings again.
    sd.clear();
    EXPECT_EQ(sd.symbolType, "solid circle");
    EXPECT_EQ(sd.symb, nullptr);
    EXPECT_EQ(sd.colour, 0);
    // Four millimetres at 4 pixels each.
    EXPECT_DOUBLE_EQ(sd.size, 16);
    EXPECT_EQ(sd.setname, "");
    EXPECT_EQ(sd.rotation, 0);
}

TEST_F(SymbolDraw, LoadConvertsSizesWithFloorsAndAppliesTheTint) {
    struct Case {
        double size, spacing;
        // A size of 0.1 is 0.4 pixels and is raised to 1.5, while the same spacing is raised to 1.
        // Zero is exempt from the floors and stays zero.
        double pixels, spacingPixels;
    } cases[] = {{3, 2, 12, 8}, {0.1, 0.1, 1.5, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        part.size = c.size;
        part.spacing = c.spacing;
        part.colour = 0x0000FF;
        part.tint = 50;
        part.rotation = 30;
        part.symbolset = "set";
        TsymbolDraw sd;
        sd.load(&part);
        EXPECT_DOUBLE_EQ(sd.size, c.pixels) << c.size;
        EXPECT_DOUBLE_EQ(sd.spacing, c.spacingPixels) << c.spacing;
        EXPECT_EQ(sd.colour, Tos::FadeColour(kWhite, 0x0000FF, 50));
        EXPECT_EQ(sd.rotation, 30);
        EXPECT_EQ(sd.setname, "set");
        // The drawer points into the part and makes no copy, so the part has to outlive it.
        EXPECT_EQ(sd.symb, &part.symb);
    }
}

TEST_F(SymbolDraw, LoadGivesTheSymbolThePartsFontAndReplacesNoType) {
    // An empty type and "none" both become the solid circle on loading; a real type is kept.
    for (const char* type : {"", "none", "square"}) {
        part.symbolType = type;
        part.fontname = "DejaVu Sans";
        part.ch = "A";
        part.bold = true;
        part.transparent = false;
        TsymbolDraw sd;
        sd.load(&part);
        EXPECT_EQ(sd.symbolType, std::string(type) == "square" ? "square" : "solid circle") << type;
        // The font settings are written into the part's own symbol: load changes the part it is
        // given.
        EXPECT_EQ(part.symb.fontname, "DejaVu Sans");
        EXPECT_EQ(part.symb.ch, "A");
        EXPECT_TRUE(part.symb.bold);
        EXPECT_FALSE(part.symb.transparent);
    }
}

TEST_F(SymbolDraw, LoadWithoutPartTakesTheDefaultSymbol) {
    TsymbolDraw sd;
    sd.load(nullptr);
    EXPECT_EQ(sd.symb, &styleman->defSymbol().symb);
    // The default symbol goes through the same conversion, with 1.5 pixels as the least size.
    EXPECT_DOUBLE_EQ(sd.size, styleman->PixelWidthD(styleman->defSymbol().size, 1.5));
}

TEST_F(SymbolDraw, WithoutPlotterASilverDiscWithABlackRimFillsTheExtent) {
    TsymbolDraw sd;
    {
        plat::Canvas canvas(bm);
        sd.Draw(canvas, 20, 20);
        // Checked inside the block, while the canvas still exists; the drawer keeps only a pointer
        // to it.
        EXPECT_EQ(sd.canvas, &canvas);
    }
    // The default size of 16 pixels reaches 8 to each side of 20.
    EXPECT_EQ(sd.extent, (plat::Rect{12, 12, 28, 28}));
    EXPECT_EQ(sd.xi, 20);
    EXPECT_EQ(sd.yi, 20);
    EXPECT_EQ(bm.pixel(20, 20), kSilver);
    // The topmost pixel belongs to the rim, which is blended with what lies around it, so only
    // darkness is asked for and not pure black.
    EXPECT_LT(darkest(bm.pixel(20, 12)), 0x80) << std::hex << bm.pixel(20, 12);
    // A corner of the extent lies outside the round disc and keeps the background.
    EXPECT_EQ(bm.pixel(12, 12), kGreen);
    EXPECT_EQ(bm.pixel(20, 31), kGreen);
    EXPECT_TRUE(golden::matches(bm, "symbol_disc"));
}

TEST_F(SymbolDraw, TheExtentOfAPointAtThePixelRangesEdgeStaysInTheRange) {
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    const struct {
        int x, y;
        plat::Rect extent;
    } cases[] = {
        {20, 20, {12, 12, 28, 28}},
        {kMost, kLeast, {kMost - 8, kLeast, kMost, kLeast + 8}},
        {kLeast, kMost - 3, {kLeast, kMost - 11, kLeast + 8, kMost}},
    };
    // A plotter that does nothing leaves only the extent to be worked out.
    PlotterGuard guard([](TsymbolDraw&) {});
    for (const auto& c : cases) {
        TsymbolDraw sd;
        plat::Canvas canvas(bm);
        sd.Draw(canvas, c.x, c.y);
        EXPECT_EQ(sd.extent, c.extent) << c.x << "," << c.y;
    }
}

TEST_F(SymbolDraw, TypeNoneDrawsNothing) {
    TsymbolDraw sd;
    // Set directly, since load would replace "none" with the solid circle.
    sd.symbolType = "none";
    int calls = 0;
    // Counting the calls shows that "none" also skips the plotter, not just the disc.
    PlotterGuard guard([&](TsymbolDraw&) { ++calls; });
    {
        plat::Canvas canvas(bm);
        sd.Draw(canvas, 20, 20);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bm.pixel(20, 20), kGreen);
}

TEST_F(SymbolDraw, ThePlotterDrawsInsteadOfTheDiscWithPenAndBrushSet) {
    TsymbolDraw sd;
    for (bool ghost : {false, true}) {
        TsymbolDraw* sender = nullptr;
        // -2 is a start value the plotter overwrites, so a plotter that was never called fails the
        // pen check.
        int pen = -2;
        PlotterGuard guard([&](TsymbolDraw& s) {
            sender = &s;
            pen = s.canvas->penColour();
            EXPECT_EQ(s.canvas->brushColour(), 0);
            s.canvas->setPixel(s.xi, s.yi, 0xFF0000);
        });
        // Set after the guard exists; the guard's end turns it off again.
        styleman->ghost = ghost;
        {
            plat::Canvas canvas(bm);
            // A colour unlike both expected ones, so the pen seen by the plotter must have been
            // set by Draw.
            canvas.setPen(plat::solidPen(0x123456));
            sd.Draw(canvas, 7, 9);
        }
        EXPECT_EQ(sender, &sd);
        EXPECT_EQ(pen, ghost ? styleman->ghostcolour : 0) << ghost;
        EXPECT_EQ(bm.pixel(7, 9), 0xFF0000);
        EXPECT_EQ(bm.pixel(20, 20), kGreen);
    }
}

TEST_F(SymbolDraw, TheTurnedFormRunsTheSymbolsXAxisAlongTheDirection) {
    TsymbolDraw sd;
    PlotterGuard guard([](TsymbolDraw& s) {
        s.canvas->setBrushColour(0xFF0000);
        // A bar ten pixels long and one high, to the right of the symbol's own origin.
        s.canvas->fillRect({s.xi, s.yi, s.xi + 10, s.yi + 1});
    });
    plat::Transform after;
    {
        plat::Canvas canvas(bm);
        // The two numbers give the direction with its downward part first, so 1, 0 turns the bar
        // from rightward to downward.
        sd.Draw(canvas, 20, 10, 1, 0);  // x axis down the screen
        after = canvas.worldTransform();
    }
    // The turn lasts only for the drawing; what is drawn on the canvas later must not be turned.
    EXPECT_EQ(after, plat::Transform{});
    // In the turned form the transform carries the position, so a plotter that draws relative to
    // xi and yi works in both forms.
    EXPECT_EQ(sd.xi, 0);
    // A quarter turn may put the one-pixel bar on either side of x = 20, so both columns count.
    // The rows at its two ends are left out.
    for (int y = 11; y < 19; ++y) EXPECT_EQ(bm.pixel(19, y) == 0xFF0000 || bm.pixel(20, y) == 0xFF0000, true) << y;
    // An unturned bar would cover this pixel.
    EXPECT_EQ(bm.pixel(25, 10), kGreen);
}

TEST_F(SymbolDraw, TheTurnedDiscSitsOnItsPixelOverTheCanvasBeneath) {
    TsymbolDraw sd;
    {
        plat::Canvas canvas(bm);
        // 0.6 and 0.8 make a direction of length one, as 0.36 + 0.64 = 1, so the disc is turned
        // without being scaled.
        sd.Draw(canvas, 25, 15, 0.6, 0.8);
    }
    EXPECT_EQ(bm.pixel(25, 15), kSilver);
    // The corner of the unturned box, 8 pixels left of and above the centre, must show the
    // background.
    EXPECT_EQ(bm.pixel(17, 7), kGreen);
    EXPECT_EQ(bm.pixel(10, 30), kGreen);
}

// A run of discs against Draw at each point, on a background of every shade: points inside,
// over one another, across every edge and corner and just outside, for discs of no size up.
TEST_F(SymbolDraw, ARunOfDiscsLaysWhatDrawDrawsAtEachPoint) {
    struct Case {
        const char* what;
        double size;  // millimetres, 4 pixels each
        bool clipped, ghost;
    } cases[] = {
        {"no size", 0, false, false},     {"floor size", 0.1, false, false}, {"small", 1, false, false},
        {"large, clipped", 3, true, false}, {"ghost", 1, false, true},
    };
    const std::vector<plat::Point> at = {{20, 20}, {21, 19}, {0, 0},  {39, 39}, {-1, 20}, {40, 20},
                                         {20, -2}, {20, 41}, {-7, -7}, {45, 3},  {3, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        part.size = c.size;
        styleman->ghost = c.ghost;
        // Taken after the ghost switch is set, and shared by both drawers so they work from the
        // same settings.
        const TdrawContext dc = styleman->drawContext();
        plat::Bitmap drawn(40, 40), laid(40, 40);
        for (plat::Bitmap* b : {&drawn, &laid}) {
            b->setPixelFormat(plat::PixelFormat::pf32bit);
            // Each pixel gets its own colour, so an edge blended with the wrong background shows
            // up as a difference. The point 10, 20 gets the bytes 60, 120 and 90, and the largest
            // value is 39 * 6 = 234, which still fits a byte.
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) b->setPixel(x, y, x * 6 | (y * 6) << 8 | ((x + y) * 3) << 16);
        }
        plat::Canvas drawing(drawn), laying(laid);
        // The excluded rectangle cuts through the first two discs, so the run has to respect a
        // clip with a hole in it.
        if (c.clipped)
            for (plat::Canvas* canvas : {&drawing, &laying}) canvas->excludeClipRect({15, 15, 25, 22});
        TsymbolDraw byDraw, byRun;
        byDraw.load(dc, &part);
        byRun.load(dc, &part);
        for (const plat::Point& p : at) byDraw.Draw(dc, drawing, p.x, p.y);
        // A run is opened once, takes any number of discs and is closed. A refused run must not be
        // given discs, hence the assertion.
        ASSERT_TRUE(byRun.beginDiscs(dc, laying));
        for (const plat::Point& p : at) byRun.layDisc(p.x, p.y);
        byRun.endDiscs();
        int differing = 0, drawnOn = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                differing += drawing.pixel(x, y) != laying.pixel(x, y);
                // Counts pixels that left the background, so two untouched pictures cannot pass as
                // equal.
                drawnOn += laying.pixel(x, y) != (x * 6 | (y * 6) << 8 | ((x + y) * 3) << 16);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawnOn, 0);
        // Code that draws after a run must find the pen, brush, extent and canvas just as after
        // separate Draw calls.
        EXPECT_EQ(laying.pen(), drawing.pen());
        EXPECT_EQ(laying.brushColour(), drawing.brushColour());
        EXPECT_EQ(laying.brushStyle(), drawing.brushStyle());
        EXPECT_EQ(byRun.extent, byDraw.extent);
        EXPECT_EQ(byRun.canvas, &laying);
    }
    // No guard is used here, so the switch on the shared manager is turned off by hand.
    styleman->ghost = false;
}

TEST_F(SymbolDraw, RunsOfDiscsAreRefusedWhereDrawDrawsOtherwise) {
    struct Case {
        const char* what;
        const char* symbolType;
        bool plotter;
        plat::PixelFormat format;
        // Puts the canvas into the state under test before the run is asked for.
        std::function<void(plat::Canvas&)> state;
    } cases[] = {
        {"a plotter", "solid circle", true, plat::PixelFormat::pf32bit, [](plat::Canvas&) {}},
        {"no symbol", "none", false, plat::PixelFormat::pf32bit, [](plat::Canvas&) {}},
        {"24-bit pixels", "solid circle", false, plat::PixelFormat::pf24bit, [](plat::Canvas&) {}},
        {"turned", "solid circle", false, plat::PixelFormat::pf32bit,
         [](plat::Canvas& canvas) { canvas.setWorldTransform({0.8, 0.6, -0.6, 0.8, 0, 0}); }},
        {"inverting", "solid circle", false, plat::PixelFormat::pf32bit,
         [](plat::Canvas& canvas) { canvas.setInvertMode(true); }},
    };
    for (const Case& c : cases) {
        // With no plotter in the case the guard gets an empty function, which leaves the manager
        // without one.
        PlotterGuard guard(c.plotter ? [](TsymbolDraw&) {} : std::function<void(TsymbolDraw&)>());
        plat::Bitmap target(20, 20);
        target.setPixelFormat(c.format);
        plat::Canvas canvas(target);
        c.state(canvas);
        TsymbolDraw sd;
        sd.load(&part);
        // Comes after load, which would otherwise turn "none" into the solid circle and let the
        // run start.
        sd.symbolType = c.symbolType;
        // Refusal is an ordinary result, telling the caller to use Draw for each point instead.
        EXPECT_FALSE(sd.beginDiscs(styleman->drawContext(), canvas)) << c.what;
    }
}
