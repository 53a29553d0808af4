// The navigation buttons panel editor's rules: enabling by mode and current button, corners,
// list texts, the typed page size and the page's layout.
#include "manager/p_buttonEditRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ButtonEditRules, EnablingFollowsModeCurrentButtonAndAddress) {
    struct Case {
        bool buttonsMode;
        int current, count;
        bool hasAddress;
        TbuttonEditEnabled expected;
    };
    // Each expected set is built from a simpler one, so only the differences are spelled out. This
    // is buttons mode with no current button. Whole sets are compared, so a control enabled beyond
    // those named here fails the case too.
    TbuttonEditEnabled none;
    none.list = none.title = none.location = none.add = none.colour = true;
    TbuttonEditEnabled middle = none;
    middle.remove = middle.file = middle.caption = middle.up = middle.down = true;
    // A first button cannot go up and a last one cannot go down. The only button is both, so it
    // loses both arrows.
    TbuttonEditEnabled first = middle, last = middle, only = middle;
    first.up = false;
    last.down = false;
    only.up = only.down = false;
    TbuttonEditEnabled page;
    page.choosePage = true;
    // In page mode the size can be edited only once there is an address. The arrows still follow
    // the current button there, as for button 1 of 3.
    TbuttonEditEnabled pageWithAddress = page;
    pageWithAddress.size = true;
    TbuttonEditEnabled pageArrows = pageWithAddress;
    pageArrows.up = pageArrows.down = true;
    // Index 3 of 3 is past the end and counts as no current button, just as -1 does. The case of
    // button 2 of 3 has an address as well, which makes no difference in buttons mode.
    const Case cases[] = {
        {true, -1, 3, false, none},         {true, 1, 3, false, middle},     {true, 0, 3, false, first},
        {true, 2, 3, true, last},           {true, 0, 1, false, only},       {true, 3, 3, false, none},
        {false, -1, 3, false, page},        {false, -1, 0, true, pageWithAddress},
        {false, 1, 3, true, pageArrows},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TbuttonEditRules::enabling(c.buttonsMode, c.current, c.count, c.hasAddress), c.expected)
            << c.buttonsMode << " " << c.current << "/" << c.count << " " << c.hasAddress;
}

TEST(ButtonEditRules, CornersAreTheListsOrderAndOthersSelectNothing) {
    EXPECT_EQ(TbuttonEditRules::cornerIndex("top left"), 0);
    EXPECT_EQ(TbuttonEditRules::cornerIndex("bottom right"), 3);
    // The match is exact in case, and a text that is not a corner gives -1, so the combo box
    // selects nothing.
    EXPECT_EQ(TbuttonEditRules::cornerIndex("Bottom right"), -1);
    EXPECT_EQ(TbuttonEditRules::cornerIndex("middle"), -1);
    EXPECT_STREQ(TbuttonEditRules::corners[TbuttonEditRules::cornerIndex("top right")], "top right");
}

TEST(ButtonEditRules, AListItemShowsTheCommandsFileNameOnly) {
    EXPECT_EQ(TbuttonEditRules::commandText("/maps/tours/next.geo"), "next.geo");
    // Both kinds of slash end a folder name, so paths written on either platform are cut. A
    // command without a slash is shown whole.
    EXPECT_EQ(TbuttonEditRules::commandText("C:\\maps\\next.geo"), "next.geo");
    EXPECT_EQ(TbuttonEditRules::commandText("command=zoom,scale=1000"), "command=zoom,scale=1000");
    EXPECT_EQ(TbuttonEditRules::commandText(""), "");
}

TEST(ButtonEditRules, APageSizeNeedsTwoWholeNumbersOfAtLeastAHundred) {
    struct Case {
        const char *width, *height;
        bool taken;
    };
    // 100 itself is accepted and blanks around a number are ignored. A fraction, a sign, a word or
    // an empty text is refused, and so is 99999999999, which does not fit a 32-bit int and must
    // not wrap into some accepted size.
    const Case cases[] = {{"300", "200", true}, {" 100 ", "100", true}, {"99", "200", false}, {"300", "", false},
                          {"300.5", "200", false}, {"wide", "200", false}, {"300", "-400", false},
                          {"99999999999", "200", false}};
    for (const Case& c : cases) {
        // 7 is a marker no accepted size can equal, so finding it afterwards shows that a refused
        // size left the width untouched.
        int w = 7, h = 7;
        EXPECT_EQ(TbuttonEditRules::pageSize(c.width, c.height, w, h), c.taken) << c.width << " x " << c.height;
        if (!c.taken) {
            EXPECT_EQ(w, 7);
        }
    }
    int w = 0, h = 0;
    ASSERT_TRUE(TbuttonEditRules::pageSize("320", "240", w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
}

TEST(ButtonEditRules, TheLayoutStacksTheControlsAsDescribed) {
    // The last argument scales the measures; returning them unchanged lets the figures below be
    // read as plain pixels. Rows are 20 high with gaps of 4, so the size fields start at 64 and
    // 88. Wide fields end at 396, which is the width of 400 less 4.
    const TbuttonEditLayout l = TbuttonEditRules::layout(400, 450, 70, 80, 50, 50, [](int v) { return v; });
    EXPECT_EQ(l.htmlBox.left, 8);
    EXPECT_EQ(l.htmlBox.top, 4);
    EXPECT_EQ(l.htmlBut.top, 24);
    EXPECT_EQ(l.widedit, (plat::Rect{102, 64, 162, 84}));
    EXPECT_EQ(l.heiedit.top, 88);
    EXPECT_EQ(l.scrollBox.top, 112);
    EXPECT_EQ(l.butBox.top, 140);
    EXPECT_EQ(l.titleEdit, (plat::Rect{102, 160, 396, 180}));
    EXPECT_EQ(l.colourBut.top, 184);
    EXPECT_EQ(l.locBox, (plat::Rect{102, 208, 396, 228}));
    EXPECT_EQ(l.listBox, (plat::Rect{8, 248, 392, 328}));
    EXPECT_EQ(l.addBut, (plat::Rect{8, 332, 78, 352}));
    // The row of buttons is laid from the left with gaps of 4: add runs from 8 to 78, being 70
    // wide, up starts at 82, down at 106 and delete at 130.
    EXPECT_EQ(l.upBut, (plat::Rect{82, 332, 102, 352}));
    EXPECT_EQ(l.downBut, (plat::Rect{106, 332, 126, 352}));
    EXPECT_EQ(l.delBut.left, 130);
    EXPECT_EQ(l.nameedit, (plat::Rect{106, 356, 396, 376}));
    EXPECT_EQ(l.fileBut.top, 380);
    EXPECT_EQ(l.importBut, (plat::Rect{4, 428, 54, 448}));
    EXPECT_EQ(l.exportBut.left, 58);
}

}  // namespace
