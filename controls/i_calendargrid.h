#pragma once
// The day cells of the calendar's month: seven columns from Monday to Sunday and six rows
// under the month name, day 1 in the first row in its weekday's column.
#include <vector>

#include "platform/rect.h"

struct TcalendarGrid {
    int top = 0;                 // the first row's top
    int dx = 0, dy = 0;          // column width and row height
    int chosen = 0;              // the day shown as chosen (1-based)
    std::vector<plat::Rect> days;  // day 1 first; each cell reaches one pixel into the next

    // Laid out in a panel of the size, the rows from top down to bottomRoom above the panel's
    // bottom; the chosen day is the given day, or the month's last when that is larger.
    static TcalendarGrid of(int year, int month, int day, int width, int height, int top, int bottomRoom);
    // The column (0 Monday .. 6 Sunday) and row of a day.
    int column(int day) const;
    int row(int day) const;
    // The day whose cell first holds the point; 0 when none.
    int dayAt(int x, int y) const;

private:
    int firstColumn = 0;
};
