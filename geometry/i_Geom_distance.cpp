// Distances from points to lines, chains and rings, between chains, and points on lines.
#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

namespace {

// The relative slack of beyondReach.
constexpr double kSlack = 1e-12;

// The square's corners lie farther out than halfSide, so the callers that snap a fraction to a
// segment's end use this test as well as the true distance.
bool inSquare(double x, double y, double cx, double cy, double halfSide) {
    return trig->inBox(x, y, cx - halfSide, cy - halfSide, cx + halfSide, cy + halfSide);
}

// Twice the slack-grown reach of the distance d from a point of |x| + |y| = size: the slack
// is far above the rounding of a segment's distance, so that a segment whose box lies beyond
// the reach cannot come out nearer than d. A segment adds its extent (see beyondReach).
double twiceReach(double d, double size) { return 2 * (d + kSlack * (size + d)); }

// The segment p-q lies beyond the reach: twice the distance of its box from the point, found
// without a branch, exceeds twiceReach grown by the segment's extent.
bool beyondReach(double x, double y, const xyrec& p, const xyrec& q, double reach2) {
    // On each axis, the distances to both ends less the segment's length give twice the gap
    // outside its box, and zero within it. For ends at 2 and 6, x = 9 gives 7 + 3 - 4 = 6, twice
    // the gap of 3, while x = 4 gives 2 + 2 - 4 = 0.
    const double lx = std::fabs(q.x - p.x), ly = std::fabs(q.y - p.y);
    const double bx = std::fabs(x - p.x) + std::fabs(x - q.x) - lx;
    const double by = std::fabs(y - p.y) + std::fabs(y - q.y) - ly;
    const double reach = reach2 + 2 * kSlack * (lx + ly);
    // Both sides stay squared, which spares a square root for every segment. bx and by are doubled
    // distances, so the reach they are compared with must be doubled too.
    return bx * bx + by * by > reach * reach;
}

// The segment's box meets the square of half-side d about the point.
bool boxMeets(double x, double y, const xyrec& p, const xyrec& q, double d) {
    return x - d <= std::max(p.x, q.x) && x + d >= std::min(p.x, q.x) && y - d <= std::max(p.y, q.y) &&
           y + d >= std::min(p.y, q.y);
}

}  // namespace

// Projects the point on the endless line, so u may fall below 0 or above 1. For the line (0,0) to
// (10,0) and the point (3,-4), c is -40, so the point is right of the line, u is 30 / 100 = 0.3,
// the foot is (3,0) and the distance 4.
double TlineMan::DistanceToInfiniteLine(double x, double y, double x1, double y1, double x2, double y2, double& u,
                                        double& xc, double& yc, bool& rightofline) const {
    const double dx = x2 - x1, dy = y2 - y1;
    const double c = (y - y1) * dx - (x - x1) * dy;
    rightofline = c < 0;
    const double length2 = dx * dx + dy * dy;
    u = length2 == 0 ? 0 : (dx * (x - x1) + (y - y1) * dy) / length2;
    // An overflowing or undefined quotient falls back to the line's first point, so that no
    // infinity or NaN reaches xc and yc through u.
    if (!std::isfinite(u)) u = 0;
    xc = x1 + u * dx;
    yc = y1 + u * dy;
    return c == 0 ? 0 : trig->getdistance(x, y, xc, yc);
}

double TlineMan::DistanceToInfiniteLine(double x, double y, double x1, double y1, double x2, double y2, double& u,
                                        double& xc, double& yc) const {
    bool right = false;
    return DistanceToInfiniteLine(x, y, x1, y1, x2, y2, u, xc, yc, right);
}

// The same projection in space, where a line has no right side; the distance is therefore measured
// from the foot in every case.
double TlineMan::DistanceToInfiniteLine(double x, double y, double z, double x1, double y1, double z1, double x2,
                                        double y2, double z2, double& u, double& xc, double& yc, double& zc) const {
    const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    const double length2 = dx * dx + dy * dy + dz * dz;
    u = length2 == 0 ? 0 : (dx * (x - x1) + dy * (y - y1) + dz * (z - z1)) / length2;
    if (!std::isfinite(u)) u = 0;
    xc = x1 + u * dx;
    yc = y1 + u * dy;
    zc = z1 + u * dz;
    return trig->getdistance(x, y, z, xc, yc, zc);
}

