// EPSG definitions: reading WKT, the per-code files, parameter records and datum shifts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "geometry/tests/latlong_fixture.h"

namespace fs = std::filesystem;

namespace {

// Leaves out latitude_of_origin and false_northing, so the record read from it shows their
// defaults. It has two UNIT elements: the one inside GEOGCS is for angles, the last one for
// lengths.
constexpr const char* kUtm31 =
    "PROJCS[\"WGS 84 / UTM zone 31N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],"
    "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"central_meridian\",3],PARAMETER[\"scale_factor\",0.9996],"
    "PARAMETER[\"false_easting\",500000],UNIT[\"metre\",1]]";

// A conic whose first standard parallel is the northern one.
constexpr const char* kConic5040 =
    "PROJCS[\"Test conic\",GEOGCS[\"GRS 1980\",DATUM[\"D\",SPHEROID[\"GRS 1980\",6378137,298.257222101]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Lambert_Conformal_Conic_2SP\"],"
    "PARAMETER[\"latitude_of_origin\",45],PARAMETER[\"central_meridian\",10],PARAMETER[\"standard_parallel_1\",50],"
    "PARAMETER[\"standard_parallel_2\",40],PARAMETER[\"false_easting\",1000],PARAMETER[\"false_northing\",2000],"
    "UNIT[\"metre\",1]]";

// Latitudes here are in grads: 52 grads are 52 x 0.9 = 46.8 degrees. The central meridian 0 counts
// from Paris, whose own longitude is given in degrees.
constexpr const char* kConic1SP =
    "PROJCS[\"Test 1SP\",GEOGCS[\"NTF (Paris)\",DATUM[\"NTF\",SPHEROID[\"Clarke 1880 (IGN)\",6378249.2,"
    "293.466021293627]],PRIMEM[\"Paris\",2.33722917],UNIT[\"grad\",0.0157079632679489]],"
    "PROJECTION[\"Lambert_Conformal_Conic_1SP\"],PARAMETER[\"latitude_of_origin\",52],"
    "PARAMETER[\"central_meridian\",0],PARAMETER[\"scale_factor\",0.99987742],PARAMETER[\"false_easting\",600000],"
    "PARAMETER[\"false_northing\",2200000],UNIT[\"metre\",1]]";

// A method outside the two supported families. It also serves as a text that differs from the
// other definitions, so a test can tell whether a file was replaced or kept.
constexpr const char* kPolar =
    "PROJCS[\"Test polar\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Polar_Stereographic\"],"
    "PARAMETER[\"latitude_of_origin\",-71],UNIT[\"metre\",1]]";

// Written both to epsg.txt and to uk.prj, the file from which the definition of 27700 is taken.
constexpr const char* kOsgbWkt =
    "PROJCS[\"OSGB36 / British National Grid\",GEOGCS[\"OSGB36\",DATUM[\"OSGB\",SPHEROID[\"Airy 1830\","
    "6377563.396,299.3249646]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],"
    "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",49],PARAMETER[\"central_meridian\",-2],"
    "PARAMETER[\"scale_factor\",0.9996012717],PARAMETER[\"false_easting\",400000],"
    "PARAMETER[\"false_northing\",-100000],UNIT[\"metre\",1]]";

// Copies the list to a vector, so that one EXPECT_EQ checks count, order and text together.
std::vector<std::string> lines(const TStringList& list) {
    std::vector<std::string> result;
    for (int i = 0; i < list.count(); ++i) result.push_back(list[i]);
    return result;
}

// Looks through the whole tree below top and matches part of a name, so one call covers a stray
// .prj as well as a stray .ini, in whichever folder it landed.
bool anyFileNamed(const fs::path& top, const std::string& part) {
    for (const auto& entry : fs::recursive_directory_iterator(top))
        if (entry.path().filename().string().find(part) != std::string::npos) return true;
    return false;
}

// Gives each test a program folder with the source files and an empty user folder for what is made
// from them. SetUp does not start the EPSG support: a test calls useEpsg itself, after changing
// the inputs if it needs to, or not at all to see how a system behaves without it.
class EpsgTest : public LatLongTest {
protected:
    void SetUp() override {
        LatLongTest::SetUp();
        program = folder(root / "program");
        user = folder(root / "user");
        // The first line is a title and holds no definition. The others read code:name=WKT, and
        // their order matters: tests expect 9001 at index 1 and 27700 at index 4 of the master
        // list. The last line has a path for its code and must be skipped.
        writeFileBytes(program + "epsg.txt",
                       "EPSG systems for the tests\n"
                       "32631:WGS 84 / UTM zone 31N=" + std::string(kUtm31) + "\n"
                       "9001:Test conic=" + kConic5040 + "\n"
                       "9002:Test 1SP=" + kConic1SP + "\n"
                       "9003:Test polar=" + kPolar + "\n"
                       "27700:OSGB36 / British National Grid=" + kOsgbWkt + "\n"
                       "../../escaped:Outside=" + kPolar + "\n");
        // 32631 and 9003 have no line here, so 32631 can show a record without a shift. Two lines
        // have three parameters, that of 27700 has seven.
        writeFileBytes(program + "epsg towgs84.txt",
                       "9001=10,20,30\n9002=168,60,-320\n27700=-446.448,125.157,-542.06,-0.15,-0.247,-0.842,-20.489\n");
        writeFileBytes(program + "uk.prj", kOsgbWkt);
    }

    std::string program, user;
};

}  // namespace

