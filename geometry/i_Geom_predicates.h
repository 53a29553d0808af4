#pragma once
// Exact signs of the two tests a Delaunay triangulation rests on. A floating-point estimate
// answers when its error bound allows; otherwise the determinant is evaluated exactly as a
// sum of non-overlapping doubles.
#include "foundation/i_base_records.h"

// +1 when c lies left of the directed line from a to b, -1 right of it, 0 on it.
int orientation(const xyrec& a, const xyrec& b, const xyrec& c);
// +1 when d lies strictly inside the circle through a, b and c taken anticlockwise
// (orientation(a, b, c) > 0), -1 outside, 0 on it; the signs turn for a clockwise a, b, c.
int inCircle(const xyrec& a, const xyrec& b, const xyrec& c, const xyrec& d);
