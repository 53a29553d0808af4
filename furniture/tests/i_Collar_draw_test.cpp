// The map collar: its widths, spacings, grid numbers and graticule labels, and what it draws
// into bitmaps: grid lines at the multiples of the spacing, the graticule and true-north
// marks only where the coordinate system allows them, and nothing outside the item's box.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_Collar_pixels.h"
#include "geometry/i_LL.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/colours.h"


namespace {

constexpr TColor kGridColour = 0x0000C8, kLLColour = 0x00A000;

class CollarTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        collar = std::make_unique<Tcollar>();
        view = std::make_unique<Tview>();
        collar->gridcolour.setcol(kGridColour);
        collar->LLgridColour.setcol(kLLColour);
    }
    // A view of width x height pixels at ppmm 4 centred on (cx, cy), drawing into bm.
    void makeView(int width, int height, double scale, double cx = 0, double cy = 0) {
        canvas.reset();
        bm.setSize(width, height);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(kUntouched);
        canvas = std::make_unique<plat::Canvas>(bm);
        view->setppmm(4);
        view->setscale(scale);
        view->box = {0, 0, width, height};
        view->centrex = cx;
        view->centrey = cy;
        view->canvas = canvas.get();
    }
    // The collar on UTM zone 31 (central meridian 3 degrees east), and the grid position of
    // the longitude and latitude.
    void onUtm31(double lon, double lat, double& x, double& y) {
        ll = std::make_unique<TlatLong>();
        ll->setcode(31);
        ASSERT_TRUE(ll->getXY(lon, lat, x, y));
        collar->LL = ll.get();
    }
    // The caller protocol: the map's size inside the frame, then the frame.
    plat::Rect drawCollar() {
        collar->ppmm = view->ppmm();
        const double frame = collar->collarmmwidth();
        collar->innerWidthmm = view->box.width() / view->ppmm() - 2 * frame;
        collar->innerHeightmm = view->box.height() / view->ppmm() - 2 * frame;
        return collar->DrawCollar(*view);
    }
    int count(TColor colour, const plat::Rect& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += bm.pixel(x, y) == colour;
        return n;
    }
    // Pixels where the channel (0 red, 1 green, 2 blue) stands out: text drawn smooth in it.
    int countTinted(int channel, const plat::Rect& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const int p = bm.pixel(x, y), c[3] = {p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF};
                n += c[channel] > c[(channel + 1) % 3] + 60 && c[channel] > c[(channel + 2) % 3] + 60;
            }
        return n;
    }
    // The columns holding the colour between rows top and bottom.
    std::vector<int> columnsOf(TColor colour, int top, int bottom) const {
        std::vector<int> columns;
        for (int x = 0; x < bm.width(); ++x)
            if (count(colour, {x, top, x + 1, bottom}) > 0) columns.push_back(x);
        return columns;
    }
    bool inkOutside(const plat::Rect& box) const {
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x)
                if ((x < box.left || x >= box.right || y < box.top || y >= box.bottom) && bm.pixel(x, y) != kUntouched)
                    return true;
        return false;
    }

    std::unique_ptr<Tcollar> collar;  // made once os is
    std::unique_ptr<Tview> view;
    std::unique_ptr<TlatLong> ll;
    plat::Bitmap bm;
    std::unique_ptr<plat::Canvas> canvas;
};

TEST_F(CollarTest, FrameWidthsByType) {
    const struct {
        int type;
        double inner, outer, gridFont, border, width;
    } cases[] = {
        {3, 2, 10, 2.5, 0.2, 5.75}, {4, 2, 10, 2.5, 0.2, 12}, {5, 2, 10, 2.5, 0.2, 12}, {4, 2, -3, 2.5, 0.2, 2},
        {1, 2, 10, 2.5, 0.3, 0.3},  {2, 2, 10, 2.5, 0.2, 2},  {0, 2, 10, 2.5, 0.2, 0},  {7, 2, 10, 2.5, 0.2, 0},
    };
    for (const auto& c : cases) {
        collar->collarType = c.type;
        collar->innermm = c.inner;
        collar->outermm = c.outer;
        collar->gridFontSize = c.gridFont;
        collar->outerborderMM = c.border;
        EXPECT_DOUBLE_EQ(collar->collarmmwidth(), c.width) << c.type;
    }
    collar->collarType = 4;
    collar->outermm = -3;
    collar->collarmmwidth();
    EXPECT_EQ(collar->outermm, 0);  // the negative width was set to 0
    collar->outermm = 10;
    EXPECT_EQ(collar->collarPixelwidth(3), 36);
    view->box = {0, 0, 200, 100};
    EXPECT_EQ(collar->InsideRect(*view), (plat::Rect{36, 36, 164, 64}));
}

