// Segment and chain crossing, the point at a position, overlap and identity of chains.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_prepared.h"

namespace {

// The chain length from which its midpoints are tested against a prepared ring.
constexpr std::size_t kPreparedFrom = 32;

// Where v lies along a to b: by x, or by y when the segment is vertical.
double along(double vx, double vy, double ax, double ay, double bx, double by) {
    // A fraction below 0 or above 1 means v lies beyond an end. When a and b coincide the division
    // is by zero, and the callers' isfinite tests discard the result.
    return ax != bx ? (vx - ax) / (bx - ax) : (vy - ay) / (by - ay);
}

// The ends themselves do not count, and NaN fails both comparisons.
bool strictlyInside(double f) { return 0 < f && f < 1; }

// Callers rule out empty chains before asking for the boxes.
bool boxesMeet(const TlineMan& man, const Txyvalues& a, const Txyvalues& b) {
    double ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0, bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    man.bounds(ax1, ay1, ax2, ay2, a);
    man.bounds(bx1, by1, bx2, by2, b);
    return trig->BoxesIntersect(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
}

// The fraction along a segment of the point at distance from its first point, clamped.
double fractionOf(double distance, double length) {
    // Written as a negation so that a NaN length, like a zero one, gives 0 instead of being
    // divided by.
    if (!(length > 0)) return 0;
    return std::clamp(distance / length, 0.0, 1.0);
}

}  // namespace

// Besides the return value, the result is left in members: u1 and u2 are fractions along the first
// and second segment for a plain crossing, and fxc, fyc is the point. The bits in status tell the
// cases apart, so callers must read all of these before the next call overwrites them.
bool TlineMan::linesCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          std::int32_t& status) {
    status = 0;
    // With assumeBounds set, the extent test is skipped as already done by the caller. On this
    // early return u1, u2 and the point still hold values from an earlier call.
    if (!assumeBounds && !trig->ExtentsIntersect(x1, y1, x2, y2, x3, y3, x4, y4)) return false;
    u1 = 0;
    u2 = 0;
    // Segments that share an end point exactly do not cross.
    const struct {
        bool same;
        std::int32_t code;
        double f1, f2, x, y;
    } ends[] = {{x1 == x3 && y1 == y3, 256, 0, 0, x1, y1},
                {x1 == x4 && y1 == y4, 512, 0, 1, x1, y1},
                {x2 == x3 && y2 == y3, 1024, 1, 0, x2, y2},
                {x2 == x4 && y2 == y4, 2048, 1, 1, x2, y2}};
    // The first matching pair wins. The shared point and its fractions are still stored, so a
    // caller can recognise the touch from status although the answer is false.
    for (const auto& end : ends) {
        if (!end.same) continue;
        status = end.code;
        u1 = end.f1;
        u2 = end.f2;
        fxc = end.x;
        fyc = end.y;
        return false;
    }

    const double t = trig->equality;
    const double d1x = x2 - x1, d1y = y2 - y1, d2x = x4 - x3, d2y = y4 - y3;
    const double k = d2y * d1x - d2x * d1y;
    // k is the cross product of the two directions, so a value near zero means the segments are
    // parallel or one of them has almost no length.
    if (std::fabs(k) < t) {
        if (debug) reportNotice("a1");
        const double length = trig->getdistance(x1, y1, x2, y2);
        // A first segment this short gives no usable direction to measure the distance from;
        // status stays 0.
        if (length < t) return false;
        const double distance = DistanceToInfiniteLine(x3, y3, x1, y1, x2, y2, u1, fxc, fyc);
        // The offset is judged relative to the first segment's length: for a length of 1000, lines
        // less than 1 apart count as collinear. The negated form also sends NaN to the parallel
        // case, status 1.
        if (!(distance / length < 0.001)) {
            status += 1;
            return false;
        }
        if (debug) reportNotice("a2");
        // Collinear: which ends lie strictly inside the other segment.
        status += 2;
        u1 = along(x3, y3, x1, y1, x2, y2);
        u2 = along(x4, y4, x1, y1, x2, y2);
        const double o = along(x1, y1, x3, y3, x4, y4);
        const double g = along(x2, y2, x3, y3, x4, y4);
        // A second segment without length makes o and g non-finite and ends here as no crossing.
        if (!std::isfinite(u1) || !std::isfinite(u2) || !std::isfinite(o) || !std::isfinite(g)) return false;
        if (strictlyInside(u1)) status += 4;
        if (strictlyInside(u2)) status += 8;
        if (strictlyInside(o)) status += 16;
        if (strictlyInside(g)) status += 32;
        // Above 16 means an end of the first segment lies inside the second, and u1, u2 then
        // become fractions along the second. For (0,0)-(10,0) and (4,0)-(14,0), u1 is 0.4, u2 1.4,
        // o -0.4 and g 0.6; status is 2 + 4 + 32 = 38, so u1, u2 end as -0.4, 0.6.
        if (status > 16) {
            u1 = o;
            u2 = g;
        }
        // A bare 2 means collinear with no end strictly inside the other segment, which is not a
        // crossing.
        return status > 2;
    }
    if (k == 0) {  // reached only with a zero tolerance
        reportSound();
        return false;
    }
    // Solves both line equations at once. For (0,0)-(10,0) and (5,-5)-(5,15), k is 200, u1 is 100
    // / 200 = 0.5 and u2 is 50 / 200 = 0.25, which puts the point at (5,0).
    u1 = (d2x * (y1 - y3) - d2y * (x1 - x3)) / k;
    u2 = (d1x * (y1 - y3) - d1y * (x1 - x3)) / k;
    if (debug) reportWarning(numbersText("", {u1, u2}));
    if (!std::isfinite(u1) || !std::isfinite(u2)) return false;
    // The tolerance accepts a segment that just touches the other, so u1 and u2 may fall slightly
    // outside 0 to 1. Bits 64 and 128 tell whether the crossing is truly interior to each segment.
    const bool crosses = u1 >= -t && u1 <= 1 + t && u2 >= -t && u2 <= 1 + t;
    if (crosses) {
        if (strictlyInside(u1)) status += 64;
        if (strictlyInside(u2)) status += 128;
        fxc = x1 + u1 * d1x;
        fyc = y1 + u1 * d1y;
    }
    return crosses;
}

