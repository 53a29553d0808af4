// The extract tool on the map view fixture (400 x 300, margin 120, one unit a pixel, a black
// square from (150, 100) to (250, 200)), driven through real input and its pop-up menu.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/tests/map_view_fixture.h"
#include "foundation/i_File.h"
#include "foundation/i_base_bitmapread.h"
#include "platform/clipboard.h"
#include "platform/popup_menu.h"
#include "platform/testing/checker_output.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/dialog_answers.h"
#include "raster/i_BitCalibrate.h"
#include "vector/i_Dra_read.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBand = 0xFF0000;  // the rubber band's blue

// Each test answers the file dialog in advance, drags or clicks through extract, then reads the
// result back from disk or the clipboard. Saved images are compared with the view's live bitmap,
// and drawings are read again as objects.
class ExtractTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        view->setTool(mapTool::makeExtract);
        // Holds the flag on for one test; resetting the pointer in TearDown puts the old value
        // back before the base fixture is taken down.
        desktopPicker = std::make_unique<TscopedValue<bool>>(UseWindowsFilePicker, true);
    }
    void TearDown() override {
        desktopPicker.reset();
        delete recent;  // the picker's recent files, kept for the run
        // Cleared after the delete so that the next test does not meet a dangling pointer.
        recent = nullptr;
        MapViewTest::TearDown();
    }
    std::unique_ptr<TscopedValue<bool>> desktopPicker;  // the desktop's dialog, answered by DialogAnswer
    // Releases (x2, y2) after a press at (x1, y1) and picks the menu's item; the pointer
    // comes back over the view first, as it does after a menu.
    void extract(int x1, int y1, int x2, int y2, int item) {
        // Registered before the mouse input, because the release brings up the menu and the choice
        // has to be made while it is showing.
        whenShown([item] {
            EXPECT_TRUE(plat::highlightShownMenuItem(item));
            EXPECT_TRUE(plat::endShownMenu(true));
        });
        dragTo(x1, y1, 0);
        press(x1, y1);
        // Passing through the midpoint makes the drag arrive as more than one move, so the band is
        // drawn and moved before the release. Equal points give a plain click.
        if (x1 != x2 || y1 != y2) {
            dragTo((x1 + x2) / 2, (y1 + y2) / 2);
            dragTo(x2, y2);
        }
        release(x2, y2);
    }
    std::vector<std::string> captions() const {
        // Reads the menu as the last extract left it, so call this after one.
        std::vector<std::string> texts;
        for (const auto& item : view->extractPopup->items()) texts.push_back(item->caption);
        return texts;
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    static plat::Bitmap loaded(const std::string& file) {
        plat::Bitmap bm;
        TBitmapRead().getAsBMP(bm, file);
        return bm;
    }
    // The world file beside the image of that stem.
    std::string worldFileOf(const std::string& stem) const {
        for (const auto& e : fs::directory_iterator(root)) {
            // World file extensions have three letters ending in w, such as .tfw or .jgw; the size
            // of 4 counts the dot. The image itself has the same stem but fails on its last
            // letter. With no match the result is empty.
            const std::string ext = e.path().extension().string();
            if (e.path().stem() == stem && ext.size() == 4 && ext.back() == 'w') return e.path().string();
        }
        return {};
    }
    // Reads numbers until the first thing that is not one. A file that cannot be opened gives an
    // empty list, so callers check for six values before indexing.
    static std::vector<double> worldFile(const std::string& file) {
        std::ifstream in(file);
        std::vector<double> values;
        for (double v; in >> v;) values.push_back(v);
        return values;
    }
    // The live bitmap's pixels under the screen rectangle equal the image's.
    int differences(const plat::Bitmap& image, const plat::Rect& screen) const {
        // The live bitmap reaches kMargin beyond the view on each side, so screen (0, 0) is its
        // pixel (120, 120). The top byte is masked off because only the colour counts.
        int n = 0;
        for (int y = screen.top; y < screen.bottom; ++y)
            for (int x = screen.left; x < screen.right; ++x)
                n += (image.pixel(x - screen.left, y - screen.top) & 0xFFFFFF) !=
                     (view->livebm->pixel(x + kMargin, y + kMargin) & 0xFFFFFF);
        return n;
    }
};