double TlineMan::DistanceTo(double x, double y, double x1, double y1, double x2, double y2, double& u, double& xc,
                            double& yc) const {
    const double d = trig->DistanceTo(x, y, x1, y1, x2, y2, u, xc, yc);
    // Callers add u to a segment's index, so a fraction even slightly outside 0 to 1 would name a
    // position on the neighbouring segment.
    u = std::clamp(u, 0.0, 1.0);
    return d;
}

// Here d goes in as the limit and comes out as the distance found; it stays as it was when no
// segment is strictly nearer. The position u is segment index plus fraction: 2.25 is a quarter of
// the way along the third segment.
bool TlineMan::DistanceLessThan(double x, double y, const Txyvalues& xy, double& u, double& xc, double& yc,
                                double& d) {
    const int n = static_cast<int>(xy.size());
    // A single vertex has no segment to measure, so this overload finds nothing on it and leaves
    // all outputs untouched.
    if (n < 2) return false;
    const xyrec* points = xy.data();
    const double size = std::fabs(x) + std::fabs(y);
    double best = d, reach = twiceReach(d, size);
    bool found = false;
    for (int i = 0; i + 1 < n && best > 0; ++i) {
        const xyrec& p = points[i];
        const xyrec& q = points[i + 1];
        // Only segments whose box meets the box of d about the point, and lies within reach,
        // can come nearer.
        if (i > 0 && (beyondReach(x, y, p, q, reach) || !boxMeets(x, y, p, q, best))) continue;
        double f = 0, px = 0, py = 0;
        const double distance = DistanceTo(x, y, p.x, p.y, q.x, q.y, f, px, py);
        // Written as a negation so that a NaN distance is skipped too. Of equally near segments
        // the first one stays.
        if (!(distance < best)) continue;
        best = distance;
        // The reach must follow best: as it shrinks, more of the remaining segments are rejected
        // by their boxes alone.
        reach = twiceReach(best, size);
        u = i + f;
        xc = px;
        yc = py;
        // gx and gy keep the undivided direction of the nearest segment so far, next to the
        // position and point that belong to it.
        gx = q.x - p.x;
        gy = q.y - p.y;
        found = true;
    }
    d = best;
    // This also runs when nothing was found, so the caller's own u is brought into 0 to n - 1, and
    // a NaN becomes 0. Callers that must keep an earlier u pass a local variable.
    if (!(u >= 0)) u = 0;
    if (u > n - 1) u = n - 1;
    return found;
}

// With noDistance as the limit, the search becomes one for the nearest segment. A chain of fewer
// than two vertices returns noDistance and leaves u, xc and yc alone.
double TlineMan::DistanceTo(double x, double y, const Txyvalues& xy, double& u, double& xc, double& yc) {
    double d = noDistance;
    DistanceLessThan(x, y, xy, u, xc, yc, d);
    return d;
}

double TlineMan::DistanceTo(double x, double y, const Txyvalues& xy) {
    double u = 0, xc = 0, yc = 0;
    return DistanceTo(x, y, xy, u, xc, yc);
}

// Each ring is searched into local variables, and these are copied out only when the ring is
// strictly nearer. Ties therefore keep the earlier ring, and a distance of 0 ends the search.
double TlineMan::DistanceTo(double x, double y, TpolyXyView xy, int& loopIndex, double& u, double& xc,
                            double& yc) {
    double best = noDistance;
    for (std::size_t r = 0; r < xy.size() && best > 0; ++r) {
        double ru = 0, rx = 0, ry = 0;
        const double d = DistanceTo(x, y, xy[r], ru, rx, ry);
        if (d < best) {
            best = d;
            loopIndex = static_cast<int>(r);
            u = ru;
            xc = rx;
            yc = ry;
        }
    }
    return best;
}

