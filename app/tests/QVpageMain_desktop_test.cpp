// The main window's runs on a real display: drawing, opening from the recent sub-menu and the
// tool column.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "vector/i_Dra_write.h"

namespace {

TEST_F(DesktopTest, ALineDrawnWithTheMouseIsSavedInTheProjectsLiveData) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string a = drawing("a.dra"), t = path("t.geo"), t2 = path("t2.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(send(channel, "command=add layer,filename=" + a), 1);
    EXPECT_EQ(send(channel, "command=zoom relative,factor=2"), 1);
    EXPECT_EQ(send(channel, "command=tool,tool=line"), 1);
    ASSERT_TRUE(findMainWindow());
    // three points about the middle of the map, the last finished with the right button
    const int cx = width / 2, cy = height / 2;
    xdotool(click(cx - 100, cy - 60) + click(cx, cy + 60) + click(cx + 100, cy - 60) + click(cx + 100, cy - 60, 3));
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(readFileBytes(t).rfind("[version 4 project]", 0), 0u);
    TgobArray live;
    ASSERT_TRUE(liveLayerOf(t, live));
    ASSERT_EQ(live.getcount(), 1);
    const Tgob& line = *live.getItem(0);
    EXPECT_EQ(line.obType(), 2);
    ASSERT_EQ(line.xy.size(), 1u);
    EXPECT_EQ(line.xy[0].size(), 3u);
    expectReloadedAlikeThenExit(channel, t, t2);
}

TEST_F(DesktopTest, AProjectOpenedFromTheRecentSubMenuThenZoomedToItsExtent) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string t = path("t.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    const std::string p = openTheOlderRecentProjectAtItsExtent(channel);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(sections(t), sections(p)) << "the recent project was opened";
    const double opened = TQVini(p, true).readFloatUK("map 1", "scale", 0), now = TQVini(t, true).readFloatUK("map 1", "scale", 0);
    EXPECT_NEAR(now, opened, opened * 0.01) << "zoomed to the project's extent again";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// The tool column's buttons and the options panel on a screen of 1000 pixels (the base unit
// 38): the Line button spans y 266 to 327 below the tab strip, the options toggle then lies
// under it (326 to 346), and the panel's first row, "Show length of new link", is 54 pixels
// below the panel's top (toggle's top less 24, in the map view below the 21-pixel bar).
// A suite of its own: each starts a display and the program.
class DesktopToolsTest : public DesktopTest {
protected:
    // A click with shorter pauses: the clicks of this test never fall on one point twice.
    std::string quick(int x, int y, int button = 1) const {
        return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
               " sleep 0.05 click " + std::to_string(button) + " sleep 0.3 ";
    }
};

TEST_F(DesktopToolsTest, ToolsChosenInTheColumnDrawCutAndKeepTheirOptions) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string a = drawing("a.dra"), p = path("p.geo"), t = path("t.geo");
    startProgram(display.name());  // the window at its first size, 1184 x 693
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(send(channel, "command=add layer,filename=" + a), 1);
    EXPECT_EQ(send(channel, "command=save project,filename=" + p), 1);
    // the project again with "Field 3", a square over the middle of the view, and its cut rule
    TgobArray field;
    field.add(6, {{250, 250}, {250, 750}, {750, 750}, {750, 250}, {250, 250}});
    field.getItem(0)->setCaption("Field 3");
    TwriteDra writer;
    writer.withPercent = false;
    ASSERT_TRUE(writer.write(field, path("field.dra")));
    std::string hex;
    for (unsigned char ch : readFileBytes(path("field.dra"))) {
        static const char* digits = "0123456789ABCDEF";
        hex += digits[ch >> 4];
        hex += digits[ch & 15];
    }
    {
        TQVini ini(p);
        ini.writestring("live", "data", hex);
        ini.writestring("preferences", "cut caption", "fixed:<parent>-<a>");
        ASSERT_TRUE(ini.save());
    }
    EXPECT_EQ(send(channel, "command=load project,filename=" + p), 1);
    ASSERT_TRUE(findMainWindow());
    ASSERT_GE(width, 1000);
    ASSERT_GE(height, 650);
    // Two lines in the view's right, clear of the square, of the options panel at its left and
    // of the style palette below its top right corner; the cutter across the square's middle,
    // from outside to outside.
    const int right = width - 200, bottom = height - 60, middle = (height + 21) / 2;
    const std::string line1 = quick(right, middle + 40) + quick(right + 100, middle + 80) + quick(right + 100, middle + 80, 3);
    const std::string line2 = quick(right, bottom - 40) + quick(right + 100, bottom) + quick(right + 100, bottom, 3);
    // the options panel lies in the map view, right of the tool column and the layer column (20)
    xdotool(quick(20, 290) + line1 + quick(20, 336) + quick(250, 21 + 302 + 54) + quick(20, 336) + line2);
    const int cutter = 266 + 61 + 24 + 61 + 61 + 30 + 15;  // below Point, Text and Edit
    xdotool(quick(20, cutter) + quick(width / 2 - 240, middle) + quick(width / 2 + 320, middle) +
            quick(width / 2 + 320, middle, 3));
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray live;
    ASSERT_TRUE(liveLayerOf(t, live));
    std::vector<std::string> lines, pieces;
    for (int i = 0; i < live.getcount(); ++i) {
        const Tgob& g = *live.getItem(i);
        if (g.obType() == 2) lines.push_back(g.caption());
        if (g.obType() == 6) pieces.push_back(g.caption());
    }
    EXPECT_EQ(lines.size(), 2u);
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, (std::vector<std::string>{"Field 3-a", "Field 3-b"}));
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    EXPECT_EQ(TQVini(config + "Quorvale4.ini", true).readString("preferences", "show length", ""), "yes");
}

}  // namespace
