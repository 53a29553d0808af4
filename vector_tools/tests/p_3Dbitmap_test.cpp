// The terrain shading page headless: a relief of 3 samples a cell saved as a GeoTIFF that
// gdalinfo reads back at a third of the cell; a flat surface light grey; direction shading
// sparing bearing 225 and darkening bearing 45 fully; "Show altitude" ruling the colour
// controls; an image shaded at the samples its pixels allow, keeping its size; codes 4005
// and 4006 opening once the page is registered; and the height read out under the cursor.
#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/i_File.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_filebutton.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "controls/i_slider.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "platform/application.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/process.h"
#include "platform/testing/native_probe.h"
#include "platform/testing/checker_run.h"
#include "raster/i_BitMan.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"
#include "raster/p_3d_render.h"
#include "vecact_fixture.h"
#include "vector_tools/p_3Dbitmap.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

// Shows a real page for a test and drives it by setting controls and calling their handlers
// directly. The surfaces are written as files first, so the page's own loading is exercised too.
class BitmapPageTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        // Counts the calls of showDone, by which a test sees that a save was reported.
        vecActor().showDone = [this] { ++dones; };
    }
    void TearDown() override {
        // The page is closed and the pending events run before the base fixture is torn down, so
        // nothing of the window is left to act afterwards.
        if (page && page->dlg) page->dlg->close();
        plat::Application::processEvents(20);
        delete recent;
        // Nulled after the delete so that no later code meets the freed pointer.
        recent = nullptr;
        VecActTest::TearDown();
    }
    T3Dbitmap& shown(int option) {
        // Option 0 shades a surface alone, option 1 a surface over an image. page must be set
        // through here before tick or middlePixel is used.
        page = new T3Dbitmap(option);
        page->display();
        return *page;
    }
    // A .ter of cols x rows cells from (1000, 2000), height a + bx * column + by * row.
    std::string surface(const std::string& name, std::uint32_t cols, std::uint32_t rows, double cell, double a,
                        double bx, double by) {
        Tgrid grid(cols, rows, 1000, 2000, cell);
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < cols; ++c) grid.setItem(c, r, a + bx * c + by * r);
        TTer ter;
        EXPECT_TRUE(ter.saveAs(grid, path(name)));
        return path(name);
    }
    void tick(TcheckBox* box, bool on) {
        // The new state is set before the handler runs, so the handler finds the tick it is to act
        // on.
        box->setchecked(on);
        page->refreshBut->setEnabled(false);
        box->onClick(box);
    }
    // The middle pixel of the saved relief, as red, green and blue.
    int middlePixel(const std::string& file) {
        // Goes through the saved file, so rendering, writing and reading back are tested together.
        EXPECT_TRUE(page->saveTo(file));
        plat::Bitmap back;
        EXPECT_TRUE(sharedBitman().GetAsBmp(back, file));
        // The mask drops the byte above the three colour channels; -1 stands for an empty bitmap
        // and cannot equal a masked colour.
        return back.width() > 0 ? back.pixel(back.width() / 2, back.height() / 2) & 0xFFFFFF : -1;
    }

    T3Dbitmap* page = nullptr;
    int dones = 0;
};

}  // namespace

