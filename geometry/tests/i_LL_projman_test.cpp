/*
 * Tests how projections are numbered, described as text and linked. The first group splits a
 * projection code into family, zone and hemisphere and builds it again. The next covers the family
 * lists and the TProjParams records, which start from a default in the settings file and can be
 * filled from an EPSG table. The last links a raw system to a display system and converts points,
 * rings and boxes both ways through longitude and latitude. The global projMan and the settings
 * are shared by the tests, so the fixture clears them after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "latlong_fixture.h"
#include "platform/testing/build_paths.h"

namespace {

struct BaseCase {
    int code, base, zone;
    bool south;
};

struct CodeCase {
    int base, zone;
    bool south;
    int code;
};

// The lists carry each family's code in the object slot beside its text.
std::vector<int> ids(const TStringList& list) {
    std::vector<int> result;
    for (int i = 0; i < list.count(); ++i) result.push_back(static_cast<int>(list.object(i)));
    return result;
}

// The settings file holds the default projection the records read.
class ProjManTest : public LatLongTest {
protected:
    // projMan is a plain global pointer that a test may have filled. It has to be null again
    // afterwards, since another test relies on there being no manager. Deleting a null pointer
    // does nothing, so tests that left it alone need no check.
    void TearDown() override {
        delete projMan;
        projMan = nullptr;
        freeSettings();
        LatLongTest::TearDown();
    }
};

// A link from a raw system to a display system, each given by its definition text.
class LinkTest : public ProjManTest {
protected:
    // The order matters: the display parameters are set before setP hands them to the display
    // system, and both definitions are in place before checkIfSame compares them. Until that call
    // the link counts its systems as different. The link gets plain pointers, and the fixture
    // keeps ownership.
    void link(const std::string& rawDef, const std::string& displayDef) {
        raw = std::make_unique<TlatLong>();
        display = std::make_unique<TlatLong>();
        displayPP = std::make_unique<TProjParams>();
        displayPP->setdef(displayDef);
        display->setP(*displayPP);
        ll = std::make_unique<TLLlink>();
        ll->setLL(raw.get());
        ll->setDisplayLL(display.get());
        ll->setDisplayPP(displayPP.get());
        ll->pp()->setdef(rawDef);
        ll->checkIfSame();
    }
    // Members are destroyed in reverse order, so the link goes before the systems and parameters
    // it points to.
    std::unique_ptr<TlatLong> raw, display;
    std::unique_ptr<TProjParams> displayPP;
    std::unique_ptr<TLLlink> ll;
};

}  // namespace

TEST(TprojMan, SplitsCodesIntoFamilyZoneAndHemisphere) {
    // Codes 1 to 60 are northern zones and 201 to 260 southern ones, so 231 is zone 31 south. In
    // the 300s, 400s and 500s the last two figures are the zone, held within the family's range:
    // 352 gives 52, but 300 gives 47 and 399 gives 58. Other codes, such as 200 and 261 just
    // outside a range, come back unchanged with zone 0.
    const BaseCase cases[] = {
        {352, 347, 52, false}, {300, 347, 47, false}, {399, 347, 58, false}, {231, 1, 31, true},
        {64, 64, 0, false},    {1, 1, 1, false},      {60, 1, 60, false},    {201, 1, 1, true},
        {260, 1, 60, true},    {452, 447, 52, false}, {400, 447, 47, false}, {500, 542, 42, false},
        {544, 542, 44, false}, {599, 542, 50, false}, {0, 0, 0, false},      {200, 200, 0, false},
        {261, 261, 0, false},  {3007, 3007, 0, false}, {-1, -1, 0, false},
    };
    for (const BaseCase& c : cases) {
        // No row expects zone -5, so a zone that is not written shows up.
        int zone = -5;
        bool south = true;
        EXPECT_EQ(TprojMan::basecode(c.code, zone, south), c.base) << c.code;
        EXPECT_EQ(zone, c.zone) << c.code;
        EXPECT_EQ(south, c.south) << c.code;
    }
}

TEST(TprojMan, BuildsCodesFromFamilyZoneAndHemisphere) {
    // Zones outside a family's range are moved to its nearest end: 75 south becomes 60 and gives
    // 260, and zone 40 of family 447 gives 447. A family without zones, such as 61, ignores both
    // zone and hemisphere.
    const CodeCase cases[] = {
        {1, 0, false, 1},     {1, 75, true, 260},   {1, 31, false, 31},    {1, 31, true, 231},
        {347, 52, false, 352}, {347, 46, false, 347}, {447, 40, false, 447}, {447, 70, true, 458},
        {542, 55, false, 550}, {542, 44, false, 544}, {542, 41, false, 542}, {61, 5, true, 61},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(TprojMan::getcode(c.base, c.zone, c.south), c.code) << c.base << " zone " << c.zone;
}

// The codes are limited to real zones, because one that is moved into range can't come back: 300
// splits into family 347 and zone 47, which builds 347.
TEST(TprojMan, EveryZoneCodeComesBackFromItsParts) {
    std::vector<int> codes;
    for (int code = 1; code <= 60; ++code) codes.push_back(code);
    for (int code = 201; code <= 260; ++code) codes.push_back(code);
    for (int code = 347; code <= 358; ++code) codes.insert(codes.end(), {code, code + 100});
    for (int code = 542; code <= 550; ++code) codes.push_back(code);
    for (int code : codes) {
        int zone = 0;
        bool south = false;
        const int base = TprojMan::basecode(code, zone, south);
        EXPECT_EQ(TprojMan::getcode(base, zone, south), code);
    }
}

TEST_F(ProjManTest, ListsTheProjectionFamilies) {
    TprojMan man;
    const std::vector<int> full = {101, 99, 1, 0, 66, 67, 347, 447, 542, 64, 61, 62, 65, 3007};
    EXPECT_EQ(ids(*man.getList()), full);
    EXPECT_EQ(ids(*man.getSList()), full);
    const std::vector<int> base = {101, 1, 347, 447, 542, 64, 61, 62, 65, 3007};
    EXPECT_EQ(ids(*man.getBaseList()), base);
    EXPECT_EQ(man.getCList()->count(), 0);
    // The list has to be fetched again, as getCList has just emptied it. The later getBaseList
    // call then shrinks what this pointer shows from 14 entries to 10.
    const TStringList* list = man.getList();
    EXPECT_EQ((*list)[0], "Raw latitude and longitude");
    EXPECT_EQ((*list)[11], "Lamberts conic");
    EXPECT_EQ(man.getBaseList(), list);  // one list, refilled by every call
    EXPECT_EQ(list->count(), 10);
}

TEST_F(ProjManTest, ListTermsPassThroughTheProjectionGroup) {
    // The handler answers by changing linguaTerm in place, and the list must pick up the changed
    // term. Terms of another group would pass unaltered.
    os->onLingua = [](TObject*) {
        if (os->linguaGroup == "projection") os->linguaTerm = "<" + os->linguaTerm + ">";
    };
    TprojMan man;
    EXPECT_EQ((*man.getBaseList())[1], "<Universal Transverse Mercator>");
}

TEST_F(ProjManTest, ParametersStartFromTheDefaultProjection) {
    const TProjParams fresh;
    EXPECT_EQ(fresh.projection, 0);
    EXPECT_EQ(fresh.epsgcode, -1);
    EXPECT_DOUBLE_EQ(fresh.scaling, 1);
    EXPECT_TRUE(fresh.isdefined);
    // The empty fallback proves that the entry itself is in the settings once a record has been
    // made.
    EXPECT_EQ(settings()->readString("settings", "default projection", ""), "UK National Grid");

    // S31 is zone 31 south, so a new record takes the code 200 + 31 = 231.
    settings()->writestring("settings", "default projection", "UTM,zone=S31,datum=\"\"");
    EXPECT_EQ(TProjParams().projection, 231);
}

TEST_F(ProjManTest, AssignCopiesTheParametersButNotTheFlags) {
    TProjParams from;
    from.setdef("Lamberts Conic,lat=39.5,long=-122,easting=2000000,northing=500000,south=40,north=41.5");
    from.scaling = 0.9999;
    from.datumName = "clarke 1866";
    from.epsgcode = 26741;
    from.changed = from.singleParallel = from.southPositive = true;
    TProjParams to;
    // An empty definition leaves isdefined false, so the check below would notice if assign copied
    // that flag as well.
    to.setdef("");
    to.assign(from);
    EXPECT_EQ(to.projection, 62);
    EXPECT_DOUBLE_EQ(to.reflatitude, 39.5);
    EXPECT_DOUBLE_EQ(to.reflongitude, -122);
    EXPECT_DOUBLE_EQ(to.refeasting, 2000000);
    EXPECT_DOUBLE_EQ(to.refnorthing, 500000);
    EXPECT_DOUBLE_EQ(to.parallelSouth, 40);
    EXPECT_DOUBLE_EQ(to.parallelNorth, 41.5);
    EXPECT_DOUBLE_EQ(to.scaling, 0.9999);
    EXPECT_EQ(to.datumName, "clarke 1866");
    EXPECT_EQ(to.epsgcode, 26741);
    EXPECT_FALSE(to.changed || to.isdefined || to.singleParallel || to.southPositive);
}

TEST_F(ProjManTest, RecordDefinitionsReadBack) {
    // The text has to come back character for character, so each definition is already in the form
    // that getdef writes, with its own order, case and quotes.
    for (const std::string def : {"UK National Grid", "UTM,zone=S31,datum=\"\"", "none",
                                  "Transverse Mercator,lat=30.5,long=-85.8333333333,easting=200000,northing=0,"
                                  "scaling=0.99996,datum=\"wgs84: global\",south positive=yes",
                                  "Lat/Long,datum=\"ord surv of great britain 36: england\"", "French conic,zone=44"}) {
        TProjParams p;
        p.setdef(def);
        EXPECT_EQ(p.getdef(), def);
    }
    TProjParams empty;
    empty.setdef("");
    EXPECT_EQ(empty.projection, 0);
    EXPECT_FALSE(empty.isdefined);
}

TEST_F(ProjManTest, AnEpsgDefinitionWithoutTheManagerHasNoCode) {
    ASSERT_EQ(projMan, nullptr);
    TProjParams p;
    p.setdef("epsg,27700");
    // 0 marks an EPSG code that could not be found, as opposed to -1 in a new record that has
    // none. The record still counts as defined.
    EXPECT_EQ(p.epsgcode, 0);
    EXPECT_TRUE(p.isdefined);
}

TEST_F(ProjManTest, AnEpsgDefinitionFillsTheRecordFromTheEpsgFiles) {
    // a program folder whose epsg.txt holds the header and one code of the shipped file
    TStringList shipped, small;
    ASSERT_TRUE(shipped.loadFromFile(std::string(plat::testing::dataDir()) + "epsg.txt"));
    small.add(shipped[0]);
    // The match includes the colon and must start the line, so a longer code beginning with the
    // same figures isn't taken.
    for (int i = 1; i < shipped.count(); ++i)
        if (shipped[i].rfind("26741:", 0) == 0) small.add(shipped[i]);
    std::filesystem::create_directories(root / "program");
    std::filesystem::create_directories(root / "user");
    small.saveToFile((root / "program" / "epsg.txt").string());
    projMan = new TprojMan();
    // Replacing the manager's table makes lookups use the two test folders. Both paths end in a
    // slash, and TearDown deletes the manager together with the table it owns.
    projMan->epsg = std::make_unique<Tepsg>((root / "program").string() + "/", (root / "user").string() + "/");

    TProjParams p;
    p.setdef("EPSG,26741");
    EXPECT_EQ(p.epsgcode, 26741);
    EXPECT_EQ(p.projection, 62);
    EXPECT_DOUBLE_EQ(p.reflongitude, -122);
    EXPECT_NEAR(p.parallelNorth, 41.6667, 1e-4);
    EXPECT_EQ(p.getdef(), "epsg,26741");
    // A code that is absent from the small table, one that is not a plain number, and an empty
    // one. The record still holds 26741 at first, so 0 shows that the old code is replaced.
    for (const std::string unknown : {"epsg,27700", "epsg,../26741", "epsg,"}) {
        p.setdef(unknown);
        EXPECT_EQ(p.epsgcode, 0) << unknown;
    }
}

TEST_F(LinkTest, ARawSystemOfNoneIsTheSameAsAnyDisplay) {
    link("none", "Lat/Long (WGS84)");
    // Coordinates of no known system can't be converted, so the link treats them as display
    // coordinates and leaves them alone.
    EXPECT_TRUE(ll->isSame());
    double x = 400000, y = 100000;
    ll->ToDisplay(x, y);
    EXPECT_EQ(x, 400000);
    EXPECT_EQ(y, 100000);
}

TEST_F(LinkTest, SystemsWithTheSameDefinitionAreTheSame) {
    TLLlink fresh;
    EXPECT_FALSE(fresh.isSame());  // converts until checked
    link("UK National Grid", "UK National Grid");
    EXPECT_TRUE(ll->isSame());
    link("UK National Grid", "Lat/Long (WGS84)");
    EXPECT_FALSE(ll->isSame());
}

TEST_F(LinkTest, BoxesBecomeTheBoxAroundTheirConvertedCorners) {
    link("UK National Grid", "Lat/Long (WGS84)");
    double x1 = 500000, y1 = 100000, x2 = 600000, y2 = 200000;  // east of the central meridian
    ll->ToDisplayBounds(x1, y1, x2, y2);
    double lons[4], lats[4];
    const double xs[4] = {500000, 600000, 500000, 600000}, ys[4] = {100000, 100000, 200000, 200000};
    // The expected box comes from converting all four corners one by one. Two opposite corners
    // would not be enough, since the grid's edges don't run along meridians and parallels.
    for (int i = 0; i < 4; ++i) raw->getLL(lons[i], lats[i], xs[i], ys[i]);
    EXPECT_DOUBLE_EQ(x1, std::min({lons[0], lons[1], lons[2], lons[3]}));
    EXPECT_DOUBLE_EQ(x2, std::max({lons[0], lons[1], lons[2], lons[3]}));
    EXPECT_DOUBLE_EQ(y1, std::min({lats[0], lats[1], lats[2], lats[3]}));
    EXPECT_DOUBLE_EQ(y2, std::max({lats[0], lats[1], lats[2], lats[3]}));
    EXPECT_LT(y1, lats[0]);  // the south-east corner lies further south than the south-west one

    ll->ToRawBounds(x1, y1, x2, y2);  // the box around the box is larger than the square
    EXPECT_LT(x1, 500000);
    EXPECT_LT(y1, 100000);
    EXPECT_GT(x2, 600000);
    EXPECT_GT(y2, 200000);
}

TEST_F(LinkTest, TheSameSystemsLeaveDisplayBoxesAlone) {
    link("UK National Grid", "UK National Grid");
    double x1 = 500000, y1 = 100000, x2 = 600000, y2 = 200000;
    ll->ToDisplayBounds(x1, y1, x2, y2);
    // Exact equality is expected after both calls, because equal systems skip the conversion and
    // so add no rounding.
    ll->ToRawBounds(x1, y1, x2, y2);
    EXPECT_EQ(x1, 500000);
    EXPECT_EQ(y1, 100000);
    EXPECT_EQ(x2, 600000);
    EXPECT_EQ(y2, 200000);
}

TEST_F(LinkTest, PointsGoThroughLatitudeAndLongitude) {
    link("UK National Grid", "UTM,zone=N30,datum=\"\"");
    double x = 451234, y = 206543;
    ll->ToDisplay(x, y);
    double lon = 0, lat = 0, ux = 0, uy = 0;
    raw->getLL(lon, lat, 451234, 206543);
    display->getXY(lon, lat, ux, uy);
    EXPECT_DOUBLE_EQ(x, ux);
    EXPECT_DOUBLE_EQ(y, uy);
    ll->ToRaw(x, y);
    EXPECT_NEAR(x, 451234, 1e-3);
    EXPECT_NEAR(y, 206543, 1e-3);

    // The first point repeats in the second ring, so the expected values also show that conversion
    // goes on past the first ring.
    TpolyXyValues rings = {{{451234, 206543}, {451300, 206600}}, {{451234, 206543}}};
    ll->ToDisplay(rings);
    EXPECT_DOUBLE_EQ(rings[0][0].x, ux);
    EXPECT_DOUBLE_EQ(rings[1][0].y, uy);
}

TEST_F(LinkTest, TheHandlerReplacesTheDisplaySystem) {
    link("UK National Grid", "UK National Grid");
    ASSERT_TRUE(ll->isSame());
    int calls = 0;
    double seenLon = 0, seenLat = 0;
    // The link puts longitude and latitude into pendingx and pendingy, calls the handler, and
    // takes whatever it leaves there as the display point. Here that is (1, 2), whatever the
    // input.
    ll->onToDisplay = [&](TObject* sender) {
        EXPECT_EQ(sender, ll.get());
        ++calls;
        seenLon = ll->pendingx;
        seenLat = ll->pendingy;
        ll->pendingx = 1;
        ll->pendingy = 2;
    };
    double x = 451234, y = 206543;
    ll->ToDisplay(x, y);  // called although the systems are the same
    EXPECT_EQ(calls, 1);
    double lon = 0, lat = 0;
    raw->getLL(lon, lat, 451234, 206543);
    EXPECT_DOUBLE_EQ(seenLon, lon);
    EXPECT_DOUBLE_EQ(seenLat, lat);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);

    TpolyXyValues rings = {{{451234, 206543}}};
    // Unlike the call for a single point, the one for rings tests for equal systems before it
    // considers the handler.
    ll->ToDisplay(rings);  // returns at once for the same systems
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rings[0][0].x, 451234);

    x = lon;  // with a handler the display point is longitude and latitude already
    y = lat;
    ll->ToRaw(x, y);
    EXPECT_NEAR(x, 451234, 1e-3);
    EXPECT_NEAR(y, 206543, 1e-3);
}