TEST_F(ExtractTest, AClickSavesTheWholeViewAsTheLiveBitmapShowsIt) {
    DialogAnswer answer({path("view.bmp")});
    // The release is three pixels away from the press in both directions, and this still counts as
    // a click, not as a tiny rectangle.
    extract(200, 150, 203, 147, 0);
    // The tag tells the two menus apart: 1 after a click, for the whole view, and 0 after a drag,
    // for the rectangle.
    EXPECT_EQ(view->extractTag, 1);
    const std::vector<std::string> clickItems{"Save current view as image (screen resolution)",
                                              "Save current view as image (screen resolution x 3)",
                                              "Save current view as image to the clipboard",
                                              "Save current view of live layer",
                                              "Save current view of vector layers",
                                              "Save current view of vector layers including live layer"};
    EXPECT_EQ(captions(), clickItems);
    EXPECT_EQ(answer.asked, 1);
    const plat::Bitmap saved = loaded(path("view.bmp"));
    ASSERT_EQ(saved.width(), kWidth);
    ASSERT_EQ(saved.height(), kHeight);
    EXPECT_EQ(differences(saved, {0, 0, kWidth, kHeight}), 0);
    EXPECT_EQ(saved.pixel(200, 150) & 0xFFFFFF, kBlack);
    // The world file: one unit a pixel about the view's centre.
    const auto w = worldFile(worldFileOf("view"));
    ASSERT_EQ(w.size(), 6u);
    // The first value is the pixel's width in world units.
    EXPECT_DOUBLE_EQ(w[0], 1);
}

TEST_F(ExtractTest, ADragEitherWaySavesTheSameAreaWithoutTheBand) {
    {
        DialogAnswer answer({path("forward.bmp")});
        extract(50, 100, 250, 200, 0);
    }
    EXPECT_EQ(view->extractTag, 0);
    EXPECT_EQ(captions()[0], "Save extract as image (screen resolution)");
    EXPECT_EQ(captions()[5], "Save extract of vector layers including live layer");
    {
        DialogAnswer answer({path("back.bmp")});
        // The same corners in the opposite order; the rectangle has to be put in order before its
        // size is taken, or 50 - 250 would give a negative width.
        extract(250, 200, 50, 100, 0);
    }
    const plat::Bitmap forward = loaded(path("forward.bmp")), back = loaded(path("back.bmp"));
    ASSERT_EQ(forward.width(), 200);
    ASSERT_EQ(forward.height(), 100);
    ASSERT_EQ(back.width(), 200);
    // Comparing with the live bitmap at (50, 100) checks the position as well as the size.
    EXPECT_EQ(differences(forward, {50, 100, 250, 200}), 0);
    EXPECT_EQ(differences(back, {50, 100, 250, 200}), 0);
    // The rubber band is on screen while dragging, so its colour is looked for separately in the
    // saved pixels.
    int band = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) band += (back.pixel(x, y) & 0xFFFFFF) == kBand;
    EXPECT_EQ(band, 0);
}

