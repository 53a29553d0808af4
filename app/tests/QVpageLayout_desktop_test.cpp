// Furniture placed on the page with the mouse on a real display: the Page tab, its Furniture
// tool, a box dragged on the page, "Scale bar" from the menu of new types and OK in the item's
// dialog; the saved project holds the scale bar with its box snapped to whole millimetres.
#include <gtest/gtest.h>

#include <string>

#include "desktop_fixture.h"
#include "foundation/i_base_ini.h"

namespace {

// The whole millimetres of a value written with two decimals; -1 when it is not whole.
double wholeMM(const std::string& value) {
    return value.size() > 3 && value.ends_with(".00") ? std::stod(value) : -1;
}

TEST_F(DesktopTest, AScaleBarDrawnOnThePageIsSavedWithItsSnappedBox) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string t = path("t.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // The tool column's Page tab (the strip's second tab), then the first of its tool buttons,
    // Furniture, 30 pixels high under the 24 of the strip.
    xdotool(click(53, 13) + click(50, 39));
    // A box of 200 x 100 pixels on the page; the menu of new types opens at its middle, a row
    // of 20 pixels per type, "Scale bar" the second.
    const int cx = width / 2, cy = height / 3;
    xdotool(drag(cx - 100, cy - 50, cx + 100, cy + 50));
    xdotool(click(cx + 30, cy + 31));
    const Shown dialog = windowNamed("^Edit furniture: Scale bar$");
    ASSERT_FALSE(dialog.id.empty()) << "the scale bar's dialog did not open";
    // OK at the dialog's bottom right.
    xdotool(clickIn(dialog.id, dialog.width - 14, dialog.height - 12));
    EXPECT_TRUE(gone("^Edit furniture"));
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));

    TQVini saved(t, true);
    std::string section;
    for (int n = 1; saved.sectionExists("furniture " + std::to_string(n)); ++n)
        if (saved.readString("furniture " + std::to_string(n), "type", "") == "scale bar")
            section = "furniture " + std::to_string(n);
    ASSERT_FALSE(section.empty()) << "no scale bar saved";
    const double width = wholeMM(saved.readString(section, "width mm", ""));
    const double height = wholeMM(saved.readString(section, "height mm", ""));
    EXPECT_GE(wholeMM(saved.readString(section, "left mm", "")), 0);
    EXPECT_GE(wholeMM(saved.readString(section, "top mm", "")), 0);
    EXPECT_GT(height, 0);
    EXPECT_NEAR(width, 2 * height, 2) << "the dragged box's shape";
}

}  // namespace
