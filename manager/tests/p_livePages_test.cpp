// The live-layer pages through clicks: back-ups made and restored, the live layer saved as a
// new layer, and the project's editing preferences.
#include "manager/p_livePages.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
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
#include "vector_tools/p_utility.h"

namespace {

class LivePagesTest : public ManagerTest {
protected:
    TliveFilePage& file() const { return *list().livepage->fileP; }
    Tlivelayer& live() const { return *map->liveLayer; }
};

TEST_F(LivePagesTest, RestoreCountsTheBackUpsAndListsThemNewestFirst) {
    EXPECT_FALSE(file().restoreBut->enabled());
    EXPECT_EQ(file().restoreBut->caption(), "Restore back-up");
    live().append(drawing("a.dra"));
    file().updateButtons();
    press(*file().backUpBut);
    live().append(drawing("b.dra", {{20, 0}}));
    press(*file().backUpBut);
    EXPECT_TRUE(file().restoreBut->enabled());
    EXPECT_EQ(file().restoreBut->caption(), "Restore back-up (2)");
    TStringList entries;
    file().backUpEntries(entries);
    ASSERT_EQ(entries.count(), 2);
    EXPECT_EQ(entries.object(0), 1) << "newest first";
    EXPECT_EQ(entries.object(1), 0);
}

TEST_F(LivePagesTest, ARestoreKeepsTheProposedSaveName) {
    const std::string a = drawing("a.dra");
    live().load(a);
    ASSERT_EQ(live().lastFileLoaded, a);
    file().makeBackUp();
    live().clear();
    live().lastFileLoaded = a;
    file().restoreBackUp(0);
    EXPECT_EQ(live().getcount(), 1);
    EXPECT_EQ(live().lastFileLoaded, a) << "not the back-up's name";
    EXPECT_EQ(file().saveBut->defaultfile, a);
}

TEST_F(LivePagesTest, SavingAsANewLayerEmptiesTheLiveLayerIntoTheTopLayer) {
    live().append(drawing("a.dra", {{0, 0}, {20, 0}}));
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
    TreportRecorder reports;
    EXPECT_FALSE(file().saveLive((root / "no such folder" / "x.dra").string()));
    EXPECT_FALSE(reports.reports.empty()) << "the failure is reported";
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
    ownProject->prefer.add("Discard the contents of a new hole=yes");
    ownProject->prefer.add("Treat an island as a new polygon=yes");
    ownProject->prefer.add("Highlight vertices=yes");
    list().livepage->doChanged();
    EXPECT_EQ(ui.islandChoice, 1);
    EXPECT_TRUE(ui.withSounds);
    EXPECT_TRUE(live().showvertices);
    form->ui = nullptr;
}

TEST_F(LivePagesTest, TheActionsListFollowsTheLiveLayersMenu) {
    TutilityMan utilities;
    TliveActPage& actions = *list().livepage->actP;
    actions.utilities = &utilities;
    actions.updateButtons();
    TStringList want;
    TliveRules::leaves(utilities.initLiveMenu(false, false), want);
    ASSERT_GT(want.count(), 0);
    ASSERT_EQ(actions.listBox->count(), want.count());
    for (int i = 0; i < want.count(); ++i) {
        EXPECT_EQ(actions.listBox->item(i), want[i]);
        EXPECT_EQ(actions.codes[static_cast<std::size_t>(i)], want.object(i));
    }
    live().append(drawing("a.dra"));
    list().livepage->livelayerChanged();
    want.clear();
    TliveRules::leaves(utilities.initLiveMenu(true, false), want);
    EXPECT_EQ(actions.listBox->count(), want.count()) << "rebuilt when the live layer changes";
    actions.utilities = nullptr;
}

}  // namespace
