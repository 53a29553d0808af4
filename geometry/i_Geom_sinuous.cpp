// The smooth curve: building its Bezier pieces and reading points and directions off it.
#include "geometry/i_Geom_sinuous.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_base_trig.h"

namespace {

// Each inner control point lies this share of the chord from its own vertex. On a straight piece
// that is 0.35 and 0.65 rather than the thirds, so the point does not advance evenly with the
// parameter.
constexpr double armFactor = 0.35;  // control arm as a share of the chord
constexpr int lengthSteps = 20;     // straight steps that measure a piece
constexpr double directionSpan = 0.005;  // half the fraction span over which a direction is taken

// The point d from p along the bearing.
xyrec moved(const xyrec& p, double d, double bearing) {
    return {p.x + d * std::sin(bearing), p.y + d * std::cos(bearing)};
}

// The turn at every vertex; the ends take the turn of their neighbour, or the turn through
// vertex 0 when the curve is closed.
Tdlist turnsOf(const Txyvalues& v, bool isClosed) {
    // Needs at least three vertices, which setXY ensures. With three, both open ends copy the one
    // inner turn.
    const std::size_t n = v.size();
    Tdlist turn(n, 0);
    for (std::size_t i = 1; i + 1 < n; ++i)
        turn[i] = trig->changeOfDirection(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, v[i + 1].x, v[i + 1].y);
    if (isClosed) {
        // The closing vertex repeats vertex 0, so the vertex before 0 is n - 2; n - 1 would give a
        // side of no length.
        turn[0] = trig->changeOfDirection(v[n - 2].x, v[n - 2].y, v[0].x, v[0].y, v[1].x, v[1].y);
        turn[n - 1] = turn[0];
    } else {
        turn[0] = turn[1];
        turn[n - 1] = turn[n - 2];
    }
    return turn;
}

}  // namespace

Tsinuous::Tsinuous() = default;

Tsinuous::~Tsinuous() = default;

void Tsinuous::setXY(const Txyvalues& value) {
    fxy = value;
    // Everything derived is reset before the early return, so a list that is too short keeps
    // nothing of the former curve.
    total = 0;
    isClosed = false;
    lengths.clear();
    a.clear();
    control.clear();
    localU = 0;
    controlIndex = 0;
    const std::size_t n = fxy.size();
    if (n < 2) return;
    a.resize(3 * n - 2);
    for (std::size_t i = 0; i < n; ++i) a[3 * i] = fxy[i];
    if (n == 2) {
        // Control points at the thirds make the cubic run evenly along the chord, in agreement
        // with the straight interpolation getXY uses for two vertices.
        a[1] = {fxy[0].x + (fxy[1].x - fxy[0].x) / 3, fxy[0].y + (fxy[1].y - fxy[0].y) / 3};
        a[2] = {fxy[0].x + 2 * (fxy[1].x - fxy[0].x) / 3, fxy[0].y + 2 * (fxy[1].y - fxy[0].y) / 3};
        total = trig->getdistance(fxy[0].x, fxy[0].y, fxy[1].x, fxy[1].y);
        lengths = {total};
    } else {
        isClosed = fxy.front() == fxy.back();
        const Tdlist turn = turnsOf(fxy, isClosed);
        lengths.resize(n - 1);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const xyrec &p = fxy[i], &q = fxy[i + 1];
            const double arm = armFactor * trig->getdistance(p.x, p.y, q.x, q.y);
            const double bearing = trig->arcTan(q.x - p.x, q.y - p.y);
            // Half the turn is taken off the outgoing bearing here and added to the incoming one
            // below, so neighbouring pieces share a tangent. Bearings 0 and pi/2 turn by pi/2: the
            // first piece arrives at pi/4 and the second leaves at pi/4. The added pi points the
            // second arm back from q.
            a[3 * i + 1] = moved(p, arm, bearing - turn[i] / 2);
            a[3 * i + 2] = moved(q, arm, bearing + std::numbers::pi + turn[i + 1] / 2);
            lengths[i] = getBezierLength(p.x, p.y, a[3 * i + 1].x, a[3 * i + 1].y, a[3 * i + 2].x, a[3 * i + 2].y,
                                         q.x, q.y);
            total += lengths[i];
        }
    }
    // A curve of coincident vertices has no length: its vertices are spread evenly in fraction.
    control.resize(n);
    double sum = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        sum += lengths[i];
        // The sum adds the lengths in the same order as total did, so the last entry comes out as
        // 1. Lengths 3 and 1 give 0, 0.75, 1.
        control[i + 1] = total > 0 ? sum / total : static_cast<double>(i + 1) / static_cast<double>(n - 1);
    }
}

