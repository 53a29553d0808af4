/*
 * Checks the rules that decide what the menus hold, as plain functions from names, flags and lists
 * to entries, with no menu or window built. Recent files, hints, save choices, tutorials, marker
 * order and the view for a chosen box are compared with small fixed inputs. The tests keep no
 * state between them and share only a helper that flattens entries to text.
 */
#include "app/m_menuRules.h"

#include <gtest/gtest.h>

namespace {

// Joins caption and hint with a space, and adds no space for an empty hint, so one string per
// entry checks both.
std::vector<std::string> captions(const std::vector<TmenuEntry>& entries) {
    std::vector<std::string> c;
    for (const TmenuEntry& e : entries) c.push_back(e.caption + (e.hint.empty() ? "" : " " + e.hint));
    return c;
}

TEST(MenuRulesTest, WithoutRecentFilesAParentStaysAsItWasEnabledByItsRule) {
    struct Case {
        const char* parent;
        bool pageTab, enabled;
    } cases[] = {{"Open project", false, true},         {"Add layer", false, true},
                 {"Import map layers", false, true},    {"Load file into live layer", false, true},
                 {"Import page template", false, false}, {"Import page template", true, true},
                 {"Save live layer", false, false}};
    for (const Case& c : cases) {
        // With no files rebuild stays false and the enabled flag alone carries the answer; of
        // these parents the page template is tried on both tabs, since its answer depends on the
        // tab.
        const TrecentMenu m = recentMenu(c.parent, {}, c.pageTab, "dra");
        EXPECT_EQ(m.enabled, c.enabled) << c.parent << " " << c.pageTab;
        EXPECT_FALSE(m.rebuild) << c.parent;
        EXPECT_TRUE(m.entries.empty());
    }
}

TEST(MenuRulesTest, OneRecentProjectMakesASubMenuOfBrowseASeparatorAndTheProject) {
    const TrecentMenu m = recentMenu("Open project", {"/maps/a.geo"}, false, "");
    EXPECT_TRUE(m.enabled);
    EXPECT_TRUE(m.rebuild);
    ASSERT_EQ(m.entries.size(), 3u);
    EXPECT_TRUE(m.entries[0].browse);
    EXPECT_EQ(captions(m.entries), (std::vector<std::string>{"Browse (geo)", "-", "/maps/a.geo"}));
    EXPECT_TRUE(m.entries[1].separator);
}

TEST(MenuRulesTest, BrowseHintsByParent) {
    EXPECT_EQ(browseHint("Add layer", "dra,shp,tif"), "(dra,shp,tif)");
    EXPECT_EQ(browseHint("Import page template", ""), "(geo,qvpage)");
    EXPECT_EQ(browseHint("Save live layer", ""), "(dra)");
    EXPECT_EQ(browseHint("Exit", ""), "");
}

// An ampersand is doubled for the menu and halved on the way back: a&&b becomes a&&&&b and returns
// as a&&b. Halving without the doubling would turn that name into another file's.
TEST(MenuRulesTest, FileNamesWithAmpersandsTabsAndInvalidTextComeBackAsTheyStand) {
    const std::vector<std::string> files = {"/maps/fish & chips.geo", "/maps/a&&b.geo", "/maps/tab\there.geo",
                                            "/maps/bad\xff\xfe.geo", "&"};
    for (const std::string& file : files) {
        const std::string entry = entryOfFile(file);
        EXPECT_EQ(fileOfEntry(entry), file);
        const TrecentMenu m = recentMenu("Add layer", {file}, false, "dra");
        EXPECT_EQ(fileOfEntry(m.entries.back().caption), file);
    }
    EXPECT_EQ(entryOfFile("a&b"), "a&&b");
}

TEST(MenuRulesTest, SaveViewChoicesByTab) {
    EXPECT_EQ(captions(saveViewChoices(true, true, {{"roads", 0}})),
              (std::vector<std::string>{"Save as bitmap bitmap", "Save as PDF file pdf"}));
    // a hidden layer 1 between them: each extract names its layer's own index in the map
    EXPECT_EQ(captions(saveViewChoices(false, true, {{"roads", 0}, {"rivers", 2}})),
              (std::vector<std::string>{"Save as bitmap 1", "Save as PDF file pdf 1", "Extract of live layer as DRA live",
                                        "Extract of \"roads\" as DRA layer 0", "Extract of \"rivers\" as DRA layer 2"}));
    EXPECT_EQ(saveViewChoices(false, false, {}).size(), 2u);
}

TEST(MenuRulesTest, TutorialsAreNamedByTheirFilesAndHintTheirPaths) {
    // Only the last extension goes, so b.x.pdf is named b.x.
    const std::vector<TmenuEntry> e = tutorialEntries({"/opt/q/tutorials/First steps.pdf", "/opt/q/tutorials/b.x.pdf"});
    EXPECT_EQ(captions(e), (std::vector<std::string>{"First steps /opt/q/tutorials/First steps.pdf",
                                                     "b.x /opt/q/tutorials/b.x.pdf"}));
}

TEST(MenuRulesTest, MarkersAreListedInTextOrder) {
    // The result holds indices into the given list: in text order 1, 10, 9 and Alpha stand at 3,
    // 1, 0 and 2.
    EXPECT_EQ(markersInTextOrder({"9", "10", "Alpha", "1"}), (std::vector<int>{3, 1, 0, 2}));
}

TEST(MenuRulesTest, AChosenBoxCentresTheViewAndZoomsWhenItHasSize) {
    const TboxView box = viewOfBox(0, 0, 1000, 500, 800, 600, true);
    EXPECT_DOUBLE_EQ(box.centrex, 500);
    EXPECT_DOUBLE_EQ(box.centrey, 250);
    EXPECT_TRUE(box.newMp);
    // The width needs 1000 / 800 = 1.25 units a pixel and the height 500 / 600 = 0.83; the larger,
    // times 1.2 for room around the box, gives 1.5.
    EXPECT_DOUBLE_EQ(box.mp, 1.5);
    const TboxView point = viewOfBox(40, 60, 40, 60, 800, 600, true);
    EXPECT_DOUBLE_EQ(point.centrex, 40);
    EXPECT_DOUBLE_EQ(point.centrey, 60);
    EXPECT_FALSE(point.newMp) << "a single point only recentres";
    EXPECT_FALSE(viewOfBox(0, 0, 1000, 500, 800, 600, false).newMp);
}

}  // namespace
