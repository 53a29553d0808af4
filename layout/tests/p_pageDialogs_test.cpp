// The image size page, the orientation dialog and the item pages driven through their
// controls: what each shows, what typing, ticking and clicking write, and how OK and Cancel
// end the modal ones.
#include <gtest/gtest.h>

#include <memory>

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_dlg.h"
#include "controls/i_button.h"
#include "controls/i_fontpickex.h"
#include "controls/i_slider.h"
#include "controls/i_textedit.h"
#include "furniture/i_Collar.h"
#include "furniture/i_legdata.h"
#include "layout/p_imagePage.h"
#include "layout/p_marginTextPage.h"
#include "layout/p_northDlg.h"
#include "layout/p_panelPage.h"
#include "layout/p_sizePages.h"
#include "layout/tests/page_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"

namespace {

// Drives the pages and dialogs by simulated clicks and typing. A modal dialog holds the test
// inside execute, so the test first hands whenShown a function that works the controls and presses
// OK or Cancel; what it sees is kept in local variables and checked after execute returns. The
// item pages are not modal: onForm puts them on the fixture's form, setSelected ties them to an
// item, and their edits write straight into it.
void press(plat::Control& button) { plat::userClick(button, 3, 3); }

// Replaces the edit's text as the user would: emptied, then typed.
void retype(Tedit& edit, const std::string& text) {
    // Without emptying, the typed characters would join the old text; the focus then puts the keys
    // into this edit.
    edit.settext("");
    plat::userFocus(edit);
    plat::userTypes(edit, text);
}

class PageDialogsTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        units->PaperUnits = 4;  // millimetres
        // Two decimals make a length of 60 show as "60.00", which the tests compare as text.
        units->PaperDecplaces = 2;
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 500, 450);
        form->show();
    }
    void TearDown() override {
        // The form and the pages on it go first, while the page items they were given still exist.
        form.reset();
        units->clear();
        finalizeEdit();
        PageFixture::TearDown();
    }
    // Left 20, top 30, width 60, height 40: the size tests count on these figures.
    TpageItem& add(int type) { return *page->getItem(page->add(type, 20, 30, 60, 40)); }
    template <class Page>
    Page& onForm() {
        // Nothing here deletes the page; it belongs to the form it is made on, so the reference is
        // good until the form is reset.
        auto* p = new Page(form.get());
        p->setBounds(0, 0, 450, 400);
        return *p;
    }
    std::unique_ptr<plat::Form> form;
};

// --- the image size page ---

TEST_F(PageDialogsTest, TheImagePageSizesTheTargetFromTheTypedWidth) {
    plat::Bitmap source;
    source.setPixelFormat(plat::PixelFormat::pf24bit);
    source.setSize(1000, 500);
    TimagePage imagePage;
    EXPECT_FALSE(imagePage.execute());  // no source: nothing shown
    imagePage.setSourcebm(&source);
    int drawnWidth = 0, drawnHeight = 0, pageHeight = 0, shownWidth = 0;
    imagePage.onDraw = [&](plat::Bitmap& target) {
        drawnWidth = target.width();
        drawnHeight = target.height();
    };
    whenShown([&] {
        pageHeight = imagePage.height();
        shownWidth = imagePage.size.wid;
        // Only 2000 is taken. The 50 and the text that is no number are typed after it and leave
        // the width as it was.
        for (const char* text : {"2000", "50", "abc"}) retype(*imagePage.widedit, text);
        press(*imagePage.dlg->okbut);
    });
    ASSERT_TRUE(imagePage.execute());
    EXPECT_EQ(pageHeight, 216);  // the 200-pixel thumbnail and 16
    EXPECT_EQ(shownWidth, 1000);
    // 2000 by 1000 pixels at 3 bytes each are 6,000,000 bytes, and divided by 1,048,576 that is
    // 5.72.
    EXPECT_EQ(imagePage.size.megabytes(), "5.72");
    ASSERT_NE(imagePage.targetbm(), nullptr);
    EXPECT_EQ(imagePage.targetbm()->width(), 2000);
    // The height follows the source's proportions: 500 / 1000 of the new width.
    EXPECT_EQ(imagePage.targetbm()->height(), 1000);
    // onDraw is handed the target at its final size, so the drawing can rely on the bitmap's
    // dimensions.
    EXPECT_EQ(drawnWidth, 2000);
    EXPECT_EQ(drawnHeight, 1000);
}

