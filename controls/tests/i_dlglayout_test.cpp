// Where the page-dialog host puts itself and its buttons.
#include <gtest/gtest.h>

#include "controls/i_dlglayout.h"

TEST(DlgLayout, APageIsCentredAtAHalfAndAThirdOfTheScreen) {
    // (1920 - 301) / 2 is 809.5, cut to 809, and (1080 - 300) / 3 is 260. For the oversized page,
    // -201 / 2 gives -100 and -401 / 3 gives -133.
    EXPECT_EQ(centredOnScreen(1920, 1080, 301, 300), (plat::Point{809, 260}));
    // A page larger than the screen: the divisions truncate toward zero.
    EXPECT_EQ(centredOnScreen(800, 600, 1001, 1001), (plat::Point{-100, -133}));
}

TEST(DlgLayout, ANarrowPageIsWidenedToTheLeastWidth) {
    EXPECT_EQ(hostedPageWidth(60, 100), 100);
    EXPECT_EQ(hostedPageWidth(500, 100), 500);
}

TEST(DlgLayout, TheFormIsMovedUpAndLeftIntoTheWorkAreaButNotDown) {
    const plat::Rect area{0, 0, 1000, 700};
    struct Case {
        plat::Rect outer, kept;
    };
    // The form is shifted by what sticks out, keeping its size. In the first case the bottom is
    // 950 - 700 = 250 too low, so the top goes from 650 to 400. In the third the same shift of 200
    // pushes the top to -100.
    for (const Case& c : {
             Case{{100, 650, 400, 950}, {100, 400, 400, 700}},     // below a control near the bottom
             Case{{900, 100, 1200, 400}, {700, 100, 1000, 400}},   // beyond the right edge
             Case{{100, 100, 400, 900}, {100, -100, 400, 700}},    // taller than the area
             Case{{-50, -20, 250, 280}, {-50, -20, 250, 280}},     // left and top are not clamped
         })
        EXPECT_EQ(keptInWorkArea(c.outer, area), c.kept) << c.outer.left << "," << c.outer.top;
}

TEST(DlgLayout, OkSitsAtTheRightAndCancelLeftOfIt) {
    // The fields are whether the button has a caption, whether it is visible, and its width. The
    // three left at their defaults have no caption and end up hidden.
    TrowButton ok{true, true, 60}, cancel{true, true, 70}, no, yes, retry;
    layoutButtonRow(400, 4, ok, cancel, {&no, &yes, &retry});
    EXPECT_EQ(ok.left, 400 - 60 - 4);
    EXPECT_EQ(cancel.left, ok.left - 4 - 70);
    EXPECT_FALSE(no.visible);
    EXPECT_FALSE(yes.visible);
    EXPECT_FALSE(retry.visible);
}

TEST(DlgLayout, WithOkHiddenCancelTakesTheRightEdge) {
    TrowButton ok{true, false, 60}, cancel{true, true, 70}, no, yes, retry;
    layoutButtonRow(400, 4, ok, cancel, {&no, &yes, &retry});
    // The hidden OK takes no room, so Cancel lands at 326.
    EXPECT_EQ(cancel.left, 400 - 70 - 4);
    EXPECT_FALSE(ok.visible);
}

TEST(DlgLayout, CaptionedButtonsLineUpFromTheLeftSkippingTheOthers) {
    TrowButton ok{true, true, 60}, cancel{true, true, 70};
    TrowButton no{true, true, 50}, yes{false, true, 40}, retry{true, true, 45};
    layoutButtonRow(400, 4, ok, cancel, {&no, &yes, &retry});
    EXPECT_EQ(no.left, 4);
    EXPECT_FALSE(yes.visible);
    // yes comes in visible but without a caption, so it is hidden and its 40 is not counted: retry
    // starts at 58.
    EXPECT_EQ(retry.left, 4 + 50 + 4);
    EXPECT_TRUE(retry.visible);
}
