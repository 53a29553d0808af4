#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/i_LL_definition.h"

namespace {

// Records what the keys of a definition set, as text.
class TrecordingTarget : public TdefTarget {
public:
    explicit TrecordingTarget(std::int32_t code) : fcode(code) {}
    std::int32_t code() const override { return fcode; }
    void setcode(std::int32_t code) override {
        fcode = code;
        log += "code " + std::to_string(code) + ";";
    }
    void setNumber(TdefKey key, double value) override {
        log += std::to_string(static_cast<int>(key)) + "=" + definitionNumber(value) + ";";
    }
    void setDatum(const std::string& name) override { log += "datum " + name + ";"; }
    void setSouthPositive(bool value) override { log += std::string("south positive ") + (value ? "yes" : "no") + ";"; }

    std::int32_t fcode;
    std::string log;
};

std::string keyText(TdefKey key) { return std::to_string(static_cast<int>(key)); }

}  // namespace

TEST(definitionText, EveryWrittenFormOfBothDialects) {
    TdefValues v;
    v.reflatitude = 49, v.reflongitude = -2, v.refeasting = 400000, v.refnorthing = -100000;
    v.parallelSouth = 45.5, v.parallelNorth = 50.25, v.scaling = 0.9996012717;
    v.datumName = "ORD SURV OF GREAT BRITAIN 36: England";
    TdefValues wgs84 = v;
    wgs84.datumName.clear();
    wgs84.southPositive = true;
    const std::string origin = ",lat=49,long=-2,easting=400000,northing=-100000";
    const std::string osgb = ",datum=\"ORD SURV OF GREAT BRITAIN 36: England\"";
    struct Case {
        std::int32_t code;
        const TdefValues& values;
        std::string object, record;
    };
    const Case cases[] = {
        {-1, v, "", "none"},
        {0, v, "UK National Grid", "UK National Grid"},
        {31, v, "UTM,zone=N31", "UTM,zone=N31" + osgb},
        {1, wgs84, "UTM,zone=N1", "UTM,zone=N1,datum=\"\""},
        {260, wgs84, "UTM,zone=S60", "UTM,zone=S60,datum=\"\""},
        {61, v, "Transverse Mercator" + origin + ",scaling=0.9996012717" + osgb,
         "Transverse Mercator" + origin + ",scaling=0.9996012717" + osgb},
        {61, wgs84, "Transverse Mercator" + origin + ",scaling=0.9996012717",
         "Transverse Mercator" + origin + ",scaling=0.9996012717,datum=\"\",south positive=yes"},
        {62, v, "Lamberts Conic" + origin + ",south=45.5,north=50.25" + osgb,
         "Lamberts Conic" + origin + ",south=45.5,north=50.25" + osgb},
        {64, v, "Mercator,easting=400000,northing=-100000" + osgb, "Mercator,easting=400000,northing=-100000" + osgb},
        {65, wgs84, "Orthographic" + origin, "Orthographic" + origin + ",datum=\"\""},
        {66, v, "Irish National Grid", "Irish National Grid"},
        {67, v, "Irish Transverse Mercator", "Irish Transverse Mercator"},
        {99, v, "Unspecified XY", "Unspecified XY"},
        {100, v, "Lat/Long" + osgb, "Lat/Long" + osgb},
        {100, wgs84, "Lat/Long", "Lat/Long,datum=\"\""},
        {101, v, "Lat/Long (WGS84)", "Lat/Long (WGS84)"},
        {347, v, "Australian National Grid (1984),zone=47", "Australian National Grid (1984),zone=47"},
        {458, v, "Australian National Grid (1994),zone=58", "Australian National Grid (1994),zone=58"},
        {544, v, "French Conic,zone=44", "French conic,zone=44"},
        {999, v, "Custom projection", "Custom projection"},
        {3007, v, "Azimuth Equal Area" + origin, "Azimuth Equal Area" + origin},
        {3001, v, "", ""},
        {63, v, "", ""},
        {200, v, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(definitionText(c.code, c.values, TdefDialect::object), c.object) << c.code;
        EXPECT_EQ(definitionText(c.code, c.values, TdefDialect::record), c.record) << c.code;
    }
}

TEST(definitionNumber, PointAndAtMostTenDecimals) {
    EXPECT_EQ(definitionNumber(0.99960127171234), "0.9996012717");
    EXPECT_EQ(definitionNumber(-100000), "-100000");
    EXPECT_EQ(definitionNumber(1.5), "1.5");
    EXPECT_EQ(definitionNumber(49.00000000000001), "49");
}

TEST(definitionCode, NamesOfBothDialects) {
    struct Case {
        const char* item;
        std::int32_t object, record;  // 7777: names nothing
    };
    const Case cases[] = {
        {"none", 7777, -1},
        {"uk national grid", 0, 0},
        {"irish national grid", 66, 66},
        {"irish transverse mercator", 67, 67},
        {"australian national grid (1984)", 300, 300},
        {"australian national grid (1994)", 400, 400},
        {"french conic", 500, 500},
        {"utm", 1, 1},
        {"transverse mercator", 61, 61},
        {"lamberts conic", 62, 62},
        {"mercator", 64, 64},
        {"lat/long (wgs84)", 101, 101},
        {"wgs84", 7777, 101},
        {"lat/long", 100, 100},
        {"azimuth equal area", 3007, 3007},
        {"orthographic", 65, 65},
        {"unspecified xy", 99, 99},
        {"type=latlong", 101, 7777},
        {"custom projection", 7777, 7777},
        {"UTM", 7777, 7777},  // callers lower-case the text first
        {"", 7777, 7777},
    };
    for (const Case& c : cases) {
        std::int32_t code = 7777;
        EXPECT_EQ(definitionCode(c.item, TdefDialect::object, code), c.object != 7777) << c.item;
        EXPECT_EQ(code, c.object) << c.item;
        code = 7777;
        EXPECT_EQ(definitionCode(c.item, TdefDialect::record, code), c.record != 7777) << c.item;
        EXPECT_EQ(code, c.record) << c.item;
    }
}

TEST(definitionZone, HemisphereAndZoneWithinTheFamily) {
    struct Case {
        std::int32_t code;
        const char* value;
        std::int32_t result;  // 0: no zone
    };
    const Case cases[] = {
        {1, "s31", 231}, {1, "n31", 31},  {1, "x60", 60},  {1, "s1", 201},   {1, "31", 1},   // "3" is the hemisphere
        {1, "n0", 0},    {1, "n61", 0},   {1, "s", 0},     {1, "", 0},       {1, "nx", 0},  {1, "n3.5", 0},
        {300, "52", 352}, {400, "47", 447}, {400, "58", 458}, {400, "46", 0}, {400, "59", 0},
        {500, "42", 542}, {500, "50", 550}, {500, "1", 0},  {61, "31", 0},
    };
    for (const Case& c : cases) {
        std::int32_t code = -5;
        EXPECT_EQ(definitionZone(c.code, c.value, code), c.result != 0) << c.code << " " << c.value;
        EXPECT_EQ(code, c.result != 0 ? c.result : -5) << c.code << " " << c.value;
    }
}

TEST(readDefinitionKeys, KeysOfTheCodeInForceOnly) {
    struct Case {
        std::int32_t code;
        TdefDialect dialect;
        const char* items;
        std::string log;
    };
    const std::string lat = keyText(TdefKey::lat), lon = keyText(TdefKey::lon), e = keyText(TdefKey::easting);
    const std::string n = keyText(TdefKey::northing), k = keyText(TdefKey::scaling);
    const std::string s = keyText(TdefKey::south), nn = keyText(TdefKey::north);
    const Case cases[] = {
        {61, TdefDialect::object, "lat=49,long=-2,easting=400000,northing=-100000,scaling=0.9996",
         lat + "=49;" + lon + "=-2;" + e + "=400000;" + n + "=-100000;" + k + "=0.9996;"},
        // quotes hold commas and are removed; blanks around keys and values go
        {61, TdefDialect::object, " datum=\"a, b\" , south positive = yes,south positive=1",
         "datum a, b;south positive yes;south positive no;"},
        {62, TdefDialect::object, "south=45,north=50,scaling=2,type=x", s + "=45;" + nn + "=50;"},
        {64, TdefDialect::object, "lat=1,easting=2,northing=3,datum=x", e + "=2;" + n + "=3;datum x;"},
        {65, TdefDialect::object, "lat=1,long=2,datum=x", lat + "=1;" + lon + "=2;"},
        {3007, TdefDialect::object, "lat=1,long=2,easting=3,northing=4,datum=x",
         lat + "=1;" + lon + "=2;" + e + "=3;" + n + "=4;"},
        {100, TdefDialect::object, "datum=x,lat=1", "datum x;"},
        // after the zone the keys are read against the zone's code, which lists none
        {1, TdefDialect::object, "zone=s31,datum=x", "code 231;"},
        {1, TdefDialect::record, "datum=x,zone=n31,datum=y", "datum x;code 31;"},
        {1, TdefDialect::object, "datum=x,zone=n99,zone=n2", "code 2;"},
        {400, TdefDialect::object, "zone=52", "code 452;"},
        // a number that does not read is skipped, as is an item without "="
        {61, TdefDialect::object, "lat=abc,long,easting=5", e + "=5;"},
        {99, TdefDialect::object, "lat=1,datum=x,zone=3", ""},
    };
    for (const Case& c : cases) {
        TrecordingTarget target(c.code);
        readDefinitionKeys(c.items, c.dialect, target);
        EXPECT_EQ(target.log, c.log) << c.items;
    }
}

TEST(readMifClause, PrefixTypeDatumAndItems) {
    const TmifClause utm = readMifClause("  CoordSys Earth Projection 8, 104, \"m\", 3, 0, 0.9996, 500000, 0 ");
    EXPECT_FALSE(utm.nonEarth);
    EXPECT_EQ(utm.type, 8);
    EXPECT_EQ(utm.datumNumber, 104);
    EXPECT_EQ(utm.rest, (std::vector<std::string>{"m", "3", "0", "0.9996", "500000", "0"}));
    std::vector<double> numbers;
    ASSERT_TRUE(mifNumbers(utm, 5, numbers));
    EXPECT_EQ(numbers, (std::vector<double>{3, 0, 0.9996, 500000, 0}));
    EXPECT_FALSE(mifNumbers(utm, 6, numbers));

    EXPECT_TRUE(readMifClause("CoordSys NonEarth Units \"m\"").nonEarth);
    EXPECT_TRUE(readMifClause("nonearth units \"m\" bounds (0, 0) (1, 1)").nonEarth);
    const TmifClause latlong = readMifClause("earth projection 1,104");
    EXPECT_EQ(latlong.type, 1);
    EXPECT_EQ(latlong.datumNumber, 104);
    EXPECT_EQ(readMifClause("Earth Projection 12x,33abc").type, 12);
    EXPECT_EQ(readMifClause("Earth Projection 12x,33abc").datumNumber, 33);
    EXPECT_EQ(readMifClause("CoordSys ").type, 0);
    EXPECT_EQ(readMifClause("Table Projection 8,104").type, 0);

    // a bounds clause after the last number, as MIF headers carry it
    const TmifClause bounded =
        readMifClause("CoordSys Earth Projection 3,74,\"m\",-96,23,20,60,0,0 Bounds (-1, -2) (3, 4)");
    ASSERT_TRUE(mifNumbers(bounded, 6, numbers));
    EXPECT_EQ(numbers, (std::vector<double>{-96, 23, 20, 60, 0, 0}));
    EXPECT_FALSE(mifNumbers(readMifClause("Earth Projection 8,104,\"m\",x,0,1,2,3"), 5, numbers));
}

TEST(mifTransverseCode, UtmAustralianAndFixedGrids) {
    struct Case {
        std::int32_t datum;
        std::vector<double> numbers;  // longitude, latitude, scale, false easting, false northing
        std::int32_t code;
    };
    const Case cases[] = {
        {104, {3, 0, 0.9996, 500000, 0}, 31},
        {104, {3, 0, 0.9996, 500000, 10000000}, 231},
        {104, {-177, 0, 0.9996, 500000, 0}, 1},
        {104, {177, 0, 0.9996, 500000, 10000000}, 260},
        {13, {141, 0, 0.9996, 500000, 10000000}, 354},
        {33, {141, 0, 0.9996, 500000, 10000000}, 454},
        {13, {99, 0, 0.9996, 500000, 10000000}, 347},
        {33, {165, 0, 0.9996, 500000, 10000000}, 458},
        {13, {171, 0, 0.9996, 500000, 10000000}, 259},  // east of the Australian zones
        {13, {141, 0, 0.9996, 500000, 0}, 54},          // Australian grids are southern
        {104, {3.5, 0, 0.9996, 500000, 0}, 61},
        {104, {3, 1, 0.9996, 500000, 0}, 61},
        {104, {3, 0, 0.9995, 500000, 0}, 61},
        {104, {3, 0, 0.9996, 400000, 0}, 61},
        {104, {3, 0, 0.9996, 500000, 5000000}, 61},
        {104, {-183, 0, 0.9996, 500000, 0}, 61},  // zone 0 would be the British grid
        {104, {183, 0, 0.9996, 500000, 0}, 61},   // zone 61 would be transverse Mercator
        {0, {-8, 53.5, 1, 200000, 2500000}, 67},
        {79, {-2, 49, 0.9996012717, 400000, -100000}, 0},
        {74, {-2, 49, 0.9996012717, 400000, -100000}, 61},
        {42, {-8, 53.5, 1.000035, 200000, 250000}, 66},
        {33, {-8, 53.5, 0.99982, 600000, 750000}, 67},
        {104, {-8, 53.5, 0.99982, 600000, 750000}, 61},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mifTransverseCode(c.datum, c.numbers), c.code)
            << c.datum << " " << c.numbers[0] << " " << c.numbers[4];
}
