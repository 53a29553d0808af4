// The table view: grid columns from the definitions, the row cache, edits written back (not in
// a read-only view), the filter, the CSV export and the commands of the column menus.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_menu.h"
#include "controls/i_textedit.h"
#include "data_ui/tests/table_fixture.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"

namespace {

class TQVstrTableTest : public TableTest {};

TEST_F(TQVstrTableTest, ColumnsFollowTheirDefinitions) {
    TQVstrTable& t = makeTable({{"qv_rowid", 3, 30}, {"name", 1, 120}, {"n", 3, 80}, {"fixed", 1, 90, "", true}},
                               {{"1", "High Street", "4", "x"}, {"2", "Mill Lane", "5", "y"}},
                               [](TQVstrTable& v) { v.setWithEdit(true); });
    ASSERT_EQ(t.g->colCount(), 4);
    // The 30 given for the first column comes back as 40; the other widths stay as given.
    EXPECT_EQ(t.g->colwidths(), (std::vector<int>{40, 120, 80, 90}));
    // The id column and the fixed one are inert: neither has a click handler, though only the
    // fixed one was defined as such.
    EXPECT_FALSE(t.g->col(0).onClick);
    EXPECT_FALSE(t.g->col(3).onClick);
    EXPECT_TRUE(t.g->col(3).readonly);
    EXPECT_EQ(t.g->col(2).colour, columnColour(3));
    const plat::Point id = centre(0, 0), fixed = centre(3, 1), name = centre(1, 0);
    EXPECT_EQ(t.g->bitmap().pixel(id.x + 15, id.y - 6), columnColour(3));  // the integer tint beside the text
    // The two inert cells are clicked first and must leave the edit box hidden. The click on the
    // name cell then opens it, which shows that clicks made this way do reach the grid.
    clickAt(*t.g, id.x, id.y);
    EXPECT_FALSE(t.g->editBox().visible());
    clickAt(*t.g, fixed.x, fixed.y);
    EXPECT_FALSE(t.g->editBox().visible());
    clickAt(*t.g, name.x, name.y);
    EXPECT_TRUE(t.g->editBox().visible());
    EXPECT_EQ(t.g->editBox().gettext(), "High Street");
}

TEST_F(TQVstrTableTest, RowsAreFetchedOnceAndCellsWithoutARowShowTheirDefaults) {
    TQVstrTable& t = makeTable({{"name", 1, 120}, {"kind", 1, 80, "road"}}, {{"High Street"}, {"Mill Lane", "lane"}});
    // Two rows of two cells cost two fetches, not four, as the cells of a row share it. The redraw
    // below must be answered from the cache and leave the count as it is.
    const int fetched = rowsFetched;
    EXPECT_EQ(fetched, 2);
    t.g->redraw();
    EXPECT_EQ(rowsFetched, fetched);
    std::string value;
    int state = -1;
    ASSERT_TRUE(t.g->cached(1, 0, value, state));
    EXPECT_EQ(value, "road");  // the row is shorter than the columns
    ASSERT_TRUE(t.g->cached(1, 1, value, state));
    EXPECT_EQ(value, "lane");
    ASSERT_NE(t.getRow(1), nullptr);
    EXPECT_EQ(t.getRow(1)->count(), 2);
    // With no handler to supply it, the refreshed row 1 cannot come back. Its cells fall to the
    // column defaults, empty for "name" and "road" for "kind", and getRow gives null.
    t.onNeedRow = nullptr;
    t.g->pendingrow = 2;
    t.doRefreshRows(nullptr);
    ASSERT_TRUE(t.g->cached(0, 1, value, state));
    EXPECT_EQ(value, "");
    ASSERT_TRUE(t.g->cached(1, 1, value, state));
    EXPECT_EQ(value, "road");
    EXPECT_EQ(t.getRow(1), nullptr);
    plat::Rect first;
    ASSERT_TRUE(t.g->getCellRect(first, 1, 0));
    // The box is drawn in by two pixels on each side so that the cell's border does not count as
    // ink. Below 100 there is text in it; above 150, after setRows(0), there is none.
    EXPECT_LT(darkest(t.g->bitmap(), {first.left + 2, first.top + 2, first.right - 2, first.bottom - 2}), 100);
    t.setRows(0);  // an emptied table shows no cells
    EXPECT_GT(darkest(t.g->bitmap(), {first.left + 2, first.top + 2, first.right - 2, first.bottom - 2}), 150);
}

TEST_F(TQVstrTableTest, EditsReachTheRowAndTheOwnerButAReadOnlyViewOnlyChangesTheGrid) {
    for (const bool readonly : {false, true}) {
        // The recorded edits and the source columns belong to the fixture and outlast a pass, so
        // both are emptied before the second table is made.
        edits.clear();
        source.setcount(0);
        TQVstrTable& t = makeTable({{"name", 1, 120}}, {{"High Street"}, {"Mill Lane"}});
        t.readonly = readonly;
        const plat::Point p = centre(0, 1);
        clickAt(*t.g, p.x, p.y);
        ASSERT_TRUE(t.g->editBox().visible());
        t.g->editBox().settext("Low Road");
        // Closing the edit box is what commits the typed text. The grid's cache takes it in both
        // passes, but the row behind it and the owner only when the view is writable.
        t.g->closeEdit();
        std::string value;
        int state = -1;
        ASSERT_TRUE(t.g->cached(0, 1, value, state));
        EXPECT_EQ(value, "Low Road");
        EXPECT_EQ((*t.getRow(1))[0], readonly ? "Mill Lane" : "Low Road");
        EXPECT_EQ(edits, readonly ? std::vector<std::string>{} : std::vector<std::string>{"Low Road"});
        // This pass's table goes before the next pass makes its own.
        delete table;
    }
}

TEST_F(TQVstrTableTest, TheFilterIsShownAsBackQuotedPartsAndGoesOutAsConditions) {
    TQVstrTable& t = makeTable({{"height", 6, 80}, {"note", 1, 80}, {"name", 1, 80}}, {});
    EXPECT_EQ(t.getFilter(), "");
    EXPECT_EQ(t.filter(), "");
    // The column "note" stays without lines and must leave neither a part nor a stray " AND " in
    // the text.
    t.g->col(0).filter.add(">= 2");
    t.g->col(0).filter.add("< 10");
    t.g->col(2).filter.add("= 'it''s'");
    EXPECT_EQ(t.getFilter(), "`height`>= 2 AND `height`< 10 AND `name`= 'it''s'");
    EXPECT_EQ(t.filter(), t.getFilter());
    EXPECT_EQ(t.filterList().count(), 3);
    // The name and "=" are put before the whole line, which brings its own "=", hence the double
    // sign. The quotes stay doubled here, while the condition as data below holds the plain it's.
    EXPECT_EQ(t.filterList()[2], "name== 'it''s'");
    std::vector<TsqlCondition> conditions;
    ASSERT_TRUE(t.filterConditions(conditions));
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_EQ(conditions[2].value, "it's");
}

TEST_F(TQVstrTableTest, TheCsvExportWritesTheHeaderAndEveryRowOrHandsTheFileOver) {
    TQVstrTable& t = makeTable({{"name", 1, 120}, {"kind", 1, 80, "road"}}, {});
    // The separator is set so that the expected bytes do not depend on the machine's settings.
    os->listSeparator = u';';
    const std::string file = (root / "t.csv").string();
    // A table without rows still writes its header line.
    ASSERT_TRUE(t.SaveAsCSV(file));
    EXPECT_EQ(readFileBytes(file), "name;kind\r\n");
    data = {{"a;b", "x"}, {"Mill \"Lane\""}};
    t.setRows(2);
    ASSERT_TRUE(t.SaveAsCSV(file));
    // "a;b" is quoted because it holds the separator, and the quotes around Lane are doubled
    // inside a quoted field. The second row has one value only, so its "kind" is written as the
    // default "road".
    EXPECT_EQ(readFileBytes(file), "name;kind\r\n\"a;b\";x\r\n\"Mill \"\"Lane\"\"\";road\r\n");
    std::string handed;
    t.onSaveCSV = [&](TObject*) { handed = t.g->pendingValue; };
    // The file is given known content first: with a handler set, the table only passes the name on
    // in pendingValue, and finding "kept" afterwards proves that it wrote nothing itself.
    writeFileBytes(file, "kept");
    ASSERT_TRUE(t.SaveAsCSV(file));
    EXPECT_EQ(handed, file);
    EXPECT_EQ(readFileBytes(file), "kept");
    // The handler has to go, or the next export would be handed over too and never try to write.
    // The missing folder then makes it fail with one report.
    t.onSaveCSV = nullptr;
    TreportRecorder recorder;
    EXPECT_FALSE(t.SaveAsCSV((root / "no such folder" / "t.csv").string()));
    EXPECT_EQ(recorder.reports.size(), 1u);
}

TEST_F(TQVstrTableTest, ColumnMenuItemsBecomeCommandsWithTheirColumn) {
    TQVstrTable& t = makeTable({{"a", 1, 80}, {"b", 1, 80}, {"c", 1, 80}}, {{"1", "2", "3"}}, [](TQVstrTable& v) {
        v.setWithEdit(true);
        v.setWithFilter(true);
    });
    const TcodedMenu& menu = t.g->col(1).menu;
    EXPECT_EQ(menu.codes, (std::vector<int>{15, 16, 4, 5, 1, 2, 9}));
    // Items are looked up by their command code, so the test does not depend on their place in the
    // menu. For the last column only the column number matters, and its first item will do.
    menu.menu->items()[menu.indexOf(cmdMoveColumnLeft)]->onClick(nullptr);
    menu.menu->items()[menu.indexOf(cmdFilter)]->onClick(nullptr);
    t.g->col(2).menu.menu->items()[0]->onClick(nullptr);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].code, cmdMoveColumnLeft);
    EXPECT_EQ(commands[0].col, 1);
    EXPECT_EQ(commands[1].code, cmdFilter);
    EXPECT_EQ(commands[2].col, 2);
    // The first column's menu is the middle one's without code 4.
    EXPECT_EQ(t.g->col(0).menu.codes, (std::vector<int>{15, 16, 5, 1, 2, 9}));
}

