// The preview box's arithmetic: axes that scroll or centre, scroll steps, fits, box zooms.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "controls/i_previewstate.h"

TEST(PreviewState, AnAxisWiderThanTheCanvasScrollsAndANarrowerOneIsCentred) {
    const TaxisLayout wide = axisLayout(1000, 50, 1, 400, 900);
    EXPECT_TRUE(wide.scrolls);
    EXPECT_EQ(wide.maximum, 1100);
    EXPECT_EQ(wide.page, 400);
    EXPECT_EQ(wide.position, 700) << "held to maximum - page";
    EXPECT_EQ(wide.origin, -700);
    const TaxisLayout narrow = axisLayout(200, 0, 1.5, 400, 30);
    EXPECT_FALSE(narrow.scrolls);
    EXPECT_EQ(narrow.position, 0);
    EXPECT_EQ(narrow.origin, 50);
    // (400 - 301) / 2 = 49.5 rounds to the even 50; (400 - 303) / 2 = 48.5 to 48.
    EXPECT_EQ(axisLayout(301, 0, 1, 400, 0).origin, 50);
    EXPECT_EQ(axisLayout(303, 0, 1, 400, 0).origin, 48);
}

TEST(PreviewState, AZoomThatOverflowsThrows) {
    EXPECT_THROW(axisLayout(4000, 0, 1e9, 400, 0), std::overflow_error);
    EXPECT_THROW(pixelRound(std::nan("")), std::overflow_error);
    EXPECT_EQ(pixelRound(2.5), 2);
}

TEST(PreviewState, LineStepsAreAFortiethAndPageStepsATenthOfTheRangeAtLeastOne) {
    struct Case {
        int position, range;
        bool page, down;
        int expected;
    };
    for (const Case& c : {
             Case{50, 100, false, true, 52},   // 100 / 40 = 2
             Case{50, 100, false, false, 48},
             Case{10, 39, false, true, 11},    // under 40: 1
             Case{50, 100, true, true, 60},    // a tenth
             Case{5, 9, true, true, 6},        // at least 1
             Case{99, 100, true, true, 100},   // held to the range
             Case{3, 100, true, false, 0},
         })
        EXPECT_EQ(steppedPosition(c.position, c.range, c.page, c.down), c.expected)
            << c.position << " of " << c.range << (c.page ? " page" : " line") << (c.down ? " down" : " up");
}

TEST(PreviewState, AFitWithSpareWithinFivePercentOfActualSizeIsExactlyOne) {
    // 0.95 × 1021 / 1000 = 0.97: exactly 1; 0.95 × 990 / 1000 = 0.94 stays.
    EXPECT_EQ(fitZoom(1021, 2000, 1000, 1000, true), 1.0);
    EXPECT_NEAR(*fitZoom(990, 2000, 1000, 1000, true), 0.9405, 1e-9);
    EXPECT_EQ(percentText(*fitZoom(990, 2000, 1000, 1000, true)), "94%");
    EXPECT_EQ(fitZoom(1021, 2000, 1000, 1000, false), 1.021);
    EXPECT_EQ(fitZoom(400, 300, 0, 100, true), std::nullopt);
}

TEST(PreviewState, ThePercentReadoutRoundsHalvesToEven) {
    EXPECT_EQ(percentText(1.5), "150%");
    EXPECT_EQ(percentText(2.0 / 3), "67%");
    EXPECT_EQ(percentText(0.125), "12%");
}

TEST(PreviewState, ABoxZoomFillsAboutFiveSixthsAndAnEmptyBoxHasNone) {
    EXPECT_DOUBLE_EQ(*boxZoom(100, 50, 400, 300, 1), 4 / 1.2) << "the width decides";
    EXPECT_DOUBLE_EQ(*boxZoom(10, 100, 400, 300, 2), 6 / 1.2) << "the height decides";
    EXPECT_EQ(boxZoom(0, 0, 400, 300, 1), std::nullopt);
}

TEST(PreviewState, PanningStartsBeyondThreeAcrossOrFourDownAndAReleaseBeyondThree) {
    EXPECT_FALSE(dragHasPanned(3, 4));
    EXPECT_TRUE(dragHasPanned(4, 0));
    EXPECT_TRUE(dragHasPanned(0, -5));
    EXPECT_FALSE(releasePans(3, -3));
    EXPECT_TRUE(releasePans(0, 4));
}
