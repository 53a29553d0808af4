// The bitmap utilities on a real display: an image calibrated by its known extent through
// Utilities › Bitmap utilities › Calibrate image, then added as a layer by macro and the
// project saved at its extent; an image clipped to the polygons of a drawing through
// Utilities › Bitmap utilities › Clip to polygons, the clip read by gdalinfo. The images come
// from gdal_translate; the pages' open buttons offer them as the "raster" group's recent files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "desktop_fixture.h"
#include "platform/testing/checker_output.h"
#include "platform/testing/checker_run.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

class BitmapToolsDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        maps = home + "/Documents/My Maps/";
        std::filesystem::create_directories(maps);
        if (plat::findExecutable("gdal_translate").empty() || plat::findExecutable("gdalinfo").empty())
            GTEST_SKIP() << "gdal-bin is not installed";
    }
    // A grey TIFF of w x h pixels made by gdal_translate, placed by its corners when given.
    std::string grayTiff(const std::string& name, int w, int h, const std::string& ullr = "") {
        std::string pgm = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pgm += static_cast<char>((x * 7 + y) % 250);
        writeFileBytes(root / "picture.pgm", pgm);
        const std::string file = maps + name;
        std::string out;
        std::vector<std::string> args = {"-q", "-of", "GTiff"};
        if (!ullr.empty()) {
            args.push_back("-a_ullr");
            for (std::size_t at = 0, next; at < ullr.size(); at = next + 1) {
                next = ullr.find(' ', at);
                if (next == std::string::npos) next = ullr.size();
                args.push_back(ullr.substr(at, next - at));
            }
        }
        args.push_back((root / "picture.pgm").string());
        args.push_back(file);
        EXPECT_TRUE(plat::testing::runChecker("gdal_translate", args, out)) << out;
        return file;
    }
    // The files offered by the open buttons of the groups, written before the program starts.
    void recentFiles(const std::string& raster, const std::string& vector = "") {
        std::filesystem::create_directories(config);
        std::string ini = "[raster]\n" + raster + "=2026-12-19 09:00:00\n";
        if (!vector.empty()) ini += "[vector]\n" + vector + "=2026-12-19 09:00:00\n";
        writeFileBytes(config + "recent.ini", ini);
    }
    // Utilities, its second row "Bitmap utilities", then the row of its sub-menu (0 "Calibrate
    // image", 2 "Clip to polygons"); with a method, that row (0 to 4) of "Calibrate image".
    // The Utilities button stands at 175 on this screen.
    void chooseBitmapItem(int row, int method = -1) {
        std::vector<MenuRow> rows = {1, row};
        if (method >= 0) rows.push_back(method);
        ASSERT_TRUE(chooseFromMenuBar(205, rows)) << "a Utilities menu did not show";
    }
    // A page's open button at (x, y) of its dialogue: its drop-down lists Browse, a separator
    // and the recent file, which is chosen and loaded once the program answers its channel.
    void chooseRecent(const std::string& dialogue, int x, int y, const std::string& channel) {
        ASSERT_TRUE(chooseFromDropDown(dialogue, x, y, 36)) << "the open button's list did not drop down";
        EXPECT_EQ(send(channel, ""), 1);
    }
    // Clicks the edit at y of the dialogue and types the text over what it holds (xdotool's
    // type takes every word after it as text, so it ends its own run).
    void typeInto(int y, const std::string& text) const {
        xdotool("mousemove --window " + page + " 120 " + std::to_string(y) + " sleep 0.2 click 1 sleep 0.2 key ctrl+a " +
                "type --delay 30 " + text);
    }

    std::string maps, page;
};

