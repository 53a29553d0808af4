// Layers added through File's "Add layer" on a real display: a shapefile that ogr2ogr made
// of three squares in longitude and latitude, chosen with Browse in our file dialogue, is
// zoomed to and drawn filled, and "Zoom to project extent" after a pan returns there; a
// shapefile that cannot be read, chosen from the recent files (our dialogue's preview keeps
// its "Open" disabled for such a file), gives its message and no layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "foundation/i_base_bitmapread.h"
#include "platform/bitmap.h"
#include "platform/process.h"
#include "platform/testing/checker_run.h"

namespace {

class LayersDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (plat::findExecutable("ogr2ogr").empty()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    }
    // The squares, 0.4 degrees a side, as a shapefile in EPSG:4326 made by ogr2ogr.
    std::string squares() const {
        std::string csv = "WKT,name\n";
        for (const Square& s : kSquares) {
            const std::string x1 = std::to_string(s.x), y1 = std::to_string(s.y), x2 = std::to_string(s.x + kSide),
                              y2 = std::to_string(s.y + kSide);
            csv += "\"POLYGON ((" + x1 + " " + y1 + "," + x1 + " " + y2 + "," + x2 + " " + y2 + "," + x2 + " " + y1 + "," +
                   x1 + " " + y1 + "))\"," + s.name + "\n";
        }
        writeFileBytes(path("squares.csv"), csv);
        const std::string folder = home + "/Documents/My Maps/";
        std::filesystem::create_directories(folder);
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker(
            "ogr2ogr", {"-f", "ESRI Shapefile", "-a_srs", "EPSG:4326", folder + "squares.shp", path("squares.csv")}, output))
            << output;
        return folder + "squares.shp";
    }
    // The view's pixel of the map point, by the view a saved project holds.
    static int pixelAt(const plat::Bitmap& view, TQVini& project, double x, double y) {
        const double mp = project.readFloatUK("map 1", "metres per pixel", 0);
        const double cx = project.readFloatUK("map 1", "centre x", 0), cy = project.readFloatUK("map 1", "centre y", 0);
        const int px = static_cast<int>(view.width() / 2 + (x - cx) / mp);
        const int py = static_cast<int>(view.height() / 2 - (y - cy) / mp);
        if (px < 0 || py < 0 || px >= view.width() || py >= view.height()) return -1;
        return view.pixel(px, py);
    }
    static plat::Bitmap screenOf(const std::string& file) {
        plat::Bitmap view;
        TBitmapRead reader;
        EXPECT_TRUE(reader.getAsBMP(view, file)) << file;
        return view;
    }

    struct Square {
        double x, y;
        const char* name;
    };
    static constexpr double kSide = 0.4;
    static constexpr Square kSquares[] = {{-2.0, 51.0, "west"}, {-1.2, 51.0, "middle"}, {-0.4, 51.6, "east"}};
};

