// Generate cells on a real display: the right-click menu of the empty live layer in editing
// mode offers "Generate cells" as the third of its four rows; the dialog makes its hexagons and
// "Save back to live layer" puts them into the live layer, saved with the project: 30 hexagons
// of 7 vertices. Then, in one program run, from the Utilities menu: the world map in Mercator,
// "Convert projection" of a latitude-longitude drawing, "Create surface from points" and
// "Create bitmap representation of 3D surface", each saved through our file picker.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "desktop_fixture.h"
#include "raster/i_BitMan.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"
#include "vector/i_Dra_write.h"

namespace {

class CellsDesktopTest : public DesktopTest {};

TEST_F(CellsDesktopTest, DefaultHexagonsAreSavedBackIntoTheEmptyLiveLayer) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string t = path("t.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    EXPECT_EQ(send(channel, "command=tool,tool=polygon"), 1);
    // The empty live layer's menu: the pale background, the import sub-menu, "Generate cells"
    // and "Browse back-ups".
    const Popup menu = dropDown(window, width / 2, height / 2 + 150, "", 3);
    ASSERT_NE(menu.id, 0) << "no right-click menu";
    ASSERT_TRUE(pointAtMenuRow(0, 2, true, menu.height / 4));
    const Shown page = windowNamed("^Generate cells");
    ASSERT_FALSE(page.id.empty()) << "the Generate cells dialog did not show";
    // "Save back to live layer" at the page's foot, once the first cells are made (400 ms)
    // and the empty live layer has loaded.
    xdotool("sleep 1 " + clickIn(page.id, 40, page.height - 14));
    EXPECT_TRUE(gone("^Generate cells")) << "the dialog closes after saving back";
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray live;
    ASSERT_TRUE(liveLayerOf(t, live));
    ASSERT_EQ(live.getcount(), 30);
    for (int i = 0; i < live.getcount(); ++i) {
        EXPECT_EQ(live.getItem(i)->obType(), 6);
        EXPECT_EQ(live.getItem(i)->xy[0].size(), 7u);
    }
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// The utilities of the Latitude and Longitude group, and (a suite of its own) of the 3D surface
// group, each in one program run.
class LatLongDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        maps = home + "/Documents/My Maps/";
        std::filesystem::create_directories(maps);
        std::filesystem::create_directories(config);
    }
    // Utilities (right of Navigate) › the group's row › the utility's row: its dialog. The
    // "DONE" flash of a save before is let go first (a pop-up takes the click on the menu
    // bar): the program answers a round trip once it has gone, as the flash holds it while
    // it shows; and a pop-up still shown is waited for to go.
    Shown utility(const std::string& channel, int group, int row, const std::string& title) {
        if (send(channel, "") != 1) return {};
        for (int i = 0; i < 25 && !popups().empty(); ++i) xdotool("sleep 0.2 ");
        if (!chooseFromMenuBar(kBar + 91, {group, row})) return {};
        return windowNamed(title);
    }
    // The file button's drop-down at (x, y) of the page and its last row, the recent file,
    // loaded once the program answers its channel.
    void chooseRecent(const Shown& page, int x, int y, const std::string& channel) const {
        ASSERT_TRUE(chooseFromDropDown(page.id, x, y, -10)) << "the file button's list did not drop down";
        EXPECT_EQ(send(channel, ""), 1);
    }
    // The world outline, a latitude-longitude line, points with heights and a terrain grid,
    // each the recent file of its utility; the program started on them: its channel, empty
    // when it did not start.
    std::string startOnInputs() {
        TgobArray world, line, points;
        world.getItem(world.add(6, TpolyXyValues{{{-50, -5}, {-35, -5}, {-35, -30}, {-50, -30}, {-50, -5}}}))->setCaption("Brazil");
        world.getItem(world.add(6, TpolyXyValues{{{-60, -70}, {60, -70}, {60, -85}, {-60, -85}, {-60, -70}}}))->setCaption("Antarctica");
        line.add(2, TpolyXyValues{{{-1.5, 52.5}, {-1.4, 52.6}}});
        for (int i = 0; i < 30; ++i) points.getItem(points.add(1, TpolyXyValues{{{(i * 37) % 1000 * 1.0, (i * 53) % 500 * 1.0}}}))->setZ(i % 7);
        for (TgobArray* g : {&world, &line, &points}) {
            for (int i = 0; i < g->getcount(); ++i) g->getItem(i)->updateBounds();
            g->updateBounds();
        }
        const std::string ll = maps + "ll.dra", pts = maps + "points.dra", ter = maps + "hill.ter";
        EXPECT_TRUE(TwriteDra().write(world, config + "llworld.dra"));
        EXPECT_TRUE(TwriteDra().write(line, ll));
        EXPECT_TRUE(TwriteDra().write(points, pts));
        Tgrid grid(30, 20, 1000, 2000, 10);
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 30; ++c) grid.setItem(c, r, c + r);
        TTer terFile;
        EXPECT_TRUE(terFile.saveAs(grid, ter));
        writeFileBytes(config + "recent.ini", "[ll convert]\r\n" + ll + "=2026-12-19 09:00:00\r\n[vector]\r\n" + pts +
                                                  "=2026-12-19 09:00:00\r\n[surface]\r\n" + ter + "=2026-12-19 09:00:00\r\n");
        startProgram(display.name());
        const std::string channel = channelOfRunning();
        return !channel.empty() && findMainWindow() ? channel : std::string();
    }

    std::string maps;
};

