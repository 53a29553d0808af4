/*
 * Tests the conversion between ETRS longitude and latitude and the British National Grid, in which
 * a grid of shifts corrects a bare projection. getShifts interpolates between the nodes around a
 * point, getXY adds the result to what ETRSgetXY gives, and getLL takes it off again. Most tests
 * write a small gb.dat with known shifts into the test's folder. The last ones read the real grid
 * and compare it with published test points, and are skipped when that file is absent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL_ostn.h"
#include "platform/testing/build_paths.h"

namespace {

using NodeShift = std::function<std::pair<std::int32_t, std::int32_t>(int e, int n)>;

// Working on the unsigned value gives negative shifts their two's complement bytes on any machine.
// 90000000 is 0x055D4A80 and is stored as 80 4A 5D 05.
void appendLittleEndian(std::string& bytes, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// A grid file of the given rows, each node's shifts (micrometres) from shift.
void writeGrid(const std::filesystem::path& file, int rows, const NodeShift& shift) {
    std::string bytes;
    // Eastings run fastest, so node (e, n) starts at byte 8 * (n * kNodesPerRow + e).
    for (int n = 0; n < rows; ++n)
        for (int e = 0; e < Tostn02::kNodesPerRow; ++e) {
            const auto [east, north] = shift(e, n);
            appendLittleEndian(bytes, east);
            appendLittleEndian(bytes, north);
        }
    writeFileBytes(file, bytes);
}

// Shifts that grow linearly with the node indices, so that interpolation is exact.
std::pair<std::int32_t, std::int32_t> linearShift(int e, int n) { return {90000000 + 1000 * e, -80000000 + 500 * n}; }
// The same line as linearShift, in metres: 90000000 micrometres are 90 m, and 1000 for each node
// are 0.001 m for each kilometre. At x = 5300 this gives 90.0053.
double linearDx(double x) { return 90 + 0.001 * x / 1000; }
double linearDy(double y) { return -80 + 0.0005 * y / 1000; }

// Splits a file into cells, without the header and blank lines. A trailing carriage return is
// dropped, or it would stay in the last cell. A file that can't be opened gives no rows, so
// callers have to check the number they got.
std::vector<std::vector<std::string>> csvRows(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
        if (!cells.empty()) rows.push_back(cells);
    }
    return rows;
}

const std::filesystem::path kOsTests = std::filesystem::path(plat::testing::testDir()) / "data" / "ostn15-test";

}  // namespace

class OstnTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // A converter reading the grid file of the test's folder.
    void useGrid(int rows, const NodeShift& shift) {
        writeGrid(root / "gb.dat", rows, shift);
        // Joining an empty name leaves a separator at the end, which dir needs because the file
        // name is appended to it directly.
        grid.dir = (root / "").string();
    }
    Tostn02 grid;
};

TEST_F(OstnTest, NodeTakesItsOwnShiftAndNeedsItsNeighbours) {
    useGrid(3, linearShift);
    double dx = 0, dy = 0;
    // Exactly on node (5, 1), so the shifts are the node's own: 90 + 0.005 and -80 + 0.0005.
    EXPECT_TRUE(grid.getShifts(5000, 1000, dx, dy));
    EXPECT_EQ(grid.rows, 3);
    EXPECT_DOUBLE_EQ(dx, 90.005);
    EXPECT_DOUBLE_EQ(dy, -79.9995);
    EXPECT_TRUE(grid.getShifts(5300, 1700, dx, dy));
    EXPECT_NEAR(dx, linearDx(5300), 1e-9);
    EXPECT_NEAR(dy, linearDy(1700), 1e-9);
}

TEST_F(OstnTest, EdgesOfTheGrid) {
    useGrid(3, linearShift);  // northings 0 to 2000 m
    struct Case {
        double x, y;
        bool ok;
    };
    // A point needs a node on its far side too: 1999 lies between rows 1 and 2, while 2000 starts
    // at row 2 and has no row 3 above it. The last two values have no integer index at all and
    // must be refused rather than converted.
    const Case cases[] = {
        {699999, 1000, true},  {700000, 1000, false},  // index 700 has no eastern neighbour
        {700500, 500, false},  {5000, 1999, true},
        {5000, 2000, false},   {-500, 500, true},  // -1000 < x < 0 truncates to index 0
        {-1000, 500, false},   {5000, -1, true},
        {5000, -1000, false},  {1e300, 0, false},
        {NAN, 0, false},
    };
    for (const Case& c : cases) {
        double dx = 0, dy = 0;
        EXPECT_EQ(grid.getShifts(c.x, c.y, dx, dy), c.ok) << c.x << ", " << c.y;
    }
    double dx = 0, dy = 0;
    grid.getShifts(-500, 500, dx, dy);
    // The point belongs to node 0 with a fraction of -0.5, which gives 90 - 0.0005 = 89.9995.
    EXPECT_NEAR(dx, linearDx(-500), 1e-9) << "a negative fraction extrapolates";
}

TEST_F(OstnTest, NodeWithoutDataFailsButStillContributes) {
    useGrid(3, [](int e, int n) {
        return e == 6 && n == 1 ? std::pair<std::int32_t, std::int32_t>{-1, 4000000} : std::pair{0, 0};
    });
    double dx = 0, dy = 0;
    // Halfway between nodes 5 and 6. Node 6, with -1 as its east shift, makes the call fail, but
    // half of its 4 m north shift still reaches dy. Zero shifts are valid data, as the success at
    // 2500 shows.
    EXPECT_FALSE(grid.getShifts(5500, 1000, dx, dy));
    EXPECT_NEAR(dy, 2, 1e-12);
    EXPECT_TRUE(grid.getShifts(2500, 1000, dx, dy));
}

TEST_F(OstnTest, MissingFileGivesTheBareProjection) {
    grid.dir = (root / "nowhere" / "").string();
    double x = 0, y = 0, bx = 0, by = 0;
    // Failure still fills the outputs with the unshifted position, whereas getLL below sets its
    // outputs to 0.
    EXPECT_FALSE(grid.getXY(-2, 50, x, y));
    grid.ETRSgetXY(-2, 50, bx, by);
    EXPECT_EQ(x, bx);
    EXPECT_EQ(y, by);
    EXPECT_EQ(grid.rows, 0);
    EXPECT_EQ(grid.f, -1);
    double lon = 5, lat = 5;
    EXPECT_FALSE(grid.getLL(lon, lat, x, y));
    EXPECT_EQ(lon, 0);
    EXPECT_EQ(lat, 0);
}

TEST_F(OstnTest, ShiftAddedAndRemoved) {
    useGrid(40, linearShift);
    double bx = 0, by = 0, x = 0, y = 0;
    grid.ETRSgetXY(-1.5, 50.2, bx, by);
    ASSERT_TRUE(grid.getXY(-1.5, 50.2, x, y));
    // The shift is the one at the unshifted position, so getLL, which starts from the shifted
    // point, has to find that position first.
    EXPECT_NEAR(x - bx, linearDx(bx), 1e-9);
    EXPECT_NEAR(y - by, linearDy(by), 1e-9);
    double lon = 0, lat = 0;
    ASSERT_TRUE(grid.getLL(lon, lat, x, y));
    EXPECT_NEAR(lon, -1.5, 1e-9);
    EXPECT_NEAR(lat, 50.2, 1e-9);
}

TEST_F(OstnTest, AiryOptionChangesTheEllipsoid) {
    EXPECT_FALSE(grid.Airy());
    EXPECT_DOUBLE_EQ(grid.Aa, 6378137);
    grid.setAiry(true);
    EXPECT_DOUBLE_EQ(grid.Aa, 6377563.396);
    EXPECT_DOUBLE_EQ(grid.An, (grid.Aa - grid.Ab) / (grid.Aa + grid.Ab));
    double x = 0, y = 0;
    grid.ETRSgetXY(1 + 43 / 60.0 + 4.5177 / 3600, 52 + 39 / 60.0 + 27.2531 / 3600, x, y);
    EXPECT_NEAR(x, 651409.903, 0.001);  // the Ordnance Survey's projection example
    EXPECT_NEAR(y, 313177.270, 0.001);
}

// The real grid in the program folder, and the Ordnance Survey's test points.
class OstnRealGridTest : public OstnTest {
protected:
    void SetUp() override {
        OstnTest::SetUp();
        grid.dir = plat::testing::dataDir();
        // Skipping in SetUp keeps the test bodies from running without the grid.
        if (!std::filesystem::exists(grid.dir + "gb.dat")) GTEST_SKIP() << "no gb.dat in " << grid.dir;
    }
};

TEST_F(OstnRealGridTest, CaisterWaterTower) {
    double x = 0, y = 0;
    ASSERT_TRUE(grid.getXY(1 + 42 / 60.0 + 57.8663 / 3600, 52 + 39 / 60.0 + 28.8282 / 3600, x, y));
    EXPECT_NEAR(x, 651409.804, 0.0005);
    EXPECT_NEAR(y, 313177.450, 0.0005);
}

TEST_F(OstnRealGridTest, OrdnanceSurveyTestPointsToNationalGrid) {
    std::map<std::string, std::vector<std::string>> input;
    for (auto& row : csvRows(kOsTests / "OSTN15_OSGM15_TestInput_ETRStoOSGB.txt")) input[row[0]] = row;
    // Without this count a missing file would go unnoticed. Rows are matched by point name, so the
    // order of the two files doesn't matter.
    ASSERT_EQ(input.size(), 40u);
    double worst = 0;
    int points = 0;
    for (const auto& out : csvRows(kOsTests / "OSTN15_OSGM15_TestOutput_ETRStoOSGB.txt")) {
        const auto& in = input.at(out[0]);
        double x = 0, y = 0;
        EXPECT_TRUE(grid.getXY(std::stod(in[2]), std::stod(in[1]), x, y)) << out[0];
        worst = std::max({worst, std::abs(x - std::stod(out[1])), std::abs(y - std::stod(out[2]))});
        ++points;
    }
    EXPECT_EQ(points, 40);
    EXPECT_LT(worst, 0.001);
}

TEST_F(OstnRealGridTest, OrdnanceSurveyTestPointsToEtrs) {
    std::map<std::string, std::vector<std::string>> input;
    for (auto& row : csvRows(kOsTests / "OSTN15_OSGM15_TestInput_OSGBtoETRS.txt")) input[row[0]] = row;
    double worst = 0;
    int points = 0;
    for (const auto& out : csvRows(kOsTests / "OSTN15_OSGM15_TestOutput_OSGBtoETRS.txt")) {
        if (out[1] != "RESULT") continue;
        const auto& in = input.at(out[0]);
        double lon = 0, lat = 0;
        ASSERT_TRUE(grid.getLL(lon, lat, std::stod(in[1]), std::stod(in[2]))) << out[0];
        // About 111000 m to a degree is close enough to judge a millimetre; east also shrinks with
        // the cosine of the latitude.
        const double north = (lat - std::stod(out[2])) * 111000;
        const double east = (lon - std::stod(out[3])) * 111000 * std::cos(lat * M_PI / 180);
        worst = std::max({worst, std::abs(north), std::abs(east)});
        ++points;
    }
    EXPECT_EQ(points, 40);
    EXPECT_LT(worst, 0.001) << "metres";
}
