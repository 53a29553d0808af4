/*
 * Divides a panel into day cells for one month and finds the day under a point. The maker computes
 * each rectangle once from the column and row formulas, and hit tests search only those stored
 * rectangles.
 */
#include "controls/i_calendargrid.h"

#include <algorithm>

#include "foundation/i_date.h"

TcalendarGrid TcalendarGrid::of(int year, int month, int day, int width, int height, int top, int bottomRoom) {
    TcalendarGrid grid;
    grid.top = top;
    grid.dx = width / 7;
    grid.dy = (height - bottomRoom - top) / 6;
    // Turns a weekday number with Monday as 1 into a column with Monday as 0; Sunday becomes 6.
    grid.firstColumn = (TdateMan::dayOfWeek(year, month, 1) + 6) % 7;
    const int count = TdateMan::DaysInMonth(year, month);
    grid.chosen = std::min(day, count);
    for (int d = 1; d <= count; ++d) {
        const int x = grid.column(d) * grid.dx, y = grid.top + grid.row(d) * grid.dy;
        grid.days.push_back({x, y, x + grid.dx + 1, y + grid.dy + 1});
    }
    return grid;
}

int TcalendarGrid::column(int day) const { return (firstColumn + day - 1) % 7; }

int TcalendarGrid::row(int day) const { return (firstColumn + day - 1) / 7; }

int TcalendarGrid::dayAt(int x, int y) const {
    // Neighbouring cells share a pixel line, so the search order gives that line to the earlier
    // day.
    for (std::size_t i = 0; i < days.size(); ++i)
        if (x >= days[i].left && x < days[i].right && y >= days[i].top && y < days[i].bottom)
            return static_cast<int>(i) + 1;
    return 0;
}