TEST_F(TQVstrTableTest, AChangeOfTheOwnColumnsRebuildsTheGridAndForgetsTheRows) {
    TQVstrTable& t = makeTable({{"a", 1, 80}, {"b", 1, 80}}, {{"1", "2"}});
    ASSERT_NE(t.getRow(0), nullptr);
    int changes = 0;
    t.onDataChanged = [&](TObject*) { ++changes; };
    t.columns().Insert(1, 3)->name = "n";
    EXPECT_EQ(t.g->colCount(), 3);
    EXPECT_EQ(t.g->col(1).ftType, 3);
    // At least one notice is asked for; how many a single insert gives is left open.
    EXPECT_GE(changes, 1);
    // The columns stand as a, n, b. Swapping the ends leaves the integer column in the middle,
    // where Delete(1) then takes it out, so two remain.
    t.columns().Swap(0, 2);
    EXPECT_EQ(t.g->col(0).ftType, 1);
    EXPECT_EQ(t.g->col(2).ftType, 1);
    t.columns().Delete(1);
    EXPECT_EQ(t.g->colCount(), 2);
    EXPECT_EQ(source.count(), 2);  // the source list is the controller's and stays as it was
}

TEST_F(TQVstrTableTest, EditingGivesTheButtonStripWithTheExportAndHiddenUpdateButtons) {
    TQVstrTable& t = makeTable({{"a", 1, 80}}, {{"1"}}, [](TQVstrTable& v) { v.setWithEdit(true); });
    t.setBounds(0, 0, 800, 401);  // laid out again with the strip
    ASSERT_NE(t.saveBut, nullptr);
    EXPECT_EQ(t.saveBut->caption(), "Export as CSV");
    EXPECT_EQ(t.bottommargin, os->gp(28));
    // The grid ends one pixel above the button strip.
    EXPECT_EQ(t.g->boundsRect().bottom, t.height() - 1 - t.bottommargin);
    ASSERT_NE(t.updateBut, nullptr);
    EXPECT_FALSE(t.updateBut->visible());
    EXPECT_FALSE(t.abandonBut->enabled());
    // The edit notice is called directly, without typing in a cell; it must enable both buttons.
    t.doEdited(nullptr);
    EXPECT_TRUE(t.abandonBut->enabled());
    EXPECT_TRUE(t.updateBut->enabled());
    EXPECT_EQ(t.saveBut2, nullptr);  // not a drawing layer
}

TEST_F(TQVstrTableTest, ColumnCaptionsShowTheNameAndTypeGreyForAnInertColumn) {
    TQVstrTable& t = makeTable({{"qv_rowid", 3, 100}, {"name", 1, 100}}, {});
    const plat::Bitmap& header = t.colList->bitmap();
    // Both columns are 100 wide, so the second caption starts 100 to the right of the first. The
    // name is sampled in the upper band, 4 to 17, and the type in the lower, 19 to 34.
    const int left0 = t.leftmargin, left1 = t.leftmargin + 100;
    const int nameInk = darkest(header, {left1 + 4, 4, left1 + 90, 17});
    const int inertInk = darkest(header, {left0 + 4, 4, left0 + 90, 17});
    const int typeInk = darkest(header, {left1 + 4, 19, left1 + 90, 34});
    // Only the red channel is measured, which is enough for black, grey and silver, as their three
    // channels are equal.
    EXPECT_LT(nameInk, 60);  // black
    EXPECT_GT(inertInk, 90);  // grey
    EXPECT_LT(inertInk, 170);
    EXPECT_GT(typeInk, 150);  // silver
    EXPECT_LT(typeInk, 235);
}

}  // namespace
