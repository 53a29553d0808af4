// The sliders: the snap to the ends at release, hovering, the spin strip and its hint,
// typing into the edit, the percent format; the compact slider's step, arrows and drags.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/i_slider.h"
#include "controls/i_sliderlite.h"
#include "controls/i_textedit.h"
#include "controls/tests/controls_fixture.h"
#include "platform/bitmap.h"
#include "platform/pointer.h"
#include "platform/testing/native_probe.h"

namespace {

using plat::UserMouse;

class SliderTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        slider = new Tslider(form.get());
        slider->setBounds(10, 10, 250, 14);
        slider->onChange = [this](TObject*) { ++changes; };
    }
    int atShare(double share) const { return static_cast<int>(std::lround(share * slider->getBarRight())); }
    void press(int x, int y = 7) { plat::userMouse(*slider, UserMouse::Press, x, y); }
    void release(int x, int y = 7) { plat::userMouse(*slider, UserMouse::Release, x, y); }
    Tslider* slider = nullptr;
    int changes = 0;
};

TEST_F(SliderTest, AReleaseWithinThreePercentOfAnEndSnapsToIt) {
    struct Case {
        double share, position;
    };
    for (const Case& c : {Case{0.98, 100}, Case{0.02, 0}, Case{0.5, 50}, Case{0.9, 90}}) {
        const int before = changes;
        press(atShare(c.share));
        release(atShare(c.share));
        EXPECT_DOUBLE_EQ(slider->getpos(), c.position) << c.share;
        EXPECT_EQ(changes, before + 1) << c.share;
        EXPECT_EQ(slider->edit->gettext(), std::to_string(static_cast<int>(c.position)));
    }
}

TEST_F(SliderTest, ADragFollowsThePointerClampedToTheBarAndConfinesItUntilRelease) {
    press(atShare(0.2));
    EXPECT_TRUE(plat::cursorClip());
    plat::userMouse(*slider, UserMouse::Move, atShare(0.6), 7);
    EXPECT_TRUE(slider->dragging());
    EXPECT_NEAR(slider->getpos(), 60, 0.5);
    plat::userMouse(*slider, UserMouse::Move, -40, 30);
    EXPECT_DOUBLE_EQ(slider->getpos(), 0) << "beyond the bar counts as its edge";
    EXPECT_EQ(changes, 2);
    release(-40, 30);
    EXPECT_FALSE(plat::cursorClip());
    EXPECT_FALSE(slider->dragging());
    EXPECT_DOUBLE_EQ(slider->getpos(), 0);
    EXPECT_EQ(changes, 3);
}

TEST_F(SliderTest, HoveringPreviewsTheValueInTheEditAndLeavingShowsThePositionAgain) {
    slider->setpos(20);
    plat::userMouse(*slider, UserMouse::Move, atShare(0.7), 7);
    EXPECT_EQ(slider->edit->gettext(), "70");
    EXPECT_DOUBLE_EQ(slider->getpos(), 20);
    plat::userMouse(*slider, UserMouse::Leave);
    EXPECT_EQ(slider->edit->gettext(), "20");
    plat::userFocus(*slider->edit);
    plat::userMouse(*slider, UserMouse::Move, atShare(0.7), 7);
    EXPECT_EQ(slider->edit->gettext(), "20") << "hovering leaves the edit alone while it is typed into";
    EXPECT_EQ(changes, 0);
}

// The columns of the bar's middle row in the colour.
int barColumns(Tslider& slider, TColor colour) {
    plat::Bitmap bm(slider.width(), slider.height());
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    slider.renderTo(bm, false);
    int count = 0;
    for (int x = 0; x < slider.getBarRight(); ++x) count += (bm.pixel(x, 7) & 0xFFFFFF) == colour;
    return count;
}

TEST_F(SliderTest, TheBarIsFilledUpToThePositionOrShowsAThumbLineOnAGradient) {
    const int right = slider->getBarRight();
    struct Case {
        double position;
        int filled;
    };
    for (const Case& c : {Case{0, 0}, Case{50, (right - 2) / 2}, Case{100, right - 2}}) {
        slider->setpos(c.position);
        EXPECT_NEAR(barColumns(*slider, slider->barcolour), c.filled, 1) << c.position;
    }
    slider->bargrad1 = 0x0000FF;
    slider->bargrad2 = 0xFF0000;
    slider->setpos(50);
    EXPECT_EQ(barColumns(*slider, slider->barcolour), 0);
    EXPECT_EQ(barColumns(*slider, 0xFFFFFF), 1) << "one white thumb line";
}

