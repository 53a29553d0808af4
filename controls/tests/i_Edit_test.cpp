// The library's shared state and the owned control base.
#include <gtest/gtest.h>

#include <memory>

#include "controls/i_Edit.h"
#include "controls/i_waitstate.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/form.h"

using EditState = ControlsTest;

TEST_F(EditState, TheGlobalsStartWithTheirValues) {
    EXPECT_EQ(varColour, 10537215);
    EXPECT_EQ(dlgColour, Tos::FadeColour(15386796, 0xFFFFFF, 70));
    EXPECT_EQ(briefMessageTime, 1000);
    EXPECT_EQ(defaultMagnify, 1.0);
    EXPECT_FALSE(UseWindowsFilePicker);
    EXPECT_FALSE(showDocumentsFolder);
    EXPECT_FALSE(menuOpen);
    EXPECT_FALSE(livelayerpresent);
    // The first waitMan call makes the manager, so null here also shows that none is left over
    // from an earlier test.
    EXPECT_EQ(fwaitman, nullptr);
    EXPECT_EQ(sharedBM, nullptr);
    EXPECT_TRUE(dlgs.empty());
}

TEST_F(EditState, RemovingADialogTakesItsLastEntry) {
    TObject a, b;
    addDlg(&a);
    addDlg(&b);
    addDlg(&a);
    // The list is a, b, a at this point. Taking the first entry would leave b, a; the checks below
    // expect a, b, so the third must go.
    removeDlg(&a);
    ASSERT_EQ(dlgs.size(), 2u);
    EXPECT_EQ(dlgs[0].dlg, &a);
    EXPECT_EQ(dlgs[1].dlg, &b);
    removeDlg(&b);
    // The second removal finds no entry for b and must leave the one for a alone.
    removeDlg(&b);
    ASSERT_EQ(dlgs.size(), 1u);
    EXPECT_EQ(dlgs[0].tag, 0);
}

TEST_F(EditState, AnOwnedControlIsParentedOnlyByAWindowedOwner) {
    plat::Form form;
    auto* owned = new TownedControl(&form);
    EXPECT_EQ(owned->parent(), &form);

    // Neither an owner that is no windowed control nor a null owner gives a parent; both controls
    // can live on the stack.
    TObject notWindowed;
    TownedControl loose(&notWindowed);
    EXPECT_EQ(loose.parent(), nullptr);
    TownedControl none(nullptr);
    EXPECT_EQ(none.parent(), nullptr);
    // The extra argument turns the parenting off although the owner is a form.
    TownedControl unparented(&form, TownedControl::Unparented{});
    EXPECT_EQ(unparented.parent(), nullptr);
}

TEST_F(EditState, EachCursorFlagClearsTheOther) {
    TownedControl c(nullptr);
    c.setWait(true);
    EXPECT_EQ(c.cursor(), plat::Cursor::Wait);
    c.setHandpoint(true);
    EXPECT_EQ(c.cursor(), plat::Cursor::HandPoint);
    EXPECT_FALSE(c.wait());
    // Wait is already off here, yet clearing it also drops the hand-point flag and returns the
    // cursor to the default.
    c.setWait(false);
    EXPECT_EQ(c.cursor(), plat::Cursor::Default);
    EXPECT_FALSE(c.handpoint());
}
