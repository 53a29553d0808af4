// The status bar in the main window, driven headless: the mouse position on the National
// Grid and on a lat/long map, the progress bar and its abort hint, the orientation dialog's
// rotation undone by the view history, the north arrow's cache, the scale box's choice, the
// hints, the GPS poll's handler and the animation frames beside the program.
#include "app/m_statusPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/QVpageMain.h"
#include "app/m_mapView.h"
#include "app/m_undoBackUp.h"
#include "app/p_instanceChannel.h"
#include "app_fixture.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_scalecontrol.h"
#include "controls/i_textedit.h"
#include "controls/i_wait.h"
#include "foundation/i_File.h"
#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_ostn.h"
#include "layout/p_northDlg.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/event_hooks.h"
#include "platform/system.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "project/p_map.h"
#include "project/p_project.h"

namespace {

namespace fs = std::filesystem;

struct Tchannels {
    int r, g, b;
};
Tchannels channels(int pixel) { return {pixel & 0xFF, pixel >> 8 & 0xFF, pixel >> 16 & 0xFF}; }

// Pixels of the bitmap right of the north arrow that the test picks.
template <class Pick>
int count(const plat::Bitmap& bm, Pick&& pick) {
    int n = 0;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = bm.height() + 2; x < bm.width(); ++x) n += pick(channels(bm.pixel(x, y)));
    return n;
}
// Blue text, and none of navy's or the pale navy's blends.
bool pureBlue(Tchannels c) { return c.b > 200 && c.r < 90 && c.g < 90; }
bool maroon(Tchannels c) { return c.r - c.g > 40 && c.r - c.b > 40; }
bool ink(Tchannels c) { return c.r < 110 && c.g < 110 && c.b < 110; }  // black, not the blue edges

class StatusBarTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        delete ostn;
        ostn = new Tostn02();
        ostn->dir = plat::testing::dataDir();
        const std::string config = (root / "config").string() + "/";
        fs::create_directories(config + "temp/");
        os->setconfig(config);
        os->setTempDir(config + "temp/");
    }
    void TearDown() override {
        form.reset();
        freeSettings();
        delete recent;  // the form makes it
        recent = nullptr;
        liveLayerFileName.clear();
        AppTest::TearDown();
    }
    void start() {
        form = std::make_unique<TQuorvaleForm>(channel, std::vector<std::string>{});
        for (int i = 0; i < 200 && form->Timer1Tag == 1; ++i) plat::Application::processEvents(10);
        ASSERT_EQ(form->Timer1Tag, 0);
        ASSERT_TRUE(form->status);
        bar = form->status.get();
        mapView = form->mapPanel.get();
        view = mapView->getView();
        ASSERT_TRUE(view);
        view->neatScale = false;
        view->setmp(1);
        view->centrex = 530000, view->centrey = 180000;
        mapView->doRedraw(nullptr);
    }
    TlatLong& ll() const { return *project->fmap->LL; }
    // A mouse move over the map view's centre.
    void moveOverMap() { plat::sendMouseMove(*mapView, mapView->width() / 2, mapView->height() / 2, 0); }
    // The bar's north arrow's ink: how far it reaches to each side of its centre.
    struct Treach {
        int up = 0, down = 0, left = 0, right = 0;
    };
    Treach arrowReach() const {
        const plat::Bitmap& n = bar->northBitmap();
        const int c = n.width() / 2;
        Treach r;
        for (int y = 1; y < n.height() - 1; ++y)
            for (int x = 2; x < n.width() - 2; ++x) {
                if (!ink(channels(n.pixel(x, y)))) continue;
                r.up = std::max(r.up, c - y), r.down = std::max(r.down, y - c);
                r.left = std::max(r.left, c - x), r.right = std::max(r.right, x - c);
            }
        return r;
    }
    // Rows (or columns) of ink within the far quarter of each end of the arrow's long side:
    // the head is the wider end.
    int inkAcross(bool vertical, int from, int to) const {
        const plat::Bitmap& n = bar->northBitmap();
        int widest = 0;
        for (int a = from; a < to; ++a) {
            int w = 0;
            for (int b = 2; b < n.width() - 2; ++b)
                w += ink(channels(vertical ? n.pixel(b, a) : n.pixel(a, b)));
            widest = std::max(widest, w);
        }
        return widest;
    }

    TinstanceChannel channel;
    std::unique_ptr<TQuorvaleForm> form;
    TstatusPanel* bar = nullptr;
    TMapPanel2* mapView = nullptr;
    Tview* view = nullptr;
};

