// Trigonometry, distances, box and triangle tests and tolerant comparisons of trig.
#include "foundation/i_base_trig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/i_base_units.h"

TonDemand<Ttrig> trig;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Angles further out than this are first reduced with fmod, so that the stepping loops
// of in2pi and inPi stay short.
constexpr double kFarAngle = 1000 * kTwoPi;

// fmod keeps the sign and leaves less than one turn, so one step of the loops is then enough.
double reducedAngle(double value) { return std::fabs(value) > kFarAngle ? std::fmod(value, kTwoPi) : value; }

// Whether two values are the same within a tolerance relative to the smaller of them.
bool sameRelative(double a, double b) {
    // The floor of 1e-12 keeps a tolerance near zero. Around 1000 the tolerance is 1e-9, so 1000
    // and 1000.0000000005 count as the same.
    const double epsilon = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
    return std::fabs(a - b) <= epsilon;
}

// The side of (x, y) against the edge from a to b: +1, 0 or -1.
int orientation(double x, double y, double xa, double ya, double xb, double yb) {
    // The cross product of the edge and the vector to the point: for the edge from (0, 0) to (1,
    // 0), the point (0, 1) gives 1, so +1 is the left side with y upward.
    const double c = (xb - xa) * (y - ya) - (x - xa) * (yb - ya);
    return (c > 0) - (c < 0);
}

// Heights at which the vertical through a point crosses a triangle's edges, each once.
class CrossingHeights {
public:
    // Inserts h in ascending order; a height already held is kept once.
    void add(double h) {
        int at = 0;
        while (at < count && heights[at] < h) ++at;
        // Equal heights are merged because a vertical through a corner meets two edges there;
        // counted twice, they would spoil the test for exactly two crossings.
        if ((at < count && heights[at] == h) || count == static_cast<int>(heights.size())) return;
        for (int i = count; i > at; --i) heights[i] = heights[i - 1];
        heights[at] = h;
        ++count;
    }
    // Two distinct crossings are where the vertical enters and leaves the triangle, so a point
    // strictly between them is inside. One crossing means that it only touches a corner.
    bool straddle(double y) const { return count == 2 && heights[0] < y && y < heights[1]; }

private:
    std::array<double, 3> heights{};
    int count = 0;
};

enum class EdgeVerdict { OnBoundary, Undecided };

// Examines one edge of InOrOnTriangle; crossings of the point's vertical go into heights.
EdgeVerdict examineEdge(double x, double y, double xa, double ya, double xb, double yb, CrossingHeights& heights) {
    // Corners are compared exactly before any division, so rounding cannot lose them.
    if ((x == xa && y == ya) || (x == xb && y == yb)) return EdgeVerdict::OnBoundary;
    // The whole edge lies on the point's vertical and has no single crossing, so only the point's
    // place along it matters. An edge of no length cannot decide anything, and would divide by
    // zero.
    if (xa == x && xb == x) {
        if (ya == yb) return EdgeVerdict::Undecided;
        const double t = (y - ya) / (yb - ya);
        return t > 0 && t < 1 ? EdgeVerdict::OnBoundary : EdgeVerdict::Undecided;
    }
    // A vertical edge elsewhere never meets the point's vertical; leaving here also keeps the
    // divisor below from being 0.
    if (xa == xb) return EdgeVerdict::Undecided;
    const double t = (x - xa) / (xb - xa);
    if (t < 0 || t > 1) return EdgeVerdict::Undecided;
    // A vertical through a corner crosses both its edges at the corner's own height, so that
    // the two crossings are one whichever way the interpolation rounds.
    const double h = x == xa ? ya : x == xb ? yb : ya + (yb - ya) * t;
    if (h == y) return EdgeVerdict::OnBoundary;
    heights.add(h);
    return EdgeVerdict::Undecided;
}

// Strict comparisons let a value equal to one of the three pass, so boundary points reach the
// exact test.
bool outsideRange(double v, double a, double b, double c) { return (v < a && v < b && v < c) || (v > a && v > b && v > c); }

}  // namespace

// Treats an adjacent side of 0 apart: 0 over 0 gives a quarter turn, where atan2 would give 0 or
// half a turn depending on the sign of the zero.
double Ttrig::arcTan(double opposite, double adjacent) const {
    if (adjacent != 0) return std::atan2(opposite, adjacent);
    return opposite >= 0 ? kPi / 2 : -kPi / 2;
}

