// The table editor and the record panel over real files: the buttons and tabs each source
// offers, and the column commands carried out through their dialogs answered as a user
// answers them, the written CSV read back by Python's csv.
#include "data_ui/p_dataPanels.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "controls/i_vscroll.h"
#include "data_ui/p_tableDialogForms.h"
#include "data_ui/tests/grid_fixture.h"
#include "database/i_sql_core.h"
#include "database/i_sqlite_base.h"
#include "foundation/i_base_os.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "platform/testing/python_with.h"
#include "platform/text_encoding.h"
#include "foundation/i_base_ini.h"
#include "project/p_dataLink.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Runs the table editor and the record panel over small files and layers made by the test, and
// works them through focus, typing, picks and clicks. Commands go through the grid's pending
// fields to onCommand, and a callback registered beforehand with whenShown answers the dialog the
// command opens. Results are read from the controls, from the layer or from the updated file. The
// fixture keeps the editor form and frees it in TearDown; the record panels are deleted by their
// own tests, while the local layer, link or style set they are bound to still exists.
class DataPanelsTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        setSeparators(u'.', u',');
    }
    void TearDown() override {
        // The window frees the page it holds.
        if (editor && editor->dlg) delete editor->dlg;
        else delete editor;
        // The form goes first, because it may still have a database open; only then is SQLite shut
        // down.
        finalizeSqlite();
        dllDir.clear();
        GridTest::TearDown();
    }
    std::string file(const std::string& name) const { return (root / name).string(); }
    // Rows are 1,r1 to 8,r8, so a filter "> 5" on a serial number leaves 6, 7 and 8.
    std::string csv() {
        const std::string path = file("t.csv");
        std::string text = "id,name\n";
        for (int i = 1; i <= 8; ++i) text += std::to_string(i) + ",r" + std::to_string(i) + "\n";
        EXPECT_TRUE(plat::writeFileBytes(path, text));
        return path;
    }
    // The sqlite3 shell makes the file, so what the editor opens was not written by the program's
    // own code.
    std::string sqlite(const std::string& statements) {
        const std::string path = file("t.db");
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker("sqlite3", {"-batch", path, statements}, output)) << output;
        return path;
    }
    // The fixture has room for one form, so a test calls this once; a second call would lose the
    // pointer to the first form. Pending events are handled before the form is returned, so the
    // checks see it settled.
    TdatabaseForm& open(const std::string& path) {
        editor = new TdatabaseForm(nullptr);
        editor->setname(path);
        plat::Application::processEvents(0);
        return *editor;
    }
    // Looks at the last entry of dlgs, the dialog opened most recently, and gives null when there
    // is none or when it holds a page of another type.
    template <class Page>
    static Page* shownPage() {
        auto* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
        return host ? dynamic_cast<Page*>(host->fwin) : nullptr;
    }
    static void retype(Tedit& edit, const std::string& text) {
        plat::userFocus(edit);
        // With the old text selected, typing replaces it; otherwise the new text would be added to
        // what the field already holds.
        edit.selectAll();
        plat::userTypes(edit, text);
    }
    // A command of the table view at a column, as its header menu gives it.
    static void command(TdataTable& table, int code, int col) {
        // onCommand takes no code or column from its caller, so the pending fields have to be set
        // before it is called.
        table.g->pendingCommand = code;
        table.g->pendingcol = col;
        table.g->pendingBox = {100, 100, 180, 120};
        table.onCommand(table.g);
    }
    TdatabaseForm* editor = nullptr;
};

TEST_F(DataPanelsTest, ASqliteDatabaseOfOneTableShowsNoTabsNoUpdateAndItsTableInTheCaption) {
    TdatabaseForm& f = open(sqlite("CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x');"));
    ASSERT_TRUE(f.dlg);
    EXPECT_FALSE(f.tabs->visible());
    EXPECT_EQ(f.dlg->caption(), file("t.db") + "  [t]");
    // Both buttons exist for a SQLite table but are hidden; the pointers are checked first because
    // the next lines use them.
    ASSERT_TRUE(f.updateBut && f.abandonBut);
    EXPECT_FALSE(f.updateBut->visible());
    EXPECT_FALSE(f.abandonBut->visible());
    EXPECT_EQ(f.ftable->rows(), 1);
}

