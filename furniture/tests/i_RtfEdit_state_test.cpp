// The rich-text editor's decisions: the size list, typed sizes, line spacing and the layout
// of its tools with the special-character panel open and closed.
#include "furniture/i_RtfEdit_state.h"

#include <gtest/gtest.h>

namespace {

TEST(RtfEditState, SizesAreShownInPointsWithTwelveFirst) {
    const std::vector<int> expected{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 24, 28, 32, 36, 48, 60, 72, 96};
    EXPECT_EQ(TRtfEditState::sizes(), expected);
    // firstSize is an index into the list, not a size: counting from 0, entry 7 is 12. Sizes added
    // before it would shift the default.
    EXPECT_EQ(TRtfEditState::sizes()[TRtfEditState::firstSize], 12);
    EXPECT_EQ(TRtfEditState::sizeCaption(12), "12 pt");
}

TEST(RtfEditState, TypedSizesKeepDigitsCommasAndPoints) {
    struct Case {
        const char* typed;
        int points;
        bool applies;
    };
    // Everything but digits, commas and points is dropped, so x1y8 reads as 18. A comma works as a
    // decimal point, and 12.5 gives 12 while 13.5 gives 14, as rounding halves to the even number
    // does. A number too large gives 0, the same as no number. Sizes below 5 are parsed but not
    // applied.
    const Case cases[] = {
        {"14 pt", 14, true}, {"14", 14, true},   {"3", 3, false},    {"4 pt", 4, false}, {"5", 5, true},
        {"12,5", 12, true},  {"13.5 pt", 14, true}, {"pt", 0, false}, {"", 0, false},    {"x1y8", 18, true},
        {"99999999999", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRtfEditState::sizeOfText(c.typed), c.points) << c.typed;
        EXPECT_EQ(TRtfEditState::applies(TRtfEditState::sizeOfText(c.typed)), c.applies) << c.typed;
    }
}

TEST(RtfEditState, SpacingIsExactlyTwentyTwipsAPointAndAQuarterBefore) {
    // Line height is 20 twips a point and the space before is a quarter of that: 12 gives 240 and
    // 60, 7 gives 140 and 35. The third value, the space after, stays 0.
    EXPECT_EQ(TRtfEditState::spacingFor(12), (TRtfSpacing{240, 60, 0}));
    EXPECT_EQ(TRtfEditState::spacingFor(7), (TRtfSpacing{140, 35, 0}));
    EXPECT_EQ(TRtfEditState::spacingFor(5), (TRtfSpacing{100, 25, 0}));  // 100 / 4
    EXPECT_EQ(TRtfEditState::spacingFor(9), (TRtfSpacing{180, 45, 0}));
    EXPECT_EQ(TRtfEditState::spacingFor(11), (TRtfSpacing{220, 55, 0}));
}

// The first two values are the control's width and height: the editor ends at 600 on the right and
// at 400 less 24 below.
const TRtfEditMeasures kControl{600, 400, 70, 22, 24, 80, 100, 100};
// The identity stands in for the scaling function, so the fixed distances of the layout can be
// checked as plain numbers.
int unscaled(int d) { return d; }

TEST(RtfEditState, LayoutKeepsTheGivenDistances) {
    TRtfEditState state;
    const TRtfEditBoxes b = state.layOut(kControl, unscaled);
    EXPECT_EQ(b.fontPick, (plat::Rect{82, 0, 332, 22}));  // column 78, at most 250 wide
    EXPECT_EQ(b.sizeBox.left, 78 + 40);
    EXPECT_EQ(b.sizeBox.width(), 50);
    EXPECT_EQ(b.sizeBox.top, 22 + 6);
    EXPECT_EQ(b.colour.left, b.sizeBox.left + 70);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.checks[i].top, 14 * i);
    for (int i = 0; i < 3; ++i) {
        // The three boxes share the 78 pixel column less 12 for gaps: 66 / 3 is 22 each.
        EXPECT_EQ(b.justify[i].width(), (78 - 12) / 3);
        EXPECT_EQ(b.justify[i].top, 44);
        EXPECT_EQ(b.justify[i].bottom, b.editor.top - 4);
    }
    EXPECT_LT(b.justify[0].right, b.justify[1].left);
    EXPECT_EQ(b.editor.left, 0);
    EXPECT_EQ(b.editor.right, 600);
    EXPECT_EQ(b.editor.bottom, 400 - 24);
    // The editor ends at 376, so the button row starts 2 below it. The export button follows the
    // import button's 100 pixels after a gap of 4.
    EXPECT_EQ(b.importButton, (plat::Rect{0, 378, 100, 398}));
    EXPECT_EQ(b.exportButton.left, 104);
    EXPECT_FALSE(b.charPickerShown);
    EXPECT_STREQ(state.specialHint(), "Show special characters");
}

TEST(RtfEditState, ThePanelTakesTheLowerHalfAndClosingGivesTheHeightBack) {
    TRtfEditState state;
    const TRtfEditBoxes closed = state.layOut(kControl, unscaled);
    state.panelOpen = true;
    const TRtfEditBoxes open = state.layOut(kControl, unscaled);
    EXPECT_TRUE(open.charPickerShown);
    EXPECT_EQ(open.editor.top, closed.editor.top);
    EXPECT_EQ(open.charPicker.top, open.editor.bottom);
    EXPECT_EQ(open.charPicker.bottom, closed.editor.bottom);
    // An odd height cannot be halved evenly, so the two parts may differ by one pixel.
    EXPECT_NEAR(open.editor.height(), open.charPicker.height(), 1);
    EXPECT_STREQ(state.specialHint(), "Hide special characters");
    state.panelOpen = false;
    // The boxes are worked out afresh from panelOpen on each call, so an earlier open layout
    // leaves no trace in a later closed one.
    EXPECT_EQ(state.layOut(kControl, unscaled).editor, closed.editor);
}

TEST(RtfEditState, NarrowControlsAndScalingKeepBoxesInside) {
    TRtfEditState state;
    // At 60 by 30 the font picker's left edge of 82 lies beyond the control and the editor's
    // bottom, 30 less 24, lies above its tools. Sizes must stop at 0 there and not turn negative.
    const TRtfEditBoxes small = state.layOut({60, 30, 70, 22, 24, 80, 100, 100}, unscaled);
    EXPECT_GE(small.fontPick.width(), 0);
    EXPECT_GE(small.editor.height(), 0);
    // Only the fixed distances pass through the function: the size box grows from 50 to 100 and
    // the justification boxes move from 44 to 88.
    const TRtfEditBoxes doubled = state.layOut(kControl, [](int d) { return 2 * d; });
    EXPECT_EQ(doubled.sizeBox.width(), 100);
    EXPECT_EQ(doubled.justify[0].top, 88);
}

TEST(RtfEditState, JustifyBoxesAreFoundUnderThePoint) {
    const TRtfEditBoxes b = TRtfEditState().layOut(kControl, unscaled);
    for (int i = 0; i < 3; ++i) {
        const plat::Rect& r = b.justify[i];
        // The middle of each box must give back its own index, and a point in none of the three
        // gives -1.
        EXPECT_EQ(TRtfEditState::justifyAt(b, (r.left + r.right) / 2, (r.top + r.bottom) / 2), i);
    }
    EXPECT_EQ(TRtfEditState::justifyAt(b, 300, 200), -1);
}

}  // namespace