TEST(EpsgWkt, KeyLinesOfATransverseMercator) {
    TStringList list;
    EXPECT_EQ(Tepsg::WKTtoList(kUtm31, list), "WGS 84 / UTM zone 31N");
    // The order is that of the text, and GEOGCS and DATUM leave no line of their own. The angle
    // unit is given relative to a degree: 0.0174532925199433 radians is one degree, hence
    // 1.00000000. The length unit is copied as written.
    const std::vector<std::string> expected = {
        "name=WGS 84 / UTM zone 31N",
        "spheroid=6378137,298.257223563",
        "meridian=0",
        "angle units=1.00000000",
        "projection=Transverse_Mercator",
        "central_meridian=3",
        "scale_factor=0.9996",
        "false_easting=500000",
        "units=1",
    };
    EXPECT_EQ(lines(list), expected);
}

TEST(EpsgWkt, OtherElementsKeepTheirValues) {
    TStringList list;
    // A line already in the list shows that WKTtoList appends and does not clear. Without a PROJCS
    // element the name returned is "unknown". Elements it has no key for stay as text, without
    // their quotes and closing bracket.
    list.add("EPSG=1");
    EXPECT_EQ(Tepsg::WKTtoList("GEOGCS[\"x\",AUTHORITY[\"EPSG\",\"4326\"],TOWGS84[1,2,3]]", list), "unknown");
    const std::vector<std::string> expected = {"EPSG=1", "AUTHORITY[EPSG,4326", "TOWGS84[1,2,3"};
    EXPECT_EQ(lines(list), expected);
}

TEST(EpsgWkt, ProjectionCodes) {
    // The comparison is exact, including case and underscores. Variants of a method share the code
    // of their family, 61 or 62, and -1 stands for no supported family.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"Transverse_Mercator", 61},
        {"Transverse_Mercator_South_Orientated", 61},
        {"Transverse Mercator", -1},
        {"transverse_mercator", -1},
        {"Lambert_Conformal_Conic_2SP", 62},
        {"Lambert_Conformal_Conic_1SP", 62},
        {"Lambert_Conic_Conformal_(2SP)", 62},
        {"Lambert_Conic_Conformal_(West_Orientated)", -1},
        {"Polar_Stereographic", -1},
        {"", -1},
    };
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(Tepsg::projCode(name), code) << name;
        EXPECT_EQ(Tepsg::supported(name), code != -1) << name;
    }
}

