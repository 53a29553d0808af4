// The item editor's Fill and Label tabs on a real display: a polygon style of a style set that
// a layer draws with, changed to a cross hatch on "Fill" › "Hatch" and given a round cornered
// panel on "Label" › "Panel" in the dialog that Utilities › "Style utilities" › "Create or
// edit a style set" opens; Save writes both lines and the layer redraws cross-hatched.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "desktop_fixture.h"
#include "foundation/i_base_bitmapread.h"
#include "platform/bitmap.h"

namespace {

// A press and release of the button at (x, y) of the window, then a pause for the page or
// list it opens: short for a tab, a second for a drop-down list.
std::string pressAt(const std::string& in, int x, int y, const char* pause = "0.5") {
    return "mousemove --window " + in + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click 1 sleep " +
           pause + " ";
}

class StyleTabsDesktopTest : public DesktopTest {
protected:
    // The drop-down list of the box at (x, y) of the dialog chosen at (rowX, rowY): the clicks
    // of `approach` (the tabs leading to the box) and the press on the box are repeated until
    // the list shows, since a loaded machine may build the editor late; true once the row is
    // chosen and the list gone.
    bool chooseInDropDown(const Shown& dialog, const std::string& approach, int x, int y, int rowX, int rowY) const {
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < until) {
            xdotool(approach + pressAt(dialog.id, x, y, "0.2"));
            if (!shownWithin(std::chrono::seconds(2), true)) continue;
            xdotool(pressAt(dialog.id, rowX, rowY, "0.2"));
            return shownWithin(std::chrono::seconds(5), false);
        }
        return false;
    }
    // True once a pop-up shows (or, with `shown` false, none does) within the time.
    bool shownWithin(std::chrono::seconds time, bool shown) const {
        const auto until = Clock::now() + time;
        while (Clock::now() < until) {
            if (popups().empty() != shown) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return false;
    }
    // A drawing of one square field, 1000 m a side, drawn in polygon style 1.
    std::string field() const {
        TgobArray g;
        const int at = g.add(6, Txyvalues{{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}});
        g.getItem(at)->styleNumber = 1;
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        const std::string file = path("fields.dra");
        EXPECT_TRUE(writer.write(g, file));
        return file;
    }
    // The longest run of dark pixels along a row of the middle of the saved view.
    static int longestDarkRun(const std::string& screen) {
        plat::Bitmap view;
        TBitmapRead reader;
        EXPECT_TRUE(reader.getAsBMP(view, screen)) << screen;
        int longest = 0;
        for (int y = view.height() * 2 / 5; y < view.height() * 3 / 5; ++y) {
            int run = 0;
            for (int x = view.width() * 2 / 5; x < view.width() * 3 / 5; ++x) {
                const int p = view.pixel(x, y);
                const bool dark = (p & 255) < 80 && ((p >> 8) & 255) < 80 && ((p >> 16) & 255) < 80;
                run = dark ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }
};

TEST_F(StyleTabsDesktopTest, ACrossHatchAndARoundCorneredPanelAreSavedAndTheLayerRedrawsHatched) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string styles = path("fields.QVstyles"), before = path("before.bmp"), after = path("after.bmp");
    writeFileBytes(styles, "[styles]\r\n1.type=polygon\r\n1.name=Fields\r\n1.fill.type=left hatch\r\n1.fill.colour=yellow\r\n");
    std::filesystem::create_directories(config);
    writeFileBytes(config + "recent.ini", "[style edit]\r\n" + styles + "=2026-12-19 10:00:00\r\n");
    const std::string drawing = field();
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    EXPECT_EQ(send(channel, "command=add layer,filename=" + drawing), 1);
    EXPECT_EQ(send(channel, "command=modify layer,name=fields,styles=" + styles), 1);
    EXPECT_EQ(send(channel, "command=save screen,filename=" + before), 1);
    ASSERT_TRUE(written(before));
    const int leftHatchRun = longestDarkRun(before);

    // Utilities (right of Navigate), its fourth row "Style utilities", "Create or edit a style
    // set", then the recent file below Browse and a separator.
    xdotool(click(kBar + 91, 10));
    ASSERT_TRUE(pointAtMenuRow(0, 3) && pointAtMenuRow(1, 0) && pointAtMenuRow(2, 1, true, 20, 2));
    const Shown dialog = windowNamed("^Edit style set$");
    ASSERT_FALSE(dialog.id.empty()) << "the style set dialog did not show";
    EXPECT_EQ(send(channel, ""), 1);
    // A double click on "Fields", the list's first row, opens the "Edit style" tab. Its "Fill"
    // tab, second of the strip, has "Type", "Hatch" … below; the hatch kind list drops down
    // seven rows of 16 px from 107, "cross hatch" the sixth.
    xdotool("mousemove --window " + dialog.id + " 140 74 sleep 0.3 click --repeat 2 --delay 120 1 sleep 0.5 ");
    ASSERT_TRUE(chooseInDropDown(dialog, pressAt(dialog.id, 206, 56, "0.2") + pressAt(dialog.id, 208, 76, "0.2"), 230, 97, 200, 195))
        << "the hatch kind list did not drop down";
    // "Label", fifth of the strip, its "Panel" tab on "Background": the panel style list
    // drops down three rows from 139, "round cornered panel" the third. Then Save.
    ASSERT_TRUE(chooseInDropDown(dialog, pressAt(dialog.id, 319, 56, "0.2") + pressAt(dialog.id, 206, 76, "0.2"), 250, 130, 200, 179))
        << "the panel style list did not drop down";
    xdotool(pressAt(dialog.id, 620, 505));
    EXPECT_TRUE(gone("^Edit style set$"));
    TQVini saved(styles, true);
    EXPECT_EQ(saved.readString("styles", "1.fill.type", ""), "cross hatch");
    EXPECT_EQ(saved.readString("styles", "1.caption.panel.type", ""), "round cornered panel");
    EXPECT_EQ(saved.readString("styles", "1.fill.colour", ""), "yellow");

    // The layer took the saved set: its field is drawn cross-hatched, whose horizontal lines
    // run dark across the view, where the diagonal lines of the left hatch did not.
    EXPECT_EQ(send(channel, "command=save screen,filename=" + after), 1);
    ASSERT_TRUE(written(after));
    EXPECT_LT(leftHatchRun, 20);
    EXPECT_GT(longestDarkRun(after), 60);
    EXPECT_EQ(send(channel, "command=save project,filename=" + path("t.geo")), 1);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