TEST_F(SliderTest, TheSpinStripHintsAndSetsByTheHeightOfThePointer) {
    struct Case {
        int y;
        const char* hint;
        double position;
    };
    const int x = slider->width() - 3;
    for (const Case& c : {Case{4, "Up: 41", 41}, Case{1, "Max: 100", 100}, Case{9, "Down: 39", 39}, Case{13, "Min: 0", 0}}) {
        slider->setpos(40);
        plat::userMouse(*slider, UserMouse::Move, x, c.y);
        EXPECT_EQ(slider->hint(), c.hint);
        const int before = changes;
        press(x, c.y);
        release(x, c.y);
        EXPECT_DOUBLE_EQ(slider->getpos(), c.position) << c.hint;
        EXPECT_EQ(changes, before + 1) << "the press changes, the release beyond the bar does not";
    }
    slider->units = "mm";
    slider->setpos(40);
    plat::userMouse(*slider, UserMouse::Move, x, 4);
    EXPECT_EQ(slider->hint(), "Up: 41 mm");
}

TEST_F(SliderTest, TypingMovesTheSliderAndAValueOutOfRangeIsShownClampedAtOnce) {
    slider->edit->settext("");
    plat::userFocus(*slider->edit);
    plat::userTypes(*slider->edit, "15");
    EXPECT_DOUBLE_EQ(slider->getpos(), 15);
    EXPECT_EQ(slider->edit->gettext(), "15");
    plat::userTypes(*slider->edit, "0");
    EXPECT_DOUBLE_EQ(slider->getpos(), 100);
    EXPECT_EQ(slider->edit->gettext(), "100");
    const int before = changes;
    slider->edit->settext("");
    plat::userTypes(*slider->edit, "x");
    EXPECT_DOUBLE_EQ(slider->getpos(), 100) << "text that does not read changes nothing";
    EXPECT_FALSE(slider->edit->valid());
    EXPECT_EQ(changes, before);
}

TEST_F(SliderTest, ThePercentFormatShowsAPercentSignAndReadsTextWithOrWithoutIt) {
    slider->format = 2;
    slider->setpos(50);
    EXPECT_EQ(slider->edit->gettext(), "50%");
    plat::userFocus(*slider->edit);
    for (const char* typed : {"30%", "40"}) {
        slider->edit->settext("");
        plat::userTypes(*slider->edit, typed);
        EXPECT_DOUBLE_EQ(slider->getpos(), std::atof(typed)) << typed;
    }
}

TEST_F(SliderTest, SetposClampsAndTakesTheMinimumForNoNumber) {
    slider->setpos(-5);
    EXPECT_DOUBLE_EQ(slider->getpos(), 0);
    slider->setpos(std::nan(""));
    EXPECT_DOUBLE_EQ(slider->getpos(), 0);
    slider->decplaces = 1;
    slider->setpos(12.345);
    EXPECT_EQ(slider->edit->gettext(), "12.3");
    EXPECT_EQ(changes, 0);
}

class SliderLiteTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        slider = new TsliderLite(form.get());
        slider->setBounds(10, 10, 200, 16);
        slider->onChange = [this](TObject*) { ++changes; };
        slider->onTrack = [this](TObject*) { ++tracks; };
    }
    TsliderLite* slider = nullptr;
    int changes = 0, tracks = 0;
};

TEST_F(SliderLiteTest, ValuesAreClampedAndRoundedToTheStep) {
    slider->step = 0.5;
    struct Case {
        double value, position;
    };
    for (const Case& c : {Case{2.3, 2.5}, Case{2.2, 2.0}, Case{150, 100}, Case{-1, 0}}) {
        slider->setPos(c.value);
        EXPECT_DOUBLE_EQ(slider->getPos(), c.position) << c.value;
    }
    EXPECT_EQ(slider->getX(0), TsliderLite::thumbWidth);
    EXPECT_EQ(slider->getX(100), slider->box.width());
}

TEST_F(SliderLiteTest, ArrowClicksStepAndFireEvenWhenTheValueStays) {
    slider->setPos(100);
    const plat::Rect up = slider->upBox, down = slider->downBox;
    plat::userClick(*slider, (up.left + up.right) / 2, (up.top + up.bottom) / 2);
    EXPECT_DOUBLE_EQ(slider->getPos(), 100);
    EXPECT_EQ(changes, 1);
    plat::userClick(*slider, (down.left + down.right) / 2, (down.top + down.bottom) / 2);
    EXPECT_DOUBLE_EQ(slider->getPos(), 99);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(tracks, 0);
}

TEST_F(SliderLiteTest, ADragTracksEachMoveAndChangesOnceAtRelease) {
    const plat::Rect box = slider->box;
    const int y = (box.top + box.bottom) / 2;
    plat::userMouse(*slider, UserMouse::Press, box.left + 20, y);
    for (const int x : {box.left + 40, box.left + 60, box.right + 50}) plat::userMouse(*slider, UserMouse::Move, x, y);
    EXPECT_EQ(tracks, 3);
    EXPECT_EQ(changes, 0);
    EXPECT_DOUBLE_EQ(slider->getPos(), 100) << "beyond the track counts as its end";
    plat::userMouse(*slider, UserMouse::Release, box.left + 60, y);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tracks, 3);
    EXPECT_FALSE(plat::cursorClip());
    plat::userMouse(*slider, UserMouse::Move, box.left + 10, y);
    EXPECT_EQ(tracks, 3) << "no tracking without a drag";
}

}  // namespace