TEST_F(LatLongDesktopTest, ConversionAndWorldMapAreSaved) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string channel = startOnInputs();
    ASSERT_FALSE(channel.empty()) << "the program did not start";

    // "Convert projection of file": the recent drawing, "Refresh preview", the result saved.
    Shown page = utility(channel, 4, 1, "^Convert projection");
    ASSERT_FALSE(page.id.empty()) << "the Convert projection dialog did not show";
    chooseRecent(page, 40, 14, channel);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(answered(channel, tapIn(page.id, 40, page.height - 38)));
    ASSERT_TRUE(saveResultAs(page, 40, page.height - 14, "bng", maps + "bng.dra")) << "no converted drawing saved";
    TgobArray bng;
    ASSERT_TRUE(readDra(bng, maps + "bng.dra"));
    ASSERT_EQ(bng.getcount(), 1);
    EXPECT_NEAR(bng.getItem(0)->xy[0][0].x, 434039, 200);  // the default projection, the British grid

    // "Latitude and Longitude utilities" (the fifth row) › "Create projected outline world map";
    // "Mercator", the second of the projections' 18-pixel rows from 50.
    page = utility(channel, 4, 0, "^Create projected outline world map");
    ASSERT_FALSE(page.id.empty()) << "the world map dialog did not show";
    EXPECT_TRUE(answered(channel, tapIn(page.id, 60, 50 + 18 + 9)));
    ASSERT_TRUE(saveResultAs(page, 40, page.height - 14, "world", maps + "world.dra")) << "no world map saved";
    TgobArray saved;
    ASSERT_TRUE(readDra(saved, maps + "world.dra"));
    ASSERT_EQ(saved.getcount(), 1);
    EXPECT_EQ(saved.getItem(0)->caption(), "Brazil");  // Antarctica lies south of -60
    EXPECT_GT(saved.getItem(0)->x2 - saved.getItem(0)->x1, 1e6);  // in metres
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the other.
class SurfaceDesktopTest : public LatLongDesktopTest {};

TEST_F(SurfaceDesktopTest, SurfaceAndReliefAreSaved) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string channel = startOnInputs();
    ASSERT_FALSE(channel.empty()) << "the program did not start";

    // "3D surface utilities" (the sixth row) › "Create 3D surface from point heights" (its
    // fourth row): the recent points, the surface saved as a terrain file.
    Shown page = utility(channel, 5, 3, "^Create surface from points");
    ASSERT_FALSE(page.id.empty()) << "the surface dialog did not show";
    chooseRecent(page, 40, 14, channel);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(saveResultAs(page, 40, page.height - 14, "surface", maps + "surface.ter")) << "no surface saved";
    TTer surface;
    ASSERT_TRUE(surface.setFilename(maps + "surface.ter"));
    EXPECT_GT(surface.maxz(), 5);  // the nodes near the highest point, 6
    EXPECT_LE(surface.maxz(), 6 + 1e-3);

    // "Create bitmap representaion of 3D surface" (its sixth row): the recent grid, a GeoTIFF.
    page = utility(channel, 5, 5, "^Create bitmap representation of 3D surface");
    ASSERT_FALSE(page.id.empty()) << "the relief dialog did not show";
    chooseRecent(page, 40, 14, channel);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(saveResultAs(page, 40, page.height - 14, "relief", maps + "relief.tif")) << "no relief saved";
    plat::Bitmap relief;
    ASSERT_TRUE(sharedBitman().GetAsBmp(relief, maps + "relief.tif"));
    EXPECT_EQ(relief.width(), 30);  // a pixel a node at one sample a cell
    EXPECT_EQ(relief.height(), 20);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
