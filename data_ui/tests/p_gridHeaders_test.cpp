// The row and column headers: the row menu by row, marking a row, dragging a column edge,
// the 200 ms between menus, and the corner's filter texts and menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/i_menu.h"
#include "data_ui/tests/table_fixture.h"
#include "platform/popup_menu.h"
#include "platform/testing/dialog_answers.h"

namespace {

// Drives the header controls of a small table with synthetic clicks and drags, then reads the
// menus they opened, the commands they handed over and the pixels they drew. A test calls editable
// first, since the helpers work on the table it builds. clickWithMenu arms an answer before it
// clicks, so the menu is ended and the test can go on to read its codes. A menu ended without a
// pick adds nothing to commands, which is why a test can expect exactly one entry after a later
// pick.
class GridHeadersTest : public TableTest {
protected:
    TQVstrTable& editable() {
        return makeTable({{"a", 1, 100}, {"b", 1, 100}}, {{"1", "2"}, {"3", "4"}, {"5", "6"}}, [](TQVstrTable& v) {
            v.setWithEdit(true);
            v.setWithRowNew(true);
            v.setWithRowDelete(true);
            v.setWithFilter(true);
        });
    }
    // Clicks the control once the last menu is 200 ms old; the menu that opens is ended by
    // picking its item at index pick, or with nothing picked for -1. True when a menu showed.
    bool clickWithMenu(plat::Control& c, int x, int y, int pick = -1) {
        plat::Application::processEvents(250);
        bool shown = false, answered = false;
        // Armed before the click, so the answer is ready when the menu opens. The item is
        // highlighted first because ending the menu with true takes the highlighted one.
        whenShown([&] {
            if (pick >= 0) plat::highlightShownMenuItem(pick);
            shown = plat::endShownMenu(pick >= 0);
            answered = true;
        });
        clickAt(c, x, y);
        // Stops as soon as the answer has run, or after 3.5 seconds. The answer writes to locals
        // of this function, so it has to finish before the return.
        for (int waited = 0; !answered && waited < 3500; waited += 50) plat::Application::processEvents(50);
        return shown;
    }
    // Middle of a row, counted from the first one shown: with rows of 20 pixels and toprow 0, row
    // 2 gives 2 * 20 + 10 = 50.
    int rowY(int row) const { return (row - table->g->toprow()) * table->g->rowHt() + table->g->rowHt() / 2; }
    static bool has(const std::vector<int>& codes, int code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
};

TEST_F(GridHeadersTest, TheRowMenuLacksMovesPastTheFirstAndLastRowsAndHandsOverTheRow) {
    TQVstrTable& t = editable();
    TrowList& rows = t.rowList();
    ASSERT_TRUE(clickWithMenu(rows, 10, rowY(0)));
    EXPECT_FALSE(has(rows.menu().codes, cmdMoveRowUp));
    EXPECT_TRUE(has(rows.menu().codes, cmdMoveRowDown));
    // Row 2 is the last data row, so its menu has no move down and the item at index 0 is the move
    // up.
    ASSERT_TRUE(clickWithMenu(rows, 10, rowY(2), 0));
    EXPECT_TRUE(has(rows.menu().codes, cmdMoveRowUp));
    EXPECT_FALSE(has(rows.menu().codes, cmdMoveRowDown));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].code, cmdMoveRowUp);
    EXPECT_EQ(commands[0].row, 2);
    EXPECT_FALSE(clickWithMenu(rows, 10, rowY(3)));  // the new-row line has no menu
}

TEST_F(GridHeadersTest, AClickOnAnotherRowOnlyMovesTheMark) {
    TQVstrTable& t = editable();
    TrowList& rows = t.rowList();
    rows.index = 0;
    plat::Application::processEvents(250);
    clickAt(rows, 10, rowY(1));
    EXPECT_EQ(rows.index, 1);
    const int markedY = rowY(1), otherY = rowY(2);
    EXPECT_NE(rows.bitmap().pixel(30, markedY - 3), rows.bitmap().pixel(30, otherY - 3));
    // The same row is marked by now, so this second click opens the menu.
    EXPECT_TRUE(clickWithMenu(rows, 10, rowY(1)));
}

TEST_F(GridHeadersTest, TwoClicksWithin200MillisecondsOpenOneMenu) {
    TQVstrTable& t = editable();
    TrowList& rows = t.rowList();
    plat::Application::processEvents(250);
    int shown = 0;
    whenShown([&] { shown += plat::endShownMenu(false) ? 1 : 0; });
    clickAt(rows, 10, rowY(0));
    whenShown([&] { shown += plat::endShownMenu(false) ? 1 : 0; });
    clickAt(rows, 10, rowY(0));
    // Time for both answers to run while shown still exists, so a late second menu would be
    // counted too.
    plat::Application::processEvents(3100);
    EXPECT_EQ(shown, 1);
}

TEST_F(GridHeadersTest, ADraggedEdgeStopsTheColumnAt50Pixels) {
    TQVstrTable& t = editable();
    TcolList& cols = *t.colList;
    ASSERT_FALSE(cols.pt.empty());
    const int edge = cols.pt[0].x, y = cols.height() / 2;
    plat::sendMouseMove(cols, edge, y);
    EXPECT_EQ(cols.overLine, 0);
    plat::sendMouseButton(cols, plat::MouseButton::Left, true, edge, y);
    plat::sendMouseMove(cols, edge - 30, y, plat::ssLeft);
    EXPECT_EQ(t.g->colwidths()[0], 70);
    // The width follows the distance from the start of the drag: 100 - 30 gave 70, while 100 - 90
    // would give 10 and is held at 50.
    plat::sendMouseMove(cols, edge - 90, y, plat::ssLeft);
    EXPECT_EQ(t.g->colwidths()[0], 50);
    plat::sendMouseButton(cols, plat::MouseButton::Left, false, edge - 90, y);
    plat::Application::processEvents(0);
    EXPECT_EQ(t.g->colwidths()[0], 50);
    EXPECT_FALSE(t.g->colDragging);
    // The moves changed the width twice, yet the whole drag hands over a single command.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].code, cmdColumnWidth);
    EXPECT_EQ(commands[0].col, 0);
    EXPECT_EQ(cols.pt[0].x, cols.leftMargin + 50);
}

TEST_F(GridHeadersTest, FilteredShowsAndClearFiltersIsEnabledOnlyWithAFilter) {
    TQVstrTable& t = editable();
    TcolList& cols = *t.colList;
    auto yellowInCorner = [&] {
        plat::Bitmap shot(cols.width(), cols.height());
        cols.renderTo(shot, false);
        return countPixels(shot, {0, 0, cols.leftMargin, cols.height()},
                           [](int p) { return red(p) > 230 && green(p) > 230 && blue(p) < 80; });
    };
    auto clearFilters = [&] {
        const TcodedMenu& m = cols.cornerMenu();
        return m.menu->items()[m.indexOf(cmdClearFilters)]->enabled;
    };
    EXPECT_EQ(yellowInCorner(), 0);
    // Ended without a pick, so the one command expected below comes from the second menu.
    ASSERT_TRUE(clickWithMenu(cols, 4, cols.height() - 4));
    EXPECT_FALSE(clearFilters());
    t.g->col(1).filter.add("= '2'");
    t.getFilter();
    EXPECT_GT(yellowInCorner(), 0);
    ASSERT_TRUE(clickWithMenu(cols, 4, cols.height() - 4, 0));
    EXPECT_TRUE(clearFilters());
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].code, cmdClearFilters);
}

}  // namespace
