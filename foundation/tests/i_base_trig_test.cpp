/*
 * Checks the geometry and comparison helpers of Ttrig against values worked out by hand and, for
 * the triangle tests, against exact integer arithmetic. Most cases sit on boundaries, such as
 * touching boxes, points on edges, zero lengths and values just past a limit, because that is
 * where the helpers differ from each other. Some calls leave results behind in the object (u, xc,
 * yc) or depend on its equality tolerance, so the order of calls matters in those tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "foundation/i_base_trig.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

constexpr double pi = std::numbers::pi;

struct Triangle {
    int x1, y1, x2, y2, x3, y3;
};

// Exact side of (x, y) against the edge a-b, in integers.
std::int64_t cross(int x, int y, int xa, int ya, int xb, int yb) {
    // The differences are widened before they are multiplied, so the products are formed in 64
    // bits. With y upwards, a positive result means left of a-b: for (1, 1) against (0, 0)-(2, 0)
    // it is 2 * 1 - 1 * 0 = 2.
    return std::int64_t(xb - xa) * (y - ya) - std::int64_t(x - xa) * (yb - ya);
}

// Reference answers from exact integer orientation tests.
struct Verdict {
    bool inside, insideOrOn;
};

Verdict exactVerdict(int x, int y, const Triangle& t) {
    const std::int64_t a = cross(x, y, t.x1, t.y1, t.x2, t.y2);
    const std::int64_t b = cross(x, y, t.x2, t.y2, t.x3, t.y3);
    const std::int64_t c = cross(x, y, t.x3, t.y3, t.x1, t.y1);
    // Three equal signs mean inside, and accepting both signs makes the winding irrelevant. For
    // (0, 0), (2, 0), (1, 2) the point (1, 1) gives 2, 1, 1 and is inside, while (1, 0) gives 0,
    // 2, 2 and is only on the edge.
    const bool inside = (a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0);
    const bool insideOrOn = (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
    return {inside, insideOrOn};
}

}  // namespace

TEST(Trig, ArcFunctions) {
    Ttrig t;
    struct Case {
        // With no adjacent side the answer is a quarter turn with the sign of the opposite side,
        // and 0 over 0 counts as positive. std::atan2 would give 0 there.
        double opposite, adjacent, expected;
    } const arcTans[] = {{0, 0, pi / 2}, {-1, 0, -pi / 2}, {1, 0, pi / 2}, {1, -1, 3 * pi / 4}, {-1, -1, -3 * pi / 4}};
    for (const auto& c : arcTans) EXPECT_DOUBLE_EQ(t.arcTan(c.opposite, c.adjacent), c.expected) << c.opposite;
    // Arguments slightly or far outside -1 to 1 are treated as the nearest limit, so rounding in a
    // caller's cosine does not turn into NaN.
    EXPECT_EQ(t.ArcCos(1.0000000001), 0);
    EXPECT_DOUBLE_EQ(t.ArcCos(-1.5), pi);
    EXPECT_DOUBLE_EQ(t.ArcCos(0), pi / 2);
    EXPECT_DOUBLE_EQ(t.ArcSin(2), pi / 2);
    EXPECT_DOUBLE_EQ(t.ArcSin(-1.0000001), -pi / 2);
    EXPECT_DOUBLE_EQ(t.ArcSin(0.5), pi / 6);
    double s = 0, c = 0;
    t.sinCos(pi / 6, s, c);
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(c, std::sqrt(3.0) / 2);
}

TEST(Trig, AnglesMoveIntoTheirRange) {
    Ttrig t;
    struct Case {
        // Both ranges keep both of their ends, 0 to 2 pi and -pi to pi, so pi and -pi stay
        // distinct in inPi. The angle 6.5 pi loses three full turns and becomes pi / 2 in either
        // range.
        double value, in2pi, inPi;
    } const cases[] = {
        {2 * pi, 2 * pi, 0},           {-0.5, 2 * pi - 0.5, -0.5}, {pi, pi, pi},
        {-pi, pi, -pi},                {6.5 * pi, pi / 2, pi / 2},          {-5 * pi / 2, 3 * pi / 2, -pi / 2},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(t.in2pi(c.value), c.in2pi, 1e-12) << c.value;
        EXPECT_NEAR(t.inPi(c.value), c.inPi, 1e-12) << c.value;
    }
    EXPECT_EQ(t.in2pi(2 * pi), 2 * pi);  // the upper end stays
    EXPECT_EQ(t.inPi(-pi), -pi);
    // Far-out and non-finite angles return at once.
    const double far = t.in2pi(1e300);
    // Taking 2 pi from 1e300 leaves the double unchanged, so a reduction by single turns would
    // never finish. Only the range is checked, not a particular angle.
    EXPECT_TRUE(far >= 0 && far <= 2 * pi);
    EXPECT_TRUE(std::isnan(t.inPi(NAN)));
    EXPECT_TRUE(std::isinf(t.in2pi(INFINITY)));
}

TEST(Trig, TurnsAndAnglesBetweenLines) {
    Ttrig t;
    // The path goes through three points, and the result is the turn at the middle one, positive
    // to the right with y upwards.
    EXPECT_DOUBLE_EQ(t.changeOfDirection(0, 0, 0, 1, 1, 2), pi / 4);   // right turn
    EXPECT_DOUBLE_EQ(t.changeOfDirection(0, 0, 0, 1, -1, 2), -pi / 4);  // left turn
    EXPECT_EQ(t.changeOfDirection(0, 0, 0, 1, 0, 2), 0);
    // Turning straight back is half a turn either way, so the sign is left open.
    EXPECT_DOUBLE_EQ(std::fabs(t.changeOfDirection(0, 0, 0, 1, 0, 0)), pi);
    // A straight run gives 0 here, although the interior angle at the middle point is pi.
    EXPECT_EQ(t.AngleBetweenLines(0, 0, 1, 0, 2, 0), 0);  // middle point between the others
    EXPECT_DOUBLE_EQ(t.AngleBetweenLines(0, 0, 1, 0, 1, 1), pi / 2);
    EXPECT_DOUBLE_EQ(t.AngleBetweenLines(0, 0, 0, 1, 0, 0, 1, 1, 1), pi / 2);
    EXPECT_DOUBLE_EQ(t.AngleFromKnownSides(1, 1, 1), pi / 3);
    struct Case {
        // Sides that cannot close (3 against 1 + 1), that lie flat (2 = 1 + 1) or that have no
        // length give 0 and not NaN.
        double a, b, c;
    } const degenerate[] = {{3, 1, 1}, {2, 1, 1}, {1, 0, 2}, {1, 2, 0}, {0, 0, 0}};
    for (const auto& c : degenerate) EXPECT_EQ(t.AngleFromKnownSides(c.a, c.b, c.c), 0) << c.a << c.b << c.c;
}

TEST(Trig, DistancesToPointsAndSegments) {
    Ttrig t;
    // Two arguments measure from the origin, four between two points in the plane, and six between
    // two points in space.
    EXPECT_EQ(t.getdistance(3, 4), 5);
    EXPECT_EQ(t.getdistance(1, 1, 4, 5), 5);
    EXPECT_EQ(t.getdistance(0, 0, 0, 1, 2, 2), 3);
    struct Case {
        // On the segment from (0, 0) to (10, 0), u is x / 10. For (13, 4) it is 1.3, but the
        // nearest point stops at the end (10, 0), which gives the distance 5 from the sides 3 and
        // 4.
        double x, y, u, xc, yc, distance;
    } const cases[] = {
        {5, 5, 0.5, 5, 0, 5}, {-3, 4, -0.3, 0, 0, 5}, {13, 4, 1.3, 10, 0, 5}, {10, 0, 1, 10, 0, 0},
    };
    for (const auto& c : cases) {
        double u = 0, xc = 0, yc = 0;
        EXPECT_DOUBLE_EQ(t.DistanceTo(c.x, c.y, 0, 0, 10, 0, u, xc, yc), c.distance) << c.x;
        EXPECT_DOUBLE_EQ(u, c.u) << c.x;  // not clamped
        EXPECT_EQ(xc, c.xc) << c.x;
        EXPECT_EQ(yc, c.yc) << c.x;
    }
    // The 9s show that a segment of no length still writes its outputs: u is 0 and the nearest
    // point is the segment's own point.
    double u = 9, xc = 9, yc = 9;
    EXPECT_DOUBLE_EQ(t.DistanceTo(5, 5, 0, 0, 0, 0, u, xc, yc), std::sqrt(50.0));
    EXPECT_EQ(u, 0);
    EXPECT_EQ(xc, 0);
    EXPECT_EQ(t.DistanceTo(5, 5, 0, 0, 0, 0), t.getdistance(5, 5));
    double x = 0, y = 0;
    // The fraction may exceed 1: 1.5 goes past the end (10, 20) to (15, 30).
    t.getCut(0, 0, 10, 20, 1.5, x, y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 30);
}

TEST(Trig, DistanceLessThanIsStrict) {
    Ttrig t;
    EXPECT_FALSE(t.DistanceLessThan(1, 1, 0, 0, 10, 0, 1));  // distance equal to d
    // The nearest point is stored even though the answer was false, because the point had passed
    // the box test.
    EXPECT_DOUBLE_EQ(t.u, 0.1);
    EXPECT_EQ(t.xc, 1);
    EXPECT_EQ(t.yc, 0);
    EXPECT_TRUE(t.DistanceLessThan(5, 0.5, 0, 0, 10, 0, 1));
    EXPECT_EQ(t.xc, 5);
    // Outside the grown extent: false, and the last nearest point stays.
    EXPECT_FALSE(t.DistanceLessThan(5, 3, 0, 0, 10, 0, 1));
    // Still the values of the call before, so callers may not read them as belonging to a point
    // that was rejected early.
    EXPECT_EQ(t.xc, 5);
    EXPECT_DOUBLE_EQ(t.u, 0.5);
    // A corner of the grown extent passes the box test but is too far.
    EXPECT_FALSE(t.DistanceLessThan(11, 1, 0, 0, 10, 0, 1));
    // The nearest point is (10, 0) at distance sqrt(2), which is more than 1, but u has already
    // been updated to 1.1.
    EXPECT_EQ(t.u, 1.1);

    double d = 5;
    // In this form d is both limit and result. A nearer point lowers it to its own distance, so a
    // loop over points ends with the smallest one.
    EXPECT_TRUE(t.DistanceLessThan(3, 3, 0, 0, d));
    EXPECT_DOUBLE_EQ(d, std::sqrt(18.0));
    EXPECT_FALSE(t.DistanceLessThan(3, 4, 0, 0, d));  // farther than the nearest so far
    d = 5;
    EXPECT_FALSE(t.DistanceLessThan(3, 4, 0, 0, d));  // exactly d
    EXPECT_FALSE(t.DistanceLessThan(6, 0, 0, 0, d));  // outside the square
    // A false answer leaves d alone, whether the point failed on distance or on the square.
    EXPECT_EQ(d, 5);
}

TEST(Trig, DefaultSnapIsNeat) {
    Ttrig t;
    struct Case {
        // The longer side is divided by 100000 and rounded up to a neat step: 123456 gives 1.23456
        // and so 1.25, while exactly 100000 stays at 1. Empty and reversed extents get the lower
        // limit of 1e-6.
        double width, height, snap;
    } const cases[] = {
        {123456, 10, 1.25}, {10, 500000, 5}, {100000, 0, 1}, {100001, 0, 1.25}, {2, 2, 0.000025},
        {0, 0, 1e-6},       {-5, -5, 1e-6},  {1e9, 0, 10000},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(t.DefaultSnap(0, 0, c.width, c.height), c.snap) << c.width;
    // NaN compares false with everything, so this pins that it also ends at the lower limit.
    EXPECT_EQ(t.DefaultSnap(0, 0, NAN, NAN), 1e-6);
}

TEST(Trig, BoxTests) {
    Ttrig t;
    // Intersecting includes a mere touch, while overlapping needs common area.
    EXPECT_TRUE(t.BoxesIntersect(0, 0, 1, 1, 1, 0, 2, 1));  // sharing an edge
    EXPECT_FALSE(t.BoxesOverlap(0, 0, 1, 1, 1, 0, 2, 1));
    EXPECT_TRUE(t.BoxesIntersect(0, 0, 1, 1, 1, 1, 2, 2));  // sharing a corner
    EXPECT_TRUE(t.BoxesOverlap(0, 0, 1, 1, 0.5, 0.5, 2, 2));
    EXPECT_FALSE(t.BoxesIntersect(0, 0, 1, 1, 1.1, 0, 2, 1));
    // ExtentsIntersect takes its corners in any order. BoxesIntersect expects the low corner first
    // and misses the same pair.
    EXPECT_TRUE(t.ExtentsIntersect(1, 1, 0, 0, 0.5, 0.5, 0.6, 0.6));
    EXPECT_FALSE(t.BoxesIntersect(1, 1, 0, 0, 0.5, 0.5, 0.6, 0.6));
    EXPECT_FALSE(t.ExtentsIntersect(0, 0, 1, 1, 1.5, 0, 2, 1));
    // The gap from 1 to 1.5 is exactly the tolerance, and the limit counts as meeting.
    EXPECT_TRUE(t.ExtentsIntersect(0, 0, 1, 1, 1.5, 0, 2, 1, 0.5));
    EXPECT_TRUE(t.inBox(1, 1, 0, 0, 1, 1));
    EXPECT_FALSE(t.inBox(0.5, 0.5, 1, 1, 0, 0));  // reversed corners contain nothing
    double left = 0, bottom = 0, right = 0, top = 0;
    t.triangleExtent(3, 1, -2, 5, 0, -4, left, bottom, right, top);
    EXPECT_EQ(left, -2);
    EXPECT_EQ(bottom, -4);
    EXPECT_EQ(right, 3);
    EXPECT_EQ(top, 5);
    // The box lies beyond the slanted edge x + y = 4, as its nearest corner has the sum 7, but the
    // extent from 0 to 4 still reaches it. The call is a quick filter and no exact test.
    EXPECT_TRUE(t.TriangleInBox(0, 0, 4, 0, 0, 4, 3.5, 3.5, 5, 5));  // the extent only
    EXPECT_FALSE(t.TriangleInBox(0, 0, 4, 0, 0, 4, 4.5, 0, 5, 5));
    EXPECT_TRUE(t.TriangleInBox(0, 0, 4, 0, 0, 4, plat::Rect{4, 4, 9, 9}));
    EXPECT_FALSE(t.TriangleInBox(0, 0, 4, 0, 0, 4, plat::Rect{5, 0, 9, 9}));
}

TEST(Trig, SideOfLine) {
    Ttrig t;
    // Starts as true so that the call must actively set it to false.
    bool on = true;
    EXPECT_TRUE(t.rightOfLine(1, -1, 0, 0, 2, 0, on));
    EXPECT_FALSE(on);
    EXPECT_FALSE(t.rightOfLine(1, 1, 0, 0, 2, 0));
    // A point on the line is not right of it, and the flag is what tells it apart from a point on
    // the left.
    EXPECT_FALSE(t.rightOfLine(1, 0, 0, 0, 2, 0, on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(t.rightOrOnLine(1, 0, 0, 0, 2, 0));
    EXPECT_TRUE(t.rightOrOnLine(1, -1, 0, 0, 2, 0));
    EXPECT_FALSE(t.rightOrOnLine(1, 1, 0, 0, 2, 0));
}

TEST(Trig, InOrOnTriangleEdgeCases) {
    Ttrig t;
    EXPECT_TRUE(t.InOrOnTriangle(1, 1, 0, 0, 2, 0, 1, 2));  // the vertical passes the corner (1, 2)
    EXPECT_TRUE(t.InOrOnTriangle(0, 1, 0, 0, 0, 2, 2, 1));  // on the vertical edge
    EXPECT_FALSE(t.InOrOnTriangle(2, 2, 0, 0, 0, 2, 2, 1));
    EXPECT_TRUE(t.InOrOnTriangle(1, 2, 0, 0, 2, 0, 1, 2));   // a corner
    EXPECT_TRUE(t.InOrOnTriangle(1, 0, 0, 0, 2, 0, 4, 0));   // a collapsed triangle holds its line
    EXPECT_FALSE(t.InOrOnTriangle(1, 1, 0, 0, 2, 0, 4, 0));
    EXPECT_FALSE(t.InOrOnTriangle(0, 5, 0, 0, 0, 2, 2, 1));  // above the vertical edge
    // The vertical passes the corner (10, 0.0103), whose height 10 + (0.0103 - 10) rounds
    // away from 0.0103, with either winding.
    EXPECT_TRUE(t.InOrOnTriangle(10, 0.0206, 0, 1, 30, 10, 10, 0.0103));
    EXPECT_TRUE(t.InOrOnTriangle(10, 0.0206, 0, 1, 10, 0.0103, 30, 10));
    EXPECT_FALSE(t.InOrOnTriangle(10, 0.005, 0, 1, 30, 10, 10, 0.0103));
}

// Both triangle tests against exact integer orientations, over a grid around triangles of
// either winding, with vertical and horizontal edges.
TEST(Trig, TriangleTestsAgreeWithExactOrientation) {
    Ttrig t;
    const Triangle triangles[] = {
        {0, 0, 2, 0, 1, 2}, {0, 0, 1, 2, 2, 0}, {0, 0, 0, 4, 4, 0}, {0, 0, 4, 1, 1, 4}, {4, 4, 0, 3, 3, 0},
        {1, 0, 1, 4, 3, 2}, {0, 4, 4, 4, 2, 0}, {0, 0, 3, 1, 1, 3}, {2, 0, 4, 3, 0, 4},
    };
    for (const Triangle& tr : triangles) {
        // The corners use 0 to 4, so this range adds a ring of outside points around each
        // triangle.
        for (int x = -1; x <= 5; ++x)
            for (int y = -1; y <= 5; ++y) {
                const Verdict expected = exactVerdict(x, y, tr);
                // The two functions must differ exactly on the boundary: this one includes edges
                // and corners, pointInTriangle leaves them out.
                EXPECT_EQ(t.InOrOnTriangle(x, y, tr.x1, tr.y1, tr.x2, tr.y2, tr.x3, tr.y3), expected.insideOrOn)
                    << x << "," << y << " in " << tr.x1 << tr.y1 << tr.x2 << tr.y2 << tr.x3 << tr.y3;
                EXPECT_EQ(t.pointInTriangle(x, y, tr.x1, tr.y1, tr.x2, tr.y2, tr.x3, tr.y3), expected.inside)
                    << x << "," << y << " in " << tr.x1 << tr.y1 << tr.x2 << tr.y2 << tr.x3 << tr.y3;
            }
    }
}

TEST(Trig, ToleranceIsAbsoluteWithTheLimitIncluded) {
    Ttrig t;
    EXPECT_TRUE(t.equal(0, 0.000001));
    EXPECT_FALSE(t.equal(0, 0.0000011));
    // 1, 1.5 and 0.5 are exact in binary, so the difference really equals the limit.
    EXPECT_TRUE(t.equal(1, 1.5, 0.5));
    EXPECT_FALSE(t.equal(1, 1.6, 0.5));
    // Each coordinate is compared by itself, here with differences of about 5e-7 and 9e-7.
    EXPECT_TRUE(t.equal(xyrec{1, 2}, xyrec{1.0000005, 1.9999991}));
    EXPECT_FALSE(t.equal(xyrec{1, 2}, xyrec{1, 2.00001}));
}

TEST(Trig, RelativeComparisons) {
    Ttrig t;
    struct Case {
        double a, b;
        // Two values that count as the same make both strict comparisons false and both inclusive
        // ones true. At 1e6 the margin is about 1e-6, so a difference of 1e-7 vanishes and one of
        // 1e-5 counts.
        bool greater, lesser, greaterEqual, lesserEqual;
    } const cases[] = {
        {1e6, 1e6 * (1 + 1e-13), false, false, true, true},  // the same within 1e-12 relative
        {1e6, 1e6 * (1 + 1e-11), false, true, false, true},
        {0, 1e-12, false, false, true, true},                  // the absolute floor
        {0, 2e-12, false, true, false, true},
        {2, 1, true, false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.greater(c.a, c.b), c.greater) << c.a << " " << c.b;
        EXPECT_EQ(t.lesser(c.a, c.b), c.lesser) << c.a << " " << c.b;
        EXPECT_EQ(t.greaterEqual(c.a, c.b), c.greaterEqual) << c.a << " " << c.b;
        EXPECT_EQ(t.lesserEqual(c.a, c.b), c.lesserEqual) << c.a << " " << c.b;
    }
}

TEST(Trig, OrderingHelpers) {
    Ttrig t;
    // The first value must be strictly below each of the others, so a tie is enough to fail.
    // morethan mirrors this.
    EXPECT_TRUE(t.lessthan(1, 2, 3));
    EXPECT_FALSE(t.lessthan(2, 2, 3));
    EXPECT_TRUE(t.morethan(4, 1, 2, 3));
    EXPECT_FALSE(t.morethan(3, 1, 2, 3));
    EXPECT_EQ(t.greatest(1, 3, 2), 3);
    EXPECT_EQ(t.greatest(1, 2, 4, 3), 4);
    EXPECT_EQ(t.least(3, 1, 2), 1);
    EXPECT_EQ(t.least(4, 3, 2, 5), 2);
    double lo = 5, hi = 1;
    // order exchanges the two only if needed to put the smaller first, whereas swap below
    // exchanges them regardless.
    t.order(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 5);
    std::int32_t a = 7, b = -2;
    t.order(a, b);
    EXPECT_EQ(a, -2);
    t.swap(lo, hi);
    EXPECT_EQ(lo, 5);
}

TEST_F(FoundationTest, EqualityGuardRestoresTheGlobalTolerance) {
    EXPECT_EQ(trig->equality, trig->defEquality);
    {
        // Without an object the guard works on the global trig. Its scope matters, because the old
        // tolerance returns when the guard is destroyed.
        TequalityGuard coarse(0.01);
        EXPECT_TRUE(trig->equal(1, 1.005));
        {
            TequalityGuard fine(*trig, 1e-9);
            EXPECT_FALSE(trig->equal(1, 1.000001));
        }
        // The inner guard gives back the value it found, 0.01, and not the default, which is what
        // makes nesting work.
        EXPECT_EQ(trig->equality, 0.01);
    }
    EXPECT_EQ(trig->equality, 1e-6);
}
