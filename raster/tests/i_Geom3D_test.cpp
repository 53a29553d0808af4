// Planes through three points and the smooth surface over a lattice its owner answers for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include "raster/i_Geom3D.h"

namespace {

struct PlaneCase {
    const char* name;
    double p[9];
    double C, bearing, slope;
    double heightAt[3];  // x, y, z
};

TEST(TplaneLite, ThroughThreePoints) {
    const PlaneCase cases[] = {
        {"anticlockwise", {0, 0, 0, 1, 0, 0, 0, 1, 1}, 1, 180, 45, {0.5, 0.5, 0.5}},
        {"clockwise", {0, 0, 0, 0, 1, 1, 1, 0, 0}, -1, 0, 45, {0.5, 0.5, 0.5}},
        {"flat", {0, 0, 7, 1, 0, 7, 0, 1, 7}, 1, 90, 0, {3, -2, 7}},
        {"rising east", {0, 0, 0, 1, 0, 2, 0, 1, 0}, 1, -90, std::atan(2.0) * 180 / std::numbers::pi, {2, 5, 4}},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        TplaneLite plane;
        ASSERT_TRUE(plane.init(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7], c.p[8]));
        EXPECT_DOUBLE_EQ(plane.C, c.C);
        EXPECT_NEAR(plane.bearing(), c.bearing, 1e-12);
        EXPECT_NEAR(plane.slope(), c.slope, 1e-12);
        EXPECT_NEAR(plane.z(c.heightAt[0], c.heightAt[1]), c.heightAt[2], 1e-12);
        EXPECT_NEAR(plane.denom, std::sqrt(plane.A * plane.A + plane.B * plane.B + plane.C * plane.C), 1e-15);
    }
}

TEST(TplaneLite, FlatSlopeIsExactlyZeroAndCollinearHasNoHeight) {
    TplaneLite plane;
    plane.init(0, 0, 3, 10, 0, 3, 0, 10, 3);
    EXPECT_EQ(plane.slope(), 0.0);
    EXPECT_EQ(plane.bearing(), 90.0);
    plane.init(0, 0, 0, 1, 1, 5, 2, 2, 9);
    EXPECT_EQ(plane.C, 0.0);
    EXPECT_EQ(plane.z(0.3, 7), 0.0);
}

TEST(TplaneLite, CoefficientsQuickBearingAndOverflow) {
    TplaneLite plane;
    ASSERT_TRUE(plane.init(0, -1, 1, 0));
    EXPECT_DOUBLE_EQ(plane.bearing(), 180);
    EXPECT_DOUBLE_EQ(plane.z(4, 2), 2);
    EXPECT_NEAR(plane.slope(), 45, 1e-12);
    // The bearing and slope of other points; C and D stay.
    EXPECT_DOUBLE_EQ(plane.quickbearing(0, 0, 0, 0, 1, 1, 1, 0, 0), 0);
    EXPECT_DOUBLE_EQ(plane.C, 1);
    EXPECT_NEAR(plane.slope(), 45, 1e-12);
    EXPECT_FALSE(plane.init(1e300, 1e300, 1e300, 0));
    EXPECT_EQ(plane.denom, 1.0);
}

// A lattice owner: values from a function, with a count of the questions asked.
class Lattice {
public:
    explicit Lattice(std::function<double(int, int)> f) : f(std::move(f)) {}
    TNotifyEvent handler() {
        return [this](TObject* sender) {
            auto* g = static_cast<TgridGeom*>(sender);
            ++asked;
            g->requestedZ = f(g->col, g->row);
        };
    }
    std::function<double(int, int)> f;
    int asked = 0;
};

TEST(TgridGeom, ReproducesLinearLatticesAndPassesThroughValues) {
    const auto linear = [](double c, double r) { return 3 + 2 * c - 0.5 * r; };
    Lattice lattice([&](int c, int r) { return linear(c, r); });
    TgridGeom g(10, lattice.handler());
    for (double r = 2; r < 4; r += 0.125)
        for (double c = 3; c < 5; c += 0.0625) ASSERT_NEAR(g.getCurvedZ(c, r), linear(c, r), 1e-12) << c << " " << r;
    Lattice bumpy([](int c, int r) { return std::sin(c * 1.3) * 50 + r * r; });
    TgridGeom h(2, bumpy.handler());
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_NEAR(h.getCurvedZ(c, r), bumpy.f(c, r), 1e-9);
}

