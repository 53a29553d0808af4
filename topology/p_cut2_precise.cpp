/*
 * Finds where a chain crosses a polygon's rings near a reference point and writes that point into
 * both as a shared vertex. A caller sets the window, the chain and the rings, then calls
 * findIntersection, which leaves the chosen place in loop, vertex, u, chainU, isClosed and the
 * last point; applyIntersection reads exactly those fields, so it has to follow a search on the
 * same geometry. pointOnLine is independent of that state and reports through xc, yc and dc.
 * Positions are a segment index plus a fraction, so 3.25 lies a quarter of the way from vertex 3
 * to vertex 4.
 */
#include "topology/p_cut2_precise.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/i_base_log.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

namespace {

// Compares bounding boxes with closed bounds, so touching the window counts. It is a coarse
// filter: a slanting segment can pass without entering the window.
bool boxesMeet(const xyrec& a, const xyrec& b, double x1, double y1, double x2, double y2) {
    return std::max(a.x, b.x) >= x1 && std::min(a.x, b.x) <= x2 && std::max(a.y, b.y) >= y1 &&
           std::min(a.y, b.y) <= y2;
}

// The fraction of p's foot along a to b, within 0..1; 0 for a segment of no length.
double footFraction(const xyrec& p, const xyrec& a, const xyrec& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    if (length2 == 0) return 0;
    return std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
}

// A position whose fraction reaches the next vertex is that vertex; the closing vertex of a
// closed chain is its first.
double normalised(double position, const Txyvalues& xy) {
    // Callers cast the floor of the result to an integer, which is undefined for NaN or infinity.
    if (!std::isfinite(position)) return 0;
    const double last = static_cast<double>(xy.size()) - 1;
    // A closed ring of 5 vertices has last 4, so position 4 becomes 0; on an open chain of 5 it
    // stays 4, the end vertex.
    if (position >= last && sharedToolbox().closed(xy)) return 0;
    return std::min(position, last);
}

}  // namespace

TpreciseIntersection::TpreciseIntersection() = default;

TpreciseIntersection::~TpreciseIntersection() = default;

void TpreciseIntersection::trace(const std::string& text) const {
    if (debug) log("TpreciseIntersection " + text);
}

// Sets loop, vertex and u together. A foot at the end of segment 2 has fraction 1, hence position
// 3: vertex 3 with u 0, which later overwrites that vertex instead of inserting a twin beside it.
void TpreciseIntersection::placeOnRing(const xyrec& p, std::int32_t ring, std::int32_t seg) {
    const Txyvalues& r = xy[static_cast<std::size_t>(ring)];
    const double position =
        normalised(seg + footFraction(p, r[static_cast<std::size_t>(seg)], r[static_cast<std::size_t>(seg) + 1]), r);
    loop = ring;
    vertex = static_cast<std::int32_t>(std::floor(position));
    u = position - vertex;
}