// A code becomes part of a file name, so separators, dots, signs and blanks are refused. The limit
// is nine digits: 999999999 still fits a 32-bit integer, while ten digits may not.
TEST(EpsgWkt, CodesTakenFromOutsideAreDigitsOnly) {
    for (const std::string code : {"27700", "1", "123456789"}) EXPECT_TRUE(Tepsg::validCode(code)) << code;
    for (const std::string code : {"", "../27700", "27700/..", "..", "1.2", "-5", "27700 ", "1234567890", "a1"})
        EXPECT_FALSE(Tepsg::validCode(code)) << code;
}

TEST_F(EpsgTest, RegenerationWritesTheFilesOfEveryCode) {
    Tepsg& epsg = useEpsg(program, user);
    for (const std::string code : {"32631", "9001", "9002", "9003", "27700"}) {
        EXPECT_TRUE(fs::exists(user + "epsg/prj/" + code + ".prj")) << code;
        EXPECT_TRUE(fs::exists(user + "epsg/" + code + ".ini")) << code;
    }
    EXPECT_EQ(readFileBytes(user + "epsg/prj/9001.prj"), kConic5040);
    EXPECT_EQ(readFileBytes(user + "epsg/prj/27700.prj"), kOsgbWkt);  // from uk.prj
    EXPECT_TRUE(fs::exists(user + "epsg/prj/300.prj"));                 // the stamp
    EXPECT_TRUE(fs::exists(user + "epsg towgs84.txt"));                 // copied
    EXPECT_EQ(epsg.towgsList.count(), 3);

    // The .ini holds the key lines of the WKT as text, plus the code itself under EPSG.
    TQVini keys(user + "epsg/9001.ini", true);
    EXPECT_EQ(keys.readString("projection", "EPSG", ""), "9001");
    EXPECT_EQ(keys.readString("projection", "name", ""), "Test conic");
    EXPECT_EQ(keys.readString("projection", "standard_parallel_1", ""), "50");

    ASSERT_EQ(epsg.masterList.count(), 5);  // the line with a path for a code is left out
    EXPECT_EQ(epsg.masterList[1], "9001:Test conic");
    // The number stored with each entry is the code, so callers need not parse the text again.
    EXPECT_EQ(epsg.masterList.object(1), 9001);
    EXPECT_FALSE(anyFileNamed(root, "escaped"));
    EXPECT_TRUE(fs::exists(user + "epsg list.txt"));
}

TEST_F(EpsgTest, FilesAreRebuiltOnlyWhenEpsgTxtIsNewer) {
    // The first start makes the files and the stamp. The times are then set an hour to either side
    // of the stamp, so the outcome does not hang on how finely the file system records time.
    useEpsg(program, user);
    // Older than the stamp: the list is read back, the files stay as they are.
    fs::last_write_time(program + "epsg.txt", fs::last_write_time(user + "epsg/prj/300.prj") - std::chrono::hours(1));
    // A marker: if this text survives the next start, the file was not written again.
    writeFileBytes(user + "epsg/prj/9001.prj", "changed");
    Tepsg& again = useEpsg(program, user);
    EXPECT_EQ(readFileBytes(user + "epsg/prj/9001.prj"), "changed");
    ASSERT_EQ(again.masterList.count(), 5);
    EXPECT_EQ(again.masterList.object(4), 27700);

    // Newer: everything is made again.
    fs::last_write_time(program + "epsg.txt", fs::last_write_time(user + "epsg/prj/300.prj") + std::chrono::hours(1));
    useEpsg(program, user);
    EXPECT_EQ(readFileBytes(user + "epsg/prj/9001.prj"), kConic5040);
}

// A missing epsg.txt is no error: no folder is made and the master list is empty, but the shifts
// are still loaded, as they come from a file of their own.
TEST_F(EpsgTest, WithoutEpsgTxtNothingIsMade) {
    fs::remove(program + "epsg.txt");
    Tepsg& epsg = useEpsg(program, user);
    EXPECT_FALSE(fs::exists(user + "epsg"));
    EXPECT_EQ(epsg.masterList.count(), 0);
    EXPECT_EQ(epsg.towgsList.count(), 3);
}

