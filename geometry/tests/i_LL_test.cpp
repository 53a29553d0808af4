// The coordinate system object: codes, conversions, names, parameter records and zones.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/i_LL_stateplane.h"
#include "geometry/i_LL_tm.h"
#include "geometry/i_LL_world.h"
#include "geometry/tests/latlong_fixture.h"

namespace {

// Has to match a row of the datum table apart from case. findDatum answers an unknown name with
// WGS84, so a misspelling here would quietly leave the tests without a datum shift.
constexpr const char* kOsgbMean =
    "ORD SURV OF GREAT BRITAIN 36: MEAN FOR England, Isle of Man, Scotland, Shetland Islands, Wales";

// A record with no EPSG code, which is -1 because 0 counts as a code in names. The other fields
// keep the defaults of TProjParams until a test sets them.
TProjParams record(std::int32_t code) {
    TProjParams p;
    p.projection = code;
    p.epsgcode = -1;
    return p;
}

// The British grid with the datum shift of the mean for Great Britain raising what raise throws.
template <class Raise>
void britishGridWhoseShiftThrows(TlatLong& ll, Raise raise) {
    ll.setcode(100);
    TProjParams p = record(100);
    p.datumName = kOsgbMean;
    ll.setP(p);
    // Code 100 on this datum needs the shift for its conversions, so replacing it makes both
    // directions throw. The lambda holds a copy of raise because it runs after this function has
    // returned.
    ll.raw->shift = [raise](const Tdatum&, const Tdatum&, double&, double&) { raise(); };
}

}  // namespace

TEST_F(LatLongTest, NewSystemIsTheBritishGrid) {
    TlatLong ll;
    EXPECT_EQ(ll.projection(), 0);
    EXPECT_EQ(ll.epsgCode, -1);
    EXPECT_TRUE(ll.isUK());
    EXPECT_FALSE(ll.isLatLong());
    EXPECT_EQ(ll.FriendlyName(), "UK National Grid");
    EXPECT_NE(datumMan, nullptr);
    // The system refers to the shared datum manager and has no copy of its own, so a change to a
    // datum row is seen through both.
    EXPECT_EQ(ll.datums, datumMan);
    EXPECT_NE(ll.gridRef, nullptr);
    EXPECT_EQ(ll.datum(), "");
}

TEST_F(LatLongTest, BritishGridOutsideItsShiftsIsNotValid) {
    const struct {
        double x, y;  // National Grid metres
        // The three points that fail lie off different sides of the grid: west, north and east.
        bool valid;
    } cases[] = {{400000, 300000, true}, {-50000, 300000, false}, {400000, 1400000, false}, {750000, 100000, false}};
    // The same limits must hold whether the point goes through the grid's own shift or through the
    // seven parameters loaded for an EPSG code.
    for (const bool withEpsgShift : {false, true}) {
        TlatLong ll;
        if (withEpsgShift) {
            ll.epsgCode = 27700;
            ll.epsgShift.loadTowgs(6377563.396, 299.3249646, "446.448,-125.157,542.06,0.15,0.247,0.842,-20.489");
        }
        for (const auto& c : cases) {
            // Starting values that are neither zero nor a plausible answer show that a failed call
            // really writes zeros.
            double lon = 7, lat = 8;
            ll.getLL(lon, lat, c.x, c.y);
            EXPECT_EQ(ll.validLL, c.valid) << c.x << "," << c.y;
            if (c.valid) {
                EXPECT_NEAR(lat, 52.6, 0.1);
            } else {
                EXPECT_EQ(std::make_pair(lon, lat), std::make_pair(0.0, 0.0)) << c.x << "," << c.y;
            }
        }
    }
}

TEST_F(LatLongTest, CodesWithoutProjectionPassValuesThrough) {
    TlatLong ll;
    for (const std::int32_t code : {99, 63, 102, 999}) {
        ll.setcode(code);
        double x = 7, y = 8;
        // True means that nothing failed, not that something was converted: x and y still hold
        // what the caller put there.
        EXPECT_TRUE(ll.getXY(-1.5, 52.25, x, y));
        EXPECT_EQ(x, 7) << code;
        EXPECT_EQ(y, 8) << code;
        double lon = 3, lat = 4;
        ll.getLL(lon, lat, 100000, 200000);
        EXPECT_EQ(lon, 3) << code;
        EXPECT_EQ(lat, 4) << code;
        EXPECT_TRUE(ll.validLL);
    }
}

