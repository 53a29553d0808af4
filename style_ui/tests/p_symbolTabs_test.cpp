// The custom symbols tab and the symbol import dialog headless: a built-in symbol copied and
// edited through real pointer events, renames captioning the "Edit" tab, and characters made
// into a symbol of the project's set.
#include "style_ui/p_symbolTabs.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_colourbutton.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "controls/i_tools.h"
#include "platform/event_hooks.h"
#include "style/i_styleset.h"
#include "style_ui/p_symbolEdit.h"
#include "style_ui/p_symbolImport.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// Runs the real tab page and import dialog without a user, through button clicks, pointer events
// and direct calls to their state objects. The list page, the edit page and the tabs share one
// style set, so a click on the list shows up as a tab caption, an enabled button or a changed
// record. Where a test sets a control's value from code, it then passes that value to the state
// itself. The import dialog is tested apart from the page and reaches the set through its
// projectSet callback.
class SymbolTabsTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        set = setOf("[styles]\n1.type=polygon\n1.name=Woods\n");
        page = std::make_unique<TsymbolSetPage>(nullptr);
        page->setBounds(0, 0, 900, 600);
        page->onChanged = [this](TObject*) { ++changes; };
        page->setSsr(set.get());
    }
    int rowNamed(const std::string& name) const {
        const TsymbolListState& st = page->slp->state;
        for (int i = 0; i < int(st.rows().size()); ++i)
            if (st.rowName(i) == name) return i;
        return -1;
    }
    // Plays a whole drag: approach, press, a move to the midpoint, a move to the end, release. The
    // moves after the press carry ssLeft, so the control sees them as made with the button held.
    void drag(plat::Control& c, int x1, int y1, int x2, int y2) {
        plat::sendMouseMove(c, x1, y1);
        plat::sendMouseButton(c, plat::MouseButton::Left, true, x1, y1);
        plat::sendMouseMove(c, (x1 + x2) / 2, (y1 + y2) / 2, plat::ssLeft);
        plat::sendMouseMove(c, x2, y2, plat::ssLeft);
        plat::sendMouseButton(c, plat::MouseButton::Left, false, x2, y2);
    }
    std::unique_ptr<Tstylesetrec> set;
    std::unique_ptr<TsymbolSetPage> page;
    int changes = 0;
};

TEST_F(SymbolTabsTest, ACopiedBuiltInSymbolTakesATextElementDrawnWithThePointer) {
    TsymbolListPage& list = *page->slp;
    EXPECT_TRUE(page->editT->grayed);
    EXPECT_FALSE(list.basedBut->enabled());
    list.listBox->setItemIndex(rowNamed("solid star"));
    // Hands the row on to the state explicitly; the buttons checked next follow the state's
    // selection.
    list.state.select(list.listBox->itemIndex());
    EXPECT_TRUE(list.basedBut->enabled());
    EXPECT_FALSE(list.exportBut->enabled());
    list.basedBut->sendLeftClick(3, 3);
    EXPECT_EQ(page->tabs->selected(), page->editT);
    EXPECT_FALSE(page->editT->grayed);
    EXPECT_EQ(page->editT->dynaCaption, "solid star");
    EXPECT_TRUE(list.exportBut->enabled());
    TsymbolEditPage& ed = *page->ep;
    const int before = ed.state.sy.getcount();
    ASSERT_GT(before, 0);
    // The tool is set on the toolbar and in the state, so both agree before the drag begins.
    ed.tools->setTool(11);
    ed.state.setTool(11);
    // The drawing area is a square of side s starting at areaLeft(), so the drag runs from a
    // quarter to half of it in both directions, well inside the edges.
    const int left = ed.areaLeft(), s = ed.side();
    ASSERT_GT(s, 100);
    drag(ed, left + s / 4, s / 4, left + s / 2, s / 2);
    ASSERT_EQ(ed.state.sy.getcount(), before + 1);
    // The copy stands at record 0, before the polygon style.
    Tstylerec* sr = set->getrec(0);
    // Elements are numbered from 0, so the one just added has the former count as its index.
    EXPECT_EQ(Tos::ReadS(&sr->a, "element." + std::to_string(before) + ".text", ""), "A");
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(ed.symbPage->textEdit->visible());
    EXPECT_FALSE(ed.symbPage->lineColBut->visible());
}

TEST_F(SymbolTabsTest, ARenameCaptionsTheEditTab) {
    page->slp->newBut->sendLeftClick(3, 3);
    ASSERT_EQ(page->editT->dynaCaption, "New");
    TsymbPage& sp = *page->ep->symbPage;
    sp.nameEdit->settext("Mill");
    // Called directly with the box's text, so the test does not depend on when typing is passed
    // on.
    page->ep->pageState.rename(sp.nameEdit->gettext());
    EXPECT_EQ(page->editT->dynaCaption, "Mill");
    // A symbol made with the New button follows the polygon, so it is record 1 here.
    EXPECT_EQ(nameAt(*set, 1), "Mill");
    page->slp->delBut->sendLeftClick(3, 3);
    EXPECT_TRUE(page->editT->grayed);
    EXPECT_FALSE(page->slp->delBut->enabled());
}

TEST_F(SymbolTabsTest, CharactersTypedInTheImportDialogGoToTheProjectsSet) {
    TsymbolImport dlg(nullptr, TsymbolImportState::kFromFont);
    dlg.state.projectSet = [this] { return set.get(); };
    dlg.setBounds(0, 0, 800, 600);
    dlg.StrEdit->settext("AB");
    // Builds the figures from the text now in the box; "A" and "B" give one polygon each.
    dlg.reload();
    ASSERT_EQ(dlg.state.ms.g.getcount(), 2);
    double x1, y1, x2, y2;
    dlg.state.ms.bounds(x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(dlg.state.ms.x0, (x1 + x2) / 2);
    dlg.addTo(TsymbolImportState::kProjectEntry, "");
    ASSERT_EQ(set->getcount(), 2);
    EXPECT_EQ(set->getrec(1)->uid, "40001");
    EXPECT_TRUE(set->changed);
}

}  // namespace

namespace {

TEST_F(SymbolTabsTest, TheImportDialogShowsAndCloses) {
    auto* dlg = new TsymbolImport(nullptr, TsymbolImportState::kFromFont);
    dlg->display();
    // The window must exist after display() before its size is read or it is closed.
    ASSERT_NE(dlg->dlg, nullptr);
    EXPECT_GT(dlg->width(), 100);
    dlg->StrEdit->settext("AB");
    dlg->reload();
    EXPECT_EQ(dlg->state.ms.g.getcount(), 2);
    dlg->dlg->close();
}

}  // namespace
