/*
 * Clears a triangulation engine and fills it with a staggered grid of control points that reaches
 * past the box on every side. The cell size gives the margin, the margin gives the grid's steps
 * and the preview's box, and the nodes are added row by row before one triangulation.
 */
#include "raster_tools/p_rubberGrid.h"

#include <algorithm>

TrubberGrid layRubberGrid(TtriFix& fix, const TtriBox& box, int startGrid) {
    TrubberGrid grid;
    double w = box.x2 - box.x1, h = box.y2 - box.y1;
    if (startGrid > 2) {
        w /= startGrid - 1;
        h /= startGrid - 1;
    } else {
        startGrid = 2;
    }
    grid.startGrid = startGrid;
    // m is the shorter side of a cell and e a twentieth of the longer. A 700 x 700 box with
    // startGrid 8 has cells of 100, so the grid reaches 100 past the box and the view 105.
    const double m = std::min(w, h), e = std::max(w / 20, h / 20);
    grid.view = {box.x1 - m - e, box.y1 - m - e, box.x2 + m + e, box.y2 + m + e};

    fix.clear();
    fix.supress = true;
    const double rowStep = (box.y2 - box.y1 + 2 * m) / startGrid;
    const double columnStep = (box.x2 - box.x1 + 2 * m) / startGrid;
    const int middle = startGrid / 2;
    for (int i = 0; i <= startGrid; ++i) {
        const bool odd = i % 2 == 1;
        const double y = box.y1 - m + i * rowStep;
        // Odd rows start half a step further left and have one node more, so they overhang the
        // even rows by half a step at both ends.
        for (int j = 0; j < startGrid + (odd ? 2 : 1); ++j) {
            const int node = fix.add(box.x1 - m + j * columnStep - (odd ? columnStep / 2 : 0), y);
            if (i == middle && j == middle) fix.current = node;
        }
    }
    fix.supress = false;
    fix.retriangulate();
    return grid;
}
