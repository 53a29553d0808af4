/*
 * Checks the wheel zoom gesture with no timer or window: notches gather a wanted scale, fire()
 * ends the gathering, and apply() then puts the neat scale on the view. The order matters, since a
 * notch between fire() and apply() is refused, and drop() leaves the view's scale as it was. The
 * fixture's view starts at 1:10000.
 */
#include "app/m_mapViewWheel.h"

#include <gtest/gtest.h>

#include "app/tests/view_state_fixture.h"
#include "foundation/i_base_units.h"

namespace {

class WheelZoomTest : public ViewStateTest {
protected:
    void SetUp() override {
        ViewStateTest::SetUp();
        view->cursorx = 200;
        view->cursory = 600;
    }
};

TEST_F(WheelZoomTest, OneNotchOnlyAnchorsThenEndsAtTheNeatScale) {
    TwheelZoom w;
    EXPECT_FALSE(w.notch(120, *view));
    EXPECT_EQ(w.state(), TwheelZoom::State::running);
    EXPECT_DOUBLE_EQ(view->scale(), 10000);
    EXPECT_EQ(view->downx, 200);
    EXPECT_EQ(view->downy, 600);
    w.fire();
    w.apply(*view);
    EXPECT_FALSE(w.active());
    EXPECT_DOUBLE_EQ(view->scale(), Tunits::NeatScale(10000));
    EXPECT_NEAR(view->centrex, 5000, 1e-9);
}

TEST_F(WheelZoomTest, ThreeNotchesPreviewNear7692And5917AndEndAtTheNeatScale) {
    TwheelZoom w;
    w.notch(120, *view);
    ASSERT_TRUE(w.notch(120, *view));
    EXPECT_NEAR(w.wheelscale, 7692.3, 0.1);
    EXPECT_DOUBLE_EQ(w.previewScale(w.wheelscale), Tunits::NeatScale(7692.3));
    // Only the sign of the delta counts: 1 divides by 1.3 just as 120 does, 7692.3 / 1.3 = 5917.2.
    ASSERT_TRUE(w.notch(1, *view));
    EXPECT_NEAR(w.wheelscale, 5917.2, 0.1);
    const double shown = w.previewScale(w.wheelscale);
    EXPECT_DOUBLE_EQ(shown, Tunits::NeatScale(5917.2));
    EXPECT_EQ(w.previewScale(w.wheelscale), 0) << "the same neat scale is not previewed twice";
    w.fire();
    w.apply(*view);
    EXPECT_DOUBLE_EQ(view->scale(), Tunits::NeatScale(5917.2));
}

TEST_F(WheelZoomTest, BackwardNotchesMultiplyAndNotchesWhileApplyingAreIgnored) {
    TwheelZoom w;
    w.notch(-120, *view);
    w.notch(-120, *view);
    // The first notch only anchors, so two notches back multiply once: 10000 * 1.3.
    EXPECT_DOUBLE_EQ(w.wheelscale, 13000);
    w.fire();
    EXPECT_FALSE(w.notch(120, *view));
    EXPECT_DOUBLE_EQ(w.wheelscale, 13000);
    w.drop();
    EXPECT_FALSE(w.active());
    EXPECT_DOUBLE_EQ(view->scale(), 10000) << "a dropped gesture changes nothing";
}

TEST_F(WheelZoomTest, TheMapPointUnderTheAnchorStays) {
    TwheelZoom w;
    w.notch(120, *view);
    w.notch(120, *view);
    double ax = 0, ay = 0;
    view->worldXY(ax, ay, 200, 600);
    w.fire();
    w.apply(*view);
    double bx = 0, by = 0;
    view->worldXY(bx, by, 200, 600);
    EXPECT_NEAR(bx, ax, 1e-6);
    EXPECT_NEAR(by, ay, 1e-6);
}

// Each edge goes to anchor + (edge - anchor) * base scale / new scale. The base's left edge is at
// -120, so at 1:5000 about x = 500 it goes to 500 - 620 * 2 = -740, and the right edge to -740 +
// 1240 * 2 = 1740.
TEST_F(WheelZoomTest, PreviewRectangleScalesTheBaseAboutTheAnchor) {
    struct Case {
        int ax, ay;
        double s;
        plat::Rect rect;
    } cases[] = {
        {500, 400, 10000, {-120, -120, 1120, 920}},  // the same scale: the base where it lies
        {500, 400, 5000, {-740, -640, 1740, 1440}},  // twice as large about the middle
        {0, 0, 20000, {-60, -60, 560, 460}},         // half as large about the corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwheelZoom::previewRect(c.ax, c.ay, 120, 1240, 1040, 10000, c.s), c.rect) << c.s;
}

}  // namespace
