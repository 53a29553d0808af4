// The gazetteer dialogs' rules over a store.
#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "project/p_gaz.h"
#include "settings_ui/p_gazState.h"

namespace {

// Checks the gazetteer rules as plain functions on a store, with no page or dialog. Tests fill the
// store through gazSave or addGazetteer and read entries back as stored text of the form
// name=x,y,scale, which gazEntry splits into its parts.
class GazStateTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    Tgaz gaz;
};

// The gazetteer keeps its first spelling, "Places", while the location takes the newer one,
// "castle", along with its new values.
TEST_F(GazStateTest, SavingUnderANameInAnotherCaseReplacesIt) {
    gazSave(gaz, "Places", "Castle", 1, 2, 5000);
    gazSave(gaz, "places", "castle", 3, 4, 2500);
    ASSERT_EQ(gaz.size(), 1);
    ASSERT_EQ(gaz.getgaz(0)->count(), 1);
    EXPECT_EQ((*gaz.getgaz(0))[0], "castle=3.00,4.00,2500");
    EXPECT_EQ(gaz.lastGaz, "Places");
}

TEST_F(GazStateTest, NamesLoseEqualsSignsAndLineBreaks) {
    // The equals sign divides name from values in an entry, so one inside a name would break the
    // split; it and both line breaks each become a blank.
    gazSave(gaz, "g", "a=b\nc\rd", 1, 2, 0);
    const TgazEntry e = gazEntry((*gaz.getgaz(0))[0]);
    EXPECT_EQ(e.name, "a b c d");
    EXPECT_EQ(e.x, "1.00");
    EXPECT_EQ(e.scale, "10000");  // a scale of 0 reads 10000
}

TEST_F(GazStateTest, RowSuffixes) {
    EXPECT_EQ(gazScaleSuffix("home=1.00,2.00,0"), "  (1:10000)");
    EXPECT_EQ(gazScaleSuffix("home=1.00,2.00"), "  (1:10000)");
    // Coordinates are rounded to whole units, not cut: 530000.49 gives 530000 and 179999.50 gives
    // 180000.
    EXPECT_EQ(gazPlaceSuffix("home=530000.49,179999.50,2500"), "  (x=530000 y=180000   1:2500)");
}

TEST_F(GazStateTest, TheLastUsedGroupIsChosenAndNewNamesMustDiffer) {
    gaz.addGazetteer("First");
    gaz.addGazetteer("Second");
    EXPECT_EQ(gazChosenGroup(gaz), 0);
    gaz.lastGaz = "SECOND";
    EXPECT_EQ(gazChosenGroup(gaz), 1);
    EXPECT_FALSE(gazNewNameAllowed(gaz, "second"));
    EXPECT_FALSE(gazNewNameAllowed(gaz, ""));
    EXPECT_TRUE(gazNewNameAllowed(gaz, "Third"));
    // A store with no gazetteers still offers one name, the default.
    Tgaz empty;
    EXPECT_EQ(gazGroupNames(empty), (std::vector<std::string>{Tgaz::defaultName()}));
}

TEST_F(GazStateTest, TheFilterKeepsPositionsAndSortingOrdersByName) {
    gazSave(gaz, "g", "mill", 1, 1, 1);
    gazSave(gaz, "g", "Abbey", 2, 2, 2);
    gazSave(gaz, "g", "Old mill", 3, 3, 3);
    // The filter finds text anywhere in a name and minds case, unlike gazEntryIndex below, which
    // finds "mill" from "MILL".
    EXPECT_EQ(gazFiltered(*gaz.getgaz(0), "mill"), (std::vector<int>{0, 2}));
    EXPECT_EQ(gazFiltered(*gaz.getgaz(0), "Mill"), (std::vector<int>{}));
    gazSortGroup(gaz, 0);
    EXPECT_EQ(gazEntry((*gaz.getgaz(0))[0]).name, "Abbey");
    EXPECT_EQ(gazEntry((*gaz.getgaz(0))[2]).name, "Old mill");
    EXPECT_EQ(gazEntryIndex(*gaz.getgaz(0), "MILL"), 1);
}

}  // namespace