void Ttrig::sinCos(double angle, double& sinA, double& cosA) const {
    sinA = std::sin(angle);
    cosA = std::cos(angle);
}

double Ttrig::ArcCos(double X) const {
    // Rounding can push a cosine slightly past 1, and the root of 1 - X * X would then be NaN.
    X = std::clamp(X, -1.0, 1.0);
    return std::atan2(std::sqrt(1 - X * X), X);
}

double Ttrig::ArcSin(double X) const {
    X = std::clamp(X, -1.0, 1.0);
    return std::atan2(X, std::sqrt(1 - X * X));
}

double Ttrig::Tan(double angle) const { return std::tan(angle); }

// Brings an angle into 0 to 2 pi with both ends possible: exactly 2 pi stays and does not become
// 0.
double Ttrig::in2pi(double value) const {
    // Infinity would never leave the stepping loops, so values that are not finite go back
    // unchanged.
    if (!std::isfinite(value)) return value;
    value = reducedAngle(value);
    while (value < 0) value += kTwoPi;
    while (value > kTwoPi) value -= kTwoPi;
    return value;
}

// Brings an angle into -pi to pi, both ends included: 3 pi / 2 becomes -pi / 2.
double Ttrig::inPi(double value) const {
    if (!std::isfinite(value)) return value;
    value = reducedAngle(value);
    while (value < -kPi) value += kTwoPi;
    while (value > kPi) value -= kTwoPi;
    return value;
}

// The law of cosines for the angle opposite a, between b and c. Sides 5, 3 and 4 give (25 - 9 -
// 16) / -24 = 0 and so a right angle.
double Ttrig::AngleFromKnownSides(double a, double b, double c) const {
    // Written as a negation so that NaN sides also give 0; the zero tests protect the division.
    if (!(b + c > a) || b == 0 || c == 0) return 0;
    return ArcCos((a * a - b * b - c * c) / (-2 * b * c));
}

// The angle is the one at the second point, as the distance from the first to the third is passed
// as the opposite side.
double Ttrig::AngleBetweenLines(double x1, double y1, double x2, double y2, double x3, double y3) const {
    return AngleFromKnownSides(getdistance(x1, y1, x3, y3), getdistance(x1, y1, x2, y2),
                               getdistance(x2, y2, x3, y3));
}

double Ttrig::AngleBetweenLines(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                                double y3, double z3) const {
    return AngleFromKnownSides(getdistance(x1, y1, z1, x3, y3, z3), getdistance(x1, y1, z1, x2, y2, z2),
                               getdistance(x2, y2, z2, x3, y3, z3));
}

// The x difference goes in as the opposite side, so directions count from the y axis toward x.
// Down and then left gives pi and -pi / 2; their difference of -3 pi / 2 is brought to pi / 2, so
// with y upward a right turn is positive.
double Ttrig::changeOfDirection(double x1, double y1, double x2, double y2, double x3, double y3) const {
    const double first = arcTan(x2 - x1, y2 - y1);
    const double second = arcTan(x3 - x2, y3 - y2);
    return inPi(second - first);
}

