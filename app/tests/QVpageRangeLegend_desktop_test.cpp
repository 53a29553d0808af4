// The range legend page on a real display: Utilities › "Style utilities" › "Create or edit a
// style set" opens a recent style-set file; on "Ranges" a new range's "Range legend" tab is
// opened, its preview zoomed in and panned with the mouse, the legend width typed as 60 mm
// and the legend saved as an image; then the set is saved. gdalinfo reads the image at
// 60 × 80 mm at 300 dpi, and the file holds the width.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desktop_fixture.h"
#include "platform/testing/checker_output.h"
#include "platform/testing/checker_run.h"
#include "style/i_colour_range.h"
#include "style/i_styleset.h"

namespace {

const char* kLegendRangeSet = "[styles]\r\n1.type=polygon\r\n1.name=Woods\r\n1.fill.colour=green\r\n";

// A suite of its own, so that it runs beside the others.
class RangeLegendDesktopTest : public DesktopTest {};

TEST_F(RangeLegendDesktopTest, ThePreviewPansAndTheTypedWidthIsSavedWithTheImage) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string set = path("legend.QVstyles"), image = path("range.bmp");
    std::string channel;
    const Shown dialog = openRecentStyleSet(set, kLegendRangeSet, channel);
    ASSERT_FALSE(dialog.id.empty()) << "the style set dialog did not show";
    // "Ranges", "New range" (the "Edit" tab opens), then "Range legend"; each redraws the
    // page's tab row, rows 48 to 64.
    ASSERT_TRUE(changesRows(dialog.id, 48, 16, clickIn(dialog.id, 211, 36))) << "the Ranges tab did not open";
    ASSERT_TRUE(changesRows(dialog.id, 48, 16, clickIn(dialog.id, 38, 77))) << "the range's Edit tab did not open";
    ASSERT_TRUE(changesRows(dialog.id, 48, 16, clickIn(dialog.id, 141, 56))) << "the Range legend tab did not open";
    // The preview (x 362 to 620, rows 66 to 470) zoomed in twice with its "+" button, until
    // its picture scrolls; then dragged 80 px left and 60 up: the picture moves with it.
    const int top = 100, rows = 300;
    ASSERT_TRUE(changesRows(dialog.id, top, rows, clickIn(dialog.id, 631, 453))) << "the preview did not zoom";
    ASSERT_TRUE(changesRows(dialog.id, top, rows, clickIn(dialog.id, 631, 453))) << "the preview did not zoom again";
    const std::string at = "mousemove --window " + dialog.id + " ";
    std::string pan = at + "520 300 sleep 0.3 mousedown 1 sleep 0.2 ";
    for (int k = 1; k <= 8; ++k)
        pan += at + std::to_string(520 - 10 * k) + " " + std::to_string(300 - 7 * k) + " sleep 0.1 ";
    ASSERT_TRUE(changesRows(dialog.id, top, rows, pan + "sleep 0.2 mouseup 1 sleep 0.4 ", 8))
        << "the preview did not pan";
    // "Legend width" 60 (its edit at 100 to 140 on row 77), then "Save image": the desktop's
    // save dialogue, its name field focused.
    xdotool(clickIn(dialog.id, 120, 77) + "key ctrl+a type --delay 40 '60' ");
    xdotool(clickIn(dialog.id, 315, 476));
    ASSERT_FALSE(windowNamed("^Save As$").id.empty()) << "the save dialogue did not show";
    xdotool("type --delay 20 '" + image + "'");
    xdotool("key Return");
    ASSERT_TRUE(written(image)) << "no image written";
    xdotool(clickIn(dialog.id, 620, 505));  // "Save"
    EXPECT_TRUE(gone("^Edit style set$"));

    Tstylesetrec saved(set);
    const int range = saved.IndexOf(50001);
    ASSERT_GE(range, 0) << "no range saved";
    TcolourRange cr;
    cr.setdef(saved.getrec(range)->a.text());
    EXPECT_DOUBLE_EQ(cr.legWidth, 60);
    EXPECT_DOUBLE_EQ(cr.legHeight, 80);
    std::string info;
    ASSERT_TRUE(plat::testing::runChecker("gdalinfo", {image}, info)) << info;
    const std::vector<double> size = numbersIn(afterKey(info, "Size is "));
    ASSERT_EQ(size.size(), 2u) << info;
    EXPECT_EQ(size[0], std::lround(60 * 300 / 25.4)) << info;
    EXPECT_EQ(size[1], std::lround(80 * 300 / 25.4)) << info;
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
