// The band editor's and range legend's forms headless: the type selector shown only when a
// caller asks for it and turning a range into one of strings, the panel, lines and
// selection bracket as painted, and the range legend's preview panned with the mouse.
#include "style_ui/p_rangeEdit.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_preview.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/event_hooks.h"
#include "style/i_colour_range.h"
#include "style/i_styleset.h"
#include "style_ui/p_rangeTabs.h"
#include "style_ui/p_stylebox.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

constexpr int navy = 0x800000, lime = 0x00FF00;

class RangeEditFormTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        const std::string path = file("set.QVstyles");
        os->WriteTextFile(path, "[styles]\n1.type=polygon\n1.name=Woods\n");
        form = std::make_unique<TstyleForm>(path);
        ranges = form->se->rangeP;
        ranges->dataP->newbut->onClick(ranges->dataP->newbut);
        page = ranges->editP;
        page->setBounds(0, 0, 600, 420);
    }
    void TearDown() override {
        form.reset();
        StyleUiTest::TearDown();
    }
    // The range as its record holds it.
    TcolourRange stored() const {
        TcolourRange cr;
        cr.setdef(page->state.record()->a.text());
        return cr;
    }
    void choose(TcomboBox& combo, int item) {
        combo.setItemIndex(item);
        combo.onChange(&combo);
    }
    std::unique_ptr<TstyleForm> form;
    TrangeTabs* ranges = nullptr;
    TrPage* page = nullptr;
};

TEST_F(RangeEditFormTest, TheTypeSelectorShowsOnlyWhenAskedForAndChoosesStrings) {
    EXPECT_FALSE(page->topcombo->visible());  // the range tabs leave the choice closed
    struct Case {
        bool withRangeTypes;
        TrangeType type;
        bool shown;
    };
    for (const Case& c : {Case{true, TrangeType::unspecified, true}, Case{true, TrangeType::numeric, false},
                          Case{true, TrangeType::strings, false}, Case{false, TrangeType::unspecified, false}}) {
        page->withRangeTypes = c.withRangeTypes;
        page->rangeType = c.type;
        page->showRange();
        EXPECT_EQ(page->topcombo->visible(), c.shown) << c.withRangeTypes << " " << int(c.type);
    }
    page->withRangeTypes = true;
    page->rangeType = TrangeType::unspecified;
    page->showRange();
    EXPECT_EQ(page->topcombo->itemIndex(), 0);
    EXPECT_GT(page->topEdit->boundsRect().top, page->topcombo->boundsRect().bottom);  // below the selector
    choose(*page->topcombo, 1);
    EXPECT_TRUE(stored().asStrings);
    EXPECT_FALSE(page->bar.hasBar());
    EXPECT_FALSE(page->topEdit->visible());
    EXPECT_FALSE(page->captionEdit->visible());
    EXPECT_EQ(page->addBut->caption(), os->wd("style", "Insert new band"));
    choose(*page->topcombo, 0);
    EXPECT_FALSE(stored().asStrings);
    EXPECT_TRUE(page->bar.hasBar());
    EXPECT_TRUE(page->topEdit->visible());
    EXPECT_EQ(page->minColBut->caption(), os->wd("style", "Minimum colour"));
}

TEST_F(RangeEditFormTest, WithoutTheNameEditTheTopEditMovesUp) {
    const int below = page->topEdit->boundsRect().top;
    page->withName = false;
    page->showRange();
    EXPECT_FALSE(page->nameEdit->visible());
    EXPECT_LT(page->topEdit->boundsRect().top, below);
}

TEST_F(RangeEditFormTest, ARangeInFeetMovesItsValueEditsLeftOfTheUnitsName) {
    const plat::Rect top = page->topEdit->boundsRect(), min = page->minEdit->boundsRect();
    page->state.range()->units = 53;  // feet
    page->showRange();
    EXPECT_LT(page->topEdit->boundsRect().right, top.right);
    EXPECT_LT(page->minEdit->boundsRect().right, min.right);
    EXPECT_EQ(page->topEdit->boundsRect().width(), top.width());
}

