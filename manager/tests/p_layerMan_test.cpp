// The layer list through clicks: rows and buttons of a new project, layers added, moved,
// removed and copied to the live layer, and the row kept over refills.
#include "manager/p_layerMan.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "manager/p_layerSetUp.h"
#include "manager/p_livePages.h"
#include "manager/tests/manager_fixture.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"

namespace {

class LayerListTest : public ManagerTest {
protected:
    struct Enabled {
        bool remove, up, down, copy;
    };
    Enabled enabled() const {
        return {list().delBut->enabled(), list().upBut->enabled(), list().downBut->enabled(), list().copyBut->enabled()};
    }
    // Three one-file layers a (bottom), b, c (top).
    void threeLayers() {
        for (const char* name : {"a", "b", "c"}) list().addLayer(drawing(std::string(name) + ".dra"));
    }
};

TEST_F(LayerListTest, ANewProjectListsOnlyTheLiveLayerWithTheButtonsDisabled) {
    EXPECT_EQ(rows(), std::vector<std::string>{"Live layer"});
    const Enabled e = enabled();
    EXPECT_FALSE(e.remove || e.up || e.down || e.copy);
    EXPECT_TRUE(list().livepage->visible());
    EXPECT_FALSE(list().layerSetup->visible());
}

TEST_F(LayerListTest, ThreeFilesChosenAtOnceMakeOneLayerAndTheFirstIsRecent) {
    const std::string a = drawing("a.dra"), b = drawing("b.dra", {{20, 0}}), c = drawing("c.dra", {{40, 0}});
    int updates = 0;
    form->onLayersUpdate = [&](TObject* s) { updates += s == &list() ? 1 : 100; };
    list().addLayer(root.string() + "/|a.dra|b.dra|c.dra");
    ASSERT_EQ(map->getcount(), 1);
    EXPECT_EQ(map->getitem(0)->getcount(), 3);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Live layer", "a"}));
    EXPECT_EQ(list().row(), 1) << "the new layer selected";
    EXPECT_TRUE(list().layerSetup->visible());
    EXPECT_EQ(updates, 1);
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->recentfiles("layers")[0], a);
}

TEST_F(LayerListTest, UpOnTheTopAndDownOnTheLastAreDisabled) {
    threeLayers();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Live layer", "c", "b", "a"}));
    clickRow(*list().listBox, 1);
    Enabled e = enabled();
    EXPECT_TRUE(e.remove && e.down && e.copy);
    EXPECT_FALSE(e.up);
    clickRow(*list().listBox, 3);
    e = enabled();
    EXPECT_TRUE(e.up);
    EXPECT_FALSE(e.down);
    int nullUpdates = 0;
    form->onLayersUpdate = [&](TObject* s) { nullUpdates += s == nullptr; };
    press(*list().upBut);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Live layer", "c", "a", "b"}));
    EXPECT_EQ(list().row(), 2) << "the moved layer stays selected";
    EXPECT_EQ(map->getitem(1)->name, "a");
    press(*list().downBut);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Live layer", "c", "b", "a"}));
    EXPECT_EQ(nullUpdates, 2);
}

TEST_F(LayerListTest, RemovingSelectsTheRowAboveAndAsksNothing) {
    threeLayers();
    clickRow(*list().listBox, 2);  // b
    press(*list().delBut);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Live layer", "c", "a"}));
    EXPECT_EQ(list().row(), 1);
    EXPECT_EQ(map->getcount(), 2);
}

TEST_F(LayerListTest, OfTwoLayersOfOneNameTheFirstIsSelectedAfterARefill) {
    list().addLayer(drawing("same.dra"));
    list().addLayer(drawing("other.dra"));
    map->getitem(1)->name = "same";
    list().update();
    clickRow(*list().listBox, 2);
    list().update();
    EXPECT_EQ(list().row(), 1);
}

TEST_F(LayerListTest, CopyingAOneFileLayerIntoAnEmptyLiveLayerMovesItsStyleLink) {
    list().addLayer(drawing("a.dra", {{0, 0}, {20, 0}}));
    TstyleLink* link = map->getitem(0)->styleLink.get();
    clickRow(*list().listBox, 1);
    press(*list().copyBut);
    EXPECT_EQ(map->getcount(), 0);
    EXPECT_EQ(map->liveLayer->getcount(), 2);
    EXPECT_EQ(map->liveLayer->styleLink.get(), link);
    EXPECT_EQ(rows(), std::vector<std::string>{"Live layer"});
    EXPECT_EQ(list().row(), 0) << "the live layer gained its objects";

    list().addLayer(drawing("b.dra"));
    TstyleLink* own = map->liveLayer->styleLink.get();
    clickRow(*list().listBox, 1);
    press(*list().copyBut);
    EXPECT_EQ(map->liveLayer->getcount(), 3);
    EXPECT_EQ(map->liveLayer->styleLink.get(), own) << "a live layer with objects keeps its own";
}

TEST_F(LayerListTest, AFirstLayerIsZoomedToAndOnlyABigOneIsCapped) {
    const double was = maxScale;
    maxScale = 50000;
    list().addLayer(drawing("small.dra", {{0, 0}, {100000, 100000}}));
    EXPECT_GT(map->view->scale(), 50000) << "a small layer is not capped";
    maxScale = was;
}

}  // namespace
