#include "geometry/i_Geom_sinuous.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/i_base_trig.h"
#include "geom_fixture.h"

namespace {

constexpr double pi = std::numbers::pi;

class SinuousTest : public GeomTest {
protected:
    // The bearing from p to q.
    double bearing(const xyrec& p, const xyrec& q) const { return trig->arcTan(q.x - p.x, q.y - p.y); }
    xyrec pointAt(double u) {
        xyrec p;
        curve.getXY(p.x, p.y, u);
        return p;
    }
    Tsinuous curve;
};

void expectNear(const xyrec& actual, const xyrec& expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST_F(SinuousTest, TheToolboxOwnsACurve) {
    ASSERT_NE(man.curve, nullptr);
    man.curve->setXY({{0, 0}, {3, 4}});
    EXPECT_DOUBLE_EQ(man.curve->totalLength(), 5);
}

TEST_F(SinuousTest, TwoVerticesMakeAStraightPiece) {
    curve.setXY({{0, 0}, {6, 3}});
    ASSERT_EQ(curve.a.size(), 4u);
    expectNear(curve.a[1], {2, 1}, 1e-12, "first third");
    expectNear(curve.a[2], {4, 2}, 1e-12, "second third");
    EXPECT_DOUBLE_EQ(curve.totalLength(), std::hypot(6, 3));
    expectNear(pointAt(0.25), {1.5, 0.75}, 1e-12, "a quarter along");
    EXPECT_EQ(curve.control, (Tdlist{0, 1}));
}

TEST_F(SinuousTest, AStraightThreePointCurveIsStraight) {
    curve.setXY({{0, 0}, {0, 5}, {0, 10}});
    EXPECT_FALSE(curve.isClosed);
    ASSERT_EQ(curve.a.size(), 7u);
    // Every control point on its chord, 0.35 of the chord from its vertex.
    const Txyvalues expected = {{0, 0}, {0, 1.75}, {0, 3.25}, {0, 5}, {0, 6.75}, {0, 8.25}, {0, 10}};
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectNear(curve.a[i], expected[i], 1e-12, "Bezier point " + std::to_string(i));
    EXPECT_NEAR(curve.totalLength(), 10, 1e-12);
    ASSERT_EQ(curve.lengths.size(), 2u);
    EXPECT_NEAR(curve.control[1], 0.5, 1e-12);
    for (const double u : {0.1, 0.3, 0.5, 0.7, 0.9}) EXPECT_NEAR(pointAt(u).x, 0, 1e-12) << u;
}

TEST_F(SinuousTest, TheTangentAtAVertexHalvesTheTurn) {
    // North, then east: a right turn of pi/2 at (0, 10), the tangent there bearing pi/4.
    curve.setXY({{0, 0}, {0, 10}, {10, 10}});
    EXPECT_NEAR(bearing(curve.a[2], curve.a[3]), pi / 4, 1e-12);
    EXPECT_NEAR(bearing(curve.a[3], curve.a[4]), pi / 4, 1e-12);
    // An open curve's ends take the turn of their neighbour.
    EXPECT_NEAR(bearing(curve.a[0], curve.a[1]), -pi / 4, 1e-12);
    EXPECT_NEAR(bearing(curve.a[5], curve.a[6]), 3 * pi / 4, 1e-12);
}

TEST_F(SinuousTest, AClosedCurveTurnsSmoothlyThroughItsFirstVertex) {
    curve.setXY(square(0, 0, 10));  // (0, 0) north to (0, 10), round clockwise, and back
    EXPECT_TRUE(curve.isClosed);
    const Txyvalues& a = curve.a;
    ASSERT_EQ(a.size(), 13u);
    const double out = bearing(a[0], a[1]), in = bearing(a[11], a[12]);
    EXPECT_NEAR(trig->inPi(out - in), 0, 1e-12);
    // Coming in westward and leaving northward: the tangent points north-west.
    EXPECT_NEAR(out, -pi / 4, 1e-12);
    // Symmetric: the vertices lie at quarters of the length.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(curve.control[i], i / 4.0, 1e-12) << i;
}

TEST_F(SinuousTest, PointsAtTheEndsAreTheEndVerticesExactly) {
    curve.setXY({{0.1, 0.2}, {3.3, 7.7}, {9.9, 1.3}, {12.5, 5.1}});
    const xyrec last = pointAt(1);
    EXPECT_EQ(last.x, 12.5);
    EXPECT_EQ(last.y, 5.1);
    EXPECT_EQ(curve.localU, 0);
    EXPECT_EQ(curve.controlIndex, 3);
    EXPECT_EQ(pointAt(7), last);
    for (const double below : {0.0, -0.5, -1e300}) {
        const xyrec first = pointAt(below);
        EXPECT_EQ(first.x, 0.1) << below;
        EXPECT_EQ(first.y, 0.2) << below;
        EXPECT_EQ(curve.controlIndex, 0);
    }
}

TEST_F(SinuousTest, APointFindsItsPieceAndTheParameterWithinIt) {
    curve.setXY({{0, 0}, {0, 10}, {10, 10}, {10, 0}});  // three pieces of equal length
    const double third = curve.control[1];
    EXPECT_NEAR(third, 1.0 / 3, 1e-12);
    const xyrec p = pointAt(third + third / 2);
    EXPECT_EQ(curve.controlIndex, 1);
    EXPECT_NEAR(curve.localU, 0.5, 1e-12);
    // The middle of the middle piece, by symmetry on the top's middle, bulging above it.
    EXPECT_NEAR(p.x, 5, 1e-12);
    EXPECT_GT(p.y, 10);
    // The same point straight from the piece and parameter.
    xyrec q;
    curve.getXY(q.x, q.y, 0.5, 1);
    expectNear(q, p, 1e-12, "piece 1 at 0.5");
    // At a vertex: the start of the piece it begins.
    pointAt(third);
    EXPECT_EQ(curve.controlIndex, 1);
    EXPECT_EQ(curve.localU, 0);
}

TEST_F(SinuousTest, ThePieceOfTheLastVertexIsTheLastVertex) {
    curve.setXY({{0, 0}, {0, 10}, {10, 10}});
    pointAt(1);
    xyrec p;
    curve.getXY(p.x, p.y, curve.localU, curve.controlIndex);  // there is no piece past the last vertex
    EXPECT_EQ(p, (xyrec{10, 10}));
}

struct DirectionCase {
    std::string name;
    Txyvalues vertices;
    double angle;  // on screen, y down
};

TEST_F(SinuousTest, DirectionsAreScreenAngles) {
    const std::vector<DirectionCase> cases = {
        {"east", {{0, 0}, {10, 0}, {20, 0}}, 0},
        {"north, up the screen", {{0, 0}, {0, 10}, {0, 20}}, -pi / 2},
        {"south", {{0, 20}, {0, 10}, {0, 0}}, pi / 2},
            {"west", {{20, 0}, {10, 0}, {0, 0}}, pi},
        {"north-east", {{0, 0}, {5, 5}}, -pi / 4},
    };
    for (const DirectionCase& c : cases) {
        curve.setXY(c.vertices);
        for (const double u : {0.0, 0.5, 1.0})
            EXPECT_NEAR(std::remainder(curve.getDirection(u) - c.angle, 2 * pi), 0, 1e-9) << c.name << " " << u;
    }
}

TEST_F(SinuousTest, SamplingSpacesPointsEvenlyInFraction) {
    curve.setXY({{0, 0}, {10, 0}});
    Txyvalues chain;
    curve.GetXY(chain, 3);  // trunc(10 / 3) + 2 points
    const Txyvalues expected = {{0, 0}, {2.5, 0}, {5, 0}, {7.5, 0}, {10, 0}};
    ASSERT_EQ(chain.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expectNear(chain[i], expected[i], 1e-12, std::to_string(i));
    curve.setXY({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    curve.GetXY(chain, 0.5);
    EXPECT_EQ(chain.size(), static_cast<std::size_t>(std::trunc(curve.totalLength() / 0.5)) + 2);
    EXPECT_EQ(chain.front(), (xyrec{0, 0}));
    EXPECT_EQ(chain.back(), (xyrec{10, 0}));
}

TEST_F(SinuousTest, SamplingWithoutAStepGivesTheVertices) {
    const Txyvalues vertices = {{0, 0}, {0, 10}, {10, 10}};
    curve.setXY(vertices);
    Txyvalues chain;
    for (const double step : {0.0, -1.0, std::nan("")}) {
        curve.GetXY(chain, step);
        EXPECT_EQ(chain, vertices) << step;
    }
}

TEST_F(SinuousTest, BezierPointsAndLength) {
    double x = 0, y = 0;
    curve.GetBezier(x, y, 0.5, 0, 0, 0, 10, 10, 10, 10, 0);
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 7.5, 1e-12);
    curve.GetBezier(x, y, 0, 1, 2, 0, 10, 10, 10, 10, 0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    // A straight piece measures its chord; a bent one close to the arc it stands for.
    EXPECT_NEAR(curve.getBezierLength(0, 0, 1, 1, 2, 2, 3, 3), std::hypot(3, 3), 1e-12);
    const double k = 4 * (std::sqrt(2) - 1) / 3;  // a quarter circle of radius 1
    const double arc = curve.getBezierLength(0, 1, k, 1, 1, k, 1, 0);
    EXPECT_NEAR(arc, pi / 2, 1e-3);
}

TEST_F(SinuousTest, PixelPointsBuildTheSameCurve) {
    curve.setXYi({{0, 0}, {3, 4}, {6, 0}});
    Tsinuous fromFloats;
    fromFloats.setXY({{0, 0}, {3, 4}, {6, 0}});
    EXPECT_EQ(curve.a, fromFloats.a);
    EXPECT_EQ(curve.totalLength(), fromFloats.totalLength());
    EXPECT_EQ(curve.xy(), fromFloats.xy());
}

TEST_F(SinuousTest, FewerThanTwoVerticesGiveThePointOrTheOrigin) {
    curve.setXY({{0, 0}, {0, 10}, {10, 10}});
    curve.setXY({{4, 5}});
    EXPECT_EQ(curve.totalLength(), 0);
    EXPECT_TRUE(curve.a.empty());
    EXPECT_TRUE(curve.control.empty());
    EXPECT_EQ(pointAt(0.5), (xyrec{4, 5}));
    EXPECT_EQ(pointAt(1), (xyrec{4, 5}));
    Txyvalues chain;
    curve.GetXY(chain, 1);
    EXPECT_EQ(chain, (Txyvalues{{4, 5}}));
    curve.setXY({});
    EXPECT_EQ(pointAt(0.5), (xyrec{0, 0}));
    EXPECT_TRUE(std::isfinite(curve.getDirection(0.5)));
}

TEST_F(SinuousTest, RepeatedVerticesNeitherBendNorBreakTheCurve) {
    // All in one place: no length to divide by.
    curve.setXY({{3, 3}, {3, 3}, {3, 3}});
    EXPECT_EQ(curve.totalLength(), 0);
    for (const double u : {0.0, 0.4, 0.9}) EXPECT_EQ(pointAt(u), (xyrec{3, 3})) << u;
    EXPECT_TRUE(std::isfinite(curve.getDirection(0.5)));
    // A repeated vertex on a straight line leaves it straight.
    curve.setXY({{0, 0}, {0, 5}, {0, 5}, {0, 10}});
    EXPECT_NEAR(curve.totalLength(), 10, 1e-12);
    for (const double u : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        const xyrec p = pointAt(u);
        EXPECT_NEAR(p.x, 0, 1e-12) << u;
        EXPECT_TRUE(std::isfinite(p.y)) << u;
    }
    // Not a number is read as the start.
    EXPECT_EQ(pointAt(std::nan("")), (xyrec{0, 0}));
}

}  // namespace