// Keeps the status in crossstatus for callers that want it afterwards.
bool TlineMan::linesCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    return linesCross(x1, y1, x2, y2, x3, y3, x4, y4, crossstatus);
}

bool TlineMan::linesCross(const xyrec& p1, const xyrec& p2, const xyrec& p3, const xyrec& p4) {
    return linesCross(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y);
}

bool TlineMan::linescross(double x1, double y1, double x2, double y2, const Txyvalues& xy) {
    return linescross(x1, y1, x2, y2, xy, 0, static_cast<int>(xy.size()) - 1, false);
}

bool TlineMan::linescross(double x1, double y1, double x2, double y2, const Txyvalues& xy, int first, int last) {
    return linescross(x1, y1, x2, y2, xy, first, last, false);
}

bool TlineMan::linescross(double x1, double y1, double x2, double y2, const Txyvalues& xy, int first, int last,
                          bool wantClosest) {
    // first and last are point indexes, clamped to the chain; an empty chain makes last -1 and the
    // loop does not run.
    last = std::min(last, static_cast<int>(xy.size()) - 1);
    bool found = false;
    double best = std::numeric_limits<double>::infinity();
    double bestU1 = 0, bestU2 = 0;
    for (int i = std::max(first, 0); i < last; ++i) {
        if (!linesCross(x1, y1, x2, y2, xy[i].x, xy[i].y, xy[i + 1].x, xy[i + 1].y)) continue;
        const double px = x1 + u1 * (x2 - x1), py = y1 + u1 * (y2 - y1);
        if (!wantClosest) {
            fxc = px;
            fyc = py;
            return true;
        }
        const double distance = trig->getdistance(x1, y1, px, py);
        // Closest is measured from (x1, y1); on a tie the earlier segment is kept.
        if (distance < best) {
            best = distance;
            bestU1 = u1;
            bestU2 = u2;
            found = true;
        }
    }
    // Later segments have overwritten u1 and u2, so the values of the best crossing are put back.
    if (found) {
        u1 = bestU1;
        u2 = bestU2;
        fxc = x1 + u1 * (x2 - x1);
        fyc = y1 + u1 * (y2 - y1);
    }
    return found;
}

