#pragma once
// Tests and fuzz targets: the tint of a polygon with an edge band as it was laid before
// Tblend::PathClippedTint, through the canvas's clip to the polygon's path around Tint, the
// clip taken off again; the reference the direct tint is held to.
#include <vector>

#include "foundation/i_base_blend.h"
#include "platform/canvas.h"

inline void tintThroughPathClip(Tblend& blend, plat::Canvas& canvas, const plat::Rect& box,
                                const std::vector<plat::Point>& points, const std::vector<int>& rings, TColor colour,
                                TColor edge, int edgewidth, bool graded, int percent) {
    canvas.beginPath();
    canvas.polyPolygon(points, rings);
    canvas.endPath();
    canvas.clipToPath();
    blend.Tint(canvas, box, points, rings, colour, edge, edgewidth, graded, percent);
    canvas.removeClip();
}