double Ttrig::getdistance(double x1, double y1, double z1, double x2, double y2, double z2) const {
    const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    if (dx == 0 && dy == 0 && dz == 0) return 0;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Ttrig::DistanceTo(double x, double y, double x1, double y1, double x2, double y2) const {
    double u = 0, xc = 0, yc = 0;
    return DistanceTo(x, y, x1, y1, x2, y2, u, xc, yc);
}

// Projects the point on the line and takes the nearest place on the segment. For (3, 4) and the
// segment from (0, 0) to (10, 0), u is 0.3, the place is (3, 0) and the distance 4. Beyond an end
// the place stops there, but u keeps its value: (12, 0) gives 1.2.
double Ttrig::DistanceTo(double x, double y, double x1, double y1, double x2, double y2, double& u, double& xc,
                         double& yc) const {
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    // A segment of no length takes u as 0, so its first point is the nearest place.
    u = length2 == 0 ? 0 : (dx * (x - x1) + dy * (y - y1)) / length2;
    if (!std::isfinite(u)) u = 0;
    if (u <= 0) {
        xc = x1, yc = y1;
    } else if (u >= 1) {
        xc = x2, yc = y2;
    } else {
        xc = x1 + dx * u, yc = y1 + dy * u;
    }
    return getdistance(x, y, xc, yc);
}

// Made for a search of the nearest point: d is the best distance so far and shrinks on each hit.
// At an equal distance the earlier hit stays. The box test rejects far points before a root is
// taken.
bool Ttrig::DistanceLessThan(double x1, double y1, double x2, double y2, double& d) const {
    if (!inBox(x1, y1, x2 - d, y2 - d, x2 + d, y2 + d)) return false;
    const double distance = getdistance(x1, y1, x2, y2);
    if (!(distance < d)) return false;
    d = distance;
    return true;
}

// Leaves the nearest place in the members u, xc and yc, which is why it is not const. They are
// renewed only when the box test passes, so after a false result they may belong to an earlier
// call.
bool Ttrig::DistanceLessThan(double x, double y, double x1, double y1, double x2, double y2, double d) {
    if (!inBox(x, y, std::min(x1, x2) - d, std::min(y1, y2) - d, std::max(x1, x2) + d, std::max(y1, y2) + d))
        return false;
    DistanceTo(x, y, x1, y1, x2, y2, u, xc, yc);
    const double dx = x - xc, dy = y - yc;
    return dx * dx + dy * dy < d * d;
}

// u is not limited: 0 gives the first point, 1 the second, and other values lie on the line beyond
// them.
void Ttrig::getCut(double x1, double y1, double x2, double y2, double u, double& x, double& y) const {
    x = x1 + (x2 - x1) * u;
    y = y1 + u * (y2 - y1);
}

// The differences keep their sign, so the corners must come in ascending order. An extent of 50000
// by 20000 hands 0.5 to NeatNumber.
double Ttrig::DefaultSnap(double x1, double y1, double x2, double y2) const {
    return Tunits::NeatNumber(std::max(x2 - x1, y2 - y1) / 100000, 2);
}

// All four sides count as inside; with the corners the wrong way round nothing is inside.
bool Ttrig::inBox(double x, double y, double x1, double y1, double x2, double y2) const {
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

// Boxes that only touch count here, while BoxesOverlap wants a shared area: 0 to 1 and 1 to 2
// intersect but do not overlap. Both need ordered corners.
bool Ttrig::BoxesIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                           double y4) const {
    return x1 <= x4 && x2 >= x3 && y1 <= y4 && y2 >= y3;
}

bool Ttrig::BoxesOverlap(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                         double y4) const {
    return x1 < x4 && x2 > x3 && y1 < y4 && y2 > y3;
}

bool Ttrig::ExtentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                             double y4) const {
    return ExtentsIntersect(x1, y1, x2, y2, x3, y3, x4, y4, 0);
}

bool Ttrig::ExtentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                             double snap) const {
    // The corners are copies, so sorting them leaves the caller's values alone, and they may come
    // in either order.
    order(x1, x2);
    order(y1, y2);
    order(x3, x4);
    order(y3, y4);
    // Only the first box is widened, so snap is the whole gap allowed between the two.
    return BoxesIntersect(x1 - snap, y1 - snap, x2 + snap, y2 + snap, x3, y3, x4, y4);
}

// Compares the box with the triangle's extent, so a box near a slanted side can count without
// touching the triangle itself.
bool Ttrig::TriangleInBox(double tx1, double ty1, double tx2, double ty2, double tx3, double ty3, double x1,
                          double y1, double x2, double y2) const {
    double left = 0, bottom = 0, right = 0, top = 0;
    triangleExtent(tx1, ty1, tx2, ty2, tx3, ty3, left, bottom, right, top);
    return BoxesIntersect(x1, y1, x2, y2, left, bottom, right, top);
}

bool Ttrig::TriangleInBox(std::int32_t tx1, std::int32_t ty1, std::int32_t tx2, std::int32_t ty2, std::int32_t tx3,
                          std::int32_t ty3, const plat::Rect& box) const {
    return TriangleInBox(tx1, ty1, tx2, ty2, tx3, ty3, box.left, box.top, box.right, box.bottom);
}

void Ttrig::triangleExtent(double x1, double y1, double x2, double y2, double x3, double y3, double& left,
                           double& bottom, double& right, double& top) const {
    left = std::min({x1, x2, x3});
    bottom = std::min({y1, y2, y3});
    right = std::max({x1, x2, x3});
    top = std::max({y1, y2, y3});
}

bool Ttrig::rightOfLine(double x, double y, double x1, double y1, double x2, double y2) const {
    bool onTheLine = false;
    return rightOfLine(x, y, x1, y1, x2, y2, onTheLine);
}