TEST_F(LatLongTest, WGS84LatLongCopiesAfterTheEpsgShift) {
    TlatLong ll;
    ll.setcode(101);
    EXPECT_TRUE(ll.isLatLong());
    double x = 0, y = 0;
    ll.getXY(-1.5, 52.25, x, y);
    // Compared exactly, because without an EPSG code the values are copied with no arithmetic on
    // them.
    EXPECT_EQ(x, -1.5);
    EXPECT_EQ(y, 52.25);

    ll.epsgCode = 1234;
    ll.epsgShift.loadTowgs(6377563.396, 299.3249646, "-446.448,125.157,-542.06,-0.15,-0.247,-0.842,-20.489");
    ASSERT_TRUE(ll.epsgShift.valid);
    double lon = -1.5, lat = 52.25;
    // The expected point comes from the shift alone, which works in place. getXY must equal it to
    // the last bit, since code 101 adds nothing after the shift.
    ll.epsgShift.reverseTransformDegrees(lon, lat);
    ll.getXY(-1.5, 52.25, x, y);
    EXPECT_EQ(x, lon);
    EXPECT_EQ(y, lat);
    EXPECT_GT(std::abs(x + 1.5), 1e-4);  // the shift moved the point

    double backLon = 0, backLat = 0;
    ll.getLL(backLon, backLat, x, y);
    // The shift drops the height between its two halves: centimetres.
    EXPECT_NEAR(backLon, -1.5, 1e-6);
    EXPECT_NEAR(backLat, 52.25, 1e-6);
}

TEST_F(LatLongTest, EpsgCodeZeroIsNamedButNotShifted) {
    TlatLong ll;
    ll.setcode(101);
    // Zero is the edge between the two uses of the code: the loaded shift is not applied, but the
    // name still gets its suffix. With -1 there is neither.
    ll.epsgCode = 0;
    ll.epsgShift.loadTowgs(6377563.396, 299.3249646, "375,-111,431");
    double x = 0, y = 0;
    ll.getXY(-1.5, 52.25, x, y);
    EXPECT_EQ(x, -1.5);
    EXPECT_EQ(y, 52.25);
    EXPECT_EQ(ll.getName(), "Lat/Long (WGS84) (EPSG:0)");
}

TEST_F(LatLongTest, SouthernUtmZone) {
    TlatLong ll;
    // Southern codes are 200 plus the zone, so 230 is zone 30.
    ll.setcode(230);
    EXPECT_EQ(ll.FriendlyName(), "UTM 30 South");
    TuTM expected;
    expected.setZone(30);
    expected.setSouth(true);
    double x = 0, y = 0, ex = 0, ey = 0;
    ll.getXY(-4, -33, x, y);
    expected.getXY(-4, -33, ex, ey);
    EXPECT_DOUBLE_EQ(x, ex);
    EXPECT_DOUBLE_EQ(y, ey);
    // Without the false northing, 33 degrees south would give about -3.65 million. Adding 10000000
    // brings it to about 6.35 million.
    EXPECT_GT(y, 6000000);  // false northing 10000000
    EXPECT_EQ(ll.utm->zone(), 30);
    EXPECT_TRUE(ll.utm->south());
}

TEST_F(LatLongTest, AustralianCodesSelectEditionAndZone) {
    struct Case {
        std::int32_t code;
        bool is94;
    };
    // Both codes lie 5 past the start of their range, 347 and 447, and both ranges start at zone
    // 47, so each gives zone 52.
    for (const Case c : {Case{352, false}, Case{452, true}}) {
        TlatLong ll;
        ll.setcode(c.code);
        Taus expected;
        expected.set94(c.is94);
        expected.setZone(52);
        double x = 0, y = 0, ex = 0, ey = 0;
        ll.getXY(130.5, -25, x, y);
        expected.getXY(130.5, -25, ex, ey);
        EXPECT_DOUBLE_EQ(x, ex) << c.code;
        EXPECT_DOUBLE_EQ(y, ey) << c.code;
        EXPECT_EQ(ll.aus->zone(), 52);
        EXPECT_EQ(ll.aus->is94(), c.is94);
    }
    // The two editions differ by their ellipsoids.
    TlatLong a, b;
    a.setcode(352);
    b.setcode(452);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    a.getXY(130.5, -25, x1, y1);
    b.getXY(130.5, -25, x2, y2);
    // The point and the zone are the same, so a gap of more than a metre can come only from the
    // edition. This fails if both codes end up on one ellipsoid.
    EXPECT_GT(std::hypot(x1 - x2, y1 - y2), 1);
}

