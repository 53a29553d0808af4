// The line tabs' forms headless: the tabs a kind offers and greys as the base line type
// changes, the line ends' size boxes, and the symbols' second editor and delayed spacing.
#include <gtest/gtest.h>

#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "platform/application.h"
#include "platform/form.h"
#include "style_ui/p_lineEditors.h"
#include "style_ui/p_lineTabs.h"
#include "foundation/testing/report_recorder.h"
#include "style_ui/p_symboldataEdit.h"
#include "style_ui/p_tabFormParts.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// Drives the real controls of the line tabs on a plat::Form and checks both what they show and
// which lines a change writes. The tests take a style from the set below with open(), bind it to a
// page with setsd, work a control and compare written() with the expected lines. Opening another
// style starts the list of written lines afresh, so the order of open, change and check matters.
// The last test makes a handler throw and then goes on using the same control.
const char* kLineForms =
    "[styles]\n"
    "10001.type=line\n10001.name=Solid\n10001.line.type=solid\n"
    "10002.type=line\n10002.name=Beads\n10002.line.type=symbol\n"
    "1.type=polygon\n1.name=Field\n"
    "30001.type=point\n30001.name=Town\n";

class LineTabFormTest : public StyleEditorTest {
protected:
    // Picks an entry by its text and then calls onClick by hand, which is the step that makes the
    // page write its line. A text the list lacks leaves the index alone but still fires onClick,
    // so callers must spell the entry exactly.
    void choose(TcomboBox& box, const std::string& text) {
        for (int i = 0; i < box.count(); ++i)
            if (box.item(i) == text) box.setItemIndex(i);
        ASSERT_TRUE(box.onClick);
        box.onClick(&box);
    }
    // Counts enabled tabs. Greying is a separate flag: style 10001 gives 6 although its symbols
    // tab is greyed.
    static int offered(const Ttabs& tabs) {
        int n = 0;
        for (int i = 0; i < tabs.getcount(); ++i) n += tabs.gettab(i)->enabled ? 1 : 0;
        return n;
    }
    plat::Form form;
};

TEST_F(LineTabFormTest, TheSymbolsTabFollowsTheBaseLineTypeAtOnce) {
    auto* page = new TlineEdit(&form, item.ed);
    page->setBounds(0, 0, 500, 400);
    page->setsd(open(kLineForms, 30001));  // a point style: untouched
    EXPECT_EQ(page->tabs->getcount(), 0);

    page->setsd(open(kLineForms, 10001));
    EXPECT_EQ(offered(*page->tabs), 6);
    EXPECT_TRUE(page->tabOf(TlinePage::symbols)->grayed);
    choose(*page->base->Typebox, "symbol");
    EXPECT_FALSE(page->tabOf(TlinePage::symbols)->grayed);
    choose(*page->base->Typebox, "dashed");
    EXPECT_TRUE(page->tabOf(TlinePage::symbols)->grayed);
    EXPECT_EQ(written(), (S{"line.type=symbol", "line.type=dashed"}));

    page->setsd(open(kLineForms, 1));
    // One fewer than for a line, because a polygon has no line ends to edit.
    EXPECT_EQ(offered(*page->tabs), 5);
    EXPECT_FALSE(page->tabOf(TlinePage::ends)->enabled);
    EXPECT_TRUE(page->tabOf(TlinePage::type)->selected);

    page->setsd(open(kLineForms, 10002));  // a symbol line without symbol keys
    EXPECT_FALSE(page->tabOf(TlinePage::symbols)->grayed);
    // Binding made the missing symbol record in the resolved style, so the page has something to
    // show. The record in the set stays as it was, as the empty list below proves.
    EXPECT_TRUE(item.sd->Line->symbol);
    EXPECT_TRUE(written().empty());
}

TEST_F(LineTabFormTest, EndsHideTheirSizeForNone) {
    auto* ends = new TlineEnds(&form, item.ed);
    ends->setBounds(0, 0, 500, 200);
    ends->setsd(open(kLineForms, 1));
    for (TlineEndEdit* e : {ends->startend, ends->endend}) {
        EXPECT_EQ(e->typebox->gettext(), "none");
        EXPECT_EQ(e->sizeEdit->gettext(), "3.00");
        // The box already holds its 3.00 while hidden, so choosing a type has just to show it.
        EXPECT_FALSE(e->sizeEdit->visible());
    }
    choose(*ends->endend->typebox, "fine arrow");
    EXPECT_TRUE(ends->endend->sizeEdit->visible());
    // No handler is called here: setting the text is enough to write the size, even though the
    // start's type is still "none" and its box is hidden.
    ends->startend->sizeEdit->setText("4");  // as typed
    EXPECT_EQ(written(), (S{"line.finish.type=fine arrow", "line.start.size=4.000000"}));
}

TEST_F(LineTabFormTest, AlternationShowsTheSecondSymbolAndSpacingWaitsForThePause) {
    auto* symbols = new TlineSymbols(&form, "fill", item.ed);
    symbols->setBounds(0, 0, 500, 400);
    symbols->setsd(open("[styles]\n1.type=polygon\n1.fill.type=symbols\n", 1));
    EXPECT_FALSE(symbols->sym2->visible());
    symbols->bothbox->setchecked(true);
    // The handler is called directly, standing in for the user's click on the box just ticked.
    symbols->bothbox->onClick(symbols->bothbox);
    EXPECT_EQ(written(), S{"fill.has second symbol=yes"});
    EXPECT_TRUE(symbols->sym2->visible());

    symbols->spaceEdit->setText("0");
    // Runs the event loop 200 past the delay so the timer has fired. The count staying at 1 then
    // means that "0" was refused, not that it is still pending.
    plat::Application::processEvents(TlineSymbols::spacingDelay + 200);
    EXPECT_EQ(written().size(), 1u);
    symbols->spaceEdit->setText("4");
    EXPECT_EQ(written().size(), 1u);  // still waiting
    plat::Application::processEvents(TlineSymbols::spacingDelay + 200);
    EXPECT_EQ(written().back(), "fill.symbol.spacing=4.000000");
}

TEST_F(LineTabFormTest, AFailingHandlerIsReportedWithItsStepAndThePageStaysUsable) {
    auto* end = new TlineEndEdit(&form, "line.finish", item.ed);
    TreportRecorder recorder;
    char step = 'a';
    // The lambda and guarded share step by reference. It is 'b' by the time of the throw, so the
    // report names the step reached and not the 'a' it started with.
    tabForms::guarded(*end, "paint", step, [&] {
        step = 'b';
        throw std::runtime_error("no canvas");
    });
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
    const std::string text = recorder.reports[0].text;
    // Compares just the tail, leaving the wording before it free. A report shorter than the tail
    // would make substr throw, which also fails the test.
    EXPECT_EQ(text.substr(text.size() - std::string("paint: b").size()), "paint: b");
    end->setsd(open(kLineForms, 10001));
    choose(*end->typebox, "blob");
    EXPECT_EQ(written(), S{"line.finish.type=blob"});
}

}  // namespace