bool TlineMan::linescross(const Txyvalues& a, const Txyvalues& b) {
    // The box test spares the pairwise loops when the chains are far apart.
    if (a.empty() || b.empty() || !boxesMeet(*this, a, b)) return false;
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        if (linescross(a[i].x, a[i].y, a[i + 1].x, a[i + 1].y, b)) return true;
    return false;
}

// Positions are a segment index plus a fraction: a crossing a quarter along segment 2 of a is
// entered in ca as 2.25.
bool TlineMan::linescross(const Txyvalues& a, const Txyvalues& b, Tdlist& ca, Tdlist& cb) {
    ca.clear();
    cb.clear();
    if (a.empty() || b.empty() || !boxesMeet(*this, a, b)) return false;
    const auto put = [](Tdlist& list, double value) { util->addSorted(list, value, true, false); };
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        for (std::size_t j = 0; j + 1 < b.size(); ++j) {
            std::int32_t status = 0;
            if (!linesCross(a[i].x, a[i].y, a[i + 1].x, a[i + 1].y, b[j].x, b[j].y, b[j + 1].x, b[j + 1].y, status))
                continue;
            // Without the collinear bit, u1 belongs to a's segment and u2 to b's, so each can be
            // added to its own index.
            if ((status & 2) == 0) {
                put(ca, static_cast<double>(i) + u1);
                put(cb, static_cast<double>(j) + u2);
                continue;
            }
            // Collinear: where each segment's ends fall on the other.
            const double la = trig->getdistance(a[i].x, a[i].y, a[i + 1].x, a[i + 1].y);
            const double lb = trig->getdistance(b[j].x, b[j].y, b[j + 1].x, b[j + 1].y);
            const auto from = [](const xyrec& p, const xyrec& q) { return trig->getdistance(p.x, p.y, q.x, q.y); };
            put(ca, static_cast<double>(i) + fractionOf(from(a[i], b[j]), la));
            put(ca, static_cast<double>(i) + fractionOf(from(a[i], b[j + 1]), la));
            put(cb, static_cast<double>(j) + fractionOf(from(b[j], a[i]), lb));
            put(cb, static_cast<double>(j) + fractionOf(from(b[j], a[i + 1]), lb));
        }
    }
    return !ca.empty();
}

void TlineMan::getCut(const Txyvalues& xy, double u, double& x, double& y) const {
    // x and y are left untouched for an empty chain.
    if (xy.empty()) return;
    const double lastPosition = static_cast<double>(xy.size() - 1);
    u = std::clamp(u, 0.0, lastPosition);
    const auto i = static_cast<std::size_t>(u);
    const double f = u - static_cast<double>(i);
    // A position clamped to the last point has no fraction, so xy[i + 1] is never read past the
    // end. Position 3.25 lies a quarter of the way from point 3 to point 4.
    if (f != 0) {
        trig->getCut(xy[i].x, xy[i].y, xy[i + 1].x, xy[i + 1].y, f, x, y);
    } else {
        x = xy[i].x;
        y = xy[i].y;
    }
}

