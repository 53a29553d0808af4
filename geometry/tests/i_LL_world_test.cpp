/*
 * Tests the world map projections, the conic and its French zones, and the datum-shifting raw
 * coordinates without outside programs. Expected values come from closed formulas at special
 * points, from projecting and converting back, or from comparing two set-ups of the same
 * projection. Helpers build a configured object, and the test then attaches a datum where the
 * projection needs an ellipsoid. Datums are held by pointer, so they are declared ahead of the
 * objects that use them. Outputs often start at odd values, which shows whether a call wrote them
 * or left them alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL_world.h"
#include "geometry/tests/ellipsoids.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double R = 6378137;

// The datum may be left out for codes computed on the sphere. One that is passed in must outlive
// the returned object, which holds just its address.
Tglobe globe(std::int32_t code, Tdatum* datum = nullptr) {
    Tglobe g;
    g.fcode = code;
    g.fdatum = datum;
    return g;
}

TEST(Tglobe, WorldProjectionsAtKnownPoints) {
    // The expected values follow from the formulas on a sphere of radius R. For 3004 the pole lies
    // at R / cos 45°, about 9020048 m; for 3003 it lies at (1 + cos 45°) * R, about 10888161 m.
    struct Case {
        std::int32_t code;
        double lon, lat, x, y;
    } cases[] = {
        {3005, 180, 0, pi * R, 0},
        {3005, 0, 90, 0, pi / 2 * R},
        {3002, 45, 0, pi / 4 * R, 0},
        {3003, 90, 90, std::cos(pi / 4) * R * pi / 2, (1 + std::cos(pi / 4)) * R},
        {3004, 0, 90, 0, R / std::cos(pi / 4)},
        {3001, 180, 0, std::cos(pi / 4) * R * pi * 1.3, 0},
    };
    for (const Case& c : cases) {
        Tglobe g = globe(c.code);
        // Starting at -1 makes an expected 0 prove that the output was written.
        double x = -1, y = -1;
        g.getXY(c.lon, c.lat, x, y);
        EXPECT_NEAR(x, c.x, 1e-6) << c.code;
        EXPECT_NEAR(y, c.y, 1e-6) << c.code;
    }
}

TEST(Tglobe, WorldProjectionsIgnoreTheCentreAndHaveNoInverse) {
    Tglobe g = globe(3005);
    g.setreflong(40);
    g.setreflat(20);
    double x = 0, y = 0;
    g.getXY(180, 0, x, y);
    // With the centre at 40 taken into account, longitude 180 would not land at the full pi * R.
    EXPECT_DOUBLE_EQ(x, pi * R);
    double lon = 5, lat = 5;
    g.getLL(lon, lat, x, y);
    // The inverse overwrites the 5s with zeros, so a caller can't tell this answer from a real
    // position at (0, 0).
    EXPECT_EQ(lon, 0);
    EXPECT_EQ(lat, 0);
}

TEST(Tglobe, UnknownCodeLeavesTheOutputs) {
    Tglobe g = globe(3010);
    double x = 7, y = 8;
    g.getXY(10, 10, x, y);
    // Nothing is written for an unknown code, so a caller that doesn't initialise x and y would
    // read garbage.
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(Tglobe::getDisplayName(3010), "");
    EXPECT_EQ(Tglobe::getDisplayName(64), "Mercator");
    EXPECT_EQ(Tglobe::getDisplayName(3004), "Peters (Gall) Equal Area");
}

TEST(Tglobe, ReferenceWritersKeepDegreesAndRadians) {
    Tglobe g;
    g.setreflong(-90);
    g.setreflat(45);
    // The degrees come back exactly as given, while the public fields hold radians for the
    // formulas.
    EXPECT_EQ(g.reflongitude(), -90);
    EXPECT_DOUBLE_EQ(g.reflong, -pi / 2);
    EXPECT_DOUBLE_EQ(g.reflat, pi / 4);
}

TEST(Tglobe, MercatorComesBackAtSixtyDegrees) {
    Tdatum wgs = makeDatum(wgs84Axes);
    Tglobe g = globe(64, &wgs);
    g.refeasting = 500000;
    g.refnorthing = -100000;
    double x = 0, y = 0;
    g.getXY(12.5, 60, x, y);
    // The easting is linear in longitude: 12.5 degrees is 0.218166 radians, about 1391494 m, and
    // the false easting brings it to about 1891494.
    EXPECT_NEAR(x, 500000 + 12.5 * pi / 180 * R, 1e-6);
    double lon = 0, lat = 0;
    g.getLL(lon, lat, x, y);
    EXPECT_NEAR(lat, 60, 1e-9);  // far below a millimetre
    EXPECT_NEAR(lon, 12.5, 1e-12);
}

TEST(Tglobe, MercatorUsesTheScaledEllipsoid) {
    Tdatum wgs = makeDatum(wgs84Axes);
    wgs.setfactor(0.5);
    Tglobe g = globe(64, &wgs);
    double x = 0, y = 0;
    g.getXY(90, 0, x, y);
    // Half the axes give half the easting, about 5009377 m instead of 10018754.
    EXPECT_NEAR(x, R * 0.5 * pi / 2, 1e-6);
}

TEST(Tglobe, InversesComeBackOverTheirDomains) {
    Tdatum wgs = makeDatum(wgs84Axes);
    for (std::int32_t code : {64, 3007}) {
        Tglobe g = globe(code, &wgs);
        g.setreflong(10);
        g.setreflat(35);
        g.refeasting = 1000;
        g.refnorthing = 2000;
        for (double lat = -85; lat <= 85; lat += 17)
            for (double lon = -170; lon <= 170; lon += 20) {
                if (code == 3007 && lon == -170 && lat == -35) continue;  // next to the antipode
                double x = 0, y = 0, lo = 0, la = 0;
                g.getXY(lon, lat, x, y);
                // Hidden points are all placed on the rim, so their distance from the centre is
                // lost and the inverse can't return them.
                if (code == 3007 && g.vertexhidden) continue;
                g.getLL(lo, la, x, y);
                EXPECT_NEAR(lo, lon, 1e-9) << code << " " << lon << " " << lat;
                EXPECT_NEAR(la, lat, 1e-9) << code << " " << lon << " " << lat;
            }
    }
}

TEST(Tglobe, AzimuthalFarSideLandsOnTheRim) {
    // From the centre (0, 0) along the equator, the angular distance c equals the longitude. The
    // radius is 2R sin(c / 2): about 0.765 R at 45 degrees and sqrt(2) * R at 90, which is the
    // rim. At 90.03 the cosine is about -0.0005, inside the margin, so the point moves to the rim
    // without being marked hidden.
    struct Case {
        double lon;  // on the equator, centre (0, 0)
        bool hidden, onRim;
    } cases[] = {
        {45, false, false},
        {90.03, false, true},   // -0.001 <= cos c < 0
        {120, true, true},
        {180, true, true},      // the antipode itself
    };
    for (const Case& c : cases) {
        Tglobe g = globe(3007);
        g.refeasting = 100;
        g.refnorthing = 200;
        double x = 0, y = 0;
        g.getXY(c.lon, 0, x, y);
        EXPECT_EQ(g.vertexhidden, c.hidden) << c.lon;
        const double r = std::hypot(x - 100, y - 200);
        if (c.onRim)
            EXPECT_NEAR(r, std::sqrt(2.0) * R, 1e-6) << c.lon;
        else
            EXPECT_LT(r, std::sqrt(2.0) * R) << c.lon;
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << c.lon;
    }
}

TEST(Tglobe, AzimuthalOriginGivesTheCentre) {
    Tglobe g = globe(3007);
    g.setreflong(-30);
    g.setreflat(50);
    g.refeasting = 5;
    double lon = 0, lat = 0;
    // The point is exactly the false origin, at distance 0, where the direction from the centre is
    // undefined. The inverse has to answer with the centre itself.
    g.getLL(lon, lat, 5, 0);
    EXPECT_DOUBLE_EQ(lon, -30);
    EXPECT_DOUBLE_EQ(lat, 50);
}

// Leaves fdatum for the caller to set before using the forms of getXY and getLL that take no
// datum.
TLambertsConic conic(double lon0, double lat0, double south, double north) {
    TLambertsConic c;
    c.setreflong(lon0);
    c.setreflat(lat0);
    c.setps(south);
    c.setpn(north);
    c.refeasting = 600000;
    c.refnorthing = 200000;
    return c;
}

TEST(TLambertsConic, OriginMapsToTheFalseOrigin) {
    Tdatum wgs = makeDatum(wgs84Axes);
    TLambertsConic c = conic(-96, 23, 29.5, 45.5);
    c.fdatum = &wgs;
    double x = 0, y = 0;
    c.getXY(-96, 23, x, y);
    EXPECT_NEAR(x, 600000, 1e-6);
    EXPECT_NEAR(y, 200000, 1e-6);
}

TEST(TLambertsConic, ComesBackOverItsDomain) {
    Tdatum wgs = makeDatum(wgs84Axes);
    Tdatum airy = makeDatum(airyAxes);
    airy.setfactor(0.9996);  // the two-datum forms use the unscaled ellipsoid
    // Besides an ordinary pair, the cones cover equal parallels, a southern cone and a pair given
    // in reverse order.
    struct Case {
        double south, north;
    } cones[] = {{29.5, 45.5}, {45, 45}, {-40, -20}, {50, 40}};
    for (const Case& k : cones) {
        TLambertsConic c = conic(10, 35, k.south, k.north);
        c.fdatum = &wgs;
        for (double lat = -60; lat <= 80; lat += 14)
            for (double lon = -60; lon <= 80; lon += 14) {
                double x = 0, y = 0, lo = 0, la = 0;
                c.getXY(lon, lat, x, y);
                c.getLL(lo, la, x, y);
                EXPECT_NEAR(lo, lon, 1e-9) << k.south << " " << lon << " " << lat;
                EXPECT_NEAR(la, lat, 1e-9) << k.south << " " << lon << " " << lat;
                // Here the ellipsoid comes from the argument, although fdatum still points to wgs.
                c.getXY(airy, lon, lat, x, y);
                c.getLL(airy, lo, la, x, y);
                EXPECT_NEAR(lo, lon, 1e-9);
                EXPECT_NEAR(la, lat, 1e-9);
            }
    }
}

TEST(TLambertsConic, EqualParallelsMoveTheSouthernOne) {
    Tdatum wgs = makeDatum(wgs84Axes);
    TLambertsConic c = conic(0, 45, 45, 45);
    c.fdatum = &wgs;
    double x = 0, y = 0;
    c.getXY(5, 50, x, y);
    // Two equal parallels would turn the usual two-parallel formula for the cone constant into 0 /
    // 0. Moving the southern one to 44.999 degrees avoids that, so parallel1 no longer holds
    // exactly what setps was given.
    EXPECT_NEAR(c.parallel1, (45 - 0.001) * pi / 180, 1e-15);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

TEST(TLambertsConic, UsesTheScaledOrTheGivenEllipsoid) {
    Tdatum wgs = makeDatum(wgs84Axes);
    Tdatum half = makeDatum(wgs84Axes);
    half.setfactor(0.5);
    TLambertsConic c = conic(0, 45, 40, 50);
    // The offsets from conic() don't shrink with the ellipsoid, so they must be zero for the
    // halves below to hold.
    c.refeasting = c.refnorthing = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    c.fdatum = &wgs;
    c.getXY(3, 47, x1, y1);
    c.fdatum = &half;
    c.getXY(3, 47, x2, y2);
    c.getXY(wgs, 3, 47, x3, y3);
    EXPECT_NEAR(x2, x1 / 2, 1e-6);
    EXPECT_NEAR(y2, y1 / 2, 1e-6);
    // fdatum points to half at this moment, so equality with x1 shows that the datum argument
    // takes precedence.
    EXPECT_DOUBLE_EQ(x3, x1);
}

TEST(TLambertsConic, FailedInverseKeepsWhatWasComputed) {
    // Parallels symmetric about the equator give no cone (n = 0).
    Tdatum wgs = makeDatum(wgs84Axes);
    // The cosines of -10 and 10 are equal, so the numerator of the cone constant vanishes.
    TLambertsConic c = conic(0, 0, -10, 10);
    c.fdatum = &wgs;
    double lon = 5, lat = 5;
    // Must exist before getLL runs to catch its report. The comparison below also fails on a
    // second report.
    TreportRecorder recorder;
    c.getLL(lon, lat, 1000, 1000);
    EXPECT_EQ(lon, 0);
    EXPECT_EQ(lat, 0);
    // The failed step is traced in the main window's caption.
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::caption, "Conic error: c2 1.000000 0.000000"}}));
}

TEST(Tfrance, ZonesAreClampedAndSetTheCone) {
    // A zone outside 42 to 50 moves to the nearer end. The northing is (zone - 41) * 1000000 +
    // 200000, so zone 45 gets 4200000, with parallels at 44.25 and 45.75.
    struct Case {
        std::int32_t asked, zone;
        double northing;
    } cases[] = {{40, 42, 1200000}, {42, 42, 1200000}, {45, 45, 4200000}, {50, 50, 9200000}, {55, 50, 9200000}};
    Tdatum grs = makeDatum(grs80Axes);
    for (const Case& c : cases) {
        Tfrance f(nullptr, &grs);
        f.setZone(c.asked);
        EXPECT_EQ(f.zone(), c.zone);
        EXPECT_EQ(f.refnorthing, c.northing);
        EXPECT_EQ(f.refeasting, 1700000);
        EXPECT_DOUBLE_EQ(f.reflat, c.zone * pi / 180);
        EXPECT_DOUBLE_EQ(f.parallel1, (c.zone - 0.75) * pi / 180);
        EXPECT_DOUBLE_EQ(f.parallel2, (c.zone + 0.75) * pi / 180);
        double x = 0, y = 0;
        // Longitude 3 is the central meridian, so the zone's own latitude there must map onto the
        // false origin.
        f.getXY(*f.datum, 3, c.zone, x, y);
        EXPECT_NEAR(x, 1700000, 1e-6);
        EXPECT_NEAR(y, c.northing, 1e-6);
    }
}

TEST(Tfrance, StartsInZone42) {
    Tdatum grs = makeDatum(grs80Axes);
    Tfrance f(nullptr, &grs);
    EXPECT_EQ(f.zone(), 42);
    EXPECT_EQ(f.datum, &grs);
    EXPECT_STREQ(Tfrance::datumName, "RGF93: France");
}

TEST(Traw, ShiftsBothWaysExceptOnWgs84) {
    Tdatum wgs = makeDatum(wgs84Axes), other = makeDatum(airyAxes);
    // The shift is a callback, which lets the test replace the real datum change by a fixed
    // offset.
    Traw raw;
    raw.wgs84 = &wgs;
    raw.shift = [&](const Tdatum& source, const Tdatum& target, double& lon, double& lat) {
        // Datums are told apart by address, not by contents. The sign is positive just from wgs to
        // other, so the way back cancels only if source and target are swapped.
        const double sign = (&source == &wgs && &target == &other) ? 1 : -1;
        lon += sign * 0.001;
        lat += sign * 0.002;
    };
    double lon = 9, lat = 9;
    raw.fdatum = &wgs;
    raw.getRaw(1, 50, lon, lat);
    // On WGS84 itself getRaw leaves the outputs alone instead of copying the input, so the caller
    // has to keep its own position.
    EXPECT_EQ(lon, 9);
    EXPECT_EQ(lat, 9);
    raw.fdatum = &other;
    raw.getRaw(1, 50, lon, lat);
    // The callback works in radians and getRaw in degrees: 0.001 radians appears as about 0.0573
    // degrees.
    EXPECT_NEAR(lon, 1 + 0.001 * 180 / pi, 1e-12);
    EXPECT_NEAR(lat, 50 + 0.002 * 180 / pi, 1e-12);
    double lon84 = 0, lat84 = 0;
    raw.getWGS84(lon84, lat84, lon, lat);
    EXPECT_NEAR(lon84, 1, 1e-12);
    EXPECT_NEAR(lat84, 50, 1e-12);
}

}  // namespace