TEST_F(DataPanelsTest, ADatabaseOfTwoTablesShowsATabATable) {
    TdatabaseForm& f = open(sqlite("CREATE TABLE a (x); CREATE TABLE b (y); INSERT INTO b VALUES (1), (2);"));
    EXPECT_TRUE(f.tabs->visible());
    ASSERT_EQ(f.tabs->getcount(), 2);
    // Choosing the second tab rebinds the same table view to b, whose two rows tell it from the
    // empty a.
    f.tabs->setSel(f.tabs->gettab(1));
    EXPECT_EQ(f.ftable->ds->source()->table(), "b");
    EXPECT_EQ(f.ftable->rows(), 2);
}

TEST_F(DataPanelsTest, ACsvOffersNewRowsMovesDeletesUpdateAndAbandon) {
    // A plain form has no icon, so the one found on the editor's dialog below was put there by the
    // editor.
    EXPECT_FALSE(plat::Form().hasIcon());
    TdatabaseForm& f = open(csv());
    ASSERT_TRUE(f.dlg);
    EXPECT_TRUE(f.dlg->hasIcon()) << "the title bar's icon of the file's program";
    EXPECT_TRUE(f.ftable->withRowNew());
    EXPECT_TRUE(f.ftable->withRowMoving());
    EXPECT_TRUE(f.ftable->withRowDelete());
    EXPECT_TRUE(f.updateBut->visible());
    EXPECT_TRUE(f.abandonBut->visible());
    EXPECT_EQ(f.ftable->rows(), 8);
}

TEST_F(DataPanelsTest, TheSelectionsAttributesOpenWithoutColumnEditingOrNewRows) {
    TgobArray layer;
    layer.getColumns().Add(1)->name = "a";
    layer.addPoint(1, 1);
    // The state is set before the layer is bound, so the selection-only table finds this object
    // when it collects its rows.
    layer.getItem(0)->state = 3;
    editor = new TdatabaseForm(nullptr);
    editor->ftable->selectionOnly = true;
    editor->setG(&layer);
    EXPECT_FALSE(editor->ftable->withColumnEdit);
    EXPECT_FALSE(editor->ftable->withRowNew());
    EXPECT_EQ(editor->ftable->rows(), 1);
    // A layer in memory has no file name to show, so the caption is a fixed text.
    EXPECT_EQ(editor->dlg->caption(), "Edit attributes");
}

// The desktop's steps without the desktop: a column "n" added, set to the serial number,
// filtered to n > 5, and the file updated.
TEST_F(DataPanelsTest, AColumnAddedSetFilteredAndUpdatedThroughTheDialogs) {
    const std::string path = csv();
    TdatabaseForm& f = open(path);
    TdataTable& t = *f.ftable;
    // The answer is registered before the command, because the dialog is opened and closed inside
    // command, and the column count is checked as soon as that returns.
    whenShown([] {
        TnewCol* page = shownPage<TnewCol>();
        if (!page) return;
        // Column names must be unique: "name" is already in the file, so OK is disabled until "n"
        // is typed.
        retype(*page->edit, "name");  // taken: refused
        EXPECT_FALSE(page->dlg->okbut->enabled());
        retype(*page->edit, "n");
        plat::userPick(*page->typeBox, 2);  // integer
        page->dlg->ok();
    });
    command(t, cmdAddColumn, 1);
    ASSERT_EQ(t.columns().count(), 3);
    EXPECT_EQ(t.columns().getName(2), "n");
    whenShown([] {
        TcolValue* page = shownPage<TcolValue>();
        if (!page) return;
        plat::userPick(*page->typeBox, 1);  // serial number
        page->dlg->ok();
    });
    command(t, cmdSetAllValues, 2);
    whenShown([] {
        TfilterDlg* page = shownPage<TfilterDlg>();
        if (!page) return;
        plat::userClick(*page->addBut, 5, 5);
        // Inside the callback a failed ASSERT leaves just the callback, so the test itself goes on
        // to the row count.
        ASSERT_EQ(page->a.size(), 1u);
        plat::userPick(*page->a[0]->opBox, 2);  // greater than
        retype(*page->a[0]->edit, "5");
        page->dlg->ok();
    });
    command(t, cmdFilter, 2);
    // n was filled with 1 to 8, so "> 5" lets 6, 7 and 8 through.
    EXPECT_EQ(t.rows(), 3);
    EXPECT_TRUE(t.ds->filtered());
    // The stored condition is the line > 5; commaText puts quotes round it because it holds a
    // space.
    EXPECT_EQ(t.g->col(2).filter.commaText(), "\"> 5\"");
    // The filter is still on, yet Update writes the whole table: the file read back below has all
    // eight rows, not the three shown.
    f.doClick(f.updateBut);
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(plat::testing::pythonWith("csv"),
                                          {"-c",
                                           "import csv,sys\n"
                                           "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
                                           "print(rows[0]); print([r for r in rows[1:]])",
                                           path},
                                          output))
        << output;
    EXPECT_EQ(output,
              "['id', 'name', 'n']\n[['1', 'r1', '1'], ['2', 'r2', '2'], ['3', 'r3', '3'], ['4', 'r4', '4'], "
              "['5', 'r5', '5'], ['6', 'r6', '6'], ['7', 'r7', '7'], ['8', 'r8', '8']]\n");
}