TEST(TgridGeom, CachedWindowAsksNothingAndCellChangeForgets) {
    Lattice lattice([](int c, int r) { return c * 7.0 + r; });
    TgridGeom g(1, lattice.handler());
    g.getCurvedZ(5.1, 6.1);
    const int firstLoad = lattice.asked;
    EXPECT_GE(firstLoad, 16);
    for (double u = 0; u < 1; u += 0.01) g.getCurvedZ(5 + u, 6.5);
    EXPECT_EQ(lattice.asked, firstLoad);
    g.setCell(1);
    g.getCurvedZ(5.2, 6.2);
    EXPECT_EQ(lattice.asked, firstLoad);
    g.setCell(2);
    g.getCurvedZ(5.2, 6.2);
    EXPECT_EQ(lattice.asked, 2 * firstLoad);
}

TEST(TgridGeom, NullInnerValues) {
    // All four inner values of cell (0, 0) null: no surface there.
    Lattice holes([](int c, int r) { return (c == 0 || c == 1) && (r == 0 || r == 1) ? -999 : 100.0; });
    TgridGeom g(1, holes.handler());
    EXPECT_EQ(g.getCurvedZ(0.5, 0.5), 0.0);
    EXPECT_FALSE(g.validZ());
    // One value left, at (1, 1): the surface runs through it and the substitutes the
    // rule finds, two of them that value; the last one found null stays null.
    Lattice one([](int c, int r) { return c == 1 && r == 1 ? 40.0 : -999; });
    TgridGeom h(1, one.handler());
    const double nearOne = 1 - 1e-9;
    EXPECT_EQ(h.getCurvedZ(0, 0), -999.0);
    EXPECT_TRUE(h.validZ());
    EXPECT_NEAR(h.getCurvedZ(nearOne, 0), 40, 1e-3);
    EXPECT_NEAR(h.getCurvedZ(0, nearOne), 40, 1e-3);
    EXPECT_NEAR(h.getCurvedZ(nearOne, nearOne), 40, 1e-3);
}

TEST(TgridGeom, LentLatticeGivesTheOwnersHeightsAskingOnlyBeyondIt) {
    // A bumpy 9 x 7 lattice with a null inside: windows wholly inside are read from the lent
    // values, those reaching out are asked; heights and normals alike to the last bit.
    constexpr int kCols = 9, kRows = 7;
    const auto value = [](int c, int r) { return c == 4 && r == 3 ? -999 : std::sin(c * 1.3) * 50 + r * r - c; };
    std::vector<double> values;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) values.push_back(value(c, r));
    Lattice asked(value), lent(value);
    TgridGeom byAsking(2, asked.handler()), byLending(2, lent.handler());
    byLending.setLattice(values.data(), kCols, kRows);
    std::vector<double> cols, rows;
    for (double r = -0.5; r < kRows; r += 0.37)
        for (double c = -0.5; c < kCols; c += 0.29) {
            cols.push_back(c), rows.push_back(r);
            double dx1 = 0, dy1 = 0, dz1 = 0, dx2 = 0, dy2 = 0, dz2 = 0;
            ASSERT_EQ(byLending.getCurvedZ(c, r, dx1, dy1, dz1), byAsking.getCurvedZ(c, r, dx2, dy2, dz2)) << c << " " << r;
            EXPECT_EQ(dx1, dx2);
            EXPECT_EQ(dy1, dy2);
            EXPECT_EQ(dz1, dz2);
            const int cell = int(c), row = int(r);
            if (cell >= 1 && row >= 1 && cell + 2 < kCols && row + 2 < kRows) {
                EXPECT_EQ(lent.asked, 0) << "asked inside the lattice at " << c << " " << r;
            }
            lent.asked = 0;
        }
    // Many at once, each as one at a time; NaN has no height.
    cols.push_back(NAN), rows.push_back(1);
    std::vector<double> heights(cols.size());
    byLending.getCurvedZs(cols.data(), rows.data(), cols.size(), heights.data());
    for (std::size_t k = 0; k + 1 < cols.size(); ++k) EXPECT_EQ(heights[k], byAsking.getCurvedZ(cols[k], rows[k])) << k;
    EXPECT_EQ(heights.back(), 0);
}

