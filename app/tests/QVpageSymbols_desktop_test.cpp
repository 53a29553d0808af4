// Custom symbols on a real display: in the dialog that Utilities › "Style utilities" ›
// "Create or edit a style set" opens, "Custom symbols" › "Copy symbol" on "solid star", a
// text element drawn with the "Text" tool and Save; then Utilities › "Style utilities" ›
// "Import symbol" › "From a font", "AB" typed, "Add to a style set" › "Add to current project
// style set", and the project saved with the new symbol.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "desktop_fixture.h"

namespace {

// A suite of its own, so that it runs beside the others.
class SymbolsDesktopTest : public DesktopTest {};

TEST_F(SymbolsDesktopTest, ACopiedSymbolTakesATextAndCharactersBecomeAProjectSymbol) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string styles = path("marks.QVstyles");
    std::string channel;
    const Shown dialog = openRecentStyleSet(styles, "[styles]\r\n1.type=polygon\r\n1.name=Woods\r\n", channel);
    ASSERT_FALSE(dialog.id.empty()) << "the style set dialog did not show";
    EXPECT_EQ(send(channel, ""), 1);
    // "Custom symbols", the third tab; "solid star", the list's seventh row; "Copy symbol",
    // which opens the "Edit" tab on the copy. A round trip after each lets the page settle.
    const auto at = [&dialog](int x, int y) { return "mousemove --window " + dialog.id + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.3 click 1 sleep 0.3 "; };
    xdotool(at(146, 36));
    EXPECT_EQ(send(channel, ""), 1);
    xdotool(at(210, 343) + at(70, 121));
    EXPECT_EQ(send(channel, ""), 1);
    // The "Text" tool, eighth of the column, and a box dragged on the drawing area.
    xdotool(at(50, 313));
    std::string drag = "mousemove --window " + dialog.id + " 150 100 sleep 0.2 mousedown 1 sleep 0.2 ";
    for (int k = 1; k <= 6; ++k)
        drag += "mousemove --window " + dialog.id + " " + std::to_string(150 + 25 * k) + " " + std::to_string(100 + 20 * k) + " sleep 0.1 ";
    xdotool(drag + "mouseup 1 sleep 0.3");
    EXPECT_EQ(send(channel, ""), 1);
    xdotool(at(620, 505));
    EXPECT_TRUE(gone("^Edit style set$"));
    TQVini saved(styles, true);
    EXPECT_EQ(saved.readString("styles", "40001.name", ""), "solid star");
    EXPECT_EQ(saved.readString("styles", "40001.element.1.text", ""), "A");
    // Utilities › "Style utilities" › "Import symbol", the fifth row › "From a font", the second.
    xdotool(click(kBar + 91, 10));
    ASSERT_TRUE(pointAtMenuRow(0, 3) && pointAtMenuRow(1, 4) && pointAtMenuRow(2, 1, true));
    const Shown import = windowNamed("^Import one or more characters as a symbol$");
    ASSERT_FALSE(import.id.empty()) << "the symbol import dialog did not show";
    xdotool("mousemove --window " + import.id + " 93 106 sleep 0.3 click 1 sleep 0.3 type --delay 60 AB sleep 1");
    EXPECT_EQ(send(channel, ""), 1);
    // "Add to a style set" drops down its entries, "Add to current project style set" first.
    xdotool("mousemove --window " + import.id + " 100 " + std::to_string(import.height - 45) + " sleep 0.3 click 1");
    ASSERT_TRUE(pointAtMenuRow(0, 0, true)) << "the entries of \"Add to a style set\" did not drop down";
    xdotool("mousemove --window " + import.id + " 700 300 sleep 0.3");  // off the buttons and their hints
    const std::string project = path("marks.geo");
    EXPECT_EQ(send(channel, "command=save project,filename=" + project), 1);
    ASSERT_TRUE(written(project));
    std::ifstream in(project);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("40001.name=New"), std::string::npos) << text;
    EXPECT_NE(text.find("40001.element.1.type=polygon"), std::string::npos);  // both letters, in the picker's font
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
