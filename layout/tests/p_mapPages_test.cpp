// The map box's Collar and Grid tabs in the edit dialog's tabbed page, driven by the mouse
// and keyboard: what each writes into the collar data, what it enables, and the preview
// redrawn on a resize and when its tab is chosen again.
#include <gtest/gtest.h>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_optionbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "furniture/i_Collar.h"
#include "layout/p_collarPage.h"
#include "layout/p_furnitureTabs.h"
#include "layout/p_mapGridPage.h"
#include "layout/tests/page_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/testing/native_probe.h"

namespace {

// Each test builds the tabbed page over one map box on the fixture's page, sends it simulated
// clicks and keys, and reads the box's collarData back. SetUp gives the tabs their item and calls
// doPreShow before the form is shown. Tab 0 holds the collar page and tab 1 the grid page; both
// work on the same collarData, so a choice on one can alter what the other draws. A test that
// writes collarData directly calls setSelected before it relies on a control or the preview.
class MapPagesTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        units->PaperUnits = 4;  // millimetres
        box = page->getItem(page->add(TpageItem::mapBox, 20, 30, 160, 100));
        project->mapBox = box;
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, os->gp(700), os->gp(600));
        tabs = new TfurnitureTabs(form.get());
        tabs->item = box;
        tabs->doPreShow(nullptr);
        form->show();
    }
    void TearDown() override {
        // The form goes before the fixture is torn down, because the tabs made on it hold a plain
        // pointer to the box.
        form.reset();
        finalizeEdit();
        PageFixture::TearDown();
    }
    template <class P>
    P* pageAt(int tab) {
        return dynamic_cast<P*>(tabs->tabs->gettab(tab)->page());
    }
    void clickEntry(ToptionBox& option, int row) {
        // Rows start a scaled 4 units below the top, and half a row more hits the middle: with
        // 20-pixel rows and no scaling, row 1 is clicked at 4 + 20 + 10 = 34.
        const int y = os->gp(4) + row * option.rowHeight() + option.rowHeight() / 2;
        plat::userMouse(option, plat::UserMouse::Move, 20, y);
        plat::userClick(option, 20, y);
    }
    int inked(const plat::Bitmap& bm) {
        // The outermost pixel on each side is skipped, so a frame there does not count as drawing.
        int n = 0;
        for (int y = 1; y < bm.height() - 1; ++y)
            for (int x = 1; x < bm.width() - 1; ++x) n += bm.pixel(x, y) != 0xFFFFFF;
        return n;
    }

    TpageItem* box = nullptr;
    std::unique_ptr<plat::Form> form;
    TfurnitureTabs* tabs = nullptr;
};

TEST_F(MapPagesTest, SingleLineLeavesOnlyTheBorderWidthOpen) {
    auto* collar = pageAt<TMapCollarPage>(0);
    ASSERT_NE(collar, nullptr);
    ASSERT_EQ(collar->optionBox->count(), 6);
    clickEntry(*collar->optionBox, 1);
    EXPECT_EQ(box->collarData->collarType, 1);
    EXPECT_FALSE(collar->colBut->enabled());
    EXPECT_FALSE(collar->innerEdit->getenabled());
    EXPECT_FALSE(collar->outerEdit->getenabled());
    EXPECT_TRUE(collar->borderEdit->getenabled());
    collar->borderEdit->settext("");
    plat::userTypes(*collar->borderEdit, "0");
    plat::Application::processEvents(50);
    // Zero is taken as a border width, not refused as an empty entry would be.
    EXPECT_DOUBLE_EQ(box->collarData->OuterBordermm, 0);
}

TEST_F(MapPagesTest, AResizeRedrawsThePreviewAndFillsTheListOnce) {
    auto* collar = pageAt<TMapCollarPage>(0);
    ASSERT_NE(collar->preview(), nullptr);
    const int before = collar->preview()->width();
    EXPECT_GT(inked(*collar->preview()), 0);
    collar->setBounds(0, 0, collar->width() + 60, collar->height() + 40);
    // The preview keeps a fixed margin within the page, so 60 more pixels of page give it exactly
    // 60 more.
    EXPECT_EQ(collar->preview()->width(), before + 60);
    EXPECT_GT(inked(*collar->preview()), 0);
    EXPECT_EQ(collar->optionBox->count(), 6);
}

TEST_F(MapPagesTest, TheGridTabsChangesShowWhenTheCollarTabIsChosenAgain) {
    auto* collar = pageAt<TMapCollarPage>(0);
    auto* grid = pageAt<TMapGridPage>(1);
    ASSERT_NE(grid, nullptr);
    box->collarData->collarType = 4;
    // The type was written past the controls, so the page has to be selected again before its
    // preview shows type 4.
    collar->setSelected(box, map.get());
    tabs->tabs->setSel(tabs->tabs->gettab(1));
    const int plain = inked(*collar->preview());
    plat::userClick(*grid->gridBox, 4, 4);
    EXPECT_TRUE(box->collarData->withgrid);
    tabs->tabs->setSel(tabs->tabs->gettab(0));
    EXPECT_NE(inked(*collar->preview()), plain);
}

TEST_F(MapPagesTest, TheLatLongSpacingIsTypedInSecondsAfterAPause) {
    box->collarData->collarType = 5;
    box->collarData->gridLLstep = 0.25;
    auto* grid = pageAt<TMapGridPage>(1);
    grid->setSelected(box);
    tabs->tabs->setSel(tabs->tabs->gettab(1));
    // The data holds degrees and the edit shows seconds: 0.25 * 3600 = 900.
    EXPECT_EQ(grid->lledit->gettext(), "900");
    plat::userClick(*grid->autoLLbox, 4, 4);
    EXPECT_DOUBLE_EQ(box->collarData->gridLLstep, 0);
    // The second click turns the automatic spacing off again; the step stays 0 until a number is
    // typed.
    plat::userClick(*grid->autoLLbox, 4, 4);
    grid->lledit->settext("");
    plat::userTypes(*grid->lledit, "1800");
    EXPECT_DOUBLE_EQ(box->collarData->gridLLstep, 0);  // not before the pause
    // 700 ms outlasts the typing pause, after which 1800 seconds are stored as 1800 / 3600 = 0.5
    // degrees.
    plat::Application::processEvents(700);
    EXPECT_DOUBLE_EQ(box->collarData->gridLLstep, 0.5);
}

}  // namespace
