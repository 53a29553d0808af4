// World files: reading with their units, the text written, the names by image type, and
// the corner of a turned image.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "foundation/i_base_filerecords.h"
#include "raster/i_BitCalibrate.h"
#include "raster/i_BitCalibrate_worldfile.h"
#include "raster_fixture.h"

namespace {

class WorldFileTest : public RasterTest {
protected:
    static int filesIn(const std::filesystem::path& folder) {
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file();
        return files;
    }
};

}  // namespace

// Lines 5 and 6 are the centre of the upper-left pixel: the corner read lies half a pixel
// (of line 1's size, or 1 when that is no size) up and left of it.
TEST(WorldFileText, Parsed) {
    const struct {
        const char* what;
        const char* text;
        bool ok;
        double mp, x1, y2;
    } cases[] = {
        {"plain", "2.5\n0\n0\n-2.5\n500000\n200000\n", true, 2.5, 499998.75, 200001.25},
        {"CR LF, blanks, no last break", "  2.5 \r\n0\r\n0\r\n-2.5\r\n 500000.25\r\n200000", true, 2.5, 499999, 200001.25},
        {"CR alone", "2\r0\r0\r-2\r10\r20\r", true, 2, 9, 21},
        {"five lines", "2.5\n0\n0\n-2.5\n500000\n", false, 0, 0, 0},
        {"empty", "", false, 0, 0, 0},
        {"pixel size not a number", "abc\n0\n0\n-1\n10\n20\n", true, 1, 9.5, 20.5},
        {"pixel size negative", "-2\n0\n0\n2\n10\n20\n", true, 1, 9.5, 20.5},
        {"pixel size 0", "0\n0\n0\n0\n10\n20\n", true, 1, 9.5, 20.5},
        {"corner not a number", "2\n0\n0\n-2\nten\n1e999\n", true, 2, -1, 1},
        {"corner beyond the doubles", "1e308\n0\n0\n-1e308\n0\n1.7e308\n", true, 1e308, -0.5e308, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TworldFile world;
        ASSERT_EQ(parseWorldFile(c.text, world), c.ok);
        if (!c.ok) continue;
        EXPECT_DOUBLE_EQ(world.mp, c.mp);
        EXPECT_DOUBLE_EQ(world.x1, c.x1);
        EXPECT_DOUBLE_EQ(world.y2, c.y2);
    }
}

TEST(WorldFileText, PrjUnits) {
    const struct {
        const char* text;
        double factor;
    } cases[] = {
        {R"(PROJCS["x",UNIT["Feet_US",0.3048006096012192]])", 0.304800609},
        {R"(PROJCS["x",UNIT["Feet",0.3048]])", 0.3048},
        {R"(PROJCS["x",UNIT["Meter",1]])", 1},
        {R"(UNIT["Feet_USA"])", 1},
        {R"(unit["feet"])", 1},
        {"", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(prjUnitFactor(c.text), c.factor) << c.text;
}

TEST(WorldFileText, Written) {
    EXPECT_EQ(worldFileText({2.5, 0, 0, -2.5, 500000, 200000.125}),
              "          2.50000000\r\n"
              "          0.00000000\r\n"
              "          0.00000000\r\n"
              "         -2.50000000\r\n"
              "     500000.00000000\r\n"
              "     200000.12500000\r\n");
    // Longer numbers are not cut.
    EXPECT_EQ(worldFileText({1e15, 0, 0, 0, 0, 0}).substr(0, 27), "1000000000000000.00000000\r\n");
}

TEST(WorldFileText, Names) {
    EXPECT_EQ(worldFileName("/a/b.c/img.tif", "tfw"), "/a/b.c/img.tfw");
    EXPECT_EQ(worldFileName("/a/b.c/img", "tfw"), "/a/b.c/img.tfw");
    EXPECT_EQ(worldFileName("/a/img.old.JPG", "jgw"), "/a/img.old.jgw");
}

// Lines 1 to 4 and 5, 6 agree, turned or not: the pixel at the image's centre, read as the
// format has the lines (5 and 6 the centre of the upper-left pixel), lies at the centre,
// and the image's columns run at -rotation degrees from east.
TEST(WorldFileText, TurnedImageKeepsItsCentre) {
    const double cx = 530000, cy = 180000, mp = 2;
    const int width = 401, height = 301;
    for (double rotation : {0.0, 10.0, -30.0, 45.0, 90.0, 180.0, 275.5}) {
        SCOPED_TRACE(rotation);
        const auto v = worldFileFromCentre(width, height, cx, cy, mp, rotation);
        const double col = (width - 1) / 2.0, row = (height - 1) / 2.0;
        EXPECT_NEAR(v[0] * col + v[2] * row + v[4], cx, 1e-6);
        EXPECT_NEAR(v[1] * col + v[3] * row + v[5], cy, 1e-6);
        EXPECT_NEAR(std::atan2(v[1], v[0]), std::remainder(-rotation, 360) * M_PI / 180, 1e-12);
        EXPECT_NEAR(std::hypot(v[0], v[1]), mp, 1e-12);
    }
    const auto flat = worldFileFromCentre(width, height, cx, cy, mp, 0);
    EXPECT_EQ(flat, (std::array<double, 6>{mp, 0, 0, -mp, cx - mp * (width - 1) / 2, cy + mp * (height - 1) / 2}));
}

TEST_F(WorldFileTest, ProjectionFileUnits) {
    const std::string world = save("f.tfw", "2\n0\n0\n-2\n1000\n3000\n");
    double x1 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(getWorldFile(world, x1, y2, mp));
    EXPECT_EQ(mp, 2);
    save("f.prj", R"(PROJCS["NAD83",UNIT["Feet_US",0.3048006096012192]])");
    ASSERT_TRUE(getWorldFile(world, x1, y2, mp));
    EXPECT_EQ(x1, 999 * 0.304800609);
    EXPECT_EQ(y2, 3001 * 0.304800609);
    EXPECT_EQ(mp, 2 * 0.304800609);
    save("f.prj", R"(PROJCS["x",UNIT["Feet",0.3048]])");
    ASSERT_TRUE(getWorldFile(world, x1, y2, mp));
    EXPECT_EQ(mp, 2 * 0.3048);
    EXPECT_FALSE(getWorldFile(path("none.tfw"), x1, y2, mp));
}

// The extension by image type; the corner form from the lower-left corner, the centre form
// from the centre; a type without world files gets none.
TEST_F(WorldFileTest, WrittenByType) {
    const struct {
        const char* image;
        const char* world;  // empty: none
    } cases[] = {
        {"a.bmp", "a.bpw"}, {"a.tif", "a.tfw"}, {"a.TIFF", "a.tfw"}, {"a.jpg", "a.jgw"},
        {"a.jpeg", "a.jgw"}, {"a.png", "a.pgw"}, {"a.gif", ""},      {"a.ecw", ""},
    };
    // The image's outer corner at (500000, 200000): the upper-left pixel's centre.
    const std::string expected = worldFileText({2.5, 0, 0, -2.5, 500001.25, 199998.75});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        const std::filesystem::path folder = root / ("case" + std::to_string(&c - cases));
        std::filesystem::create_directories(folder);
        const std::string image = save(folder.filename().string() + "/" + c.image, "x");
        fileMan->clear();
        TrasterCalibration calibration;
        const bool written = *c.world != 0;
        EXPECT_EQ(calibration.MakeWorldFile(image, 400, 300, 500000, 199250, 2.5), written);
        EXPECT_TRUE(fileMan->isChanged(image));
        if (written) {
            EXPECT_EQ(readFileBytes(folder / c.world), expected);
            std::filesystem::remove(folder / c.world);
        }
        fileMan->clear();
        EXPECT_EQ(calibration.MakeWorldFile(image, 400, 300, 500500, 199625, 2.5, 0.0), written);
        EXPECT_TRUE(fileMan->isChanged(image));
        if (written) {
            EXPECT_EQ(readFileBytes(folder / c.world), expected);
        }
        EXPECT_EQ(filesIn(folder), written ? 2 : 1);  // no temporary file left beside
    }
}

TEST_F(WorldFileTest, CentreFormRefusesEmptyImages) {
    const std::string image = save("e.tif", "x");
    save("e.tfw", "old");
    const struct {
        int width, height;
        double mp;
    } cases[] = {{0, 10, 1}, {10, 0, 1}, {10, 10, 0}, {-1, 10, 1}, {10, 10, -2}};
    for (const auto& c : cases) {
        TrasterCalibration calibration;
        EXPECT_FALSE(calibration.MakeWorldFile(image, c.width, c.height, 0, 0, c.mp, 0.0));
    }
    EXPECT_EQ(readFileBytes(root / "e.tfw"), "old");
}

// A world file that cannot be saved (a folder holds its name) fails with its reason.
TEST_F(WorldFileTest, UnsavedFails) {
    const std::string image = save("u.tif", "x");
    std::filesystem::create_directory(root / "u.tfw");
    TrasterCalibration calibration;
    EXPECT_FALSE(calibration.MakeWorldFile(image, 10, 10, 0, 0, 1));
    EXPECT_NE(calibration.err().find("u.tfw"), std::string::npos);
    EXPECT_FALSE(calibration.MakeWorldFile(image, 10, 10, 0, 0, 1, 5.0));
    EXPECT_TRUE(std::filesystem::is_directory(root / "u.tfw"));
}