// Returns 0 when the chains are apart, 1 when a lies inside b, 2 when they cross and 3 when b lies
// inside a closed a.
int TlineMan::Overlap(const Txyvalues& a, const Txyvalues& b) {
    if (a.empty() || b.empty()) return 0;
    if (!assumeBounds && !boxesMeet(*this, a, b)) return 0;
    // A single point has no segment midpoint, so it must be answered before midInside reads a[1].
    if (a.size() == 1) return inLoop(a[0].x, a[0].y, b) ? 1 : 0;
    const bool aClosed = a.front() == a.back();
    // Every midpoint of a against b: prepared once when there are many.
    const std::optional<TpreparedPolygon> prepared =
        a.size() > kPreparedFrom ? std::optional<TpreparedPolygon>(TpolyXyValues{b}) : std::nullopt;
    const auto midInside = [&](std::size_t i) {
        const double x = (a[i].x + a[i + 1].x) / 2, y = (a[i].y + a[i + 1].y) / 2;
        return prepared ? prepared->contains(x, y) : inLoop(x, y, b);
    };
    // The first midpoint sets the side; one midpoint on the other side proves that a crosses the
    // boundary.
    const bool inside = midInside(0);
    for (std::size_t i = 1; i + 1 < a.size(); ++i)
        if (midInside(i) != inside) return 2;
    // Midpoints alone miss a segment that cuts a corner of b while its midpoint stays outside, so
    // the segment pairs are tested too.
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        for (std::size_t j = 0; j + 1 < b.size(); ++j)
            if (linesCross(a[i], a[i + 1], b[j], b[j + 1]) && strictlyInside(u1) && strictlyInside(u2)) return 2;
    if (inside) return 1;
    // One point of b is enough here, because crossing chains have already returned 2.
    if (aClosed && inLoop(b[0].x, b[0].y, a)) return 3;
    return 0;
}

int TlineMan::Overlap(const Txyvalues& a, TpolyXyView b) {
    if (b.empty()) return 0;
    // Ring 0 gives the answer, and later rings can only turn it into 2 by being crossed.
    const int first = Overlap(a, b[0]);
    for (std::size_t r = 1; r < b.size(); ++r)
        if (Overlap(a, b[r]) == 2) return 2;
    return first;
}

int TlineMan::Overlap(TpolyXyView a, TpolyXyView b) {
    if (a.empty()) return 0;
    const int first = Overlap(a[0], b);
    for (std::size_t r = 1; r < a.size(); ++r)
        if (Overlap(a[r], b) == 2) return 2;
    return first;
}

// The points must follow each other in the same direction. A ring may start at a different point
// in b, an open chain may not.
bool TlineMan::identical(const Txyvalues& a, const Txyvalues& b) const {
    const int n = static_cast<int>(a.size());
    if (n == 0 || std::ssize(b) != n) return false;
    int j = util->indexOf(b, a[0]);
    if (j < 0) return false;
    const bool ring = closed(a);
    if (!ring && j != 0) return false;
    // A ring's last point repeats its first, which indexOf has already matched.
    const int compared = ring ? n - 1 : n;
    // For a ring of 5 points whose start is found at b[3], a[1], a[2] and a[3] are compared with
    // b[4], b[1] and b[2].
    for (int k = 1; k < compared; ++k) {
        j = j + 1 <= n - 1 ? j + 1 : 1;  // b's point 0 repeats its last
        if (!equal(a[k], b[j])) return false;
    }
    return true;
}

bool TlineMan::identical(TpolyXyView a, TpolyXyView b) const {
    if (a.size() != b.size()) return false;
    if (a.size() == 1) return identical(a[0], b[0]);
    // Rings may come in a different order: each is paired with the first ring of b that contains
    // its starting point.
    for (const Txyvalues& ring : a) {
        if (ring.empty()) return false;
        const auto match = std::find_if(b.begin(), b.end(),
                                        [&](const Txyvalues& other) { return util->indexOf(other, ring[0]) >= 0; });
        if (match == b.end() || !identical(ring, *match)) return false;
    }
    // Two polygons without rings also arrive here and count as identical, unlike two empty chains.
    return true;
}