TEST_F(LatLongTest, DisplayNames) {
    TlatLong ll;
    const std::vector<std::pair<std::int32_t, std::string>> names = {
        {0, "UK National Grid"},
        {31, "UTM 31"},
        {231, "UTM 31 South"},
        {61, "Transverse Mercator"},
        {62, "Lamberts Conic"},
        {64, "Mercator"},
        {65, "Orthographic"},
        {66, "Irish National Grid"},
        {67, "Irish Transverse Mercator"},
        {99, "Unspecified XY"},
        {100, "Lat/Long"},
        {101, "Lat/Long (WGS84)"},
        {352, "Australia  52 (ANG 1984)"},
        {452, "Australia  52 (ANG 1994)"},
        {544, "France  Zone 3"},
        {999, "Custom projection"},
        {3001, "Times"},
        {3004, "Peters (Gall) Equal Area"},
        {3007, "Azimuth Equal Area"},
        {3008, ""},
        {63, ""},
        {300, ""},
    };
    // The name depends on the code passed in, not on the current projection, so no setcode is
    // needed. An empty name does not mean that a code cannot convert: 3008 has none but does
    // convert.
    for (const auto& [code, name] : names) EXPECT_EQ(ll.getDisplayName(code), name) << code;
}

TEST_F(LatLongTest, PickerLists) {
    TlatLong ll;
    const std::vector<std::int32_t> custom = {1, 61, 62, 65, 3007, 64};
    ASSERT_EQ(ll.customProjection.count(), int(custom.size()));
    // The object stored beside each text is the projection code, which is how a picked item leads
    // back to setcode. UTM appears once here, standing for its zones by code 1.
    for (int i = 0; i < ll.customProjection.count(); ++i) EXPECT_EQ(ll.customProjection.object(i), custom[i]);
    EXPECT_EQ(ll.customProjection[0], "UTM");
    EXPECT_EQ(ll.customProjection[4], "Azimuth Equal Area");

    // The order matters as well as the content: five single codes, then the zone ranges, then 999.
    std::vector<std::int32_t> standard = {101, 99, 0, 66, 67};
    for (int c = 1; c <= 60; ++c) standard.push_back(c);
    for (int c = 201; c <= 260; ++c) standard.push_back(c);
    for (int c = 347; c <= 358; ++c) standard.push_back(c);
    for (int c = 447; c <= 458; ++c) standard.push_back(c);
    for (int c = 542; c <= 550; ++c) standard.push_back(c);
    standard.push_back(999);
    ASSERT_EQ(ll.standardProjections.count(), int(standard.size()));
    for (int i = 0; i < ll.standardProjections.count(); ++i) EXPECT_EQ(ll.standardProjections.object(i), standard[i]);
    EXPECT_EQ(ll.standardProjections[5], "UTM 1 WGS84");
    // Five single codes and 60 northern zones come first, so the southern zones start at 65 and
    // the Australian ones at 5 + 60 + 60 = 125.
    EXPECT_EQ(ll.standardProjections[65], "UTM 1 South WGS84");
    EXPECT_EQ(ll.standardProjections[125], "Australia  47 (ANG 1984)");
}

