// The program on a real display, used as a new user would: a virtual X server of the test's
// own (Xvfb), the mouse and keys sent by xdotool, what happened checked through the
// program's channel and the files it saves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// A virtual X server on a free display, ended with the test.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

class DesktopTest : public ProgramRun {
protected:
    // What xdotool printed for its commands, run as one process on the test's display.
    std::string xdotool(const std::string& commands) const {
        const std::string line = "DISPLAY=" + display.name() + " xdotool " + commands + " 2>&1";
        std::string out;
        if (FILE* p = ::popen(line.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
            ::pclose(p);
        }
        return out;
    }
    // The main window: its id, and its size from the window system; false when none is
    // shown within 15 s.
    bool findMainWindow() {
        const auto until = Clock::now() + std::chrono::seconds(15);
        while (window.empty() && Clock::now() < until) {
            std::istringstream ids(xdotool("search --onlyvisible --name '^Quorvale - '"));
            ids >> window;
            if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (window.empty()) return false;
        std::istringstream geometry(xdotool("getwindowgeometry --shell " + window));
        std::string line;
        while (std::getline(geometry, line)) {
            if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
        }
        return width > 0 && height > 0;
    }
    // A press and release of the button at (x, y) of the main window, then a pause longer
    // than a double click.
    std::string click(int x, int y, int button = 1) const {
        return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click " +
               std::to_string(button) + " sleep 0.6 ";
    }
    // The live layer saved in a project file, read as a drawing.
    bool liveLayerOf(const std::string& project, TgobArray& g) const {
        const std::string hex = TQVini(project, true).readString("live", "data", "");
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        const std::string file = path("live.dra");
        writeFileBytes(file, bytes);
        return !bytes.empty() && readDra(g, file);
    }

    VirtualDisplay display;
    std::string window;
    int width = 0, height = 0;
};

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
    const std::string a = drawing("a.dra"), e = path("e.geo"), p = path("p.geo"), t = path("t.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(send(channel, "command=save project,filename=" + e), 1);
    EXPECT_EQ(send(channel, "command=add layer,filename=" + a), 1);
    EXPECT_EQ(send(channel, "command=save project,filename=" + p), 1);
    // both recent projects, the empty one the newest
    EXPECT_EQ(send(channel, "command=load project,filename=" + p), 1);
    EXPECT_EQ(send(channel, "command=load project,filename=" + e), 1);
    ASSERT_TRUE(findMainWindow());
    // The menu bar stands right of the tool column (104 px on this screen). File, "Open
    // project" (the fourth row, 20 px each), its sub-menu to the right: Browse, a separator
    // and the two projects, the older second.
    const int bar = 104;
    const std::string hover = "mousemove --window " + window + " ";
    const auto at = [&hover](int x, int y) { return hover + std::to_string(x) + " " + std::to_string(y) + " sleep 1 "; };
    xdotool(click(bar + 11, 10) + at(bar + 40, 93) + at(bar + 60, 93) + click(bar + 220, 135));
    // a zoom that Navigate's "Zoom to project extent" (the fifth row) undoes
    EXPECT_EQ(send(channel, "command=zoom relative,factor=8"), 1);
    xdotool(click(bar + 46, 10) + at(bar + 60, 111) + click(bar + 60, 111));
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(sections(t), sections(p)) << "the recent project was opened";
    const double opened = TQVini(p, true).readFloatUK("map 1", "scale", 0), now = TQVini(t, true).readFloatUK("map 1", "scale", 0);
    EXPECT_NEAR(now, opened, opened * 0.01) << "zoomed to the project's extent again";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// The floating panels' run, a suite of its own.
class PanelsDesktopTest : public DesktopTest {};

TEST_F(PanelsDesktopTest, APolygonsCaptionTypedInTheSelectionPanelIsSavedAfterTheDataToolClicksIt) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string t = path("p.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(send(channel, "command=tool,tool=polygon"), 1);
    ASSERT_TRUE(findMainWindow());
    const int cx = width / 2, cy = height / 2;
    xdotool(click(cx - 100, cy - 60) + click(cx + 100, cy - 60) + click(cx, cy + 60) + click(cx, cy + 60, 3));
    // The new polygon opens in the selection panel at the map view's top left, under the menu
    // bar: its caption field, typed into, reaches the polygon a second after the last key.
    // (right of the tool column, 104 px on this screen, and the layer column, 20)
    xdotool(click(124 + 150, 57));
    xdotool("type --delay 60 Forest");  // type takes every word after it as text
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    EXPECT_EQ(send(channel, "command=tool,tool=data"), 1);
    xdotool(click(cx, cy - 20));
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray live;
    ASSERT_TRUE(liveLayerOf(t, live));
    ASSERT_EQ(live.getcount(), 1);
    EXPECT_EQ(live.getItem(0)->obType(), 6);
    EXPECT_EQ(live.getItem(0)->caption(), "Forest");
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
    // of the style palette in its top right corner; the cutter across the square's middle,
    // from outside to outside.
    const int right = width - 200, bottom = height - 60, middle = (height + 21) / 2;
    const std::string line1 = quick(right, 170) + quick(right + 100, 210) + quick(right + 100, 210, 3);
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
