// Point in ring and polygon: the exact ray tests, the in-or-on tests with a snap distance,
// and which ring of a set contains or lies nearest to a point.
#include <algorithm>
#include <cmath>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_prepared.h"

// The ring must repeat its first point at the end, since no segment is added from the last point
// back to the first. A point on the boundary counts as outside.
bool TlineMan::inLoop(double x, double y, const Txyvalues& xy) const {
    // An upward ray; each segment's x-range is closed at its smaller x and open at its
    // larger, so that a ray through a vertex where the ring turns back in x counts it
    // twice or not at all.
    bool inside = false;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
        // Only a segment that spans x, or starts on it, can cross the ray or hold the point.
        if ((xy[i].x <= x) == (xy[i + 1].x <= x) && xy[i].x != x) continue;
        const ringtest::Ray ray = ringtest::upward(x, y, xy[i], xy[i + 1]);
        // Being on the boundary settles the matter at once, whatever the parity counted so far.
        if (ray == ringtest::Ray::boundary) return false;
        if (ray == ringtest::Ray::crosses) inside = !inside;
    }
    return inside;
}

// The integer version has no separate boundary result; it only counts the crossings above the
// point.
bool TlineMan::inLoop(std::int32_t x, std::int32_t y, const Tpoints& xy) const {
    bool inside = false;
    const std::size_t n = xy.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Taken as doubles, since the difference of two 32-bit coordinates can overflow.
        const double x1 = xy[i].x, y1 = xy[i].y, x2 = xy[i + 1].x, y2 = xy[i + 1].y;
        // Skipping upright segments avoids a division by zero below. The half-open range counts a
        // shared vertex once: with segments from x 0 to 5 and 5 to 10, a ray at x 5 meets only the
        // second.
        if (x1 == x2 || x < std::min(x1, x2) || x >= std::max(x1, x2)) continue;
        const double u = (x - x1) / (x2 - x1);
        if (u == 1 && i + 2 == n) continue;
        if (y1 + (y2 - y1) * u > y) inside = !inside;
    }
    return inside;
}

// Adds up hittype: 1 inside, 2 on an edge, 4 more on a vertex, 8 more on the first and 16 more on
// an open chain's last, or 32 for a ring of one point. It stops at the first edge within snap,
// which need not be the nearest. With two points or more it also sets farea and fclockwise.
bool TlineMan::inOrOnLoop(double x, double y, double snap, const Txyvalues& xy) {
    fhit.hittype = 0;
    fhit.vertex = 0;
    const int n = static_cast<int>(xy.size());
    if (n == 0) return false;
    if (n == 1) {
        if (!(trig->getdistance(x, y, xy[0].x, xy[0].y) <= snap)) return false;
        fhit.hittype = 32;
        return true;
    }
    const TequalityGuard tolerance(*trig, snap);
    const bool ringClosed = xy.front() == xy.back();
    double sum = 0;
    int crossings = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const double x1 = xy[i].x, y1 = xy[i].y, x2 = xy[i + 1].x, y2 = xy[i + 1].y;
        // The signed area under each segment. A closed ring goes on summing after a hit, because
        // farea needs the whole ring. A square run as (0,0), (0,10), (10,10), (10,0) sums to +100,
        // which is clockwise.
        if (fhit.hittype == 0 || ringClosed) sum += (x2 - x1) * (y1 + y2) / 2;
        if (fhit.hittype != 0) continue;
        double hx = x, hy = y, hu = 0;
        if (std::min(x1, x2) <= x && x < std::max(x1, x2)) {
            hu = (x - x1) / (x2 - x1);
            if (y1 + (y2 - y1) * hu < y) ++crossings;
            // A level edge never passes the y-range test below, so it is caught here.
            if (trig->equal(y, y1) && trig->equal(y, y2)) fhit.hittype = 2;
        }
        if (std::min(y1, y2) <= y && y < std::max(y1, y2)) {
            double f = 0, fx = 0, fy = 0;
            DistanceToInfiniteLine(x, y, x1, y1, x2, y2, f, fx, fy);
            if (trig->inBox(fx, fy, x - snap, y - snap, x + snap, y + snap)) {
                fhit.hittype = 2;
                hx = fx;
                hy = fy;
                hu = f;
            }
        }
        if (fhit.hittype != 2) continue;
        fhit.x = hx;
        fhit.y = hy;
        fhit.vertex = i;
        fhit.u = hu;
        const auto onVertex = [&](int v, const xyrec& p) {
            fhit.vertex = v;
            fhit.x = p.x;
            fhit.y = p.y;
            fhit.u = 0;
            fhit.hittype += 4;
            if (v == 0) fhit.hittype += 8;
        };
        if (trig->equal(xyrec{hx, hy}, xy[i])) {
            onVertex(i, xy[i]);
        } else if (trig->equal(xyrec{hx, hy}, xy[i + 1])) {
            const bool last = i + 1 == n - 1;
            // The last point of a closed ring is its first one again, so it is reported as vertex
            // 0 with hittype 14 before any inside bit. On an open chain the last point gives 22.
            onVertex(ringClosed && last ? 0 : i + 1, xy[i + 1]);
            if (last && !ringClosed) fhit.hittype += 16;
        }
    }
    if (ringClosed && crossings % 2 == 1) fhit.hittype += 1;
    farea = sum;
    fclockwise = sum >= 0;
    return fhit.hittype != 0;
}

