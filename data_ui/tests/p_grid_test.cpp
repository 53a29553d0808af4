// The data grid: the cells it asks for and caches, what it draws for them (checked on its
// bitmap), clicks, toggles and in-place edits, scrolling, and a failing owner.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "controls/i_Edit.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_pickdate.h"
#include "controls/i_textedit.h"
#include "data_ui/p_gridPaint.h"
#include "data_ui/tests/grid_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/scroll_bar.h"
#include "platform/testing/bitmap_pixels.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"

namespace {

class TQVgridTest : public GridTest {
protected:
    // A grid of the columns' widths and types, every column editable, on the form.
    TQVgrid& makeGrid(const std::vector<std::pair<int, int>>& columns, int rows, int w = 600, int h = 300) {
        grid = new TQVgrid(form.get());
        owner.attach(*grid);
        for (const auto& [width, type] : columns) {
            const int i = grid->addCol(width, 0xFFFFFF, [this](TObject* s) { grid->doStringClick(s); }, nullptr);
            grid->col(i).ftType = type;
        }
        grid->setRows(rows);
        grid->setBounds(0, 0, w, h);
        // The scroll bars depend on the row count, the column widths and the size, so they are set
        // up after these; the redraw then fills the cache and the bitmap.
        grid->setUpScrollBars();
        grid->redraw();
        return *grid;
    }
    // The centre of a cell on the grid.
    plat::Point centre(int col, int row) const {
        plat::Rect box;
        // A cell that is scrolled out of view has no box, so asking for one fails the test here
        // instead of clicking at a meaningless point.
        EXPECT_TRUE(grid->getCellRect(box, col, row));
        return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    plat::Rect cell(int col, int row) const {
        plat::Rect box;
        EXPECT_TRUE(grid->getCellRect(box, col, row));
        return box;
    }
    TQVgrid* grid = nullptr;  // freed with the form
    TsyntheticOwner owner;
};

TEST_F(TQVgridTest, OnlyTheVisibleCellsAndOneRowBelowAreAskedForAndCachedInOrder) {
    TQVgrid& g = makeGrid({{100, 1}, {100, 1}, {100, 1}, {100, 1}, {100, 1}, {100, 1}, {100, 1}}, 1000);
    // makeGrid has already drawn, so the counters restart at zero to measure one redraw alone.
    owner.asked = owner.rowsAsked = 0;
    g.redraw();
    const TgridLayout& lay = g.layout();
    EXPECT_EQ(owner.asked, lay.cacheSize());
    EXPECT_EQ(owner.rowsAsked, lay.cachedRows());
    // The shown rows number maxrow - toprow + 1, and one more is cached below them. With toprow 0
    // and maxrow 5 that makes 7. A thousand rows keep the end of the data from cutting this short.
    EXPECT_EQ(lay.cachedRows(), lay.maxrow - lay.toprow + 2);
    g.scrollToRow(500);
    g.scrollToColumn(2);
    for (int r = g.toprow(); r <= g.maxrow() + 1; ++r)
        for (int c = g.leftcol(); c <= g.maxcol(); ++c) {
            std::string value;
            int state = -1;
            ASSERT_TRUE(g.cached(c, r, value, state));
            // The owner's default text names its own cell, so a value stored under the wrong cache
            // index shows up here.
            EXPECT_EQ(value, std::to_string(c) + "," + std::to_string(r));
        }
    EXPECT_EQ(g.toprow(), 500);
    EXPECT_EQ(g.leftcol(), 2);
}

TEST_F(TQVgridTest, AHandlerThatLeavesTheStatesUntouchedRepeatsThePreviousCellsState) {
    TQVgrid& g = makeGrid({{100, 1}, {100, 1}, {100, 1}}, 20);
    g.onNeedValue = [&g](TObject*) {
        g.pendingValue = "v";
        // Only column 0 sets the state. In row 1 it sets false, and columns 1 and 2 inherit that,
        // which works because cells are asked for row by row from the left. Another order would
        // mix the states of neighbouring rows.
        if (g.pendingcol == 0) g.pendingValid = g.pendingrow % 2 == 0;  // the other columns leave it
    };
    g.redraw();
    for (int r = 0; r <= g.maxrow(); ++r)
        for (int c = 0; c <= g.maxcol(); ++c) {
            std::string value;
            int state = -1;
            ASSERT_TRUE(g.cached(c, r, value, state));
            EXPECT_EQ(state, r % 2 == 0 ? valueOfRecord : noRecord) << c << "," << r;
        }
}

TEST_F(TQVgridTest, AGridWithoutRowsAsksNothingAndIgnoresClicksInItsDataArea) {
    // setRows is not called here, so the grid has no data rows, though its new-row line is
    // switched on below.
    grid = new TQVgrid(form.get());
    owner.attach(*grid);
    grid->addCol(150, 0xE0FFE0, [this](TObject* s) { grid->doStringClick(s); }, nullptr);
    grid->setWithNewRow(true);
    int newRows = 0;
    grid->onNewRow = [&](TObject*) { ++newRows; };
    grid->setBounds(0, 0, 400, 200);
    grid->redraw();
    EXPECT_EQ(owner.asked, 0);
    EXPECT_EQ(owner.rowsAsked, 0);
    const int mid = grid->rowHt() / 2;
    EXPECT_EQ(grid->bitmap().pixel(60, mid), 0xE0FFE0);  // the column's colour, untinted
    // The point lies on the first line, where the new-row line is drawn. With no rows there is no
    // cached cell behind it, so the click must not reach onNewRow.
    clickAt(*grid, 60, mid);
    EXPECT_EQ(newRows, 0);
    EXPECT_TRUE(owner.edits.empty());
    EXPECT_FALSE(grid->editBox().visible());
}

TEST_F(TQVgridTest, CellsShowTheirFirstLineMarksYesNoDatesAndFiles) {
    const std::vector<std::vector<std::string>> table = {{"a|b", "yes", "2026-12-19 00:00:00", "/tmp/plan.pdf"},
                                                         {"a", "no", "2026-12-19", ""}};
    owner.cells = [&](int c, int r) { return r < 2 ? table[r][c] : std::string(); };
    // The columns add up to 610 pixels, so the usual width of 600 would cut the last one off;
    // hence 800.
    TQVgrid& g = makeGrid({{150, 1}, {60, 5}, {200, 11}, {200, 69}}, 2, 800);
    const plat::Bitmap& bm = g.bitmap();
    // Counts blue pixels in a strip 10 wide near the right edge, where a cell whose text goes on
    // after a bar carries its mark.
    auto marker = [&](int row) {
        const plat::Rect b = cell(0, row);
        return countPixels(bm, {b.right - 13, b.top + 3, b.right - 3, b.bottom - 5}, bluish);
    };
    EXPECT_GT(marker(0), 0);
    EXPECT_EQ(marker(1), 0);
    EXPECT_GT(countPixels(bm, cell(1, 0), greenish), 0);
    EXPECT_EQ(countPixels(bm, cell(1, 0), maroonish), 0);
    EXPECT_GT(countPixels(bm, cell(1, 1), maroonish), 0);
    EXPECT_EQ(countPixels(bm, cell(1, 1), greenish), 0);
    // the midnight date-time is drawn as the date alone
    const plat::Rect d0 = cell(2, 0), d1 = cell(2, 1);
    for (int y = 1; y < g.rowHt() - 1; ++y)
        for (int x = 1; x < d0.width() - 2; ++x)
            ASSERT_EQ(bm.pixel(d0.left + x, d0.top + y), bm.pixel(d1.left + x, d1.top + y)) << x << "," << y;
    const plat::Rect f0 = cell(3, 0), f1 = cell(3, 1);
    // The rightmost 17 pixels hold the maroon mark, and the file name is looked for to the left of
    // it. The empty cell below must show neither; its margins keep the cell borders out of the
    // count.
    EXPECT_GT(countPixels(bm, {f0.right - 17, f0.top, f0.right, f0.bottom}, maroonish), 0);
    EXPECT_GT(countPixels(bm, {f0.left, f0.top + 2, f0.right - 18, f0.bottom - 2}, dark), 0);
    EXPECT_EQ(countPixels(bm, {f1.left + 1, f1.top + 2, f1.right - 1, f1.bottom - 2}, maroonish), 0);
    EXPECT_EQ(countPixels(bm, {f1.left + 1, f1.top + 2, f1.right - 1, f1.bottom - 2}, dark), 0);
}

TEST_F(TQVgridTest, AYesNoClickTogglesAnythingNotYesToYes) {
    // Each pair is the value before the click and the one expected after it. "YES" and "t" count
    // as yes, so they turn to "no"; the empty text and "maybe" do not.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"no", "yes"}, {"", "yes"}, {"maybe", "yes"}, {"YES", "no"}, {"t", "no"}};
    owner.cells = [&](int, int r) { return r < int(cases.size()) ? cases[r].first : std::string(); };
    TQVgrid& g = makeGrid({{80, 5}}, static_cast<int>(cases.size()));
    for (int r = 0; r < int(cases.size()); ++r) {
        const plat::Point p = centre(0, r);
        clickAt(g, p.x, p.y);
        std::string value;
        int state = 0;
        // No redraw is requested after the click, so the cache itself must already hold the new
        // value.
        ASSERT_TRUE(g.cached(0, r, value, state));
        EXPECT_EQ(value, cases[r].second) << cases[r].first;
    }
    ASSERT_EQ(owner.edits.size(), cases.size());
    EXPECT_EQ(owner.edits[1], "0,1=yes");
    EXPECT_EQ(owner.edits[3], "0,3=no");
}

TEST_F(TQVgridTest, AFileCellClearsInItsRightSixteenPixelsAndARightClickOffersTheDialog) {
    const TscopedValue<bool> desktopDialogs(UseWindowsFilePicker, true);
    DialogAnswer answer({(root / "chosen.pdf").string()});
    owner.cells = [this](int, int r) { return r == 2 ? std::string() : (root / "missing.pdf").string(); };
    TQVgrid& g = makeGrid({{200, 69}}, 3);
    const plat::Rect b = cell(0, 0);
    // Eight pixels from the right edge is inside the clearing strip. The other clicks land 20
    // pixels from the left of a 200 pixel cell, well outside it.
    clickAt(g, b.right - 8, (b.top + b.bottom) / 2);
    ASSERT_EQ(owner.edits, std::vector<std::string>{"0,0="});
    clickAt(g, b.left + 20, centre(0, 1).y);  // a left click on a file that is not there opens nothing
    EXPECT_EQ(answer.asked, 0);
    EXPECT_EQ(owner.edits.size(), 1u);
    clickAt(g, b.left + 20, centre(0, 1).y, plat::MouseButton::Right);
    EXPECT_EQ(answer.asked, 1);
    ASSERT_EQ(owner.edits.size(), 2u);
    EXPECT_EQ(owner.edits[1], "0,1=" + (root / "chosen.pdf").string());
    clickAt(g, b.left + 20, centre(0, 2).y);  // an empty cell offers the dialog to a left click too
    EXPECT_EQ(answer.asked, 2);
}

TEST_F(TQVgridTest, ScrollingKeepsWithinTheColumnsAndRows) {
    TQVgrid& g = makeGrid({{100, 1}, {100, 1}, {100, 1}}, 1000);
    EXPECT_FALSE(g.hBar().enabled());
    // Three columns of 100 fit into the width, so there is nothing to scroll to and column 0 stays
    // first.
    g.scrollToColumn(2);
    EXPECT_EQ(g.leftcol(), 0);
    EXPECT_TRUE(g.vBar().enabled());
    const plat::Point p = centre(0, 0);
    plat::sendWheel(g, 120, p.x, p.y);
    EXPECT_EQ(g.toprow(), 0);
    // One wheel notch is 120 and moves one row, so -360 goes down three.
    plat::sendWheel(g, -360, p.x, p.y);
    EXPECT_EQ(g.toprow(), 3);
    const int page = g.vBar().pageSize();
    g.vBar().onScrollCode(&g.vBar(), plat::ScrollCode::LineDown);  // the arrows step five rows
    EXPECT_EQ(g.toprow(), 8);
    g.vBar().onScrollCode(&g.vBar(), plat::ScrollCode::PageDown);
    // A page step is 0.7 of the page, rounded: a page of 14 rows moves 9.8, that is 10.
    EXPECT_EQ(g.toprow(), 8 + static_cast<int>(std::lround(page * 0.7)));
    g.vBar().onScrollCode(&g.vBar(), plat::ScrollCode::LineUp);
    g.vBar().onScrollCode(&g.vBar(), plat::ScrollCode::PageUp);
    // The line step up left the grid at 3 plus one page step and the first page up at 3, so this
    // one would pass the top and is held at 0.
    g.vBar().onScrollCode(&g.vBar(), plat::ScrollCode::PageUp);
    EXPECT_EQ(g.toprow(), 0);
    g.scrollToRow(5000);
    // The last position still fills the whole page, so 5000 is cut to 1000 - page, and the wheel
    // cannot go beyond it either.
    EXPECT_EQ(g.toprow(), 1000 - page);
    plat::sendWheel(g, -120, p.x, p.y);
    EXPECT_EQ(g.toprow(), 1000 - page);
    EXPECT_EQ(g.vBar().position(), 1000 - page);
    const std::vector<int> before = plat::testing::pixelsOf(g.bitmap());
    g.setBounds(0, 0, 90, 300);  // too narrow: the layout is kept
    EXPECT_EQ(g.bitmap().width(), 600 - plat::ScrollBar::systemWidth());
    EXPECT_EQ(plat::testing::pixelsOf(g.bitmap()), before);
    // Shrinking and growing back must leave the top row where it was, or the pixels would differ.
    g.setBounds(0, 0, 600, 120);
    g.setBounds(0, 0, 600, 300);
    EXPECT_EQ(plat::testing::pixelsOf(g.bitmap()), before);
}

TEST_F(TQVgridTest, EnterCommitsOnceAndOpeningAnotherCellOnlyCommitsTheFirst) {
    TQVgrid& g = makeGrid({{150, 1}, {150, 1}}, 5);
    clickAt(g, centre(0, 0).x, centre(0, 0).y);
    ASSERT_TRUE(g.editBox().visible());
    EXPECT_TRUE(g.editing);
    g.editBox().settext("new text");
    plat::sendKey(g.editBox(), 13, true);
    plat::sendKey(g.editBox(), 13, false);
    // Runs what the key press left queued, so a second commit of the same edit would appear in
    // owner.edits.
    plat::Application::processEvents(0);
    EXPECT_EQ(owner.edits, std::vector<std::string>{"0,0=new text"});
    EXPECT_FALSE(g.editBox().visible());
    std::string value;
    int state = -1;
    ASSERT_TRUE(g.cached(0, 0, value, state));
    EXPECT_EQ(value, "new text");
    clickAt(g, centre(1, 1).x, centre(1, 1).y);
    ASSERT_TRUE(g.editBox().visible());
    // The first click elsewhere just ends the open edit; cell 0,3 does not open.
    clickAt(g, centre(0, 3).x, centre(0, 3).y);
    EXPECT_FALSE(g.editBox().visible());
    EXPECT_FALSE(g.editing);
    ASSERT_EQ(owner.edits.size(), 2u);
    EXPECT_EQ(owner.edits[1], "1,1=1,1");  // committed as it stood
}

TEST_F(TQVgridTest, TheNewRowLineAsksTheOwnerForARowThenEditsIt) {
    grid = new TQVgrid(form.get());
    owner.attach(*grid);
    grid->addCol(150, 0xFFFFFF, [this](TObject* s) { grid->doStringClick(s); }, nullptr);
    grid->setWithNewRow(true);
    grid->setRows(2);
    bool adds = false;
    grid->onNewRow = [&](TObject*) {
        EXPECT_EQ(grid->pendingrow, 2);
        // The new-row line has the index of the row count, here 2. Raising the count to 3 turns it
        // into a real row that can be edited. On the first click the owner adds nothing, so no
        // edit box opens.
        if (adds) grid->setRows(3);
    };
    grid->setBounds(0, 0, 400, 300);
    const plat::Point p = centre(0, 2);
    clickAt(*grid, p.x, p.y);
    EXPECT_FALSE(grid->editBox().visible());
    adds = true;
    grid->redraw();
    clickAt(*grid, p.x, p.y);
    EXPECT_TRUE(grid->editBox().visible());
}

TEST_F(TQVgridTest, HoveringPaintsOverTheBitmapWithoutAskingTheOwner) {
    TQVgrid& g = makeGrid({{150, 1}, {150, 1}}, 5);
    const std::vector<int> before = plat::testing::pixelsOf(g.bitmap());
    const int asked = owner.asked;
    const plat::Rect b = cell(0, 1), other = cell(1, 1);
    plat::sendMouseMove(g, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
    plat::Application::processEvents(0);
    EXPECT_EQ(g.colOver(), 0);
    EXPECT_EQ(g.rowOver(), 1);
    EXPECT_EQ(owner.asked, asked);
    EXPECT_EQ(plat::testing::pixelsOf(g.bitmap()), before);
    plat::Bitmap shot(g.width(), g.height());
    // The hover effect is missing from the grid's own bitmap, so the test renders the control to
    // see it.
    g.renderTo(shot, false);
    // This point is in the other column of the hovered row, which shows that the tint spans the
    // row. Row 3 stays white. Colours keep red in the low byte, so 0x0000FF is red.
    const int tinted = shot.pixel(other.right - 10, other.top + 3);
    EXPECT_EQ(red(tinted), 255);
    EXPECT_LT(green(tinted), 250);
    EXPECT_EQ(shot.pixel(other.right - 10, cell(1, 3).top + 3), 0xFFFFFF);
    EXPECT_EQ(shot.pixel(b.left, b.top + 5), 0x0000FF);  // the red frame
}

TEST_F(TQVgridTest, AFailedRedrawKeepsTheLastGoodBitmapAndIsReportedOnce) {
    bool failing = false;
    owner.cells = [&](int c, int r) {
        if (failing) throw std::runtime_error("no connection");
        return std::to_string(c + r);
    };
    TQVgrid& g = makeGrid({{150, 1}}, 5);
    const std::vector<int> good = plat::testing::pixelsOf(g.bitmap());
    TreportRecorder recorder;
    failing = true;
    g.redraw();
    g.redraw();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("no connection"), std::string::npos);
    EXPECT_EQ(plat::testing::pixelsOf(g.bitmap()), good);
    failing = false;
    // A redraw that succeeds ends the silence after a reported failure, so the next failure is
    // reported again. That makes two reports for three failed redraws.
    g.redraw();
    failing = true;
    g.redraw();
    EXPECT_EQ(recorder.reports.size(), 2u);
}

TEST_F(TQVgridTest, ADateCellTakesThePickedDateAsATimestamp) {
    owner.cells = [](int, int) { return std::string("2021-02-10 00:00:00"); };
    TQVgrid& g = makeGrid({{200, 11}}, 2);
    // Armed before the click, because the click opens the calendar dialog and the edit is expected
    // as soon as clickAt returns.
    whenShown([] {
        TQVdlg* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
        auto* calendar = host ? dynamic_cast<TpickDate*>(host->fwin) : nullptr;
        if (!calendar) return;
        // The days count from index 0, so index 19 is the 20th of the month the cell's date lies
        // in.
        const plat::Rect day = calendar->grid().days[19];
        plat::userMouse(*calendar, plat::UserMouse::Press, day.left + 3, day.top + 3);
        plat::userMouse(*calendar, plat::UserMouse::Release, day.left + 3, day.top + 3);
        host->ok();
    });
    clickAt(g, centre(0, 1).x, centre(0, 1).y);
    ASSERT_EQ(owner.edits.size(), 1u);
    // Finding the text at position 0 tests how the entry begins; the time after the date is left
    // open.
    EXPECT_EQ(owner.edits[0].rfind("0,1=2021-02-20", 0), 0u) << owner.edits[0];
    EXPECT_FALSE(g.editing);
}

TEST_F(TQVgridTest, ACreateRecordCellAsksForTheExternalRecordWithItsLinkValue) {
    owner.cells = [](int c, int r) { return c == 0 ? "K" + std::to_string(r) : std::string(); };
    // State 2 in cell 0,1 offers a new record, state 1 means that row 2 has no record, and 0 is an
    // ordinary value.
    owner.state = [](int c, int r) { return c == 0 && r == 1 ? 2 : r == 2 ? 1 : 0; };
    TQVgrid& g = makeGrid({{150, 1}, {100, 1}}, 3);
    // The tag marks the link column. It is set after makeGrid has drawn, so the grid must be
    // redrawn before its pixels are counted.
    g.col(0).tag = 2;
    g.redraw();
    std::vector<std::string> asked;
    g.onNeedNewExternal = [&](TObject*) { asked.push_back(g.overValue); };
    const plat::Rect link = cell(0, 1);
    EXPECT_GT(countPixels(g.bitmap(), link, [](int p) { return p == gridPaint::createBlue; }), 0);
    EXPECT_EQ(countPixels(g.bitmap(), cell(0, 0), [](int p) { return p == gridPaint::createBlue; }), 0);
    clickAt(g, centre(0, 1).x, centre(0, 1).y);
    clickAt(g, centre(1, 2).x, centre(1, 2).y);  // no record: nothing
    EXPECT_EQ(asked, std::vector<std::string>{"K1"});
    EXPECT_TRUE(owner.edits.empty());
    EXPECT_FALSE(g.editBox().visible());
}

TEST_F(TQVgridTest, DeletedAndSwappedColumnsKeepTheirPositions) {
    TQVgrid& g = makeGrid({{100, 1}, {110, 3}, {120, 5}}, 3);
    // Width and type travel together while index is renumbered to the new position. Deleting
    // column 1 then moves the 100 pixel column from 2 to 1.
    g.swapCols(0, 2);
    EXPECT_EQ(g.colwidths(), (std::vector<int>{120, 110, 100}));
    EXPECT_EQ(g.col(0).ftType, 5);
    EXPECT_EQ(g.col(0).index, 0);
    EXPECT_EQ(g.col(2).index, 2);
    g.deleteCol(1);
    EXPECT_EQ(g.colwidths(), (std::vector<int>{120, 100}));
    EXPECT_EQ(g.col(1).index, 1);
    EXPECT_EQ(g.col(1).ftType, 1);
    EXPECT_EQ(g.maxcol(), 1);
}

TEST_F(TQVgridTest, APickListAndAMultiLineBoxCommitWhatTheyHold) {
    TStringList picks;
    picks.add("road");
    picks.add("lane");
    owner.cells = [](int c, int) { return c == 0 ? std::string("road") : std::string("one|two"); };
    TQVgrid& g = makeGrid({{150, 1}, {150, 1}}, 3);
    g.col(0).pickList = &picks;
    g.col(1).multiline = true;
    clickAt(g, centre(0, 1).x, centre(0, 1).y);
    ASSERT_TRUE(g.combo().visible());
    EXPECT_EQ(g.combo().count(), 2);
    EXPECT_EQ(g.combo().gettext(), "road");
    g.combo().setItemIndex(1);
    g.combo().setDroppedDown(false);  // the list closing commits the choice
    plat::Application::processEvents(0);
    EXPECT_FALSE(g.combo().visible());
    // The list is emptied after the commit, so no entries are left over for the next cell.
    EXPECT_EQ(g.combo().count(), 0);
    clickAt(g, centre(1, 2).x, centre(1, 2).y);
    ASSERT_TRUE(g.memo().visible());
    // The box shows the text on separate lines, and getBar joins them again with bars, the form in
    // which the owner stores them.
    EXPECT_EQ(g.memo().getBar(), "one|two");
    g.memo().setBar("one|two|three");
    g.closeEdit();
    EXPECT_EQ(owner.edits, (std::vector<std::string>{"0,1=lane", "1,2=one|two|three"}));
}

}  // namespace