TEST_F(LatLongTest, GuessingLatLongBoxes) {
    struct Case {
        double minx, miny, maxx, maxy;
        bool ll, notLL;
    };
    // The two guesses are not opposites. Between 180 and 181 degrees of longitude both are false
    // and the caller has to decide, while a latitude of -90.5 already rules degrees out.
    const Case cases[] = {
        {-180, -90, 180, 90, true, false},
        {-180.5, 0, 0, 0, false, false},  // the band between 180 and 181 degrees
        {-181.5, 0, 0, 0, false, true},
        {0, 0, 180.5, 0, false, false},
        {0, -90.5, 0, 0, false, true},
        {400000, 100000, 500000, 200000, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TlatLong::ProbablyLL(c.minx, c.miny, c.maxx, c.maxy), c.ll) << c.minx << " " << c.maxx;
        EXPECT_EQ(TlatLong::ProbablyNotLL(c.minx, c.miny, c.maxx, c.maxy), c.notLL) << c.minx << " " << c.maxx;
    }
}

TEST_F(LatLongTest, GraticuleIntervals) {
    struct Case {
        double scale;
        std::int32_t interval, units;
    };
    // The pairs sit on both sides of each limit. Limits from 50000 up must be exceeded, so 50000
    // gives 5 and 50001 gives 10. Those from 25000 down need only be reached, so 25000 gives 5 and
    // 24999 gives 1.
    const Case cases[] = {
        {2000000, 5, 0}, {1000001, 5, 0}, {1000000, 1, 0}, {450001, 1, 0}, {450000, 30, 1}, {250000, 20, 1},
        {150000, 10, 1}, {50001, 10, 1},  {50000, 5, 1},   {25000, 5, 1},  {24999, 1, 1},   {8000, 1, 1},
        {7999, 30, 2},   {2000, 30, 2},   {1999, 10, 2},   {1000, 10, 2},  {999, 5, 2},     {200, 5, 2},
        {199, 1, 2},     {0, 1, 2},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a scale for which units is never set cannot pass on the
        // previous answer.
        std::int32_t units = -1;
        EXPECT_EQ(TlatLong::appropriateGrid(c.scale, units), c.interval) << c.scale;
        EXPECT_EQ(units, c.units) << c.scale;
    }
}

TEST_F(LatLongTest, ProjectionObjectsKeepTheirParameters) {
    TlatLong ll;
    TProjParams lambert = record(62);
    lambert.reflatitude = 46.5;
    lambert.reflongitude = 3;
    lambert.refeasting = 700000;
    lambert.refnorthing = 6600000;
    lambert.parallelSouth = 44;
    lambert.parallelNorth = 49;
    ll.setP(lambert);
    double x1 = 0, y1 = 0;
    ll.getXY(2.35, 48.85, x1, y1);
    // Going to another projection and back must find the conic as it was left: setcode selects a
    // projection object and does not reset its parameters.
    ll.setcode(61);
    ll.setcode(62);
    double x2 = 0, y2 = 0;
    ll.getXY(2.35, 48.85, x2, y2);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    const TProjParams& p = ll.getP();
    // The conic holds its angles in radians, so they come back with rounding. The false easting is
    // not converted and stays exact.
    EXPECT_NEAR(p.parallelSouth, 44, 1e-12);
    EXPECT_NEAR(p.parallelNorth, 49, 1e-12);
    EXPECT_NEAR(p.reflatitude, 46.5, 1e-12);
    EXPECT_EQ(p.refeasting, 700000);
}

