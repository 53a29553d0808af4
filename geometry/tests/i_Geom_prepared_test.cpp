/*
 * Checks that a polygon prepared for repeated point tests gives the same answers as the toolbox's
 * direct test. One helper builds wavy and spiky rings, another gathers probe points where the two
 * could most easily differ: on vertices, on edges and a hair beside them. The first test compares
 * both answers over sound and malformed polygons; the second holds the prepared one to fixed
 * answers, so it does not depend on the direct test being right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "geom_fixture.h"
#include "geometry/i_Geom_prepared.h"

namespace {

// A ring of n points about (cx, cy) whose radius follows radius(angle), closed.
template <typename Radius>
Txyvalues ringAround(double cx, double cy, int n, Radius radius) {
    Txyvalues ring;
    for (int i = 0; i < n; ++i) {
        const double a = -2 * std::numbers::pi * i / n;  // clockwise
        ring.push_back({cx + radius(a, i) * std::cos(a), cy + radius(a, i) * std::sin(a)});
    }
    // Copying the first point closes the ring exactly; computing it again at a full turn could
    // differ in the last bits.
    ring.push_back(ring.front());
    return ring;
}

// Every vertex, every segment's midpoint and points a little off it, and random points in
// and about the box of the polygon.
Txyvalues probesOf(TpolyXyView polygon, int randomPoints) {
    Txyvalues probes;
    double minx = INFINITY, miny = INFINITY, maxx = -INFINITY, maxy = -INFINITY;
    for (const Txyvalues& ring : polygon)
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const xyrec p = ring[i];
            probes.push_back(p);
            minx = std::min(minx, p.x), miny = std::min(miny, p.y);
            maxx = std::max(maxx, p.x), maxy = std::max(maxy, p.y);
            if (i + 1 == ring.size()) continue;
            const xyrec q = ring[i + 1], mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
            probes.push_back(mid);
            // A step of 1e-9 to each side lands just off the edge, where a rounding difference
            // between the two tests would show.
            for (const double d : {-1e-9, 1e-9}) probes.push_back({mid.x + d, mid.y}), probes.push_back({mid.x, mid.y + d});
            probes.push_back({p.x, mid.y}), probes.push_back({mid.x, p.y});
        }
    // The fixed seed gives the same probes on each run, so a reported mismatch can be repeated.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(minx - 1, maxx + 1), y(miny - 1, maxy + 1);
    for (int i = 0; i < randomPoints; ++i) probes.push_back({x(random), y(random)});
    return probes;
}

}  // namespace

TEST_F(GeomTest, PreparedPolygonAnswersAsInPolygon) {
    const Txyvalues square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    const Txyvalues hole = {{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}};
    const Txyvalues openHole = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    const Txyvalues star = ringAround(0, 0, 400, [](double, int i) { return i % 2 ? 10.0 : 3.0; });
    const Txyvalues lobed = ringAround(5, 5, 500, [](double a, int) { return 8 + 3 * std::sin(7 * a); });
    std::mt19937 random(9);
    std::uniform_real_distribution<double> jag(4, 9);
    const Txyvalues jagged = ringAround(0, 0, 600, [&](double, int) { return std::round(jag(random) * 4) / 4; });
    const Txyvalues smallLobe = ringAround(5, 5, 40, [](double a, int) { return 2 + 0.5 * std::sin(5 * a); });
    const struct {
        const char* name;
        TpolyXyValues polygon;
    } cases[] = {
        {"square", {square}},
        {"square with a hole", {square, reversed(hole)}},
        {"hole not closed", {square, openHole}},
        {"hole of one point", {square, {{5, 5}}}},
        {"empty hole", {square, {}}},
        {"outer ring not closed", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}},
        {"star", {star}},
        {"jagged", {jagged}},
        {"lobed with holes", {lobed, reversed(hole), reversed(smallLobe)}},
        {"one point", {{{1, 1}}}},
        {"no rings", {}},
        {"empty outer ring", {{}}},
    };
    for (const auto& c : cases) {
        const TpreparedPolygon prepared(c.polygon);
        // The direct test works on its own copy, so nothing done to it can reach the rings that
        // prepared was built from.
        TpolyXyValues polygon = c.polygon;
        for (const xyrec& p : probesOf(c.polygon, 20000))
            ASSERT_EQ(prepared.contains(p.x, p.y), man.inPolygon(p.x, p.y, polygon))
                << c.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(GeomTest, PreparedPolygonOfASquareWithAHole) {
    // The hole runs the same way round as the outer ring, yet (5, 5) must still be outside:
    // direction does not decide. Points on either boundary, such as (0, 5) and (4, 5), count as
    // outside, and so does a NaN coordinate.
    const TpolyXyValues polygon = {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
                                   {{4, 4}, {4, 6}, {6, 6}, {6, 4}, {4, 4}}};
    const TpreparedPolygon prepared(polygon);
    const struct {
        double x, y;
        bool inside;
    } cases[] = {{1, 1, true},   {5, 5, false},  {0, 5, false}, {4, 5, false}, {5, 6, false},
                 {11, 5, false}, {-1, 5, false}, {9.999, 9.999, true}, {NAN, 5, false}, {5, NAN, false}};
    for (const auto& c : cases) EXPECT_EQ(prepared.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}
