// Scale bars drawn into bitmaps: the count of steps and its limits, the fall-back of a box
// narrower than one step, the repeat of the screen's steps on a finer target, the designs'
// fills and what a draw leaves set.
#include <gtest/gtest.h>

#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_scalebar_draw.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/colours.h"

namespace {

class ScalebarDrawTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        units->LinearUnits = Tscalebar::metres;
        bar.scale = 50000;  // 500 m steps, 10 mm on paper
    }
    // Draws into a fresh bitmap of the box's size; the count of pixels of colour.
    int draw(int width, int height, double ppmm, TColor colour = kBlack) {
        bm.setSize(width, height);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(kUntouched);
        plat::Canvas canvas(bm);
        TscalebarDraw().Draw(bar, canvas, {0, 0, width, height}, ppmm);
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += bm.pixel(x, y) == colour;
        return n;
    }
    Tscalebar bar;
    plat::Bitmap bm;
};

TEST_F(ScalebarDrawTest, StepCountIsLimitedByTheMinorScaleAndTheDesign) {
    struct Case {
        int design;
        bool minor;
        int steps;
    } cases[] = {{0, true, 11}, {0, false, 10}, {1, true, 11}, {2, true, 11}, {3, true, 10}, {4, true, 10}};
    for (const Case& c : cases) {
        bar.scaleType = c.design;
        bar.withMinorscale = c.minor;
        EXPECT_GT(draw(1200, 60, 2), 0) << c.design;  // room for about 60 steps of 20 px
        EXPECT_EQ(bar.laststeps, c.steps) << c.design << " " << c.minor;
        if (c.design == 3) {
            EXPECT_FALSE(bar.withMinorscale);  // switched off by the design
        }
    }
}

TEST_F(ScalebarDrawTest, StepsStopBeforeTheEndLabelLeavesTheBox) {
    bar.withMinorscale = false;
    draw(120, 60, 2);  // 20 px steps in 120 px, less the start and the end label
    EXPECT_GE(bar.laststeps, 1);
    EXPECT_LT(bar.laststeps, 6);
    int rightmostBlack = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (bm.pixel(x, y) == kBlack) rightmostBlack = std::max(rightmostBlack, x);
    EXPECT_LT(rightmostBlack, 119);
}

TEST_F(ScalebarDrawTest, NarrowBoxFallsBackToAutomaticForOneDraw) {
    bar.sizingmode = "fixed step";
    bar.imposedUnit = Tscalebar::kilometres;
    bar.fixedstep = 20;  // 400 mm on paper
    draw(200, 60, 2);
    EXPECT_GT(bar.laststeps, 0);
    EXPECT_DOUBLE_EQ(bar.major, 500);  // the automatic step
    EXPECT_EQ(bar.sizingmode, "fixed step");
}

TEST_F(ScalebarDrawTest, FixedSizeCountsStepsOfTheLength) {
    bar.sizingmode = "fixed size";
    bar.imposedUnit = Tscalebar::kilometres;
    bar.fixedstep = 3;  // six steps of 500 m and the subdivided one
    draw(400, 60, 2);
    EXPECT_EQ(bar.laststeps, 7);
    bar.fixedstep = 0;
    draw(400, 60, 2);
    EXPECT_DOUBLE_EQ(bar.fixedstep, 10);
    EXPECT_EQ(bar.laststeps, 21);
}

TEST_F(ScalebarDrawTest, BelowHalfAPixelAMillimetreNothingIsDrawn) {
    bar.laststeps = 4;
    EXPECT_EQ(draw(200, 60, 0.4, kUntouched), 200 * 60);
    EXPECT_EQ(bar.laststeps, 4);
    EXPECT_DOUBLE_EQ(bar.major, 0);
}

TEST_F(ScalebarDrawTest, FinerTargetRepeatsTheScreensSteps) {
    bar.withMinorscale = false;
    draw(240, 60, 2);
    const int onScreen = bar.laststeps;
    bar.scale = 125000;  // would choose 1000 m anew
    draw(240 * 12, 60 * 12, 24);
    EXPECT_EQ(bar.laststeps, onScreen);
    EXPECT_DOUBLE_EQ(bar.major, 500);
}

TEST_F(ScalebarDrawTest, BoxDesignsFillWithTheColourAndOlderChoicesConvert) {
    bar.colour.setcol(kBlue);
    bar.scaleType = 0;
    EXPECT_EQ(draw(400, 60, 4, kBlue), 0);
    bar.scaleType = 2;
    EXPECT_GT(draw(400, 60, 4, kBlue), 100);
    bar.scaleType = 102;  // red boxes, text 2 mm
    EXPECT_GT(draw(400, 60, 4, kRed), 100);
    EXPECT_EQ(bar.scaleType, 2);
    EXPECT_DOUBLE_EQ(bar.fontsizeMM, 2.0);
}

TEST_F(ScalebarDrawTest, DecimalPlacesAreRestoredAfterTheDraw) {
    units->LinearDecPlaces = 7;
    bar.scale = 12500;
    draw(400, 60, 4);
    EXPECT_EQ(units->LinearDecPlaces, 7);
}

}  // namespace