double TlineMan::DistanceTo(double x, double y, TpolyXyView xy) {
    int loop = 0;
    double u = 0, xc = 0, yc = 0;
    return DistanceTo(x, y, xy, loop, u, xc, yc);
}

// Stops at the first ring nearer than d, which need not be the nearest of all. With d = 5 and
// rings at distances 4 and 1, in that order, loop is 0 and d becomes 4.
bool TlineMan::DistanceLessThan(double x, double y, TpolyXyView xy, int& loop, double& u, double& xc,
                                double& yc, double& d) {
    for (std::size_t r = 0; r < xy.size(); ++r) {
        if (DistanceLessThan(x, y, xy[r], u, xc, yc, d)) {
            loop = static_cast<int>(r);
            return true;
        }
    }
    return false;
}

// A plain yes or no that stops at the first segment near enough and records no position. A chain
// of one vertex is measured as a point, and an empty one gives false.
bool TlineMan::DistanceLessThan(double x, double y, const Txyvalues& xy, double d) const {
    if (xy.size() == 1) return trig->getdistance(x, y, xy[0].x, xy[0].y) < d;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i)
        if (trig->DistanceLessThan(x, y, xy[i].x, xy[i].y, xy[i + 1].x, xy[i + 1].y, d)) return true;
    return false;
}

bool TlineMan::DistanceLessThan(double x, double y, TpolyXyView xy, double d) const {
    for (const Txyvalues& ring : xy)
        if (DistanceLessThan(x, y, ring, d)) return true;
    return false;
}

// Measures the vertices of each chain against the segments of the other. When the chains do not
// cross, a nearest pair always includes a vertex of one of them, so the two passes suffice.
bool TlineMan::DistanceLessThan(const Txyvalues& a, const Txyvalues& b, double& ua, double& xa, double& ya,
                                double& ub, double& xb, double& yb, double& d) {
    bool found = false;
    // The vertices of one chain against the other chain: a closer pair narrows d.
    const auto vertices = [&](const Txyvalues& from, const Txyvalues& to, double& uFrom, double& xFrom,
                              double& yFrom, double& uTo, double& xTo, double& yTo) {
        for (std::size_t r = 0; r < from.size() && d > 0; ++r) {
            // The chain search clamps u even when it fails, so a local one keeps a vertex that is
            // no nearer from altering the position already found.
            double u = 0, px = 0, py = 0;
            if (!DistanceLessThan(from[r].x, from[r].y, to, u, px, py, d)) continue;
            uFrom = static_cast<double>(r);
            xFrom = from[r].x;
            yFrom = from[r].y;
            uTo = u;
            xTo = px;
            yTo = py;
            found = true;
        }
    };
    vertices(a, b, ua, xa, ya, ub, xb, yb);
    // The outputs are swapped along with the chains, so ua, xa and ya still describe a. This pass
    // starts from the d left by the first and replaces its pair only with a strictly nearer one.
    vertices(b, a, ub, xb, yb, ua, xa, ya);
    return found;
}

// d is a copy here, so the narrowing done by the full search does not reach the caller. Chains
// exactly d apart give false.
bool TlineMan::DistanceLessThan(const Txyvalues& a, const Txyvalues& b, double d) {
    double ua = 0, xa = 0, ya = 0, ub = 0, xb = 0, yb = 0;
    return DistanceLessThan(a, b, ua, xa, ya, ub, xb, yb, d);
}

bool TlineMan::DistanceLessThan(const Txyvalues& a, TpolyXyView b, double d) {
    for (const Txyvalues& ring : b)
        if (DistanceLessThan(a, ring, d)) return true;
    return false;
}

bool TlineMan::DistanceLessThan(TpolyXyView a, TpolyXyView b, int& loopa, double& ua, double& xa,
                                double& ya, int& loopb, double& ub, double& xb, double& yb, double& d) {
    bool found = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            // d carries over from pair to pair, so each success is nearer than all before it, and
            // the loop numbers stored with it end up naming the nearest pair.
            if (!DistanceLessThan(a[i], b[j], ua, xa, ya, ub, xb, yb, d)) continue;
            loopa = static_cast<int>(i);
            loopb = static_cast<int>(j);
            found = true;
        }
    }
    return found;
}

