// The triangulated surface's heights beside SciPy's piecewise-linear interpolation over the
// Delaunay triangulation of the same points, in one Python process.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <sstream>

#include "platform/testing/build_paths.h"
#include "platform/testing/python_with.h"
#include "raster/p_3d_tin.h"
#include "raster_fixture.h"

namespace {

// Random scattered points are triangulated by TTriangles3d and written, together with a list of
// query places, to a text file whose path is passed to tin_check.py. Its output is read back one
// line per place, in the order the places were written, so line and place pair up by position
// alone. Each answer is then compared with getZ, or with locate where the answer is nan. The test
// is skipped when no Python with scipy is found.
class TinCheckersTest : public RasterTest {};

// The shortest decimal text that reads back as the same double, so writing the file loses no
// precision. Such text takes at most 24 characters, so the buffer of 32 always suffices; to_chars
// adds no terminator, hence the string is built from two pointers.
std::string exactText(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

TEST_F(TinCheckersTest, HeightsMatchScipyLinearInterpolation) {
    const std::string python = plat::testing::pythonWith("scipy.interpolate");
    if (python.empty()) GTEST_SKIP() << "python3 with scipy is not installed";
    // Points in general position (no three on a line, no four on a circle), with relief.
    std::mt19937_64 random(64);
    std::uniform_real_distribution<double> across(1000, 2000), up(-50, 400);
    Txyzvalues points(400);
    for (xyzrec& p : points) p = {across(random), across(random), up(random)};
    TTriangles3d tin;
    tin.setXyz(points);
    ASSERT_FALSE(tin.tri.empty());
    // Places in runs along rows, then scattered, some beyond the hull.
    Txyvalues places;
    // 28 rows of 45 places; the margin of 10 puts the outermost ones beyond every data point.
    for (double y = 990; y <= 2010; y += 37.3)
        for (double x = 990; x <= 2010; x += 23.1) places.push_back({x, y});
    std::uniform_real_distribution<double> wide(900, 2100);
    for (int i = 0; i < 2000; ++i) places.push_back({wide(random), wide(random)});

    std::ostringstream input;
    input << "points " << points.size() << "\n";
    for (const xyzrec& p : points) input << exactText(p.x) << " " << exactText(p.y) << " " << exactText(p.z) << "\n";
    for (const xyrec& p : places) input << exactText(p.x) << " " << exactText(p.y) << "\n";
    save("tin.txt", input.str());
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(
        python, {std::string(plat::testing::testDir()) + "tin_check.py", path("tin.txt")}, output))
        << output;
    std::istringstream lines(output);
    int inside = 0, outside = 0;
    for (const xyrec& p : places) {
        std::string text;
        ASSERT_TRUE(std::getline(lines, text)) << "fewer answers than places";
        const double theirs = text == "nan" ? NAN : std::stod(text);
        const double ours = tin.getZ(p.x, p.y);
        // The surface answers 0 outside the hull, which could also be a real height, so locate's
        // -1 is what tells the two apart.
        if (std::isnan(theirs)) {
            ++outside;
            EXPECT_EQ(tin.locate(p.x, p.y), -1) << p.x << " " << p.y;
            EXPECT_EQ(ours, 0);
        } else {
            ++inside;
            EXPECT_NEAR(ours, theirs, 1e-7) << p.x << " " << p.y;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 100);
}

}  // namespace
