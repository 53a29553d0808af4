// The label editor's forms headless: each page's change reaching the host once (also when
// the host is bound after the first load, and for a symbol type), the definition list
// written without an item editor, the panel of type "none", and the preview's arrow shown
// while the "Arrow" tab is open inside the item editor.
#include <gtest/gtest.h>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_slider.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "platform/form.h"
#include "platform/testing/bitmap_pixels.h"
#include "style/i_styledef.h"
#include "style_ui/p_labelTabs.h"
#include "style_ui/p_fillTabs.h"
#include "style_ui/p_lineEditors.h"
#include "style_ui/p_lineTabs.h"
#include "style_ui/p_styleItemEdit.h"
#include "style_ui/p_stylePreview.h"
#include "style_ui/p_symboldataEdit.h"
#include "style_ui/p_textEditors.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// Neither style has a caption key, so the label values the pages show for them are defaults. One
// is a point and one a polygon because the Symbol tab is greyed for the first and usable for the
// second.
const char* kLabelForms =
    "[styles]\n"
    "30001.type=point\n30001.name=Town\n"
    "1.type=polygon\n1.name=Field\n";

class LabelTabFormTest : public StyleEditorTest {
protected:
    // Picks the item by its text, then calls the click handler by hand, index first so that the
    // handler finds the new choice. A text the box lacks leaves the old index and still runs the
    // handler, so the test's check of the written line has to catch it.
    void choose(TcomboBox& box, const std::string& text) {
        for (int i = 0; i < box.count(); ++i)
            if (box.item(i) == text) box.setItemIndex(i);
        ASSERT_TRUE(box.onClick);
        box.onClick(&box);
    }
    plat::Form form;
};

TEST_F(LabelTabFormTest, WithoutAnItemEditorEveryChangeReachesTheHostOnceAndTheListOnly) {
    TStringList def;
    TpropEdit bare;
    // The list is the only target set, so a change can show in two ways: a line appended to def
    // and a call of onchanged.
    bare.def = &def;
    Tstyledef sd;
    sd.obType = 6;
    auto* label = new TcaptionEdit(&form, "", bare);
    label->setBounds(0, 0, 500, 400);
    bool arrowShown = false;
    label->onShowArrow = [&](bool show) { arrowShown = show; };
    label->setsd(&sd);
    int changes = 0;
    // A page that copied the handler during setsd would hold an empty one and the count would stay
    // 0, so the handler has to be looked up when the change happens.
    label->onchanged = [&](TObject*) { ++changes; };  // bound after the first load
    EXPECT_FALSE(label->fontedit->caption->visible());
    EXPECT_FALSE(label->tabOf(TlabelPage::symbol)->grayed);

    // The rows run in order on one label, so each starts from what the earlier ones left. A null
    // line means that neither the count nor the list may move.
    struct {
        std::function<void()> change;
        const char* line;
    } cases[] = {
        {[&] { label->panel->pe->hedit->setText("2"); }, "caption.panel.hmargin=2.000000"},
        {[&] { choose(*label->panel->le->Typebox, "dashed"); }, "caption.panel.border.type=dashed"},
        {[&] {
             label->capLocE->showBox->setchecked(false);
             label->capLocE->showBox->onClick(label->capLocE->showBox);
         },
         "caption.location=no label"},
        {[&] { choose(*label->arrowE->arrowbox, "ring"); }, "caption.arrow.type=ring"},
        {[&] { label->arrowE->tipEdit->setText("big"); }, nullptr},  // no number: nothing
        {[&] { choose(*label->symbE->Typebox, "solid square"); }, "caption.symbol.type=solid square"},
    };
    for (const auto& c : cases) {
        const int before = changes;
        // An appended line lands at the index equal to the old count: with 3 lines before, the
        // count must become 4 and the new text is def[3].
        const int lines = def.count();
        c.change();
        if (!c.line) {
            EXPECT_EQ(changes, before);
            EXPECT_EQ(def.count(), lines);
            continue;
        }
        EXPECT_EQ(changes, before + 1) << c.line;
        ASSERT_EQ(def.count(), lines + 1) << c.line;
        EXPECT_EQ(def[lines], c.line);
    }
    label->tabs->setSel(label->tabOf(TlabelPage::arrow));
    EXPECT_FALSE(arrowShown);  // no item editor: no preview
}

