// The box tester: segments, chains and polygons against the edges of a box or of an ellipse
// inscribed in it.
#include "geometry/i_Geom_box.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

namespace {

// One straight piece from p to q, used for box edges and ellipse sides alike, so addCrossing need
// not know which outline it meets.
struct Side {
    xyrec p, q;
};

// Left, right, bottom, top.
std::array<Side, 4> edgesOf(const Tbox& box) {
    return {{{{box.minx, box.miny}, {box.minx, box.maxy}},
             {{box.maxx, box.miny}, {box.maxx, box.maxy}},
             {{box.minx, box.miny}, {box.maxx, box.miny}},
             {{box.minx, box.maxy}, {box.maxx, box.maxy}}}};
}

// The sides of the ellipse of steps sides inscribed in the box, from the top clockwise.
std::vector<Side> ellipseOf(const Tbox& box, int steps) {
    const double cx = (box.minx + box.maxx) / 2, cy = (box.miny + box.maxy) / 2;
    const double rx = (box.maxx - box.minx) / 2, ry = (box.maxy - box.miny) / 2;
    // steps must be above 0, since ring.front() needs a first point. The first point is repeated
    // at the end to close the ring: 4 steps give top, right, bottom, left and top again, hence
    // four sides.
    Txyvalues ring;
    ring.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i < steps; ++i) {
        const double bearing = 2 * std::numbers::pi * i / steps;
        ring.push_back({cx + rx * std::sin(bearing), cy + ry * std::cos(bearing)});
    }
    ring.push_back(ring.front());
    std::vector<Side> sides;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) sides.push_back({ring[i], ring[i + 1]});
    return sides;
}

// True as soon as one ring holds a point; empty rings beside it do no harm.
bool hasPoints(TpolyXyView xy) {
    return std::any_of(xy.begin(), xy.end(), [](const Txyvalues& ring) { return !ring.empty(); });
}

}  // namespace

Tbox::Tbox() = default;

Tbox::~Tbox() = default;

bool Tbox::linesCross(double& u, double& v, double x1, double y1, double x2, double y2, double x3, double y3,
                      double x4, double y4) const {
    const double ax = x2 - x1, ay = y2 - y1, bx = x4 - x3, by = y4 - y3;
    const double determinant = ax * by - ay * bx;
    // A zero determinant also covers a segment of no length and two segments lying on the same
    // line, so an overlap along an edge counts as no crossing.
    if (determinant == 0) return false;
    const double cx = x3 - x1, cy = y3 - y1;
    // Solves start + u * a = start + v * b for both fractions. For (0, 0)-(4, 0) and (1, -1)-(1,
    // 3) the determinant is 16, u = 4 / 16 = 0.25 and v = 4 / 16 = 0.25, which is the point (1,
    // 0). Both are written even when the result is false, so callers read them only after true.
    u = (cx * by - cy * bx) / determinant;
    v = (cx * ay - cy * ax) / determinant;
    return 0 <= u && u <= 1 && 0 <= v && v <= 1;
}

bool Tbox::lineintersects(double x1, double y1, double x2, double y2) {
    isOutside = true;
    // The range starts reversed, so the first crossing found, whatever its u in 0..1, passes both
    // comparisons below and sets both ends. A single crossing therefore leaves minu equal to maxu.
    minu = 1;
    maxu = 0;
    minfound = maxfound = false;
    // With snap above 0, a segment that reaches only the outer margin of the box is reported as
    // outside here, before any edge is tested.
    if (!trig->BoxesOverlap(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), minx + snap,
                            miny + snap, maxx - snap, maxy - snap))
        return false;
    isOutside = false;
    bool crossed = false;
    for (const Side& edge : edgesOf(*this)) {
        double u = 0, v = 0;
        if (!linesCross(u, v, x1, y1, x2, y2, edge.p.x, edge.p.y, edge.q.x, edge.q.y)) continue;
        crossed = true;
        if (u <= minu) {
            minu = u;
            minfound = true;
        }
        if (u >= maxu) {
            maxu = u;
            maxfound = true;
        }
    }
    return crossed;
}

bool Tbox::pointOutside(const Txyvalues& xy) const {
    return xy.empty() || !trig->inBox(xy[0].x, xy[0].y, minx, miny, maxx, maxy);
}