TEST_F(BitmapPageTest, ThreeSamplesACellSaveAGeoTiffAtAThirdOfTheCell) {
    if (plat::findExecutable("gdalinfo").empty()) GTEST_SKIP() << "no gdalinfo";
    shown(0);
    // Nothing can be saved or coloured until a surface is loaded.
    EXPECT_FALSE(page->saveBut->enabled());
    EXPECT_FALSE(page->altBox->enabled());
    ASSERT_TRUE(page->openSurface(surface("s.ter", 100, 80, 10, 0, 1, 0.5)));
    EXPECT_TRUE(page->saveBut->enabled());
    // The highest cell is in the last column and row: 0 + 1 * 99 + 0.5 * 79 = 138.5.
    EXPECT_EQ(page->maxZedit->gettext(), "138.5");
    // The third entry means 3 samples a cell, as the sizes below show.
    page->resBox->setItemIndex(2);
    page->resBox->onClick(page->resBox);
    EXPECT_TRUE(page->refreshBut->enabled());
    // The name is put in and the result handler called, which takes the place of the user's file
    // dialog.
    page->saveBut->files.fname = path("relief.tif");
    page->saveBut->onResult(page->saveBut);
    EXPECT_EQ(dones, 1);
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker("gdalinfo", {path("relief.tif")}, output));
    // 100 columns and 80 rows at 3 samples each.
    EXPECT_NE(output.find("Size is 300, 240"), std::string::npos) << output;
    const std::size_t at = output.find("Pixel Size = (");
    ASSERT_NE(at, std::string::npos) << output;
    double px = 0, py = 0;
    std::sscanf(output.c_str() + at, "Pixel Size = (%lf,%lf)", &px, &py);
    EXPECT_NEAR(px, 10.0 / 3, 1e-9);
    // Negative because the rows of a north-up GeoTIFF run southwards.
    EXPECT_NEAR(py, -10.0 / 3, 1e-9);
    const std::size_t origin = output.find("Origin = (");
    ASSERT_NE(origin, std::string::npos);
    double ox = 0, oy = 0;
    std::sscanf(output.c_str() + origin, "Origin = (%lf,%lf)", &ox, &oy);
    // centred on the grid's nodes, 100 x 80 of them 10 apart from (1000, 2000): 1000 x 800 metres
    const Tgrid& g = *page->state.grid();
    // The origin is the top left corner: half of the 1000 metre width west of the centre and half
    // of the 800 metre height north of it.
    EXPECT_NEAR(ox, (g.minx() + g.maxx()) / 2 - 500, 1e-6);
    EXPECT_NEAR(oy, (g.miny() + g.maxy()) / 2 + 400, 1e-6);
}

TEST_F(BitmapPageTest, FlatIsLightGreyAndDirectionSparesTwoTwentyFiveAndDarkensFortyFive) {
    shown(0);
    ASSERT_TRUE(page->openSurface(surface("flat.ter", 20, 20, 10, 50, 0, 0)));
    page->simpleBox->onClick(page->simpleBox);
    // With slope and direction shading off, the altitude colour is the one thing left to see.
    tick(page->slopeBox, false);
    tick(page->directionBox, false);
    page->preview->redraw();  // the colour choice reaches the renderer
    // 220 in each channel, so the check does not depend on the order of red and blue.
    EXPECT_EQ(middlePixel(path("flat.bmp")), 0xDCDCDC);

    // Now the reverse: no altitude colour, and direction shading alone at full intensity.
    tick(page->altBox, false);
    tick(page->directionBox, true);
    page->directionSlider->setpos(100);
    page->directionSlider->onChange(page->directionSlider);
    int colours[2] = {};
    int i = 0;
    for (const double b : {1.0, -1.0}) {  // rising to the north-east, then to the south-west
        // The same file name is written again for the second slope. From 500 the heights reach 538
        // or 462 at the far corner.
        ASSERT_TRUE(page->openSurface(surface("tilt.ter", 20, 20, 10, 500, b, b)));
        colours[i++] = middlePixel(path("tilt.bmp"));
    }
    // one facing bearing 225 keeps white, the other loses the full intensity
    EXPECT_EQ(std::min(colours[0], colours[1]), 0) << std::hex << colours[0] << " " << colours[1];
    // Taking the smaller and the larger value leaves open which slope faces which bearing; what is
    // tested is that one is black and the other white.
    EXPECT_EQ(std::max(colours[0], colours[1]), 0xFFFFFF) << std::hex << colours[0] << " " << colours[1];
}

TEST_F(BitmapPageTest, ShowAltitudeRulesEveryColourControl) {
    shown(0);
    ASSERT_TRUE(page->openSurface(surface("s.ter", 10, 10, 10, 0, 1, 0)));
    // The colour range choice enables the style set button, the simple choice the colour buttons
    // and height edits, so both are tried before the altitude is switched off.
    page->rangeBox->onClick(page->rangeBox);
    EXPECT_TRUE(page->styleBut->enabled());
    page->simpleBox->onClick(page->simpleBox);
    EXPECT_TRUE(page->minColBut->enabled());
    EXPECT_TRUE(page->maxZedit->enabled());
    tick(page->altBox, false);
    // The casts give the list one element type, as the controls are of different classes.
    for (plat::Control* c : {static_cast<plat::Control*>(page->standardBox), static_cast<plat::Control*>(page->defaultbox),
                             static_cast<plat::Control*>(page->simpleBox), static_cast<plat::Control*>(page->rangeBox),
                             static_cast<plat::Control*>(page->minZedit), static_cast<plat::Control*>(page->maxZedit),
                             static_cast<plat::Control*>(page->minColBut), static_cast<plat::Control*>(page->maxColBut),
                             static_cast<plat::Control*>(page->styleBut), static_cast<plat::Control*>(page->rangeCombo)})
        EXPECT_FALSE(c->enabled());
    // Slope shading does not depend on altitude colours, so its box stays usable.
    EXPECT_TRUE(page->slopeBox->enabled());
    EXPECT_FALSE(page->render->showAltitude);
}

