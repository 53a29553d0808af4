// Intersect on a real display: Utilities › Vector utilities › "Intersect files" on two recent
// drawings, set A from the source button's list and set B from its own, "in both set "A" and
// set "B"" chosen in the list and the result saved through our file picker; the saved drawing
// holds the common piece with A's values and B's column. Buffer zones from the live layer's
// right-click menu on its selection, saved back: the selected square gives way to its
// internal zone of 10 metres, the point beside it stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "desktop_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

class IntersectDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        maps = home + "/Documents/My Maps/";
        std::filesystem::create_directories(maps);
    }
    // A drawing of one square polygon (clockwise) with one value in the named column.
    static void square(const std::string& file, double x1, double x2, const std::string& column,
                       const std::string& value) {
        TgobArray g;
        g.addColumn(column, "", 1);
        Tgob& p = *g.getItem(g.add(6, TpolyXyValues{{{x1, 0}, {x1, 1000}, {x2, 1000}, {x2, 0}, {x1, 0}}}));
        p.setcol(0, value);
        p.setCaption(value);
        p.updateBounds();
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        EXPECT_TRUE(writer.write(g, file));
    }
    // A file button's list dropped down at (x, y) of the page and the row `fromBottom` rows
    // (20 px each) above its last chosen; the file loaded once the program answers its channel.
    void chooseFromList(const Shown& page, int x, int y, int fromBottom, const std::string& channel) const {
        ASSERT_TRUE(chooseFromDropDown(page.id, x, y, -10 - 20 * fromBottom)) << "the file button's list did not drop down";
        EXPECT_EQ(send(channel, ""), 1);
    }

    std::string maps;
};

TEST_F(IntersectDesktopTest, TwoDrawingsGiveTheirCommonPieceWithAsValues) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string a = maps + "fields.dra", b = maps + "farms.dra", result = maps + "both.dra";
    square(a, 0, 1000, "crop", "wheat");
    square(b, 500, 1500, "owner", "Ann");
    std::filesystem::create_directories(config);
    writeFileBytes(config + "recent.ini",
                   "[vector]\r\n" + a + "=2026-12-19 09:00:00\r\n" + b + "=2026-12-18 09:00:00\r\n");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // Utilities (right of Navigate) › "Vector utilities" › "Intersect files" (its fourth row).
    ASSERT_TRUE(chooseFromMenuBar(kBar + 91, {0, 3})) << "no Vector utilities menu";
    const Shown page = windowNamed("^Intersect files");
    ASSERT_FALSE(page.id.empty()) << "the Intersect dialog did not show";
    // Set A: the newest recent drawing, the row above the last; set B: the last, the older.
    chooseFromList(page, 40, 14, 1, channel);
    if (HasFatalFailure()) return;
    chooseFromList(page, 40, 38, 0, channel);
    if (HasFatalFailure()) return;
    // "in both set "A" and set "B"", the eighth of the list's 18-pixel rows from 72.
    xdotool(clickIn(page.id, 60, 73 + 7 * 18 + 9));
    // "Save result as": Browse, the first row of its list, then the name in our picker.
    ASSERT_TRUE(chooseFromDropDown(page.id, 40, page.height - 14, 10)) << "the save button's list did not drop down";
    ASSERT_TRUE(saveAs("both")) << "the save picker did not show or stayed";
    ASSERT_TRUE(written(result)) << "no result saved";
    TgobArray g;
    ASSERT_TRUE(readDra(g, result));
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_NEAR(std::fabs(g.getItem(0)->area()), 500.0 * 1000, 1e-3);
    EXPECT_EQ(g.getItem(0)->getdata("crop"), "wheat");
    EXPECT_EQ(g.getItem(0)->getdata("owner"), "Ann");
    EXPECT_EQ(g.getItem(0)->caption(), "wheat");
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the other.
class BufferDesktopTest : public IntersectDesktopTest {};

TEST_F(BufferDesktopTest, TheSelectedSquareGivesWayToItsZoneAndThePointStays) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string dra = path("spots.dra"), t = path("t.geo");
    {
        TgobArray g;
        Tgob& field = *g.getItem(g.add(6, TpolyXyValues{{{1000, 500}, {1000, 600}, {1100, 600}, {1100, 500}, {1000, 500}}}));
        field.setCaption("a");
        field.updateBounds();
        Tgob& spot = *g.getItem(g.add(1, TpolyXyValues{{{5000, 500}}}));
        spot.setCaption("b");
        spot.updateBounds();
        g.updateBounds();
        ASSERT_TRUE(TwriteDra().write(g, dra));
    }
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    EXPECT_EQ(send(channel, "command=load live layer,filename=" + dra), 1);
    EXPECT_EQ(send(channel, "command=tool,tool=polygon"), 1);
    EXPECT_EQ(send(channel, "command=select,criteria=caption = 'a'"), 1);
    // The right-click menu's twenty-one entries; "Buffer zones" the one before "Browse back-ups".
    const Popup menu = dropDown(window, width / 2, height / 2 + 150, "", 3);
    ASSERT_NE(menu.id, 0) << "no right-click menu";
    ASSERT_TRUE(pointAtMenuRow(0, 19, true, menu.height / 21));
    const Shown page = windowNamed("^Buffer zones");
    ASSERT_FALSE(page.id.empty()) << "the buffer zones dialog did not show";
    // "Save back to selection" at the page's foot, once the selection has loaded.
    EXPECT_EQ(send(channel, ""), 1);
    xdotool(clickIn(page.id, 40, page.height - 14));
    EXPECT_TRUE(gone("^Buffer zones")) << "the dialog closes after saving back";
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray live;
    ASSERT_TRUE(liveLayerOf(t, live));
    int points = 0, zones = 0;
    bool inner = false;  // a part 10 metres (the default width) inside the square
    for (int i = 0; i < live.getcount(); ++i) {
        const Tgob& gob = *live.getItem(i);
        if (gob.obType() == 1) {
            ++points;
            EXPECT_EQ(gob.caption(), "b");
        } else {
            ++zones;
            EXPECT_NE(gob.obType(), 6);  // result as lines
            for (const Txyvalues& part : gob.xy) {
                double x1 = part.empty() ? 0 : part[0].x, x2 = x1;
                for (const xyrec& p : part) x1 = std::min(x1, p.x), x2 = std::max(x2, p.x);
                inner = inner || (std::fabs(x1 - 1010) < 0.5 && std::fabs(x2 - 1090) < 0.5);
            }
        }
    }
    EXPECT_EQ(points, 1);
    EXPECT_GE(zones, 1);
    EXPECT_TRUE(inner);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
