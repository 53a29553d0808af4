// The pop-up hint: wrapping and fitting the text, placing beside a point, picture hints.
#include <gtest/gtest.h>

#include <string>

#include "controls/i_pophint.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/testing/native_probe.h"

namespace {

// Long enough to need more than one line at the wrap width, and with single spaces only, so that
// joining the lines with a space can give it back.
const std::string kLong =
    "A long hint that goes on about the layer under the pointer and the style it is drawn in, well past one line";

}  // namespace

using PopHintTest = ControlsTest;

TEST_F(PopHintTest, AShortTextGivesAHintAMarginWiderThanTheText) {
    TPopHint hint;
    hint.show(100, 100, "Zoom", nullptr);
    EXPECT_TRUE(hint.visible());
    EXPECT_EQ(hint.caption, "Zoom");
    ASSERT_EQ(hint.lab.lines.size(), 1u);
    // The gp(8) is a gp(4) margin on the left, where the label starts, and as much on the right.
    EXPECT_EQ(hint.width(), os->gp(8) + hint.lab.bounds.width());
    EXPECT_EQ(hint.height(), os->gp(3) + hint.lab.bounds.height());
    EXPECT_EQ(hint.lab.bounds.left, os->gp(4));
    EXPECT_EQ(hint.boundsRect().left, 100);
    EXPECT_EQ(hint.boundsRect().top, 100);
}

TEST_F(PopHintTest, ALongTextWrapsAtTheWrapWidthAndGrowsInHeight) {
    TPopHint hint;
    hint.show(10, 10, "Zoom", nullptr);
    const int oneLine = hint.height();
    hint.show(10, 10, kLong, nullptr);
    EXPECT_GT(hint.lab.lines.size(), 1u);
    EXPECT_LE(hint.lab.bounds.width(), os->gp(240));
    // The text must also fill more than half the wrap width, which rules out lines broken far too
    // early.
    EXPECT_GT(hint.lab.bounds.width(), os->gp(240) / 2);
    EXPECT_GT(hint.height(), oneLine);
    std::string joined;
    // A break takes the place of one space. Putting it back must restore the text, so no word is
    // lost, doubled or cut.
    for (const std::string& line : hint.lab.lines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, kLong);
}

TEST_F(PopHintTest, NearTheRightAndBottomEdgesTheHintFlipsLeftAndUp) {
    const plat::Rect screen = plat::screenRect();
    TPopHint hint;
    // Just 100 pixels remain to the right of the point and 5 below it, so the hint cannot open in
    // its normal direction.
    const int x = screen.width() - 100, y = screen.height() - 5;
    hint.show(x, y, kLong, nullptr);
    // The flip is needed only if the hint is wider than the room left, so this has to hold before
    // the edges mean anything.
    ASSERT_GT(hint.width(), 100);
    EXPECT_EQ(hint.boundsRect().right, x);
    EXPECT_EQ(hint.boundsRect().bottom, y);
}

TEST_F(PopHintTest, TheSameCaptionDoesNotMoveTheHint) {
    TPopHint hint;
    hint.show(100, 100, "Zoom", nullptr);
    hint.show(300, 200, "Zoom", nullptr);
    // The second call asked for 300, 200 but was ignored as a whole, since the caption was the one
    // already shown.
    EXPECT_EQ(hint.boundsRect().left, 100);
    EXPECT_EQ(hint.boundsRect().top, 100);
}

TEST_F(PopHintTest, FollowingAPointRefitsANewCaptionAndMovesThere) {
    plat::Form owner;
    owner.setBounds(20, 30, 300, 200);
    TPopHint hint;
    // This overload takes the point in the owner's client coordinates and converts it to the
    // screen, and it turns the border on.
    hint.show(owner, 10, 10, "Zoom");
    EXPECT_TRUE(hint.withborder);
    const int narrow = hint.width();
    // A new caption makes the hint measure itself again and move, unlike a repeated one.
    hint.show(owner, 50, 60, "Zoom to the whole map");
    EXPECT_GT(hint.width(), narrow);
    const plat::Point p = owner.clientToScreen({50, 60});
    EXPECT_EQ(hint.boundsRect().left, p.x);
    EXPECT_EQ(hint.boundsRect().top, p.y);
    // An empty caption is the way to take the hint away while following a point.
    hint.show(owner, 50, 60, "");
    EXPECT_FALSE(hint.visible());
    EXPECT_TRUE(hint.caption.empty());
}

