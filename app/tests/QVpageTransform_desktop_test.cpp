// The object utilities on a real display, a suite a step: Utilities › Vector utilities ›
// Transform › Shift on a drawing of the recent files, shifted right by 5 with "Shift right
// by", saved and read back; Transform › Points › "Circles from points" saved; and Style
// utilities › "Generate a style set for a DRA" saving into the drawing, after which the
// style editor opens on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop_fixture.h"
#include "style_ui/p_styleSource.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

class TransformDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        maps = home + "/Documents/My Maps/";
        std::filesystem::create_directories(maps);
    }
    // A line and two points, made the newest vector recent file.
    std::string mixedDrawing() const {
        TgobArray g;
        g.add(2, TpolyXyValues{{{0, 0}, {1000, 200}}});
        for (const double x : {250.0, 750.0}) g.addPoint(x, 100);
        for (int i = 0; i < g.getcount(); ++i) g.getItem(i)->updateBounds();
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        const std::string file = maps + "mixed.dra";
        EXPECT_TRUE(writer.write(g, file));
        std::filesystem::create_directories(config);
        writeFileBytes(config + "recent.ini", "[vector]\r\n" + file + "=2026-12-19 09:00:00\r\n");
        return file;
    }
    // Utilities (right of Navigate), then the rows of the menus inside it, the last chosen.
    void utility(const std::vector<MenuRow>& rows) const {
        ASSERT_TRUE(chooseFromMenuBar(kBar + 91, rows)) << "a Utilities menu did not show";
    }
    // The source button's list dropped down and its last row, the newest file, chosen; the
    // file loaded once the program answers its channel.
    void newestSource(const Shown& page, const std::string& channel) const {
        ASSERT_TRUE(chooseFromDropDown(page.id, 40, 14, -10)) << "the source button's list did not drop down";
        EXPECT_EQ(send(channel, ""), 1);
    }
    // The save button at the page's foot; its list (the recent drawings give it one) dropped
    // down and its first row, Browse, chosen; the name typed into the picker's name box and
    // its button at the bottom right pressed.
    void savedAs(const Shown& page, const std::string& name) const {
        ASSERT_TRUE(chooseFromDropDown(page.id, 40, page.height - 14, 10)) << "the save button's list did not drop down";
        ASSERT_TRUE(saveAs(name)) << "the save picker did not show or stayed";
    }

    std::string maps;
};

TEST_F(TransformDesktopTest, AShiftedDrawingIsSavedAndReadBack) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    mixedDrawing();
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());

    // "Vector utilities" › "Transform" (its twelfth row) › "Shift" (the fifth).
    utility({0, 11, 4});
    const Shown shift = windowNamed("^Shift coordinates of vector file");
    ASSERT_FALSE(shift.id.empty()) << "the shift page did not show";
    newestSource(shift, channel);
    // The field right of "Shift right by" (below the inset, the reference point's fields
    // and a gap) set to 5, then the button.
    xdotool(clickIn(shift.id, 170, 446) + "key ctrl+a type 5 ");
    xdotool("sleep 0.3 " + clickIn(shift.id, 60, 446));
    savedAs(shift, "shifted");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(written(maps + "shifted.dra")) << "no shifted drawing";
    TgobArray shifted;
    ASSERT_TRUE(readDra(shifted, maps + "shifted.dra"));
    ASSERT_EQ(shifted.getcount(), 3);
    EXPECT_DOUBLE_EQ(shifted.getItem(0)->xy[0][0].x, 5);
    EXPECT_DOUBLE_EQ(shifted.getItem(0)->xy[0][1].x, 1005);
    EXPECT_DOUBLE_EQ(shifted.getItem(1)->xy[0][0].x, 255);

    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the others.
class ConversionDesktopTest : public TransformDesktopTest {};

TEST_F(ConversionDesktopTest, CirclesFromPointsAreSavedWithTheirCentres) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    mixedDrawing();
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());

    // "Vector utilities" › "Transform" › "Points" (its ninth row): "Circles from points", the second option.
    utility({0, 11, 8});
    const Shown points = windowNamed("^Transform points");
    ASSERT_FALSE(points.id.empty()) << "the conversions page did not show";
    newestSource(points, channel);
    xdotool(clickIn(points.id, 30, 76));
    savedAs(points, "circles");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(written(maps + "circles.dra")) << "no circles";
    TgobArray circles;
    ASSERT_TRUE(readDra(circles, maps + "circles.dra"));
    int rings = 0, centres = 0;
    for (int i = 0; i < circles.getcount(); ++i) {
        const Tgob& gob = *circles.getItem(i);
        if (gob.obType() == 6 && gob.xy[0].size() == 91) ++rings;
        if (gob.obType() == 1) ++centres;
    }
    EXPECT_EQ(rings, 2);
    EXPECT_EQ(centres, 2) << "the original points are kept";
    EXPECT_EQ(circles.getcount(), 5) << "the line passes";

    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the others.
class StyleSetDesktopTest : public TransformDesktopTest {};

TEST_F(StyleSetDesktopTest, AStyleSetSavedIntoTheDrawingOpensInTheEditor) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string dra = mixedDrawing();
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());

    // "Style utilities" (the fourth row) › "Generate a style set for a DRA" (the second): the
    // documents' one drawing chosen in the picker (its list's first row), then "Save styles to DRA", the
    // first button from the left.
    utility({3, 1});
    ASSERT_TRUE(pickFile("^Choose DRA file", 640, 80)) << "the file picker did not show or stayed";
    const Shown page = windowNamed("^Generate style set for DRA file$");
    ASSERT_FALSE(page.id.empty()) << "the style set page did not show";
    xdotool(clickIn(page.id, 30, page.height - 12));
    const Shown editor = windowNamed("^Edit style set$");
    ASSERT_FALSE(editor.id.empty()) << "the style editor did not open";
    xdotool(clickIn(editor.id, 620, 505));  // its Save, which closes it
    EXPECT_TRUE(gone("^Edit style set$"));
    ASSERT_TRUE(DRAhasStyles(dra)) << "no style set in the drawing";
    const auto set = readStyleSource(dra);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->getcount(), 2) << "a line style and a point style";
    TgobArray back;
    ASSERT_TRUE(readDra(back, dra));
    std::string pointStyle;
    for (int i = 0; i < set->getcount(); ++i)
        if (set->getrec(i)->obType == 1) pointStyle = set->list[i];
    EXPECT_EQ(std::to_string(back.getItem(1)->styleNumber), pointStyle) << "the points renumbered";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
