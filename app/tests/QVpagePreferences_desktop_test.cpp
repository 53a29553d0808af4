// The Preferences window on a real display: opened from the File menu, the live layer's
// continuous back-up unticked on its General page and the window closed; the settings hold
// the choice at exit and the next start keeps the live layer without its back-up copy.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "desktop_fixture.h"

namespace {

class PreferencesDesktopTest : public DesktopTest {
protected:
    // This run's continuous back-up copy of the live layer.
    std::string liveCopy() const { return config + "live layer " + std::to_string(counter()) + ".dra"; }
    // Two triangles drawn with the polygon tool in the middle of the map view (the live layer
    // takes its change event once it has drawn an object: the second is its first change),
    // each closed by a right click on its last corner. No button clicks one point twice, so
    // no click waits out a double click.
    void drawTriangles(const std::string& channel) {
        EXPECT_EQ(send(channel, "command=tool,tool=polygon"), 1);
        const int cx = width / 2, cy = height / 2;
        for (int dy : {-80, 80})
            xdotool(tapIn(window, cx - 100, cy + dy - 30) + tapIn(window, cx + 100, cy + dy - 30) +
                    tapIn(window, cx, cy + dy + 30) + tapIn(window, cx, cy + dy + 30, 3));
        EXPECT_EQ(send(channel, ""), 1);  // the clicks handled
    }
    // The window manager's close request (the close box) sent to the window: a
    // WM_DELETE_WINDOW client message, as a window manager sends it.
    void closeBox(const std::string& window) const {
        const std::string script =
            "import ctypes,sys\n"
            "x=ctypes.cdll.LoadLibrary('libX11.so.6')\n"
            "x.XOpenDisplay.restype=ctypes.c_void_p\n"
            "x.XInternAtom.restype=ctypes.c_ulong\n"
            "x.XInternAtom.argtypes=[ctypes.c_void_p,ctypes.c_char_p,ctypes.c_int]\n"
            "x.XSendEvent.argtypes=[ctypes.c_void_p,ctypes.c_ulong,ctypes.c_int,ctypes.c_long,ctypes.c_void_p]\n"
            "x.XFlush.argtypes=[ctypes.c_void_p]\n"
            "class E(ctypes.Structure):\n"
            " _fields_=[('type',ctypes.c_int),('serial',ctypes.c_ulong),('send_event',ctypes.c_int),"
            "('display',ctypes.c_void_p),('window',ctypes.c_ulong),('message_type',ctypes.c_ulong),"
            "('format',ctypes.c_int),('l',ctypes.c_long*5),('pad',ctypes.c_long*24)]\n"
            "d=x.XOpenDisplay(None)\n"
            "w=int(sys.argv[1])\n"
            "e=E(type=33,display=d,window=w,message_type=x.XInternAtom(d,b'WM_PROTOCOLS',0),format=32)\n"
            "e.l[0]=x.XInternAtom(d,b'WM_DELETE_WINDOW',0)\n"
            "x.XSendEvent(d,w,0,0,ctypes.byref(e))\n"
            "x.XFlush(d)\n";
        writeFileBytes(path("close_box.py"), script);
        // the system's own Python where there is one: a version manager's shim before it took
        // a second to start on a loaded machine
        const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        const std::string line = "DISPLAY=" + display.name() + " " + python + " '" + path("close_box.py") + "' " + window;
        EXPECT_EQ(std::system(line.c_str()), 0);
    }
    std::string stored(const std::string& key) const {
        return TQVini(config + "Quorvale4.ini", true).readString("preferences", key, "<missing>");
    }
};

TEST_F(PreferencesDesktopTest, UntickingTheContinuousBackUpHoldsForTheNextStart) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    startProgram(display.name());
    std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    drawTriangles(channel);
    // written as the change is handled
    EXPECT_TRUE(std::filesystem::exists(liveCopy())) << "the live layer is backed up while the preference is on";
    EXPECT_TRUE(written(liveCopy()));

