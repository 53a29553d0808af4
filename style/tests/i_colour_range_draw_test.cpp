// Drawn legends of thematic ranges: their bands in the column, the frame, the background,
// gradients, the terrain profile, ranges of no span, band patches of styles and captions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/colours.h"
#include "style/i_colour_range_draw.h"
#include "style/i_styleset.h"
#include "style/i_symboldraw.h"
#include "style/tests/style_fixture.h"

namespace {

// Positions are millimetres times this scale: the legend is 320 pixels wide, its margin 24 and its
// column 120, so the column ends at 320 - 24 = 296 and begins at 296 - 120 = 176.
constexpr double kPpmm = 4;
// An 80 mm legend at 4 pixels a millimetre, margin 6 mm, column 30 mm: the column spans
// x 176 to 296 and, without a title and with solid bands, y 24 to 296.
constexpr int kLeft = 176, kRight = 296, kTop = 24, kBottom = 296;

class RangeDrawTest : public StyleTest {
protected:
    // The bitmap is 20 pixels larger each way than the legend, which leaves room for a shifted
    // legend and for ground beside it. It starts out in kUntouched, so a pixel that still has that
    // colour was not drawn.
    plat::Bitmap draw(const std::string& def, int leftx = 0, int topy = 0) {
        plat::Bitmap bm(340, 340);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(kUntouched);
        TcolourRange range;
        range.setdef(def);
        plat::Canvas canvas(bm);
        TrangeDraw().DrawLegend(range, canvas, leftx, topy, kPpmm);
        return bm;
    }
    // Band 0 gives no start and begins at 0, so the bands meet half-way up the column, at y 160,
    // with red below and blue above.
    static constexpr const char* twoSolidBands =
        "top value=20\r\nband 0=mincolour=red,maxcolour=red\r\nband 1=mincolour=blue,maxcolour=blue,min=10\r\n";
};

TEST_F(RangeDrawTest, SolidBandsFillTheirStripsInsideAFrame) {
    const plat::Bitmap bm = draw(twoSolidBands);
    EXPECT_EQ(bm.pixel(236, 230), kRed);
    EXPECT_EQ(bm.pixel(236, 90), kBlue);
    EXPECT_EQ(bm.pixel(kLeft, 100), 0);  // the frame
    EXPECT_EQ(bm.pixel(kRight + 3, 100), kUntouched);
    EXPECT_EQ(bm.pixel(236, kTop - 3), kUntouched);

    const plat::Bitmap moved = draw(twoSolidBands, 10, 20);
    EXPECT_EQ(moved.pixel(246, 250), kRed);
    EXPECT_EQ(moved.pixel(246, kTop + 20 - 3), kUntouched);
}

TEST_F(RangeDrawTest, BackgroundFillsTheLegendOnly) {
    const plat::Bitmap bm = draw(std::string(twoSolidBands) + "legend back colour=yellow\r\n");
    EXPECT_EQ(bm.pixel(2, 2), 0x00FFFF);
    EXPECT_EQ(bm.pixel(319, 319), 0x00FFFF);
    EXPECT_EQ(bm.pixel(325, 325), kUntouched);
}

TEST_F(RangeDrawTest, GradedBandsRunFromBottomToTop) {
    const plat::Bitmap bm = draw("top value=10\r\nband 0=mincolour=black,maxcolour=white,mode=use max\r\n");
    // Black to white is grey, so one channel is enough. Row 280 lies about 6% up the column and
    // row 50 about 90%, near 15 and 230 of 255; the limits leave some room.
    const int low = bm.pixel(236, 280) & 0xFF, high = bm.pixel(236, 50) & 0xFF;
    EXPECT_LT(low, 40);
    EXPECT_GT(high, 215);
}

TEST_F(RangeDrawTest, TerrainLegendsClipTheBandsToTheirProfile) {
    const plat::Bitmap bm = draw("top value=20\r\nband 0=mincolour=red,maxcolour=red\r\nlegend style=terrain\r\n");
    EXPECT_EQ(bm.pixel(kLeft + 2, kTop + 10), kUntouched);  // above the hill's foot
    EXPECT_EQ(bm.pixel(kLeft + 100, kBottom - 10), kRed);   // under the hill
}

TEST_F(RangeDrawTest, RangesOfNoSpanDrawAtTheBottom) {
    // The only band starts at the top value, so there is no span to divide by when placing it; the
    // band must still fill the column.
    const plat::Bitmap bm = draw("top value=0\r\nband 0=mincolour=red,maxcolour=red\r\nlegend style=terrain\r\n");
    EXPECT_EQ(bm.pixel(kLeft + 100, kTop + 30), kRed);
    const plat::Bitmap flat = draw("top value=0\r\nband 0=mincolour=red,maxcolour=red\r\n");
    EXPECT_EQ(flat.pixel(236, 100), kRed);
}

// Bands of style ranges drawn one at a time into a white bitmap.
class BandPatchTest : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        load(set, "[styles]\r\n1.type=polygon\r\n1.fill.colour=255,0,0\r\n1.fill.opacity=100\r\n"
                  "20001.type=point\r\n");
        bm.setPixelFormat(plat::PixelFormat::pf24bit);
        bm.fill(0xFFFFFF);
    }
    // The arrow test's handler refers to a vector local to that test, which no longer exists here,
    // so it is taken off before the fixture is torn down.
    void TearDown() override {
        styleman->onSymbolDraw = nullptr;
        StyleTest::TearDown();
    }
    // The patch is centred on (80, 30). The bitmap is not cleared here, so a test that draws twice
    // fills it with white in between.
    void band(const std::string& type, const std::string& line, bool withCaption = false) {
        range.setdef("range type=" + type + "\r\ntop value=10\r\nband 0=" + line + "\r\n");
        range.ssr = &set;
        plat::Canvas canvas(bm);
        TrangeDraw().DrawBand(range, canvas, 0, {40, 10, 120, 50}, kPpmm, withCaption);
    }
    int inked() const {
        int n = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) n += bm.pixel(x, y) != 0xFFFFFF;
        return n;
    }
    Tstylesetrec set;
    TcolourRange range;
    plat::Bitmap bm{160, 60};
};

