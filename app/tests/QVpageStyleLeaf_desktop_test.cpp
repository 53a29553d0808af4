// The style editor's leaf pages on a real display: a text object drawn and turned on the
// selection panel's text object page, and "Bold" on a text style's Text tab of the style set
// dialog, each saved to its file.
#include <gtest/gtest.h>

#include <string>

#include "desktop_fixture.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// A suite of its own, so that it runs beside the others.
class StyleLeafDesktopTest : public DesktopTest {};

TEST_F(StyleLeafDesktopTest, ATextTurnedOnTheSelectionPanelIsSavedTurned) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string t = path("t.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(send(channel, "command=tool,tool=text"), 1);
    ASSERT_TRUE(findMainWindow());
    xdotool(click(width / 2, height / 2));
    // The new text opens in the selection panel at the map view's top left (right of the tool
    // column and the layer column): its text object page below the style list, with
    // "Clockwise rotation" the page's fourth row, its box 180 to 240 px from the panel's left.
    xdotool(click(124 + 208, 205) + "key ctrl+a sleep 0.2 type --delay 60 90 sleep 0.5");
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray live;
    ASSERT_TRUE(liveLayerOf(t, live));
    ASSERT_EQ(live.getcount(), 1);
    const Tgob& text = *live.getItem(0);
    EXPECT_EQ(text.obType(), 20);
    EXPECT_EQ(text.textrotation(), 90);
    ASSERT_GE(text.xy.front().size(), 2u);
    const xyrec a = text.xy.front()[0], b = text.xy.front()[1];
    EXPECT_NEAR(b.x, a.x, 1e-6) << "the baseline turned clockwise, pointing south";
    EXPECT_LT(b.y, a.y);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the other.
class TextStyleDesktopTest : public StyleLeafDesktopTest {};

TEST_F(TextStyleDesktopTest, BoldOnATextStylesTextTabIsSavedInTheStyleSet) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string labels = path("labels.QVstyles");
    std::string channel;
    const Shown dialog = openRecentStyleSet(labels, "[styles]\r\n30001.type=text\r\n30001.name=Street names\r\n", channel);
    ASSERT_FALSE(dialog.id.empty()) << "the style set dialog did not show";
    EXPECT_EQ(send(channel, ""), 1);
    // A double click on "Street names", the list's first row, opens the "Edit style" tab (its
    // own tab strip in rows 48 to 62, above the list, which a click that only selects leaves
    // as it was); its "Text" tab, the last of the strip, opens on "Font" (its own tab row at
    // 70 in place of "Style name") with "Bold" under the font list.
    ASSERT_TRUE(changesRows(dialog.id, 48, 14, doubleClickIn(dialog.id, 140, 74))) << "the Edit style tab did not open";
    ASSERT_TRUE(changesRows(dialog.id, 70, 14, clickIn(dialog.id, 354, 56))) << "the Text tab did not open";
    xdotool(clickIn(dialog.id, 166, 166) + clickIn(dialog.id, 620, 505));
    EXPECT_TRUE(gone("^Edit style set$"));
    TQVini saved(labels, true);
    EXPECT_EQ(saved.readString("styles", "30001.text.bold", ""), "yes");
    EXPECT_EQ(saved.readString("styles", "30001.name", ""), "Street names");
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
