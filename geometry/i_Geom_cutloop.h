#pragma once
// Cutting a ring or a polygon with holes along a line whose two ends lie on its boundary.
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class TCutLoop : public TObject {
public:
    Txyvalues a, b;  // the two rings made by the last cut
    // The ring to the left of the cut line (a) and the one to its right (b).
    Txyvalues& left() { return a; }
    Txyvalues& right() { return b; }
    const Txyvalues& left() const { return a; }
    const Txyvalues& right() const { return b; }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the cut line's first and last points
    double u1 = 0, u2 = 0;                  // their fractions along the ring's segments v1, v2
    int v1 = 0, v2 = 0;

    // Cuts the closed ring along xy; true when both ends of xy lie on the ring (within
    // trig.equality). Otherwise nothing changes.
    bool cut(const Txyvalues& loop, const Txyvalues& xy);
    // The cut itself, once x1 ... v2 are set for the ring.
    void apply(const Txyvalues& loop, const Txyvalues& xy);
};

class TCutPoly : public TObject {
public:
    TCutLoop cl;
    TpolyPolyXYvalues results;  // the polygons made by the last cut

    // Cuts the polygon along xy; true when both ends of xy lie on its rings. A line between
    // two rings (the outer ring and a hole) joins them into one ring that runs along the
    // line twice.
    bool cut(TpolyXyView poly, const Txyvalues& xy);
};
