/*
 * Carries points between planes A and B. The four-corner mapping turns a point into fractions of
 * the source quadrilateral and rebuilds it from them in the target; the rubber sheet moves it by a
 * distance-weighted mean of stored shifts. Both directions share one helper with the planes
 * swapped. Mapping changes no state, so points can come in any order once the corners or pairs are
 * set.
 */
#include "geometry/i_Geom_warp.h"

#include <algorithm>

#include "foundation/i_base_trig.h"

namespace {

enum { topLeft, topRight, bottomRight, bottomLeft };

// Maps (x, y) from the quadrilateral s to t: the point's fractions along the bottom and top
// edges by x, then its fraction between them by y.
bool mapCorners(const Txyvalues& s, const Txyvalues& t, double x, double y, double& rx, double& ry) {
    // f and g tell where the vertical through x cuts the bottom and top edges, h how far y lies
    // between the cuts. Nothing is clamped, so outside points extrapolate. From the unit square to
    // a rectangle 10 wide and 20 high, both with bottom left at the origin, (0.25, 0.5) gives f =
    // g = 0.25, h = 0.5 and (2.5, 10).
    const double bottomWidth = s[bottomRight].x - s[bottomLeft].x, topWidth = s[topRight].x - s[topLeft].x;
    if (bottomWidth == 0 || topWidth == 0) return false;
    const double f = (x - s[bottomLeft].x) / bottomWidth;
    const double g = (x - s[topLeft].x) / topWidth;
    const double yb = s[bottomLeft].y + f * (s[bottomRight].y - s[bottomLeft].y);
    const double yt = s[topLeft].y + g * (s[topRight].y - s[topLeft].y);
    if (yt == yb) return false;
    const double h = (y - yb) / (yt - yb);
    const double pbx = t[bottomLeft].x + f * (t[bottomRight].x - t[bottomLeft].x);
    const double pby = t[bottomLeft].y + f * (t[bottomRight].y - t[bottomLeft].y);
    const double ptx = t[topLeft].x + g * (t[topRight].x - t[topLeft].x);
    const double pty = t[topLeft].y + g * (t[topRight].y - t[topLeft].y);
    rx = pbx + h * (ptx - pbx);
    ry = pby + h * (pty - pby);
    return true;
}

// The inverse-distance-squared mean of the shifts, distances measured to the points from.
void meanShift(const Txyvalues& from, const Txyvalues& shifts, double x, double y, double& dx, double& dy) {
    constexpr double least = 0.00001;
    double sx = 0, sy = 0, sw = 0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        double d = trig->getdistance(x, y, from[i].x, from[i].y);
        // The distance is 0 on a control point; this floor keeps its weight finite, at about 1e10
        // against 1 for a point one unit away.
        if (d < least) d = least;
        const double w = 1 / (d * d);
        sx += w * shifts[i].x;
        sy += w * shifts[i].y;
        sw += w;
    }
    dx = sw == 0 ? 0 : sx / sw;
    dy = sw == 0 ? 0 : sy / sw;
}

}  // namespace

void TfourCorners::setTopLeft(double ax, double ay, double bx, double by) {
    a[topLeft] = {ax, ay};
    b[topLeft] = {bx, by};
}

void TfourCorners::setTopRight(double ax, double ay, double bx, double by) {
    a[topRight] = {ax, ay};
    b[topRight] = {bx, by};
}

void TfourCorners::setBottomRight(double ax, double ay, double bx, double by) {
    a[bottomRight] = {ax, ay};
    b[bottomRight] = {bx, by};
}

void TfourCorners::setBottomLeft(double ax, double ay, double bx, double by) {
    a[bottomLeft] = {ax, ay};
    b[bottomLeft] = {bx, by};
}

bool TfourCorners::AtoB(double ax, double ay, double& bx, double& by) const { return mapCorners(a, b, ax, ay, bx, by); }

// The vertical is taken in plane B here, so this undoes AtoB where AtoB keeps verticals vertical,
// not for corners in general.
bool TfourCorners::BtoA(double& ax, double& ay, double bx, double by) const { return mapCorners(b, a, bx, by, ax, ay); }

void TRubberSheet::clear() {
    a.clear();
    b.clear();
    c.clear();
}

void TRubberSheet::add(double ax, double ay, double bx, double by) {
    a.push_back({ax, ay});
    b.push_back({bx, by});
    c.push_back({bx - ax, by - ay});
}

void TRubberSheet::AtoB(double ax, double ay, double& bx, double& by) const {
    double dx = 0, dy = 0;
    meanShift(a, c, ax, ay, dx, dy);
    bx = ax + dx;
    by = ay + dy;
}

void TRubberSheet::BtoA(double& ax, double& ay, double bx, double by) const {
    double dx = 0, dy = 0;
    // Distances now run to the partners in B, so the weights differ from AtoB and a round trip is
    // approximate: with pairs 0 to 0 and 10 to 12 on the x axis, 2 maps to about 2.118 and back to
    // about 2.03.
    meanShift(b, c, bx, by, dx, dy);
    ax = bx - dx;
    ay = by - dy;
}

void TRubberSheet::getbounds(double& x1, double& y1, double& x2, double& y2) const {
    constexpr int steps = 20;
    Txyvalues samples;
    for (int n = 0; n <= steps; ++n) {
        samples.push_back({n / double(steps), 0});
        samples.push_back({n / double(steps), 1});
    }
    // The first loop already took the corners, so both ends are left out: 42 + 38 points.
    for (int n = 1; n < steps; ++n) {
        samples.push_back({0, n / double(steps)});
        samples.push_back({1, n / double(steps)});
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double x = 0, y = 0;
        BtoA(x, y, samples[i].x, samples[i].y);
        if (i == 0) {
            x1 = x2 = x;
            y1 = y2 = y;
        }
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
}
