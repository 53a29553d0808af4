#pragma once
// Exact signs of the two tests a Delaunay triangulation rests on. A floating-point estimate
// answers when its error bound allows; otherwise the determinant is evaluated exactly as a
// sum of non-overlapping doubles.
#include <cmath>

#include "foundation/i_base_records.h"

// The exact evaluations behind the estimates below.
int exactOrientation(const xyrec& a, const xyrec& b, const xyrec& c);
int exactInCircle(const xyrec& a, const xyrec& b, const xyrec& c, const xyrec& d);

// +1 when c lies left of the directed line from a to b, -1 right of it, 0 on it.
inline int orientation(const xyrec& a, const xyrec& b, const xyrec& c) {
    constexpr double epsilon = 0x1p-53;  // half a unit in the last place of 1
    constexpr double bound = (3 + 16 * epsilon) * epsilon;
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double det = left - right;
    if (std::fabs(det) > bound * (std::fabs(left) + std::fabs(right))) return (det > 0) - (det < 0);
    return exactOrientation(a, b, c);
}

// +1 when d lies strictly inside the circle through a, b and c taken anticlockwise
// (orientation(a, b, c) > 0), -1 outside, 0 on it; the signs turn for a clockwise a, b, c.
inline int inCircle(const xyrec& a, const xyrec& b, const xyrec& c, const xyrec& d) {
    constexpr double epsilon = 0x1p-53;
    constexpr double bound = (10 + 96 * epsilon) * epsilon;
    const double adx = a.x - d.x, ady = a.y - d.y;
    const double bdx = b.x - d.x, bdy = b.y - d.y;
    const double cdx = c.x - d.x, cdy = c.y - d.y;
    const double bc = bdx * cdy, cb = cdx * bdy;
    const double ca = cdx * ady, ac = adx * cdy;
    const double ab = adx * bdy, ba = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bc - cb) + blift * (ca - ac) + clift * (ab - ba);
    const double permanent = (std::fabs(bc) + std::fabs(cb)) * alift + (std::fabs(ca) + std::fabs(ac)) * blift +
                             (std::fabs(ab) + std::fabs(ba)) * clift;
    if (std::fabs(det) > bound * permanent) return (det > 0) - (det < 0);
    return exactInCircle(a, b, c, d);
}
