#pragma once
// The Rubber sheet page's first control points: a grid of startGrid rows and columns laid
// over a drawing's box, every other row one node longer and shifted half a column left, so
// that the triangles between rows are near equilateral; every old position equals its new
// one, so the drawing is not moved.
#include "raster_tools/p_triFix.h"

struct TrubberGrid {
    TtriBox view;        // the preview's box: the drawing's box widened on every side
    int startGrid = 8;   // rows and columns, 2 to 20 (below 3 taken as 2)
};

// The engine cleared and given the grid over box (x1 <= x2, y1 <= y2); its current node
// the one at row and column startGrid div 2, its nodes triangulated once at the end.
TrubberGrid layRubberGrid(TtriFix& fix, const TtriBox& box, int startGrid);