TEST_F(CollarTest, MillimetresToPixels) {
    collar->ppmm = 3;
    EXPECT_EQ(collar->Px(0.01), 1);  // a thin line never vanishes
    EXPECT_EQ(collar->Px(0), 0);
    EXPECT_EQ(collar->Px(0.5), 2);  // 1.5 to the even 2
    EXPECT_EQ(collar->Px(2.5), 8);  // 7.5 to 8
    EXPECT_EQ(collar->Px(-1), -3);
    collar->ppmm = std::nan("");
    EXPECT_EQ(collar->Px(1), 1);
    collar->ppmm = 1e300;
    EXPECT_LT(collar->Px(1), 1 << 21);
}

TEST_F(CollarTest, ForcedSpacingsWithinATenth) {
    EXPECT_EQ(Tcollar::chosenStep(100, 0, false), 100);
    EXPECT_EQ(Tcollar::chosenStep(100, 500, false), 500);
    EXPECT_EQ(Tcollar::chosenStep(100, 1000, false), 100);  // the frame leaves out the ends
    EXPECT_EQ(Tcollar::chosenStep(100, 1000, true), 1000);
    EXPECT_EQ(Tcollar::chosenStep(100, 10, false), 100);
    EXPECT_EQ(Tcollar::chosenStep(100, 10, true), 10);
    EXPECT_EQ(Tcollar::chosenStep(100, 1001, true), 100);
    EXPECT_EQ(Tcollar::chosenStep(100, std::nan(""), true), 100);

    // An automatic graticule of 5 minutes at 1:40,000 takes 0.5 degree as 30 minutes, not 2 degrees.
    int unit = -1;
    EXPECT_EQ(collar->LLstep(40000, unit), 5);
    EXPECT_EQ(unit, 1);
    collar->forceLLgrid = 0.5;
    EXPECT_EQ(collar->LLstep(40000, unit), 30);
    collar->forceLLgrid = 2;
    EXPECT_EQ(collar->LLstep(40000, unit), 5);
}

TEST_F(CollarTest, GridValuesAreTheMultiplesInside) {
    EXPECT_EQ(Tcollar::gridValues(-250, 250, 100), (std::vector<double>{-200, -100, 0, 100, 200}));
    EXPECT_EQ(Tcollar::gridValues(-200, 200, 100), (std::vector<double>{-100, 0, 100}));
    EXPECT_EQ(Tcollar::gridValues(150, 420, 100), (std::vector<double>{200, 300, 400}));
    EXPECT_TRUE(Tcollar::gridValues(0, 1000, 0).empty());
    EXPECT_TRUE(Tcollar::gridValues(0, 1000, -5).empty());
    EXPECT_TRUE(Tcollar::gridValues(std::nan(""), 1000, 10).empty());
    EXPECT_TRUE(Tcollar::gridValues(0, INFINITY, 10).empty());
    EXPECT_TRUE(Tcollar::gridValues(0, 1e9, 1).empty());  // far more lines than a page can show
    EXPECT_LE(Tcollar::gridValues(1e17, 1e17 + 1000, 1).size(), std::size_t(Tcollar::maxGridLines) + 1);
}

