// The fit of a page into a pixel box: the smaller of the two scales, the page centred.
#include "layout/p_previewFit.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(PreviewFit, ALandscapeA4InAWideBoxFitsItsHeightAndIsCentred) {
    const TpageFit fit = fitPage(297, 210, {0, 0, 600, 300});
    EXPECT_DOUBLE_EQ(fit.ppmm, 300.0 / 210);
    EXPECT_EQ(fit.page.top, 0);
    EXPECT_EQ(fit.page.bottom, 300);
    EXPECT_EQ(fit.page.left, 300 - 212);  // 297 / 2 × 300 / 210 = 212.14
    EXPECT_EQ(fit.page.right, 300 + 212);
}

TEST(PreviewFit, APortraitPageInATallBoxFitsItsWidth) {
    const TpageFit fit = fitPage(210, 297, {10, 20, 220, 1020});
    EXPECT_DOUBLE_EQ(fit.ppmm, 1.0);
    EXPECT_EQ(fit.page.left, 10);
    EXPECT_EQ(fit.page.right, 220);
    EXPECT_EQ(fit.page.top, 372);  // 520 - 148.5, the half rounded up
}

TEST(PreviewFit, APageWithoutSizeFitsAtZero) {
    for (const double w : {0.0, -5.0, std::numeric_limits<double>::infinity()}) {
        const TpageFit fit = fitPage(w, 100, {0, 0, 100, 100});
        EXPECT_EQ(fit.ppmm, 0) << w;
        EXPECT_EQ(fit.page.left, 50);
        EXPECT_EQ(fit.page.right, 50);
    }
    EXPECT_EQ(fitPage(100, 100, {0, 0, 0, 0}).ppmm, 0);
}

}  // namespace
