// The bitmap pages in their dialogues: what each item code opens, sizes and captions, pages
// freed with their closed dialogues while others stay; the calibration page's save buttons,
// its points added by clicks and deleted, its refusals; the clip page's refusal of an
// uncalibrated image; the modify page's file types and its sharpen saved in bands.
#include "raster_tools/p_bitmapPages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "platform/application.h"
#include "raster_tools/p_calibPage.h"
#include "raster_tools/p_clipPage.h"
#include "raster_tools/p_modPage.h"
#include "raster_tools/p_modifyImage.h"
#include "raster_tools_fixture.h"
#include "vector/i_Dra_layer.h"

namespace {

// Opens the raster pages in dialogues and drives them by direct mouse calls, typed text and save
// calls, then checks their fields, buttons, reports and the files left on disk. Outside the first
// test a page is made with new and shown by display(), whose dialogue goes into `kept`; the page
// pointer is used only while that dialogue lives. Files are opened after display(), and a
// TreportRecorder set up before a refused call catches its message. In the first test a
// TbitmapPages opens the dialogues itself and lists those still open.
class BitmapPagesTest : public RasterToolsTest {
protected:
    void SetUp() override {
        RasterToolsTest::SetUp();
        briefMessageTime = 0;
    }
    // Gives null when the dialogue's window is not a Page. The callers dereference the result at
    // once, so a wrong page type crashes the run instead of failing one expectation.
    template <class Page>
    static Page* pageOf(TqvDialogue* d) {
        return dynamic_cast<Page*>(d->win());
    }
    // A calibration page of the method on an uncalibrated 400 x 200 TIFF, in a dialogue the
    // test keeps.
    TcalibPage* calibration(int method) {
        auto* page = new TcalibPage(false);
        page->setOption(method);
        // The reset destroys the dialogue of an earlier call, so a page returned by that call must
        // not be used after a second one.
        kept.reset(page->display());
        // EXPECT and not ASSERT, since ASSERT needs a function returning void. On a failure the
        // caller still gets the page and carries on.
        EXPECT_TRUE(page->openFile(scan));
        plat::Application::processEvents(50);
        return page;
    }
    // A press and release on the preview from (x, y) moved by (dx, dy).
    static void clickOn(TcalibPage& page, int x, int y, int dx, int dy) {
        // Calls the page's handlers in the order a mouse would give them, so the test decides the
        // exact distance between press and release.
        page.move(x, y);
        page.press(x, y);
        page.move(x + dx, y + dy);
        page.release(x + dx, y + dy);
    }

    // Runs while the fixture is constructed, before SetUp, so saved() and colourImage() may rely
    // on nothing that SetUp prepares.
    std::string scan = saved(colourImage(400, 200), "scan.tif");
    // As a member it is destroyed with the fixture, after TearDown has run.
    std::unique_ptr<TqvDialogue> kept;
};

// Opening the same code twice must give two dialogues, which the four entries show. The pointers
// in `open` are a snapshot: once open[0] is closed and events have run, it may be compared but not
// dereferenced.
TEST_F(BitmapPagesTest, ItemCodesOpenPagesThatCloseOnTheirOwn) {
    TbitmapPages pages;
    for (int code : {1016, 1017, 1018, 1007}) EXPECT_FALSE(pages.open(code)) << code;
    EXPECT_TRUE(pages.openDialogues().empty());
    ASSERT_TRUE(pages.open(1012));
    ASSERT_TRUE(pages.open(1012));
    ASSERT_TRUE(pages.open(1015));
    ASSERT_TRUE(pages.open(1004));
    const std::vector<TqvDialogue*> open = pages.openDialogues();
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[0]->caption(), "Clip to polygons");
    EXPECT_EQ(pageOf<TclipPage>(open[0])->option, 12);
    EXPECT_EQ(open[2]->caption(), "Remove spots");
    EXPECT_EQ(open[3]->caption(), "Calibrate bitmap: Known extent of image");
    for (int i : {0, 2}) {
        EXPECT_EQ(open[i]->boundsRect().width(), 1000);
        EXPECT_EQ(open[i]->boundsRect().height(), 800);
    }
    // The calibration page takes its size from the work area, less the scaled 200, where the clip
    // and modify pages have the fixed 1000 x 800.
    const plat::Rect area = os->workarea();
    EXPECT_EQ(open[3]->boundsRect().width(), area.width() - os->gp(200));
    EXPECT_EQ(open[3]->boundsRect().height(), area.height() - os->gp(200));