TEST_F(BitmapToolsDesktopTest, AnImageCalibratedByItsExtentIsAddedThere) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string tif = grayTiff("scan.tif", 1000, 40), geo = path("p.geo");
    recentFiles(tif);
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    chooseBitmapItem(0, 3);  // "Known extent of image"
    const Shown d = windowNamed("^Calibrate bitmap: Known extent of image$");
    ASSERT_FALSE(d.id.empty()) << "the calibration page did not show";
    EXPECT_EQ(d.width, 1600 - 200);  // the work area less 200 pixels each way
    EXPECT_EQ(d.height, 1000 - 200);
    page = d.id;
    chooseRecent(page, 60, 14, channel);
    // Left x, bottom y and the width 24 px apart from 36, "Save calibration" at the foot.
    typeInto(46, "1000");
    typeInto(70, "2000");
    typeInto(94, "500");
    xdotool(clickIn(page, 40, d.height - 14));
    ASSERT_TRUE(written(maps + "scan.tfw")) << "no world file";

    EXPECT_EQ(send(channel, "command=add layer,filename=" + tif), 1);
    EXPECT_EQ(send(channel, "command=save project,filename=" + geo), 1);
    TQVini saved(geo, true);
    // The map opens on the layer's centre; gdalinfo reads its extent from the world file.
    EXPECT_NEAR(saved.readFloatUK("map 1", "centre x", 0), 1000 + 250, 1e-6);
    EXPECT_NEAR(saved.readFloatUK("map 1", "centre y", 0), 2000 + 10, 1e-6);
    std::string info;
    ASSERT_TRUE(plat::testing::runChecker("gdalinfo", {tif}, info)) << info;
    EXPECT_NE(info.find("Origin = (1000.000000000000000,2020.000000000000000)"), std::string::npos) << info;
    EXPECT_NE(info.find("Pixel Size = (0.500000000000000,-0.500000000000000)"), std::string::npos) << info;
    EXPECT_EQ(send(channel, "command=exit"), 1);
}

// A suite of its own, so that it runs beside the other.
class ClipToPolygonsDesktopTest : public BitmapToolsDesktopTest {};

TEST_F(ClipToPolygonsDesktopTest, AnImageClippedToPolygonsIsReadByGdal) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // 200 x 100 pixels of 1 m from (500000, 200000); a polygon over its middle and past its
    // north edge.
    const std::string tif = grayTiff("photo.tif", 200, 100, "500000 200100 500200 200000");
    TgobArray g;
    g.add(6, TpolyXyValues{{{500050, 200020}, {500150, 200020}, {500150, 200300}, {500050, 200300}, {500050, 200020}}});
    g.updateBounds();
    const std::string polygons = maps + "fields.dra";
    TwriteDra writer;
    writer.withPercent = false;
    ASSERT_TRUE(writer.write(g, polygons));
    recentFiles(tif, polygons);
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    chooseBitmapItem(2);
    const Shown d = windowNamed("^Clip to polygons$");
    ASSERT_FALSE(d.id.empty()) << "the clip page did not show";
    EXPECT_EQ(d.width, 1000);
    EXPECT_EQ(d.height, 800);
    page = d.id;
    chooseRecent(page, 60, 14, channel);
    chooseRecent(page, 60, 38, channel);  // "Choose polygon file", below the open button
    // "Save clipped image as" at the foot drops down Browse first: our file dialogue's name
    // edit 43 px above its bottom, "Create new file" at its bottom right.
    ASSERT_TRUE(chooseFromDropDown(page, 60, d.height - 14, 12)) << "the save button's list did not drop down";
    ASSERT_TRUE(saveAs("clip.tif")) << "the file dialogue did not show or stayed";
    ASSERT_TRUE(written(maps + "clip.tfw")) << "no clip written";
    std::string info;
    ASSERT_TRUE(plat::testing::runChecker("gdalinfo", {maps + "clip.tif"}, info)) << info;
    EXPECT_NE(info.find("Size is 100, 80"), std::string::npos) << info;
    EXPECT_NE(info.find("Origin = (500050.000000000000000,200100.000000000000000)"), std::string::npos) << info;
    EXPECT_EQ(send(channel, "command=exit"), 1);
}

}  // namespace