TEST_F(BitmapPageTest, AnImageIsShadedAtTheSamplesItsPixelsAllowAndKeepsItsSizeAndPlace) {
    shown(1);
    EXPECT_FALSE(page->openBut->enabled());  // a surface only over an image
    const struct {
        double mp;
        int samples;
    } cases[] = {{2.5, 4}, {0.5, 5}, {20, 1}};
    ASSERT_TRUE(page->openBut2);
    int n = 0;
    for (const auto& c : cases) {
        plat::Bitmap image(40, 30);
        image.fill(0x3080C0);
        const std::string name = path("map" + std::to_string(n++) + ".tif");
        ASSERT_TRUE(sharedBitman().savetofile(image, name, 1010.0, 2010.0, c.mp));
        // The image comes first, since with option 1 the surface button is enabled by it.
        ASSERT_TRUE(page->openImage(name));
        EXPECT_TRUE(page->openBut->enabled());
        ASSERT_TRUE(page->openSurface(surface("s.ter", 20, 20, 10, 0, 1, 1)));
        page->preview->redraw();
        ASSERT_TRUE(page->saveTo(path("shaded.tif")));
        // Read after the save, when the renderer has had the sample count worked out from cell and
        // pixel size.
        EXPECT_EQ(page->render->resolution, c.samples) << c.mp;
        plat::Bitmap back;
        double x1 = 0, y1 = 0, mp = 0;
        ASSERT_TRUE(sharedBitman().GetAsBmp(back, path("shaded.tif"), x1, y1, mp));
        EXPECT_EQ(back.width(), 40);
        EXPECT_EQ(back.height(), 30);
        EXPECT_NEAR(x1, 1010, 1e-6);
        EXPECT_NEAR(mp, c.mp, 1e-9);
        const int p = back.pixel(20, 15) & 0xFFFFFF;
        // Compared channel by channel, because a whole colour value could be smaller while one
        // channel had become lighter.
        for (const int shift : {0, 8, 16})  // never lighter than the image
            EXPECT_LE((p >> shift) & 0xFF, (0x3080C0 >> shift) & 0xFF) << std::hex << p;
    }
}

TEST_F(BitmapPageTest, TheCodesOpenOnceThePageIsRegistered) {
    TutilityMan man;
    // Depends on no earlier test having left the page registered.
    EXPECT_FALSE(man.opens(4005));
    registerT3DbitmapDialog();
    EXPECT_TRUE(man.opens(4005));
    EXPECT_TRUE(man.opens(4006));
    // The registration is not held by man, so it outlives this test; a null maker takes the page's
    // place.
    registerVecDialog("T3Dbitmap", nullptr);
}

TEST_F(BitmapPageTest, TheReadoutFollowsTheCoordinatesWithTheHeightOnTheSurface) {
    shown(0);
    ASSERT_TRUE(page->openSurface(surface("s.ter", 100, 80, 10, 0, 1, 0.5)));
    Tview* view = page->preview->View();
    ASSERT_NE(view, nullptr);
    plat::userMouse(*page->preview, plat::UserMouse::Move, page->preview->width() / 2, page->preview->height() / 2);
    double z = 0;
    // The expected height is looked up at the view's own world position, so the test does not
    // depend on the preview's scale.
    ASSERT_TRUE(page->state.grid()->GetZ(view->worldx, view->worldy, z)) << view->worldx << " " << view->worldy;
    EXPECT_EQ(view->coordstr2, "   " + os->DoubleToStr(z, 1) + "m");
    plat::userMouse(*page->preview, plat::UserMouse::Move, 3, 3);  // in the margin round the surface
    // Leaving the surface must clear the height shown before, not keep the last one.
    EXPECT_EQ(view->coordstr2, "");
}
