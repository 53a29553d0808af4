// The live-layer pages through clicks: the live layer's table on the Data tab, back-ups made
// and restored, the live layer saved as a new layer, and the project's editing preferences.
#include "manager/p_livePages.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_tabs.h"
#include "data_ui/p_dataPanels.h"
#include "data_ui/p_dataStr.h"
#include "data_ui/p_layDataPage.h"
#include "data_ui/p_selectPages.h"
#include "data_ui/p_selectState.h"
#include "editing/e_rgnUI.h"
#include "foundation/testing/report_recorder.h"
#include "exchange/p_vecFile_picker.h"
#include "manager/tests/manager_fixture.h"
#include "project/p_backup.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "controls/i_listbox.h"
#include "manager/p_liveRules.h"
#include "settings_ui/p_liveOptForms.h"
#include "vector_tools/p_utility.h"

namespace {

// Exercises the live layer's pages on a project whose live layer is mostly filled directly through
// live(). Such a change does not pass through the pages, so a call such as livelayerchanged,
// updateButtons or doChanged, or showing a tab again, has to follow before they reflect it.
// Clicks, handlers and page methods then carry changes back to the live layer, the map or the
// project's own preferences. In saveLive the state of saveBox decides whether the objects move
// into a new layer or stay.
class LivePagesTest : public ManagerTest {
protected:
    TliveFilePage& file() const { return *list().livepage->fileP; }
    Tlivelayer& live() const { return *map->liveLayer; }
};

// The Data tab shows the live layer's objects as rows, rebuilt when the live layer changes;
// an edit there marks the map changed; "Select extract on map" selects the objects of the
// filtered rows and no others.
TEST_F(LivePagesTest, TheDataTabShowsTheLiveLayerAndSelectsItsFilteredRows) {
    for (const char* caption : {"a", "b", "c"}) live().getItem(live().add(1, Txyvalues{{0, 0}}))->setCaption(caption);
    int liveRedraws = 0;
    // Counts the redraws, so that the extract below can be held to a single one for the whole
    // selection, not one for each object.
    ownProject->onRedrawLiveLayer = [&](TObject*) { ++liveRedraws; };
    form->livelayerchanged();
    TlivePage& page = *list().livepage;
    TlayDataPage& data = *page.dataP;
    EXPECT_EQ(page.dataT->page(), static_cast<plat::Control*>(&data));
    clickTab(*page.tabs, page.dataT);
    ASSERT_NE(data.inPage->table()->ds, nullptr);
    TdataStr& ds = *data.inPage->table()->ds;
    ASSERT_EQ(ds.getrows(), 3);
    EXPECT_EQ(form->lastTab, data.inT) << "the window sized for the attribute table";
    // Lowered so that the check after the edit can see only the mark made by that edit.
    map->setChanged(false);
    ds.edit(2, 1, "changed");
    EXPECT_TRUE(map->fchanged);

    // State 3 is a selected object and 0 an unselected one. Item 0 starts out selected but its row
    // is about to be filtered away, so the extract has to deselect it as well as select item 2.
    live().getItem(0)->state = 3;
    TStringList lines;
    lines.add("= 'c'");
    ASSERT_TRUE(ds.applyFilters({{"caption", &lines}}));
    ASSERT_EQ(ds.getrows(), 1);
    ASSERT_TRUE(data.inPage->table()->onSelectExtract);
    data.inPage->table()->onSelectExtract(&data);
    EXPECT_EQ(live().getItem(0)->state, 0);
    EXPECT_EQ(live().getItem(1)->state, 0);
    EXPECT_EQ(live().getItem(2)->state, 3);
    EXPECT_EQ(liveRedraws, 1);

    live().getItem(live().add(1, Txyvalues{{5, 5}}))->setCaption("d");
    form->livelayerchanged();
    // The data set is fetched again here and not read through ds, because the rebuild may have
    // replaced the object that ds refers to.
    ASSERT_NE(data.inPage->table()->ds, nullptr);
    EXPECT_EQ(data.inPage->table()->ds->getrows(), 4) << "rebuilt for the changed live layer";
}

// The Select tab holds the selection page over the live layer: its summary and the Actions
// tab's caption follow the selection each time the tab is shown.
TEST_F(LivePagesTest, TheSelectTabSummarisesTheLiveLayersSelectionAndCaptionsTheActions) {
    for (const char* caption : {"a", "b", "c"}) live().getItem(live().add(1, Txyvalues{{0, 0}}))->setCaption(caption);
    form->livelayerchanged();
    TlivePage& page = *list().livepage;
    TselectPage2& select = *page.findP;
    EXPECT_EQ(page.findT->page(), static_cast<plat::Control*>(&select));
    EXPECT_EQ(select.livelayer(), &live());
    clickTab(*page.tabs, page.findT);
    EXPECT_FALSE(select.csvBut->enabled());
    const std::string none = page.tabs->getname(page.actT->index);
    live().getItem(0)->state = 3;
    live().getItem(2)->state = 3;
    // The states were set directly on the objects, which tells the page nothing. Leaving the tab
    // and coming back makes it count again, and two of the three objects are now selected.
    clickTab(*page.tabs, page.fileT);
    clickTab(*page.tabs, page.findT);
    EXPECT_TRUE(select.csvBut->enabled());
    EXPECT_EQ(page.tabs->getname(page.actT->index), actionsTabCaption(2));
    EXPECT_NE(page.tabs->getname(page.actT->index), none);
}

// The Options tab edits the project's own list, the global value its fallback, and lists
// the project's drawing layers to snap to, each tick the layer's flag.
TEST_F(LivePagesTest, TheOptionsTabSnapsToTheProjectsDrawingLayersAndWritesItsList) {
    list().addLayer(drawing("roads.dra"));
    list().addLayer(drawing("rivers.dra", {{20, 0}}));
    // Only the global list gets this value. The project's list has no such line yet, so the box
    // has to fall back on the global "yes".
    prefs->write("Highlight vertices", "yes");
    form->setBounds(0, 0, 640, 528);
    clickRow(*list().listBox, 0);
    TlivePage& page = *list().livepage;
    clickTab(*page.tabs, page.optT);
    TliveOptEditPage& options = *page.optP;
    ASSERT_TRUE(options.layerBox->visible());
    // This list runs in the order of the layer indexes, unlike the layer list: row 1 here is
    // rivers, map item 1, so the click must set that layer's flag and leave roads alone.
    ASSERT_EQ(options.layerBox->items(), (std::vector<std::string>{"roads", "rivers"}));
    EXPECT_FALSE(options.layerBox->selected(1));
    const plat::Rect r = plat::shownItemRect(*options.layerBox, 1);
    plat::userClick(*options.layerBox, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(map->getitem(1)->snapTo);
    EXPECT_FALSE(map->getitem(0)->snapTo);
    TcheckBox& vertices = *options.boxes[2];
    EXPECT_TRUE(vertices.checked()) << "the project's list lacks it: the global value";
    // The box was ticked by the fallback, so the click unticks it and writes "no" to the project's
    // list. From then on that line outweighs the global "yes".
    plat::userClick(vertices, 5, 5);
    EXPECT_EQ(Tos::ReadS(&ownProject->prefer, "Highlight vertices", ""), "no");
    EXPECT_TRUE(prefs->readB("Highlight vertices", false)) << "the global value stays";
    EXPECT_FALSE(live().showvertices) << "the live layer follows the project's list";
}

TEST_F(LivePagesTest, RestoreCountsTheBackUpsAndListsThemNewestFirst) {
    EXPECT_FALSE(file().restoreBut->enabled());
    EXPECT_EQ(file().restoreBut->caption(), "Restore back-up");
    live().append(drawing("a.dra"));
    // append does not go through the form, so the buttons are brought up to date by hand before
    // the back-up button is pressed.
    file().updateButtons();
    press(*file().backUpBut);
    live().append(drawing("b.dra", {{20, 0}}));
    press(*file().backUpBut);
    EXPECT_TRUE(file().restoreBut->enabled());
    EXPECT_EQ(file().restoreBut->caption(), "Restore back-up (2)");
    TStringList entries;
    file().backUpEntries(entries);
    ASSERT_EQ(entries.count(), 2);
    // Each entry's object is the back-up's own index, not its place in the list. The later
    // back-up, 1, stands first, and the number still leads to the right back-up when an entry is
    // chosen.
    EXPECT_EQ(entries.object(0), 1) << "newest first";
    EXPECT_EQ(entries.object(1), 0);
}

TEST_F(LivePagesTest, ARestoreKeepsTheProposedSaveName) {
    const std::string a = drawing("a.dra");
    live().load(a);
    ASSERT_EQ(live().lastFileLoaded, a);
    file().makeBackUp();
    live().clear();
    // The name is set again by hand, so that the checks below do not depend on what clear does to
    // it.
    live().lastFileLoaded = a;
    file().restoreBackUp(0);
    EXPECT_EQ(live().getcount(), 1);
    EXPECT_EQ(live().lastFileLoaded, a) << "not the back-up's name";
    // The save button proposes this name, so it must not be led to the back-up file either; a
    // later save would otherwise be offered that file.
    EXPECT_EQ(file().saveBut->defaultfile, a);
}

TEST_F(LivePagesTest, SavingAsANewLayerEmptiesTheLiveLayerIntoTheTopLayer) {
    live().append(drawing("a.dra", {{0, 0}, {20, 0}}));
    // Remembered to follow the style link through the save. The new layer must take over this very
    // object and the live layer must get another one, so that later style changes to one do not
    // reach the other.
    TstyleLink* link = live().styleLink.get();
    file().saveBox->setchecked(true);
    const std::string saved = (root / "saved.dra").string();
    ASSERT_TRUE(file().saveLive(saved));
    EXPECT_EQ(live().getcount(), 0);
    ASSERT_EQ(map->getcount(), 1);
    EXPECT_EQ(map->getitem(0)->fileNames[0], saved);
    EXPECT_EQ(map->getitem(0)->styleLink.get(), link);
    EXPECT_NE(live().styleLink.get(), nullptr);
    EXPECT_NE(live().styleLink.get(), link);
}

TEST_F(LivePagesTest, AFailedSaveLeavesTheLiveLayerAsItWas) {
    live().append(drawing("a.dra"));
    file().saveBox->setchecked(true);
    // The recorder has to exist before the save to catch the report that the failure makes.
    TreportRecorder reports;
    EXPECT_FALSE(file().saveLive((root / "no such folder" / "x.dra").string()));
    EXPECT_FALSE(reports.reports.empty()) << "the failure is reported";
    // The live layer may be emptied, and the new layer added, only after the file has been
    // written; in the other order a failed write would lose the objects.
    EXPECT_EQ(live().getcount(), 1);
    EXPECT_EQ(map->getcount(), 0);
}

TEST_F(LivePagesTest, UntickedTheLiveLayerStaysAfterItsSave) {
    live().append(drawing("a.dra"));
    file().saveBox->setchecked(false);
    ASSERT_TRUE(file().saveLive((root / "kept.dra").string()));
    EXPECT_EQ(live().getcount(), 1);
    EXPECT_EQ(map->getcount(), 0);
}

TEST_F(LivePagesTest, DiscardingTheContentsOfANewHoleGivesIslandChoiceOne) {
    TrgnUI ui;
    form->ui = &ui;
    // Both hole preferences are "yes", and discarding takes precedence, hence choice 1. The list
    // has no line about sounds, so withSounds comes from its default.
    ownProject->prefer.add("Discard the contents of a new hole=yes");
    ownProject->prefer.add("Treat an island as a new polygon=yes");
    ownProject->prefer.add("Highlight vertices=yes");
    list().livepage->doChanged();
    EXPECT_EQ(ui.islandChoice, 1);
    EXPECT_TRUE(ui.withSounds);
    EXPECT_TRUE(live().showvertices);
    // The form holds only a pointer to ui, a local of this test, and must let go of it before it
    // is destroyed.
    form->ui = nullptr;
}

TEST_F(LivePagesTest, TheActionsListFollowsTheLiveLayersMenu) {
    TutilityMan utilities;
    TliveActPage& actions = *list().livepage->actP;
    actions.utilities = &utilities;
    actions.updateButtons();
    TStringList want;
    // The expected lines are made from the utilities' own menu, so the test holds whatever actions
    // that menu offers.
    TlivePageRules::leaves(utilities.initLiveMenu(false, false), want);
    ASSERT_GT(want.count(), 0);
    ASSERT_EQ(actions.listBox->count(), want.count());
    for (int i = 0; i < want.count(); ++i) {
        EXPECT_EQ(actions.listBox->item(i), want[i]);
        // codes runs parallel to the rows of the list box. If the two got out of step, a row would
        // stand for another row's action.
        EXPECT_EQ(actions.codes[static_cast<std::size_t>(i)], want.object(i));
    }
    live().append(drawing("a.dra"));
    list().livepage->livelayerChanged();
    // Emptied so that lines from the first menu cannot enter the count. The first argument is now
    // true, as the live layer holds an object.
    want.clear();
    TlivePageRules::leaves(utilities.initLiveMenu(true, false), want);
    EXPECT_EQ(actions.listBox->count(), want.count()) << "rebuilt when the live layer changes";
    actions.utilities = nullptr;
}

}  // namespace
