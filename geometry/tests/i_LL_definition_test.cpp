/*
 * Checks how a coordinate system is written as text and read back: as a definition, as a MapInfo
 * CoordSys clause and as an EPSG code. The plain functions come first: the first item of a text
 * gives a family code, a zone refines it, and the remaining keys go to a target according to the
 * code in force. The later tests run the same path through TlatLong, where setdef and setMIF
 * change the projection and getdef and getMIF write it. They share the datum table datumMan, so a
 * change to one of its records has to be undone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/i_LL_definition.h"
#include "geometry/tests/latlong_fixture.h"
#include "geometry/i_LL_tm.h"
#include "geometry/i_LL_world.h"
#include "platform/testing/build_paths.h"

namespace {

// Records what the keys of a definition set, as text.
class TrecordingTarget : public TdefTarget {
public:
    // The starting code matters: readDefinitionKeys asks the target for its code to decide which
    // keys it accepts.
    explicit TrecordingTarget(std::int32_t code) : fcode(code) {}
    std::int32_t code() const override { return fcode; }
    // Besides logging, this must store the code, since keys after a zone are read against the new
    // one.
    void setcode(std::int32_t code) override {
        fcode = code;
        log += "code " + std::to_string(code) + ";";
    }
    // The key is logged as its enum number and the value through definitionNumber, so 49 appears
    // as "49" and not as "49.000000".
    void setNumber(TdefKey key, double value) override {
        log += std::to_string(static_cast<int>(key)) + "=" + definitionNumber(value) + ";";
    }
    void setDatum(const std::string& name) override { log += "datum " + name + ";"; }
    // Logging "no" as well tells a key that was read as false from one that was skipped.
    void setSouthPositive(bool value) override { log += std::string("south positive ") + (value ? "yes" : "no") + ";"; }

    std::int32_t fcode;
    std::string log;
};

// Gives the same key number that setNumber logs, so expected logs do not depend on the enum's
// actual values.
std::string keyText(TdefKey key) { return std::to_string(static_cast<int>(key)); }

}  // namespace

TEST(definitionText, EveryWrittenFormOfBothDialects) {
    TdefValues v;
    v.reflatitude = 49, v.reflongitude = -2, v.refeasting = 400000, v.refnorthing = -100000;
    v.parallelSouth = 45.5, v.parallelNorth = 50.25, v.scaling = 0.9996012717;
    v.datumName = "ORD SURV OF GREAT BRITAIN 36: England";
    // Copied before the name is cleared, so the two sets differ in the datum and in southPositive
    // alone.
    TdefValues wgs84 = v;
    wgs84.datumName.clear();
    wgs84.southPositive = true;
    const std::string origin = ",lat=49,long=-2,easting=400000,northing=-100000";
    const std::string osgb = ",datum=\"ORD SURV OF GREAT BRITAIN 36: England\"";
    struct Case {
        std::int32_t code;
        // A reference, so the cases use v and wgs84 themselves; both have to outlive the table.
        const TdefValues& values;
        std::string object, record;
    };
    // Codes include the zone: 1 to 60 are northern UTM zones and 201 to 260 southern ones, while
    // Australian and French zones are added to 300, 400 or 500. So 260 is S60, 347 is zone 47 and
    // 544 is zone 44. With no datum name the record form writes an empty datum where the object
    // form leaves the key out, and UTM names its datum in the record form alone. Codes without a
    // text, such as 63 and 200, give an empty string.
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

// Values are rounded to ten decimals and trailing zeros are dropped, so 49.00000000000001 becomes
// "49". A definition that is written and read again therefore keeps at most ten decimals.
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
    // Names with zones give the base of their family (1, 300, 400 or 500), which definitionZone
    // then refines. "none" and "wgs84" belong to the record form, and "type=latlong" to the object
    // form.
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
        // 7777 shows that a name which is not found leaves the caller's code untouched, besides
        // returning false.
        std::int32_t code = 7777;
        EXPECT_EQ(definitionCode(c.item, TdefDialect::object, code), c.object != 7777) << c.item;
        EXPECT_EQ(code, c.object) << c.item;
        // Set back, so that the first call's result cannot pass for the second's.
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
    // For UTM the first character is the hemisphere: "s" adds 200, so "s31" gives 231, while "x60"
    // gives 60 just as a northern zone would. Australian zones run from 47 to 58, so 46 and 59 are
    // refused. A family without zones, such as 61, refuses them all.
    const Case cases[] = {
        {1, "s31", 231}, {1, "n31", 31},  {1, "x60", 60},  {1, "s1", 201},   {1, "31", 1},   // "3" is the hemisphere
        {1, "n0", 0},    {1, "n61", 0},   {1, "s", 0},     {1, "", 0},       {1, "nx", 0},  {1, "n3.5", 0},
        {300, "52", 352}, {400, "47", 447}, {400, "58", 458}, {400, "46", 0}, {400, "59", 0},
        {500, "42", 542}, {500, "50", 550}, {500, "1", 0},  {61, "31", 0},
    };
    for (const Case& c : cases) {
        // -5 must survive a refused zone, so that the caller can go on with the code it had.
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
    // Each family takes its own keys: Lambert has parallels but no scaling, Mercator has no
    // origin, and code 3007 has no datum. For code 1 the record form takes a datum and the object
    // form does not. A refused zone such as n99 leaves the code at 1, so a later zone=n2 is still
    // read. South positive takes "yes" as true, while "1" counts as no.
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
        // The log also fixes the order: values reach the target in the order of the items, not of
        // the enum.
        EXPECT_EQ(target.log, c.log) << c.items;
    }
}

TEST(readMifClause, PrefixTypeDatumAndItems) {
    const TmifClause utm = readMifClause("  CoordSys Earth Projection 8, 104, \"m\", 3, 0, 0.9996, 500000, 0 ");
    EXPECT_FALSE(utm.nonEarth);
    EXPECT_EQ(utm.type, 8);
    EXPECT_EQ(utm.datumNumber, 104);
    // The type and the datum number are taken out, so the list starts with the unit, without its
    // quotes, and the numbers follow from the second item on.
    EXPECT_EQ(utm.rest, (std::vector<std::string>{"m", "3", "0", "0.9996", "500000", "0"}));
    std::vector<double> numbers;
    // The count leaves out the unit. Five numbers are there, so asking for six must fail.
    ASSERT_TRUE(mifNumbers(utm, 5, numbers));
    EXPECT_EQ(numbers, (std::vector<double>{3, 0, 0.9996, 500000, 0}));
    EXPECT_FALSE(mifNumbers(utm, 6, numbers));

    // CoordSys is optional and letter case is ignored, as the next clauses show.
    EXPECT_TRUE(readMifClause("CoordSys NonEarth Units \"m\"").nonEarth);
    EXPECT_TRUE(readMifClause("nonearth units \"m\" bounds (0, 0) (1, 1)").nonEarth);
    const TmifClause latlong = readMifClause("earth projection 1,104");
    EXPECT_EQ(latlong.type, 1);
    EXPECT_EQ(latlong.datumNumber, 104);
    // Leading digits are enough for the type and the datum, so "12x" reads as 12.
    EXPECT_EQ(readMifClause("Earth Projection 12x,33abc").type, 12);
    EXPECT_EQ(readMifClause("Earth Projection 12x,33abc").datumNumber, 33);
    // Type 0 means that no projection was read, whether nothing follows CoordSys or the clause
    // starts with another word.
    EXPECT_EQ(readMifClause("CoordSys ").type, 0);
    EXPECT_EQ(readMifClause("Table Projection 8,104").type, 0);

    // a bounds clause after the last number, as MIF headers carry it
    const TmifClause bounded =
        readMifClause("CoordSys Earth Projection 3,74,\"m\",-96,23,20,60,0,0 Bounds (-1, -2) (3, 4)");
    // The sixth number is followed by a blank and Bounds instead of a comma, and must still read
    // as 0.
    ASSERT_TRUE(mifNumbers(bounded, 6, numbers));
    EXPECT_EQ(numbers, (std::vector<double>{-96, 23, 20, 60, 0, 0}));
    EXPECT_FALSE(mifNumbers(readMifClause("Earth Projection 8,104,\"m\",x,0,1,2,3"), 5, numbers));
    // a number of 400 digits is beyond a double: refused, not taken as an infinity
    const std::string huge(400, '9');
    EXPECT_FALSE(mifNumbers(readMifClause("Earth Projection 8,104,\"m\"," + huge + ",0,1,2,3"), 5, numbers));
}

TEST(mifTransverseCode, UtmAustralianAndFixedGrids) {
    struct Case {
        std::int32_t datum;
        std::vector<double> numbers;  // longitude, latitude, scale, false easting, false northing
        std::int32_t code;
    };
    // The zone comes from the central meridian: (3 + 183) / 6 = 31, and a false northing of
    // 10000000 makes it 231. On datum 13 or 33 a southern grid gets an Australian code, so 141 is
    // zone 54 and gives 354 or 454. The British and Irish grids need both their numbers and their
    // datum: British numbers on datum 74 fall back to 61, the general transverse Mercator. Datum
    // 33 serves the Irish and the Australian grids, and the origin tells them apart.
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

// --- the coordinate system object ---

namespace {

class TlatLongText : public LatLongTest {
protected:
    // Looks the name up in the shared table. A missing name is a failure, but row 0 is still
    // returned, so callers get a usable record.
    static Tdatum* named(const std::string& name) {
        const int row = Tos::IndexOfKey(&datumMan->datums, name);
        EXPECT_GE(row, 0) << name;
        return datumMan->datum(row < 0 ? 0 : row);
    }
};

// The name contains commas, so a definition has to put it in quotes to keep it in one item.
const std::string osgbMean =
    "ORD SURV OF GREAT BRITAIN 36: MEAN FOR England, Isle of Man, Scotland, Shetland Islands, Wales";

}  // namespace

TEST_F(TlatLongText, FirstItemAndZoneGiveTheCode) {
    struct Case {
        const char* text;
        std::int32_t code;
    };
    // An empty text gives 99, while a first item that is not known keeps the code set beforehand.
    // Keys are then read against that code, so the zone after "Somewhere" is ignored: 64 has no
    // zones.
    const Case cases[] = {
        {"UTM,zone=S31", 231},
        {"utm,ZONE=n31", 31},
        {"UTM,zone=31", 1},  // the "3" is taken as the hemisphere
        {"UTM,zone=N31,datum=\"\"", 31},
        {"UTM,zone=N0", 1},  // no zone 0: the item is skipped
        {"Australian National Grid (1994),zone=52", 452},
        {"AUSTRALIAN NATIONAL GRID (1984),zone=47", 347},
        {"French Conic,zone=44", 544},
        {"", 99},
        {"Lat/Long (WGS84)", 101},
        {"type=latlong", 101},
        {"Custom projection", 64},  // written, but sets nothing
        {"Somewhere,zone=s31", 64},
        {"wgs84", 64},  // a name of the parameter record only
    };
    for (const Case& c : cases) {
        TlatLong ll;
        // Code 64 and EPSG code 5 are set first, so the test sees both what setdef changes and
        // what it leaves. The EPSG code must go even when the first item is unknown.
        ll.setcode(64);
        ll.epsgCode = 5;
        ll.setdef(c.text);
        EXPECT_EQ(ll.projection(), c.code) << c.text;
        EXPECT_EQ(ll.epsgCode, -1) << c.text;
    }
}

TEST_F(TlatLongText, DefinitionsRoundTripForEveryFamily) {
    struct Case {
        std::string text;
        std::int32_t code;
    };
    // Each text must already be in the exact form that getdef writes, with its key order, capitals
    // and short numbers, because it is compared character by character.
    const Case cases[] = {
        {"UK National Grid", 0},
        {"UTM,zone=N31", 31},
        {"UTM,zone=S60", 260},
        {"Transverse Mercator,lat=49,long=-2,easting=400000,northing=-100000,scaling=0.9996012717,datum=\"" +
             osgbMean + "\"",
         61},
        {"Lamberts Conic,lat=46.8,long=2.3372291667,easting=600000,northing=2200000,south=45.8989188889,"
         "north=47.6960144444,datum=\"NTF: France\"",
         62},
        {"Mercator,easting=100,northing=-200.5,datum=\"GRS80: Global\"", 64},
        {"Orthographic,lat=51.5,long=-0.1,easting=10,northing=20", 65},
        {"Irish National Grid", 66},
        {"Irish Transverse Mercator", 67},
        {"Unspecified XY", 99},
        {"Lat/Long,datum=\"ORD SURV OF GREAT BRITAIN 36: England\"", 100},
        {"Lat/Long (WGS84)", 101},
        {"Australian National Grid (1984),zone=52", 352},
        {"Australian National Grid (1994),zone=47", 447},
        {"French Conic,zone=50", 550},
        {"Azimuth Equal Area,lat=52,long=10,easting=4321000,northing=3210000", 3007},
    };
    for (const Case& c : cases) {
        TlatLong written;
        written.setdef(c.text);
        EXPECT_EQ(written.projection(), c.code) << c.text;
        EXPECT_EQ(written.getdef(), c.text);
        // A fresh object, so that nothing left over from the first one can hide a key missing from
        // the text.
        TlatLong read;
        read.setdef(written.getdef());
        EXPECT_EQ(read.projection(), c.code) << c.text;
        EXPECT_EQ(read.getdef(), c.text);
    }
}

TEST_F(TlatLongText, KeysReachTheProjectionObjects) {
    TlatLong ll;
    ll.setdef("Transverse Mercator,lat=49,long=-2,easting=400000,northing=-100000,scaling=0.9996012717,"
              "datum=\"ORD SURV OF GREAT BRITAIN 36: England\",south positive=yes");
    ASSERT_EQ(ll.projection(), 61);
    // The transverse Mercator object gives its origin back in degrees, unlike the Lambert one
    // below.
    EXPECT_EQ(ll.tm->RefLatitude(), 49);
    EXPECT_EQ(ll.tm->RefLongitude(), -2);
    EXPECT_EQ(ll.tm->RefEasting(), 400000);
    EXPECT_EQ(ll.tm->RefNorthing(), -100000);
    EXPECT_EQ(ll.tm->scalefactor(), 0.9996012717);
    EXPECT_TRUE(ll.tm->southPositive);
    // the datum is found although the text was lower-cased, and gives its ellipsoid
    EXPECT_EQ(ll.tm->datum(), named("ORD SURV OF GREAT BRITAIN 36: England"));
    // This is the ellipsoid's own axis, without the 0.9996 factor held in the datum's scaled copy.
    EXPECT_DOUBLE_EQ(ll.tm->a, 6377563.396);

    // an unmatched first item keeps the code; keys are read against it; bad numbers are skipped
    ll.setdef("Something else,lat=50,long=abc,scaling=1,south positive=no");
    EXPECT_EQ(ll.projection(), 61);
    EXPECT_EQ(ll.tm->RefLatitude(), 50);
    EXPECT_EQ(ll.tm->RefLongitude(), -2);
    EXPECT_EQ(ll.tm->scalefactor(), 1);
    EXPECT_FALSE(ll.tm->southPositive);
    // and so are numbers beyond the range of a double, which would be written as "inf"
    ll.setdef("Something else,long=2e667,easting=-1e400");
    EXPECT_EQ(ll.tm->RefLongitude(), -2);
    EXPECT_EQ(ll.tm->RefEasting(), 400000);

    ll.setdef("Lat/Long,datum=\"ORD SURV OF GREAT BRITAIN 36: England\"");
    EXPECT_EQ(ll.raw->fdatum, named("ORD SURV OF GREAT BRITAIN 36: England"));
    ll.setdef("Lat/Long,datum=\"No such datum\"");
    // An unknown datum name does not keep the datum of the previous definition; it falls back to
    // WGS84.
    EXPECT_EQ(ll.raw->fdatum, datumMan->wgs84);

    ll.setdef("Lamberts Conic,lat=46.8,south=45,north=47,datum=\"NTF: France\"");
    // The Lambert object holds its angles in radians; the factor is pi/180.
    EXPECT_DOUBLE_EQ(ll.lc->reflat, 46.8 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(ll.lc->parallel1, 45 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(ll.lc->parallel2, 47 * 0.017453292519943295);
    EXPECT_EQ(ll.lc->fdatum, named("NTF: France"));
}

TEST_F(TlatLongText, InlineDatumLoadsIntoTheLastRecord) {
    TlatLong ll;
    Tdatum& last = *datumMan->datum(datumMan->datums.count() - 1);
    // A copy, because the inline definition overwrites this record in the shared table, where
    // later tests would find it.
    const TdatumParam saved = last.param;
    ll.setdef("Transverse Mercator,datum=\"mine=Airy 1830,0.1196,375,-111,431,573.604\"");
    EXPECT_EQ(ll.tm->datum(), &last);
    EXPECT_DOUBLE_EQ(last.param.a, 6377563.396);
    EXPECT_DOUBLE_EQ(last.param.dx, 375);
    // The factor stays at 0.9996 while the axes change. setfactor would skip an unchanged factor,
    // so the scaled axes need an explicit recalculation.
    EXPECT_DOUBLE_EQ(last.scalingfactor(), 0.9996);
    EXPECT_DOUBLE_EQ(last.scaled.a, 6377563.396 * 0.9996);  // scaled again from the new axes
    EXPECT_DOUBLE_EQ(ll.tm->a, 6377563.396);
    last.param = saved;
    // Putting param back does not touch the scaled axes, so they are computed again from the
    // restored values.
    last.rescale();
}

TEST_F(TlatLongText, EpsgCodeWritesTheEpsgForm) {
    TlatLong ll;
    ll.epsgCode = 0;
    // 0 counts as a code here; -1 is the value for none. The EPSG form takes the place of the
    // projection's own text.
    EXPECT_EQ(ll.getdef(), "epsg,0");
    // a code that no EPSG support knows leaves the system as it was, without an EPSG code
    ll.setcode(31);
    // The items cover a code without a definition, text that is not a number, an empty code and
    // one too large for 32 bits.
    for (const char* text : {"epsg,27700", "epsg,../27700", "epsg,", "EPSG,12345678901"}) {
        ll.setdef(text);
        EXPECT_EQ(ll.projection(), 31) << text;
        EXPECT_EQ(ll.epsgCode, -1) << text;
        EXPECT_EQ(ll.getdef(), "UTM,zone=N31") << text;
    }
}

TEST_F(TlatLongText, EpsgDefinitionTakesTheSystemOfTheCode) {
    const std::string program = folder(root / "program"), user = folder(root / "user");
    const std::string britishGrid = readFileBytes(std::string(plat::testing::dataDir()) + "uk.prj");
    // Stops here if the test data is missing, since an empty system text would otherwise show up
    // as a wrong projection further down.
    ASSERT_FALSE(britishGrid.empty());
    // After a heading line, each system is one line of the form "code:name=definition".
    writeFileBytes(program + "epsg.txt", "EPSG systems\n27700:OSGB36 / British National Grid=" + britishGrid + "\n");
    writeFileBytes(program + "epsg towgs84.txt", "27700=-446.448,125.157,-542.06,-0.15,-0.247,-0.842,-20.489\n");
    writeFileBytes(program + "uk.prj", britishGrid);
    useEpsg(program, user);

    TlatLong ll;
    // Starts away from the British grid, so the 0 below must come from the EPSG definition.
    ll.setcode(31);
    ll.setdef("EPSG,27700");
    EXPECT_EQ(ll.projection(), 0);
    EXPECT_EQ(ll.epsgCode, 27700);
    // The code is written although the projection is the British grid, whose own name returns once
    // the code is gone, as the last check shows.
    EXPECT_EQ(ll.getdef(), "epsg,27700");
    TlatLong again;
    again.setdef(ll.getdef());
    EXPECT_EQ(again.projection(), 0);
    EXPECT_EQ(again.epsgCode, 27700);

    // a code without a system keeps the projection and ends the EPSG code
    ll.setdef("epsg,32631");
    // 0 is what 27700 left behind; the unknown code must not fall back to the 31 set at the start.
    EXPECT_EQ(ll.projection(), 0);
    EXPECT_EQ(ll.epsgCode, -1);
    EXPECT_EQ(ll.getdef(), "UK National Grid");
}

TEST_F(TlatLongText, MapInfoClausesOfTheIssue) {
    TlatLong ll;
    ASSERT_TRUE(ll.setMIF("CoordSys Earth Projection 8,104,\"m\",3,0,0.9996,500000,0"));
    EXPECT_EQ(ll.projection(), 31);
    EXPECT_EQ(ll.utm->datum(), datumMan->wgs84);
    // The same clause as before except for the false northing, which alone moves zone 31 to the
    // southern code 231.
    ASSERT_TRUE(ll.setMIF("CoordSys Earth Projection 8,104,\"m\",3,0,0.9996,500000,10000000"));
    EXPECT_EQ(ll.projection(), 231);
    ASSERT_TRUE(ll.setMIF("CoordSys Earth Projection 8,13,\"m\",141,0,0.9996,500000,10000000"));
    EXPECT_EQ(ll.projection(), 354);
    ASSERT_TRUE(ll.setMIF("CoordSys NonEarth Units \"m\""));
    EXPECT_EQ(ll.projection(), 99);
    ll.setcode(0);
    // The British grid has no false origin in its own definition text, but MapInfo needs it in
    // full, with datum 79.
    EXPECT_EQ(ll.getMIF(), "CoordSys Earth Projection 8,79,\"m\",-2,49,0.9996012717,400000,-100000");
}

TEST_F(TlatLongText, MapInfoClauseOfEveryFamily) {
    struct Case {
        std::string definition;
        std::string clause;
        bool readsBack;
    };
    // MapInfo puts the longitude before the latitude, and for Lambert the parallels before the
    // false origin, while definitions put the latitude first. The French conic gives an empty
    // clause, and Mercator and Orthographic are written as NonEarth, which would read back as 99.
    const Case cases[] = {
        {"UK National Grid", "Earth Projection 8,79,\"m\",-2,49,0.9996012717,400000,-100000", true},
        {"UTM,zone=N1", "Earth Projection 8,104,\"m\",-177,0,0.9996,500000,0", true},
        {"UTM,zone=S31", "Earth Projection 8,104,\"m\",3,0,0.9996,500000,10000000", true},
        {"Transverse Mercator,lat=52,long=-1.5,easting=300000,northing=-200000,scaling=0.9998,datum=\"" + osgbMean +
             "\"",
         "Earth projection 8,79,\"m\",-1.5,52,0.9998,300000,-200000", true},
        {"Lamberts Conic,lat=23,long=-96,easting=10,northing=20,south=20,north=60,datum=\"NORTH AMERICAN 1927: MEAN "
         "FOR (CONUS)\"",
         "Earth projection 3,62,\"m\",-96,23,20,60,10,20", true},
        {"Irish National Grid", "Earth Projection 8,42,\"m\",-8,53.5,1.000035,200000,250000", true},
        {"Irish Transverse Mercator", "Earth Projection 8,33,\"m\",-8,53.5,0.999820,600000,750000", true},
        {"Unspecified XY", "NonEarth Units \"m\"", true},
        {"Lat/Long,datum=\"" + osgbMean + "\"", "Earth projection 1,79", true},
        {"Lat/Long (WGS84)", "Earth projection 1,104", true},
        {"Australian National Grid (1984),zone=52", "Earth Projection 8,13,\"m\",129,0,0.9996,500000,10000000", true},
        {"Australian National Grid (1994),zone=47", "Earth Projection 8,33,\"m\",99,0,0.9996,500000,10000000", true},
        {"French Conic,zone=44", "", false},
        {"Mercator,easting=0,northing=0", "NonEarth Units \"m\"", false},
        {"Orthographic,lat=0,long=0,easting=0,northing=0", "NonEarth Units \"m\"", false},
    };
    for (const Case& c : cases) {
        TlatLong written;
        written.setdef(c.definition);
        // The comparison is exact, so "Earth projection" and "Earth Projection" must appear as
        // each family writes them, though reading ignores the case.
        EXPECT_EQ(written.getMIF(), "CoordSys " + c.clause) << c.definition;
        if (!c.readsBack) continue;
        TlatLong read;
        // Code 64 is not expected from any of these clauses, so a read that changed nothing cannot
        // pass.
        read.setcode(64);
        EXPECT_TRUE(read.setMIF(written.getMIF())) << c.definition;
        EXPECT_EQ(read.projection(), written.projection()) << c.definition;
        // origin, parallels, false origin and datum come back
        EXPECT_EQ(read.getdef(), written.getdef()) << c.definition;
    }
}

TEST_F(TlatLongText, MapInfoClauseOnAnotherDatum) {
    TlatLong ll;
    ASSERT_TRUE(ll.setMIF("CoordSys Earth Projection 8,13,\"m\",3,0,0.9996,500000,0"));
    // Datum 13 alone does not make an Australian grid: the false northing is 0, so the code stays
    // UTM zone 31 and the datum is kept beside it.
    EXPECT_EQ(ll.projection(), 31);
    EXPECT_EQ(ll.utm->datum(), datumMan->mifDatum(13));
    EXPECT_EQ(ll.getMIF(), "CoordSys Earth Projection 8,13,\"m\",3,0,0.9996,500000,0");
    // The transverse Mercator object has to carry the clause's datum as well as the UTM one.
    EXPECT_EQ(ll.tm->datum(), datumMan->mifDatum(13));
    // two rows carry 43; the first in table order is taken
    ASSERT_TRUE(ll.setMIF("CoordSys Earth Projection 1,43"));
    EXPECT_EQ(ll.projection(), 100);
    EXPECT_EQ(ll.raw->fdatum, named("ISTS 073 ASTRO 1969: Diego Garcia"));
    // Here 42 and 79 stand in the place of the type, with no datum after them, and still select
    // the Irish and British grids.
    ASSERT_TRUE(ll.setMIF("Earth Projection 42"));
    EXPECT_EQ(ll.projection(), 66);
    ASSERT_TRUE(ll.setMIF("Earth Projection 79"));
    EXPECT_EQ(ll.projection(), 0);
}

TEST_F(TlatLongText, BadMapInfoClauseLeavesTheSystemAlone) {
    // Datum 0 must be refused although many table rows hold that value, because there it means no
    // number.
    const char* refused[] = {
        "CoordSys Earth Projection 8,9999,\"m\",3,0,0.9996,500000,0",  // no datum carries 9999
        "CoordSys Earth Projection 3,555,\"m\",-96,23,20,60,0,0",
        "CoordSys Earth Projection 1,0",
        "CoordSys Earth Projection 1,777",
        "CoordSys Earth Projection 8,104,\"m\",3,0,0.9996,500000",  // a number short
        "CoordSys Earth Projection 3,62,\"m\",-96,x,20,60,0,0",
    };
    for (const char* clause : refused) {
        TlatLong ll;
        ll.setdef("UTM,zone=S31");
        // Set after setdef, which would reset it to -1. A refused clause must leave the projection
        // and this code as they are, so setMIF has to check everything before it changes anything.
        ll.epsgCode = 32731;
        // Cleared first, so that a message found afterwards comes from this clause.
        os->seterr("");
        EXPECT_FALSE(ll.setMIF(clause)) << clause;
        EXPECT_EQ(ll.projection(), 231) << clause;
        EXPECT_EQ(ll.epsgCode, 32731) << clause;
        EXPECT_FALSE(os->err().empty()) << clause;
    }
    // an unknown projection type changes nothing and is no error
    TlatLong ll;
    ll.setcode(62);
    EXPECT_TRUE(ll.setMIF("CoordSys Earth Projection 5,104,\"m\",0,0"));
    EXPECT_EQ(ll.projection(), 62);
    // This is also what getMIF writes for the French conic, so reading that back keeps the current
    // system and reports success.
    EXPECT_TRUE(ll.setMIF("CoordSys "));
    EXPECT_EQ(ll.projection(), 62);
}

TEST_F(TlatLongText, MapInfoClauseEndsTheEpsgCode) {
    TlatLong ll;
    ll.epsgCode = 27700;
    ASSERT_TRUE(ll.setMIF("CoordSys Earth Projection 8,104,\"m\",3,0,0.9996,500000,0"));
    // Otherwise getdef would go on writing "epsg,27700" for a system that is now UTM zone 31.
    EXPECT_EQ(ll.epsgCode, -1);
    EXPECT_EQ(ll.getdef(), "UTM,zone=N31");
}