// Every family of codes gives its points back.
TEST_F(LatLongTest, ConversionsRoundTrip) {
    struct Case {
        std::int32_t code;
        double lon, lat;
        double tolerance;  // degrees
    };
    // The tolerance follows the method: 0 for code 101, which only copies, and looser values for
    // codes whose inverse is less exact.
    const Case cases[] = {
        {0, -1.5, 52.25, 1e-8},   {31, 3.5, 45, 1e-8},     {230, -4, -33, 1e-8},  {66, -7.5, 53.3, 1e-7},
        {67, -7.5, 53.3, 1e-8},   {101, 12.5, -7.25, 0},   {352, 130.5, -25, 1e-8}, {452, 130.5, -25, 1e-8},
        {544, 2.5, 44.2, 1e-8},   {3008, 25, 40, 1e-6},
    };
    for (const Case& c : cases) {
        TlatLong ll;
        ll.setcode(c.code);
        double x = 0, y = 0, lon = 0, lat = 0;
        // A failed getXY would leave x and y at 0, and the way back would then test nothing, so
        // the test stops here.
        ASSERT_TRUE(ll.getXY(c.lon, c.lat, x, y));
        ll.getLL(lon, lat, x, y);
        EXPECT_NEAR(lon, c.lon, c.tolerance) << c.code;
        EXPECT_NEAR(lat, c.lat, c.tolerance) << c.code;
    }

    struct Params {
        std::int32_t code;
        double reflat, reflong, easting, northing, south, north, scaling;
        std::string datum;
        double lon, lat;
    };
    // These codes take their parameters from a record. The second conic lies south of the equator,
    // where parallelSouth is still the smaller number, -36 against -18.
    const Params records[] = {
        {61, 49, -2, 400000, -100000, 0, 0, 0.9996012717, kOsgbMean, -1.5, 52.25},
        {62, 46.5, 3, 700000, 6600000, 44, 49, 1, "", 2.35, 48.85},
        {62, -32, 135, 0, 0, -36, -18, 1, "GRS80: Global", 140, -30},
        {64, 0, 0, 1000, 2000, 0, 0, 1, "", 10, 50},
        {65, 50, 5, 0, 0, 0, 0, 1, "", 7, 48},
        {100, 0, 0, 0, 0, 0, 0, 1, kOsgbMean, -1.5, 52.25},  // Molodensky both ways
        {3007, 35, 10, 100, 200, 0, 0, 1, "", 20, 40},
    };
    for (const Params& r : records) {
        TlatLong ll;
        TProjParams p = record(r.code);
        p.reflatitude = r.reflat;
        p.reflongitude = r.reflong;
        p.refeasting = r.easting;
        p.refnorthing = r.northing;
        p.parallelSouth = r.south;
        p.parallelNorth = r.north;
        p.scaling = r.scaling;
        p.datumName = r.datum;
        ll.setP(p);
        EXPECT_EQ(ll.projection(), r.code);
        double x = 0, y = 0, lon = 0, lat = 0;
        ASSERT_TRUE(ll.getXY(r.lon, r.lat, x, y));
        ll.getLL(lon, lat, x, y);
        // Each Molodensky shift is computed at the point it starts from, so the shift back is not
        // an exact inverse. A millionth of a degree is about 0.1 m.
        const double tolerance = r.code == 100 ? 1e-6 : 1e-8;
        EXPECT_NEAR(lon, r.lon, tolerance) << r.code;
        EXPECT_NEAR(lat, r.lat, tolerance) << r.code;
    }
}

TEST_F(LatLongTest, LatLongOnAnotherDatum) {
    TlatLong ll;
    TProjParams p = record(100);
    p.datumName = kOsgbMean;
    ll.setP(p);
    double x = 0, y = 0;
    ll.getXY(-1.5, 52.25, x, y);
    // OSGB36 lies about 100 m east and 50 m north of WGS84 in central England.
    EXPECT_GT(x, -1.5 + 0.0005);
    EXPECT_NEAR(y, 52.25, 0.002);
    EXPECT_EQ(ll.getP().datumName, kOsgbMean);

    TlatLong wgs;
    wgs.setcode(100);
    wgs.getXY(-1.5, 52.25, x, y);
    // With no datum named, code 100 stays on WGS84 and copies the values exactly.
    EXPECT_EQ(x, -1.5);
    EXPECT_EQ(y, 52.25);
}

TEST_F(LatLongTest, ParameterRecordsRoundTrip) {
    TlatLong ll;
    TProjParams p = record(61);
    p.reflatitude = 49;
    p.reflongitude = -2;
    p.refeasting = 400000;
    p.refnorthing = -100000;
    p.scaling = 0.9996012717;
    // Written in lower case on purpose: the name is looked up without regard to case and comes
    // back in the spelling of the table.
    p.datumName = "ord surv of great britain 36: wales";
    ll.setP(p);
    const TProjParams& back = ll.getP();
    EXPECT_EQ(back.projection, 61);
    EXPECT_EQ(back.epsgcode, -1);
    EXPECT_EQ(back.reflatitude, 49);
    EXPECT_EQ(back.reflongitude, -2);
    EXPECT_EQ(back.refeasting, 400000);
    EXPECT_EQ(back.refnorthing, -100000);
    EXPECT_EQ(back.scaling, 0.9996012717);  // the record's scale factor is the one kept
    EXPECT_EQ(back.datumName, "ORD SURV OF GREAT BRITAIN 36: Wales");
    // The semi-major axis of the named datum has reached the projection, and it is not multiplied
    // by the scale factor.
    EXPECT_DOUBLE_EQ(ll.tm->a, 6377563.396);

    TProjParams g = record(3007);
    g.reflatitude = 35;
    g.reflongitude = 10;
    g.refeasting = 100;
    g.refnorthing = 200;
    ll.setP(g);
    const TProjParams& gb = ll.getP();
    EXPECT_EQ(gb.reflatitude, 35);
    EXPECT_EQ(gb.reflongitude, 10);
    EXPECT_EQ(gb.refeasting, 100);
    EXPECT_EQ(gb.refnorthing, 200);
}