// Right is meant with y upward, looking from the first point to the second: for the line from (0,
// 0) to (0, 1), the point (1, 0) gives c = -1. onTheLine has no tolerance and concerns the endless
// line, not the segment.
bool Ttrig::rightOfLine(double x, double y, double x1, double y1, double x2, double y2, bool& onTheLine) const {
    const double c = (y - y1) * (x2 - x1) - (x - x1) * (y2 - y1);
    onTheLine = c == 0;
    return c < 0;
}

bool Ttrig::rightOrOnLine(double x, double y, double x1, double y1, double x2, double y2) const {
    bool onTheLine = false;
    // The call has to stand first, since it sets onTheLine before the right side of || reads it.
    return rightOfLine(x, y, x1, y1, x2, y2, onTheLine) || onTheLine;
}

bool Ttrig::pointInTriangle(double x, double y, double x1, double y1, double x2, double y2, double x3,
                            double y3) const {
    const int a = orientation(x, y, x1, y1, x2, y2);
    const int b = orientation(x, y, x2, y2, x3, y3);
    const int c = orientation(x, y, x3, y3, x1, y1);
    // Three equal signs hold for corners in either turning direction. A 0 means that the point is
    // on an edge's line, so the boundary and flat triangles give false.
    return a != 0 && a == b && b == c;
}

// Cuts the triangle with the vertical through the point. For corners (0, 0), (4, 0), (0, 4) and
// the point (1, 1), the first edge is met at height 0, the second at 3 and the third not at all; 1
// lies between, so the result is true.
bool Ttrig::InOrOnTriangle(double x, double y, double x1, double y1, double x2, double y2, double x3,
                           double y3) const {
    if (outsideRange(x, x1, x2, x3) || outsideRange(y, y1, y2, y3)) return false;
    CrossingHeights heights;
    const std::array<std::array<double, 4>, 3> edges = {{{x1, y1, x2, y2}, {x2, y2, x3, y3}, {x3, y3, x1, y1}}};
    for (const auto& [xa, ya, xb, yb] : edges)
        if (examineEdge(x, y, xa, ya, xb, yb, heights) == EdgeVerdict::OnBoundary) return true;
    return heights.straddle(y);
}

// The tolerance is absolute, unlike the relative one behind greater and lesser, so the two
// families can disagree on large numbers.
bool Ttrig::equal(double a, double b) const { return std::fabs(a - b) <= equality; }

bool Ttrig::equal(double a, double b, double snap) const { return std::fabs(a - b) <= snap; }

bool Ttrig::equal(const xyrec& a, const xyrec& b) const { return equal(a.x, b.x) && equal(a.y, b.y); }

// Values within the tolerance are never greater or lesser, but satisfy both greaterEqual and
// lesserEqual.
bool Ttrig::greater(double a, double b) const { return !sameRelative(a, b) && a > b; }

bool Ttrig::lesser(double a, double b) const { return !sameRelative(a, b) && a < b; }

bool Ttrig::greaterEqual(double a, double b) const { return sameRelative(a, b) || a > b; }

bool Ttrig::lesserEqual(double a, double b) const { return sameRelative(a, b) || a < b; }

bool Ttrig::lessthan(double v, double v1, double v2) const { return v < v1 && v < v2; }

bool Ttrig::lessthan(double v, double v1, double v2, double v3) const { return v < v1 && v < v2 && v < v3; }

bool Ttrig::morethan(double v, double v1, double v2) const { return v > v1 && v > v2; }

bool Ttrig::morethan(double v, double v1, double v2, double v3) const { return v > v1 && v > v2 && v > v3; }

// With a NaN on either side the comparison fails and b comes back; least gives a in that case.
double Ttrig::greatest(double a, double b) const { return a > b ? a : b; }

double Ttrig::greatest(double a, double b, double c) const { return greatest(greatest(a, b), c); }

double Ttrig::greatest(double a, double b, double c, double d) const { return greatest(greatest(a, b, c), d); }

double Ttrig::least(double a, double b) const { return a >= b ? b : a; }

double Ttrig::least(double a, double b, double c) const { return least(least(a, b), c); }

double Ttrig::least(double a, double b, double c, double d) const { return least(least(a, b, c), d); }

void Ttrig::order(double& min, double& max) const {
    // Works on the caller's own variables; equal values stay as they are.
    if (max < min) std::swap(min, max);
}

void Ttrig::order(std::int32_t& min, std::int32_t& max) const {
    if (max < min) std::swap(min, max);
}

void Ttrig::swap(double& a, double& b) const { std::swap(a, b); }
