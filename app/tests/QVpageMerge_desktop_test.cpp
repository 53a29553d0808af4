// The raster utilities' pages on a real display. The Merge and clip page: four ESRI grid
// tiles in a folder the settings name, Utilities › 3D surface utilities › "Merge and clip
// contours from 3D surface tiles", the rectangle's east edge dragged west on the guide map,
// spacing 10, "Save result as"; the contours added as a layer through the channel, their
// levels checked against gdal_contour over the same surface cut to the saved rectangle. The
// raster-to-vector page: a monochrome GeoTIFF made by gdal_translate traced into polygons
// through Utilities › Bitmap utilities › Raster to vector, "Make vectors", "Save vectors as".
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "desktop_fixture.h"
#include "foundation/i_base_ini.h"
#include "platform/testing/checker_run.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

double plane(double x, double y) { return 21.5 + 0.4 * x + 0.3 * y; }

class MergeDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        maps = home + "/Documents/My Maps/";
        tiles = maps + "tiles/";
        std::filesystem::create_directories(tiles);
        if (plat::findExecutable("gdal_contour").empty()) GTEST_SKIP() << "gdal-bin is not installed";
    }
    // cols x rows values of the plane, 10 m apart, from (x1, y1).
    static std::string grid(double x1, double y1, int cols, int rows) {
        std::ostringstream s;
        s << "ncols " << cols << "\nnrows " << rows << "\nxllcenter " << x1 << "\nyllcenter " << y1
          << "\ncellsize 10\n";
        for (int r = rows - 1; r >= 0; --r) {
            for (int c = 0; c < cols; ++c) s << (c ? " " : "") << plane(x1 + c * 10, y1 + r * 10);
            s << "\n";
        }
        return s.str();
    }
    std::string maps, tiles;
};

TEST_F(MergeDesktopTest, ContoursOfFourTilesAreSavedAndAddedAsALayer) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    for (int i = 0; i < 4; ++i)
        writeFileBytes(tiles + "t" + std::to_string(i) + ".asc", grid((i % 2) * 100, (i / 2) * 100, 11, 11));
    std::filesystem::create_directories(config);
    writeFileBytes(config + "Quorvale4.ini", "[3d extract]\r\nsource directory=" + tiles + "\r\nfiles=all\r\n");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // Utilities, its sixth row "3D surface utilities", then its third row.
    ASSERT_TRUE(chooseFromMenuBar(kBar + 91, {5, 2})) << "a Utilities menu did not show";
    const Shown d = windowNamed("^Merge and clip$");
    ASSERT_FALSE(d.id.empty()) << "the merge page did not show";

    // The guide map fills the page right of x 300 below y 64, 4 px from its edges; the
    // union of the tiles (200 m square, the whole first rectangle) stands 50 px right of and
    // below its middle, with 75 px to spare each way on its larger side.
    const int w = d.width - 304, h = d.height - 68;
    const double mpp = std::max(200.0 / (h - 150), 200.0 / (w - 150));
    const int cx = 300 + w / 2 + 50, cy = 64 + h / 2 + 50;
    const int east = cx + static_cast<int>(std::lround(100 / mpp)) - 1;
    const std::string move = "mousemove --window " + d.id + " ";
    std::string steps = move + std::to_string(east) + " " + std::to_string(cy) + " sleep 0.3 mousedown 1 sleep 0.2 ";
    for (int k = 1; k <= 6; ++k) steps += move + std::to_string(east - 25 * k) + " " + std::to_string(cy) + " sleep 0.1 ";
    xdotool(steps + "sleep 0.2 mouseup 1 sleep 0.5 ");
    // "contour spacing", the ninth edit (at 100, 272), set to 10.
    xdotool(clickIn(d.id, 130, 282) + "key ctrl+a type --delay 30 10");
    // "Save result as" at the foot browses at once: the name typed into the picker.
    const std::string target = maps + "contours.dra";
    xdotool(clickIn(d.id, 40, d.height - 14));
    ASSERT_TRUE(saveAs("contours")) << "the save picker did not show or stayed";
    ASSERT_TRUE(written(target)) << "no contours saved";
    EXPECT_EQ(send(channel, "command=add layer,filename=" + target), 1);
    const std::string geo = path("p.geo");
    EXPECT_EQ(send(channel, "command=save project,filename=" + geo), 1);
    EXPECT_NE(readFileBytes(geo).find("contours.dra"), std::string::npos) << "the layer is not in the project";

    // The rectangle the page saved: its east edge moved west by the drag.
    TQVini ini(config + "Quorvale4.ini", true);
    const double ex = ini.readFloatUK("3d extract", "extent x", 0), cxm = ini.readFloatUK("3d extract", "centre x", 0);
    const double ey = ini.readFloatUK("3d extract", "extent y", 0), cym = ini.readFloatUK("3d extract", "centre y", 0);
    EXPECT_NEAR(ex, 200 - 150 * mpp, 2);
    EXPECT_NEAR(cxm - ex / 2, 0, 0.01);  // the edits' 2 decimals
    EXPECT_EQ(ini.readString("3d extract", "contour spacing", ""), "10");

    TgobArray g;
    ASSERT_TRUE(readDra(g, target));
    std::set<long> ours;
    for (int i = 0; i < g.getcount(); ++i) ours.insert(std::lround(g.getItem(i)->z()));

    // gdal_contour over the surface of the saved rectangle, on the 10 m lattice.
    const int x1 = static_cast<int>(std::lround((cxm - ex / 2) / 10)), x2 = static_cast<int>(std::lround((cxm + ex / 2) / 10));
    const int y1 = static_cast<int>(std::lround((cym - ey / 2) / 10)), y2 = static_cast<int>(std::lround((cym + ey / 2) / 10));
    writeFileBytes(path("cut.asc"), grid(x1 * 10, y1 * 10, x2 - x1 + 1, y2 - y1 + 1));
    std::string out;
    ASSERT_TRUE(plat::testing::runChecker("gdal_contour", {"-q", "-i", "10", "-a", "elev", "-f", "CSV", path("cut.asc"),
                                                           path("levels.csv")}, out))
        << out;
    std::string csv = readFileBytes(root / "levels.csv");
    std::set<long> theirs;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // the heading
    for (; std::getline(in, line);) {
        const std::size_t comma = line.rfind(',');
        if (comma != std::string::npos) theirs.insert(std::lround(std::stod(line.substr(comma + 1))));
    }
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(send(channel, "command=exit"), 1);
}