TEST_F(DataPanelsTest, ARecordPanelShowsTheObjectsAndWritesEditsToThem) {
    TgobArray layer;
    layer.getColumns().Add(1)->name = "a";
    layer.addPoint(1, 1);
    layer.addPoint(2, 2);
    auto* entry = new TdataEntry(form.get());
    entry->setBounds(0, 0, 400, 400);
    int changed = 0;
    entry->onChanged = [&](TObject*) { ++changed; };
    entry->setg(&layer);
    plat::Application::processEvents(0);
    EXPECT_EQ(entry->records(), 2);
    EXPECT_EQ(entry->fieldCount(), 4);  // object type, style number, caption, a
    EXPECT_TRUE(entry->field(0).readonly());
    EXPECT_EQ(entry->tabs->getcount(), 4);
    // Field 3 of the panel is attribute 0 of the layer, since object type, style number and
    // caption come before the attributes.
    retype(*entry->field(3).edit, "hello");
    EXPECT_EQ(layer.getItem(0)->getcol(0), "hello");
    // How many notices the typing raises is left open; at least one must come.
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(layer.changed());
    // The table tab of an object array has no new-row line.
    EXPECT_FALSE(entry->table->withRowNew());
    // The panel is deleted while the layer it is bound to still exists.
    delete entry;
}

// The record panel as the data-hit box makes it (hidden while bound and sized, then shown):
// its "Data table" tab puts the grid over the whole panel below the tab strip, the record's
// fields hidden under it.
TEST_F(DataPanelsTest, TheRecordPanelsTableTabFillsThePanel) {
    TgobArray layer;
    layer.getColumns().Add(1)->name = "a";
    for (int i = 0; i < 5; ++i) layer.addPoint(i, i);
    auto* entry = new TdataEntry(form.get());
    entry->setVisible(false);
    entry->setg(&layer);
    entry->setBounds(3, 40, 300, 260);
    entry->setVisible(true);
    int chosen = 0;
    entry->onTabChosen = [&](TObject*) { ++chosen; };
    plat::Application::processEvents(0);
    entry->tabs->setSel(entry->tableTab);
    EXPECT_EQ(chosen, 1);
    plat::Application::processEvents(0);
    const plat::Rect table = entry->table->boundsRect();
    EXPECT_TRUE(entry->table->visible());
    // The strip's height is scaled by gp, so the table's top is compared with the scaled value and
    // not with 20.
    EXPECT_EQ(table.top, os->gp(20));
    EXPECT_EQ(table.width(), 300);
    // The table's bottom is measured inside the panel and equals the panel's height of 260,
    // although the panel itself sits at top 40.
    EXPECT_EQ(table.bottom, 260);
    const plat::Rect grid = entry->table->g->boundsRect();
    // The grid loses the left margin and one pixel in width, and both margins and one pixel in
    // height.
    EXPECT_EQ(grid.width(), 300 - entry->table->leftmargin - 1);
    EXPECT_EQ(grid.height(), table.height() - entry->table->topmargin - 1 - entry->table->bottommargin);
    EXPECT_FALSE(entry->box->visible());
    EXPECT_EQ(entry->table->g->rows(), 5);
    delete entry;
}

