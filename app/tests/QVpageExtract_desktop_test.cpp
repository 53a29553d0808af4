// The extract tool and the About pages on a real display, after a project opened from the
// recent sub-menu: the view saved three times finer through the tool's menu and our file
// dialog, checked with gdalinfo, then About shown and closed, then the program ended.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "desktop_fixture.h"
#include "platform/testing/checker_output.h"
#include "platform/testing/checker_run.h"

namespace {

class ExtractDesktopTest : public DesktopTest {
protected:
    // The pixel size in a bitmap file's header.
    void bitmapSize(const std::string& file, int& w, int& h) const {
        const std::string bytes = readFileBytes(file);
        ASSERT_GE(bytes.size(), 26u);
        const auto int32At = [&bytes](std::size_t at) {
            std::uint32_t v = 0;
            for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return static_cast<std::int32_t>(v);
        };
        w = int32At(18);
        h = std::abs(int32At(22));
    }
};

TEST_F(ExtractDesktopTest, TheViewExtractedThreeTimesFinerThenAboutThenExit) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string t = path("t.geo"), screen = path("screen.bmp");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    const std::string p = openTheOlderRecentProjectAtItsExtent(channel);
    ASSERT_FALSE(window.empty());

    // The tool column's buttons below the tab strip (24 px) on this screen: Pan, Zoom, Tape
    // 30 each, Data 46, Picker 30, Polygon 76, Line, Point, Text 61 each, Edit, Cutter, Snap
    // to, Join 30 each, then Other from 569 to 615. Its menu opens at the button's top right
    // with rows of 22 px: Circle, Rectangle, Colour measurer, Make extract.
    ASSERT_NE(dropDown(window, 50, 592).id, 0) << "the Other tool's menu did not show";
    ASSERT_TRUE(pointAtMenuRow(0, 3, true, 22));
    xdotool("sleep 0.8 ");
    // A click in the map view, once the second after a menu closed has passed (its release
    // would be ignored): the tool's menu opens at the pointer, rows of 22 px, "Save current
    // view as image (screen resolution x 3)" the second.
    const int x = width / 2 + 60, y = height / 2;
    ASSERT_NE(dropDown(window, x, y).id, 0) << "the extract tool's menu did not show";
    ASSERT_TRUE(pointAtMenuRow(0, 1, true, 22));
    // Our file dialogue, in the documents' "My Maps" of a new user: the name edit 43 px above
    // its bottom, "Create new file" at its bottom right. Return in the edit does nothing.
    const Shown picker = windowNamed("^Save as bitmap image$");
    ASSERT_FALSE(picker.id.empty()) << "the file dialogue did not show";
    // an empty macro, answered once the dialogue's own loop runs: it takes input from then on
    EXPECT_EQ(send(channel, ""), 1);
    xdotool(clickIn(picker.id, 500, picker.height - 43));
    xdotool("type --delay 20 view.tif");  // type takes every word after it as text
    xdotool(clickIn(picker.id, picker.width - 30, picker.height - 13));
    const std::string tif = home + "/Documents/My Maps/view.tif";
    ASSERT_TRUE(written(home + "/Documents/My Maps/view.tfw")) << "no world file beside the extract";
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(send(channel, "command=save screen,filename=" + screen), 1);
    int viewWidth = 0, viewHeight = 0;
    bitmapSize(screen, viewWidth, viewHeight);
    EXPECT_EQ(sections(t), sections(p)) << "the recent project was opened";
    TQVini saved(t, true);
    const double opened = TQVini(p, true).readFloatUK("map 1", "scale", 0);
    EXPECT_NEAR(saved.readFloatUK("map 1", "scale", 0), opened, opened * 0.01) << "at the project's extent";
    const double mp = saved.readFloatUK("map 1", "metres per pixel", 0);
    const double cx = saved.readFloatUK("map 1", "centre x", 0), cy = saved.readFloatUK("map 1", "centre y", 0);
    ASSERT_GT(viewWidth, 500);
    ASSERT_GT(mp, 0);

    std::string info;
    ASSERT_TRUE(plat::testing::runChecker("gdalinfo", {"-mm", tif}, info)) << info;
    const std::vector<double> size = numbersIn(afterKey(info, "Size is "));
    ASSERT_EQ(size.size(), 2u) << info;
    EXPECT_EQ(size[0], 3 * viewWidth);
    EXPECT_EQ(size[1], 3 * viewHeight);
    const std::vector<double> pixel = numbersIn(afterKey(info, "Pixel Size = "));
    ASSERT_EQ(pixel.size(), 2u) << info;
    EXPECT_NEAR(pixel[0], mp / 3, 1e-6);
    EXPECT_NEAR(pixel[1], -mp / 3, 1e-6);
    const std::vector<double> centre = numbersIn(afterKey(info, "\nCenter "));  // then its degrees, if any
    ASSERT_GE(centre.size(), 2u) << info;
    EXPECT_NEAR(centre[0], cx, mp) << "centred on the view";
    EXPECT_NEAR(centre[1], cy, mp);
    // the white view and the layer's black line, in each band
    std::size_t bands = 0;
    for (std::size_t at = info.find("Computed Min/Max=0.000,255.000"); at != std::string::npos;
         at = info.find("Computed Min/Max=0.000,255.000", at + 1))
        ++bands;
    EXPECT_EQ(bands, 3u) << info;

    // Help, the fourth item of the bar; About its third row. Its window closes with "Close"
    // at its bottom right.
    ASSERT_TRUE(chooseFromMenuBar(kBar + 125, {2})) << "the Help menu did not show";
    const Shown about = windowNamed("^About$");
    ASSERT_FALSE(about.id.empty()) << "the About window did not show";
    xdotool(clickIn(about.id, about.width - 22, about.height - 13));
    EXPECT_TRUE(gone("^About$"));

    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
