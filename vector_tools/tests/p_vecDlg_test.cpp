// The frame's page headless through real events: opened on the live layer or its
// selection it loads it 100 ms after showing, with save-back in place of save; a file
// chosen loads into the preview's caption and box; save-back closes the dialogue.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_forms.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_File.h"
#include "platform/application.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "vecact_fixture.h"
#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecLive.h"

namespace {

// Sets up a project and map with two points in the live layer, one of them selected, as both ways
// of opening the page need them.
class VecDlgTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        // The actions are connected to this map once it exists and disconnected before it is
        // destroyed.
        connectVecAct(*map);
        vecActor().showDone = [this] { ++dones; };
        Tlivelayer& live = *map->liveLayer;
        add(live, 1, {{0, 0}}, 0, "old");
        // State 3 marks the object as selected, which the selection round loads by itself.
        add(live, 1, {{1000, 500}}, 0, "chosen").state = 3;
    }
    void TearDown() override {
        plat::Application::processEvents(20);  // the pages freed later
        disconnectVecAct();
        delete recent;  // made by the file buttons
        recent = nullptr;
        // The map was built on the project's pointer, so it goes first.
        map.reset();
        project.reset();
        VecActTest::TearDown();
    }
    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    int dones = 0;
};

TEST_F(VecDlgTest, OpenedOnTheLiveLayerItLoadsItAfterShowingAndSavesBack) {
    for (bool selection : {false, true}) {
        // Both flags are set before the page is created, as they decide which buttons it gets.
        useLive = true;
        useSelect = selection;
        auto* page = new TvecDlg();
        page->frame.caption = "Modify captions";
        page->display();
        EXPECT_FALSE(page->openBut->visible());
        EXPECT_FALSE(page->saveBut->visible());
        ASSERT_NE(page->saveLiveBut, nullptr);
        EXPECT_EQ(page->saveLiveBut->caption(), selection ? "Save back to selection" : "Save back to live layer");
        EXPECT_EQ(page->frame.g.getcount(), 0) << "nothing before the timer";
        // Longer than the 100 ms the page waits, so the timer has fired and the layer is loaded.
        plat::Application::processEvents(250);
        // The request is used up by the load, so the next page would not open on the live layer by
        // accident.
        EXPECT_FALSE(useLive);
        EXPECT_EQ(page->frame.fname, selection ? "live layer selection" : "live layer");
        ASSERT_EQ(page->frame.g.getcount(), 1);
        EXPECT_EQ(page->frame.g.getitem(0)->getcount(), selection ? 1 : 2);
        if (!selection) {
            // The view gets the same margin on both axes, 5 % of the longer side: 1000 * 0.05 =
            // 50, so x starts at -50 and y ends at 500 + 50 = 550.
            EXPECT_DOUBLE_EQ(page->frame.viewx1, -50);
            EXPECT_DOUBLE_EQ(page->frame.viewy2, 550);
        }
        // A small change for each object in turn, made to its pending coordinates, so that the
        // saved layer can be told from the loaded one.
        page->frame.onObject = [page](TObject*) { page->frame.pendingXY[0][0].x += 7; };
        // Taken before the click, because saving back closes the page and its members should not
        // be read afterwards.
        TqvDialogue* host = page->dlg;
        page->doClick(page->saveLiveBut);
        EXPECT_FALSE(host->visible());
        Tlivelayer& live = *map->liveLayer;
        // Still two objects: saving back replaces the loaded ones and does not append to them.
        ASSERT_EQ(live.getcount(), 2);
        // Looked up by caption, so the check does not depend on the order after the save.
        for (int i = 0; i < live.getcount(); ++i)
            if (live.getItem(i)->caption() == "chosen") {
                EXPECT_DOUBLE_EQ(live.getItem(i)->xy[0][0].x, 1007) << selection;
            }
        plat::Application::processEvents(20);
        // Restores the start for the next round: an object selected and both x values back at 0
        // and 1000.
        live.getItem(live.getcount() - 1)->state = 3;
        for (int i = 0; i < live.getcount(); ++i) live.getItem(i)->xy[0][0].x = live.getItem(i)->caption() == "old" ? 0 : 1000;
    }
}

TEST_F(VecDlgTest, AChosenFileLoadsAndTheResultIsSaved) {
    TgobArray g;
    add(g, 1, {{0, 0}}, 0, "a");
    add(g, 1, {{1000, 500}}, 0, "b");
    drawing("source.dra", g);
    auto* page = new TvecDlg();
    page->display();
    EXPECT_TRUE(page->openBut->visible());
    EXPECT_EQ(page->saveLiveBut, nullptr);
    EXPECT_FALSE(page->saveBut->enabled());
    // Fills in what the picker would return, so no file dialogue opens: the full path, then the
    // folder and the name separated by a bar, and a count of one.
    page->openBut->files.fname = path("source.dra");
    page->openBut->files.fmultiname = root.string() + "/|source.dra";
    page->openBut->files.fcount = 1;
    page->doClick(page->openBut);
    EXPECT_EQ(page->frame.fname, path("source.dra"));
    EXPECT_TRUE(page->saveBut->enabled());
    EXPECT_DOUBLE_EQ(page->frame.viewx2, 1050);
    page->saveBut->files.fname = "live append";
    page->doClick(page->saveBut);
    // The two objects from the file join the two already in the live layer.
    EXPECT_EQ(map->liveLayer->getcount(), 4);
    EXPECT_EQ(dones, 1);
    page->dlg->close();
}

}  // namespace
