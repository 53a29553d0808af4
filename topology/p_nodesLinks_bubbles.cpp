#include "topology/p_nodesLinks_bubbles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

namespace {

constexpr int kSteps = 360;
// The bisector reaches this many radii from the midpoint either way.
constexpr double kBisectorReach = 1.1;
// Pieces whose midpoint lies on the circle count as within it despite rounding.
constexpr double kOnCircle = 1e-9;

double degrees(int n) { return n * std::numbers::pi / 180; }

// The ring of 361 points from due north clockwise round the centre, its last point its first.
Txyvalues circle(const xyrec& c, double r) {
    Txyvalues ring;
    ring.reserve(kSteps + 1);
    for (int n = 0; n < kSteps; ++n) ring.push_back({c.x + r * std::sin(degrees(n)), c.y + r * std::cos(degrees(n))});
    ring.push_back(ring.front());
    return ring;
}

// The circle round s on which the distance to a point at distance d in bearing h is m times
// the distance to s (m > 1).
Txyvalues ratioCircle(const xyrec& s, double d, double h, double m) {
    Txyvalues ring;
    ring.reserve(kSteps + 1);
    for (int n = 0; n < kSteps; ++n) {
        const double t = trig->inPi(degrees(n));
        const double c = std::cos(t);
        // The greater root of (1 - m^2) rho^2 - 2 d cos t rho + d^2 = 0.
        const double rho = d * (std::sqrt(c * c + m * m - 1) - c) / (m * m - 1);
        ring.push_back({s.x + rho * std::sin(t + h), s.y + rho * std::cos(t + h)});
    }
    ring.push_back(ring.front());
    return ring;
}

}  // namespace

Tbubbles::Tbubbles() = default;

Tbubbles::~Tbubbles() { clear(); }

void Tbubbles::clear() {
    radii.clear();
    fpoints.clear();
    neighbours.clear();
}

void Tbubbles::presort() {
    neighbours.clear();
    const bool own = radii.size() == fpoints.size() && fpoints.size() > 1;
    for (std::size_t i = 0; i < fpoints.size(); ++i)
        neighbours.push_back({static_cast<double>(i), own ? radii[i] : fradius});
    if (own)
        std::stable_sort(neighbours.begin(), neighbours.end(), [](const xyrec& a, const xyrec& b) { return a.y < b.y; });
}

bool Tbubbles::cut(TpolyXyValues& xy, const Txyvalues& cutter, const xyrec& centre, double r) {
    TlineMan& man = sharedToolbox();
    TpolyXyValues bubble = xy, cutters{cutter}, pieces;
    if (!man.polyIntersect->polysIntersect(bubble, cutters, pieces)) return false;
    TpolyXyValues kept;
    for (std::size_t k = pieces.size(); k-- > 0;) {
        if (pieces[k].size() < 2) continue;
        double mx = 0, my = 0;
        man.LineMidPoint(mx, my, pieces[k]);
        if (trig->getdistance(centre.x, centre.y, mx, my) <= r * (1 + kOnCircle)) kept.push_back(pieces[k]);
    }
    xy = kept;
    TpolyXyValues chains = kept;
    topology.MakeFromLines(chains);
    TgobArray& faces = topology.allPolys(true);
    if (faces.getcount() == 0) {
        reportSound();
        return true;
    }
    for (int f = faces.getcount(); f-- > 0;)
        if (man.inPolygon(centre.x, centre.y, faces.getItem(f)->xy)) {
            xy = TpolyXyValues(faces.getItem(f)->xy);
            break;
        }
    return true;
}

void Tbubbles::getBubble(int index, TpolyXyValues& xy) {
    xy.clear();
    if (index < 0 || static_cast<std::size_t>(index) >= fpoints.size()) return;
    if (neighbours.empty()) presort();
    const xyrec c = fpoints[static_cast<std::size_t>(index)];
    const double r = static_cast<std::size_t>(index) < radii.size() ? radii[static_cast<std::size_t>(index)] : fradius;
    xy = {circle(c, r)};
    for (const xyrec& entry : neighbours) {
        const int j = static_cast<int>(entry.x);
        if (j == index) continue;
        const xyrec o = fpoints[static_cast<std::size_t>(j)];
        const double r1 = entry.y;
        const double d = trig->getdistance(c.x, c.y, o.x, o.y);
        if (!(r + r1 > d) || d == 0) continue;  // apart, or at one place
        if (trig->equal(r, r1)) {
            const xyrec m{(c.x + o.x) / 2, (c.y + o.y) / 2};
            const double f = kBisectorReach * r / d;
            const double dx = (c.y - o.y) * f, dy = (o.x - c.x) * f;
            cut(xy, {{m.x - dx, m.y - dy}, {m.x + dx, m.y + dy}}, c, r);
            continue;
        }
        const bool smaller = r < r1;
        const xyrec& s = smaller ? c : o;
        const xyrec& l = smaller ? o : c;
        const double a = smaller ? r : r1, b = smaller ? r1 : r;
        if (!(a > 0)) continue;
        const Txyvalues ring = ratioCircle(s, d, trig->arcTan(l.x - s.x, l.y - s.y), b / a);
        if (d + r > r1)
            cut(xy, ring, c, r);
        else
            xy = {ring};
    }
}