// The dialog, the scale box, the mouse and the GPS; the progress display: suites of their own.
class StatusBarInputTest : public StatusBarTest {};
class StatusBarProgressTest : public StatusBarTest {};

TEST_F(StatusBarTest, TheNationalGridShowsMetresABlueGridReferenceAndLatLongWithTheSystemsName) {
    start();
    ASSERT_TRUE(ll().isUK());
    moveOverMap();
    const TpositionTexts& t = bar->positionShown();
    EXPECT_NE(t.coordinates.find(" m, "), std::string::npos) << t.coordinates;
    EXPECT_EQ(t.gridReference.substr(0, 2), "TQ");
    EXPECT_NE(t.latLong.find("  -  " + ll().getName()), std::string::npos) << t.latLong;
    EXPECT_GT(count(bar->positionBitmap(), pureBlue), 20) << "the grid reference in blue";
    // The north arrow at the bar's own height, in the bar's bitmap too.
    const auto inkIn = [](const plat::Bitmap& b, int width) {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < width; ++x) n += ink(channels(b.pixel(x, y)));
        return n;
    };
    EXPECT_GT(inkIn(bar->northBitmap(), bar->northBitmap().width()), 10);
    EXPECT_GT(inkIn(bar->positionBitmap(), bar->northBitmap().width()), 10);
    // Laid out again at the same size (as every resize of the window does): still there.
    bar->setBounds(bar->boundsRect().left, 0, bar->width() - 10, bar->height());
    moveOverMap();
    EXPECT_GT(inkIn(bar->northBitmap(), bar->northBitmap().width()), 10);
    EXPECT_EQ(bar->view(), view);
}

TEST_F(StatusBarTest, ALatLongMapShowsOnlyLatLong) {
    start();
    ll().setdef("lat/long (wgs84)");
    view->centrex = -1.5, view->centrey = 52.5;
    view->setmp(0.0001);
    moveOverMap();
    const TpositionTexts& t = bar->positionShown();
    EXPECT_EQ(t.coordinates, "");
    EXPECT_EQ(t.gridReference, "");
    EXPECT_NE(t.latLong.find("52.5"), std::string::npos) << t.latLong;
    EXPECT_NE(t.latLong.find("  -  " + ll().getName()), std::string::npos);
    EXPECT_EQ(count(bar->positionBitmap(), pureBlue), 0);
    EXPECT_TRUE(bar->scaleBox->isLatLong);
}

TEST_F(StatusBarProgressTest, MinusOneShowsTheBusyBarAndZeroTheScaleBoxAgain) {
    start();
    moveOverMap();
    ASSERT_TRUE(bar->scaleBox->visible());
    os->percentCaption = "Loading";
    bar->showescape = true;
    TqvObject worker;  // a worker without its own handler passes its percent to os
    worker.setpercent(-1);
    EXPECT_TRUE(bar->busy());
    EXPECT_TRUE(bar->progress->visible());
    EXPECT_FALSE(bar->scaleBox->visible());
    EXPECT_EQ(bar->progress->percent(), -1);
    EXPECT_EQ(bar->progressCaption(), "Loading");
    const auto captionPixels = [this] {
        plat::Bitmap shot(bar->width(), bar->height());
        shot.setPixelFormat(plat::PixelFormat::pf32bit);
        bar->renderTo(shot, false);
        int n = 0;
        for (int y = bar->labelBox.top; y < bar->labelBox.bottom && y < shot.height(); ++y)
            for (int x = bar->labelBox.left; x < bar->labelBox.right; ++x) n += pureBlue(channels(shot.pixel(x, y)));
        return n;
    };
    EXPECT_GT(captionPixels(), 10) << "the caption in blue right of the bar";
    EXPECT_GT(count(bar->positionBitmap(), maroon), 20) << "Press escape key to abort...";
    moveOverMap();
    EXPECT_GT(count(bar->positionBitmap(), maroon), 20) << "a busy bar keeps its hint";
    worker.setpercent(40);
    EXPECT_EQ(bar->progress->percent(), 40);
    worker.setpercent(0);
    EXPECT_FALSE(bar->busy());
    EXPECT_FALSE(bar->progress->visible());
    EXPECT_TRUE(bar->scaleBox->visible());
    EXPECT_EQ(count(bar->positionBitmap(), maroon), 0);
    EXPECT_FALSE(bar->positionShown().coordinates.empty()) << "the position again";
    EXPECT_EQ(captionPixels(), 0);
}

