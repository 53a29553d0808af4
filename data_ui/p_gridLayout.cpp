/*
 * Works out which columns and rows fit the bitmap, where they lie and how far the grid can scroll.
 * layout derives the column positions and the view limits from the widths, leftcol, toprow and the
 * bitmap size; the hit test, the cache index and the cell boxes read those results, so layout must
 * run again after its inputs change.
 */
#include "data_ui/p_gridLayout.h"

#include <algorithm>
#include <cmath>

void TgridLayout::layout() {
    const int n = colCount();
    leftcol = std::clamp(leftcol, 0, std::max(0, n - 1));
    toprow = std::max(0, toprow);
    lefts.assign(colwidths.size(), 0);
    maxcol = -1;
    maxx = 0;
    int x = 0;
    for (int c = leftcol; c < n; ++c) {
        lefts[c] = x;
        // A column cut off at the right still counts: widths 100, 200 and 300 in a bmWidth of 250
        // give maxcol 1 and maxx 300.
        if (x < bmWidth) {
            maxcol = c;
            maxx = x + colwidths[c];
        }
        x += colwidths[c];
    }
    x = 0;
    for (int c = leftcol - 1; c >= 0; --c) {
        x -= colwidths[c];
        lefts[c] = x;
    }
    dataHeight = std::max(0, (lineCount() - toprow) * rowHt);
    maxrow = -1;
    int row = toprow;
    // maxrow takes in a row cut off at the bottom, maxy does not: with rowHt 20, bmHeight 50 and
    // ample rows, three rows are in view but maxy is 40.
    for (int y0 = rowHt; rowHt > 0 && y0 <= dataHeight && y0 < bmHeight + rowHt; y0 += rowHt) maxrow = row++;
    maxy = rowHt;
    for (int y = rowHt; rowHt > 0 && y <= dataHeight && y < bmHeight; y += rowHt) maxy = y;
}

int TgridLayout::cachedRows() const {
    if (rows <= 0 || maxrow < toprow) return 0;
    // Covers one line beyond maxrow where there is one: toprow 5 and maxrow 7 of 100 lines give 4.
    return std::min(maxrow + 1, lineCount() - 1) - toprow + 1;
}

int TgridLayout::cacheIndex(int col, int row) const {
    if (col < leftcol || col > maxcol || row < toprow || row - toprow >= cachedRows()) return -1;
    return (col - leftcol) + (row - toprow) * (maxcol - leftcol + 1);
}

bool TgridLayout::cellRect(plat::Rect& box, int col, int row) const {
    if (!inView(col, row)) return false;
    box.left = lefts[col];
    box.right = box.left + colwidths[col] + 1;
    box.top = (row - toprow) * rowHt;
    box.bottom = box.top + rowHt + 1;
    return true;
}

bool TgridLayout::cellFromXY(int x, int y, int& col, int& row) const {
    col = row = -1;
    if (x < 0 || y < 0 || x > maxx - 1 || y > maxy - 1 || maxcol < 0 || rowHt <= 0) return false;
    int sum = 0;
    for (int c = leftcol; c <= maxcol; ++c) {
        sum += colwidths[c];
        if (x < sum) {
            col = c;
            break;
        }
    }
    if (col < 0) return false;
    row = y / rowHt + toprow;
    return true;
}

// Starts from the last column and adds earlier ones while the sum stays under bmWidth: three
// columns of 100 in 250 give 1.
int TgridLayout::maxLeftCol() const {
    const int n = colCount();
    if (n <= 1) return 0;
    int i = n - 1;
    int sum = colwidths[i];
    while (i > 0 && sum + colwidths[i - 1] < bmWidth) sum += colwidths[--i];
    return i;
}

TscrollSetup TgridLayout::scrollSetup() const {
    TscrollSetup s;
    s.hMax = maxLeftCol();
    s.hEnabled = s.hMax > 0;
    const int lines = lineCount();
    if (rowHt > 0 && lines * rowHt > bmHeight) {
        s.vEnabled = true;
        s.vMax = lines;
        s.vPage = std::max(1, bmHeight / rowHt);
        s.vLarge = std::max(1, static_cast<int>(std::lround(s.vPage * 0.7)));
    }
    return s;
}

TscrollSetup TgridLayout::setUpScrolling() {
    const TscrollSetup s = scrollSetup();
    leftcol = std::min(leftcol, s.hMax);
    toprow = s.vEnabled ? clampTop(toprow, s) : 0;
    layout();
    return s;
}

int TgridLayout::clampTop(int position, const TscrollSetup& setup) {
    return std::clamp(position, 0, std::max(0, setup.vMax - setup.vPage));
}

int TgridLayout::wheelTop(int delta) const {
    const TscrollSetup s = scrollSetup();
    if (!s.vEnabled) return toprow;
    // One wheel notch is 120, so a smaller delta moves nothing; a positive delta goes up.
    return clampTop(toprow - delta / 120, s);
}

bool TgridLayout::scrollIntoView(int col, int row) {
    const int oldLeft = leftcol, oldTop = toprow;
    if (col >= 0 && col < colCount()) {
        if (col < leftcol) leftcol = col;
        // A column wider than the bitmap ends up at the left edge, since the loop below stops at
        // col.
        auto right = [&] {
            int x = 0;
            for (int c = leftcol; c <= col; ++c) x += colwidths[c];
            return x;
        };
        while (leftcol < col && right() > bmWidth) ++leftcol;
    }
    if (row >= 0) {
        if (row < toprow) toprow = row;
        while (toprow < row && (row - toprow + 1) * rowHt > bmHeight) ++toprow;
    }
    const bool moved = leftcol != oldLeft || toprow != oldTop;
    if (moved) layout();
    return moved;
}
