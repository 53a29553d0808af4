// The style editor on a real display: Utilities › "Style utilities" › "Create or edit a style
// set" opens a recent style-set file; a style is copied, renumbered, opened, sized on the
// ground and the set saved, and the layer drawn with the file redraws in the copy.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "desktop_fixture.h"
#include "foundation/i_base_bitmapread.h"
#include "platform/bitmap.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

const char* kRoads =
    "[styles]\r\n1.type=polygon\r\n1.name=Woods\r\n2.type=polygon\r\n2.name=Road\r\n2.fill.colour=red\r\n"
    "10001.type=line\r\n10001.name=Track\r\n";

// A suite of its own, so that it runs beside the others.
class StyleEditorDesktopTest : public DesktopTest {
protected:
    // A drawing of one square field, 1000 m a side, drawn in polygon style 12, which the set
    // does not hold until the copy is renumbered.
    std::string field() const {
        TgobArray g;
        const int at = g.add(6, Txyvalues{{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}});
        g.getItem(at)->styleNumber = 12;
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        const std::string file = path("field.dra");
        EXPECT_TRUE(writer.write(g, file));
        return file;
    }
    // The red pixels of the middle of the saved view.
    static int redInTheMiddle(const std::string& screen) {
        plat::Bitmap view;
        TBitmapRead reader;
        EXPECT_TRUE(reader.getAsBMP(view, screen)) << screen;
        int red = 0;
        for (int y = view.height() * 2 / 5; y < view.height() * 3 / 5; ++y)
            for (int x = view.width() * 2 / 5; x < view.width() * 3 / 5; ++x) {
                const int p = view.pixel(x, y), r = p & 255;
                red += r > 200 && ((p >> 8) & 255) < r - 80 && ((p >> 16) & 255) < r - 80;
            }
        return red;
    }
};

TEST_F(StyleEditorDesktopTest, AStyleCopiedRenumberedAndSizedOnTheGroundIsSavedAndTheLayerRedrawsInIt) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string roads = path("roads.QVstyles"), before = path("before.bmp"), after = path("after.bmp");
    writeFileBytes(roads, kRoads);
    std::filesystem::create_directories(config);
    writeFileBytes(config + "recent.ini", "[style edit]\r\n" + roads + "=2026-12-19 10:00:00\r\n");
    const std::string drawing = field();
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    EXPECT_EQ(send(channel, "command=add layer,filename=" + drawing), 1);
    EXPECT_EQ(send(channel, "command=modify layer,name=field,styles=" + roads), 1);
    EXPECT_EQ(send(channel, "command=save screen,filename=" + before), 1);
    ASSERT_TRUE(written(before));
    const Shown dialog = openStyleSetFromRecent();
    ASSERT_FALSE(dialog.id.empty()) << "the style set dialog did not show";
    EXPECT_EQ(send(channel, ""), 1);
    // "Road", the list's second row (rows of 40 px from 68, each with its preview); "New
    // style" › "As copy of "Road"", the menu's fifth row.
    xdotool(clickIn(dialog.id, 125, 128));
    const Popup menu = dropDown(dialog.id, 30, 57);
    ASSERT_NE(menu.id, 0) << "the New style menu did not show";
    const std::string third = rowsOf(dialog.id, 150, 30);
    ASSERT_TRUE(chooseRow(menu, 4 * 20 + 10)) << "the New style menu stayed";
    ASSERT_TRUE(rowsLeave(dialog.id, 150, 30, third, 10)) << "no copy in the list's third row";
    // A right click on "Road (1)", the new third row, renumbers it; clicked again while no
    // dialog shows (a loaded machine may take the first before the list has settled).
    Shown number;
    for (int tries = 0; tries < 3 && number.id.empty(); ++tries) {
        xdotool("mousemove --window " + dialog.id + " 140 168 sleep 0.3 click 3 ");
        number = windowNamed("^Change style number$", 10);
    }
    ASSERT_FALSE(number.id.empty()) << "the style number dialog did not show";
    xdotool(clickIn(number.id, 210, 51) + "key ctrl+a sleep 0.2 type --delay 30 12");
    xdotool(clickIn(number.id, 285, 94));
    EXPECT_TRUE(gone("^Change style number$"));
    // A double click on "Road (1)" opens the "Edit style" tab (its own tab strip in rows 48
    // to 62, above the list, which a click that only selects leaves as it was); "Dimensions
    // as measurements on the ground" on Basics, then Save.
    ASSERT_TRUE(changesRows(dialog.id, 48, 14, doubleClickIn(dialog.id, 140, 168))) << "the Edit style tab did not open";
    xdotool(clickIn(dialog.id, 166, 234) + clickIn(dialog.id, 620, 505));
    EXPECT_TRUE(gone("^Edit style set$"));
    TQVini saved(roads, true);
    EXPECT_EQ(saved.readString("styles", "12.name", ""), "Road (1)");
    EXPECT_EQ(saved.readString("styles", "12.size on ground", ""), "yes");
    EXPECT_EQ(saved.readString("styles", "12.fill.colour", ""), "red");
    EXPECT_EQ(saved.readString("styles", "2.name", ""), "Road");
    // The layer took the saved set: its field, drawn in style 12, turns red (the map redraws
    // from its timer, which a loaded machine runs late: the screen is saved again until then).
    EXPECT_LT(redInTheMiddle(before), 100);
    int red = 0;
    for (int look = 0; look < 20 && red <= 1000; ++look) {
        if (look > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::filesystem::remove(after);
        EXPECT_EQ(send(channel, "command=save screen,filename=" + after), 1);
        ASSERT_TRUE(written(after));
        red = redInTheMiddle(after);
    }
    EXPECT_GT(red, 1000) << "the field was not redrawn in the saved style";
    // The set opened again and left open: "exit" still ends the program (the project, with its
    // layer, saved first so that it asks nothing).
    EXPECT_EQ(send(channel, "command=save project,filename=" + path("t.geo")), 1);
    ASSERT_FALSE(openStyleSetFromRecent().id.empty()) << "the style set dialog did not show again";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