TEST_F(LatLongTest, DatumLookup) {
    TlatLong ll;
    EXPECT_EQ(ll.findDatum(""), datumMan->wgs84);
    // An unknown name gives WGS84 and not null, so a caller cannot tell a misspelled datum from
    // WGS84 by the result.
    EXPECT_EQ(ll.findDatum("no such datum"), datumMan->wgs84);
    Tdatum* wales = ll.findDatum("ORD SURV OF GREAT BRITAIN 36: WALES");
    EXPECT_NE(wales, datumMan->wgs84);
    EXPECT_EQ(ll.datumName(wales), "ORD SURV OF GREAT BRITAIN 36: Wales");
    EXPECT_EQ(ll.datumName(datumMan->wgs84), "");

    // The ellipsoid by value, with its scale factor.
    Tdatum* byValue = ll.findDatum("epsg,6378388,297,0.9996");
    // An ellipsoid given by value lives in the coordinate system object, so it takes no row of the
    // shared table.
    EXPECT_EQ(byValue, &ll.epsgEllipsoid);
    EXPECT_DOUBLE_EQ(byValue->param.a, 6378388);
    EXPECT_DOUBLE_EQ(byValue->scalingfactor(), 0.9996);
    EXPECT_DOUBLE_EQ(byValue->scaled.a, 6378388 * 0.9996);
    EXPECT_EQ(ll.datumName(byValue), "epsg,6378388,297,0.9996");

    // An inline definition goes into the last row, scaled like the table's rows.
    Tdatum* last = datumMan->datum(datumMan->datums.count() - 1);
    // The factor is set before the lookup to show that loading a new definition keeps it and works
    // out the scaled axis again. The row belongs to the shared manager, so the change reaches
    // beyond this object.
    last->setfactor(0.9996);
    Tdatum* inline_ = ll.findDatum("mine=Airy 1830,0.119600,375,-111,431,573.604");
    EXPECT_EQ(inline_, last);
    // The axis is not in the text. It belongs to the named ellipsoid and is 573.604 short of the
    // 6378137 of WGS84.
    EXPECT_DOUBLE_EQ(inline_->param.a, 6377563.396);
    EXPECT_DOUBLE_EQ(inline_->param.dx, 375);
    EXPECT_DOUBLE_EQ(inline_->scaled.a, 6377563.396 * 0.9996);
}