bool Tbox::lineintersects(const Txyvalues& xy) {
    if (xy.size() < 2) {
        isOutside = pointOutside(xy);
        return false;
    }
    bool allOutside = true;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
        // Stopping here leaves minu, maxu and the flags describing the segment that crossed, with
        // isOutside false.
        if (lineintersects(xy[i].x, xy[i].y, xy[i + 1].x, xy[i + 1].y)) return true;
        // isOutside still belongs to the segment just tested, so it must be read before the next
        // call overwrites it.
        allOutside = allOutside && isOutside;
    }
    isOutside = allOutside;
    return false;
}

bool Tbox::lineintersects(const Txyvalues& xy, Tdlist& u) { return lineintersects(xy, u, 0); }

void Tbox::addCrossing(const xyrec& a, const xyrec& b, int n, const xyrec& p, const xyrec& q, Tdlist& u) {
    double along = 0, v = 0;
    // A crossing at a shared vertex has fraction 1 on one segment and 0 on the next; dropping 0
    // keeps it once. It also means that a chain starting exactly on an edge gets no crossing for
    // that start.
    if (!linesCross(along, v, a.x, a.y, b.x, b.y, p.x, p.y, q.x, q.y) || along <= 0) return;
    const double position = n + along;
    // The insertion keeps u ascending and finds duplicates at once. In a box from (0, 0) to (2,
    // 2), the segment (-1, -1)-(1, 1) meets the left and the bottom edge at 0.5, and only the
    // first is stored.
    const auto at = std::lower_bound(u.begin(), u.end(), position);
    if (at != u.end() && *at == position) return;
    u.insert(at, position);
    // Points are appended, not sorted, so cutXY[k] need not belong to u[k]. A segment running from
    // x = 3 to x = -1 through a box over 0..2 meets the left edge first in the loop: u becomes
    // 0.25, 0.75 while cutXY holds the point of 0.75 first.
    cutXY.push_back({a.x + (b.x - a.x) * along, a.y + (b.y - a.y) * along});
}

bool Tbox::lineintersects(const Txyvalues& xy, Tdlist& u, int ellipseSteps) {
    u.clear();
    cutXY.clear();
    if (xy.size() < 2) {
        isOutside = pointOutside(xy);
        return false;
    }
    const auto edges = edgesOf(*this);
    const std::vector<Side> sides =
        ellipseSteps > 0 ? ellipseOf(*this, ellipseSteps) : std::vector<Side>(edges.begin(), edges.end());
    for (std::size_t n = 0; n + 1 < xy.size(); ++n)
        for (const Side& side : sides) addCrossing(xy[n], xy[n + 1], static_cast<int>(n), side.p, side.q, u);
    if (!u.empty()) {
        isOutside = false;
        return true;
    }
    // Nothing crossed, so one point stands for the chain. The middle is used because a start lying
    // on an edge is not counted as a crossing and would not tell which side the chain is on.
    isOutside = !trig->inBox((xy[0].x + xy[1].x) / 2, (xy[0].y + xy[1].y) / 2, minx, miny, maxx, maxy);
    return false;
}

bool Tbox::PolygonIntersects(double x1, double y1, double x2, double y2, const Txyvalues& xy, bool isLine) {
    cutU.clear();
    cutfound = false;
    // Geometry whose bounds fit in the box meets it without crossing an edge. This return and the
    // next leave cutU empty and cutfound false, so a true result does not promise any crossings.
    if (x1 >= minx && y1 >= miny && x2 <= maxx && y2 <= maxy) return true;
    // Catches a box lying wholly within the ring, where no edges cross. A chain has no interior,
    // so isLine skips it.
    if (!isLine && sharedToolbox().inLoop((minx + maxx) / 2, (miny + maxy) / 2, xy)) return true;
    cutfound = lineintersects(xy, cutU);
    return cutfound;
}

bool Tbox::PolygonIntersects(double x1, double y1, double x2, double y2, TpolyXyView xy, bool isLine) {
    // Unlike the one-ring form, this one leaves cutU and cutfound as an earlier call set them.
    if (x1 >= minx && y1 >= miny && x2 <= maxx && y2 <= maxy) return true;
    if (!isLine && sharedToolbox().inPolygon((minx + maxx) / 2, (miny + maxy) / 2, xy)) return true;
    return std::any_of(xy.begin(), xy.end(), [this](const Txyvalues& ring) { return lineintersects(ring); });
}

bool Tbox::PolygonIntersects(TpolyXyView xy, bool isLine) {
    // Without points there are no bounds to compare, so the answer is given before they are asked
    // for.
    if (!hasPoints(xy)) return false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    sharedToolbox().bounds(x1, y1, x2, y2, xy);
    return PolygonIntersects(x1, y1, x2, y2, xy, isLine);
}