// Tests the segment pairs inside the window, then chooses one place. On false x and y are
// untouched and lud is empty, which turns applyIntersection into a no-op; loop, vertex and the
// other place fields may still hold an earlier search's values.
bool TpreciseIntersection::findIntersection(double& x, double& y) {
    Overlaps = false;
    lud.clear();
    const double wx1 = std::min(x1, x2), wy1 = std::min(y1, y2), wx2 = std::max(x1, x2), wy2 = std::max(y1, y2);
    // The chain's and the rings' segments in the window.
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        if (boxesMeet(chain[i], chain[i + 1], wx1, wy1, wx2, wy2)) near.push_back(i);
    struct Tseg {
        std::int32_t ring, seg;
    };
    std::vector<Tseg> targets;
    for (std::size_t r = 0; r < xy.size(); ++r)
        for (std::size_t s = 0; s + 1 < xy[r].size(); ++s)
            if (boxesMeet(xy[r][s], xy[r][s + 1], wx1, wy1, wx2, wy2))
                targets.push_back({static_cast<std::int32_t>(r), static_cast<std::int32_t>(s)});
    trace("chain segments " + std::to_string(near.size()) + ", ring segments " + std::to_string(targets.size()));

    Tdlist along;  // by lud entry: the position along the chain
    std::optional<Tend> firstOverlap, lastOverlap;
    for (const std::size_t i : near) {
        const xyrec& a = chain[i];
        const xyrec& b = chain[i + 1];
        if (a == b) continue;  // a point crosses nothing
        for (const Tseg& t : targets) {
            const xyrec& c = xy[static_cast<std::size_t>(t.ring)][static_cast<std::size_t>(t.seg)];
            const xyrec& d = xy[static_cast<std::size_t>(t.ring)][static_cast<std::size_t>(t.seg) + 1];
            if (c == d) continue;
            li.setx1(a.x), li.sety1(a.y), li.setx2(b.x), li.sety2(b.y);
            li.setx3(c.x), li.sety3(c.y), li.setx4(d.x), li.sety4(d.y);
            const bool meets = li.intersects();
            if (li.overlaps()) {
                double u1a = 0, u1b = 0, u2a = 0, u2b = 0;
                li.getOverlap(u1a, u1b, u2a, u2b);
                // The overlap may run against the chain, so its ends are sorted: on chain segment
                // 3 with fractions 0.8 and 0.2 the start is 3.2 and the end 3.8. The start is kept
                // from the first overlap found, the end is taken from the latest.
                if (!firstOverlap) firstOverlap = Tend{i + std::min(u1a, u1b), t.ring, t.seg};
                lastOverlap = Tend{i + std::max(u1a, u1b), t.ring, t.seg};
                Overlaps = true;
                trace("overlap on ring " + std::to_string(t.ring) + " segment " + std::to_string(t.seg));
                continue;
            }
            if (!meets) continue;
            const double distance = trig->getdistance(x, y, li.x0(), li.y0());
            lud.push_back({static_cast<double>(t.ring), t.seg + li.U2(), distance});
            // Pushed together with lud, so that along[k] is the chain position of crossing lud[k].
            along.push_back(i + li.U1());
            trace("crossing " + st(li.x0()) + " " + st(li.y0()) + " at " + st(distance));
        }
    }
    // An overlap without a crossing also ends here, with Overlaps left true for the caller to see.
    if (lud.empty()) return false;

    xyrec p;
    if (Overlaps) {
        TlineMan& man = sharedToolbox();
        xyrec start, end;
        man.getCut(chain, firstOverlap->chainPosition, start.x, start.y);
        man.getCut(chain, lastOverlap->chainPosition, end.x, end.y);
        const bool useStart = trig->getdistance(x, y, start.x, start.y) < trig->getdistance(x, y, end.x, end.y);
        const Tend& chosen = useStart ? *firstOverlap : *lastOverlap;
        p = useStart ? start : end;
        // The overlap was kept by its chain position, so the place on the ring comes from
        // projecting the chosen point onto the overlapped segment.
        placeOnRing(p, chosen.loop, chosen.vertex);
        chainU = normalised(chosen.chainPosition, chain);
    } else {
        std::size_t best = 0;
        for (std::size_t k = 1; k < lud.size(); ++k)
            if (lud[k].z < lud[best].z) best = k;
        loop = static_cast<std::int32_t>(lud[best].x);
        const Txyvalues& ring = xy[static_cast<std::size_t>(loop)];
        const double position = normalised(lud[best].y, ring);
        vertex = static_cast<std::int32_t>(std::floor(position));
        u = position - vertex;
        const xyrec& from = ring[static_cast<std::size_t>(vertex)];
        // With u 0 the vertex may be the ring's last, so the one after it must not be read.
        const xyrec& to = u > 0 ? ring[static_cast<std::size_t>(vertex) + 1] : from;
        // Recomputed from the normalised position, so a crossing at a vertex takes that vertex's
        // exact coordinates.
        p = {from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u};
        chainU = normalised(along[best], chain);
    }
    // The reference point is overwritten here, so the distances above had to be measured first.
    lastX = x = p.x;
    lastY = y = p.y;
    isClosed = sharedToolbox().closed(chain);
    trace("chosen ring " + std::to_string(loop) + " vertex " + std::to_string(vertex) + " u " + st(u) + " chain " +
          st(chainU));
    return true;
}

