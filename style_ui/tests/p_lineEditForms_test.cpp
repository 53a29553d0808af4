// The simple line editor's forms headless: the controls a chosen type shows, the effect panel
// brought into view by a new effect, the automatic colour and the back line's enabling.
#include <gtest/gtest.h>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_slider.h"
#include "controls/i_textedit.h"
#include "platform/form.h"
#include "platform/testing/native_probe.h"
#include "style_ui/p_lineEditors.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// The plain line has no line keys and shows defaults. The second has a left line with its own
// effect and width, to be told apart from those defaults, and the polygon's automatic colour of 40
// starts with the colour button disabled.
const char* kFormLines =
    "[styles]\n"
    "10001.type=line\n10001.name=Plain\n"
    "10002.type=line\n10002.name=Hedged\n10002.line.left.type=solid\n10002.line.left.effect.type=hedge\n"
    "10002.line.left.effect.width=3\n"
    "1.type=polygon\n1.name=Hatched\n1.fill.type=left hatch\n1.fill.hatch.autocolour=40\n";

class LineFormTest : public StyleEditorTest {
protected:
    // Handlers are called by hand after the index is set, as they read the control's state. The
    // assertion ends this helper alone; the calling test goes on.
    void choose(TcomboBox& box, const std::string& text) {
        for (int i = 0; i < box.count(); ++i)
            if (box.item(i) == text) box.setItemIndex(i);
        ASSERT_TRUE(box.onClick);
        box.onClick(&box);  // the user's choice
    }
    plat::Form form;
};

TEST_F(LineFormTest, ADotDashBaseLineShowsItsDotColourDashAndGap) {
    auto* editor = new TsimpleLineEdit(&form, "line", item.ed);
    editor->setBounds(0, 0, 300, 400);
    // Three user changes follow: a type, a width and another type. Loading the style must not add
    // to the count.
    int changes = 0;
    editor->onChange = [&](TObject*) { ++changes; };
    editor->setsd(open(kFormLines, 10001));
    // The key decides which panels are built: the base line gets a back line and no effect, while
    // a side line such as "line.left" gets an effect.
    ASSERT_TRUE(editor->back);
    EXPECT_FALSE(editor->effect);
    EXPECT_EQ(editor->Typebox->gettext(), "solid");
    EXPECT_FALSE(editor->dotColourBut->visible());
    choose(*editor->Typebox, "dot dash");
    EXPECT_EQ(written(), S{"line.type=dot dash"});
    EXPECT_TRUE(editor->dotColourBut->visible());
    EXPECT_TRUE(editor->dashedit->visible());
    EXPECT_TRUE(editor->gapedit->visible());
    EXPECT_FALSE(editor->spaceEdit->visible());
    // The dot length stays hidden even for a type with dots; the dots have a colour control but no
    // size to type.
    EXPECT_FALSE(editor->dotedit->visible());
    EXPECT_EQ(editor->colourBut->caption(), "Dash colour");
    editor->widEdit->setText("1.5");  // as typed
    EXPECT_EQ(written().back(), "line.width=1.500000");
    choose(*editor->Typebox, "symbol");
    for (plat::Control* c : std::initializer_list<plat::Control*>{editor->widEdit, editor->colourBut,
                                                                   editor->dotColourBut, editor->dashedit,
                                                                   editor->gapedit})
        EXPECT_FALSE(c->visible());
    // A symbol line hides the width, colour, dash and gap controls, but the back line panel stays
    // in view.
    EXPECT_TRUE(editor->back->visible());
    EXPECT_EQ(changes, 3);
}

