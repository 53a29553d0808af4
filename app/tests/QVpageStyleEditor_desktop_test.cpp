// The style editor on a real display: Utilities › "Style utilities" › "Create or edit a style
// set" opens a recent style-set file; a style is copied, renumbered, opened, sized on the
// ground and the set saved.
#include <gtest/gtest.h>

#include <string>

#include "desktop_fixture.h"

namespace {

const char* kRoads =
    "[styles]\r\n1.type=polygon\r\n1.name=Woods\r\n2.type=polygon\r\n2.name=Road\r\n2.fill.colour=red\r\n"
    "10001.type=line\r\n10001.name=Track\r\n";

// A suite of its own, so that it runs beside the others.
class StyleEditorDesktopTest : public DesktopTest {};

TEST_F(StyleEditorDesktopTest, AStyleCopiedRenumberedAndSizedOnTheGroundIsSaved) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string roads = path("roads.QVstyles");
    std::string channel;
    const Shown dialog = openRecentStyleSet(roads, kRoads, channel);
    ASSERT_FALSE(dialog.id.empty()) << "the style set dialog did not show";
    EXPECT_EQ(send(channel, ""), 1);
    // "Road", the list's second row; "New style" › "As copy of "Road"", the menu's fifth row.
    xdotool(clickIn(dialog.id, 125, 94));
    const Popup menu = dropDown(dialog.id, 30, 57);
    ASSERT_NE(menu.id, 0) << "the New style menu did not show";
    const std::string third = rowsOf(dialog.id, 104, 20);
    ASSERT_TRUE(chooseRow(menu, 4 * 20 + 10)) << "the New style menu stayed";
    ASSERT_TRUE(rowsLeave(dialog.id, 104, 20, third, 10)) << "no copy in the list's third row";
    // A right click on "Road (1)", the new third row, renumbers it; clicked again while no
    // dialog shows (a loaded machine may take the first before the list has settled).
    Shown number;
    for (int tries = 0; tries < 3 && number.id.empty(); ++tries) {
        xdotool("mousemove --window " + dialog.id + " 140 114 sleep 0.3 click 3 ");
        number = windowNamed("^Change style number$", 10);
    }
    ASSERT_FALSE(number.id.empty()) << "the style number dialog did not show";
    xdotool(clickIn(number.id, 210, 51) + "key ctrl+a sleep 0.2 type --delay 30 12");
    xdotool(clickIn(number.id, 285, 94));
    EXPECT_TRUE(gone("^Change style number$"));
    // A double click on "Road (1)" opens the "Edit style" tab (its own tab strip in rows 48
    // to 62, above the list, which a click that only selects leaves as it was); "Dimensions
    // as measurements on the ground" on Basics, then Save.
    ASSERT_TRUE(changesRows(dialog.id, 48, 14, doubleClickIn(dialog.id, 140, 114))) << "the Edit style tab did not open";
    xdotool(clickIn(dialog.id, 166, 234) + clickIn(dialog.id, 620, 505));
    EXPECT_TRUE(gone("^Edit style set$"));
    TQVini saved(roads, true);
    EXPECT_EQ(saved.readString("styles", "12.name", ""), "Road (1)");
    EXPECT_EQ(saved.readString("styles", "12.size on ground", ""), "yes");
    EXPECT_EQ(saved.readString("styles", "12.fill.colour", ""), "red");
    EXPECT_EQ(saved.readString("styles", "2.name", ""), "Road");
    // The set opened again and left open: "exit" still ends the program.
    ASSERT_FALSE(openStyleSetFromRecent().id.empty()) << "the style set dialog did not show again";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