TEST_F(PageDialogsTest, CancelOnTheImagePageMakesNoTarget) {
    plat::Bitmap source;
    source.setSize(300, 200);
    TimagePage imagePage;
    imagePage.setSourcebm(&source);
    bool drawn = false;
    imagePage.onDraw = [&](plat::Bitmap&) { drawn = true; };
    whenShown([&] {
        retype(*imagePage.widedit, "600");
        press(*imagePage.dlg->cancelBut);
    });
    EXPECT_FALSE(imagePage.execute());
    // A valid width was typed before Cancel, yet no target is made and onDraw is not called.
    EXPECT_EQ(imagePage.targetbm(), nullptr);
    EXPECT_FALSE(drawn);
}

// --- the orientation dialog ---

TEST_F(PageDialogsTest, TheDialShowsAndTakesTheOrientation) {
    TnorthDlg north;
    north.setNorth(540);
    EXPECT_DOUBLE_EQ(north.aEdit->getpos(), 180);
    // The slider shows 540 as 180, but merely showing it does not rewrite the stored orientation.
    EXPECT_DOUBLE_EQ(north.getnorth(), 540);
    double afterSlider = 0, afterLeft = 0, afterCentre = 0, afterOutside = 0;
    whenShown([&] {
        // Typing goes through the slider's rule, which gives 0 to 359, so -90 is stored as 270. A
        // click to the left stores -90 itself; both are the same direction.
        retype(*north.aEdit->edit, "-90");
        afterSlider = north.getnorth();
        const TdialGeometry& g = north.dial;
        plat::userClick(north, g.cx - g.radius / 2, g.cy);
        afterLeft = north.getnorth();
        // About 7 pixels from the centre, this is inside the 20-pixel zone that means 0.
        plat::userClick(north, g.cx + 5, g.cy - 5);
        afterCentre = north.getnorth();
        // The orientation is first moved away from 0, so that the click in the corner can be seen
        // to change nothing.
        plat::userClick(north, g.cx - 60, g.cy);
        plat::userClick(north, 1, north.height() - 1);  // a corner, outside the circle
        afterOutside = north.getnorth();
        press(*north.dlg->okbut);
    });
    ASSERT_TRUE(north.execute(40, 60));
    EXPECT_DOUBLE_EQ(afterSlider, 270);
    EXPECT_DOUBLE_EQ(afterLeft, -90);
    EXPECT_DOUBLE_EQ(afterCentre, 0);
    EXPECT_DOUBLE_EQ(afterOutside, -90);
    // The slider has followed the clicks on the dial, not just its own edit.
    EXPECT_DOUBLE_EQ(north.aEdit->getpos(), -90);
}

TEST_F(PageDialogsTest, CancelOnTheDialAnswersFalse) {
    TnorthDlg north;
    north.setNorth(30);
    whenShown([&] { press(*north.dlg->cancelBut); });
    EXPECT_FALSE(north.execute(0, 0));
}

// --- the custom page size ---

TEST_F(PageDialogsTest, TheCustomPageSizeTakesPositiveSizesOnOk) {
    Tbutton& button = *new Tbutton(form.get());
    button.setBounds(10, 10, 80, 20);
    // Both endings are run with the same typing, so that only the button differs.
    for (const bool ok : {true, false}) {
        TpagePage custom(nullptr);
        custom.setWidthmm(210);
        custom.setHeightmm(297);
        std::string shown;
        whenShown([&] {
            shown = custom.widE->gettext();
            retype(*custom.widE, "300");
            retype(*custom.heiE, "-2");
            press(ok ? *custom.dlg->okbut : *custom.dlg->cancelBut);
        });
        EXPECT_EQ(custom.execute(button), ok);
        EXPECT_EQ(shown, "210.00");
        // The typed width is in the object after Cancel as well; the answer of execute is what
        // tells the two endings apart, so a caller has to look at it first.
        EXPECT_DOUBLE_EQ(custom.widthmm(), 300);
        EXPECT_DOUBLE_EQ(custom.heightmm(), 297);  // -2 is ignored
    }
}

// --- "Size and position" ---