TEST(TgridGeom, ManyPositionsAtOnceGiveEachHeightAsOneAtATime) {
    // Lent lattices with nulls, NaN or neither, and small ones with one window inside and
    // none; positions over and beyond the edges, on cell lines and just short of them, NaN,
    // mixed in an order that leaves lanes over: each height to the last bit as one position
    // asked alone of an owner that lends nothing.
    const auto bumps = [](int c, int r) { return std::sin(c * 1.3) * 50 + r * r - c * std::cos(r * 0.7); };
    const struct {
        const char* name;
        int cols, rows;
        std::function<double(int, int)> value;
    } cases[] = {
        {"smooth", 12, 10, bumps},
        {"scattered nulls", 12, 10, [&](int c, int r) { return (c * 7 + r * 3) % 11 == 0 ? -999 : bumps(c, r); }},
        {"a block of nulls", 12, 10,
         [&](int c, int r) { return c >= 4 && c <= 6 && r >= 3 && r <= 5 ? -999 : bumps(c, r); }},
        {"NaN cells", 12, 10, [&](int c, int r) { return c == 5 && r % 3 == 0 ? NAN : bumps(c, r); }},
        {"one window inside", 4, 4, bumps},
        {"none inside", 3, 3, bumps},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        std::vector<double> values;
        for (int r = 0; r < t.rows; ++r)
            for (int c = 0; c < t.cols; ++c) values.push_back(t.value(c, r));
        Lattice beyond(t.value), alone(t.value);
        TgridGeom lent(1, beyond.handler()), asked(1, alone.handler());
        lent.setLattice(values.data(), t.cols, t.rows);
        std::vector<double> cols, rows;
        const auto add = [&](double c, double r) { cols.push_back(c), rows.push_back(r); };
        for (double r = -0.6; r < t.rows + 0.5; r += 0.23)
            for (double c = -0.6; c < t.cols + 0.5; c += 0.31) add(c, r);
        for (int r = 0; r <= t.rows; ++r)
            for (int c = 0; c <= t.cols; ++c) {
                add(c, r);
                add(std::nextafter(double(c), -1.0), std::nextafter(double(r), -1.0));
                add(c + 0.5, NAN);
                add(NAN, r);
            }
        if (cols.size() % 4 == 0) add(1.5, 1.5);
        std::vector<double> heights(cols.size(), 12345);
        lent.getCurvedZs(cols.data(), rows.data(), cols.size(), heights.data());
        for (std::size_t k = 0; k < cols.size(); ++k) {
            const double one = asked.getCurvedZ(cols[k], rows[k]);
            ASSERT_EQ(std::memcmp(&heights[k], &one, sizeof one), 0)
                << cols[k] << " " << rows[k] << ": " << heights[k] << " alone " << one;
        }
    }
}

TEST(TgridGeom, NormalOfAPlaneGivesItsSlopeAndBearing) {
    // Rising 1 in x per cell of 10: the surface rises towards the east at atan(0.1).
    Lattice lattice([](int c, int) { return double(c); });
    TgridGeom g(10, lattice.handler());
    double dx = 0, dy = 0, dz = 0, slope = 0, bearing = 0;
    const double z = g.getCurvedZ(4.3, 2.6, dx, dy, dz);
    EXPECT_NEAR(z, 4.3, 1e-12);
    EXPECT_GT(dz, 0);
    g.getSlopeBearing(dx, dy, dz, slope, bearing);
    EXPECT_NEAR(slope, std::atan(0.1), 1e-9);
    EXPECT_NEAR(bearing, std::numbers::pi / 2, 1e-9);
    // Without a surface the normal stays as it was.
    Lattice none([](int, int) { return -999.0; });
    TgridGeom n(1, none.handler());
    double kx = 5, ky = 6, kz = 7;
    EXPECT_EQ(n.getCurvedZ(0.5, 0.5, kx, ky, kz), 0.0);
    EXPECT_EQ(kx, 5);
    EXPECT_EQ(ky, 6);
    EXPECT_EQ(kz, 7);
}

}  // namespace
