// The Utilities menu and the live layer's menu as trees: order and codes, the data formats
// with the stored presence flags, the recent-file sub-lists and the live layer's entries.
#include <gtest/gtest.h>

#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "vector_tools/p_utilityMenu.h"

namespace {

// Takes one level and does not enter sub-menus, so the tests call it again on an item's items.
std::vector<int> codes(const std::vector<TutilityItem>& items) {
    std::vector<int> result;
    for (const TutilityItem& item : items) result.push_back(item.code);
    return result;
}

// The tests change setup, build a menu from it and look at the result. The menu is a plain tree of
// values, so no window is needed.
class UtilityMenuTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        recent = new Trecent();
    }
    void TearDown() override {
        delete recent;
        // Set to null after the delete, so that nothing run after this test meets a pointer to the
        // freed list.
        recent = nullptr;
        FoundationTest::TearDown();
    }
    // The tests use the path it returns and do not look at the content, so one byte is enough.
    std::string file(const std::string& name) {
        writeFileBytes(root / name, "x");
        return (root / name).string();
    }
    TutilityMenuSetup setup;
};

TEST_F(UtilityMenuTest, GroupsAndVectorItemsComeInTheirOrderWithTheirCodes) {
    std::vector<TutilityItem> menu = utilityMenu(setup);
    // The group codes repeat, 9998 twice and 9999 four times, so a group is found by its place and
    // not by its code.
    EXPECT_EQ(codes(menu), (std::vector<int>{9998, 9998, 9999, 9999, 9999, 9999, 9990}));
    EXPECT_EQ(menu[0].caption, "Vector utilities");
    // The order is that of the menu, not of the numbers, and the places used below count from it:
    // items[11] is 100, items[17] is 160 and items[19] is 86. A new entry in the middle shifts
    // them.
    EXPECT_EQ(codes(menu[0].items), (std::vector<int>{1, 50, 81, 88, 82, 234, 120, 89, 87, 85, 90, 100, 200, 142,
                                                      232, 230, 231, 160, 180, 86, 201, 233}));
    EXPECT_EQ(codes(menu[0].items[0].items), (std::vector<int>{2, 3, 6, 11, 4, 8, 9, 10, 5, 12}));
    EXPECT_EQ(codes(menu[0].items[1].items), (std::vector<int>{52, 53, 56, 57, 58, 59, 60, 55}));
    EXPECT_EQ(codes(menu[0].items[11].items),
              (std::vector<int>{101, 102, 103, 104, 105, 106, 110, 111, 112, 113}));
    EXPECT_TRUE(menu[0].items[17].items.empty());  // 160 and 180: no captioned codes after them
    EXPECT_EQ(codes(menu[0].items[19].items), (std::vector<int>{240, 241, 242}));
    EXPECT_EQ(menu[1].caption, "Bitmap utilities");
    EXPECT_EQ(codes(menu[1].items), (std::vector<int>{1000, 1010, 1012, 1020}));
    EXPECT_EQ(codes(menu[1].items[0].items), (std::vector<int>{1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(codes(menu[2].items), (std::vector<int>{2001, 2003, 2002, 2004, 2005}));
    EXPECT_EQ(codes(menu[3].items), (std::vector<int>{3001, 3007, 3003, 3002, 9999, 3006, 3008, 3009}));
    // A group inside a group: the fifth entry has the shared code 9999 and holds two items of its
    // own.
    EXPECT_EQ(codes(menu[3].items[4].items), (std::vector<int>{3004, 3005}));
    EXPECT_EQ(codes(menu[4].items), (std::vector<int>{5001, 5002}));
    EXPECT_EQ(codes(menu[5].items), (std::vector<int>{4001, 4002, 4003, 4004, 4007, 4005, 4006}));
    EXPECT_EQ(menu[3].items[0].caption, "Create or edit a style set");
    EXPECT_EQ(menu[1].items[2].caption, "Clip to polygons");
    // With the sibling present, the first place goes to a group with its own code and caption.
    setup.siblingPresent = true;
    menu = utilityMenu(setup);
    EXPECT_EQ(menu[0].code, 9991);
    EXPECT_EQ(menu[0].caption, "UK utilities");
}

TEST_F(UtilityMenuTest, ItemsThatDoNotOpenAreDisabledAndSoAreParentsOfNoneThatDo) {
    // The function decides for the items, and a parent is enabled when something below it opens.
    // 201 is in the first group and 1012 in the second, so those two stay enabled.
    setup.opens = [](int code) { return code == 1012 || code == 201; };
    const std::vector<TutilityItem> menu = utilityMenu(setup);
    EXPECT_TRUE(menu[0].enabled);
    EXPECT_FALSE(menu[0].items[0].enabled);  // Import vector file: none of its formats opens
    EXPECT_TRUE(menu[0].items[20].enabled);
    EXPECT_TRUE(menu[1].enabled);
    EXPECT_FALSE(menu[1].items[0].enabled);  // Calibrate image
    EXPECT_TRUE(menu[1].items[2].enabled);
    EXPECT_FALSE(menu[4].enabled);  // no latitude and longitude utility opens
}

TEST_F(UtilityMenuTest, PresenceFlagsAreProbedOnceWhenExcelPresentIsMissing) {
    TStringList options;
    int probes = 0;
    // Counts its calls, since the test is about how often it runs. The four values are Excel,
    // Access, MySQL and MSsql in that order, as the stored flags below show.
    const auto probe = [&probes] {
        ++probes;
        return TdataPresence{true, false, true, false};
    };
    TdataPresence p = dataPresence(options, probe);
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(Tos::ReadS(&options, "Excel present", ""), "yes");
    EXPECT_EQ(Tos::ReadS(&options, "Access present", ""), "no");
    EXPECT_EQ(Tos::ReadS(&options, "MySQL present", ""), "yes");
    EXPECT_EQ(Tos::ReadS(&options, "MSsql present", ""), "no");
    // Differs from what the probe would answer, so a false excel in the second result must come
    // from the stored flag. mysql is still true from the "yes" stored by the first call.
    Tos::WriteS(&options, "Excel present", "no");
    p = dataPresence(options, probe);
    EXPECT_EQ(probes, 1);
    EXPECT_FALSE(p.excel);
    EXPECT_TRUE(p.mysql);
}

TEST_F(UtilityMenuTest, DataFormatsAreNineWithExcelEnabledByItsFlag) {
    setup.presence.excel = true;
    std::vector<TutilityItem> menu = utilityMenu(setup);
    // Refers into menu, so it must not be used once menu is assigned again below. The later checks
    // look the item up anew.
    const TutilityItem& edit = *findUtilityItem(menu, 2001);
    ASSERT_EQ(edit.items.size(), 9u);
    std::vector<std::string> hints;
    for (const TutilityItem& format : edit.items) hints.push_back(format.hint);
    EXPECT_EQ(hints, (std::vector<std::string>{"dra", "dbf", "csv", "xls", "xlsx", "mdb", "accdb", "myd", "mdf"}));
    // xls and xlsx, at places 3 and 4, follow the one Excel flag. mdb and myd stay disabled
    // because their flags were not set.
    EXPECT_TRUE(edit.items[3].enabled);
    EXPECT_TRUE(edit.items[4].enabled);
    EXPECT_FALSE(edit.items[5].enabled);
    EXPECT_FALSE(edit.items[7].enabled);
    EXPECT_EQ(findUtilityItem(menu, 2002)->items[0].caption, "Data table from Quorvale Drawing file (*.dra)");
    setup.presence.excel = false;
    menu = utilityMenu(setup);
    EXPECT_FALSE(findUtilityItem(menu, 2001)->items[3].enabled);
}

TEST_F(UtilityMenuTest, RecentListsOfferBrowseTheLiveLayerUnderDrawingsAndNoCsvToTheStyleEditor) {
    const std::string dra = file("roads.dra"), styles = file("roads.QVstyles"), csv = file("roads.csv");
    recent->add("data edit dra", dra);
    // A CSV file in the style editor's own list must still not be offered there, as its hint has
    // geo, dra and QVstyles alone.
    recent->add("style edit", csv);
    recent->add("style edit", styles);
    setup.recentFiles = recent;
    std::vector<TutilityItem> menu = utilityMenu(setup);
    checkUtilityMenu(menu, recent, false, false);
    const TutilityItem& drawings = findUtilityItem(menu, 2001)->items[0];
    // Browse, the live layer, a separator and the one recent drawing. The drawing's entry has code
    // 0, so its caption is what tells which file it stands for.
    ASSERT_EQ(drawings.items.size(), 4u);
    EXPECT_EQ(drawings.items[0].helpContext, -3);
    EXPECT_EQ(drawings.items[0].hint, "(dra)");
    EXPECT_EQ(drawings.items[1].hint, "live");
    EXPECT_TRUE(drawings.items[2].isSeparator());
    EXPECT_EQ(drawings.items[3].caption, dra);
    EXPECT_EQ(drawings.items[3].code, 0);
    EXPECT_TRUE(findUtilityItem(menu, 2001)->items[1].items.empty());  // dBase: no recent files
    const TutilityItem& edit = *findUtilityItem(menu, 3001);
    // Browse, a separator and the style set: of the two files recorded for the editor, the CSV is
    // left out, and there is no live layer entry.
    ASSERT_EQ(edit.items.size(), 3u);
    EXPECT_EQ(edit.items[0].hint, "(geo,dra,QVstyles)");
    EXPECT_EQ(edit.items[2].caption, styles);
    // Every & is taken out, a doubled one too, so "R&oads && co" becomes "Roads  co" with the two
    // spaces that stood around the pair.
    EXPECT_EQ(recentEntryFile("/maps/R&oads && co.dra"), "/maps/Roads  co.dra");
}

TEST_F(UtilityMenuTest, TheLiveLayerEntryIsInTheFirstBuiltMenuOnlyWhenTheLiveLayerHoldsObjects) {
    // A format without recent files gets no sub-list, as dBase shows above, so without this
    // drawing there would be no list for the live entry to appear in.
    recent->add("data edit dra", file("roads.dra"));
    setup.recentFiles = recent;
    // Builds a new menu for each answer and does not call checkUtilityMenu, so what is seen is the
    // menu as first built.
    const auto liveOffered = [this](bool hasObjects) {
        setup.liveHasObjects = hasObjects;
        std::vector<TutilityItem> menu = utilityMenu(setup);
        for (const TutilityItem& entry : findUtilityItem(menu, 2001)->items[0].items)
            if (entry.hint == "live") return true;
        return false;
    };
    EXPECT_TRUE(liveOffered(true));
    EXPECT_FALSE(liveOffered(false));
}

TEST_F(UtilityMenuTest, ALiveLayerWithoutObjectsOffersThePaleBackgroundTheImportsAndCells) {
    TliveMenuSetup live;
    std::vector<TutilityItem> m = liveMenu(live);
    EXPECT_EQ(codes(m), (std::vector<int>{1003, 50, 180}));
    EXPECT_EQ(m[0].caption, "Turn on pale background");
    EXPECT_EQ(m[1].caption, "Import a vector file to the live layer");
    // 1001 comes first, followed by the same formats in the same order as under the import item of
    // the Utilities menu.
    EXPECT_EQ(codes(m[1].items), (std::vector<int>{1001, 2, 3, 6, 11, 4, 8, 9, 10, 5, 12}));
    live.hasLive = true;
    m = liveMenu(live);
    EXPECT_EQ(codes(m), (std::vector<int>{87, 1002, 1003, 1004, 1000, 50, 88, 82, 234, 120, 89, 85, 90, 100, 200, 142,
                                          232, 230, 231, 160}));
    EXPECT_EQ(m[1].caption, "Hide live layer blue dots");
    EXPECT_EQ(m[4].caption, "Delete live layer");
    EXPECT_EQ(m[5].items[0].caption, "ArcView Shape file (*.shp)");
    EXPECT_EQ(codes(m[5].items), (std::vector<int>{52, 53, 56, 57, 58, 59, 60, 55}));
    // A selection swaps 1004 for 1005 and turns deleting and exporting to the selection, while the
    // places stay the same. The captions of the two switches name what a click will do, not the
    // present state: dots that are off read "Show".
    live.hasSelection = true;
    live.blueDots = false;
    live.paleBackground = true;
    m = liveMenu(live);
    EXPECT_EQ(m[1].caption, "Show live layer blue dots");
    EXPECT_EQ(m[2].caption, "Turn off pale background");
    EXPECT_EQ(m[3].code, 1005);
    EXPECT_EQ(m[4].caption, "Delete selection");
    EXPECT_EQ(m[5].caption, "Export selection to vector file");
}

}  // namespace