TEST_F(EpsgTest, TransverseMercatorRecord) {
    Tepsg& epsg = useEpsg(program, user);
    TProjParams p;
    ASSERT_TRUE(epsg.getPP(p, 32631));
    EXPECT_EQ(p.projection, 61);
    EXPECT_EQ(p.epsgcode, 32631);
    EXPECT_EQ(p.reflongitude, 3);
    EXPECT_EQ(p.reflatitude, 0);
    EXPECT_EQ(p.scaling, 0.9996);
    EXPECT_EQ(p.refeasting, 500000);
    // The datum name carries the spheroid and scale as text: "epsg", semi-major axis, inverse
    // flattening, scale factor.
    EXPECT_EQ(p.datumName, "epsg,6378137,298.257223563,0.9996");
    EXPECT_FALSE(epsg.w.valid);  // the code has no shift line
}

TEST_F(EpsgTest, ScaleFactorReadsWithAPointWhateverTheLocale) {
    Tepsg& epsg = useEpsg(program, user);
    // Changed only after the files are made, so what is tested is the reading in getPP.
    setSeparators(u',', u'.');
    TProjParams p;
    ASSERT_TRUE(epsg.getPP(p, 32631));
    EXPECT_EQ(p.scaling, 0.9996);
}

TEST_F(EpsgTest, ConicParallelsAreSwappedIntoPlace) {
    Tepsg& epsg = useEpsg(program, user);
    TProjParams p;
    ASSERT_TRUE(epsg.getPP(p, 9001));
    EXPECT_EQ(p.projection, 62);
    EXPECT_FALSE(p.singleParallel);
    EXPECT_EQ(p.parallelNorth, 50);
    EXPECT_EQ(p.parallelSouth, 40);
    EXPECT_EQ(p.reflatitude, 45);
    EXPECT_EQ(p.reflongitude, 10);
    EXPECT_EQ(p.refeasting, 1000);
    EXPECT_EQ(p.refnorthing, 2000);
    // w holds the shift of the code looked up last; the next getPP replaces it. param3 marks a
    // shift of three parameters.
    EXPECT_TRUE(epsg.w.valid);
    EXPECT_TRUE(epsg.w.param3);
    EXPECT_EQ(epsg.w.p.dx, -10);  // negated on loading
}

TEST_F(EpsgTest, SingleParallelConic) {
    Tepsg& epsg = useEpsg(program, user);
    TProjParams p;
    const std::string wkt =
        "PROJCS[\"One\",GEOGCS[\"g\",DATUM[\"d\",SPHEROID[\"s\",6378137,298.257222101]],PRIMEM[\"Greenwich\",0],"
        "UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Lambert_Conformal_Conic_1SP\"],"
        "PARAMETER[\"latitude_of_origin\",46.8],PARAMETER[\"central_meridian\",2.5],UNIT[\"metre\",1]]";
    // With the WKT passed in, the code needs no file. A conic of one parallel is held as two that
    // lie 0.001 degrees apart, so 46.8 gives 46.8 in the north and 46.799 in the south.
    ASSERT_TRUE(epsg.getPP(p, 9100, wkt));
    EXPECT_TRUE(p.singleParallel);
    EXPECT_NEAR(p.parallelNorth, 46.8, 1e-12);
    EXPECT_NEAR(p.parallelSouth, 46.799, 1e-12);
    EXPECT_NEAR(p.reflatitude, 46.8, 1e-12);
    EXPECT_EQ(p.epsgcode, 9100);

    // Grads and the Paris meridian: the meridian stays in degrees.
    ASSERT_TRUE(epsg.getPP(p, 9002));
    // The latitude is converted, 52 x 0.9 = 46.8, but the Paris meridian is added to the central
    // meridian as it is. Scaled like the latitude it would come out near 2.1035.
    EXPECT_NEAR(p.parallelNorth, 46.8, 1e-9);
    EXPECT_NEAR(p.reflongitude, 2.33722917, 1e-9);
    EXPECT_EQ(p.datumName, "epsg,6378249.2,293.466021293627,0.99987742");
}

