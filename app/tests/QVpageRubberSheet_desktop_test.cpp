// The Rubber sheet page on a real display: a drawing in the live layer, the map view's
// right-click menu › Transform › "Rubber sheet", a node dragged 20 pixels with the Edit tool,
// "Save to live layer", and the project saved: its live layer holds the bent vertices.
#include <gtest/gtest.h>

#include <string>

#include "desktop_fixture.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_write.h"

namespace {

class RubberSheetDesktopTest : public DesktopTest {};

TEST_F(RubberSheetDesktopTest, ANodeDraggedBendsTheLiveLayer) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    TgobArray g;
    g.add(2, Txyvalues{{0, 0}, {500, 500}, {1000, 1000}});
    g.updateBounds();
    const std::string dra = path("road.dra"), t = path("t.geo");
    TwriteDra writer;
    writer.withPercent = false;
    ASSERT_TRUE(writer.write(g, dra));
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    EXPECT_EQ(send(channel, "command=load live layer,filename=" + dra), 1);
    EXPECT_EQ(send(channel, "command=tool,tool=polygon"), 1);

    // The live layer's menu (twenty-one rows with "Browse back-ups" last, nothing selected):
    // "Transform" the fourteenth row, "Rubber sheet" its sixth.
    const Popup menu = dropDown(window, width / 2, height / 2 + 150, "", 3);
    ASSERT_NE(menu.id, 0) << "no right-click menu";
    const int row = menu.height / 21;
    ASSERT_TRUE(pointAtMenuRow(0, 13, false, row));
    ASSERT_TRUE(pointAtMenuRow(1, 5, true, row));
    const Shown page = windowNamed("^Rubber sheet$");
    ASSERT_FALSE(page.id.empty()) << "the Rubber sheet page did not show";
    EXPECT_EQ(send(channel, ""), 1);  // the page's own loop runs

    // "Edit", the third tool over the preview (x 300 + 8, 34 pixels a tool from 32); then a
    // press at the middle of the preview's canvas (its bars 16 pixels wide), on the grid's
    // middle node and the drawing's middle vertex, dragged 20 pixels right.
    xdotool(clickIn(page.id, 348, 32 + 2 * 34 + 17));
    const int cx = 300 + (page.width - 316) / 2, cy = 24 + (page.height - 40) / 2;
    std::string drag = "mousemove --window " + page.id + " " + std::to_string(cx) + " " + std::to_string(cy) +
                       " sleep 0.3 mousedown 1 sleep 0.2 ";
    for (int step = 5; step <= 20; step += 5)
        drag += "mousemove --window " + page.id + " " + std::to_string(cx + step) + " " + std::to_string(cy) + " sleep 0.1 ";
    xdotool(drag + "mouseup 1 sleep 0.5 ");
    // "Save to live layer" in the save button's place at the page's foot.
    xdotool(clickIn(page.id, 40, page.height - 14));
    EXPECT_TRUE(gone("^Rubber sheet$")) << "the page closes after saving to the live layer";

    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray after;
    ASSERT_TRUE(liveLayerOf(t, after));
    ASSERT_EQ(after.getcount(), 1);
    const Txyvalues& xy = after.getItem(0)->xy[0];
    ASSERT_EQ(xy.size(), 3u);
    EXPECT_GT(xy[1].x, 520) << "the middle vertex follows the node";
    EXPECT_NEAR(xy[1].y, 500, 5);
    EXPECT_NEAR(xy[0].x, 0, 1e-6) << "the ends, far from the node, stay";
    EXPECT_NEAR(xy[2].x, 1000, 1e-6);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
