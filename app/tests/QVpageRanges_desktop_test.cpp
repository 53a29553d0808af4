// The style editor's ranges and legends on a real display: Utilities › "Style utilities" ›
// "Create or edit a style set" opens a recent style-set file; on "Ranges" a new range is
// divided into three bands and band B's lower edge dragged up with the mouse; on "Legends" a
// new legend gets the style "Woods" and is saved as an image from its preview; then the set is
// saved. gdalinfo reads the image at the legend's measured size × 300 / 25.4.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desktop_fixture.h"
#include "foundation/i_base_ini.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/checker_output.h"
#include "platform/testing/checker_run.h"
#include "raster/i_Render.h"
#include "style/i_colour_range.h"
#include "style/i_legend.h"
#include "style/i_styleset.h"

namespace {

const char* kRangeSet = "[styles]\r\n1.type=polygon\r\n1.name=Woods\r\n1.fill.colour=green\r\n";

// A suite of its own, so that it runs beside the others.
class RangesDesktopTest : public DesktopTest {};

TEST_F(RangesDesktopTest, ARangeDraggedAndALegendImageAreSaved) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string set = path("ranges.QVstyles"), image = path("legend.bmp");
    std::string channel;
    const Shown dialog = openRecentStyleSet(set, kRangeSet, channel);
    ASSERT_FALSE(dialog.id.empty()) << "the style set dialog did not show";
    // "Ranges", "New range" (the "Edit" tab opens), "Divide Band A" twice: bands from 0, 25, 50.
    // Each tab shown redraws the page's tab row, rows 48 to 64.
    ASSERT_TRUE(changesRows(dialog.id, 48, 16, clickIn(dialog.id, 211, 36))) << "the Ranges tab did not open";
    ASSERT_TRUE(changesRows(dialog.id, 48, 16, clickIn(dialog.id, 38, 77))) << "the range's Edit tab did not open";
    xdotool(clickIn(dialog.id, 39, 177) + clickIn(dialog.id, 39, 177));
    // Band B's lower edge (25 of 0 to 100 on the bar from row 84 to 460) dragged 40 px up.
    const std::string at = "mousemove --window " + dialog.id + " 460 ";
    std::string drag = at + "366 sleep 0.3 mousedown 1 sleep 0.3 ";
    for (int k = 1; k <= 8; ++k) drag += at + std::to_string(366 - 5 * k) + " sleep 0.1 ";
    xdotool(drag + "sleep 0.3 mouseup 1 sleep 0.6 ");
    // "Legends", "New legend" (the "Edit" tab opens), "New legend item" › "Add polygon legend
    // item" › "Woods", the style menu's third row.
    ASSERT_TRUE(changesRows(dialog.id, 48, 16, clickIn(dialog.id, 260, 36))) << "the Legends tab did not open";
    ASSERT_TRUE(changesRows(dialog.id, 48, 16, clickIn(dialog.id, 38, 77))) << "the legend's Edit tab did not open";
    ASSERT_NE(dropDown(dialog.id, 406, 77).id, 0) << "the item menu did not show";
    ASSERT_TRUE(pointAtMenuRow(0, 0, true));
    const Shown styles = windowNamed("^Choose polygon style$");
    ASSERT_FALSE(styles.id.empty()) << "the style menu did not show";
    // "Preview" (its "Save image" button in the rows 66 to 78 of the Edit page's first
    // fields), then "Save image": the desktop's save dialogue, its name field focused.
    xdotool(clickIn(styles.id, 94, 135));
    ASSERT_TRUE(changesRows(dialog.id, 66, 12, clickIn(dialog.id, 168, 56))) << "the Preview tab did not open";
    xdotool(clickIn(dialog.id, 40, 76));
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
    ASSERT_EQ(cr.getcount(), 3);
    EXPECT_GT(cr.getItem(1).min, 25);
    EXPECT_LT(cr.getItem(1).min, 50);
    int legendAt = -1;
    for (int i = 0; i < saved.getcount(); ++i)
        if (saved.getrec(i)->obType == 16) legendAt = i;
    ASSERT_GE(legendAt, 0) << "no legend saved";
    Tlegend legend;
    legend.ssr = &saved;
    legend.setDef(saved.getrec(legendAt)->a.text());
    ASSERT_EQ(legend.getcount(), 1);
    plat::Bitmap bm(100, 100);
    plat::Canvas canvas(bm);
    double w = 0, h = 0;
    makeRenderMan().MeasureLegend(canvas, w, h, legend, saved);
    std::string info;
    ASSERT_TRUE(plat::testing::runChecker("gdalinfo", {image}, info)) << info;
    const std::vector<double> size = numbersIn(afterKey(info, "Size is "));
    ASSERT_EQ(size.size(), 2u) << info;
    EXPECT_EQ(size[0], std::lround(w * 300 / 25.4)) << info;
    EXPECT_EQ(size[1], std::lround(h * 300 / 25.4)) << info;
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
