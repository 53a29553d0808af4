// The character picker and the edit-plus that opens it: the characters listed, picks by
// clicking, and the picked character typed into the edit at the caret.
#include <gtest/gtest.h>

#include <memory>

#include "controls/i_button.h"
#include "controls/i_charpick.h"
#include "controls/i_dlg.h"
#include "controls/i_editplus.h"
#include "controls/i_textedit.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_unicode.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/scroll_bar.h"
#include "platform/testing/native_probe.h"

namespace {

using plat::UserMouse;

// The tests drive the character picker both alone on a form and inside the dialog that execute or
// the edit-plus button opens. For a dialog, the action is handed to whenShown before the call that
// opens it, and shownPicker finds the picker while the dialog is up. Mouse presses and releases
// then make the pick, and the test checks the result, the events fired and the text.
class CharPickTest : public ControlsFormTest {
protected:
    static void release(plat::Control& control, int x, int y) {
        plat::userMouse(control, UserMouse::Press, x, y);
        plat::userMouse(control, UserMouse::Release, x, y);
    }
    // The picker of the dialog being shown.
    static TcharPickLt* shownPicker() {
        // The last entry of dlgs is taken as the dialog being shown. An empty list or another kind
        // of dialog or content gives nullptr, so callers test the pointer before using it.
        auto* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
        return host ? dynamic_cast<TcharPickLt*>(host->fwin) : nullptr;
    }
};

TEST_F(CharPickTest, TheListHoldsOnlyCharactersAbove32OfSomeWidth) {
    TcharPickLt picker(nullptr);
    picker.setFont("DejaVu Sans");
    ASSERT_GT(picker.characters().size(), 100u);
    plat::Bitmap bm(10, 10);
    plat::Canvas canvas(bm);
    canvas.setFontName("DejaVu Sans");
    canvas.setFontSize(100);
    for (const char32_t ch : picker.characters()) {
        // ASSERT rather than EXPECT ends the test at the first bad character, so a long list can't
        // flood the output.
        ASSERT_GT(ch, 32u);
        ASSERT_GT(canvas.textWidth(codePointsToUtf8(std::u32string(1, ch))), 0) << static_cast<int>(ch);
    }
}

TEST_F(CharPickTest, AClickPicksTheCharacterUnderItAndPastTheLastPicksNothing) {
    auto* picker = new TcharPickLt(form.get());
    picker->setFont("DejaVu Sans");
    picker->setBounds(0, 0, 400, 400);
    int clicks = 0;
    picker->onClick = [&](TObject*) { ++clicks; };
    ASSERT_GT(picker->columns(), 1);
    // The point is two pixels inside the second column of the second row, hence index columns() +
    // 1: with 10 columns that is item 11, counting from 0.
    release(*picker, picker->columnWidth() + 2, picker->rowHeight() + 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(picker->result, picker->characters()[picker->columns() + 1]) << static_cast<int>(picker->result);

    const int count = static_cast<int>(picker->characters().size());
    // Rounds up, so a part-filled last row counts: 25 characters in 10 columns give (25 + 9) / 10
    // = 3 rows.
    const int rows = (count + picker->columns() - 1) / picker->columns();
    picker->scroll().setPosition(rows);
    // The position is read back because the bar need not end up at the value asked for. With 25
    // characters, 10 columns and position 1, the last row is 2 - 1 = 1 in view, and the click goes
    // one row below it.
    const int lastRow = (count - 1) / picker->columns() - picker->scroll().position();
    // Clears the earlier pick, so that a 0 afterwards shows nothing new was picked.
    picker->result = 0;
    release(*picker, 2, (lastRow + 1) * picker->rowHeight() + 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(picker->result, 0u);
}

TEST_F(CharPickTest, ExecutePicksThroughItsDialog) {
    TcharPickLt picker(nullptr);
    picker.setFont("DejaVu Sans");
    whenShown([&] {
        if (TcharPickLt* shown = shownPicker()) release(*shown, 2, 2);
    });
    EXPECT_TRUE(picker.execute(plat::Rect{50, 50, 70, 70}));
    EXPECT_EQ(picker.result, picker.characters().front());
    EXPECT_EQ(picker.width(), 400);
}

TEST_F(CharPickTest, TheEditPlusTypesThePickedCharacterAtTheCaret) {
    auto* plus = new TeditPlus(form.get());
    plus->setBounds(10, 10, 150, 30);
    plus->setText("ab");
    int changes = 0;
    plus->onChange = [&](TObject*) { ++changes; };
    // Copied out while the dialog is up, so the later checks need not touch its picker. A value
    // still 0 afterwards means no pick was made.
    char32_t picked = 0;
    whenShown([&] {
        if (TcharPickLt* shown = shownPicker()) {
            release(*shown, 2, 2);
            picked = shown->result;
        }
    });
    plat::userFocus(*plus->edit);
    plat::userTypes(*plus->edit, "c");
    // Typing has already raised the count, so it is noted here to show that the pick itself fires
    // onChange as well.
    const int typed = changes;
    plat::userClick(*plus->button, 3, 3);
    ASSERT_NE(picked, 0u);
    EXPECT_EQ(plus->getText(), "abc" + codePointsToUtf8(std::u32string(1, picked)));
    EXPECT_GT(changes, typed);
    EXPECT_EQ(plus->height(), plus->edit->height());
    EXPECT_EQ(plus->button->width(), os->gp(10));
}

TEST_F(CharPickTest, TheEditPlusWithOnFinishFiresNoChange) {
    auto* plus = new TeditPlus(form.get());
    plus->setBounds(10, 10, 150, 30);
    int changes = 0, finishes = 0;
    plus->onChange = [&](TObject*) { ++changes; };
    plus->setText("quiet");
    EXPECT_EQ(changes, 0);
    // From here on the edit has a finish handler, and typing must leave the change count at 0.
    plus->onFinish = [&](TObject*) { ++finishes; };
    plat::userFocus(*plus->edit);
    plat::userTypes(*plus->edit, "x\r");
    EXPECT_EQ(changes, 0);
    // The finish is checked only once the edit has lost the focus. The check for changes has
    // already run by then.
    if (plus->edit->focused()) GTEST_SKIP() << "no window moves the focus here";
    EXPECT_EQ(finishes, 1);
}

}  // namespace
