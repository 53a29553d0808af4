/*
 * Checks the decisions behind saving an extract of the map view, without a view or a mouse. The
 * item chosen gives a code, and the code settles the enlargement and whether an image or vector
 * layers are saved. The mouse movement settles whether the whole view or a rectangle is meant. The
 * calibration then places the image on the map.
 */
#include "app/m_extractRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExtractRulesTest, SixItemsInTheirOrder) {
    const auto& items = extractItems();
    ASSERT_EQ(items.size(), 6u);
    const int codes[] = {1, 3, 2, 11, 12, 13};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(items[i].code, codes[i]);
    EXPECT_STREQ(items[1].afterClick, "Save current view as image (screen resolution x 3)");
    EXPECT_STREQ(items[2].afterDrag, "Save extract as image to the clipboard");
    EXPECT_STREQ(items[5].afterDrag, "Save extract of vector layers including live layer");
}

// A movement of up to 4 pixels on both axes is still a click and means the whole view; 5 on either
// axis makes it a rectangle.
TEST(ExtractRulesTest, ClickOrRectangleInOrder) {
    const struct {
        int dx, dy;
        bool click;
    } moves[] = {{0, 0, true}, {4, -4, true}, {5, 0, false}, {0, -5, false}, {-4, 4, true}};
    for (const auto& m : moves) EXPECT_EQ(extractIsClick(m.dx, m.dy), m.click) << m.dx << "," << m.dy;
    const plat::Rect box{20, 30, 220, 130};
    // Every corner to the opposite one gives the same rectangle.
    EXPECT_EQ(extractRect(false, 20, 30, 220, 130, 800, 600), box);
    EXPECT_EQ(extractRect(false, 220, 130, 20, 30, 800, 600), box);
    EXPECT_EQ(extractRect(false, 220, 30, 20, 130, 800, 600), box);
    EXPECT_EQ(extractRect(false, 20, 130, 220, 30, 800, 600), box);
    EXPECT_EQ(extractRect(true, 20, 30, 220, 130, 800, 600), (plat::Rect{0, 0, 800, 600}));
}

TEST(ExtractRulesTest, CodesAndCalibration) {
    EXPECT_EQ(extractFactor(3), 3);
    EXPECT_EQ(extractFactor(1), 1);
    EXPECT_TRUE(extractIsImage(2));
    EXPECT_FALSE(extractIsImage(11));
    EXPECT_TRUE(extractTakesLive(11) && extractTakesLive(13) && !extractTakesLive(12));
    EXPECT_TRUE(extractTakesLayers(12) && extractTakesLayers(13) && !extractTakesLayers(11));
    // 600 × 300 at a third of 1.5 m a pixel, centred on (1000, 2000).
    const TextractCalibration c = extractCalibration(1000, 2000, 600, 300, 1.5, 3, 0);
    // The pixel size is 1.5 / 3 = 0.5. Half the width is 300 pixels or 150 m, so the left edge is
    // at 850; half the height is 75 m, which puts the top at 2075.
    EXPECT_DOUBLE_EQ(c.mp, 0.5);
    EXPECT_TRUE(c.trailer);
    EXPECT_DOUBLE_EQ(c.x1, 850);
    EXPECT_DOUBLE_EQ(c.y2, 2075);
    EXPECT_FALSE(extractCalibration(1000, 2000, 600, 300, 1.5, 3, 30).trailer);
}

}  // namespace
