// The scale control's arithmetic: the bar that fits, the dragged neat scale, a typed scale.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/i_scalestep.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

constexpr double kPpmm = 4;  // screen pixels per millimetre

class ScaleStepTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
    }
};

TEST(ScaleStep, TheBarIsTheLargestNeatLengthThatFitsAndIsPlacedByTheView) {
    // 1:10,000 in a strip 400 wide: 0.8 × 400 / 4 = 80 mm of room; 500 m is 50 mm.
    TscaleBar bar = scaleBarLayout(10000, 1, 400, false, kPpmm);
    EXPECT_EQ(bar.step, 500);
    EXPECT_EQ(bar.x2 - bar.x1, 200);
    EXPECT_EQ(bar.x1, 100) << "centred without a view";
    bar = scaleBarLayout(10000, 1, 400, true, kPpmm);
    EXPECT_EQ(bar.x1, 160) << "at 0.4 of the width with a view";
    EXPECT_LE((bar.x2 - bar.x1) / kPpmm, 400 * 0.5 / kPpmm);
}

TEST(ScaleStep, ABarNeverGrowsBeyondAHundredMillimetres) {
    // 0.8 × 2000 / 4 = 400 mm of room, held to 100 mm: 1 km at 1:10,000 is exactly 100 mm.
    const TscaleBar wide = scaleBarLayout(10000, 1, 2000, false, kPpmm);
    EXPECT_LE((wide.x2 - wide.x1) / kPpmm, 100.0);
    EXPECT_EQ(wide.step, 1000);
    // 1:8,000: 1 km would be 125 mm, so a shorter neat step is taken.
    const TscaleBar shorter = scaleBarLayout(8000, 1, 2000, false, kPpmm);
    EXPECT_LT(shorter.step, 1000);
    EXPECT_LE((shorter.x2 - shorter.x1) / kPpmm, 100.0);
    EXPECT_GE(shorter.subdivisions, 2);
}

TEST(ScaleStep, AZoomFactorDrawsTheBarForTheMultipliedScale) {
    const TscaleBar doubled = scaleBarLayout(10000, 2, 400, false, kPpmm);
    const TscaleBar plain = scaleBarLayout(20000, 1, 400, false, kPpmm);
    EXPECT_EQ(doubled.step, plain.step);
    EXPECT_EQ(doubled.x2 - doubled.x1, plain.x2 - plain.x1);
}

TEST_F(ScaleStepTest, TheDraggedScaleRunsFromATwentyFifthToTwentyFiveTimesInNeatSteps) {
    const int x1 = 100, x2 = 300;
    EXPECT_EQ(draggedScale(10000, 200, x1, x2), 10000) << "the centre keeps the scale";
    EXPECT_EQ(draggedScale(10000, x2, x1, x2), 250000);
    EXPECT_EQ(draggedScale(10000, x1, x1, x2), 400);
    double previous = 0;
    for (int x = x1; x <= x2; x += 7) {
        const double s = draggedScale(10000, x, x1, x2);
        EXPECT_EQ(s, Tunits::NeatScale(s)) << "neat at " << x;
        EXPECT_GE(s, previous) << "grows to the right at " << x;
        previous = s;
    }
}

TEST_F(ScaleStepTest, OnlyANumberAboveZeroThatDiffersIsTaken) {
    struct Case {
        const char* text;
        std::optional<double> taken;
    };
    for (const Case& c : {Case{"25000", 25000.0}, Case{"25,000", 25000.0}, Case{"abc", std::nullopt},
                          Case{"0", std::nullopt}, Case{"-5", std::nullopt}, Case{"10,000", std::nullopt},
                          Case{"", std::nullopt}})
        EXPECT_EQ(typedScale(c.text, 10000), c.taken) << c.text;
}

TEST_F(ScaleStepTest, TheCaptionNamesTheScaleThePaperScaleOrTheCentimetreInAngleUnits) {
    EXPECT_EQ(scaleCaption(10000, 1, false), "Scale:  1: 10,000");
    EXPECT_EQ(scaleCaption(10000, 2, false), "Paper scale:  1: 10,000");
    EXPECT_EQ(scaleCaption(250, 1, true), "Scale:  1cm = 2.5 " + units->LongUnitsName(200));
    EXPECT_EQ(sliderScaleText(250000, false), "1: 250,000");
}

}  // namespace