// Of the rings holding the point, the one with the smallest area wins: for nested rings of area
// 100 and 9 that is the inner one. Rings without positive area are passed over, and -1 means none
// was found.
int TlineMan::inWhichLoop(double x, double y, TpolyXyView xy) {
    int found = -1;
    double smallest = 0;
    for (int r = 0; r < std::ssize(xy); ++r) {
        const double a = area(xy[r]);
        if (!(a > 0) || !inLoop(x, y, xy[r])) continue;
        if (found < 0 || a < smallest) {
            found = r;
            smallest = a;
        }
    }
    return found;
}

// Each test rewrites fhit, so afterwards it describes the last ring tested, which need not be the
// one returned.
int TlineMan::inOrOnWhichLoop(double x, double y, double snap, TpolyXyView xy) {
    int found = -1;
    double smallest = 0;
    for (int r = 0; r < std::ssize(xy); ++r) {
        const double a = area(xy[r]);
        if (!(a > 0) || !inOrOnLoop(x, y, snap, xy[r])) continue;
        if (found < 0 || a < smallest) {
            found = r;
            smallest = a;
        }
    }
    return found;
}

// Starts at 1 because ring 0 is the outline; the result is an index into xy, so the first hole is
// 1.
int TlineMan::inHole(double x, double y, TpolyXyView xy) const {
    for (int r = 1; r < std::ssize(xy); ++r)
        if (inLoop(x, y, xy[r])) return r;
    return -1;
}

// On a tie the lower index stays. Fewer than two rings give 0 without measuring, even for an empty
// set, so the caller must know that there is a ring.
int TlineMan::closestToWhichLoop(double x, double y, TpolyXyView xy) {
    if (xy.size() < 2) return 0;
    int nearest = 0;
    double best = DistanceTo(x, y, xy[0]);
    for (int r = 1; r < std::ssize(xy); ++r) {
        const double d = DistanceTo(x, y, xy[r]);
        if (d < best) {
            best = d;
            nearest = r;
        }
    }
    return nearest;
}

// Goes by the parity of the containing rings, so their order does not matter: an island within a
// hole lies in three rings and counts as inside. inPolygon, by contrast, takes ring 0 as the
// outline. A miss leaves fhit alone.
bool TlineMan::inLoops(double x, double y, TpolyXyView xy) {
    int count = 0;
    for (const Txyvalues& ring : xy)
        if (inLoop(x, y, ring)) ++count;
    if (count % 2 == 0) return false;
    fhit.hittype = 1;
    return true;
}

bool TlineMan::inPolygon(double x, double y, TpolyXyView xy) {
    if (xy.empty() || !inLoop(x, y, xy[0])) return false;
    // A point on a hole's boundary lies on the polygon's boundary, which is outside.
    const auto hitBefore = fhit;
    for (std::size_t r = 1; r < xy.size(); ++r) {
        const bool inOrOnHole = inOrOnLoop(x, y, 0, xy[r]);
        fhit = hitBefore;
        if (inOrOnHole) return false;
    }
    fhit.hittype = 1;
    return true;
}

// The bounds must enclose the polygon, as a point outside them is rejected without looking at the
// rings.
bool TlineMan::inPolygon(double x, double y, TpolyXyView xy, double minx, double miny, double maxx,
                         double maxy) {
    return trig->inBox(x, y, minx, miny, maxx, maxy) && inPolygon(x, y, xy);
}

int TlineMan::inPolygon(double x, double y, const TpolyPolyXYvalues& xy) {
    for (int p = 0; p < std::ssize(xy); ++p)
        if (inPolygon(x, y, xy[p])) return p;
    return -1;
}

// Accepts a point within snap of any ring, even from outside. The boundary must be tried first,
// because inPolygon turns away points on it. x and y are preset so that an interior hit reports
// the point itself.
bool TlineMan::inOrOnPolygon(double x, double y, double snap, TpolyXyView xy) {
    fhit.loop = 0;
    fhit.hittype = 0;
    fhit.x = x;
    fhit.y = y;
    if (xy.empty()) return false;
    if (PointOnLine(x, y, snap, xy)) return true;
    return inPolygon(x, y, xy);
}