// The record panel of objects linked to a CSV by caption: the external fields after the
// internal ones, each group under its title, the link fields marked and read-only; a record
// without its external row offers "Create record", which adds the row; an edit of an
// external field reaches the table.
TEST_F(DataPanelsTest, ARecordPanelOfALinkedLayerShowsTheExternalFieldsAndCreatesTheMissingRecord) {
    const std::string path = file("owners.csv");
    ASSERT_TRUE(plat::writeFileBytes(path, "code,owner\na,Ann\n"));
    TgobArray layer;
    layer.getColumns().Add(1)->name = "n";
    // Two objects but one external row: "a" finds Ann, while "b" has no record and brings up the
    // button.
    for (const char* caption : {"a", "b"}) layer.getItem(layer.addPoint(1, 1))->setCaption(caption);
    TdataLink link(&layer);
    link.setdef("file=" + path + ",ext field=code,int field=caption");
    ASSERT_TRUE(link.valid);
    link.fic = std::make_shared<plat::Bitmap>(16, 16);  // the table's program icon: red
    // Colours have red in the low byte, so 0x0000FF is red here and 0xFF0000 is the blue checked
    // further down.
    link.fic->fill(0x0000FF);
    link.ficFetched = true;
    auto* entry = new TdataEntry(form.get());
    entry->setBounds(0, 0, 400, 500);
    // The link is given before the layer, so that binding the layer builds the external fields as
    // well.
    entry->fdata = &link;
    entry->setg(&layer);
    plat::Application::processEvents(0);
    // The external fields start at index n: code, the link field, is n and owner is n + 1.
    const int n = entry->ds.internalColumns();
    {
        plat::Bitmap shown(400, 500);
        entry->renderTo(shown, true);
        // The icon is found by counting pure red pixels in the drawn panel. A 16 by 16 icon has
        // 256 of them, and asking for more than 50 leaves room for a different drawn size.
        int red = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) red += shown.pixel(x, y) == 0x0000FF;
        EXPECT_GT(red, 50) << "the external data title shows the table's program icon";
    }
    EXPECT_GE(entry->field(2).height(), os->gp(12) + 24) << "the link field has room for Create record";
    EXPECT_LT(entry->field(0).height(), os->gp(12) + 24);
    ASSERT_EQ(entry->fieldCount(), n + 2);
    for (int k = 0; k < entry->fieldCount(); ++k) EXPECT_EQ(entry->field(k).isFirst, k == 0 || k == n) << k;
    EXPECT_TRUE(entry->field(2).isLink);  // caption
    EXPECT_TRUE(entry->field(2).readonly());
    EXPECT_TRUE(entry->field(n).isLink);
    EXPECT_TRUE(entry->field(n).readonly());
    EXPECT_FALSE(entry->field(n + 1).readonly());
    EXPECT_EQ(entry->field(n + 1).fontcolour, 0xFF0000);  // blue
    EXPECT_EQ(entry->field(n + 1).value(), "Ann");
    EXPECT_FALSE(entry->newBut->visible());

    retype(*entry->field(n + 1).edit, "Anna");
    // Moving on to "b" ends the edit of the first record; the return to index 0 at the end shows
    // that "Anna" was kept.
    entry->setIndex(1);
    EXPECT_FALSE(entry->field(n + 1).valid());
    ASSERT_TRUE(entry->newBut->visible());
    const plat::Rect b = entry->newBut->boundsRect();
    clickAt(*entry->newBut, b.width() / 2, b.height() / 2);
    EXPECT_FALSE(entry->newBut->visible());
    EXPECT_TRUE(entry->field(n + 1).valid());
    // The new row takes its link value from the object's caption, which is what joins the two from
    // now on.
    EXPECT_EQ(entry->field(n).value(), "b");
    entry->setIndex(0);
    EXPECT_EQ(entry->field(n + 1).value(), "Anna");
    delete entry;
}

// The style number's field names the record's style from the form's style set, or says the
// set lacks it.
TEST_F(DataPanelsTest, TheStyleNumberFieldNamesTheStyle) {
    TStringList lines;
    // The set defines 10001 and not 10002, so the second line has a style number without a name.
    lines.setText("[styles]\r\n10001.type=line\r\n10001.name=Road\r\n");
    TQVini ini(lines);
    Tstylesetrec set;
    set.loadFromFile(ini);
    TgobArray layer;
    for (const int style : {10001, 10002}) layer.getItem(layer.add(2, TpolyXyValues{{{0, 0}, {1, 1}}}))->styleNumber = style;
    auto* entry = new TdataEntry(form.get());
    entry->setBounds(0, 0, 400, 400);
    // The style set is given before the layer is bound, so the names are there when the fields are
    // filled.
    entry->ssr = &set;
    entry->setg(&layer);
    for (const auto& [index, name] : {std::pair{0, "Road"}, std::pair{1, "unspecified style"}}) {
        entry->setIndex(index);
        EXPECT_EQ(entry->field(1).suffix, name) << index;
    }
    delete entry;
}

}  // namespace
