// Sliver rings, outline axes, squaring of outlines and removal of shallow vertices.
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kQuarter = kPi / 2;

double bearing(const xyrec& from, const xyrec& to) { return trig->arcTan(to.x - from.x, to.y - from.y); }

// The sign is dropped, so left and right turns count alike: 0 is straight on, pi is doubling back.
double turnAt(const xyrec& before, const xyrec& at, const xyrec& after) {
    return std::fabs(trig->changeOfDirection(before.x, before.y, at.x, at.y, after.x, after.y));
}

// The bearing moved by quarter turns to within pi/4 of t.
double folded(double b, double t) {
    while (b < t - kPi / 4) b += kQuarter;
    while (b > t + kPi / 4) b -= kQuarter;
    // Opposite and perpendicular sides now agree on one axis instead of averaging to a diagonal.
    // With t at 10 degrees, a side at 192 goes to 102 and then 12.
    return b;
}

// Entry i belongs to the side from vertex i to i + 1, so the list is one shorter than the ring.
// The editing steps below rely on that pairing.
std::vector<double> sideBearings(const Txyvalues& ring) {
    std::vector<double> b;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) b.push_back(bearing(ring[i], ring[i + 1]));
    return b;
}

// Sums the folded side bearings of the ring, weighted by length, into sum and weight.
void addFolded(const Txyvalues& ring, double t, double& sum, double& weight) {
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const double length = trig->getdistance(ring[i].x, ring[i].y, ring[i + 1].x, ring[i + 1].y);
        sum += folded(bearing(ring[i], ring[i + 1]), t) * length;
        weight += length;
    }
}

// The nearest whole number of quarter turns from the axis to b.
long quarters(double b, double axis) { return std::lrint((b - axis) / kQuarter); }

int sideClass(double b, double axis) {
    // The remainder keeps the sign of its dividend, so negatives are lifted into 0..3. A side 80
    // degrees short of the axis rounds to -1 and becomes class 3, the same as 270 degrees past it.
    const long m = quarters(b, axis) % 4;
    return static_cast<int>(m < 0 ? m + 4 : m);
}

// Where the line through p heading b1 meets the line through q heading b2; false when parallel.
bool meet(const xyrec& p, double b1, const xyrec& q, double b2, xyrec& at) {
    const double dx1 = std::sin(b1), dy1 = std::cos(b1), dx2 = std::sin(b2), dy2 = std::cos(b2);
    const double det = dx1 * dy2 - dy1 * dx2;
    // The determinant is the sine of b1 - b2, so opposite headings count as parallel too. The
    // output point is then left untouched.
    if (std::fabs(det) < 1e-12) return false;
    const double s = ((q.x - p.x) * dy2 - (q.y - p.y) * dx2) / det;
    at = {p.x + s * dx1, p.y + s * dy1};
    return true;
}

xyrec midpoint(const xyrec& a, const xyrec& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Drops the vertices between two sides of the same class.
void mergeSides(Txyvalues& ring, std::vector<double>& bearings, double axis) {
    bool merged = false;
    // Going backwards keeps the lower indices valid while erasing. Vertex 0 and the closing vertex
    // are never dropped, and the pair formed by the last and first sides is not compared.
    for (int j = static_cast<int>(bearings.size()) - 2; j >= 0; --j) {
        if (sideClass(bearings[j], axis) != sideClass(bearings[j + 1], axis)) continue;
        ring.erase(ring.begin() + j + 1);
        bearings.erase(bearings.begin() + j + 1);
        merged = true;
    }
    // A merged side still carries the bearing of its first part, so the bearings are taken afresh.
    if (merged) bearings = sideBearings(ring);
}

// Moves every vertex to the meeting of its two sides turned onto the axis.
void snapCorners(Txyvalues& ring, std::vector<double>& bearings, double axis) {
    const int n = static_cast<int>(ring.size());
    const auto snapped = [axis](double b) { return trig->in2pi(axis + quarters(b, axis) * kQuarter); };
    for (int k = 0; k + 1 < n; ++k) {
        // The side before vertex 0 is the closing one, n - 2. Each side is turned about its
        // midpoint, and since vertices move in place, later corners work from midpoints that have
        // already shifted.
        const int before = k == 0 ? n - 2 : k - 1;
        const double b1 = snapped(bearings[before]), b2 = snapped(bearings[k]);
        xyrec at;
        if (meet(midpoint(ring[before], ring[before + 1]), b1, midpoint(ring[k], ring[k + 1]), b2, at)) ring[k] = at;
    }
    ring.back() = ring.front();
    bearings = sideBearings(ring);
}

void dropStraightCorners(Txyvalues& ring) {
    for (int k = static_cast<int>(ring.size()) - 2; k >= 1; --k)
        if (turnAt(ring[k - 1], ring[k], ring[k + 1]) < kPi / 20) ring.erase(ring.begin() + k);
}

}  // namespace

