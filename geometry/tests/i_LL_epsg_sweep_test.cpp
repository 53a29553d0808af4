// The shipped EPSG files: regeneration, every supported code, and codes that name a
// built-in system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "geometry/tests/latlong_fixture.h"
#include "platform/testing/build_paths.h"

namespace fs = std::filesystem;

namespace {

// The regeneration test makes the per-code files in a folder of its own. The other tests
// share one folder for all the test programs of a run: the first makes its files, under a lock,
// and the later ones find them up to date.
class EpsgSweepTest : public LatLongTest {
protected:
    static void SetUpTestSuite() {
        std::random_device seed;
        user = fs::temp_directory_path() / ("qv-epsg-" + std::to_string(seed()));
        fs::create_directories(user);
        shared = fs::temp_directory_path() /
                 ("qv-epsg-shared-" + std::to_string(std::hash<std::string>()(plat::testing::dataDir())));
        fs::create_directories(shared);
    }
    static void TearDownTestSuite() { fs::remove_all(user); }

    Tepsg& regenerated() { return useEpsg(plat::testing::dataDir(), user.string() + "/"); }
    Tepsg& shipped() {
        const int lock = ::open((shared.string() + ".lock").c_str(), O_CREAT | O_RDWR, 0600);
        ::flock(lock, LOCK_EX);
        Tepsg& epsg = useEpsg(plat::testing::dataDir(), shared.string() + "/");
        ::close(lock);
        return epsg;
    }

    static fs::path user, shared;
};

fs::path EpsgSweepTest::user, EpsgSweepTest::shared;

std::vector<std::string> shippedLines() {
    TStringList lines;
    lines.loadFromFile(std::string(plat::testing::dataDir()) + "epsg.txt");
    std::vector<std::string> result;
    for (int i = 1; i < lines.count(); ++i) result.push_back(lines[i]);
    return result;
}

}  // namespace

TEST_F(EpsgSweepTest, FilesRegenerateFromEpsgTxt) {
    Tepsg& epsg = regenerated();
    const std::vector<std::string> lines = shippedLines();
    ASSERT_EQ(epsg.masterList.count(), int(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string key = lines[i].substr(0, lines[i].find('='));
        const std::string code = key.substr(0, key.find(':'));
        ASSERT_EQ(epsg.masterList[int(i)], key);
        ASSERT_EQ(epsg.masterList.object(int(i)), std::stoi(code));
        ASSERT_TRUE(fs::exists(epsg.keyFile(code))) << code;
        if (code != "27700") {
            ASSERT_EQ(epsg.getWKT(code), lines[i].substr(lines[i].find('=') + 1)) << code;
        }
    }
    EXPECT_EQ(readFileBytes(epsg.wktFile("27700")), readFileBytes(std::string(plat::testing::dataDir()) + "uk.prj"));
    EXPECT_EQ(epsg.towgsList.count(), 4440);

    // A second start finds the files up to date and reads the list back.
    const std::string lastCode = lines.back().substr(0, lines.back().find(':'));
    Tepsg& again = regenerated();
    ASSERT_EQ(again.masterList.count(), int(lines.size()));
    EXPECT_EQ(again.masterList.object(again.masterList.count() - 1), std::stoi(lastCode));
}

// Every code of the two families gives a record, and the system of that record takes a
// point near its origin there and back.
TEST_F(EpsgSweepTest, EverySupportedCodeRoundTrips) {
    Tepsg& epsg = shipped();
    int supported = 0;
    std::vector<std::string> failures;
    TlatLong ll;  // one system, set to each code in turn
    for (int i = 0; i < epsg.masterList.count(); ++i) {
        const std::int32_t code = std::int32_t(epsg.masterList.object(i));
        if (!epsg.supported(code)) {
            EXPECT_FALSE(epsg.unsupportedname.empty()) << code;
            continue;
        }
        ++supported;
        TProjParams p;
        p.epsgcode = code;
        ll.setP(p);
        if (ll.epsgCode != code) {
            failures.push_back(std::to_string(code) + " lookup");
            continue;
        }
        const TProjParams& r = *ll.fp;
        // Inside the grid for the British code; elsewhere half a degree from the origin.
        const double lon = code == 27700 ? -1.5 : r.reflongitude + 0.5;
        const double lat = code == 27700 ? 52.25 : std::clamp(r.reflatitude + 0.5, -80.0, 80.0);
        double x = 0, y = 0, backLon = 0, backLat = 0;
        if (!ll.getXY(lon, lat, x, y)) {
            failures.push_back(std::to_string(code) + " forward");
            continue;
        }
        ll.getLL(backLon, backLat, x, y);
        // The shift drops the height between its halves: a metre at most for the largest shifts.
        if (!(std::abs(std::remainder(backLon - lon, 360)) < 1e-5 && std::abs(backLat - lat) < 1e-5))
            failures.push_back(std::to_string(code) + " " + ll.getName() + " " + std::to_string(backLon) + "," + std::to_string(backLat));
    }
    EXPECT_GT(supported, 5000);
    EXPECT_TRUE(failures.empty()) << failures.size() << " codes, the first " << failures.front() << " " << failures.back();
}

// An EPSG code of a system that the program also has built in converts the same.
TEST_F(EpsgSweepTest, CodesOfBuiltInSystemsConvertTheSame) {
    shipped();
    struct Case {
        std::int32_t epsg, builtIn;
        double lon, lat;
    };
    const Case cases[] = {
        {32630, 30, -3.5, 50.5},   {32631, 31, 3.5, 45},      {32730, 230, -4, -33},   {32756, 256, 151, -34},
        {2157, 67, -7.5, 53.3},    {3942, 542, 3.5, 42.2},    {3946, 546, 2, 46.3},    {3950, 550, 6, 49.8},
        {28352, 452, 130.5, -25},  {28356, 456, 151.2, -33.9}, {27700, 0, -1.5, 52.25},
    };
    for (const Case& c : cases) {
        TlatLong byCode, builtIn;
        TProjParams p;
        p.epsgcode = c.epsg;
        byCode.setP(p);
        ASSERT_EQ(byCode.epsgCode, c.epsg);
        builtIn.setcode(c.builtIn);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        byCode.getXY(c.lon, c.lat, x1, y1);
        builtIn.getXY(c.lon, c.lat, x2, y2);
        EXPECT_NEAR(x1, x2, 0.001) << c.epsg;
        EXPECT_NEAR(y1, y2, 0.001) << c.epsg;
        double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
        byCode.getLL(lon1, lat1, x2, y2);
        builtIn.getLL(lon2, lat2, x2, y2);
        EXPECT_NEAR(lon1, lon2, 1e-8) << c.epsg;
        EXPECT_NEAR(lat1, lat2, 1e-8) << c.epsg;
    }
}