double TlineMan::DistanceTo(const Txyvalues& a, const Txyvalues& b, double& ua, double& xa, double& ya, double& ub,
                            double& xb, double& yb) {
    double d = noDistance;
    DistanceLessThan(a, b, ua, xa, ya, ub, xb, yb, d);
    return d;
}

double TlineMan::DistanceTo(TpolyXyView a, TpolyXyView b, int& loopa, double& ua, double& xa,
                            double& ya, int& loopb, double& ub, double& xb, double& yb) {
    double d = noDistance;
    DistanceLessThan(a, b, loopa, ua, xa, ya, loopb, ub, xb, yb, d);
    return d;
}

// The box test comes first and turns away far points before any division, leaving u and the fxc,
// fyc and fvc of an earlier call unchanged.
bool TlineMan::PointOnLine(double x, double y, double x1, double y1, double x2, double y2, double snap,
                           double& u) {
    if (!trig->inBox(x, y, std::min(x1, x2) - snap, std::min(y1, y2) - snap, std::max(x1, x2) + snap,
                     std::max(y1, y2) + snap))
        return false;
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    u = length2 == 0 ? 0 : (dx * (x - x1) + dy * (y - y1)) / length2;
    if (length2 == 0 || !std::isfinite(u)) {
        u = 0;
        return false;
    }
    // A foot beyond an end counts only with snaptocorners, which moves it to that end. For (0,0)
    // to (10,0), snap 1 and the point (10.5,0), u = 1.05 becomes 1 and the distance is 0.5, a hit.
    if (u < 0 || u > 1) {
        if (!snaptocorners) return false;
        u = u > 1 ? 1 : 0;
    }
    // These members are written before the distance is judged, so they describe a hit only when
    // the result is true.
    fxc = x1 + u * dx;
    fyc = y1 + u * dy;
    fvc = trig->getdistance(x, y, fxc, fyc);
    return fvc <= snap;
}

bool TlineMan::PointOnLine(double x, double y, double x1, double y1, double x2, double y2, double& u) {
    return PointOnLine(x, y, x1, y1, x2, y2, trig->equality, u);
}

// Walks the segments with best as a shrinking snap distance. With findfirst the first segment hit
// ends the walk; otherwise later hits that are as near or nearer replace it. A miss leaves vertex
// and u unchanged.
bool TlineMan::PointOnLine(double x, double y, double snap, const Txyvalues& xy, int& vertex, double& u,
                           bool findfirst) {
    const int n = static_cast<int>(xy.size());
    const bool ringClosed = n > 1 && xy.front() == xy.back();
    double best = snap, rx = 0, ry = 0;
    bool result = false;
    for (int i = 0; i + 1 < n && (!result || !findfirst); ++i) {
        const xyrec& p = xy[i];
        const xyrec& q = xy[i + 1];
        double f = 0;
        // The segment's start is tried before its inside, so a point near a corner is reported as
        // that vertex with fraction 0 rather than as a tiny fraction beside it.
        if (snaptocorners && trig->getdistance(x, y, p.x, p.y) <= best) {
            best = trig->getdistance(x, y, p.x, p.y);
            vertex = i;
            u = 0;
            rx = p.x;
            ry = p.y;
            result = true;
        } else if (best > 0 && PointOnLine(x, y, p.x, p.y, q.x, q.y, best, f)) {
            result = true;
            vertex = i;
            best = fvc;
            // The foot is saved at once, because the test of the next segment may overwrite fxc
            // and fyc even when it fails.
            rx = fxc;
            ry = fyc;
            if (snaptocorners && f > 0 && f < 0.5 && inSquare(x, y, p.x, p.y, snap)) f = 0;
            if (snaptocorners && f > 0.5 && f < 1 && inSquare(x, y, q.x, q.y, snap)) f = 1;
            if (f == 0) rx = p.x, ry = p.y;
            // A hit on a segment's end is rewritten as the start of the next one, which keeps u
            // below 1. In a closed ring of five points, the end of segment 3 is vertex 4, which
            // repeats the first point and so becomes vertex 0.
            if (f == 1) {
                vertex = i + 1;
                f = 0;
                rx = q.x;
                ry = q.y;
                if (vertex == n - 1 && ringClosed) vertex = 0;
            }
            u = f;
        }
    }
    fxc = rx;
    fyc = ry;
    fvc = best;
    return result;
}

