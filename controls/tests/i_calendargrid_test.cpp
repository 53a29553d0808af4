// The calendar's day cells: Monday first, day 1 in its weekday's column, six rows, and the
// chosen day kept within the month.
#include <gtest/gtest.h>

#include "controls/i_calendargrid.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

// These tests build a grid for one month with TcalendarGrid::of and read back its cells, measures
// and chosen day. The arguments are year, month, chosen day, width, height, the top of the cells
// and a further amount taken off the height. Columns and rows count from 0 while days count from
// 1, so day d has its rectangle in days[d - 1]. SetUp runs the base fixture's setup before
// startOs.
class CalendarGridTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    static constexpr int width = 170, height = 252;
};

TEST_F(CalendarGridTest, AMonthStartingOnSundayStartsInTheSeventhColumn) {
    const TcalendarGrid grid = TcalendarGrid::of(2021, 8, 1, width, height, 48, 58);  // 1 August 2021 a Sunday
    EXPECT_EQ(grid.column(1), 6);
    EXPECT_EQ(grid.row(1), 0);
    EXPECT_EQ(grid.column(2), 0);
    EXPECT_EQ(grid.row(2), 1);
    EXPECT_EQ(grid.days[0].left, 6 * grid.dx);
}

TEST_F(CalendarGridTest, February2021FillsExactlyFourRows) {
    const TcalendarGrid grid = TcalendarGrid::of(2021, 2, 1, width, height, 48, 4);
    ASSERT_EQ(grid.days.size(), 28u);
    EXPECT_EQ(grid.column(1), 0);
    EXPECT_EQ(grid.row(28), 3);
    EXPECT_EQ(grid.column(28), 6);
    // The height is shared among six rows although this month fills four: (252 - 4 - 48) / 6 gives
    // 33.
    EXPECT_EQ(grid.dy, (height - 4 - 48) / 6);
}

TEST_F(CalendarGridTest, CellsReachOnePixelIntoTheirNeighbours) {
    const TcalendarGrid grid = TcalendarGrid::of(2024, 5, 1, width, height, 64, 58);
    EXPECT_EQ(grid.top, 64);
    EXPECT_EQ(grid.dx, width / 7);
    const plat::Rect first = grid.days[0], second = grid.days[1];
    EXPECT_EQ(first.right, second.left + 1);
    EXPECT_EQ(first.bottom - first.top, grid.dy + 1);
}

TEST_F(CalendarGridTest, TheChosenDayIsKeptWithinTheMonth) {
    // April has 30 days, so 31 becomes 30; February 2024 is in a leap year, so it ends at 29.
    EXPECT_EQ(TcalendarGrid::of(2021, 4, 31, width, height, 48, 58).chosen, 30);
    EXPECT_EQ(TcalendarGrid::of(2024, 2, 31, width, height, 48, 58).chosen, 29);
    EXPECT_EQ(TcalendarGrid::of(2021, 1, 12, width, height, 48, 58).chosen, 12);
}

TEST_F(CalendarGridTest, ThePointFindsTheFirstCellHoldingIt) {
    const TcalendarGrid grid = TcalendarGrid::of(2021, 2, 1, width, height, 48, 4);
    const plat::Rect third = grid.days[2];
    EXPECT_EQ(grid.dayAt(third.left + 2, third.top + 2), 3);
    // the shared edge belongs to the earlier cell
    EXPECT_EQ(grid.dayAt(third.left, third.top + 2), 2);
    EXPECT_EQ(grid.dayAt(2, grid.top - 1), 0);
    // This point lies in the sixth row, which has no day in this month, so the answer is 0.
    EXPECT_EQ(grid.dayAt(2, grid.top + 5 * grid.dy + 2), 0);
}

}  // namespace