TEST_F(ExtractTest, TimesThreeImageHasAThirdOfTheMetresPerPixel) {
    {
        DialogAnswer answer({path("fine.tif")});
        extract(100, 100, 300, 200, 1);
    }
    const plat::Bitmap fine = loaded(path("fine.tif"));
    // The dragged 200 x 100 pixels times three.
    ASSERT_EQ(fine.width(), 600);
    ASSERT_EQ(fine.height(), 300);
    // Fine pixel (300, 150) is screen (100 + 300 / 3, 100 + 150 / 3) = (200, 150). The next one,
    // (60, 150), is screen (120, 150), left of the square's edge at 150.
    EXPECT_EQ(fine.pixel(300, 150) & 0xFFFFFF, kBlack);  // the square's middle, drawn again
    EXPECT_EQ(fine.pixel(60, 150) & 0xFFFFFF, kWhite);
    std::string out;
    // An independent reader confirms the size and georeference, so the test does not rest on this
    // program's own reading code alone.
    plat::testing::runChecker("sh", {"-c", "gdalinfo '" + path("fine.tif") + "' | grep -E 'Size is|Pixel Size|Origin'"},
                              out);
    EXPECT_NE(out.find("Size is 600, 300"), std::string::npos) << out;
    const std::vector<double> pixel = numbersIn(afterKey(out, "Pixel Size = "));
    ASSERT_EQ(pixel.size(), 2u) << out;
    EXPECT_NEAR(pixel[0], 1 / 3.0, 1e-7);  // world files keep 8 decimals
    EXPECT_NEAR(pixel[1], -1 / 3.0, 1e-7);
    // The trailer of an unturned view: found once the world file is gone.
    fs::remove(worldFileOf("fine"));
    TrasterCalibration calibration;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(calibration.calibrated(path("fine.tif"), x1, y1, x2, y2, mp));
    EXPECT_EQ(calibration.calibType, 4);
    // Tighter than a world file could meet: 0.33333333 is already about 3.3e-9 away from a third,
    // so the value must come from the trailer.
    EXPECT_NEAR(mp, 1 / 3.0, 1e-9);
    EXPECT_NEAR(x1, 900, 1e-6);  // the rectangle's world box: 900 .. 1100, 950 .. 1050
    EXPECT_NEAR(y2, 1050, 1e-6);
}

TEST_F(ExtractTest, ATurnedViewWritesTheRotationAndNoTrailer) {
    mapView().rotation = 30;
    // The turned view has to be drawn before the extract, which takes its pixels from what the
    // view shows.
    view->doRedraw(nullptr);
    {
        DialogAnswer answer({path("turned.jpg")});
        extract(100, 100, 300, 200, 0);
    }
    const std::string turned = worldFileOf("turned");
    const auto w = worldFile(turned);
    ASSERT_EQ(w.size(), 6u);
    EXPECT_NE(w[1], 0);
    EXPECT_NE(w[2], 0);
    // The first two values are the world step for one pixel to the right. Turned by 30 degrees
    // they are about 0.866 and 0.5 in size, and their length remains one unit.
    EXPECT_NEAR(std::hypot(w[0], w[1]), 1, 1e-7);
    // With the world file gone only a trailer could still calibrate the image, so the failure
    // below shows that none was written.
    fs::remove(turned);
    TrasterCalibration calibration;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    EXPECT_FALSE(calibration.calibrated(path("turned.jpg"), x1, y1, x2, y2, mp));
}

TEST_F(ExtractTest, ClipboardAndDrawingExtracts) {
    // Item 2 goes to the clipboard and asks for no file, so no dialog answer is set up.
    extract(50, 100, 250, 200, 2);
    const plat::Bitmap board = plat::clipboardImage();
    EXPECT_EQ(board.width(), 200);
    EXPECT_EQ(board.height(), 100);
    // World x is screen x + 800 here, so 900 is screen 100, within 50 to 250, and 1140 is screen
    // 340. World y 1000 is the middle row, 150.
    live().add(1, {{900, 1000}});   // inside the rectangle
    live().add(1, {{1140, 1000}});  // outside it
    // The bounds are brought up to date after the points are added directly, before the extract
    // looks for objects in its rectangle.
    live().updateBounds();
    {
        DialogAnswer answer({path("live.dra")});
        extract(50, 100, 250, 200, 3);
        EXPECT_EQ(answer.asked, 1);
    }
    TgobArray g;
    ASSERT_TRUE(TreadDra().read(g, path("live.dra")));
    // Item 3 takes the live layer alone: the outer point is dropped, and the square, which belongs
    // to another layer, is absent.
    ASSERT_EQ(g.getcount(), 1);
    {
        DialogAnswer answer({path("all.dra")});
        // Same rectangle, but item 5 adds the vector layers to the live one, which brings in the
        // square as the second object.
        extract(50, 100, 250, 200, 5);
    }
    TgobArray all;
    ASSERT_TRUE(TreadDra().read(all, path("all.dra")));
    EXPECT_EQ(all.getcount(), 2) << "the live point and the clipped square";
    // Cancelled: nothing written.
    DialogAnswer cancel({});
    extract(50, 100, 250, 200, 4);
    EXPECT_EQ(cancel.asked, 1);
}

}  // namespace
