// The calibration page headless through real events: a drawing loaded with its control
// points drawn, point B dragged with the mouse and typed, "Shift right by" moving the
// layer at once, the unit options of 102, and the page opened on the live layer saving
// back to it and closing.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_forms.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_File.h"
#include "foundation/i_base_units.h"
#include "platform/application.h"
#include "platform/event_hooks.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecCalib.h"
#include "vector_tools/p_vecLive.h"

namespace {

// Runs the page against a real project and map, whose live layer the save-back test edits. The
// source is one line from (0, 0) to (1000, 200), so expected positions can be worked out by hand.
class VecCalibTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        // The tests rely on typed numbers being drawing units: "5" must shift by exactly 5.
        units->LinearUnits = 0;
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        connectVecAct(*map);
        vecActor().showDone = [this] { ++dones; };
        TgobArray g;
        add(g, 2, {{0, 0}, {1000, 200}}, 10001, "road");
        source = drawing("source.dra", g);
    }
    void TearDown() override {
        // Events still queued by a closed page run while the map exists. The map is then
        // disconnected before it is freed, and freed before the project it was built on.
        plat::Application::processEvents(20);
        disconnectVecAct();
        delete recent;
        // Cleared so that the next test does not meet a dangling pointer.
        recent = nullptr;
        map.reset();
        project.reset();
        VecActTest::TearDown();
    }
    // The tests never delete the page: closing its dialog ends it, and the reference must not be
    // used after that.
    TvecCalib& open(int code) {
        auto* page = new TvecCalib(code);
        page->display();
        return *page;
    }
    // Text typed into a field of the page: its change handed to the page.
    static void type(TvecCalib& page, Tedit* edit, const std::string& text) {
        edit->settext(text);
        page.doClick(edit);
    }
    // Stands in for the file dialog, for opening and saving alike: the name is set first because
    // the result handler reads it.
    static void choose(TopenFileButton& button, const std::string& file) {
        button.files.fname = file;
        button.onResult(&button);
    }
    // The first object's vertex of the drawing.
    static xyrec vertexOf(const std::string& file, int index) {
        TgobArray g;
        // EXPECT rather than ASSERT, which cannot be used in a function returning a value. An
        // unreadable or empty drawing yields a zero point, so the caller's comparison fails too.
        EXPECT_TRUE(readDra(g, file));
        return g.getcount() > 0 ? g.getItem(0)->xy[0][static_cast<std::size_t>(index)] : xyrec{};
    }
    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    std::string source;
    int dones = 0;
};

TEST_F(VecCalibTest, PointBDraggedAndTypedScalesAndTurnsTheCopyAboutA) {
    TvecCalib& page = open(101);
    EXPECT_FALSE(page.saveBut->enabled());
    choose(*page.chooseBut, source);
    ASSERT_TRUE(page.state.loaded());
    EXPECT_TRUE(page.saveBut->enabled());
    // B starts at three quarters of the width and half the height, here (750, 100).
    EXPECT_DOUBLE_EQ(page.state.pt[1].sx, 750);
    // B pressed at its marker and dragged onto the line's end.
    int bx, by, ex, ey;
    page.pixelOf(750, 100, bx, by);
    page.pixelOf(1000, 200, ex, ey);
    // The move comes before the press so that the page has B under the pointer, as over = 1
    // confirms.
    plat::sendMouseMove(page, bx, by);
    EXPECT_EQ(page.over, 1);
    plat::sendMouseButton(page, plat::MouseButton::Left, true, bx, by);
    plat::sendMouseMove(page, ex, ey);
    plat::sendMouseButton(page, plat::MouseButton::Left, false, ex, ey);
    EXPECT_EQ(page.state.hitindex, 1);
    // A pixel covers x2 / width drawing units, so the drop may be off by two pixels: 2.5 units on
    // a page 800 wide.
    EXPECT_NEAR(page.state.pt[1].sx, 1000, 2 * page.state.layer()->x2 / page.width());
    // With B's source exactly on the line's end, that vertex must land on the typed target, which
    // allows the tight 1e-6 check below.
    page.state.pt[1].sx = 1000;  // the pixel's rounding off
    page.state.pt[1].sy = 200;
    // The fields edit the target of the point last hit, so these two calls depend on the drag
    // having left B chosen.
    type(page, page.xField, "250");
    type(page, page.yField, "300");
    EXPECT_DOUBLE_EQ(page.state.pt[1].tx, 250);
    EXPECT_DOUBLE_EQ(page.state.pt[1].ty, 300);
    choose(*page.saveBut, path("calibrated.dra"));
    EXPECT_TRUE(page.stored);
    EXPECT_EQ(dones, 1);
    EXPECT_NEAR(vertexOf(path("calibrated.dra"), 1).x, 250, 1e-6);
    EXPECT_NEAR(vertexOf(path("calibrated.dra"), 1).y, 300, 1e-6);
    page.dlg->close();
}