    // File (right of the tool column), "Preferences": its seventeenth row, rows of 20 px and
    // five separators of 2 before it.
    ASSERT_TRUE(chooseFromMenuBar(kBar + 11, {{16, 10}})) << "the File menu did not show";
    const Shown prefs = windowNamed("^Preferences$");
    ASSERT_FALSE(prefs.id.empty()) << "the Preferences window did not show";
    // "Continuously back up live layer" on the General page: the boxes' column 240 px from the
    // page's left (1 px in the window), the sixth box 220 px down the page, under the tab row
    // of 20 px.
    ASSERT_TRUE(answered(channel, tapIn(prefs.id, 1 + 240 + 8, 20 + 220 + 8)));
    closeBox(prefs.id);
    EXPECT_TRUE(gone("^Preferences$")) << "the close box hides the window";
    // Shown again from the menu: the same page, the box still cleared.
    ASSERT_TRUE(chooseFromMenuBar(kBar + 11, {{16, 10}})) << "the File menu did not show";
    const Shown again = windowNamed("^Preferences$");
    ASSERT_FALSE(again.id.empty()) << "the Preferences window shows again";
    closeBox(again.id);
    EXPECT_TRUE(gone("^Preferences$"));
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    EXPECT_EQ(stored("Continuously back up live layer"), "no");

    startProgram(display.name());
    channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    drawTriangles(channel);  // the clicks handled: a copy would be there, as in the first run
    EXPECT_FALSE(std::filesystem::exists(liveCopy())) << "no back-up copy after the next start";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    EXPECT_EQ(stored("Continuously back up live layer"), "no");
}

// A suite of its own, so that it runs beside the other.
class CaptionRulesDesktopTest : public PreferencesDesktopTest {};

TEST_F(CaptionRulesDesktopTest, TheCuttersBlankCaptionRuleGivesPiecesWithoutCaption) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string t = path("p.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    EXPECT_EQ(send(channel, "command=tool,tool=polygon"), 1);
    const int cx = width / 2, cy = height / 2;
    xdotool(click(cx - 100, cy - 60) + click(cx + 100, cy - 60) + click(cx, cy + 60) + click(cx, cy + 60, 3));
    // Its caption typed into the selection panel at the map view's top left (right of the
    // tool column and the layer column, under the menu bar).
    xdotool(click(124 + 150, 57));
    xdotool("type --delay 60 Field");
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    EXPECT_EQ(send(channel, "command=tool,tool=cutter"), 1);
    // The options button under the cutter's button in the tool column (its buttons from 24 px
    // down: 30, 30, 30, 46, 30, 76, 61, 61, 61, 30 and the cutter's 30 high on this screen);
    // the options panel opens at the map view's left, 24 px above it, its tabs under its title
    // bar of 18 px: "Options", then "Caption rules".
    xdotool(click(50, 518));
    xdotool(click(124 + 110, 21 + 484 + 18 + 10));
    // "Blank caption", the second option of the page under the tab row.
    xdotool(click(124 + 2 + 50 + 8, 21 + 484 + 42 + 28 + 8));
    EXPECT_EQ(send(channel, "command=save project,filename=" + path("rule.geo")), 1);
    EXPECT_EQ(TQVini(path("rule.geo"), true).readString("preferences", "cut caption", "<missing>"), "empty");
    TgobArray before;
    ASSERT_TRUE(liveLayerOf(path("rule.geo"), before));
    ASSERT_EQ(before.getcount(), 1);
    EXPECT_EQ(before.getItem(0)->caption(), "Field");
    // A cut across the triangle, ended with the right button.
    xdotool(click(cx - 150, cy) + click(cx + 150, cy) + click(cx + 150, cy, 3));
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray live;
    ASSERT_TRUE(liveLayerOf(t, live));
    ASSERT_EQ(live.getcount(), 2) << "the cut makes two pieces";
    for (int i = 0; i < live.getcount(); ++i) EXPECT_EQ(live.getItem(i)->caption(), "") << i;
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
