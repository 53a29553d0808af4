// Furniture placed on the page with the mouse on a real display: the Page tab and its
// Furniture tool, then a legend and a scale bar each dragged as a box inside the map box,
// chosen from the menu of new types and confirmed with OK in its dialog. The saved project
// holds both inside the map box with their dragged boxes snapped to whole millimetres, and
// reads back to the same sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "foundation/i_base_ini.h"

namespace {

// The whole millimetres of a value written with two decimals; -1 when it is not whole.
double wholeMM(const std::string& value) {
    return value.size() > 3 && value.ends_with(".00") ? std::stod(value) : -1;
}

// Every furniture section of a project file, in order, as its lines.
std::vector<std::vector<std::string>> furnitureOf(const std::string& file) {
    TQVini ini(file, true);
    std::vector<std::vector<std::string>> sections;
    for (int n = 1; ini.sectionExists("furniture " + std::to_string(n)); ++n) {
        TStringList lines;
        ini.ReadSectionValues("furniture " + std::to_string(n), lines);
        sections.emplace_back();
        for (int i = 0; i < lines.count(); ++i) sections.back().push_back(lines[i]);
    }
    return sections;
}

// The value of the key in the section's lines; empty when it has none.
std::string valueOf(const std::vector<std::string>& lines, const std::string& key) {
    for (const std::string& line : lines)
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    return "";
}

class PageLayoutDesktopTest : public DesktopTest {
protected:
    // A box of 200 x 100 pixels dragged from (x, y); the menu of new types opens at its
    // middle, 20 pixels a row, and the row is chosen; then OK at the bottom right of the
    // item's dialog. False when the dialog did not show or did not close.
    bool place(int x, int y, int row, const std::string& caption) {
        xdotool(drag(x, y, x + 200, y + 100));
        if (!pointAtMenuRow(0, row, true)) return false;
        const Shown dialog = windowNamed("^Edit furniture: " + caption + "$");
        if (dialog.id.empty()) return false;
        xdotool(clickIn(dialog.id, dialog.width - 14, dialog.height - 12));
        return gone("^Edit furniture");
    }
};

TEST_F(PageLayoutDesktopTest, ALegendAndAScaleBarDrawnInTheMapBoxAreSavedWithTheirSnappedBoxes) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string t = path("t.geo"), again = path("again.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // The tool column's Page tab (the strip's second tab), then the first of its tool buttons,
    // Furniture, 30 pixels high under the 24 of the strip.
    xdotool(click(53, 13) + click(50, 39));
    // Both inside the blank project's map box, which fills the page less its margins; the
    // legend is the menu's seventh row, the scale bar its second.
    const int x = width / 2 - 100, y = height / 3 - 50;
    ASSERT_TRUE(place(x, y, 6, "Legend")) << "the legend's dialog";
    ASSERT_TRUE(place(x, y + 200, 1, "Scale bar")) << "the scale bar's dialog";
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(send(channel, "command=load project,filename=" + t), 1);
    EXPECT_EQ(send(channel, "command=save project,filename=" + again), 1);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));

    const std::vector<std::vector<std::string>> saved = furnitureOf(t);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(valueOf(saved[0], "type"), "map");
    // The same drag for both: the same snapped left edge and width. The legend then takes
    // its automatic height; the scale bar keeps the dragged one.
    const char* types[] = {"legend", "scale bar"};
    double left[2], widthMM[2];
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::string>& lines = saved[i + 1];
        SCOPED_TRACE(types[i]);
        EXPECT_EQ(valueOf(lines, "type"), types[i]);
        EXPECT_EQ(valueOf(lines, "parent"), "0") << "inside the map box";
        left[i] = wholeMM(valueOf(lines, "left mm"));
        widthMM[i] = wholeMM(valueOf(lines, "width mm"));
        EXPECT_GE(left[i], 0);
        EXPECT_GE(wholeMM(valueOf(lines, "top mm")), 0);
        EXPECT_GT(widthMM[i], 0);
    }
    EXPECT_EQ(left[0], left[1]);
    EXPECT_EQ(widthMM[0], widthMM[1]);
    EXPECT_NEAR(widthMM[1], 2 * wholeMM(valueOf(saved[2], "height mm")), 2) << "the dragged box's shape";
    EXPECT_EQ(furnitureOf(again), saved) << "the project read back writes the same furniture";
}

}  // namespace