TEST_F(LineFormTest, ANewEffectBringsItsControlsIntoView) {
    auto* editor = new TsimpleLineEdit(&form, "line.left", item.ed);
    editor->setBounds(0, 0, 300, 400);
    editor->setsd(open(kFormLines, 10001));
    ASSERT_TRUE(editor->effect);
    EXPECT_EQ(editor->Typebox->gettext(), "none");
    EXPECT_FALSE(editor->widEdit->visible());
    TeffectEdit& effect = *editor->effect;
    EXPECT_FALSE(effect.efWidedit->visible());
    // The effect panel exists although the line's type is "none", and building and loading it
    // writes nothing.
    EXPECT_TRUE(written().empty());
    choose(*effect.EffectBox, "zigzag");
    EXPECT_EQ(written(), S{"line.left.effect.type=zigzag"});
    EXPECT_TRUE(effect.efWidedit->visible());
    // These are defaults for display: choosing the effect wrote its type alone, so neither number
    // is in the style yet.
    EXPECT_EQ(effect.efWidedit->gettext(), "6.00");
    EXPECT_EQ(effect.efSpaceedit->gettext(), "10.00");
    effect.efRandom->setpos(30);
    effect.efRandom->onChange(effect.efRandom);
    // One move of the random slider writes two lines, for the width and for the spacing, which
    // with the effect's type makes three.
    EXPECT_EQ(written().size(), 3u);
    editor->setsd(open(kFormLines, 10002));  // another style: its own effect shows
    EXPECT_EQ(effect.efWidedit->gettext(), "3.00");
    EXPECT_EQ(effect.EffectBox->gettext(), "hedge");
    // Opening a style starts a new recording, so the three earlier lines are gone and an empty
    // list means that this load wrote nothing.
    EXPECT_TRUE(written().empty());
}

TEST_F(LineFormTest, TheAutomaticColourOfAHatchLineTogglesItsColourButton) {
    auto* editor = new TsimpleLineEdit(&form, "fill.hatch", item.ed);
    editor->setBounds(0, 0, 300, 400);
    editor->setsd(open(kFormLines, 1));
    ASSERT_TRUE(editor->autoSlider);
    EXPECT_TRUE(editor->spaceEdit->visible());
    EXPECT_FALSE(editor->colourBut->enabled());
    // At 0 the automatic colour is off and the line's own colour counts again, so the button has
    // to come back without a reload.
    editor->autoSlider->setpos(0);
    editor->autoSlider->onChange(editor->autoSlider);
    EXPECT_EQ(written(), S{"fill.hatch.autocolour=0"});
    EXPECT_TRUE(editor->colourBut->enabled());
    // Disabling the whole editor wins over the automatic colour: the button is disabled although
    // the slider stands at 0.
    editor->setEnabled(false);
    EXPECT_FALSE(editor->colourBut->enabled());
}

TEST_F(LineFormTest, TheBackLineEnablesItsControlsWhenTicked) {
    auto* editor = new TsimpleLineEdit(&form, "line", item.ed);
    editor->setBounds(0, 0, 300, 400);
    editor->setsd(open(kFormLines, 10001));
    TBackLineEdit& back = *editor->back;
    EXPECT_FALSE(back.extraEdit->getenabled());
    back.backBox->setchecked(true);
    back.backBox->onClick(back.backBox);
    EXPECT_EQ(written(), S{"line.back line=yes"});
    EXPECT_TRUE(back.extraEdit->getenabled());
    EXPECT_TRUE(back.opacityBox->enabled());
    back.extraEdit->setText("abc");
    EXPECT_EQ(written().size(), 1u);
    // The drag below goes through the platform's input probe instead of a handler called by hand,
    // so the form gets a size and is shown before the slider's rectangle is read.
    form.setBounds(0, 0, 320, 420);
    form.show();
    const plat::Rect bar = back.opacityBox->clientRect();
    // Drags along the middle of the bar from near its left end to half its length. The exact
    // opacity depends on the pixel layout, so just the key is checked.
    plat::userDrags(*back.opacityBox, 4, bar.height() / 2, back.opacityBox->barRight() / 2, bar.height() / 2);
    ASSERT_EQ(written().size(), 2u);  // once, on release
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test for the prefix.
    EXPECT_EQ(written().back().rfind("line.back opacity=", 0), 0u) << written().back();
}

}  // namespace
