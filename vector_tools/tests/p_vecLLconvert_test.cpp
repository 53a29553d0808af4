// The "Convert projection" page headless: a latitude-longitude drawing into the British grid
// saved as a drawing with its new system and into the live layer; an image re-projected to
// latitude and longitude and read back by gdalinfo; a grid previewed after its conversion;
// and code 5002 opening once the page is registered.
#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/i_File.h"
#include "controls/i_button.h"
#include "controls/i_preview.h"
#include "exchange/p_vecFile_picker.h"
#include "geometry/i_LL_ostn.h"
#include "platform/application.h"
#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "raster/i_BitMan.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"
#include "raster/p_LatLong_panel.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecLLconvert.h"

namespace {

// Each test works on a page of its own, already displayed. Buttons are pressed by calling their
// handlers directly, so every expectation sees the state the handler left behind.
class LLconvertPageTest : public VecActTest {
protected:
    // The base fixture comes first because vecActor() and the site belong to it. The shift tables
    // are replaced before the page is created, so that no conversion made by the page can use the
    // earlier object.
    void SetUp() override {
        VecActTest::SetUp();
        vecActor().showDone = [this] { ++dones; };
        // ostn is a global pointer, so the old object is deleted before its replacement takes its
        // place. The new one looks for its files in the test data directory.
        delete ostn;  // the British grid's shifts from the program's data
        ostn = new Tostn02();
        ostn->dir = plat::testing::dataDir();
        page = new TvecLLconvert();
        page->display();
    }
    void TearDown() override {
        // The dialog is closed only if the page still has one. Events then run for a moment so
        // that whatever the closing queued is handled while the base fixture is still up.
        if (page->dlg) page->dlg->close();
        plat::Application::processEvents(20);
        delete recent;
        // The global is cleared after the delete, otherwise the next test would start with a
        // dangling pointer.
        recent = nullptr;
        VecActTest::TearDown();
    }
    // Chooses the target system the way a user would: the numeric code is turned into the system's
    // parameters, these are put into the target's field, and the click handler is told that the
    // field changed.
    void target(int code) {
        TlatLong system;
        system.setcode(code);
        page->tpP.assign(system.getP());
        page->doClick(page->tpL);
    }
    // Stands in for the file picker: the name is set as if it had been chosen and the result
    // handler is called. The name "live" leads to the live layer instead of a file.
    void saveAs(const std::string& name) {
        page->saveBut->files.fname = name;
        page->saveBut->onResult(page->saveBut);
    }

    TvecLLconvert* page = nullptr;
    // Counts the calls of showDone, which the tests expect once for each completed save.
    int dones = 0;
};

}  // namespace

TEST_F(LLconvertPageTest, ADrawingGoesToTheBritishGridIntoAFileAndTheLiveLayer) {
    // With no file open there is nothing to convert or save, so all three controls start disabled.
    EXPECT_FALSE(page->spL->enabled());
    EXPECT_FALSE(page->refreshBut->enabled());
    EXPECT_FALSE(page->saveBut->enabled());
    TgobArray g;
    // A single line near 1.5 W 52.5 N. No target is chosen in this test, so the conversion uses
    // the one the page starts with, and the eastings and northings below show it to be the British
    // grid.
    add(g, 2, {{-1.5, 52.5}, {-1.4, 52.6}}, 3, "road");
    ASSERT_TRUE(page->openFile(drawing("ll.dra", g)));
    EXPECT_TRUE(page->spL->enabled());
    EXPECT_EQ(page->state.sLL.projection(), 101);
    EXPECT_EQ(page->spP.projection, 101);  // shown in "Original projection"
    EXPECT_TRUE(page->refreshBut->enabled());
    // Saving becomes possible only after a refresh has converted the drawing. The refresh in turn
    // disables its own button, as nothing is left to update.
    EXPECT_FALSE(page->saveBut->enabled());
    page->refreshBut->onClick(page->refreshBut);
    EXPECT_FALSE(page->refreshBut->enabled());
    ASSERT_TRUE(page->saveBut->enabled());
    const xyrec first = page->frame.g.getitem(0)->getItem(0)->xy[0][0];
    EXPECT_NEAR(first.x, 434039.46, 5);  // cs2cs EPSG:4326 EPSG:27700
    EXPECT_NEAR(first.y, 289239.28, 5);
    saveAs(path("bng.dra"));
    TgobArray saved;
    ASSERT_TRUE(readDra(saved, path("bng.dra")));
    // The file must carry the definition of the target system, or the converted coordinates would
    // be read later as if they were still in the source system.
    EXPECT_EQ(saved.projectionDef, page->state.tLL.getdef());
    EXPECT_EQ(saved.getItem(0)->caption(), "road");
    saveAs("live");
    ASSERT_EQ(site.live.getcount(), 1);
    EXPECT_NEAR(site.live.getItem(0)->xy[0][0].x, first.x, 1e-6);
    EXPECT_EQ(dones, 2);
}