    open[0]->close();
    // The list is read again only after events have been processed, as closing may finish in the
    // event loop.
    plat::Application::processEvents(100);
    const std::vector<TqvDialogue*> left = pages.openDialogues();
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0], open[1]);  // the second clip page stays
    EXPECT_TRUE(left[0]->visible());
    EXPECT_EQ(pageOf<TclipPage>(left[0])->option, 12);
}

// With both points on one pixel row the rotation is 0 and the image can be calibrated in place.
// One row of difference needs a turned copy, so the button saving to a new file takes the other's
// place.
TEST_F(BitmapPagesTest, TwoPointsAsPlacedSaveACalibrationAndOnePixelLowerATurnedImage) {
    TcalibPage& page = *calibration(3);
    EXPECT_TRUE(page.saveBut->visible());
    EXPECT_FALSE(page.saveFileBut->visible());
    EXPECT_EQ(page.rotation(), 0.0);
    page.pt[1].py += 1;
    // The point was changed directly in the field, which tells the page nothing, so the buttons
    // have to be updated by hand.
    page.updateSaveButtons();
    EXPECT_FALSE(page.saveBut->visible());
    EXPECT_TRUE(page.saveFileBut->visible());
    EXPECT_TRUE(page.saveFileBut->enabled());
    ASSERT_TRUE(page.saveModified(path("turned.tif")));
    EXPECT_TRUE(std::filesystem::exists(path("turned.tfw")));
}

TEST_F(BitmapPagesTest, MethodTwoSelectingBHidesTheCoordinates) {
    TcalibPage& page = *calibration(2);
    EXPECT_TRUE(page.xEdit->visible());
    // Index 1 is point B. Its distance field stays in view while the map coordinates go.
    page.setLast(1);
    EXPECT_FALSE(page.xEdit->visible());
    EXPECT_FALSE(page.yEdit->visible());
    EXPECT_TRUE(page.dEdit->visible());
}

TEST_F(BitmapPagesTest, ClicksAddPointsAndLongerDragsPan) {
    TcalibPage& page = *calibration(6);
    EXPECT_TRUE(page.pt.empty());
    EXPECT_FALSE(page.saveFileBut->enabled());
    const plat::Rect area{0, 0, page.preview->canvasWidth(), page.preview->canvasHeight()};
    const int x = area.width() / 3, y = area.height() / 2;
    // The limit is held per axis and not along the diagonal: (3, -3) is about 4.24 pixels long and
    // still counts as a click, while (4, 0) below is 4 long and pans.
    clickOn(page, x, y, 3, -3);
    ASSERT_EQ(page.pt.size(), 1u);
    EXPECT_EQ(page.lastHit, 0);
    EXPECT_FALSE(page.saveFileBut->enabled());
    clickOn(page, x + 60, y, 4, 0);  // pans, adds nothing
    EXPECT_EQ(page.pt.size(), 1u);
    clickOn(page, x + 120, y + 10, 0, 0);
    ASSERT_EQ(page.pt.size(), 2u);
    EXPECT_TRUE(page.saveFileBut->enabled());
    // Map y runs up from the bottom of the 200-row image, one unit a pixel, so a point on row 50
    // gets wy 150.
    EXPECT_DOUBLE_EQ(page.pt[1].wy, 200 - page.pt[1].py);
    // Labels count in base 26 with A as zero: 26 is 1 * 26 + 0, hence B then A.
    EXPECT_EQ(pointLabel(26), "BA");
    // Another file keeps the points, their map positions set afresh, and saves nothing yet.
    page.pt[1].wx = 12345;
    ASSERT_TRUE(page.openFile(scan));
    ASSERT_EQ(page.pt.size(), 2u);
    EXPECT_DOUBLE_EQ(page.pt[1].wx, page.pt[1].px);
    EXPECT_EQ(page.lastHit, 0);
    EXPECT_FALSE(page.saveFileBut->enabled());
    page.setLast(1);
    page.deletePoint();
    EXPECT_EQ(page.pt.size(), 1u);
    // The new point is selected as it is added, so the deletion below needs no setLast. After that
    // deletion nothing is selected and lastHit is -1.
    clickOn(page, x + 120, y + 10, 0, 0);
    ASSERT_EQ(page.pt.size(), 2u);
    EXPECT_TRUE(page.saveFileBut->enabled());
    page.deletePoint();
    EXPECT_EQ(page.pt.size(), 1u);
    EXPECT_EQ(page.lastHit, -1);
    EXPECT_FALSE(page.saveFileBut->enabled());
}