TEST_F(EpsgTest, MethodWrittenWithBlanksReadsAsItsFamily) {
    Tepsg& epsg = useEpsg(program, user);
    TStringList list;
    // projCode refuses this spelling, so getPP has to turn the blank into an underscore before it
    // looks the method up.
    list.add("projection=Transverse Mercator");
    list.add("central_meridian=9");
    TProjParams p;
    p.epsgcode = 9200;
    ASSERT_TRUE(epsg.getPP(p, list));
    EXPECT_EQ(p.projection, 61);
    EXPECT_EQ(p.reflongitude, 9);
    // Missing keys take their defaults: the Airy spheroid and scale 1.
    EXPECT_EQ(p.datumName, "epsg,6377563.396,299.3249646,1");
    EXPECT_EQ(p.scaling, 1);
}

TEST_F(EpsgTest, SouthOrientatedTransverseMercator) {
    Tepsg& epsg = useEpsg(program, user);
    TStringList list;
    list.add("projection=Transverse_Mercator_South_Orientated");
    TProjParams p;
    // Apart from this flag the record belongs to the ordinary family; the keys not given take
    // their defaults.
    ASSERT_TRUE(epsg.getPP(p, list));
    EXPECT_TRUE(p.southPositive);
}

TEST_F(EpsgTest, UnsupportedAndUnknownCodes) {
    Tepsg& epsg = useEpsg(program, user);
    // After a call unsupportedname tells the reason: empty when supported, the method when its
    // family is not, the code itself when there is no definition. Read it before the next call
    // overwrites it.
    EXPECT_TRUE(epsg.supported(9001));
    EXPECT_EQ(epsg.unsupportedname, "");
    EXPECT_FALSE(epsg.supported(9003));
    EXPECT_EQ(epsg.unsupportedname, "Polar_Stereographic");
    EXPECT_FALSE(epsg.supported(4242));
    EXPECT_EQ(epsg.unsupportedname, "4242");

    TProjParams p;
    EXPECT_FALSE(epsg.getPP(p, 4242));
    EXPECT_EQ(p.epsgcode, 0);
    // A value other than 0 beforehand proves that the failed lookup itself clears the code.
    p.epsgcode = 5;
    EXPECT_FALSE(epsg.getPP(p, 9003));
    EXPECT_EQ(p.epsgcode, 0);
}

TEST_F(EpsgTest, BritishGridCodeIsTheBuiltInGrid) {
    Tepsg& epsg = useEpsg(program, user);
    TProjParams p;
    epsg.getPP(p, 9001);  // leaves a valid shift behind
    // The WKT of this code names Transverse_Mercator and the code has a shift line, yet the record
    // gets projection 0 instead of 61 and no shift.
    ASSERT_TRUE(epsg.getPP(p, 27700));
    EXPECT_EQ(p.projection, 0);
    EXPECT_EQ(p.epsgcode, 27700);
    EXPECT_FALSE(epsg.w.valid);  // the grid does its own datum handling
}

TEST_F(EpsgTest, ImportingAPrjFile) {
    Tepsg& epsg = useEpsg(program, user);
    const std::string file = folder(root / "incoming") + "9001.prj";
    writeFileBytes(file, kPolar);
    // The code is taken from the file name. Unlike ImportIfAbsent, this replaces files that exist
    // already.
    ASSERT_TRUE(epsg.ImportPRJ(file));
    EXPECT_EQ(readFileBytes(user + "epsg/prj/9001.prj"), kPolar);
    TQVini keys(user + "epsg/9001.ini", true);
    EXPECT_EQ(keys.readString("projection", "projection", ""), "Polar_Stereographic");
    int entries = 0;
    for (int i = 0; i < epsg.masterList.count(); ++i) entries += epsg.masterList.object(i) == 9001;
    // An import adds an entry and leaves the earlier one for the same code in place. Imported
    // entries have a blank after the colon, those from epsg.txt have none.
    EXPECT_EQ(entries, 2);
    EXPECT_NE(epsg.masterList.indexOf("9001: Test polar"), -1);
    TStringList saved;
    saved.loadFromFile(user + "epsg list.txt");
    EXPECT_EQ(saved.count(), epsg.masterList.count());
}