// The stored positions index the vertices as they were searched, so rings and line must still
// match xy and chain. A position with a fraction inserts a vertex and shifts those after it; a
// whole one overwrites.
void TpreciseIntersection::applyIntersection(TpolyXyValues& rings, Txyvalues& line) {
    if (lud.empty()) return;
    const xyrec p{lastX, lastY};
    // At vertex 0 of a closed chain or ring the closing vertex is written too.
    const auto write = [&p](Txyvalues& xy, std::size_t at, bool between, bool closed) {
        if (at >= xy.size()) return;
        if (between) {
            xy.insert(xy.begin() + static_cast<std::ptrdiff_t>(at) + 1, p);
            return;
        }
        xy[at] = p;
        if (at == 0 && closed) xy.back() = p;
    };
    const double whole = std::floor(chainU);
    write(line, static_cast<std::size_t>(whole), chainU > whole, isClosed);
    if (loop >= 0 && static_cast<std::size_t>(loop) < rings.size())
        write(rings[static_cast<std::size_t>(loop)], static_cast<std::size_t>(vertex), u > 0, true);
}

// Looks for a vertex first, then for a segment, with a tolerance that shrinks to the best distance
// so far. When nothing is found, the outputs and xc, yc, dc keep their values.
bool TpreciseIntersection::pointOnLine(double x, double y, double snap, const Txyvalues& line, int& at,
                                       double& fraction) {
    bool result = false;
    double tolerance = snap;
    int found = -1;
    // The first pass measures the larger of dx and dy; an exact hit makes the tolerance 0 and ends
    // the loop. A snap of 0 skips the pass.
    for (std::size_t i = 0; i < line.size() && tolerance > 0; ++i) {
        const double dx = std::fabs(line[i].x - x), dy = std::fabs(line[i].y - y);
        if (dx <= tolerance && dy <= tolerance) {
            found = static_cast<int>(i);
            tolerance = std::max(dx, dy);
        }
    }
    if (found >= 0) {
        xc = line[static_cast<std::size_t>(found)].x;
        yc = line[static_cast<std::size_t>(found)].y;
        at = found;
        fraction = 0;
        result = true;
        if (tolerance == 0) {
            dc = 0;
            return true;
        }
        // Switches to true distance for comparison with the segments: a vertex 3 and 4 away had
        // tolerance 4 and now gets 5.
        tolerance = dc = trig->getdistance(x, y, xc, yc);
    }
    TlineMan& man = sharedToolbox();
    for (std::size_t s = 0; s + 1 < line.size(); ++s) {
        const xyrec& a = line[s];
        const xyrec& b = line[s + 1];
        if (!boxesMeet(a, b, x - tolerance, y - tolerance, x + tolerance, y + tolerance)) continue;
        double along = 0, fx = a.x, fy = a.y;
        // A segment of no length is its point, at fraction 0.
        const double d = a == b ? trig->getdistance(x, y, a.x, a.y)
                                : man.DistanceToInfiniteLine(x, y, a.x, a.y, b.x, b.y, along, fx, fy);
        // A foot at or past the segment's end is left to the next segment or to the vertex pass,
        // so fraction stays below 1.
        if (d > tolerance || along < 0 || along >= 1) continue;
        dc = tolerance = d;
        xc = fx;
        yc = fy;
        at = static_cast<int>(s);
        fraction = along;
        result = true;
    }
    return result;
}
