// The style editor's leaf pages on a real display: "Bold" on a text style's Text tab of the
// style set dialog, saved in the set's file.
#include <gtest/gtest.h>

#include <string>

#include "desktop_fixture.h"

namespace {

// A press and release of the button at (x, y) of the window, then a pause for what it opens.
std::string pressIn(const std::string& in, int x, int y) {
    return "mousemove --window " + in + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.3 click 1 sleep 1 ";
}

// A suite of its own, so that it runs beside the others.
class StyleLeafDesktopTest : public DesktopTest {};

TEST_F(StyleLeafDesktopTest, BoldOnATextStylesTextTabIsSavedInTheStyleSet) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string labels = path("labels.QVstyles");
    writeFileBytes(labels, "[styles]\r\n30001.type=text\r\n30001.name=Street names\r\n");
    std::filesystem::create_directories(config);
    writeFileBytes(config + "recent.ini", "[style edit]\r\n" + labels + "=2026-12-19 10:00:00\r\n");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // Utilities, its fourth row "Style utilities", then "Create or edit a style set": Browse, a
    // separator, then the recent file.
    xdotool(click(kBar + 91, 10));
    ASSERT_TRUE(pointAtMenuRow(0, 3)) << "the Utilities menu did not show";
    ASSERT_TRUE(pointAtMenuRow(1, 0));
    ASSERT_TRUE(pointAtMenuRow(2, 1, true, 20, 2));
    const Shown dialog = windowNamed("^Edit style set$");
    ASSERT_FALSE(dialog.id.empty()) << "the style set dialog did not show";
    EXPECT_EQ(send(channel, ""), 1);
    // A double click on "Street names", the list's first row, opens the "Edit style" tab; its
    // "Text" tab, the last of the strip, opens on "Font" with "Bold" under the font list.
    xdotool("mousemove --window " + dialog.id + " 140 74 sleep 0.3 click --repeat 2 --delay 120 1 sleep 1 ");
    xdotool(pressIn(dialog.id, 354, 56) + pressIn(dialog.id, 166, 166) + pressIn(dialog.id, 620, 505));
    EXPECT_TRUE(gone("^Edit style set$"));
    TQVini saved(labels, true);
    EXPECT_EQ(saved.readString("styles", "30001.text.bold", ""), "yes");
    EXPECT_EQ(saved.readString("styles", "30001.name", ""), "Street names");
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