TEST_F(EpsgTest, ImportIfAbsentKeepsExistingFiles) {
    Tepsg& epsg = useEpsg(program, user);
    // True here means that the code has its files, not that the given WKT was stored.
    EXPECT_TRUE(epsg.ImportIfAbsent("9001", kPolar));
    EXPECT_EQ(readFileBytes(user + "epsg/prj/9001.prj"), kConic5040);
    EXPECT_TRUE(epsg.ImportIfAbsent("9300", kPolar));
    EXPECT_EQ(epsg.getWKT("9300"), kPolar);
    EXPECT_NE(epsg.masterList.indexOf("9300: Test polar"), -1);
}

TEST_F(EpsgTest, WktWithoutBreaks) {
    Tepsg& epsg = useEpsg(program, user);
    EXPECT_EQ(epsg.getWKT("4242"), "");
    // Written straight into the folder, without an import: getWKT reads the file and does not need
    // an entry in the master list. Line ends and tabs are dropped.
    writeFileBytes(user + "epsg/prj/9400.prj", "PROJCS[\"a\",\r\n\tGEOGCS[\"b\"]]\n");
    EXPECT_EQ(epsg.getWKT("9400"), "PROJCS[\"a\",GEOGCS[\"b\"]]");
}

TEST_F(EpsgTest, CodesFromFileNamesAndTextStayInsideTheFolders) {
    Tepsg& epsg = useEpsg(program, user);
    const std::string incoming = folder(root / "incoming");
    writeFileBytes(incoming + "..prj", kPolar);
    writeFileBytes(incoming + "evil name.prj", kPolar);
    EXPECT_FALSE(epsg.ImportPRJ(incoming + "..prj"));
    EXPECT_FALSE(epsg.ImportPRJ(incoming + "evil name.prj"));
    // From user/epsg/prj three steps up lead to root, which is where the check for outside.prj
    // looks.
    EXPECT_FALSE(epsg.ImportIfAbsent("../../../outside", kPolar));
    EXPECT_FALSE(epsg.ImportIfAbsent("/tmp/outside", kPolar));
    writeFileBytes(root / "secret.prj", "secret");
    EXPECT_EQ(epsg.getWKT("../../secret"), "");
    EXPECT_FALSE(fs::exists(root / "outside.prj"));
    EXPECT_FALSE(fs::exists(root / "outside.ini"));
    EXPECT_FALSE(fs::exists("/tmp/outside.prj"));
    // A refused import adds no entry to the list either.
    EXPECT_EQ(epsg.masterList.count(), 5);
}

// --- EPSG systems in the coordinate system object ---

TEST_F(EpsgTest, EpsgSystemTakesItsRecordAndShift) {
    // The result is not needed: setP finds the EPSG support by itself.
    useEpsg(program, user);
    TlatLong ll;
    TProjParams p;
    p.epsgcode = 9001;
    ll.setP(p);
    EXPECT_EQ(ll.epsgCode, 9001);
    EXPECT_EQ(ll.projection(), 62);
    EXPECT_EQ(ll.FriendlyName(), "Lamberts Conic (EPSG:9001)");
    EXPECT_TRUE(ll.epsgShift.valid);
    const TProjParams& back = ll.getP();
    EXPECT_EQ(back.epsgcode, 9001);
    EXPECT_EQ(back.parallelNorth, 50);

    double x = 0, y = 0, lon = 0, lat = 0;
    // The point lies one degree from the origin of the conic at 10, 45. Both directions include
    // the datum shift, and 1e-8 degrees is about a millimetre on the ground.
    ASSERT_TRUE(ll.getXY(11, 46, x, y));
    ll.getLL(lon, lat, x, y);
    EXPECT_NEAR(lon, 11, 1e-8);
    EXPECT_NEAR(lat, 46, 1e-8);
}

