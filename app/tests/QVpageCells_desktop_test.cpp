// Generate cells on a real display: the right-click menu of the empty live layer in editing
// mode offers "Generate cells" as the third of its four rows; the dialog makes its hexagons and "Save
// back to live layer" puts them into the live layer, saved with the project: 30 hexagons of
// 7 vertices.
#include <gtest/gtest.h>

#include <string>

#include "desktop_fixture.h"

namespace {

class CellsDesktopTest : public DesktopTest {};

TEST_F(CellsDesktopTest, DefaultHexagonsAreSavedBackIntoTheEmptyLiveLayer) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string t = path("t.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    EXPECT_EQ(send(channel, "command=tool,tool=polygon"), 1);
    // The empty live layer's menu: the pale background, the import sub-menu, "Generate cells"
    // and "Browse back-ups".
    xdotool(click(width / 2, height / 2 + 150, 3));
    const std::vector<Popup> shown = popups();
    ASSERT_EQ(shown.size(), 1u) << "no right-click menu";
    ASSERT_TRUE(pointAtMenuRow(0, 2, true, shown[0].height / 4));
    const Shown page = windowNamed("^Generate cells");
    ASSERT_FALSE(page.id.empty()) << "the Generate cells dialog did not show";
    // "Save back to live layer" at the page's foot, once the first cells are made (400 ms)
    // and the empty live layer has loaded.
    xdotool("sleep 1 " + clickIn(page.id, 40, page.height - 14));
    EXPECT_TRUE(gone("^Generate cells")) << "the dialog closes after saving back";
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray live;
    ASSERT_TRUE(liveLayerOf(t, live));
    ASSERT_EQ(live.getcount(), 30);
    for (int i = 0; i < live.getcount(); ++i) {
        EXPECT_EQ(live.getItem(i)->obType(), 6);
        EXPECT_EQ(live.getItem(i)->xy[0].size(), 7u);
    }
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