TEST_F(StatusBarTest, AFullRedrawOffersTheAbortHintWhileItDrawsAndShowsTheViewAfter) {
    start();
    moveOverMap();
    bool escapeWhileDrawing = false;
    project->onNeedFurniture = [&](TObject*) { escapeWhileDrawing = bar->showescape; };
    view->setscale(20000);
    mapView->doRedraw(nullptr);
    project->onNeedFurniture = nullptr;
    EXPECT_TRUE(escapeWhileDrawing);
    EXPECT_FALSE(bar->showescape);
    EXPECT_FALSE(bar->busy()) << "the draw's progress ends with the scale box";
    EXPECT_DOUBLE_EQ(bar->scaleBox->scale(), 20000) << "the scale box shows the view's scale";
    EXPECT_EQ(bar->view(), view);
}

TEST_F(StatusBarProgressTest, LoadingAndSavingEndWithTheScaleBox) {
    start();
    const std::string file = (root / "p.geo").string();
    form->saveProject(file);
    EXPECT_FALSE(bar->busy()) << "after a save";
    form->loadProject(file);
    EXPECT_FALSE(bar->busy()) << "after a load";
    EXPECT_TRUE(bar->scaleBox->visible());
}

TEST_F(StatusBarProgressTest, TheMainFormsPercentAndALiveLayerRedrawReachTheBar) {
    start();
    form->percent = 30;
    bar->doPercent(form.get());
    EXPECT_TRUE(bar->busy());
    EXPECT_EQ(bar->progress->percent(), 30);
    // The live layer's redraw switches the progress off: a bar shown goes rather than stay.
    mapView->doRedrawLivelayer(nullptr);
    os->setpercent(50);
    EXPECT_TRUE(bar->withpercent) << "on again after the redraw";
    EXPECT_TRUE(bar->busy());
    bar->withpercent = false;
    bar->doPercent(os);
    EXPECT_FALSE(bar->busy()) << "without progress the percent counts as 0";
    bar->withpercent = true;
    os->setpercent(0);
    EXPECT_FALSE(bar->busy());
    EXPECT_TRUE(bar->scaleBox->visible());
}

TEST_F(StatusBarInputTest, TheOrientationDialogTurnsTheArrowAndTheViewHistoryUndoesIt) {
    start();
    form->status->setBounds(bar->boundsRect().left, 0, bar->width(), 60);  // a taller arrow to look at
    moveOverMap();
    const Treach before = arrowReach();
    EXPECT_GT(before.up + before.down, before.left + before.right) << "north up";
    const int views = mapView->backUp->viewCnt();
    whenShown([] {
        auto* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
        auto* dial = host ? dynamic_cast<TnorthDlg*>(host->fwin) : nullptr;
        if (!dial) return;
        plat::userClick(*dial, dial->dial.cx + dial->dial.radius / 2, dial->dial.cy);  // right of the centre
        plat::userClick(*dial->dlg->okbut, 3, 3);
    });
    plat::userClick(*bar, bar->nbox.left + 5, 5);
    EXPECT_DOUBLE_EQ(view->rotation, 90);
    EXPECT_EQ(mapView->backUp->viewCnt(), views + 1);
    const Treach turned = arrowReach();
    EXPECT_GT(turned.left + turned.right, turned.up + turned.down) << "north to the side";
    const int h = bar->northBitmap().height();
    EXPECT_GT(inkAcross(false, h * 5 / 8, h), inkAcross(false, 0, h * 3 / 8)) << "the head on the right: clockwise";
    // Shift+Backspace over the map: the previous view, north up again.
    mapView->doKeyDown(8, plat::ssShift);
    EXPECT_DOUBLE_EQ(view->rotation, 0);
    const Treach back = arrowReach();
    EXPECT_GT(back.up + back.down, back.left + back.right);
    EXPECT_GT(inkAcross(true, 0, h * 3 / 8), inkAcross(true, h * 5 / 8, h)) << "the head at the top";
}