void Tsinuous::setXYi(const Tpoints& value) {
    Txyvalues points;
    points.reserve(value.size());
    for (const TPoint& p : value) points.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    setXY(points);
}

void Tsinuous::getXY(double& x, double& y, double u) {
    // clamp would pass a NaN through, and the search below would then run past the last piece.
    u = std::isnan(u) ? 0 : std::clamp(u, 0.0, 1.0);
    localU = u;
    controlIndex = 0;
    if (fxy.size() < 2) {
        x = fxy.empty() ? 0 : fxy[0].x;
        y = fxy.empty() ? 0 : fxy[0].y;
        return;
    }
    if (u == 1) {
        x = fxy.back().x;
        y = fxy.back().y;
        localU = 0;
        controlIndex = static_cast<std::int32_t>(control.size()) - 1;
        return;
    }
    if (fxy.size() == 2) {
        x = fxy[0].x + (fxy[1].x - fxy[0].x) * u;
        y = fxy[0].y + (fxy[1].y - fxy[0].y) * u;
        return;
    }
    // The last piece starting at or before u; u < 1 = the last entry keeps it a piece.
    const auto after = std::upper_bound(control.begin(), control.end(), u);
    // Because upper_bound skips equal entries, a piece of no length is never chosen and the
    // divisor below is above zero. With entries 0, 0.75, 1 and u = 0.9, k is 1 and localU is 0.15
    // / 0.25 = 0.6.
    const std::size_t k = static_cast<std::size_t>(after - control.begin()) - 1;
    localU = (u - control[k]) / (control[k + 1] - control[k]);
    controlIndex = static_cast<std::int32_t>(k);
    getXY(x, y, localU, controlIndex);
}

void Tsinuous::getXY(double& x, double& y, double localU, std::int32_t controlIndex) const {
    if (fxy.size() < 2 || controlIndex >= static_cast<std::int32_t>(fxy.size()) - 1) {
        x = fxy.empty() ? 0 : fxy.back().x;
        y = fxy.empty() ? 0 : fxy.back().y;
        return;
    }
    const std::size_t i = 3 * static_cast<std::size_t>(std::max(controlIndex, 0));
    GetBezier(x, y, localU, a[i].x, a[i].y, a[i + 1].x, a[i + 1].y, a[i + 2].x, a[i + 2].y, a[i + 3].x, a[i + 3].y);
}

void Tsinuous::GetXY(Txyvalues& curve, double maxstep) {
    if (!(maxstep > 0) || fxy.size() < 2) {
        curve = fxy;
        return;
    }
    // Capped while still a double, so that adding 2 cannot overflow the int. A total of 10 with
    // maxstep 3 gives 5 points, 2.5 apart in length.
    const double steps = std::min(std::trunc(total / maxstep), static_cast<double>(INT32_MAX - 2));
    const int m = static_cast<int>(steps) + 2;
    curve.resize(static_cast<std::size_t>(m));
    for (int j = 0; j < m; ++j) getXY(curve[j].x, curve[j].y, static_cast<double>(j) / (m - 1));
}

// Takes the chord between two nearby points; at either end clamping leaves only one half of the
// span. Both calls overwrite localU and controlIndex, which end up describing the point after u.
double Tsinuous::getDirection(double u) {
    xyrec p, q;
    getXY(p.x, p.y, u - directionSpan);
    getXY(q.x, q.y, u + directionSpan);
    return trig->arcTan(p.y - q.y, q.x - p.x);
}

void Tsinuous::GetBezier(double& x, double& y, double control, double x0, double y0, double x1, double y1,
                         double x2, double y2, double x3, double y3) const {
    const double t = control;
    const auto at = [t](double p0, double p1, double p2, double p3) {
        // Power-form coefficients for Horner's rule. Values 0, 1, 2, 3 give linear 3 and the
        // others 0, hence 3t.
        const double linear = 3 * (p1 - p0);
        const double quadratic = 3 * (p2 - p1) - linear;
        const double cubic = p3 - p0 - linear - quadratic;
        return ((cubic * t + quadratic) * t + linear) * t + p0;
    };
    x = at(x0, x1, x2, x3);
    y = at(y0, y1, y2, y3);
}

double Tsinuous::getBezierLength(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                 double y3) const {
    double length = 0, px = x0, py = y0;
    for (int step = 1; step <= lengthSteps; ++step) {
        double x = 0, y = 0;
        GetBezier(x, y, static_cast<double>(step) / lengthSteps, x0, y0, x1, y1, x2, y2, x3, y3);
        length += trig->getdistance(px, py, x, y);
        px = x;
        py = y;
    }
    return length;
}