// Puts the first corner on the third, which leaves no proper quadrilateral to stretch, then types
// an unusable resolution and scale into a page of method 1.
TEST_F(BitmapPagesTest, CollapsedCornersAndTypedNonsenseAreRefused) {
    TcalibPage& page = *calibration(5);
    EXPECT_TRUE(page.saveFileBut->visible());
    page.pt[0].px = page.pt[2].px;
    page.pt[0].py = page.pt[2].py;
    {
        TreportRecorder recorder;
        EXPECT_FALSE(page.saveModified(path("corners.tif")));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].text, "Invalid values");
    }
    EXPECT_FALSE(std::filesystem::exists(path("corners.tif")));

    // Replaces the dialogue in `kept`, so `page` is not used from here on.
    TcalibPage& one = *calibration(1);
    one.dpiEdit->settext("0");
    // settext is followed by a call to typed(), which takes the text into the page's values. "ten"
    // marks the edit invalid and leaves the scale as it was, so the save has to look at the edits
    // too and not at the values alone.
    one.typed(one.dpiEdit);
    one.dEdit->settext("ten");
    one.typed(one.dEdit);
    EXPECT_FALSE(one.dEdit->valid());
    EXPECT_DOUBLE_EQ(one.values.scale, 10000);  // the last valid value
    TreportRecorder recorder;
    EXPECT_FALSE(one.saveCalibration());
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "Invalid values");
    EXPECT_FALSE(std::filesystem::exists(path("scan.tfw")));
}

// A file whose image size cannot be read is refused as "Invalid values", not with what the
// raster manager last said of another file.
TEST_F(BitmapPagesTest, AFileOfNoImageSizeIsRefusedAsInvalidValuesWhateverTheManagerLastSaid) {
    plat::Bitmap bm;
    ASSERT_FALSE(sharedBitman().GetAsBmp(bm, path("missing.tif")));
    // Guards the test itself: without an error text left in the shared manager, the check below
    // could not tell the page's own reason from a stale one.
    ASSERT_FALSE(sharedBitman().err().empty());
    writeFileBytes(path("notes.tif"), "no image here");
    auto* page = new TcalibPage(false);
    kept.reset(page->display());
    TreportRecorder recorder;
    EXPECT_FALSE(page->openFile(path("notes.tif")));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "Invalid values");
}

// Neither drawing is ever written to disk, so openFile returning true shows that it does not read
// the file. In this mode qvBox and saveBut stay null, and code shared with the image mode must
// allow for that.
TEST_F(BitmapPagesTest, InVectorModeADrawingIsOnlyRemembered) {
    auto* page = new TcalibPage(true);
    EXPECT_EQ(page->option, 3);
    kept.reset(page->display());
    EXPECT_EQ(page->qvBox, nullptr);
    EXPECT_EQ(page->saveBut, nullptr);
    ASSERT_TRUE(page->openFile(path("plan.dra")));
    ASSERT_NE(page->g, nullptr);
    const TgobArray* first = page->g.get();
    ASSERT_TRUE(page->openFile(path("other.dra")));
    EXPECT_EQ(page->g.get(), first);  // the layer made for the first drawing serves again
    EXPECT_EQ(page->fname, path("other.dra"));
    EXPECT_TRUE(page->pt.empty());
    EXPECT_FALSE(page->saveModified(path("out.dra")));
}

TEST_F(BitmapPagesTest, TheClipPageRefusesAnUncalibratedImage) {
    auto* page = new TclipPage();
    kept.reset(page->display());
    TreportRecorder recorder;
    // The scan was saved without a position or pixel size, so a clip box in map units could not be
    // placed on it.
    EXPECT_FALSE(page->openImage(scan));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "The image must be calibrated");
    EXPECT_FALSE(page->saveFileBut->enabled());
}