// gdalinfo reads the re-projected image back: its width and its place in longitude and
// latitude, against cs2cs's (400000, 300300) of the British grid: 52.6005 N 2.0014 W.
TEST_F(LLconvertPageTest, AnImageGoesToLatitudeAndLongitudeWithItsPlace) {
    if (plat::findExecutable("gdalinfo").empty()) GTEST_SKIP() << "no gdalinfo";
    plat::Bitmap image(40, 30);
    image.fill(0x00FF00);
    // The image is 30 rows of 10 units, so with its lower edge at 300000 its upper edge lies at
    // 300000 + 30 * 10 = 300300. That upper left corner is the one gdalinfo reports as the origin.
    ASSERT_TRUE(sharedBitman().savetofile(image, path("src.tif"), 400000.0, 300000.0, 10.0));
    ASSERT_TRUE(page->openFile(path("src.tif")));
    EXPECT_EQ(page->state.fClass, TllConvert::raster);
    // An image cannot be stored in the live layer, so the picker must not offer it.
    EXPECT_FALSE(page->saveBut->files.withlive);
    ASSERT_NE(page->image.target(), nullptr);  // the source passed through unchanged
    target(101);
    ASSERT_TRUE(page->refreshBut->enabled());
    page->refreshBut->onClick(page->refreshBut);
    page->preview->redraw();
    ASSERT_NE(page->image.target(), nullptr);
    saveAs(path("ll.tif"));
    EXPECT_EQ(dones, 1);
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker("gdalinfo", {path("ll.tif")}, output));
    // The comma ends the number, so a width of 400 would not match. The height is left out of the
    // check.
    EXPECT_NE(output.find("Size is 40,"), std::string::npos) << output;
    const std::size_t origin = output.find("Origin = (");
    ASSERT_NE(origin, std::string::npos) << output;
    double lon = 0, lat = 0;
    // Scanning starts at the text just found, so the literal prefix matches. If the numbers could
    // not be parsed, the zeros would remain and the longitude check would fail.
    std::sscanf(output.c_str() + origin, "Origin = (%lf,%lf)", &lon, &lat);
    EXPECT_NEAR(lon, -2.0014, 0.01) << output;
    EXPECT_NEAR(lat, 52.6005, 0.01) << output;
}

TEST_F(LLconvertPageTest, AGridIsConvertedPreviewedAndSaved) {
    Tgrid grid(6, 5, 400000, 300000, 100);
    // With five rows, 5 * c + r gives each of the 30 cells a different value, from 0 to 29.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) grid.setItem(c, r, 5.0 * c + r);
    TTer ter;
    ASSERT_TRUE(ter.saveAs(grid, path("g.ter")));
    ASSERT_TRUE(page->openFile(path("g.ter")));
    EXPECT_EQ(page->state.fClass, TllConvert::terrain);
    target(101);
    page->refreshBut->onClick(page->refreshBut);
    ASSERT_NE(page->state.targetGrid(), nullptr);
    EXPECT_FALSE(page->state.slopeShading());
    page->preview->redraw();
    saveAs(path("ll.ter"));
    TTer back;
    ASSERT_TRUE(back.setFilename(path("ll.ter")));
    // Easting 400000 lies on the British grid's central meridian, 2 degrees west, so the western
    // edge must come out near -2. The tolerance leaves room for the datum shift and for the edge
    // of the converted grid.
    EXPECT_NEAR(back.minx(), -2.0, 0.1);
}

// The utility manager can open code 5002 only while a factory for the page is registered, and a
// registration made after the manager was created counts too.
TEST_F(LLconvertPageTest, TheCodeOpensOnceThePageIsRegistered) {
    TutilityMan man;
    EXPECT_FALSE(man.opens(5002));
    registerVecLLconvertDialog();
    EXPECT_TRUE(man.opens(5002));
    // The registration is shared by the whole process, so it is emptied again. Otherwise the first
    // expectation would fail if the test were repeated.
    registerVecDialog("TvecLLconvert", nullptr);
}
