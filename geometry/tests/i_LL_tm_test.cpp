/*
 * Exercises the transverse Mercator classes from three sides: forward results against known
 * coordinates, the inverse by projecting a lattice and converting it back, and setters by the
 * fields they change. The grids for UTM, Ireland and Australia are handled through the same getXY
 * and getLL as a plain Ttm whose axes, scale, origin and offsets are filled in by hand. Longitude
 * comes before latitude in these calls, in degrees, with the results written through references.
 * The last test needs the started services of its fixture, since it goes through a datum shift as
 * well as the projection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL_tm.h"

namespace {

// Minutes and seconds are added as they are, so the arguments have to be non-negative: dms(52, 39,
// 27.2531) is 52 + 0.65 + 0.00757, about 52.65757.
double dms(double d, double m, double s) { return d + m / 60 + s / 3600; }

// The National Grid projection on Airy 1830, as in the Ordnance Survey's worked example.
void setNationalGrid(Ttm& tm) {
    tm.init(6377563.396, 6356256.909);
    tm.F0 = 0.9996012717;
    tm.setRefLat(49);
    tm.setRefLong(-2);
    tm.e0 = 400000;
    tm.n0 = -100000;
}

// getLL(getXY(p)) over a lattice of longitudes around the central meridian and latitudes;
// the series is exact to 1e-9 degrees within 1.5 degrees of the meridian and loses about a
// millimetre by 3 degrees.
template <class Projection>
void expectRoundTrips(Projection& tm, double lon0, double halfWidth, double latFrom, double latTo, double tolerance,
                      const std::string& what) {
    // Keeps the larger of the longitude and latitude errors, in degrees, so one limit covers both.
    double worst = 0;
    // Eight steps give nine latitudes. The added 1e-9 keeps the last one when the summed steps
    // round slightly past latTo.
    for (double lat = latFrom; lat <= latTo + 1e-9; lat += (latTo - latFrom) / 8)
        for (double lon = lon0 - halfWidth; lon <= lon0 + halfWidth + 1e-9; lon += halfWidth / 4) {
            double x = 0, y = 0, rlon = 0, rlat = 0;
            tm.getXY(lon, lat, x, y);
            tm.getLL(rlon, rlat, x, y);
            worst = std::max({worst, std::abs(rlon - lon), std::abs(rlat - lat)});
        }
    EXPECT_LT(worst, tolerance) << what << " within " << halfWidth << " degrees";
}

// Runs the narrow band with the tight limit and then the wide band with a looser one. In latitude,
// 1e-9 degrees is about 0.1 mm on the ground and 1e-8 about 1 mm.
template <class Projection>
void expectRoundTrips(Projection& tm, double lon0, double latFrom, double latTo, const std::string& what) {
    expectRoundTrips(tm, lon0, 1.5, latFrom, latTo, 1e-9, what);
    expectRoundTrips(tm, lon0, 3, latFrom, latTo, 1e-8, what);
}

}  // namespace

TEST(Ttm, OrdnanceSurveyWorkedExample) {
    Ttm tm;
    setNationalGrid(tm);
    double x = 0, y = 0;
    tm.getXY(dms(1, 43, 4.5177), dms(52, 39, 27.2531), x, y);
    EXPECT_NEAR(x, 651409.903, 0.001);
    EXPECT_NEAR(y, 313177.270, 0.001);
    double lon = 0, lat = 0;
    tm.getLL(lon, lat, 651409.903, 313177.270);
    // A ten-thousandth of a second is about 3 mm of latitude. The inverse starts from coordinates
    // rounded to the millimetre, so a much tighter limit would test that rounding.
    EXPECT_NEAR(lon, dms(1, 43, 4.5177), 1e-4 / 3600);
    EXPECT_NEAR(lat, dms(52, 39, 27.2531), 1e-4 / 3600);
}

TEST(Ttm, FixedGridsAtTheirOrigins) {
    TuTM utm;
    TirishTM itm;
    Taus aus;
    struct Case {
        const char* what;
        Ttm* tm;
        double lon, lat, x, y;
    };
    // The zones must be set before the table is used, as its longitudes are their central
    // meridians: 6 * 30 - 183 = -3 and 6 * 54 - 183 = 141.
    utm.setZone(30);
    aus.setZone(54);
    const Case cases[] = {
        {"UTM zone 30", &utm, -3, 0, 500000, 0},
        {"Irish Transverse Mercator", &itm, -8, 53.5, 600000, 750000},
        {"Australian zone 54", &aus, 141, 0, 500000, 10000000},
    };
    for (const Case& c : cases) {
        double x = 0, y = 0;
        c.tm->getXY(c.lon, c.lat, x, y);
        EXPECT_NEAR(x, c.x, 1e-6) << c.what;
        EXPECT_NEAR(y, c.y, 1e-6) << c.what;
    }
    // The same equator point now gets northing 10000000 instead of 0, while its easting stays at
    // 500000.
    utm.setSouth(true);
    double x = 0, y = 0;
    utm.getXY(-3, 0, x, y);
    EXPECT_NEAR(y, 10000000, 1e-6);
    EXPECT_NEAR(x, 500000, 1e-6);
}

TEST(TuTM, ZoneSetsTheCentralMeridian) {
    TuTM utm;
    EXPECT_EQ(utm.RefLongitude(), -3) << "zone 30 at creation";
    utm.setZone(1);
    EXPECT_EQ(utm.RefLongitude(), -177);
    utm.setZone(60);
    EXPECT_EQ(utm.RefLongitude(), 177);
    double x = 0, y = 0;
    // One degree east of the meridian of zone 60, so the easting must exceed the false easting.
    utm.getXY(178, 10, x, y);
    EXPECT_GT(x, 500000);
    // A tolerance of 0 asks for exactly this value.
    EXPECT_NEAR(utm.scalefactor(), 0.9996, 0);
}

TEST(Taus, EditionResetsZoneAndEllipsoid) {
    Taus aus;
    EXPECT_TRUE(aus.is94());
    EXPECT_DOUBLE_EQ(aus.a, 6378137);
    aus.setZone(50);
    EXPECT_EQ(aus.RefLongitude(), 117);
    // Changing the edition drops zone 50 and returns to 54, so a caller has to choose the edition
    // first and the zone after it.
    aus.set94(false);
    EXPECT_EQ(aus.zone(), 54);
    EXPECT_EQ(aus.RefLongitude(), 141);
    EXPECT_DOUBLE_EQ(aus.a, 6378160);
    EXPECT_NEAR(aus.a / (aus.a - aus.b), 298.25, 1e-9);
}

TEST(Ttm, DatumGivesTheUnscaledEllipsoid) {
    Tdatum d;
    setEllipsoid(d.param, 6378388, 297);
    // The factor is set before the datum is handed over, to show that the axes arrive without it:
    // a stays 6378388 rather than 0.9996 times that.
    d.setfactor(0.9996);
    Ttm tm;
    tm.setDatum(&d);
    EXPECT_EQ(tm.datum(), &d);
    EXPECT_DOUBLE_EQ(tm.a, 6378388);
    EXPECT_DOUBLE_EQ(tm.b, d.param.b);
    EXPECT_DOUBLE_EQ(tm.n, (tm.a - tm.b) / (tm.a + tm.b));
}

TEST(Ttm, EveryVariantConvertsBack) {
    TuTM utm;
    utm.setZone(33);
    expectRoundTrips(utm, 15, -80, 84, "UTM north");
    utm.setSouth(true);
    expectRoundTrips(utm, 15, -80, 0, "UTM south");
    TirishTM itm;
    expectRoundTrips(itm, -8, 51, 56, "Irish Transverse Mercator");
    Taus aus;
    aus.set94(false);
    aus.setZone(55);
    expectRoundTrips(aus, 147, -44, -10, "Australian 1984");
    Ttm tm;
    setNationalGrid(tm);
    expectRoundTrips(tm, -2, 49, 61, "National Grid");
    // The reference latitude stays at 49 although the lattice now lies between 61 and 49 south.
    tm.southPositive = true;
    expectRoundTrips(tm, -2, -61, -49, "south positive");
}

TEST(Ttm, SouthPositiveGivesWestingAndSouthing) {
    Ttm tm;
    setNationalGrid(tm);
    // With both offsets at zero the coordinates are plain distances from the origin at 49, -2. One
    // degree west at 52 south must then give the same positive pair as one degree east at 52
    // north.
    tm.n0 = 0;
    tm.e0 = 0;
    double x = 0, y = 0, sx = 0, sy = 0;
    tm.getXY(-1, 52, x, y);  // east and north of the origin
    tm.southPositive = true;
    tm.getXY(-3, -52, sx, sy);  // as far west and south
    EXPECT_GT(x, 0);
    EXPECT_NEAR(sx, x, 1e-9);
    EXPECT_NEAR(sy, y, 1e-9);
}

TEST(Ttm, InverseStopsAfterTenArcEvaluations) {
    // so eccentric an ellipsoid that the arc never comes within the tolerance
    Ttm tm;
    tm.init(6378137, 637813.7);
    tm.F0 = 1;
    double lon = 0, lat = 0;
    tm.getLL(lon, lat, 1000, 5000000);
    EXPECT_TRUE(std::isfinite(lon));
    EXPECT_TRUE(std::isfinite(lat));
    // The remaining arc error is still above the tolerance, which shows that the iteration ended
    // by its count and not by converging. The result is finite but inexact.
    EXPECT_GT(std::abs(5000000 - tm.getM(lat * M_PI / 180)), Ttm::kArcTolerance);
}

TEST(Ttm, PowersByRepeatedMultiplication) {
    EXPECT_EQ(Ttm::rp(3, 1), 3);
    EXPECT_EQ(Ttm::rp(-2, 5), -32);
}

TEST_F(FoundationTest, IrishNationalGridFromEtrs) {
    startOs();
    TIrishHelmert irish;
    double x = 0, y = 0;
    // Calling the inner projection directly leaves out the datum shift, so the origin lands on its
    // false coordinates. The call on irish further down includes the shift.
    irish.tm.getXY(-8, 53.5, x, y);
    EXPECT_NEAR(x, 200000, 1e-6);
    EXPECT_NEAR(y, 250000, 1e-6);
    // the ETRS89 position of the grid origin lies some tens of metres from it
    irish.getXY(-8, 53.5, x, y);
    EXPECT_GT(std::hypot(x - 200000, y - 250000), 10);
    EXPECT_LT(std::hypot(x - 200000, y - 250000), 200);
    // each way starts at height 0, so the way back misses by up to about a millimetre
    double worst = 0;
    for (double lat = 51.5; lat <= 55.5; lat += 1)
        for (double lon = -10.5; lon <= -5.5; lon += 1) {
            double rlon = 0, rlat = 0;
            irish.getXY(lon, lat, x, y);
            irish.getLL(rlon, rlat, x, y);
            worst = std::max({worst, std::abs(rlon - lon), std::abs(rlat - lat)});
        }
    // 2e-8 degrees of latitude is about 2 mm.
    EXPECT_LT(worst, 2e-8);
}