TEST_F(StatusBarInputTest, CancellingTheOrientationDialogChangesNothing) {
    start();
    moveOverMap();
    const int views = mapView->backUp->viewCnt();
    whenShown([] {
        auto* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
        if (host) host->setModalResult(2);
    });
    plat::userClick(*bar, bar->nbox.left + 3, 5);
    EXPECT_DOUBLE_EQ(view->rotation, 0);
    EXPECT_EQ(mapView->backUp->viewCnt(), views);
}

TEST_F(StatusBarTest, TheNorthArrowIsDrawnOnlyWhenTheRotationChanges) {
    start();
    moveOverMap();
    const int draws = bar->northDraws();
    for (int i = 0; i < 5; ++i) moveOverMap();
    EXPECT_EQ(bar->northDraws(), draws);
    view->rotation = 30;
    moveOverMap();
    EXPECT_EQ(bar->northDraws(), draws + 1);
    moveOverMap();
    bar->setView(view);
    EXPECT_EQ(bar->northDraws(), draws + 1);
}

TEST_F(StatusBarInputTest, AChosenScaleGoesOnTheHistorySetsTheViewAndRedraws) {
    start();
    moveOverMap();
    const int views = mapView->backUp->viewCnt();
    bar->scaleBox->setscale(2500);
    bar->scaleBox->onScale(bar->scaleBox);
    EXPECT_DOUBLE_EQ(view->scale(), 2500);
    EXPECT_EQ(mapView->backUp->viewCnt(), views + 1);
    EXPECT_DOUBLE_EQ(bar->scaleBox->scale(), 2500) << "the redraw shows the view's scale";
}

TEST_F(StatusBarInputTest, HintsOverTheArrowAndTheCoordinatesAndTheirClick) {
    start();
    moveOverMap();
    plat::sendMouseMove(*bar, bar->nbox.left + 2, 5);
    EXPECT_EQ(bar->hint(), "North");
    EXPECT_EQ(bar->cursor(), plat::Cursor::HandPoint);
    plat::sendMouseMove(*bar, bar->nbox.right + 40, 5);
    EXPECT_EQ(bar->hint(), ll().getName());
    plat::sendMouseMove(*bar, 5, 5);
    EXPECT_EQ(bar->hint(), "");
    EXPECT_EQ(bar->cursor(), plat::Cursor::Default);
    plat::userClick(*bar, bar->nbox.right + 40, 5);  // no project manager: nothing happens
    int asked = 0;
    bar->onCoordinatesClick = [&] { ++asked; };
    plat::userClick(*bar, bar->nbox.right + 40, 5);
    EXPECT_EQ(asked, 1);
}

