// The live-layer pages' preferences, restore caption and actions list.
#include "manager/p_liveRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds TlivePageRules with ready-made lists and menu trees and compares the plain results,
// without a form or a project. The helper here turns its arguments into a preference list, one
// "name=value" line each in the order given; an empty call stands for a project that has set
// nothing.
TStringList prefs(std::initializer_list<const char*> lines) {
    TStringList l;
    for (const char* s : lines) l.add(s);
    return l;
}

TEST(LiveRules, TheIslandChoiceTakesDiscardFirst) {
    struct Case {
        TStringList prefer;
        int choice;
    };
    // With both lines at "yes" the discard line wins and gives 1. Only when it is "no" or absent
    // does the island line count, and it then gives 2.
    const Case cases[] = {
        {prefs({}), 0},
        {prefs({"Discard the contents of a new hole=yes", "Treat an island as a new polygon=yes"}), 1},
        {prefs({"Discard the contents of a new hole=no", "Treat an island as a new polygon=yes"}), 2},
        {prefs({"Treat an island as a new polygon=Yes"}), 0},  // only "yes" counts
    };
    for (const Case& c : cases) EXPECT_EQ(TlivePageRules::editPrefs(c.prefer).islandChoice, c.choice) << c.prefer.text();
}

TEST(LiveRules, MissingPreferencesTakeTheirDefaults) {
    const TliveEditPrefs d = TlivePageRules::editPrefs(prefs({}));
    EXPECT_TRUE(d.withSounds);
    EXPECT_TRUE(d.withBlueDots);
    EXPECT_FALSE(d.showVertices);
    // Each value here is the opposite of its default, so a preference that was not read would show
    // up.
    const TliveEditPrefs set =
        TlivePageRules::editPrefs(prefs({"Make sounds on cut, snap, and delete=no", "Highlight vertices=yes",
                                     "Highlight objects with blue dots=no"}));
    EXPECT_FALSE(set.withSounds);
    EXPECT_FALSE(set.withBlueDots);
    EXPECT_TRUE(set.showVertices);
}

TEST(LiveRules, TheRestoreCaptionCountsTheBackUps) {
    // A count of 0 leaves the caption as it is, without a "(0)".
    EXPECT_EQ(TlivePageRules::restoreCaption("Restore back-up", 0), "Restore back-up");
    EXPECT_EQ(TlivePageRules::restoreCaption("Restore back-up", 2), "Restore back-up (2)");
}

TEST(LiveRules, ActionsListEveryLeafUnderItsImmediateParent) {
    auto item = [](const char* caption, int code, std::vector<TutilityItem> items = {}) {
        TutilityItem i;
        i.caption = caption;
        i.code = code;
        i.items = std::move(items);
        return i;
    };
    // The six items give three lines: the one with no caption and the two that hold items of their
    // own are left out. Each remaining line keeps its item's code as its object.
    const std::vector<TutilityItem> tree{
        item("Select all", 1001),
        item("", -1),
        item("Export", 9998, {item("Shapefile", 51), item("More", 9999, {item("GPX", 55)})}),
    };
    TStringList list;
    TlivePageRules::leaves(tree, list);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list[0], "Select all");
    EXPECT_EQ(list.object(0), 1001);
    EXPECT_EQ(list[1], "Export: Shapefile");
    EXPECT_EQ(list[2], "More: GPX") << "only the immediate parent's caption";
    EXPECT_EQ(list.object(2), 55);
}

}  // namespace
