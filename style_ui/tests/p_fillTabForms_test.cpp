// The fill tabs' forms headless: the tabs greyed by fill type, a hatch kind chosen on "Hatch"
// shown on "Type", the second hatch line's enabling, the edge controls and the overlay list.
#include <gtest/gtest.h>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_slider.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "style/i_style.h"
#include "style_ui/p_fillTabs.h"
#include "style_ui/p_lineEditors.h"
#include "style_ui/p_lineTabs.h"
#include "style_ui/p_symboldataEdit.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// Drives the fill pages as a user would, on a form without a window session, and checks both what
// the controls show and which property lines reach the style. Each test opens one style from this
// text, loads a page with it, then changes controls and calls their handlers by hand where needed.
// The list of written lines grows in order, so an exact comparison also proves that loading wrote
// nothing.
const char* kFillForms =
    "[styles]\n"
    "1.type=polygon\n1.name=Field\n"
    "2.type=polygon\n2.name=Water\n2.fill.colour=blue\n"
    "3.type=polygon\n3.name=Marsh\n3.fill.second fill=1\n";

class FillTabFormTest : public StyleEditorTest {
protected:
    // Setting the index is followed by an explicit onClick, which stands in for the user's choice.
    // A text that is not in the list leaves the old selection, and the handler then runs with
    // that. The ASSERT leaves this helper only, not the calling test.
    void choose(TcomboBox& box, const std::string& text) {
        for (int i = 0; i < box.count(); ++i)
            if (box.item(i) == text) box.setItemIndex(i);
        ASSERT_TRUE(box.onClick);
        box.onClick(&box);
    }
    static S items(const TcomboBox& box) {
        S out;
        for (int i = 0; i < box.count(); ++i) out.push_back(box.item(i));
        return out;
    }
    // As a member of the derived class it is destroyed before anything the base fixture holds.
    plat::Form form;
};

// Style 1 has no fill keys, so it starts as "solid" with the three special tabs greyed. The test
// then follows one fill type through two pages: set on "Type", read and changed on "Hatch", read
// again on "Type".
TEST_F(FillTabFormTest, ATypeChoiceReloadsThePagesAndAHatchKindShowsOnType) {
    auto* page = new TfillEdit(&form, item.ed);
    page->setBounds(0, 0, 500, 400);
    page->setsd(open(kFillForms, 1));
    for (TfillPage p : {TfillPage::hatch, TfillPage::symbol, TfillPage::dot}) EXPECT_TRUE(page->tabOf(p)->grayed);
    EXPECT_EQ(page->fill->Typebox->gettext(), "solid");
    EXPECT_EQ(page->symbolP->sym2->TypeStr, "Second symbol type");

    choose(*page->fill->Typebox, "right hatch");
    EXPECT_FALSE(page->tabOf(TfillPage::hatch)->grayed);
    // Ungreying the hatch tab must not move the user away from the page where the type was chosen.
    EXPECT_TRUE(page->tabOf(TfillPage::type)->selected);
    page->tabs->setSel(page->tabOf(TfillPage::hatch));
    EXPECT_EQ(page->hatch->typebox->gettext(), "right hatch");
    EXPECT_FALSE(page->hatch->line2->enabled());
    page->hatch->bothbox->setchecked(true);
    page->hatch->bothbox->onClick(page->hatch->bothbox);
    EXPECT_TRUE(page->hatch->line2->enabled());
    choose(*page->hatch->typebox, "cross hatch");
    page->tabs->setSel(page->tabOf(TfillPage::type));
    EXPECT_EQ(page->fill->Typebox->gettext(), "cross hatch");
    // Three changes give exactly three lines, so switching tabs and refilling the lists write
    // nothing.
    EXPECT_EQ(written(), (S{"fill.type=right hatch", "fill.has second hatch=yes", "fill.type=cross hatch"}));

    choose(*page->fill->Typebox, "dots");
    EXPECT_FALSE(page->tabOf(TfillPage::dot)->grayed);
    EXPECT_EQ(page->dot->sizeedit->gettext(), "0.30");
    page->dot->sizeedit->setText("0");  // as typed: nothing
    page->dot->sizeedit->setText("0.5");
    page->dot->dotrandom->setpos(25);
    page->dot->dotrandom->onChange(page->dot->dotrandom);
    EXPECT_EQ(written().back(), "fill.dot size randomness=25");
    // Looks one line before the last, because the randomness was written after the size.
    EXPECT_EQ(written()[written().size() - 2], "fill.dot size=0.500000");
    page->dot->dotColourBut->setstr("navy");  // as chosen in the colour chooser
    page->dot->dotColourBut->onSelect(page->dot->dotColourBut);
    EXPECT_EQ(written().back(), "fill.dot colour=navy");
}