TEST_F(PageDialogsTest, TheSizePageWritesTypedLengthsAndCentring) {
    TpageItem& item = add(TpageItem::blank);
    auto& sizes = onForm<TsizePage>();
    sizes.setSelected(&item);
    EXPECT_EQ(sizes.widthE->gettext(), "60.00");
    // A blank item has no automatic or maximum height, so those controls are hidden and not just
    // disabled.
    EXPECT_FALSE(sizes.autoBox->visible());
    EXPECT_FALSE(sizes.fixedE->visible());
    // A negative length is stored as typed, whereas text that is no number leaves the old value.
    retype(*sizes.widthE, "-5");
    EXPECT_DOUBLE_EQ(item.widthmm, -5);
    retype(*sizes.topE, "x");
    EXPECT_DOUBLE_EQ(item.topmm, 30);
    plat::userClick(*sizes.Hbox, 4, 4);
    EXPECT_TRUE(item.centredH);
    // Centring across closes only the left edit. The stored left position is kept, as the last
    // check shows.
    EXPECT_FALSE(sizes.leftE->getenabled());
    EXPECT_TRUE(sizes.topE->getenabled());
    EXPECT_DOUBLE_EQ(item.leftmm, 20);
}

TEST_F(PageDialogsTest, ALegendsMaximumHeightBoxesFollowItsAutomaticHeight) {
    TpageItem& legend = add(TpageItem::legend);
    legend.legData->autoHeight = true;
    legend.legData->maxHeightMM = 30;
    auto& sizes = onForm<TsizePage>();
    sizes.setSelected(&legend);
    EXPECT_TRUE(sizes.autoBox->visible());
    EXPECT_TRUE(sizes.autoBox->checked());
    // A maximum above zero is what ticks the box; while it is ticked the maximum can be edited and
    // the ordinary height cannot.
    EXPECT_TRUE(sizes.maxBox->checked());
    EXPECT_FALSE(sizes.heightE->getenabled());
    EXPECT_TRUE(sizes.fixedE->getenabled());
    plat::userClick(*sizes.maxBox, 4, 4);
    EXPECT_FALSE(sizes.maxBox->checked());
    EXPECT_TRUE(sizes.heightE->getenabled());
    EXPECT_FALSE(sizes.fixedE->getenabled());
    // Unticking swaps which edit is open but does not clear the 30 mm.
    EXPECT_DOUBLE_EQ(legend.legData->maxHeightMM, 30);
    plat::userClick(*sizes.autoBox, 4, 4);
    EXPECT_FALSE(legend.legData->autoHeight);
    // A maximum has a meaning only with the automatic height, so its box closes when that is
    // switched off.
    EXPECT_FALSE(sizes.maxBox->getenabled());
}

// --- "Panel style" ---

TEST_F(PageDialogsTest, ThePanelPageShowsAndWritesThePanel) {
    TpageItem& item = add(TpageItem::blank);
    item.rightM = 3;
    item.tint = 40;
    item.bordercolour = "none";
    auto& panel = onForm<TpanelStylePage>();
    panel.setSelected(&item);
    EXPECT_EQ(panel.rightME->gettext(), "3.00");
    EXPECT_DOUBLE_EQ(panel.opacityBox->getpos(), 40);
    EXPECT_EQ(panel.borderBut->colourstr(), "none");
    retype(*panel.borderE, "0.5");
    EXPECT_DOUBLE_EQ(item.borderwidthmm, 0.5);
    // Margins may be negative; the value goes into the item unchanged.
    retype(*panel.topME, "-1");
    EXPECT_DOUBLE_EQ(item.topM, -1);
    // The tint is typed into the slider's own edit and arrives in the item as a whole number.
    retype(*panel.opacityBox->edit, "65");
    EXPECT_EQ(item.tint, 65);
}

// --- "Margin text" ---

TEST_F(PageDialogsTest, TheMarginTextPageStoresTextsAfterTheTypingPause) {
    TpageItem& map = add(TpageItem::mapBox);
    map.collarData->tmText = "Survey <date>";
    map.collarData->fontsize = 3;
    auto& margins = onForm<TMapTextPage>();
    margins.setSelected(&map);
    EXPECT_EQ(margins.edits[1]->gettext(), "Survey <date>");
    EXPECT_DOUBLE_EQ(margins.fe->sizemm(), 3);
    plat::userFocus(*margins.edits[5]);
    plat::userTypes(*margins.edits[5], "Sheet 1");
    EXPECT_EQ(map.collarData->brText, "");  // not before the pause
    // The loop waits in steps of 10 ms, at most 100 of them, and stops once the text has arrived,
    // so it does not depend on the exact length of the pause.
    for (int i = 0; i < 100 && map.collarData->brText.empty(); ++i) plat::Application::processEvents(10);
    EXPECT_EQ(map.collarData->brText, "Sheet 1");
    // Storing one text leaves the others as they were, placeholder included.
    EXPECT_EQ(map.collarData->tmText, "Survey <date>");
}

}  // namespace
