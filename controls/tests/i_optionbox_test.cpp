// The option box and the hit label: sizes by their captions, selecting by the mouse, the
// margins, double clicks and the rescale message.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/i_hitlabel.h"
#include "controls/i_optionbox.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/testing/native_probe.h"

namespace {

using plat::UserMouse;

// The fixture gives the form one box with three captions. onClick stores the selected index at the
// moment of the event, so clicks holds both the number and the order of the selections a test
// caused.
class OptionBoxTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        box = new ToptionBox(form.get());
        // The 10 by 10 size is not meant to last: adding captions resizes the box, which the first
        // test measures.
        box->setBounds(10, 10, 10, 10);
        for (const char* caption : {"Metres", "Kilometres [km]", "Miles"}) box->add(caption);
        box->onClick = [this](TObject*) { clicks.push_back(box->itemIndex()); };
    }
    // A release over the row's middle.
    void clickRow(int row, plat::MouseButton button = plat::MouseButton::Left) {
        // The rows begin gp(4) below the top edge. With a row height h, row 1 is hit at gp(4) +
        // 1.5 h, half a row away from both neighbours, so rounding cannot move the hit to another
        // row.
        const int y = os->gp(4) + row * box->rowHeight() + box->rowHeight() / 2;
        // The pointer is over the row before the button goes down, as with a real mouse.
        plat::userMouse(*box, UserMouse::Move, 20, y);
        if (button == plat::MouseButton::Left)
            plat::userClick(*box, 20, y);
        else
            plat::userRightClick(*box, 20, y);
    }
    ToptionBox* box = nullptr;
    std::vector<int> clicks;
};

TEST_F(OptionBoxTest, TheBoxIsAsWideAsItsWidestCaptionAndAsHighAsItsRows) {
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, fontman->TextWidth(os->fontname(), os->fontsize(), box->list[i]));
    EXPECT_EQ(box->width(), os->gp(20) + widest);
    // The gp(8) is the gp(4) margin above the rows, which clickRow skips, and the same again below
    // them.
    EXPECT_EQ(box->height(), 3 * box->rowHeight() + os->gp(8));
    EXPECT_EQ(box->getNheight(), box->height() - 1);
}

TEST_F(OptionBoxTest, AReleaseSelectsTheRowUnderTheMouseAndTheMarginsClearIt) {
    clickRow(1);
    // The right button has to select just as the left one does; it accounts for the 2 in the list
    // of clicks.
    clickRow(2, plat::MouseButton::Right);
    EXPECT_EQ(box->itemIndex(), 2);
    plat::userMouse(*box, UserMouse::Move, 20, 1);
    plat::userClick(*box, 20, 1);
    EXPECT_EQ(box->itemIndex(), -1);
    // The last row ends gp(4) above the bottom edge, so two pixels from the end is inside the
    // lower margin.
    const int bottom = box->height() - 2;
    // Without a selection the click in the margin would have nothing to clear. Setting the index
    // in code fires no onClick: the list below has four entries for four mouse clicks.
    box->setIndex(0);
    plat::userClick(*box, 20, bottom);
    EXPECT_EQ(box->itemIndex(), -1);
    EXPECT_EQ(clicks, (std::vector<int>{1, 2, -1, -1})) << "every release clicks";
}

// Pixels of the row in pure blue, the colour of the option under the mouse.
int bluePixels(ToptionBox& box, int row) {
    plat::Bitmap bm(box.width(), box.height());
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    box.renderTo(bm, false);
    const int top = os->gp(4) + row * box.rowHeight();
    int count = 0;
    // Starting at gp(16) leaves the left end of the row out, so a pixel counts only in the
    // caption's part of it.
    for (int y = top; y < top + box.rowHeight(); ++y)
        for (int x = os->gp(16); x < bm.width(); ++x) {
            const int p = bm.pixel(x, y);
            // Red is in the low byte and blue in the third. 0xFF0000 counts, while white fails
            // because its red of 255 is not below 64.
            count += (p & 0xFF) < 64 && ((p >> 8) & 0xFF) < 64 && ((p >> 16) & 0xFF) > 192;
        }
    return count;
}

TEST_F(OptionBoxTest, TheOptionUnderTheMouseIsBlueUntilTheMouseLeaves) {
    const int y = os->gp(4) + box->rowHeight() / 2;
    EXPECT_EQ(bluePixels(*box, 0), 0);
    plat::userMouse(*box, UserMouse::Move, 20, y);
    EXPECT_GT(bluePixels(*box, 0), 0);
    EXPECT_EQ(bluePixels(*box, 2), 0);
    plat::userMouse(*box, UserMouse::Leave);
    EXPECT_EQ(bluePixels(*box, 0), 0);
}

TEST_F(OptionBoxTest, ADoubleClickOnARowSelectsItAndFiresOnlyWhenSet) {
    int doubles = 0;
    const int y = os->gp(4) + box->rowHeight() / 2;
    plat::userMouse(*box, UserMouse::Move, 20, y);
    plat::userMouse(*box, UserMouse::DoubleClick, 20, y);
    // No handler is set yet, so this double click shows that the event may be left empty.
    EXPECT_EQ(doubles, 0);
    box->onDoubleClick = [&](TObject*) {
        ++doubles;
        // The index is checked inside the handler because the row must already be selected when
        // the event fires.
        EXPECT_EQ(box->itemIndex(), 0);
    };
    // The earlier double click may have left row 0 selected, so the selection is moved away first.
    box->setIndex(2);
    plat::userMouse(*box, UserMouse::DoubleClick, 20, y);
    EXPECT_EQ(doubles, 1);
}

TEST_F(OptionBoxTest, TheRescaleMessageChangesTheRowHeightButNotTheSize) {
    const plat::Rect before = box->boundsRect();
    box->Perform(ToptionBox::rescaleMessage, 0, 0);
    EXPECT_EQ(box->rowHeight(), os->gp(2) + os->fontsize());
    // The message leaves the bounds alone, so afterwards the height need not equal three rows plus
    // the margins.
    EXPECT_EQ(box->boundsRect(), before);
}

TEST_F(ControlsFormTest, AHitLabelClicksWithTheHandCursor) {
    auto* label = new ThitLabel(form.get());
    label->setBounds(10, 10, 80, 20);
    label->setcap("12.5 km");
    int clicks = 0;
    label->onClick = [&](TObject*) { ++clicks; };
    plat::userClick(*label, 10, 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(label->cursor(), plat::Cursor::HandPoint);
    EXPECT_EQ(label->caption(), "12.5 km");
}

}  // namespace
