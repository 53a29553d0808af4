// The layer list through clicks: rows and buttons of a new project, layers added, moved,
// removed and copied to the live layer, and the row kept over refills.
#include "manager/p_layerMan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "controls/i_button.h"
#include "foundation/testing/report_recorder.h"
#include "manager/p_layerSetUp.h"
#include "manager/p_livePages.h"
#include "manager/tests/manager_fixture.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "platform/bitmap.h"
#include "raster/i_BitMan.h"
#include "vector/i_Dra_format.h"

namespace {

class LayerListTest : public ManagerTest {
protected:
    struct Enabled {
        bool remove, up, down, copy;
    };
    Enabled enabled() const {
        // The values fill the struct by position, so their order must stay that of its members:
        // remove, up, down, copy.
        return {list().delBut->enabled(), list().upBut->enabled(), list().downBut->enabled(), list().copyBut->enabled()};
    }
    // Three one-file layers a (bottom), b, c (top).
    void threeLayers() {
        // Each new layer goes on top, directly under the live layer's row, while the map counts
        // from the bottom. With three layers, row 1 is map item 2 and row 3 is item 0.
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

// A button update that fails is told with the step it reached; the rows stay listed.
TEST_F(LayerListTest, AFailedButtonUpdateIsToldWithItsStep) {
    list().addLayer(drawing("a.dra"));
    TreportRecorder recorder;
    // The handler is replaced only after the layer has been added, so the failure comes from the
    // click on a row. The exception must stay inside the list and reach the recorder as a single
    // report.
    list().onLayerSelect = [](TObject*) { throw std::runtime_error("the page beside the list failed"); };
    clickRow(*list().listBox, 0);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::warning, "TlayerMan updatbuttons 4"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Live layer", "a"}));
    EXPECT_TRUE(list().livepage->visible()) << "what came before the failure stays done";
}

TEST_F(LayerListTest, ThreeFilesChosenAtOnceMakeOneLayerAndTheFirstIsRecent) {
    const std::string a = drawing("a.dra"), b = drawing("b.dra", {{20, 0}}), c = drawing("c.dra", {{40, 0}});
    int updates = 0;
    // A call from the list counts 1 and a call from another sender counts 100, so a total of 1
    // proves both a single call and the right sender.
    form->onLayersUpdate = [&](TObject* s) { updates += s == &list() ? 1 : 100; };
    // Several files arrive as one string: the folder first, then the names, parted by "|". They
    // form one layer, which takes the name of the first file.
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
    // Moving a layer reports a null sender, unlike adding one, which passes the list. One move up
    // and one down make the 2 expected below.
    form->onLayersUpdate = [&](TObject* s) { nullUpdates += s == nullptr; };
    press(*list().upBut);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Live layer", "c", "a", "b"}));
    EXPECT_EQ(list().row(), 2) << "the moved layer stays selected";
    // Row 2 of three layers is map item 1, so the move has changed the map's order and not just
    // the list.
    EXPECT_EQ(map->getitem(1)->name, "a");
    press(*list().downBut);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Live layer", "c", "b", "a"}));
    EXPECT_EQ(nullUpdates, 2);
}

TEST_F(LayerListTest, RemovingSelectsTheRowAboveAndAsksNothing) {
    threeLayers();
    // Row 2 goes, so row 1 is selected. The count straight after the press shows that no question
    // had to be answered first.
    clickRow(*list().listBox, 2);  // b
    press(*list().delBut);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Live layer", "c", "a"}));
    EXPECT_EQ(list().row(), 1);
    EXPECT_EQ(map->getcount(), 2);
}

TEST_F(LayerListTest, OfTwoLayersOfOneNameTheFirstIsSelectedAfterARefill) {
    list().addLayer(drawing("same.dra"));
    list().addLayer(drawing("other.dra"));
    // The name is changed on the map itself, so the list shows it only after the update.
    map->getitem(1)->name = "same";
    list().update();
    clickRow(*list().listBox, 2);
    // A refill finds the selected row again by its name. With two layers named "same", the search
    // stops at row 1 although row 2 had been clicked.
    list().update();
    EXPECT_EQ(list().row(), 1);
}

TEST_F(LayerListTest, CopyingAOneFileLayerIntoAnEmptyLiveLayerMovesItsStyleLink) {
    list().addLayer(drawing("a.dra", {{0, 0}, {20, 0}}));
    // The link's address is noted before the copy, because the layer that owns it is removed.
    // Finding the same address in the live layer proves that the link was handed over and not
    // duplicated.
    TstyleLink* link = map->getitem(0)->styleLink.get();
    clickRow(*list().listBox, 1);
    press(*list().copyBut);
    EXPECT_EQ(map->getcount(), 0);
    EXPECT_EQ(map->liveLayer->getcount(), 2);
    EXPECT_EQ(map->liveLayer->styleLink.get(), link);
    EXPECT_EQ(rows(), std::vector<std::string>{"Live layer"});
    EXPECT_EQ(list().row(), 0) << "the live layer gained its objects";

    list().addLayer(drawing("b.dra"));
    // The live layer now holds two objects. The copy adds the third, and this time the style link
    // must not be replaced.
    TstyleLink* own = map->liveLayer->styleLink.get();
    clickRow(*list().listBox, 1);
    press(*list().copyBut);
    EXPECT_EQ(map->liveLayer->getcount(), 3);
    EXPECT_EQ(map->liveLayer->styleLink.get(), own) << "a live layer with objects keeps its own";
}

TEST_F(LayerListTest, AFirstVectorLayerBeyondTwentyMebibytesIsCappedAtMaxScale) {
    // The limit is a global shared with other tests, so its value is kept here and put back at the
    // end.
    const double was = maxScale;
    maxScale = 50000;
    struct Case {
        std::uint64_t bytes;
        bool capped;
    };
    // 20 * 1024 * 1024 is 20971520. A file of exactly that size is still zoomed freely, and one
    // byte more brings in the cap.
    for (const Case& c : {Case{20971520, false}, Case{20971521, true}}) {
        while (map->getcount() > 0) map->Delete(0);
        list().update();  // the list and the set-up follow layers removed elsewhere
        // Each case starts from the same small scale, so the scale checked later can only come
        // from adding the layer.
        map->view->setscale(1000);
        // Two squares 100000 apart need a scale above 100000 to fit the view. That is well past
        // the cap of 50000, so the two outcomes cannot be confused.
        const std::string f = drawing("big" + std::to_string(c.bytes) + ".dra", {{0, 0}, {100000, 100000}});
        // a record without content fills the file up to its size
        const std::uint64_t size = std::filesystem::file_size(f);
        dra::Theader header;
        header.kind = dra::kind::noContent;
        // The record starts where the drawing used to end, so its size is the wanted total less
        // the old length, with its own header counted in.
        header.size = static_cast<std::int32_t>(c.bytes - size);
        // The stream is a temporary and closes at the end of this statement, so the header is on
        // disk before the file is stretched. The added bytes are zeros inside that record.
        std::ofstream(f, std::ios::binary | std::ios::app) << header.bytes();
        std::filesystem::resize_file(f, c.bytes);
        list().addLayer(f);
        ASSERT_EQ(map->getcount(), 1);
        if (c.capped)
            EXPECT_DOUBLE_EQ(map->view->scale(), 50000) << c.bytes;
        else
            EXPECT_GT(map->view->scale(), 100000) << c.bytes;
    }
    maxScale = was;
}

TEST_F(LayerListTest, AFirstCalibratedImageGivesTheViewItsPixelSizeAndCentre) {
    plat::Bitmap bm;
    bm.setSize(40, 20);
    const std::string image = (root / "geo.bmp").string();
    // The image is saved with a centre of 1000, 2000 and a pixel size of 5, and the view must take
    // over these same figures once it is added.
    ASSERT_TRUE(sharedBitman().savetofile(bm, image, 1000.0, 2000.0, 5.0, 0.0));
    list().addLayer(image);
    ASSERT_EQ(map->getcount(), 1);
    EXPECT_NEAR(map->view->mp(), 5, 1e-9);
    EXPECT_NEAR(map->view->centrex, 1000, 1e-6);
    EXPECT_NEAR(map->view->centrey, 2000, 1e-6);
}

TEST_F(LayerListTest, AFirstImageWithoutCalibrationIsZoomedToItsExtent) {
    plat::Bitmap bm;
    bm.setSize(40, 20);
    const std::string image = (root / "plain.bmp").string();
    ASSERT_TRUE(sharedBitman().savetofile(bm, image));
    // The view is first moved far away, so a centre that matches the layer's middle can only come
    // from the zoom to its extent.
    map->view->centrex = map->view->centrey = 99999;
    list().addLayer(image);
    ASSERT_EQ(map->getcount(), 1);
    const Tlayer& lay = *map->getitem(0);
    EXPECT_NEAR(map->view->centrex, (lay.x1a + lay.x2a) / 2, 1e-6);
    EXPECT_NEAR(map->view->centrey, (lay.y1a + lay.y2a) / 2, 1e-6);
}

}  // namespace
