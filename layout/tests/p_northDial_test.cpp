// The orientation dial's angles: the slider's span, the slider's orientation and clicks on
// the dial.
#include "layout/p_northDial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Tables of inputs and expected results check the dial's arithmetic without opening a dialog.
// Angles run clockwise from up, signed on the slider and on the dial, while fromSlider answers in
// whole degrees from 0 to 359.
TEST(NorthDialTest, TheSliderShowsTheOrientationWithinHalfATurn) {
    struct {
        double orientation, shown;
    } cases[] = {{540, 180}, {-540, -180}, {190, -170}, {-190, 170}, {725.5, 5.5}, {0, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    // Whole turns are taken off until the angle fits: 190 - 360 = -170. A half turn keeps its
    // sign, and NaN shows as 0.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(sliderDegrees(c.orientation), c.shown) << c.orientation;
}

TEST(NorthDialTest, TheSliderGivesWholeDegreesFromZeroTo359) {
    struct {
        double position, orientation;
    } cases[] = {{-90, 270}, {90, 90}, {-180, 180}, {180, 180}, {12.4, 12}, {-0.6, 359}, {0, 0}};
    // Both ends of the slider mean 180, and -0.6 comes round to 359 instead of staying negative.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(fromSlider(c.position), c.orientation) << c.position;
}

TEST(NorthDialTest, AClickGivesItsDirectionFromTheCentre) {
    // The centre is half the width across and as far below the 24-pixel top: 24 + 100 = 124. The
    // radius is one less than half the width.
    const TdialGeometry g = dialGeometry(200, 24);
    EXPECT_EQ(g.cx, 100);
    EXPECT_EQ(g.cy, 124);
    EXPECT_EQ(g.radius, 99);
    struct {
        int x, y;
        bool inside;
        double degrees;
    } cases[] = {
        {40, 124, true, -90},   // left
        {160, 124, true, 90},   // right
        {100, 64, true, 0},     // up
        {100, 184, true, 180},  // down
        {150, 74, true, 45},
        {50, 174, true, -135},
        {110, 130, true, 0},    // within 20 px of the centre
        {119, 124, true, 0},
        {121, 124, true, 90},
        {199, 124, false, 0},   // on the circle and beyond: nothing
        {195, 30, false, 0},
    };
    for (const auto& c : cases) {
        // At 19 pixels from the centre the answer is still 0, at 21 it is the direction; a
        // distance equal to the radius, 99, already counts as outside.
        const auto got = g.clicked(c.x, c.y);
        ASSERT_EQ(got.has_value(), c.inside) << c.x << ", " << c.y;
        if (got) EXPECT_NEAR(*got, c.degrees, 1e-9) << c.x << ", " << c.y;
    }
}

}  // namespace
