// The floating panels' run on a real display: a polygon drawn, its caption typed in the
// selection panel, a style of the user's default set dragged onto it from the style palette,
// then clicked with the Data tool; the saved project holds the caption and the style.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "desktop_fixture.h"

namespace {

class PanelsDesktopTest : public DesktopTest {
protected:
    // The user's default style set for new projects, in the application folder before the
    // first start: the four basic styles and a second polygon style, "Woodland".
    void writeDefaultStyles() const {
        std::filesystem::create_directories(config);
        writeFileBytes(config + "default styles.QVstyles",
                       "[styles]\npolygon style=1\nline style=10001\npoint style=20001\ntext style=30001\n"
                       "1.type=polygon\n1.name=default polygon\n"
                       "2.type=polygon\n2.name=Woodland\n2.fill.colour=32768\n"
                       "10001.type=line\n10001.name=default line\n20001.type=point\n20001.name=default point\n"
                       "30001.type=text\n30001.name=default text\n");
    }
};

TEST_F(PanelsDesktopTest, APolygonKeepsItsTypedCaptionAndTheStyleDraggedFromThePalette) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    writeDefaultStyles();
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
    // The polygon palette at the map view's top right (300 px wide) lists the set's polygon
    // styles a row each, 40 px high, from 40 px below the view's top (under the title bar and
    // the search options): "unclassified polygon", "default polygon", then "Woodland".
    xdotool(drag(width - 150, 21 + 40 + 2 * 40 + 20, cx, cy - 20));
    EXPECT_EQ(send(channel, "command=tool,tool=data"), 1);
    xdotool(click(cx, cy - 20));
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray live;
    ASSERT_TRUE(liveLayerOf(t, live));
    ASSERT_EQ(live.getcount(), 1);
    EXPECT_EQ(live.getItem(0)->obType(), 6);
    EXPECT_EQ(live.getItem(0)->caption(), "Forest");
    EXPECT_EQ(live.getItem(0)->styleNumber, 2);
    TQVini saved(t, true);
    EXPECT_EQ(saved.readString("styles", "2.name", ""), "Woodland") << "the new project took the user's default set";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