TEST_F(CollarTest, GridNumbersSplitIntoThreeSizes) {
    using N = Tcollar::GridNumber;
    const struct {
        double metres;
        N corner, edge;
    } cases[] = {
        {523000, {"5", "23", "000"}, {"", "23", ""}},
        {523500, {"5", "23", "500"}, {"", "23", "500"}},
        {500000, {"5", "00", "000"}, {"5", "00", "000"}},
        {1200000, {"12", "00", "000"}, {"12", "00", "000"}},
        {0, {"", "0", ""}, {"", "0", ""}},
        {7, {"", "", "7"}, {"", "", "7"}},
        {45000, {"", "45", "000"}, {"", "45", ""}},
        {-523000, {"-5", "23", "000"}, {"", "23", ""}},
        {-5000, {"-", "5", "000"}, {"", "5", ""}},
        {523499.6, {"5", "23", "500"}, {"", "23", "500"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tcollar::gridNumberParts(c.metres), c.corner) << c.metres;
        EXPECT_EQ(Tcollar::edgeForm(Tcollar::gridNumberParts(c.metres)), c.edge) << c.metres;
    }
    EXPECT_EQ(Tcollar::gridNumberParts(std::nan("")), N{});
}

TEST_F(CollarTest, GraticuleLabels) {
    const struct {
        int units;
        bool complete, isLat;
        double value;
        const char* text;
    } cases[] = {
        {1, true, true, 52.5, "52° 30' North"},
        {1, false, true, 52.5, "30'"},
        {1, false, true, 52, "52° 00'"},
        {1, true, false, -1.5, "1° 30' West"},
        {1, true, true, -33.75, "33° 45' South"},
        {1, false, true, 52.9999, "53° 00'"},  // 60 minutes carry into the degrees
        {0, false, false, 5, "5"},
        {0, true, false, 0, "0 East"},
        {0, true, true, 0, "0 North"},
        {2, false, true, 52 + 30 / 3600.0, "30\""},
        {2, false, true, 52 + 5 / 60.0, "05' 00\""},
        {2, false, true, 52, "52° 00' 00\""},
        {2, true, true, 52 + 30 / 3600.0, "52° 00' 30\" North"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tcollar::LLtext(c.units, c.complete, c.isLat, c.value), c.text) << c.text;
}

TEST_F(CollarTest, TrueNorthOnlyForProjectedGrids) {
    for (int code : {0, 31, 61, 98, 201, 260, 599}) EXPECT_TRUE(Tcollar::hasTrueNorth(code)) << code;
    for (int code : {99, 100, 101, 150, 200, 600, 3001}) EXPECT_FALSE(Tcollar::hasTrueNorth(code)) << code;
}

TEST_F(CollarTest, ConvergenceIsNoneOnTheCentralMeridian) {
    double x = 0, y = 0;
    onUtm31(3, 52, x, y);
    makeView(400, 400, 50000, x, y);
    double g = 1;
    plat::PointF north;
    ASSERT_TRUE(collar->convergence(*view, 200, 200, g, north));
    EXPECT_EQ(Tcollar::convergenceLabel(g), "0° 00' 0\"");
    EXPECT_NEAR(north.x, 200, 1e-6);  // the true-north line lies on the grid-north line
    EXPECT_LT(north.y, 200);
    // East of it true north turns west of grid north, by about sin(latitude) x the longitude difference.
    ASSERT_TRUE(ll->getXY(5, 52, x, y));
    view->centrex = x;
    view->centrey = y;
    ASSERT_TRUE(collar->convergence(*view, 200, 200, g, north));
    EXPECT_NEAR(g, -2 * std::sin(52 * std::numbers::pi / 180), 0.01);
    EXPECT_EQ(Tcollar::convergenceLabel(g).substr(0, 5), "1° 3");
}

TEST_F(CollarTest, GridLinesAtEveryMultipleInsideTheFrame) {
    // 1:2,000 at 4 pixels a millimetre: 0.5 m a pixel, an automatic spacing of 100 m.
    makeView(1000, 600, 2000);
    collar->collarType = 0;
    collar->withgrid = true;
    EXPECT_EQ(drawCollar(), (plat::Rect{0, 0, 1000, 600}));
    EXPECT_EQ(collar->gridStep(), 100);
    EXPECT_EQ(columnsOf(kGridColour, 120, 280), (std::vector<int>{100, 300, 500, 700, 900}));

    // Ten times the automatic spacing: not for the frame, but for the preview grid.
    collar->forceGrid = 1000;
    makeView(1000, 600, 2000);
    drawCollar();
    EXPECT_EQ(collar->gridStep(), 100);
    makeView(1000, 600, 2000);
    collar->DrawGrid(*view, true, false);
    EXPECT_EQ(collar->gridStep(), 1000);
    EXPECT_EQ(columnsOf(kGridColour, 120, 280), (std::vector<int>{500}));

    // Without the grid, no border draws nothing.
    collar->withgrid = false;
    makeView(1000, 600, 2000);
    drawCollar();
    EXPECT_EQ(count(kUntouched, {0, 0, 1000, 600}), 600000);
}

TEST_F(CollarTest, NumberedFrameKeepsItsTextsOffTheCorners) {
    makeView(800, 600, 25000);
    collar->collarType = 3;
    collar->TLtext = "Top";
    const int io = 15;  // 1.5 x 2.5 mm at 4 pixels a millimetre
    const plat::Rect inner = drawCollar();
    EXPECT_EQ(inner, (plat::Rect{io + 8, io + 8, 800 - io - 8, 600 - io - 8}));
    EXPECT_FALSE(inkOutside(view->box));
    EXPECT_GT(countTinted(0, {io, 0, 800 - io, io + 8}), 20);  // numbers above the map
    makeView(800, 600, 25000);
    collar->DrawBorderText(*canvas, {0, 100, 800, 500});
    EXPECT_NE(bm.pixel(io - 2, 97), TColor(0xFFFFFF));
    EXPECT_EQ(bm.pixel(io + 2, 97), TColor(0xFFFFFF));

    // Without a tick band only the border line: the texts start at the box's edge.
    collar->innermm = 0;
    makeView(800, 600, 25000);
    EXPECT_EQ(drawCollar(), (plat::Rect{0, 0, 800, 600}));
    collar->DrawBorderText(*canvas, {0, 100, 800, 500});
    EXPECT_EQ(bm.pixel(2, 97), TColor(0xFFFFFF));
}

TEST_F(CollarTest, BorderTextsPassThroughTheTokenHandler) {
    makeView(600, 300, 25000);
    collar->ppmm = 4;
    collar->BLtext = "<scale>";
    std::vector<std::string> seen;
    collar->onToken = [&](TObject* sender) {
        ASSERT_EQ(sender, collar.get());
        seen.push_back(collar->pendingstring);
        collar->pendingstring = "1:25,000";
    };
    collar->DrawBorderText(*canvas, {0, 50, 600, 250});
    EXPECT_EQ(seen, (std::vector<std::string>{"<scale>"}));
    EXPECT_EQ(count(0xFFFFFF, {0, 0, 600, 50}), 0);  // no white strip without a top text
    EXPECT_LT(count(kUntouched, {0, 250, 600, 300}), 600 * 50 - 50);  // the bottom text below the box
    EXPECT_EQ(count(kUntouched, {0, 0, 600, 250}), 600 * 250);
}

TEST_F(CollarTest, FullCollarWithGraticuleOnAProjectedGrid) {
    double x = 0, y = 0;
    onUtm31(3.4, 51.9, x, y);
    collar->withLLgrid = true;
    makeView(1000, 800, 100000, x, y);
    const plat::Rect inner = drawCollar();
    EXPECT_EQ(inner, (plat::Rect{48, 48, 952, 752}));
    EXPECT_FALSE(inkOutside(view->box));
    EXPECT_GT(countTinted(1, {48, 0, 952, 40}), 30);      // labels in the top band
    EXPECT_GT(count(kLLColour, {48, 48, 952, 752}), 50);  // the graticule across the map
    const int withMarks = countTinted(1, {0, 0, 48, 48});
    EXPECT_GT(withMarks, 10);

    collar->withTrueNorth = false;
    makeView(1000, 800, 100000, x, y);
    drawCollar();
    EXPECT_LT(countTinted(1, {0, 0, 48, 48}), withMarks);

    // Coordinate systems in latitude and longitude get no graticule labels nor marks.
    collar->withTrueNorth = true;
    ll->setcode(101);
    makeView(1000, 800, 100000, 3.4, 51.9);
    drawCollar();
    EXPECT_EQ(countTinted(1, view->box), 0);
}

TEST_F(CollarTest, TurnedViewsStayInsideTheirBox) {
    double x = 0, y = 0;
    onUtm31(3.4, 51.9, x, y);
    for (int type : {0, 1, 2, 3, 4, 5}) {
        collar->collarType = type;
        collar->withgrid = true;
        makeView(900, 700, 50000, x, y);
        view->rotation = 30;
        const plat::Rect box = view->box;
        drawCollar();
        EXPECT_EQ(view->box, box) << type;
        EXPECT_FALSE(inkOutside(box)) << type;
        EXPECT_GT(countTinted(0, box), 100) << type;
    }
}

TEST_F(CollarTest, PreviewGraticuleCrossesTheWholeView) {
    double x = 0, y = 0;
    onUtm31(3.4, 51.9, x, y);
    makeView(600, 600, 100000, x, y);
    collar->DrawGrid(*view, false, true);
    EXPECT_GT(count(kLLColour, {0, 0, 300, 300}), 20);
    EXPECT_GT(count(kLLColour, {300, 300, 600, 600}), 20);
    EXPECT_EQ(count(kGridColour, view->box), 0);
}

}  // namespace

namespace {

// The quick dashed grid lines set the pixels that the dashed pen itself would set, on
// surfaces that lend their pixels (32-bit) and on those that do not (24-bit).
TEST_F(CollarTest, QuickDashesMatchThePen) {
    const std::vector<plat::Rect> lines = {{20, 10, 20, 190}, {10, 50, 190, 50}, {101, 15, 101, 180}};
    for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit})
        for (int width : {1, 2, 3}) {
            plat::Bitmap quick(200, 200), pen(200, 200);
            for (plat::Bitmap* b : {&quick, &pen}) {
                b->setPixelFormat(format);
                b->fill(kWhite);
            }
            {
                plat::Canvas canvas(quick);
                collarPixels::axisDashes(canvas, lines, kRed, width, width, 2 * width);
            }
            {
                plat::Canvas canvas(pen);
                canvas.setPen(Tos::dottedpen(kRed, width, 2 * width));
                for (const plat::Rect& l : lines) canvas.polyline({{l.left, l.top}, {l.right, l.bottom}});
            }
            int differ = 0, red = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x) {
                    differ += quick.pixel(x, y) != pen.pixel(x, y);
                    red += quick.pixel(x, y) == kRed;
                }
            EXPECT_GT(red, 100 * width) << width;
            EXPECT_EQ(differ, 0) << "width " << width << (format == plat::PixelFormat::pf24bit ? " 24" : " 32");
        }
}

}  // namespace