TEST_F(RangeEditFormTest, ThePanelTheTopLineAndTheSelectionBracketArePainted) {
    plat::Bitmap bm(page->width(), page->height());
    page->renderTo(bm, false);
    const plat::Rect combo = page->combo->boundsRect(), top = page->topEdit->boundsRect();
    const int leftx = page->bar.leftx();
    // The panel's navy frame along its left edge, its inside in the shade of level 0.8.
    EXPECT_EQ(bm.pixel(os->gp(4), combo.top + os->gp(10)) & 0xFFFFFF, navy);
    EXPECT_EQ(bm.pixel(os->gp(12), combo.top + os->gp(4)) & 0xFFFFFF, os->levelcolour(0.8) & 0xFFFFFF);
    // The lime line from the top edit to the bar, and its run on the bar to the top.
    EXPECT_EQ(bm.pixel(top.right + os->gp(8), top.top + os->gp(8)) & 0xFFFFFF, lime);
    EXPECT_EQ(bm.pixel(leftx + os->gp(3), top.top + os->gp(8)) & 0xFFFFFF, lime);
    // The selected band's bracket starts level with "Current band".
    EXPECT_EQ(bm.pixel(leftx + os->gp(8), combo.top + os->gp(8)) & 0xFFFFFF, navy);
    // Band A's bracket reaches its lower edge beside the bar.
    const int bottom = page->bar.box().bottom;
    EXPECT_EQ(bm.pixel(leftx + os->gp(24), bottom - os->gp(10)) & 0xFFFFFF, navy);
}

TEST_F(RangeEditFormTest, OverThePointSampleTheHandShowsAndNoEdgeIsGrabbed) {
    TcolourRange& cr = *page->state.range();
    cr.setType("point");
    page->state.setRange(&cr, page->state.record());
    page->showRange();
    const int x = (page->bar.box().left + page->bar.box().right) / 2, edge = cr.getItem(0).y;
    plat::sendMouseMove(*page, x, edge);
    EXPECT_EQ(page->bar.hit(), 0);
    EXPECT_EQ(page->cursor(), plat::Cursor::SplitV);
    plat::sendMouseMove(*page, os->gp(40), os->gp(218));  // inside the style box
    EXPECT_EQ(page->bar.hit(), TrangeBar::none);
    EXPECT_EQ(page->cursor(), plat::Cursor::HandPoint);
    plat::sendMouseButton(*page, plat::MouseButton::Left, true, os->gp(40), os->gp(218));
    EXPECT_FALSE(page->bar.dragging());
    plat::sendMouseButton(*page, plat::MouseButton::Left, false, os->gp(40), os->gp(218));
    EXPECT_EQ(page->state.selected(), 0);
}

TEST_F(RangeEditFormTest, TheRangeLegendsPreviewPansWithTheMouse) {
    form->show();  // the page lays out its preview as it is shown
    form->se->tabs->setSel(form->se->rangeT);
    ranges->tabs->setSel(ranges->legendT);
    ASSERT_NE(ranges->legP, nullptr);
    TrLegPage& legend = *ranges->legP;
    legend.setBounds(0, 0, 900, 500);
    TpreviewBox& preview = *legend.preview;
    EXPECT_FALSE(preview.withOne2one());  // no actual-size button
    preview.setzoom(4);  // the picture larger than the box: both bars scroll
    const int x = preview.canvasWidth() / 2, y = preview.canvasHeight() / 2;
    double beforeX = 0, beforeY = 0;
    preview.ImageXY(beforeX, beforeY, x, y);
    plat::sendMouseButton(preview, plat::MouseButton::Left, true, x, y);
    plat::sendMouseMove(preview, x - 60, y - 40, plat::ShiftState{});
    EXPECT_EQ(preview.dragX(), -60);  // the picture follows the pointer
    EXPECT_EQ(preview.dragY(), -40);
    plat::sendMouseButton(preview, plat::MouseButton::Left, false, x - 60, y - 40);
    double afterX = 0, afterY = 0;
    preview.ImageXY(afterX, afterY, x - 60, y - 40);  // the point grabbed lies under the pointer
    EXPECT_NEAR(afterX, beforeX, 1 / preview.zoom() + 1e-9);
    EXPECT_NEAR(afterY, beforeY, 1 / preview.zoom() + 1e-9);
    // A move without the button pans nothing.
    double stillX = 0, stillY = 0;
    plat::sendMouseMove(preview, x, y, plat::ShiftState{});
    preview.ImageXY(stillX, stillY, x - 60, y - 40);
    EXPECT_DOUBLE_EQ(stillX, afterX);
    EXPECT_DOUBLE_EQ(stillY, afterY);
}

}  // namespace