bool TlineMan::isSliver(const Txyvalues& xy) const {
    const int n = static_cast<int>(xy.size());
    // The score needs one turn above 178 degrees or two above 175: turns of 176 and 177 make a
    // sliver, a single 176 does not.
    if (n > 9 || n < 2) return false;
    int score = 0;
    for (int i = 0; i <= n - 2; ++i) {
        const xyrec& before = i == 0 ? xy[n - 2] : xy[i - 1];
        const double turn = turnAt(before, xy[i], xy[i + 1]) * 180 / kPi;
        if (turn > 178)
            score += 2;
        else if (turn > 175)
            score += 1;
    }
    return score > 1;
}

double TlineMan::findPolyAxis(const Txyvalues& xy) const {
    if (xy.size() < 2) return 0;
    const double t = bearing(xy[0], xy[1]);
    double sum = 0, weight = 0;
    addFolded(xy, t, sum, weight);
    // A side of length 10 at 0 degrees and one of length 5 at 92 degrees give (0 * 10 + 2 * 5) /
    // 15, about 0.67 degrees. Without any length the first side's bearing stands.
    return weight > 0 ? sum / weight : t;
}

double TlineMan::findLongPolyAxis(const Txyvalues& xy) const {
    const double a = findPolyAxis(xy);
    if (xy.size() < 2) return a;
    double minAcross = 0, maxAcross = 0, minAlong = 0, maxAlong = 0;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
        const double r = trig->getdistance(xy[i].x, xy[i].y);
        const double b = trig->arcTan(xy[i].x, xy[i].y);
        // Polar form about the origin, turned into the axis frame. Only differences of extents are
        // compared, so where the ring lies does not matter.
        const double across = r * std::sin(b - a), along = r * std::cos(b - a);
        if (i == 0 || across < minAcross) minAcross = across;
        if (i == 0 || across > maxAcross) maxAcross = across;
        if (i == 0 || along < minAlong) minAlong = along;
        if (i == 0 || along > maxAlong) maxAlong = along;
    }
    return maxAcross - minAcross > maxAlong - minAlong ? trig->inPi(a + kQuarter) : a;
}

void TlineMan::MakeSquare(TpolyXyValues& xy) const {
    if (xy.empty() || xy[0].size() < 2) return;
    const double t = bearing(xy[0][0], xy[0][1]);
    double sum = 0, weight = 0;
    // All rings fold towards the same t and share one axis, so holes stay aligned with the
    // outline.
    for (const Txyvalues& ring : xy) addFolded(ring, t, sum, weight);
    const double axis = weight > 0 ? sum / weight : t;

    std::vector<std::vector<double>> bearings;
    for (Txyvalues& ring : xy) {
        bearings.push_back(sideBearings(ring));
        mergeSides(ring, bearings.back(), axis);
    }
    for (int pass = 0; pass < 5; ++pass)
        for (std::size_t r = 0; r < xy.size(); ++r)
            if (xy[r].size() >= 2) snapCorners(xy[r], bearings[r], axis);
    for (Txyvalues& ring : xy) dropStraightCorners(ring);
}

void TlineMan::straighten(Txyvalues& xy, double minangle) const {
    const double least = minangle * kPi / 180;
    bool deleted = true;
    // Dropping a vertex changes the turns at its neighbours, so passes repeat until one deletes
    // nothing. The first and last vertices always stay.
    while (deleted && xy.size() >= 3) {
        deleted = false;
        for (int k = static_cast<int>(xy.size()) - 2; k >= 1; --k) {
            if (turnAt(xy[k - 1], xy[k], xy[k + 1]) >= least) continue;
            xy.erase(xy.begin() + k);
            deleted = true;
        }
    }
}