TEST_F(BitmapPagesTest, TheClipPageShowsAnImageBeyondTheLimitReducedAndClipsItFromTheFile) {
    const std::string large = largeImage("large.tif", 0, 0, 2);
    auto* page = new TclipPage();
    kept.reset(page->display());
    ASSERT_TRUE(page->openImage(large));
    EXPECT_FALSE(page->wholeImage);
    // The copy on show is held to 2,000 pixels a side while imageWidth keeps the file's 6,000; the
    // clip must count in the file's pixels.
    EXPECT_LE(std::max(page->rawbm->width(), page->rawbm->height()), 2000);
    EXPECT_EQ(page->imageWidth, 6000);
    // the reduced copy shows the pattern's colours: a pixel of the 8-bit image's palette
    const int shown = page->rawbm->pixel(100, 100) & 0xFFFFFF;
    EXPECT_NE(shown, 0xFFFFFF);
    // The box is in map units at 2 a pixel: 400 x 200 units become 200 x 100 pixels. Its left edge
    // is column 1000 / 2 = 500, and its top at 1200 lies 600 rows above the bottom, which is row
    // 5400.
    page->clip.box = {1000, 1000, 1400, 1200};
    ASSERT_TRUE(page->saveTo(path("cut.tif")));
    plat::Bitmap cut;
    ASSERT_TRUE(sharedBitman().GetAsBmp(cut, path("cut.tif")));
    EXPECT_EQ(cut.width(), 200);
    EXPECT_EQ(cut.height(), 100);
    // the cut's top-left pixel is image pixel (500, 5400)
    EXPECT_EQ(cut.scanLine(0)[0], static_cast<std::uint8_t>((500 + 3 * 5400) % 251));
}

TEST_F(BitmapPagesTest, RemovingSpotsOffersBmpAndTiffAlone) {
    for (int code : {15, 17}) {
        auto* page = new TmodPage();
        kept.reset(page->display(code));
        EXPECT_TRUE(page->saveFileBut->files.filter().test(3)) << code;
        EXPECT_TRUE(page->saveFileBut->files.filter().test(4)) << code;
        // Code 17 admits this further type and code 15 does not; both admit the two types above.
        EXPECT_EQ(page->saveFileBut->files.filter().test(5), code != 15) << code;
        EXPECT_FALSE(page->saveFileBut->enabled());
    }
}

// The modify page sharpening in bands: the preview takes the grey image's size, and the
// result is saved into a TIFF alone.
TEST_F(BitmapPagesTest, TheModifyPageSavesASharpenInBandsIntoATiffAlone) {
    // 50 x 30 pixels at 2 units each from (100, 200) cover 100 x 60 units. The grey image has 100
    // x 60 pixels over the same ground, which gives the pixel size of 1 and the top of 260
    // expected at the end.
    const std::string colour = saved(colourImage(50, 30), "colour.tif", 100, 200, 2);
    plat::Bitmap grey(100, 60);
    grey.setPixelFormat(plat::PixelFormat::pf8bit);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) grey.scanLine(y)[x] = static_cast<std::uint8_t>(3 * x + y);
    const std::string greyFile = saved(grey, "grey.tif");
    auto* page = new TmodPage();
    kept.reset(page->display(17));
    ASSERT_TRUE(page->openFirst(colour));
    EXPECT_FALSE(page->saveFileBut->enabled());
    // Set before openGrey, since the page has decided for bands by the time that call returns.
    page->work->forcedBandRows = 16;
    ASSERT_TRUE(page->openGrey(greyFile));
    EXPECT_TRUE(page->work->inBands);
    EXPECT_TRUE(page->saveFileBut->enabled());
    EXPECT_EQ(page->preview->imagewidth(), 100);
    EXPECT_EQ(page->preview->imageheight(), 60);
    {
        TreportRecorder recorder;
        EXPECT_FALSE(page->saveTo(path("sharp.bmp")));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_NE(recorder.reports[0].text.find("TIFF"), std::string::npos) << recorder.reports[0].text;
    }
    EXPECT_FALSE(std::filesystem::exists(path("sharp.bmp")));
    ASSERT_TRUE(page->saveTo(path("sharp.tif")));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(sharedBitman().calibrated(path("sharp.tif"), x1, y1, x2, y2, mp));
    EXPECT_DOUBLE_EQ(mp, 1);
    EXPECT_DOUBLE_EQ(x1, 100);
    EXPECT_DOUBLE_EQ(y2, 200 + 60);
}

}  // namespace
