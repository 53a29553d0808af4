// The lat/long picker through its editor's fields and box, its layout by format, and its
// full editor opened by a click and closed in the dialog.
#include <gtest/gtest.h>

#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_picklatlong.h"
#include "controls/i_textedit.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_units.h"
#include "platform/testing/native_probe.h"

namespace {

// The picker starts in its low closed form, gp(18) high. Tests write into its editor's fields
// directly and read the angle back; opening the editor in a dialog has a test of its own.
class PickLatLongTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        // The expected texts use a point, so the separator must not depend on the machine's
        // settings.
        os->decimalseparator = u'.';
        pick = new TPickLatLong(form.get());
        pick->setbounds(10, 10, 140, os->gp(18));
    }
    // The field's text replaced in one change, as a paste gives it.
    static void retype(Tedit& edit, const std::string& text) {
        // Replacing the text in one change matters: typed key by key, "95" would first be 9, a
        // valid latitude, and the angle would change before the refusal.
        plat::userFocus(edit);
        edit.selectAll();
        edit.insertText(text);
    }
    TPickLatLong* pick;
};

TEST_F(PickLatLongTest, ANegativeLatitudeTicksSouthAndFillsTheFields) {
    pick->setAngle(-0.5);
    EXPECT_TRUE(pick->minusBox->checked());
    EXPECT_EQ(pick->minusBox->caption(), "South");
    EXPECT_EQ(pick->degEdit->gettext(), "0.500000");
    // Each field shows what the larger one leaves over: 0.5 degrees is 30 minutes with no seconds.
    EXPECT_EQ(pick->minedit->gettext(), "30.00000");
    EXPECT_EQ(pick->secEdit->gettext(), "0.000");
    retype(*pick->minedit, "30.5");
    // 30.5 minutes are 30.5 / 60 = 0.508333 degrees. The ticked box supplies the minus, and the
    // half minute left over shows as 30 seconds.
    EXPECT_NEAR(pick->angle(), -0.508333, 1e-6);
    EXPECT_EQ(pick->degEdit->gettext(), "0.508333");
    EXPECT_EQ(pick->secEdit->gettext(), "30.000");
}

TEST_F(PickLatLongTest, NinetyFiveDegreesIsRefusedOnALatitudeAndTakenOnALongitude) {
    pick->setAngle(1);
    retype(*pick->degEdit, "95");
    // A latitude ends at 90, so the angle keeps its last valid value.
    EXPECT_EQ(pick->angle(), 1);
    pick->setNorthSouth(false);
    EXPECT_EQ(pick->minusBox->caption(), "West");
    retype(*pick->degEdit, "95");
    EXPECT_EQ(pick->angle(), 95);
    EXPECT_EQ(pick->minedit->gettext(), "0.00000");
}

TEST_F(PickLatLongTest, MinusTenTypedWhileTickedGivesTenAndClearsTheBox) {
    pick->setAngle(-3);
    ASSERT_TRUE(pick->minusBox->checked());
    retype(*pick->degEdit, "-10");
    // The typed minus and the ticked box cancel out: minus -10 is 10, and the box then follows the
    // new sign.
    EXPECT_EQ(pick->angle(), 10);
    EXPECT_FALSE(pick->minusBox->checked());
}

TEST_F(PickLatLongTest, OnlyTheMinutesFieldShowsItsInvalidLook) {
    pick->setAngle(2);
    retype(*pick->minedit, "61");
    EXPECT_FALSE(pick->minedit->valid());
    EXPECT_EQ(pick->angle(), 2);
    retype(*pick->secEdit, "75");
    // 75 seconds are refused like 61 minutes, for the angle does not move, but this field does not
    // report itself invalid.
    EXPECT_TRUE(pick->secEdit->valid());
    EXPECT_EQ(pick->angle(), 2);
    retype(*pick->minedit, "15");
    EXPECT_TRUE(pick->minedit->valid());
    // 2 degrees and 15 / 60 give exactly 2.25, so no tolerance is needed.
    EXPECT_EQ(pick->angle(), 2.25);
}

TEST_F(PickLatLongTest, TheHemisphereBoxSignsTheAngle) {
    pick->setAngle(20.25);
    // The hemisphere box is laid out at the editor's full height, so the picker has to grow before
    // the box can be clicked.
    pick->setbounds(10, 10, 140, pick->editorHeight());
    const plat::Rect b = pick->minusBox->boundsRect();
    ASSERT_GT(b.width(), 0);
    plat::userClick(*pick->minusBox, 4, b.height() / 2);
    EXPECT_TRUE(pick->minusBox->checked());
    EXPECT_EQ(pick->angle(), -20.25);
}

TEST_F(PickLatLongTest, Format201HidesTheSecondsAndTheTextFollowsTheFormat) {
    pick->setAngle(12.999999999);
    EXPECT_TRUE(pick->secEdit->visible());
    pick->setFormat(201);
    EXPECT_FALSE(pick->secEdit->visible());
    // The expected text comes from the shared formatter and not from a literal, so the picker must
    // pass on the value and the format unchanged.
    EXPECT_EQ(pick->angleText(), units->NorthSouthStr(12.999999999, 201, 5, true));
}

TEST_F(PickLatLongTest, AClickOpensTheEditorAndItReturnsToItsPlace) {
    pick->setAngle(45);
    int results = 0;
    pick->onResult = [&](TObject* sender) {
        EXPECT_EQ(sender, pick);
        ++results;
    };
    plat::Control* hostedIn = nullptr;
    int hostedHeight = 0;
    whenShown([&] {
        auto* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
        if (!host) return;
        // While the dialog is open the picker itself sits in it, so its parent is noted here and
        // compared later.
        hostedIn = pick->parent();
        hostedHeight = pick->height();
        retype(*pick->degEdit, "46.5");
        // Closing with Cancel does not undo the edit: the angle stays 46.5, and onResult is still
        // called once.
        host->cancel();
    });
    plat::userClick(*pick, 5, 5);
    EXPECT_EQ(hostedHeight, pick->editorHeight());
    EXPECT_NE(hostedIn, form.get());
    EXPECT_EQ(pick->parent(), form.get());
    // The right edge is 10 + 140. The editor's height was for the dialog alone, and the closed
    // height is back.
    EXPECT_EQ(pick->boundsRect(), (plat::Rect{10, 10, 150, 10 + os->gp(18.0)}));
    EXPECT_EQ(results, 1);
    EXPECT_EQ(pick->angle(), 46.5);
}

TEST_F(PickLatLongTest, ADisabledPickerOpensNothing) {
    pick->setEnabled(false);
    int results = 0;
    pick->onResult = [&](TObject*) { ++results; };
    // No callback waits for a dialog here, because none may open.
    plat::userClick(*pick, 5, 5);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(pick->parent(), form.get());
}

}  // namespace
