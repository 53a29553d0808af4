// The record form through its own controls: the parts for one, none and many records, the
// last record for an index past the end, a multi-line field opened by its arrow, decimals
// with the column's places, an edit reported with its field, and the row chosen in the
// table tab shown on the record tab.
#include "data_ui/p_entry.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "controls/i_vscroll.h"
#include "data_ui/tests/grid_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/label.h"
#include "platform/testing/native_probe.h"

namespace {

class EntryTest : public GridTest {
protected:
    TQVstrEntry& makeEntry(int records) {
        Tcolumn* name = cols.Add(1);
        name->name = "name";
        Tcolumn* note = cols.Add(1);
        note->name = "note";
        note->multiline = true;
        Tcolumn* price = cols.Add(6);
        price->name = "price";
        price->decplaces = 2;
        entry = new TQVstrEntry(form.get());
        entry->setBounds(0, 0, 400, 500);
        entry->onNeedRow = [this](TObject*) {
            row.clear();
            const int r = entry->pendingrow;
            row.add("n" + std::to_string(r), 0);
            row.add("a|b", 0);
            row.add("1.23457", 0);
            entry->pendingList = &row;
        };
        entry->onEdited = [this](TObject* s) {
            auto* f = dynamic_cast<TentryField*>(s);
            edits.push_back(std::to_string(f->pendingcol) + "," + std::to_string(f->pendingrow) + "=" + f->value());
        };
        entry->setCols(&cols);
        entry->setRows(records);
        entry->setIndex(0);
        plat::Application::processEvents(0);
        return *entry;
    }
    Tcolumns cols;
    TStringList row;
    TQVstrEntry* entry = nullptr;  // freed with the form
    std::vector<std::string> edits;
};

TEST_F(EntryTest, OneRecordHidesNavigationAndCounterAndDisablesTheTableTab) {
    TQVstrEntry& e = makeEntry(1);
    EXPECT_EQ(e.index(), 0);
    EXPECT_FALSE(e.firstBut->visible());
    EXPECT_FALSE(e.lastBut->visible());
    EXPECT_FALSE(e.tableTab->enabled);
    EXPECT_FALSE(e.tabs->visible());
    EXPECT_TRUE(e.field(0).visible());
    EXPECT_EQ(e.field(0).edit->gettext(), "n0");
}

TEST_F(EntryTest, NoRecordSetsIndexMinusOneAndHidesEveryField) {
    TQVstrEntry& e = makeEntry(0);
    EXPECT_EQ(e.index(), -1);
    for (int i = 0; i < e.fieldCount(); ++i) EXPECT_FALSE(e.field(i).visible()) << i;
    EXPECT_TRUE(e.notFound->visible());
}

TEST_F(EntryTest, NavigationAndAnIndexPastTheEnd) {
    TQVstrEntry& e = makeEntry(5);
    EXPECT_TRUE(e.tableTab->enabled);
    EXPECT_TRUE(e.nextBut->visible());
    EXPECT_FALSE(e.prevBut->enabled());
    e.setIndex(5);
    EXPECT_EQ(e.index(), 4);
    EXPECT_EQ(e.field(0).edit->gettext(), "n4");
    EXPECT_FALSE(e.nextBut->enabled());
    clickAt(*e.firstBut, 5, 5);
    EXPECT_EQ(e.index(), 0);
    clickAt(*e.nextBut, 5, 5);
    EXPECT_EQ(e.field(0).edit->gettext(), "n1");
}

TEST_F(EntryTest, AMultiLineFieldSwitchesBetweenItsTwoHeights) {
    TQVstrEntry& e = makeEntry(1);
    TentryField& note = e.field(1);
    ASSERT_TRUE(note.memo);
    EXPECT_EQ(note.height(), os->gp(30));
    EXPECT_EQ(note.memo->getBar(), "a|b");
    clickAt(note, note.width() - 8, 9);
    EXPECT_TRUE(note.open());
    EXPECT_EQ(note.height(), os->gp(80));
    EXPECT_TRUE(note.memo->visible());
    EXPECT_FALSE(note.edit->visible());
    clickAt(note, note.width() - 8, 9);
    EXPECT_EQ(note.height(), os->gp(30));
}

TEST_F(EntryTest, DecimalsAndEditsReportTheirField) {
    os->decimalseparator = u'.';
    TQVstrEntry& e = makeEntry(3);
    e.setIndex(1);
    EXPECT_EQ(e.field(2).edit->gettext(), "1.23");
    plat::userFocus(*e.field(0).edit);
    e.field(0).edit->selectAll();
    plat::userTypes(*e.field(0).edit, "x");
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.back(), "0,1=x");
}

TEST_F(EntryTest, ARowChosenInTheTableTabIsShownOnTheRecordTab) {
    TQVstrEntry& e = makeEntry(4);
    e.tabs->setSel(e.tableTab);
    EXPECT_TRUE(e.table->visible());
    e.table->rowList().index = 2;
    e.tabs->setSel(e.recordTab);
    EXPECT_FALSE(e.table->visible());
    EXPECT_EQ(e.index(), 2);
    EXPECT_EQ(e.field(0).edit->gettext(), "n2");
}

// The table tab fills the form below the tab strip, its grid filling the view above its
// buttons, and no field of the record shows through it; back on the record tab the fields
// show again.
TEST_F(EntryTest, TheTableTabFillsTheFormOverTheHiddenFields) {
    TQVstrEntry& e = makeEntry(4);
    e.tabs->setSel(e.tableTab);
    const plat::Rect table = e.table->boundsRect();
    EXPECT_EQ(table.top, os->gp(20));
    EXPECT_EQ(table.width(), e.width());
    EXPECT_EQ(table.bottom, e.height());
    // The grid right of the row header, between the column header and the buttons.
    const plat::Rect grid = e.table->g->boundsRect();
    EXPECT_EQ(grid.width(), table.width() - e.table->leftmargin - 1);
    EXPECT_EQ(grid.height(), table.height() - e.table->topmargin - 1 - e.table->bottommargin);
    EXPECT_GT(e.table->bottommargin, 0);
    // The fields lie in the scroll box; the form asks for the room the grid lays out in.
    EXPECT_FALSE(e.box->visible());
    EXPECT_EQ(e.naturalHeight(), os->gp(20) + e.table->leastHeight());
    e.tabs->setSel(e.recordTab);
    EXPECT_TRUE(e.box->visible());
    EXPECT_FALSE(e.table->visible());
}

}  // namespace