TEST_F(BandPatchTest, AFillBandShowsItsStyleInABlackFrame) {
    band("fill", "style=1");
    EXPECT_EQ(bm.pixel(80, 30), kRed);
    EXPECT_EQ(bm.pixel(40, 30), 0) << "the frame";
    EXPECT_EQ(bm.pixel(30, 30), 0xFFFFFF);
    bm.fill(0xFFFFFF);
    band("fill", "style=99");
    EXPECT_EQ(inked(), 0) << "a style the set does not hold draws nothing";
}

TEST_F(BandPatchTest, AGrowingPointBandShowsItsStartAndEndWithAnArrow) {
    std::vector<std::pair<int, TColor>> plotted;
    styleman->onSymbolDraw = [&](TsymbolDraw& sender) { plotted.push_back({int(sender.size), sender.colour}); };
    // Sizes arrive in pixels: 3 mm and 5 mm at 4 pixels a millimetre are 12 and 20.
    band("point", "style=20001,mincolour=red,maxcolour=blue,minsize=3,maxsize=5");
    ASSERT_EQ(plotted.size(), 2u);
    EXPECT_EQ(plotted[0], std::make_pair(12, kRed));
    EXPECT_EQ(plotted[1], std::make_pair(20, kBlue));
    EXPECT_EQ(bm.pixel(80, 30), 0) << "the arrow";
    EXPECT_FALSE(styleman->actualSizePointsInPatch);
}

TEST_F(BandPatchTest, UnderlinedCaptionsDrawMoreInk) {
    band("colour", "mincolour=white,maxcolour=white,caption=Woods", true);
    const int plain = inked();
    bm.fill(0xFFFFFF);
    // Set on the range directly and drawn without band(), because band() calls setdef, which would
    // put the underline back to off. The white band colour keeps the fill itself out of the ink
    // count.
    range.legUnderline = true;
    range.ssr = &set;
    {
        plat::Canvas canvas(bm);
        TrangeDraw().DrawBand(range, canvas, 0, {40, 10, 120, 50}, kPpmm, true);
    }
    EXPECT_GT(inked(), plain);
}

}  // namespace