TEST_F(PopHintTest, HidingForgetsTheTextAndTheMouseOption) {
    TPopHint hint;
    hint.show(100, 100, "Zoom", nullptr);
    hint.closeOnMouse = true;
    hint.hide();
    EXPECT_FALSE(hint.visible());
    // Once the caption is gone, a later "Zoom" differs from the stored text and is not taken for a
    // repeat.
    EXPECT_TRUE(hint.caption.empty());
    EXPECT_TRUE(hint.lab.text.empty());
    EXPECT_FALSE(hint.closeOnMouse);
}

TEST_F(PopHintTest, OpacityIsAPercentOfFullAlpha) {
    TPopHint hint;
    // The alpha is the percentage of 255, rounded: 60 gives 153, and 50 gives 127.5, which becomes
    // 128.
    for (const auto& [opacity, alpha] : {std::pair{60, 153}, std::pair{100, 255}, std::pair{0, 0}, std::pair{50, 128}}) {
        hint.setOpacity(opacity);
        EXPECT_EQ(hint.alpha(), alpha) << opacity;
    }
}

TEST_F(PopHintTest, APictureHintTakesThePictureSizeAndItsCaptionBelow) {
    TPopHint hint;
    const plat::Bitmap empty(0, 0);
    // A picture without pixels is treated like no picture at all: the hint stays hidden even
    // though a caption is given.
    hint.showBelow(10, 10, &empty, "nothing");
    hint.showBelow(10, 10, nullptr, "nothing");
    EXPECT_FALSE(hint.visible());

    const plat::Bitmap picture(120, 80);
    hint.showBelow(40, 50, &picture, "");
    EXPECT_TRUE(hint.visible());
    // Without a caption the hint is exactly the picture: 40 + 120 = 160 and 50 + 80 = 130, with no
    // margin.
    EXPECT_EQ(hint.boundsRect(), (plat::Rect{40, 50, 160, 130}));
    EXPECT_FALSE(hint.lab.visible);
    hint.showBelow(40, 50, &picture, "Aerial photograph");
    EXPECT_TRUE(hint.lab.visible);
    EXPECT_EQ(hint.lab.bounds.top, 80 + os->gp(1));
    // The caption is fitted to the picture's width less gp(4), so a long one wraps and makes the
    // hint higher, not wider.
    EXPECT_EQ(hint.lab.bounds.width(), 120 - os->gp(4));
    EXPECT_EQ(hint.height(), 80 + hint.lab.bounds.height() + os->gp(3));
}

TEST_F(PopHintTest, APictureBesideTheTextWidensAndLengthensTheHint) {
    TPopHint hint;
    const plat::Bitmap picture(64, 90);
    hint.show(100, 100, "Zoom", &picture);
    EXPECT_EQ(hint.lab.bounds.left, 64 + os->gp(8));
    // From left to right this is a gp(4) margin, the picture, a gp(4) gap, the label and a gp(4)
    // margin.
    EXPECT_EQ(hint.width(), os->gp(8) + hint.lab.bounds.width() + 64 + os->gp(4));
    // The picture is higher than one line of text, so it decides the height.
    EXPECT_EQ(hint.height(), 90 + os->gp(8));
    EXPECT_EQ(hint.boundsRect().left, 100);
}

TEST_F(PopHintTest, WithCloseOnMouseAnyMoveOverTheHintHidesIt) {
    TPopHint hint;
    hint.show(100, 100, "Zoom", nullptr);
    // The option is off at first, so a move over the hint must not close it.
    plat::userMouse(hint, plat::UserMouse::Move, 2, 2);
    EXPECT_TRUE(hint.visible());
    hint.closeOnMouse = true;
    plat::userMouse(hint, plat::UserMouse::Move, 3, 3);
    EXPECT_FALSE(hint.visible());
}

TEST_F(PopHintTest, LeavingAClickablePictureHintHidesItAndForgetsThePicture) {
    TPopHint hint;
    const plat::Bitmap picture(40, 30);
    hint.showBelow(10, 10, &picture, "");
    plat::userMouse(hint, plat::UserMouse::Leave);
    EXPECT_TRUE(hint.visible());  // not clickable: the owner gave it no press handler
    // The handler does nothing: having one is what makes the hint clickable, and so hidden when
    // the mouse leaves.
    hint.onMouseDown = [](TObject*, plat::MouseButton, plat::ShiftState, int, int) {};
    plat::userMouse(hint, plat::UserMouse::Leave);
    EXPECT_FALSE(hint.visible());
    // The pointer to the picture is dropped along with the hint, so nothing refers to the caller's
    // bitmap afterwards.
    EXPECT_EQ(hint.bm, nullptr);
}
