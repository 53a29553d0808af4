#pragma once
// The bounds of a chain or polygon as one value, for the box pre-tests of the cutting and
// joining operations.
#include "foundation/i_base_records.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

struct Textent {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    Textent grown(double by) const { return {x1 - by, y1 - by, x2 + by, y2 + by}; }
    // Touching boxes meet.
    bool meets(const Textent& e) const { return trig->BoxesIntersect(x1, y1, x2, y2, e.x1, e.y1, e.x2, e.y2); }
    // Touching boxes do not overlap.
    bool overlaps(const Textent& e) const { return trig->BoxesOverlap(x1, y1, x2, y2, e.x1, e.y1, e.x2, e.y2); }
    bool holds(const xyrec& p) const { return trig->inBox(p.x, p.y, x1, y1, x2, y2); }
};

template <class Shape>
Textent extentOf(const TlineMan& man, const Shape& xy) {
    Textent e;
    man.bounds(e.x1, e.y1, e.x2, e.y2, xy);
    return e;
}