// A suite of its own, so that it runs beside the other.
class TraceDesktopTest : public MergeDesktopTest {};

TEST_F(TraceDesktopTest, AMonochromeImageIsTracedIntoPolygonsAndSaved) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // 120 x 60 pixels of 1 m from (500000, 200000): two boxes side by side, lines 2 px wide.
    std::string pgm = "P5\n120 60\n1\n";
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool line = ((x >= 10 && x <= 11) || (x >= 59 && x <= 60) || (x >= 108 && x <= 109)) && y >= 10 && y <= 50;
            const bool edge = (y == 10 || y == 11 || y == 49 || y == 50) && x >= 10 && x <= 109;
            pgm += static_cast<char>(line || edge ? 0 : 1);
        }
    writeFileBytes(root / "boxes.pgm", pgm);
    const std::string tif = maps + "boxes.tif";
    std::string out;
    ASSERT_TRUE(plat::testing::runChecker("gdal_translate", {"-q", "-of", "GTiff", "-co", "NBITS=1", "-a_ullr", "500000",
                                                             "200060", "500120", "200000", path("boxes.pgm"), tif},
                                          out))
        << out;
    std::filesystem::create_directories(config);
    writeFileBytes(config + "recent.ini", "[raster]\n" + tif + "=2026-12-19 09:00:00\n");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // Utilities, its second row "Bitmap utilities", then its fourth row.
    ASSERT_TRUE(chooseFromMenuBar(kBar + 91, {1, 3})) << "a Utilities menu did not show";
    const Shown d = windowNamed("^Convert calibrated monochrome raster to vector$");
    ASSERT_FALSE(d.id.empty()) << "the tracing page did not show";
    // The open button's list: Browse, a separator, the recent image.
    ASSERT_TRUE(chooseFromDropDown(d.id, 60, 14, 36)) << "the open button's list did not drop down";
    EXPECT_EQ(send(channel, ""), 1);  // the image loaded
    // "Make vectors" 44 px below "Clear temporary lines" (at 296), then "Save vectors as" at the foot.
    xdotool(clickIn(d.id, 40, 350));
    EXPECT_EQ(send(channel, ""), 1);  // the vectors made
    const std::string target = maps + "traced.dra";
    xdotool(clickIn(d.id, 40, d.height - 14));
    ASSERT_TRUE(saveAs("traced")) << "the save picker did not show or stayed";
    ASSERT_TRUE(written(target)) << "no vectors saved";
    TgobArray g;
    ASSERT_TRUE(readDra(g, target));
    int polygons = 0;
    for (int i = 0; i < g.getcount(); ++i) polygons += g.getItem(i)->obType() == 6;
    EXPECT_GE(polygons, 2) << "both boxes traced as polygons";
    EXPECT_EQ(send(channel, "command=exit"), 1);
}

}  // namespace
