// The utilities manager's live actions over a real map: a drawing loaded and zoomed to with a
// margin, the blue dots toggled in both preference stores, and the live layer backed up
// before it is cleared.
#include <gtest/gtest.h>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "project/p_backup.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "vecact_fixture.h"
#include "vector_tools/p_utilitySite.h"

namespace {

class UtilitySiteTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        store = std::make_unique<TQVini>(path("Quorvale4.ini"));
        prefs = std::make_unique<Tpreferences>(*store);
        preferences = prefs.get();
        site = std::make_unique<TmapUtilitySite>(*map);
        man.site = site.get();
        man.desk.chooseFile = [this](const TfileChoice&, std::string& fname) {
            fname = answer;
            return !fname.empty();
        };
        project->onRedrawLiveLayer = [this](TObject*) { ++liveRedraws; };
    }
    void TearDown() override {
        man.site = nullptr;
        site.reset();
        preferences = nullptr;
        prefs.reset();
        store.reset();
        map.reset();
        project.reset();
        VecActTest::TearDown();
    }
    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TQVini> store;
    std::unique_ptr<Tpreferences> prefs;
    std::unique_ptr<TmapUtilitySite> site;
    TutilityMan man;
    std::string answer;
    int liveRedraws = 0;
};

TEST_F(UtilitySiteTest, ADrawingLoadedIntoTheLiveLayerIsZoomedToWithHalfItsSizeAround) {
    TgobArray box;
    add(box, 6, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
    answer = drawing("box.dra", box);
    map->view->box = {0, 0, 400, 300};
    man.LiveAction(1001, false);
    ASSERT_EQ(map->liveLayer->getcount(), 1);
    // The box -50..150 x -50..100 fills the view: its centre, and at least 1.2 times its
    // larger ratio (0.6 a pixel; the box alone would take 0.3) before the neat scale.
    EXPECT_DOUBLE_EQ(map->view->centrex, 50);
    EXPECT_DOUBLE_EQ(map->view->centrey, 25);
    EXPECT_GE(map->view->mp(), 0.6);
    EXPECT_LT(map->view->mp(), 0.9);
}

TEST_F(UtilitySiteTest, BlueDotsGoToTheProgramAndTheProjectAndClearingBacksUpFirst) {
    add(*map->liveLayer, 1, {{5, 5}});
    map->liveLayer->withBlueDots = true;
    const int copies = map->liveLayer->backUp->count();
    man.doLiveClick(1002);
    EXPECT_FALSE(map->liveLayer->withBlueDots);
    EXPECT_EQ(prefs->read("Highlight objects with blue dots", ""), "no");
    EXPECT_EQ(Tos::ReadS(&project->prefer, "Highlight objects with blue dots", ""), "no");
    man.doLiveClick(1000);  // nothing selected: "Delete live layer"
    EXPECT_EQ(map->liveLayer->getcount(), 0);
    EXPECT_EQ(map->liveLayer->backUp->count(), copies + 2);
    EXPECT_EQ(liveRedraws, 2);
    const std::vector<TutilityItem> menu = man.initLiveMenu(false, false);
    EXPECT_EQ(menu.size(), 3u);
}

}  // namespace