TEST_F(LatLongTest, StatePlaneZones) {
    TlatLong ll;
    TstatePlane& sp = ll.getSP();
    EXPECT_EQ(&sp, &ll.getSP());
    // Selecting a zone is enough to change the projection: the system listens to its zone object
    // and takes the parameters over, with no setP.
    sp.setIndex(0);  // a transverse zone
    ASSERT_TRUE(sp.isTransverse);
    EXPECT_EQ(ll.projection(), 61);
    EXPECT_EQ(ll.tm->RefLongitude(), sp.reflong);
    EXPECT_EQ(ll.tm->RefLatitude(), sp.reflat);
    EXPECT_EQ(ll.tm->e0, sp.refeasting);
    EXPECT_EQ(ll.tm->scalefactor(), sp.scaling);

    int lambertRow = 0;
    while (lambertRow < sp.count() && sp.usList[lambertRow].find("=1,") == std::string::npos) ++lambertRow;
    // An index past the last row would select nothing and leave the transverse zone in place, so
    // the search must have found a row.
    ASSERT_LT(lambertRow, sp.count());
    sp.setIndex(lambertRow);
    EXPECT_EQ(ll.projection(), 62);
    // The zone gives its parallels in degrees and the conic keeps them in radians.
    EXPECT_NEAR(ll.lc->parallel1, sp.parallel1 * M_PI / 180, 1e-15);
    EXPECT_NEAR(ll.lc->parallel2, sp.parallel2 * M_PI / 180, 1e-15);
    EXPECT_EQ(ll.lc->refeasting, sp.refeasting);
    EXPECT_EQ(ll.lc->fdatum, datumMan->wgs84);  // the datum stays
    // A conic on its own datum: unit scale on a standard parallel.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const double lat = sp.parallel1, lon = sp.reflong;
    ll.getXY(lon, lat, x1, y1);
    ll.getXY(lon + 0.01, lat, x2, y2);
    // The length of 0.01 degrees along the parallel: the radius there is a cos(lat) / sqrt(1 - e2
    // sin2(lat)), with e2 = 0.00669438. The projected distance divided by it is the scale, which
    // must be 1 on a standard parallel.
    const double arc = 6378137 * std::cos(lat * M_PI / 180) * 0.01 * M_PI / 180 /
                       std::sqrt(1 - 0.00669438 * std::pow(std::sin(lat * M_PI / 180), 2));
    EXPECT_NEAR(std::hypot(x2 - x1, y2 - y1) / arc, 1, 1e-5);
}

TEST_F(LatLongTest, FailedProjectionIsReportedWithoutPartialResults) {
    TlatLong ll;
    britishGridWhoseShiftThrows(ll, [] { throw std::runtime_error("shift"); });
    double x = 11, y = 12;
    // getXY turns the exception into false and leaves x and y alone, so a caller must look at the
    // result before using them.
    EXPECT_FALSE(ll.getXY(-1.5, 52.25, x, y));
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    double lon = 0, lat = 0;
    // The way back has no result to report a failure with, so the exception reaches the caller.
    EXPECT_THROW(ll.getLL(lon, lat, 1, 2), std::runtime_error);
}

// A projection fails by a standard exception; anything else thrown is a fault, not a
// failed projection, and passes on.
TEST_F(LatLongTest, WhatIsNoStandardExceptionIsNoFailedProjection) {
    TlatLong ll;
    britishGridWhoseShiftThrows(ll, [] { throw 7; });
    double x = 11, y = 12;
    // An int does not derive from std::exception, so getXY does not turn it into false.
    EXPECT_THROW(ll.getXY(-1.5, 52.25, x, y), int);
}

TEST_F(LatLongTest, PointsAcrossTheDateLineProjectBesideTheirMeridian) {
    TlatLong ll;
    ll.setcode(60);  // central meridian 177 E
    TuTM zone;
    zone.setZone(60);
    double x = 0, y = 0, ex = 0, ey = 0;
    ll.getXY(-179, 50, x, y);
    // -179 is the same meridian as 181, four degrees east of 177. Without bringing the longitude
    // beside the central meridian, the difference would be -356 degrees.
    zone.getXY(181, 50, ex, ey);
    EXPECT_DOUBLE_EQ(x, ex);
    EXPECT_DOUBLE_EQ(y, ey);
    EXPECT_NEAR(x, 500000 + 4 * 71700, 1000);  // four degrees east at 50 N

    TProjParams p = record(62);
    p.reflongitude = 180;
    p.reflatitude = -44;
    p.parallelSouth = -45;
    p.parallelNorth = -43;
    ll.setP(p);
    double west = 0, east = 0;
    ll.getXY(179.5, -44, west, y);
    ll.getXY(-179.5, -44, east, y);
    // The points lie half a degree to either side of the 180 degree meridian, so their eastings
    // mirror each other. They do so about 0 because the record sets no false easting.
    EXPECT_NEAR(west, -east, 1e-6);
    double lon = 0, lat = 0;
    ll.getLL(lon, lat, east, y);
    // The longitude comes back beside the reference meridian as 180.5 and is not wrapped to
    // -179.5, so callers can receive values above 180.
    EXPECT_NEAR(lon, 180.5, 1e-8);
}