bool TlineMan::PointOnLine(double x, double y, double snap, const Txyvalues& xy, int& vertex, double& u) {
    return PointOnLine(x, y, snap, xy, vertex, u, true);
}

bool TlineMan::PointOnLine(double x, double y, const Txyvalues& xy, int& vertex, double& u) {
    return PointOnLine(x, y, trig->equality, xy, vertex, u, true);
}

// Collects every hit instead of one: x holds the vertex, y the fraction and z the distance. The
// loop includes the last vertex, which starts no segment but can still be hit as a corner.
bool TlineMan::PointOnLine(double x, double y, double snap, const Txyvalues& xy, Txyzvalues& vud, int& closest) {
    try {
        vud.clear();
        const int n = static_cast<int>(xy.size());
        for (int r = 0; r < n; ++r) {
            const xyrec& p = xy[r];
            const double toVertex = trig->getdistance(x, y, p.x, p.y);
            double f = 0;
            if (snaptocorners && toVertex <= snap) {
                vud.push_back({static_cast<double>(r), 0, toVertex});
            } else if (r < n - 1 && PointOnLine(x, y, p.x, p.y, xy[r + 1].x, xy[r + 1].y, snap, f)) {
                if (snaptocorners && f > 0 && f < 0.5 && inSquare(x, y, p.x, p.y, snap)) f = 0;
                if (snaptocorners && f > 0.5 && f < 1 && inSquare(x, y, xy[r + 1].x, xy[r + 1].y, snap)) f = 1;
                if (f < 1) vud.push_back({static_cast<double>(r), f, fvc});
            }
        }
        if (vud.empty()) return false;
        closest = 0;
        // The strict comparison keeps the earliest of equally near hits, so a closed ring hit at
        // its joint yields vertex 0, not its repeat at the end.
        for (int k = 1; k < std::ssize(vud); ++k)
            if (vud[k].z < vud[closest].z) closest = k;
        const xyzrec& best = vud[closest];
        // The segment tests have left the members at whichever segment came last, so they are set
        // again for the chosen hit. Vertex 3 with fraction 0.25 is passed as position 3.25.
        getCut(xy, best.x + best.y, fxc, fyc);
        fvc = best.z;
        return true;
    } catch (const std::exception&) {
        reportError(*this, "PointOnLine");
        return false;
    }
}

// Takes the first ring that is hit, not the nearest, and records the place in fhit, which a miss
// leaves unchanged.
bool TlineMan::PointOnLine(double x, double y, double snap, TpolyXyView xy) {
    for (std::size_t r = 0; r < xy.size(); ++r) {
        int vertex = 0;
        double u = 0;
        if (!PointOnLine(x, y, snap, xy[r], vertex, u)) continue;
        fhit.loop = static_cast<int>(r);
        fhit.vertex = vertex;
        fhit.u = u;
        // The exact comparison with 0 works because the chain search sets u to exactly 0 for a hit
        // it has moved to a vertex.
        fhit.hittype = u == 0 ? 6 : 2;
        return true;
    }
    return false;
}

// snap is both limit and result: every vertex found narrows it, so the vertex left at the end is
// the nearest. Without a hit, snap is unchanged and vertex is -1.
bool TlineMan::PointOnVertex(double x, double y, double& snap, const Txyvalues& xy, int& vertex) const {
    vertex = -1;
    for (int i = 0; i < std::ssize(xy); ++i) {
        const double distance = trig->getdistance(x, y, xy[i].x, xy[i].y);
        if (inSquare(xy[i].x, xy[i].y, x, y, snap) && distance <= snap) {
            vertex = i;
            snap = distance;
        }
    }
    return vertex >= 0;
}