TEST_F(EpsgTest, EachSystemKeepsItsOwnShift) {
    Tepsg& epsg = useEpsg(program, user);
    TlatLong a, b;
    TProjParams p;
    p.epsgcode = 9001;
    a.setP(p);
    double ax = 0, ay = 0;
    a.getXY(11, 46, ax, ay);

    p.epsgcode = 9002;  // another shift, now the one the EPSG support holds
    b.setP(p);
    // The support now holds the shift of 9002, 168 negated. System a must give exactly the same
    // numbers as before, which holds only if it has its own copy of the shift.
    EXPECT_EQ(epsg.w.p.dx, -168);
    double again = 0, againY = 0;
    a.getXY(11, 46, again, againY);
    EXPECT_EQ(again, ax);
    EXPECT_EQ(againY, ay);

    // The system's shift is the code's: 10, 20, 30 metres from its datum to WGS84.
    TtoWGS84 own;
    // Set before loading, because the signs are turned while the parameters are read.
    own.negativeParams = true;
    own.loadTowgs(6378137, 298.257222101, "10,20,30");
    double lon = 11, lat = 46;
    own.reverseTransformDegrees(lon, lat);
    TlatLong plain;
    TProjParams q = p;
    epsg.getPP(q, 9001);
    // With -1 setP looks nothing up and applies no EPSG shift, so plain gives the projection
    // alone. Shifting by hand and then projecting must match what system a does in one call.
    q.epsgcode = -1;
    plain.setP(q);
    double px = 0, py = 0;
    plain.getXY(lon, lat, px, py);
    EXPECT_NEAR(px, ax, 1e-6);
    EXPECT_NEAR(py, ay, 1e-6);
}

TEST_F(EpsgTest, FailedLookupLeavesNoShift) {
    useEpsg(program, user);
    TlatLong ll;
    TProjParams p;
    p.epsgcode = 9001;
    ll.setP(p);
    p.epsgcode = 4242;
    // Projection 101 passes longitude and latitude through unchanged, so a shift left over from
    // 9001 would show at once in x and y.
    p.projection = 101;
    ll.setP(p);
    EXPECT_EQ(ll.epsgCode, 0);
    EXPECT_FALSE(ll.epsgShift.valid);
    double x = 0, y = 0;
    ll.getXY(11, 46, x, y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 46);
}

TEST_F(EpsgTest, WithoutEpsgSupportTheRecordStandsAsGiven) {
    // useEpsg is not called, so this test depends on no support being left from an earlier one.
    TlatLong ll;
    TProjParams p;
    p.epsgcode = 9001;
    p.projection = 101;
    ll.setP(p);
    EXPECT_EQ(ll.epsgCode, 0);
    EXPECT_EQ(ll.projection(), 101);
    EXPECT_FALSE(ll.epsgShift.valid);
}

TEST_F(EpsgTest, BritishGridByEpsgCodeMatchesCodeZero) {
    useEpsg(program, user);
    // A new TlatLong is already the British grid, so builtIn needs no setup. The results are
    // compared exactly, since both objects should go through the same calculation.
    TlatLong byCode, builtIn;
    TProjParams p;
    p.epsgcode = 9001;
    byCode.setP(p);  // a valid shift first, which the grid must not use
    p.epsgcode = 27700;
    byCode.setP(p);
    EXPECT_EQ(byCode.projection(), 0);
    EXPECT_EQ(byCode.epsgCode, 27700);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    byCode.getXY(-1.5, 52.25, x1, y1);
    builtIn.getXY(-1.5, 52.25, x2, y2);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
}