TEST_F(VecCalibTest, ShiftRightMovesTheLayerAtOnceAndASaveAddsNoMore) {
    TvecCalib& page = open(105);
    choose(*page.chooseBut, source);
    ASSERT_TRUE(page.dxBut->enabled());
    // The point shown starts in the middle of the layer, at x = 500.
    EXPECT_EQ(page.xField->gettext(), units->LinearDim(500, 3));
    page.dxEdit->settext("5");
    page.doClick(page.dxBut);
    EXPECT_DOUBLE_EQ(page.state.layer()->getItem(0)->xy[0][0].x, 5);
    EXPECT_EQ(page.xField->gettext(), "505");
    choose(*page.saveBut, path("shifted.dra"));
    // The vertices at 0 and 1000 are saved as 5 and 1005; 10 and 1010 would mean the save had
    // applied the shift a second time.
    EXPECT_DOUBLE_EQ(vertexOf(path("shifted.dra"), 0).x, 5);
    EXPECT_DOUBLE_EQ(vertexOf(path("shifted.dra"), 1).x, 1005);
    page.dlg->close();
}

TEST_F(VecCalibTest, TheUnitOptionsActAsRadioButtonsAndOnlyCustomTakesAValue) {
    TvecCalib& page = open(102);
    choose(*page.chooseBut, source);
    ASSERT_EQ(page.optBox.size(), 7u);
    // Box 6 is the custom factor and starts ticked, so its value field is open.
    EXPECT_TRUE(page.optBox[6]->checked());
    EXPECT_TRUE(page.vEdit->getenabled());
    page.doClick(page.optBox[3]);
    EXPECT_EQ(page.state.opt, 3);
    EXPECT_FALSE(page.optBox[6]->checked());
    EXPECT_FALSE(page.vEdit->getenabled());
    choose(*page.saveBut, path("feet.dra"));
    // Option 3 multiplies by 0.3048, taking x = 1000 to 304.8.
    EXPECT_NEAR(vertexOf(path("feet.dra"), 1).x, 304.8, 1e-6);
    page.dlg->close();
}

TEST_F(VecCalibTest, OpenedOnTheLiveLayerItSavesBackAndCloses) {
    Tlivelayer& live = *map->liveLayer;
    add(live, 1, {{10, 10}});
    // Set before the page is made, which then takes the live layer by itself: no file is chosen in
    // this test.
    useLive = true;
    TvecCalib& page = open(105);
    plat::Application::processEvents(250);
    ASSERT_NE(page.saveLiveBut, nullptr);
    EXPECT_FALSE(page.chooseBut->visible());
    ASSERT_TRUE(page.state.loaded());
    type(page, page.xField, "20");
    // Kept beforehand because saving closes the page, and page.dlg must not be read afterwards.
    TqvDialogue* host = page.dlg;
    page.doClick(page.saveLiveBut);
    EXPECT_FALSE(host->visible());
    // Still one object: the moved point replaces the old one, its x going from 10 to the typed 20.
    ASSERT_EQ(live.getcount(), 1);
    EXPECT_DOUBLE_EQ(live.getItem(0)->xy[0][0].x, 20);
}

TEST_F(VecCalibTest, TheTransformCodesOpenThePage) {
    registerVecCalibDialog();
    for (const int code : {101, 102, 103, 104, 105}) EXPECT_TRUE(vecActionOpens(code)) << code;
    // The registration outlasts the test, so it is taken back for those that follow.
    registerVecDialog("TvecCalib", nullptr);
}

}  // namespace
