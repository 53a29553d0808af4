#pragma once
// The outlines of the brush cursor: the shapes of the brush tools on a -100..100 grid, as
// the cursor draws them around the pointer (pixels relative to the pointer) and as the tool
// options show them fitted into a box.
//
// Shapes: 0 circle (45 points), 1 down-pointing and 2 up-pointing triangle, 3 square,
// 4 diamond, 5 line (one or two pixels wide, turned by the cursor angle), 6 point (drawn as
// the circle). Any other shape is the circle.
#include "foundation/i_base_records.h"
#include "platform/rect.h"

struct TbrushOutline {
    Tpoints pts;          // the outline, its first point repeated at the end
    plat::Rect box;       // bounding box of the points, right and bottom on the last point
    bool point = false;   // a one-pixel brush: the region is the pixel at the pointer
};

// The cursor outline of a brush of half-size `size` pixels. Sizes of 4 or less give the
// point brush; without shapes every other size gives the circle. angle turns the line.
TbrushOutline brushOutline(int shape, int size, bool withShapes, double angle);
// The figure of a shape fitted into box (the triangles reach a quarter beyond it), closed
// by its first point; the line is turned by angle.
Tpoints brushFigure(int shape, const plat::Rect& box, double angle);