TEST_F(LayersDesktopTest, AShapefileInDegreesIsShownFilledAndOneThatCannotBeReadMakesNoLayer) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string shp = squares();
    // A shapefile used before, damaged since: the newest of the recent layers of a new user.
    for (const char* ext : {"shp", "shx", "dbf"}) writeFileBytes(path(std::string("broken.") + ext), std::string(100, 'x'));
    const std::string broken = path("broken.shp");
    std::filesystem::create_directories(config);
    writeFileBytes(config + "recent.ini", "[layers]\r\n" + broken + "=2026-01-01 00:00:00\r\n\r\n");
    const std::string t = path("t.geo"), t2 = path("t2.geo"), t3 = path("t3.geo"), screen = path("screen.bmp");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());

    // File, "Add layer" (its second row) and its sub-menu's first item, Browse: our file
    // dialogue, in the documents' "My Maps" of a new user. Its list of types (four rows of
    // 18 px, 54 px below its top, the arrow down of its bar at 769, 102) scrolled three rows
    // down shows "ArcView Shape file (*.shp)" third; the folder's one file then the first row
    // of the file list; "Open" at the dialogue's bottom right once the preview judged it.
    ASSERT_TRUE(chooseFromMenuBar(kBar + 11, {1, 0})) << "the File menu did not show";
    const Shown picker = windowNamed("^Choose files for new layer$");
    ASSERT_FALSE(picker.id.empty()) << "the file dialogue did not show";
    EXPECT_EQ(send(channel, ""), 1);  // answered once the dialogue's own loop runs
    xdotool(clickIn(picker.id, 769, 102) + clickIn(picker.id, 769, 103) + clickIn(picker.id, 769, 102) +
            clickIn(picker.id, 459, 90));
    ASSERT_TRUE(pickFile("^Choose files for new layer$", 470, 181)) << "the file dialogue stayed";
    EXPECT_TRUE(written(shp + ".dra")) << "the twin drawing beside the shapefile";

    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(send(channel, "command=save screen,filename=" + screen), 1);
    TQVini added(t, true);
    EXPECT_TRUE(added.sectionExists("layer 1"));
    EXPECT_FALSE(added.sectionExists("layer 2"));
    const double mp = added.readFloatUK("map 1", "metres per pixel", 0);
    ASSERT_GT(mp, 0) << "the map zoomed to the layer";
    EXPECT_LT(mp, 0.01) << "at the layer's scale, a few hundred pixels for its 2 degrees";
    EXPECT_NEAR(added.readFloatUK("map 1", "centre x", 0), -1.0, 0.1);
    EXPECT_NEAR(added.readFloatUK("map 1", "centre y", 0), 51.5, 0.1);
    const plat::Bitmap view = screenOf(screen);
    const int white = 0xFFFFFF;
    for (const Square& s : kSquares) {
        const int inside = pixelAt(view, added, s.x + kSide / 2, s.y + kSide / 2);
        EXPECT_NE(inside, -1) << s.name << " in the view";
        EXPECT_NE(inside, white) << s.name << " filled";
    }
    EXPECT_EQ(pixelAt(view, added, -1.4, 51.2), white) << "between the squares";

    // A pan, then Navigate's "Zoom to project extent": back to the layer's view.
    EXPECT_EQ(send(channel, "command=pan right,pan=70"), 1);
    EXPECT_EQ(send(channel, "command=save project,filename=" + t2), 1);
    EXPECT_GT(TQVini(t2, true).readFloatUK("map 1", "centre x", 0), -0.5) << "panned";
    zoomToProjectExtent();
    EXPECT_EQ(send(channel, "command=save project,filename=" + t3), 1);
    TQVini back(t3, true);
    EXPECT_NEAR(back.readFloatUK("map 1", "centre x", 0), added.readFloatUK("map 1", "centre x", 0), mp);
    EXPECT_NEAR(back.readFloatUK("map 1", "centre y", 0), added.readFloatUK("map 1", "centre y", 0), mp);
    EXPECT_NEAR(back.readFloatUK("map 1", "metres per pixel", 0), mp, mp * 0.01);

    // "Add layer" again: Browse, a separator, then the recent layers, the newest first; the
    // damaged shapefile the second. Its message (the program's box, "Quorvale") is closed
    // with Return; no layer is added. (Its text, the file and the reason, the map's tests check.)
    ASSERT_TRUE(chooseFromMenuBar(kBar + 11, {1, {2, 2}})) << "the File menu did not show";
    const Shown message = windowNamed("^Quorvale$");
    ASSERT_FALSE(message.id.empty()) << "no message";
    xdotool("key Return");
    EXPECT_TRUE(gone("^Quorvale$"));
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_FALSE(TQVini(t, true).sectionExists("layer 2")) << "no layer for the damaged file";
    EXPECT_TRUE(TQVini(t, true).sectionExists("layer 1"));

    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
