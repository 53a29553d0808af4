// Spaghetti and Flood fill on a real display, from Utilities › Vector utilities on a recent
// line drawing (a square of lines halved by a line): in Spaghetti the halving boundary is
// clicked off, "Refresh preview" merges its two polygons and "Save as polygons" writes the
// one square; in Flood fill a click in each half captures it, and "Save result as" writes
// the two polygons. "Merge polygons by criteria" on two neighbouring squares saves one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "desktop_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

class BoundariesDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        maps = home + "/Documents/My Maps/";
        std::filesystem::create_directories(maps);
        lines = maps + "lines.dra";
        TgobArray g;
        for (const Txyvalues& xy : std::vector<Txyvalues>{{{0, 0}, {0, 1000}},
                                                         {{0, 1000}, {1000, 1000}},
                                                         {{1000, 1000}, {1000, 0}},
                                                         {{1000, 0}, {0, 0}},
                                                         {{500, 0}, {500, 1000}}})
            g.getItem(g.add(2, xy))->updateBounds();
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        EXPECT_TRUE(writer.write(g, lines));
        std::filesystem::create_directories(config);
        writeFileBytes(config + "recent.ini", "[vector]\r\n" + lines + "=2026-12-19 09:00:00\r\n");
    }
    // Utilities › "Vector utilities" › the row, the page shown with the recent drawing loaded
    // from its source button's list (Browse, the drawing), once the program answers its channel.
    Shown openOnTheDrawing(const std::string& channel, int row, const std::string& title) {
        if (!chooseFromMenuBar(kBar + 91, {0, row})) return {};
        const Shown page = windowNamed(title);
        if (page.id.empty() || !chooseFromDropDown(page.id, 40, 14, -10)) return {};
        EXPECT_EQ(send(channel, ""), 1);
        return page;
    }
    // "Save …" at the page's foot: Browse, the first row of its list, then the name in our picker.
    void saveFromFoot(const Shown& page, const std::string& name) {
        ASSERT_TRUE(chooseFromDropDown(page.id, 40, page.height - 14, 10)) << "the save button's list did not drop down";
        ASSERT_TRUE(saveAs(name)) << "the save picker did not show or stayed";
    }
    // The page's result saved from its foot as name in the maps folder and read back: it holds
    // the polygons, which together cover the one square kilometre; then the program ends.
    void expectSavedPolygons(const std::string& channel, const Shown& page, const std::string& name, int polygons) {
        saveFromFoot(page, name);
        if (HasFatalFailure()) return;
        const std::string result = maps + name + ".dra";
        ASSERT_TRUE(written(result)) << "no polygons saved";
        TgobArray g;
        ASSERT_TRUE(readDra(g, result));
        ASSERT_EQ(g.getcount(), polygons);
        double area = 0;
        for (int i = 0; i < g.getcount(); ++i) area += std::fabs(g.getItem(i)->area());
        EXPECT_NEAR(area, 1e6, 1e-3);
        EXPECT_EQ(send(channel, "command=exit"), 1);
        EXPECT_TRUE(ended(15));
    }
    // The preview's middle on the page: right of the control column (300 px), left of the
    // scroll-bar column (17 px), below the caption row (24 px) and above the bar row.
    static int middleX(const Shown& page) { return 300 + (page.width - 300 - 17) / 2; }
    static int middleY(const Shown& page) { return 24 + (page.height - 24 - 17) / 2; }
    // The preview shows the square's 1000 m and a twentieth either side on its height.
    static int quarterOfSquare(const Shown& page) { return (page.height - 24 - 17) * 250 / 1100; }

    std::string maps, lines;
};

TEST_F(BoundariesDesktopTest, SpaghettiWithTheHalvingBoundaryOffSavesOneSquare) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    const Shown page = openOnTheDrawing(channel, 16, "^Spaghetti");
    ASSERT_FALSE(page.id.empty()) << "the Spaghetti dialog did not show with its source";
    // The halving boundary off, then "Refresh preview", 96 px above the page's foot.
    xdotool(clickIn(page.id, middleX(page), middleY(page)) + clickIn(page.id, 40, page.height - 110));
    EXPECT_EQ(send(channel, ""), 1);
    expectSavedPolygons(channel, page, "square", 1);
}

// A suite of its own, so that it runs beside the other.
class FloodFillDesktopTest : public BoundariesDesktopTest {};

TEST_F(FloodFillDesktopTest, AClickInEachHalfCapturesTwoPolygons) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    const Shown page = openOnTheDrawing(channel, 15, "^Flood fill polygons");
    ASSERT_FALSE(page.id.empty()) << "the Flood fill dialog did not show with its source";
    const int quarter = quarterOfSquare(page);
    xdotool(clickIn(page.id, middleX(page) - quarter, middleY(page)) +
            clickIn(page.id, middleX(page) + quarter, middleY(page)));
    EXPECT_EQ(send(channel, ""), 1);
    expectSavedPolygons(channel, page, "halves", 2);
}

// A suite of its own, so that it runs beside the others.
class MergeByCriteriaDesktopTest : public BoundariesDesktopTest {};

TEST_F(MergeByCriteriaDesktopTest, TwoNeighboursMergedByAllSaveAsOne) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string fields = maps + "fields.dra";
    {
        TgobArray g;
        for (const double x : {0.0, 500.0}) {
            Tgob& p = *g.getItem(g.add(6, TpolyXyValues{{{x, 0}, {x, 1000}, {x + 500, 1000}, {x + 500, 0}, {x, 0}}}));
            p.setCaption(x == 0 ? "west" : "east");
            p.updateBounds();
        }
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        ASSERT_TRUE(writer.write(g, fields));
    }
    writeFileBytes(config + "recent.ini", "[vector]\r\n" + fields + "=2026-12-19 09:00:00\r\n");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    const Shown page = openOnTheDrawing(channel, 14, "^Merge polygons by criteria");
    ASSERT_FALSE(page.id.empty()) << "the merge dialog did not show with its source";
    // "Save result", with "all" chosen
    expectSavedPolygons(channel, page, "merged", 1);
}

}  // namespace
