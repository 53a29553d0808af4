/*
 * Checks the datum table and the shifts between datums, comparing loaded rows with known ellipsoid
 * values and shifted positions with a geocentric calculation. A table fills itself on
 * construction, first with the built-in rows and then from custom files in the config folder, so
 * tests find rows by name or by fixed index. Definition text becomes parameters, parameters become
 * scaled axes, and the shift functions change longitude and latitude in place. Functions with
 * "degrees" in their name take degrees; the other shifts and the geocentric conversions take
 * radians.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL_datum.h"

namespace {

// A row is text of the form "name=definition". One without "=" comes back whole, because find then
// gives npos as the length.
std::string rowName(const Tdatums& table, int row) { return table.datums[row].substr(0, table.datums[row].find('=')); }

// Scans in table order, so the first of several equal names wins; -1 means that no row has the
// name.
int rowOf(const Tdatums& table, const std::string& name) {
    for (int i = 0; i < table.datums.count(); ++i)
        if (rowName(table, i) == name) return i;
    return -1;
}

// An unknown name is reported as a failure, and row 0 then stands in for it, so that the reference
// stays valid and the test can go on.
const TdatumParam& paramOf(const Tdatums& table, const std::string& name) {
    const int row = rowOf(table, name);
    EXPECT_GE(row, 0) << name;
    return table.datum(row < 0 ? 0 : row)->param;
}

// Equal axes would divide by zero, which is why the sphere in the setDefault test is checked
// through b and e2 instead.
double inverseFlattening(const TdatumParam& p) { return p.a / (p.a - p.b); }

}  // namespace

TEST(Tdatums, BuiltInTableStartsWithTheGlobalRows) {
    const Tdatums table;
    // Stops the test on a wrong count, since fixed indexes up to 227 are read below.
    ASSERT_EQ(table.datums.count(), 228);
    EXPECT_EQ(table.ellipsoids.count(), 27);
    const char* globals[] = {"WGS84: Global", "WGS72: Global", "WGS66: Global",
                             "WGS60: Global", "GRS80: Global", "GRS67: Global"};
    // The 0 of GRS80 means a row without a MapInfo number; the next test counts such rows as not
    // numbered.
    const int codes[] = {104, 103, 102, 101, 0, 32};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rowName(table, i), globals[i]);
        EXPECT_EQ(table.datum(i)->mifcode, codes[i]) << globals[i];
    }
    EXPECT_EQ(table.wgs84, table.datum(0));
    EXPECT_EQ(rowName(table, 6), "ADINDAN: Burkina Faso");
    EXPECT_EQ(rowName(table, 227), "ZANDERIJ: Suriname");
    EXPECT_EQ(table.datums[7].find('('), std::string::npos) << "MapInfo prefix left on " << table.datums[7];
    EXPECT_DOUBLE_EQ(table.datum(0)->scalingfactor(), 0.9996);
}

TEST(Tdatums, MapInfoNumbersResolveToTheFirstRowInTableOrder) {
    const Tdatums table;
    int numbered = 0, first43 = -1;
    for (int i = 0; i < table.datums.count(); ++i) {
        if (table.datum(i)->mifcode != 0) ++numbered;
        if (table.datum(i)->mifcode == 43 && first43 < 0) first43 = i;
    }
    EXPECT_EQ(numbered, 103);
    ASSERT_GE(first43, 0);
    EXPECT_EQ(rowName(table, first43), "ISTS 073 ASTRO 1969: Diego Garcia");
    // A second row carries 43 too, so a search by number depends on table order: moving either row
    // could change the datum that is found.
    EXPECT_EQ(table.datum(rowOf(table, "JOHNSTON ISLAND 1961: Johnston Island"))->mifcode, 43);
}

TEST(Tdatums, TellingRowsCarryTheirEllipsoidAndShift) {
    const Tdatums table;
    struct Row {
        const char* name;
        double a, invf, df, dx, dy, dz, da;
        // -1 is this test's own mark and not a MapInfo number, while 0 is a real expectation.
        int mif;
    };
    // df and da are WGS84 minus the local ellipsoid. For Airy, da = 6378137 - 6377563.396 =
    // 573.604, and df = 1/298.257223563 - 1/299.3249646, about 0.1196e-4.
    const Row rows[] = {
        {"GRS80: Global", 6378137, 298.257222101, 0, 0, 0, 0, 0, 0},
        {"ORD SURV OF GREAT BRITAIN 36: Wales", 6377563.396, 299.3249646, 0.119600e-4, 0, 0, 0, 0, -1},
        {"ORD SURV OF GREAT BRITAIN 36: MEAN FOR England, Isle of Man, Scotland, Shetland Islands, Wales",
         6377563.396, 299.3249646, 0.119600e-4, 375, -111, 431, 573.604, 79},
        {"ADINDAN: MEAN FOR Ethiopia, Sudan", 6378249.145, 293.465, -0.547507e-4, -166, -15, 204, -112.145, 1},
        {"IRELAND 1965: Ireland", 6377340.189, 299.3249646, 0.119600e-4, 506, -122, 611, 796.811, 42},
        {"NTF: France", 6378249.2, 293.4660213, -0.547507e-4, -168, -60, 320, -112.2, 0},
        {"KOREAN GEODETIC SYSTEM 1995: South Korea", 6378137, 298.257223563, 0, 0, 0, 0, 0, -1},
        {"INDIAN: India, Nepal", 6377301.243, 300.8017, 0, 0, 0, 0, 0, -1},
    };
    for (const Row& r : rows) {
        const int row = rowOf(table, r.name);
        ASSERT_GE(row, 0) << r.name;
        const TdatumParam& p = table.datum(row)->param;
        EXPECT_DOUBLE_EQ(p.a, r.a) << r.name;
        EXPECT_NEAR(inverseFlattening(p), r.invf, 1e-6) << r.name;
        EXPECT_DOUBLE_EQ(p.e2, (p.a * p.a - p.b * p.b) / (p.a * p.a)) << r.name;
        EXPECT_DOUBLE_EQ(p.n, (p.a - p.b) / (p.a + p.b)) << r.name;
        EXPECT_EQ(p.transform, 0) << r.name;
        if (r.mif < 0) continue;  // only the ellipsoid is checked
        EXPECT_DOUBLE_EQ(p.df, r.df) << r.name;
        EXPECT_DOUBLE_EQ(p.dx, r.dx) << r.name;
        EXPECT_DOUBLE_EQ(p.dy, r.dy) << r.name;
        EXPECT_DOUBLE_EQ(p.dz, r.dz) << r.name;
        EXPECT_DOUBLE_EQ(p.da, r.da) << r.name;
        EXPECT_EQ(table.datum(row)->mifcode, r.mif) << r.name;
    }
}

TEST(Tdatums, TenValueRowWithNegativeScaleShiftsWithThreeParameters) {
    const Tdatums table;
    // The scale difference of -0.191 is stored, but since it is not positive the row stays on the
    // three-parameter shift and its rotations read 0.
    const TdatumParam& p = paramOf(table, "AUSTRALIAN GEODETIC DATUM: Australia");
    EXPECT_EQ(p.transform, 0);
    EXPECT_DOUBLE_EQ(p.dx, -117.783);
    EXPECT_DOUBLE_EQ(p.ppm, -0.191);
    EXPECT_EQ(p.rx, 0);
    EXPECT_EQ(p.rz, 0);
}

TEST(Tdatums, LoaddatumReadsTheDefinition) {
    const Tdatums table;
    struct Case {
        const char* def;
        double a, dx, da, ppm, rx, rz;
        int transform;
    };
    // loaddatum turns arc-seconds into radians with the rounded divisor 206265, so 206265 gives
    // exactly 1 and -412530 gives -2. loadTowgs is tested further down against pi/180 itself, so
    // the two readers do not share this constant.
    const Case cases[] = {
        // seven parameters when the scale difference is positive; rotations from arc-seconds
        {"airy 1830,0.1196,1,2,3,4,2.5,206265,0,-412530", 6377563.396, 1, 4, 2.5, 1, -2, 1},
        // a scale difference of 0 ignores the rotations
        {"Airy 1830,0.1196,1,2,3,4,0,10,10,10", 6377563.396, 1, 4, 0, 7, 7, 0},
        // an unknown ellipsoid keeps the axes; a bad shift value stops reading
        {"Nowhere,0.1196,1,x,3,4", 99, 1, 8, 7, 7, 7, 5},
    };
    for (const Case& c : cases) {
        TdatumParam p;
        // Start values that the definitions do not supply, so a field that loaddatum leaves alone
        // shows up as 99, 8, 7 or 5.
        p.a = 99, p.dx = 8, p.da = 8, p.ppm = 7, p.rx = 7, p.rz = 7, p.transform = 5;
        table.loaddatum(p, c.def);
        EXPECT_DOUBLE_EQ(p.a, c.a) << c.def;
        EXPECT_DOUBLE_EQ(p.da, c.da) << c.def;
        EXPECT_DOUBLE_EQ(p.ppm, c.ppm) << c.def;
        EXPECT_DOUBLE_EQ(p.rx, c.rx) << c.def;
        EXPECT_DOUBLE_EQ(p.rz, c.rz) << c.def;
        EXPECT_EQ(p.transform, c.transform) << c.def;
    }
}

TEST(Tdatum, SetfactorScalesTheAxesOnlyForANewFactor) {
    const Tdatums table;
    Tdatum& d = *table.datum(rowOf(table, "ORD SURV OF GREAT BRITAIN 36: Wales"));
    EXPECT_DOUBLE_EQ(d.scaled.a, d.param.a * 0.9996);
    EXPECT_DOUBLE_EQ(d.scaled.b, d.param.b * 0.9996);
    // e2 is a ratio of the axes, so the factor cancels out apart from rounding.
    EXPECT_NEAR(d.scaled.e2, d.param.e2, 1e-15);
    // Changing the axis behind the datum's back shows whether setfactor recomputes: the same
    // factor leaves the old scaled axis, and the new factor 2 gives 2 * 1 = 2.
    d.param.a = 1;
    d.setfactor(0.9996);
    EXPECT_DOUBLE_EQ(d.scaled.a, 6377563.396 * 0.9996) << "the current factor recomputed";
    d.setfactor(2);
    EXPECT_DOUBLE_EQ(d.scaled.a, 2);
}

TEST(Tdatums, SetDefaultGivesTheEllipsoidAndFactorOne) {
    Tdatums table;
    table.setDefault(6378388, 297);
    // setfactor does nothing for an unchanged factor, so setDefault cannot rely on it alone to
    // refresh the scaled axes.
    table.setDefault(6378137, 298.257222101);  // the factor is already 1: scaled still follows
    // The reference is read again after the third setDefault, which therefore has to update this
    // same record in place.
    const Tdatum& d = *table.defaultDatum();
    EXPECT_DOUBLE_EQ(d.scalingfactor(), 1);
    EXPECT_DOUBLE_EQ(d.param.a, 6378137);
    EXPECT_NEAR(inverseFlattening(d.param), 298.257222101, 1e-6);
    EXPECT_DOUBLE_EQ(d.scaled.a, 6378137);
    EXPECT_DOUBLE_EQ(d.scaled.b, d.param.b);
    EXPECT_EQ(d.param.dx, 0);
    table.setDefault(6370000, 0);  // inverse flattening 0 is a sphere
    EXPECT_DOUBLE_EQ(d.param.b, 6370000);
    EXPECT_EQ(d.param.e2, 0);
}

TEST(Tdatums, MolodenskyShiftAgreesWithTheGeocentricTranslation) {
    const Tdatums table;
    const Tdatum* osgb =
        table.datum(rowOf(table, "ORD SURV OF GREAT BRITAIN 36: MEAN FOR England, Isle of Man, Scotland, Shetland Islands, Wales"));
    double lon = -2, lat = 53;
    table.transformdegrees(osgb, table.wgs84, lon, lat);
    // the same shift done exactly: geocentric on Airy, translated, back on WGS84
    double x, y, z, elon, elat, h;
    // The height is 0, and the translation below uses the row's own dx, dy and dz: 375, -111 and
    // 431.
    TtoWGS84::GeoToXYZ(osgb->param, -2 * M_PI / 180, 53 * M_PI / 180, 0, x, y, z);
    TtoWGS84::XYZtoGeo(table.wgs84->param, x + 375, y - 111, z + 431, elon, elat, h);
    // The Molodensky formulas are an approximation; 1e-5 degrees of latitude is about a metre on
    // the ground.
    EXPECT_NEAR(lon, elon * 180 / M_PI, 1e-5);
    EXPECT_NEAR(lat, elat * 180 / M_PI, 1e-5);
    EXPECT_GT(std::abs(lon + 2), 1e-3) << "no shift applied";
}

TEST(Tdatums, ShiftToTheSameDatumReturnsCloseToTheInput) {
    const Tdatums table;
    const Tdatum* ireland = table.datum(rowOf(table, "IRELAND 1965: Ireland"));
    double lon = -8, lat = 53.5, h = 0;
    lon *= M_PI / 180, lat *= M_PI / 180;
    // Equal datums are not short-cut here: the position goes to WGS84 and back, which leaves a
    // tiny difference. WGS84 to itself, below, must return the input exactly.
    table.transform(ireland, ireland, lon, lat, h);
    EXPECT_NEAR(lon * 180 / M_PI, -8, 1e-6);
    EXPECT_NEAR(lat * 180 / M_PI, 53.5, 1e-6);
    EXPECT_NE(lat * 180 / M_PI, 53.5) << "forward and reverse are not exact inverses";
    double wlon = 10, wlat = 20;
    table.transformdegrees(table.wgs84, table.wgs84, wlon, wlat);
    EXPECT_EQ(wlon, 10);
    EXPECT_EQ(wlat, 20);
}

TEST_F(FoundationTest, CustomRowsFollowTheBuiltInOnes) {
    // The config folder comes from os, and both files must exist before the table is constructed,
    // because that is when they are read.
    startOs();
    writeFileBytes(os->configdir() + "custom ellipsoids.txt", "Own Ellipsoid=6378388,297\n");
    writeFileBytes(os->configdir() + "custom datums.txt",
                   "(7)MY DATUM: Here=Own Ellipsoid,0,10,20,30,0,1.5,1,2,3\nLOST: There=No Such,0,1,2,3,0\n");
    const Tdatums table;
    ASSERT_EQ(table.datums.count(), 230);
    ASSERT_EQ(table.ellipsoids.count(), 28);
    EXPECT_EQ(rowName(table, 228), "(7)MY DATUM: Here");
    const Tdatum& mine = *table.datum(228);
    // Custom rows keep a "(7)" prefix as part of the name, and it gives them no MapInfo number.
    EXPECT_EQ(mine.mifcode, 0);
    EXPECT_DOUBLE_EQ(mine.param.a, 6378388);
    // The scale difference of 1.5 is positive, so the row shifts with seven parameters.
    EXPECT_EQ(mine.param.transform, 1);
    // an unknown ellipsoid leaves the row on the WGS84 ellipsoid
    EXPECT_DOUBLE_EQ(table.datum(229)->param.a, 6378137);
    EXPECT_DOUBLE_EQ(table.datum(229)->param.b, table.wgs84->param.b);
    // seven-parameter row: forward then reverse comes back within the first-order error
    double lon = 5, lat = 45;
    table.transformdegrees(&mine, table.wgs84, lon, lat);
    // Without this check a shift that did nothing would pass the return test below.
    EXPECT_GT(std::abs(lat - 45), 1e-5);
    table.transformdegrees(table.wgs84, &mine, lon, lat);
    EXPECT_NEAR(lon, 5, 1e-7);
    EXPECT_NEAR(lat, 45, 1e-7);
}

TEST(TtoWGS84, ThreeSixAndSevenNumbers) {
    struct Case {
        const char* def;
        bool valid, param3;
    };
    const Case cases[] = {{"1,2,3", true, true},        {"1,2,3,4,5,6", false, false},
                          {"1,2,3,4,5,6,7", true, false}, {"", false, true},
                          {"1,2", false, false},          {"1,2,x,4,5,6,7", false, false}};
    for (const Case& c : cases) {
        TtoWGS84 w;
        w.loadTowgs(6377563.396, 299.3249646, c.def);
        EXPECT_EQ(w.valid, c.valid) << c.def;
        // param3 has no expected value when the text was refused, so that column counts for valid
        // rows only.
        if (c.valid) {
            EXPECT_EQ(w.param3, c.param3) << c.def;
        }
    }
    TtoWGS84 w;
    // 3600 arc-seconds are one degree, hence pi/180 in radians.
    w.loadTowgs(6377563.396, 299.3249646, "1,2,3,3600,0,-3600,7");
    EXPECT_NEAR(w.p.rx, M_PI / 180, 1e-15);
    EXPECT_NEAR(w.p.rz, -M_PI / 180, 1e-15);
    EXPECT_DOUBLE_EQ(w.p.ppm, 7);
}

TEST(TtoWGS84, ThreeParameterShiftTranslatesAndReverses) {
    TtoWGS84 w;
    // Set before loading, because the sign is already turned in the stored values: 87 becomes -87.
    w.negativeParams = true;
    w.loadTowgs(6378388, 297, "87,98,121");
    EXPECT_DOUBLE_EQ(w.p.dx, -87);
    double lon = 2, lat = 48;
    w.transformDegrees(lon, lat);
    double x, y, z, elon, elat, h;
    TtoWGS84::GeoToXYZ(w.p, 2 * M_PI / 180, 48 * M_PI / 180, 0, x, y, z);
    TtoWGS84::XYZtoGeo(w.wgs84, x - 87, y - 98, z - 121, elon, elat, h);
    // This shift goes the geocentric way itself, so it agrees far more closely than the Molodensky
    // one.
    EXPECT_NEAR(lon, elon * 180 / M_PI, 1e-12);
    EXPECT_NEAR(lat, elat * 180 / M_PI, 1e-12);
    // each direction starts at height 0, so the way back misses by about a millimetre
    w.reverseTransformDegrees(lon, lat);
    EXPECT_NEAR(lon, 2, 1e-7);
    EXPECT_NEAR(lat, 48, 1e-7);
}

TEST(TtoWGS84, InvalidShiftPassesPositionsThrough) {
    TtoWGS84 w;
    w.loadTowgs(6378388, 297, "87,98,121");
    // Loading an empty text over a good one must clear valid, or the earlier shift would still be
    // applied.
    w.loadTowgs(6378388, 297, "");
    double lon = 2, lat = 48;
    w.transformDegrees(lon, lat);
    w.reverseTransformDegrees(lon, lat);
    EXPECT_EQ(lon, 2);
    EXPECT_EQ(lat, 48);
}

TEST(TtoWGS84, GeocentricRoundTrip) {
    TtoWGS84 w;
    const double lon = -1.2, lat = 0.9, h = 120;
    double x, y, z, rlon, rlat, rh;
    TtoWGS84::GeoToXYZ(w.wgs84, lon, lat, h, x, y, z);
    TtoWGS84::XYZtoGeo(w.wgs84, x, y, z, rlon, rlat, rh);
    EXPECT_NEAR(rlon, lon, 1e-14);
    // The angles are radians: 1e-11 is less than a tenth of a millimetre on the ground, while the
    // height is held to a millimetre.
    EXPECT_NEAR(rlat, lat, 1e-11);
    EXPECT_NEAR(rh, h, 1e-3);
}