TEST_F(StatusBarInputTest, TheGpsHandlerReadsTheFileInTheDataHomeAndStopsItsTimer) {
    start();
    moveOverMap();
    EXPECT_FALSE(bar->gpsTimer->enabled()) << "nothing starts the poll";
    EXPECT_EQ(bar->gpsDir, plat::dataHomeDir() + "Quorvale/GPS/");
    EXPECT_TRUE(fs::is_directory(bar->gpsDir));
    writeFileBytes(bar->gpsDir + "gps.txt", "-0.1276\n51.5072\n");
    int followed = 0;
    bar->onGps = [&] { ++followed; };
    bar->gpsTimer->setEnabled(true);
    bar->doGpsTimer(bar->gpsTimer.get());
    EXPECT_FALSE(bar->gpsTimer->enabled());
    EXPECT_EQ(followed, 1);
    EXPECT_EQ(bar->gps.text.rfind("GPS: ", 0), 0u);
    const plat::Bitmap& bm = bar->positionBitmap();
    int green = 0;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = bm.width() * 2 / 3; x < bm.width(); ++x) {
            const Tchannels c = channels(bm.pixel(x, y));
            green += c.g > 90 && c.r < 60 && c.b < 60;
        }
    EXPECT_GT(green, 10) << "green, at the right end";
    writeFileBytes(bar->gpsDir + "gps.txt", "200\n51\n");
    bar->doGpsTimer(nullptr);
    EXPECT_EQ(bar->gps.text, "") << "off the earth: nothing";
    EXPECT_EQ(followed, 1);
}

TEST_F(StatusBarInputTest, TrackingRecentresOnAPositionOutsideTheMiddleHalfOnly) {
    start();
    const double cx = view->centrex, cy = view->centrey;
    TgpsPosition& gps = bar->gps;
    gps.x = cx + 10, gps.y = cy;  // near the middle
    form->followGps();
    EXPECT_EQ(view->centrex, cx) << "neither shown nor tracked";
    form->trackgps = true;
    form->followGps();
    EXPECT_EQ(view->centrex, cx) << "inside the middle half";
    gps.x = cx + mapView->width() * 0.4;  // a pixel a metre: beyond three quarters of the width
    form->followGps();
    EXPECT_EQ(view->centrex, gps.x);
    EXPECT_EQ(view->centrey, gps.y);
    form->trackgps = false;
}

TEST_F(StatusBarProgressTest, WithoutMini1TheBarIsPlainAndWithTheFramesItRuns) {
    start();
    EXPECT_FALSE(bar->animated());
    os->setpercent(50);
    const plat::Bitmap plain = bar->progress->bm;
    EXPECT_EQ(plain.pixel(plain.width() - 3, plain.height() / 2), 0xFFFFFF) << "white right of the navy part";
    os->setpercent(0);
    // The three frames beside the program: a bar of its own runs them.
    plat::Bitmap frame(12, 10);
    frame.setPixelFormat(plat::PixelFormat::pf24bit);
    frame.fill(0x00FF00);
    fs::create_directories(os->basedir());
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(TBitmapRead().saveAs(frame, os->basedir() + "mini" + std::to_string(i) + ".jpg"));
    TstatusPanel running(form.get());
    running.setBounds(0, 0, 600, 21);
    ASSERT_TRUE(running.animated());
    TqvObject worker;
    worker.onPercent = [&](TObject* s) { running.doPercent(s); };
    worker.setpercent(50);
    const plat::Bitmap& bm = running.progress->bm;
    EXPECT_EQ(running.lastPC, 50);
    int greenish = 0;
    for (int x = 0; x < bm.width(); ++x) greenish += channels(bm.pixel(x, bm.height() / 2)).g > 150;
    EXPECT_GT(greenish, 5) << "the frame drawn";
    // Busy, twice: the second draw is the first again, not the text combined over it twice.
    worker.setpercent(-1);
    const plat::Bitmap once = running.progress->bm;
    worker.setpercent(-1);
    const plat::Bitmap& twice = running.progress->bm;
    int differing = 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x) differing += once.pixel(x, y) != twice.pixel(x, y);
    EXPECT_EQ(differing, 0);
    int light = 0;
    for (int y = 1; y < twice.height() - 1; ++y)
        for (int x = 1; x < twice.width() - 1; ++x) {
            const Tchannels c = channels(twice.pixel(x, y));
            light += c.r > 120 && c.g > 120 && c.b > 120;
        }
    EXPECT_GT(light, 5) << "PROCESSING... light on the black bar";
    fs::remove(os->basedir() + "mini1.jpg");
    TstatusPanel plainAgain(form.get());
    EXPECT_FALSE(plainAgain.animated()) << "without mini1.jpg the others are not read";
}

}  // namespace
