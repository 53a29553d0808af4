// Copying styles between style sets on a real display: Utilities › "Create or edit a style
// set" on a.QVstyles, the Style list's "Export styles" › "Export selected styles" to
// b.QVstyles, all styles copied in the two-list dialog and confirmed, then Save; and
// Utilities › "Import style set" on roads.stl saved as roads.QVstyles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop_fixture.h"
#include "project/testing/stl_file.h"
#include "style/i_styleset.h"

namespace {

// Two polygon styles using one custom symbol, by number and by global id.
const char* kA =
    "[styles]\r\n5.type=polygon\r\n5.name=Woods\r\n5.fill.symbol.type=40001\r\n"
    "7.type=polygon\r\n7.name=Marsh\r\n7.fill.symbol.type=900001\r\n"
    "40001.type=symbol\r\n40001.id=900001\r\n40001.name=Tree\r\n";

class StyleCopyDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        maps = home + "/Documents/My Maps/";
        std::filesystem::create_directories(maps);
    }
    std::string maps;
};

TEST_F(StyleCopyDesktopTest, ChosenStylesAreExportedWithOneSymbolAndAnOlderFileSavedAsAStyleSet) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string a = maps + "a.QVstyles", b = maps + "b.QVstyles";
    std::vector<TstlRecord> records(2);
    records[0].text(stl::name, "Motorway");
    records[1].text(stl::name, "Lane");
    writeFileBytes(maps + "roads.stl", stlFile(records));
    std::string channel;
    const Shown dialog = openRecentStyleSet(a, kA, channel);
    ASSERT_FALSE(dialog.id.empty()) << "the style set dialog did not show";
    // "Export styles" at the Style list's foot › "Export selected styles" (its second row),
    // the name "b" typed into the save picker.
    xdotool(clickIn(dialog.id, 40, 454));
    ASSERT_TRUE(pointAtMenuRow(0, 1, true)) << "the export menu did not show";
    const Shown picker = windowNamed("^Save file as$");
    ASSERT_FALSE(picker.id.empty()) << "the save picker did not show";
    xdotool(clickIn(picker.id, 740, 454) + "type --delay 40 b");
    xdotool("sleep 0.5 " + clickIn(picker.id, picker.width - 22, picker.height - 14));
    const Shown copy = windowNamed("^Export styles$");
    ASSERT_FALSE(copy.id.empty()) << "the export dialog did not show";
    // "Select all" under the left list, the copy button between the lists, then "Confirm
    // selection" at the bottom right.
    xdotool(clickIn(copy.id, 30, 288) + clickIn(copy.id, 301, 31));
    xdotool(clickIn(copy.id, copy.width - 40, copy.height - 12));
    ASSERT_TRUE(written(b)) << "no export written";
    Tstylesetrec exported(b);
    exported.changed = false;
    ASSERT_EQ(exported.getcount(), 3);
    int symbols = 0;
    for (int i = 0; i < exported.getcount(); ++i) symbols += exported.getrec(i)->obType == 17;
    EXPECT_EQ(symbols, 1);
    const int tree = exported.IndexOf(17, "Tree");
    ASSERT_GE(tree, 0);
    for (const std::string name : {"Woods", "Marsh"}) {
        const int at = exported.IndexOf(6, name);
        ASSERT_GE(at, 0) << name;
        EXPECT_EQ(Tos::ReadS(&exported.getrec(at)->a, "fill.symbol.type", ""), exported.list[tree]) << name;
    }
    xdotool(clickIn(dialog.id, 620, 505));  // Save
    EXPECT_TRUE(gone("^Edit style set$"));
    EXPECT_EQ(Tstylesetrec(a).getcount(), 3);

    // Utilities › "Style utilities" (its fourth row) › "Import style set" (the fourth): roads.stl,
    // the picker's one file, then the page's "Save as" and the picker's Save on the name it
    // proposes.
    xdotool(click(kBar + 91, 10));
    if (popups().empty()) xdotool(click(kBar + 91, 10));
    ASSERT_TRUE(pointAtMenuRow(0, 3) && pointAtMenuRow(1, 3, true)) << "the Utilities menu did not show";
    const Shown source = windowNamed("^Choose file");
    ASSERT_FALSE(source.id.empty()) << "the file picker did not show";
    xdotool(clickIn(source.id, 420, 157) + "sleep 1 " + clickIn(source.id, source.width - 22, source.height - 14));
    const Shown older = windowNamed("^Import Quorvale 3 styles$");
    ASSERT_FALSE(older.id.empty()) << "the version-3 import did not show";
    xdotool(clickIn(older.id, older.width - 20, older.height - 12));
    const Shown target = windowNamed("^Save file as$");
    ASSERT_FALSE(target.id.empty()) << "the save picker did not show";
    xdotool(clickIn(target.id, target.width - 22, target.height - 14));
    ASSERT_TRUE(written(maps + "roads.QVstyles")) << "no style set written";
    Tstylesetrec roads(maps + "roads.QVstyles");
    roads.changed = false;
    ASSERT_EQ(roads.getcount(), 2);
    for (int i = 0; i < roads.getcount(); ++i) EXPECT_EQ(roads.getrec(i)->obType, 6) << i;
    EXPECT_EQ(Tos::ReadS(&roads.getrec(1)->a, "name", ""), "Lane");
    EXPECT_EQ(send(channel, "command=exit"), 1);
}

}  // namespace