// Two conditions meet here: the width governs the edge controls, and the "empty" type governs the
// fill colour and opacity. The graded box depends on both, so at width 2 it goes off with "empty"
// while the outside box stays on.
TEST_F(FillTabFormTest, EdgeControlsFollowTheWidthAndEmptyDisablesTheColour) {
    auto* data = new TfilldataEdit(&form, "fill", item.ed);
    data->setBounds(0, 0, 300, 400);
    data->setsd(open(kFillForms, 1));
    EXPECT_TRUE(data->edgeEdit->getenabled());
    for (plat::Control* c : std::initializer_list<plat::Control*>{data->edgeColourBut, data->edgeOpacity})
        EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(data->edgeOutBox->getenabled());
    EXPECT_FALSE(data->edgeGradedBox->getenabled());
    data->edgeEdit->setText("2");
    EXPECT_TRUE(data->edgeColourBut->enabled());
    EXPECT_TRUE(data->edgeGradedBox->getenabled());
    choose(*data->Typebox, "empty");
    EXPECT_FALSE(data->colourBut->enabled());
    EXPECT_FALSE(data->opacity->enabled());
    EXPECT_FALSE(data->edgeGradedBox->getenabled());
    EXPECT_TRUE(data->edgeOutBox->getenabled());
    EXPECT_EQ(data->colourBut->caption(), "Background colour");
    data->edgeEdit->setText("0");
    EXPECT_FALSE(data->edgeColourBut->enabled());
}

TEST_F(FillTabFormTest, TheOverlayListDrawsOtherStylesFillOnlyAndNoneRemovesTheKey) {
    auto* data = new TfilldataEdit(&form, "fill", item.ed);
    data->setBounds(0, 0, 300, 400);
    data->setsd(open(kFillForms, 3));
    EXPECT_EQ(items(*data->secondBox), (S{"none", "1", "2"}));
    // Style 3 overlays style 1, which follows "none" at position 0.
    EXPECT_EQ(data->secondBox->itemIndex(), 1);
    plat::Bitmap bm;
    bm.setSize(200, 40);
    bm.fill(0xFFFFFF);
    {
        // The inner block ends the canvas's life before the bitmap's pixels are read.
        plat::Canvas canvas(bm);
        ASSERT_TRUE(data->secondBox->onDrawItem);
        // Entry 2 is style 2, the one with the blue fill.
        data->secondBox->onDrawItem(*data->secondBox, canvas, 2, plat::Rect(0, 0, 200, 40), false);
    }
    EXPECT_FALSE(styleman->fillOnly);  // set only while an entry draws
    int bluish = 0;  // the sample of style 2's blue fill, at its opacity over white
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 40; ++y) {
            const int p = bm.pixel(x, y);
            // The comparison takes blue from bits 16 to 23 and red from the low byte. White has
            // both at 255 and does not count; pure blue at 60 percent over white leaves red near
            // 102, and 255 > 162 counts.
            bluish += ((p >> 16) & 255) > (p & 255) + 60 ? 1 : 0;
        }
    EXPECT_GT(bluish, 50);
    choose(*data->secondBox, "none");
    // "none" is written as an empty value, which takes the key out of the stored style. The single
    // line also shows that drawing an entry wrote nothing.
    EXPECT_EQ(written(), S{"fill.second fill="});
    EXPECT_FALSE(holds("fill.second fill"));
}

}  // namespace
