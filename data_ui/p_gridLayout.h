#pragma once
// The geometry of the data grid, drawn nowhere: which columns and rows a bitmap shows from
// (leftcol, toprow), where each cell lies, which cell a point hits, where a visible cell's
// value sits in the value cache, and how the scroll bars are set up and moved.
//
// Columns are laid from leftcol rightwards, x from 0 (those left of it get negative edges);
// maxcol is the last column whose left edge lies inside the bitmap. The rows shown are
// toprow .. maxrow, a partly shown last row counted; the cache holds them and one row below,
// never beyond the last line (the data rows and, when on, the new-row line), and nothing
// at all while there are no data rows. Cell (c, r) is cache item
// (c - leftcol) + (r - toprow) x (maxcol - leftcol + 1).
#include <vector>

#include "platform/rect.h"

struct TscrollSetup {
    bool hEnabled = false;
    int hMax = 0;
    bool vEnabled = false;
    int vMax = 0, vPage = 1, vSmall = 5, vLarge = 1;
};

class TgridLayout {
public:
    // --- inputs ---
    std::vector<int> colwidths;
    int rows = 0;
    int rowHt = 20;
    int toprow = 0, leftcol = 0;
    bool newRowLine = false;
    int bmWidth = 0, bmHeight = 0;

    // --- results of layout() ---
    std::vector<int> lefts;  // one per column
    int maxcol = -1, maxrow = -1;
    int dataHeight = 0;  // the lines from toprow down, in pixels
    int maxx = 0;        // right edge of the last shown column
    int maxy = 0;        // the lowest row line within the data and the bitmap, at least rowHt

    int colCount() const { return static_cast<int>(colwidths.size()); }
    // The data rows and the new-row line.
    int lineCount() const { return rows + (newRowLine ? 1 : 0); }
    // Lays the columns and counts the shown rows from the inputs.
    void layout();

    int visibleCols() const { return maxcol < leftcol ? 0 : maxcol - leftcol + 1; }
    // The rows the cache holds from toprow; 0 without data rows.
    int cachedRows() const;
    int cacheSize() const { return visibleCols() * cachedRows(); }
    // -1 for a cell the cache does not hold.
    int cacheIndex(int col, int row) const;
    bool inView(int col, int row) const { return col >= leftcol && col <= maxcol && row >= toprow && row <= maxrow; }
    // The cell's box, reaching one pixel into its right and lower neighbours; false out of view.
    bool cellRect(plat::Rect& box, int col, int row) const;
    // The cell under a point of the drawn cells (0, 0, maxx - 1, maxy - 1); false, and -1 for
    // both, elsewhere.
    bool cellFromXY(int x, int y, int& col, int& row) const;

    TscrollSetup scrollSetup() const;
    // The scroll set-up with leftcol pulled back to the bar's maximum and toprow into the
    // vertical bar's range (0 while the bar is disabled), laid out again.
    TscrollSetup setUpScrolling();
    // The largest useful leftcol: leftwards from the last column while the columns fit.
    int maxLeftCol() const;
    // A vertical bar position clamped to 0 .. vMax - vPage.
    static int clampTop(int position, const TscrollSetup& setup);
    // toprow after a wheel turn (120 a notch, one row each; negative scrolls down), kept
    // within 0 .. lines - page; toprow itself while the vertical bar is disabled.
    int wheelTop(int delta) const;
    // Moves leftcol and toprow until the cell lies wholly in the bitmap (or is the first
    // shown); true when either moved. layout() is run again when anything moved.
    bool scrollIntoView(int col, int row);
};