TEST_F(LabelTabFormTest, APanelOfNoneHidesItsControls) {
    auto* panel = new TpanelDataEdit(&form, "caption.panel", item.ed);
    panel->setBounds(0, 0, 300, 300);
    // No panel type is stored for the polygon, so the page starts as a rectangular panel with its
    // controls visible. Without that start, finding them hidden after the choice would prove
    // nothing.
    panel->setsd(open(kLabelForms, 1));
    EXPECT_EQ(panel->panelBox->gettext(), "rectangular panel");
    EXPECT_TRUE(panel->opacity->visible());
    choose(*panel->panelBox, "none");
    for (plat::Control* c : std::initializer_list<plat::Control*>{panel->fillColourBut, panel->opacity, panel->hedit,
                                                                   panel->vedit, panel->shadowEdit})
        EXPECT_FALSE(c->visible());
    // Hiding the controls must not write or clear their keys, so the type is the one line
    // recorded.
    EXPECT_EQ(written(), S{"caption.panel.type=none"});
}

TEST_F(LabelTabFormTest, TheArrowTabShowsThePreviewsArrowInsideTheItemEditor) {
    auto owned = setOf(kLabelForms);
    auto* editor = new TstyleItemEdit(&form);
    editor->setBounds(0, 0, 700, 500);
    // The editor works with plain pointers into the set, so owned has to stay alive while the
    // editor is used.
    editor->setSSR(owned.get());
    editor->setSR(owned->getrec(owned->IndexOf(30001)));
    ASSERT_TRUE(editor->labelP);
    TcaptionEdit& label = *editor->labelP;
    EXPECT_TRUE(label.tabOf(TlabelPage::symbol)->grayed);  // a point style
    EXPECT_FALSE(editor->preview->showarrow);
    label.tabs->setSel(label.tabOf(TlabelPage::arrow));
    EXPECT_TRUE(editor->preview->showarrow);
    label.tabs->setSel(label.tabOf(TlabelPage::location));
    EXPECT_FALSE(editor->preview->showarrow);

    // The label reference taken under the point style is used again after this switch, so the
    // editor has to keep its label page when the style changes.
    editor->setSR(owned->getrec(owned->IndexOf(1)));
    EXPECT_FALSE(label.tabOf(TlabelPage::symbol)->grayed);
    EXPECT_TRUE(editor->lineP->tabOf(TlinePage::type));
    EXPECT_EQ(editor->fillP->fill->Typebox->gettext(), "solid");
}

TEST_F(LabelTabFormTest, ThePreviewDrawsTheArrowUnlessItsTipIsNone) {
    // The first style has a caption key but no arrow type, so its arrow comes from the default;
    // the second turns the arrow off by its type.
    auto owned = setOf("[styles]\n30001.type=point\n30001.caption.bold=yes\n30002.type=point\n30002.caption.arrow.type=none\n");
    TpropEdit ed;
    TStylePreview preview(&form, ed);
    preview.setBounds(0, 0, 200, 260);
    struct {
        int style;
        bool arrowDrawn;
    } cases[] = {{30001, true}, {30002, false}};
    for (const auto& c : cases) {
        Tstyledef& sd = owned->apply(*owned->getrec(owned->IndexOf(c.style)));
        // The flag is reset before the style loads because the previous round left it true.
        // Otherwise the second style's first picture would already be taken with the arrow on, and
        // the comparison would say nothing.
        preview.showarrow = false;
        preview.setsd(&sd);
        const std::vector<int> without = plat::testing::pixelsOf(preview.picture());
        preview.showarrow = true;
        preview.redraw();
        EXPECT_EQ(plat::testing::pixelsOf(preview.picture()) != without, c.arrowDrawn) << c.style;
    }
    owned->changed = false;
}

}  // namespace
