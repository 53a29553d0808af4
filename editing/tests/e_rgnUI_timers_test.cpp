// The controller's two timers on the application's loop, read back from an offscreen canvas:
// the snap flash gives its patch back 300 ms later without holding up the move that showed it,
// and the pan frame's new-centre mark shows once the pointer has rested 400 ms in the border.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "editing/e_overlayPainter.h"
#include "editing/tests/editing_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/colours.h"

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Runs the loop until the condition holds or the milliseconds have passed; whether it held.
bool runUntil(const std::function<bool()>& holds, int milliseconds) {
    const Clock::time_point start = Clock::now();
    while (!holds() && msSince(start) < milliseconds) plat::Application::processEvents(5);
    return holds();
}

void runFor(int milliseconds) {
    runUntil([] { return false; }, milliseconds);
}

bool isRed(int c) { return (c & 0xFF) > 200 && (c >> 8 & 0xFF) < 80 && (c >> 16 & 0xFF) < 80; }

class TimersTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        bitmap.setPixelFormat(plat::PixelFormat::pf32bit);
        bitmap.setSize(800, 600);
        canvas = std::make_unique<plat::Canvas>(bitmap);
        bitmap.fill(kWhite);
        view->canvas = canvas.get();
        painter.topmostCanvas = canvas.get();
        ctl.setPainter(&painter);
    }
    void TearDown() override {
        ctl.setPainter(nullptr);
        view->canvas = nullptr;
        canvas.reset();
        EditingTest::TearDown();
    }
    void move(int x, int y) {
        at(x, y);
        ctl.MouseMove(nullptr, 0, x, y);
    }
    int redPixelsAround(int x, int y, int half) const {
        int n = 0;
        for (int py = y - half; py <= y + half; ++py)
            for (int px = x - half; px <= x + half; ++px)
                if (px >= 0 && py >= 0 && px < 800 && py < 600 && isRed(canvas->pixel(px, py))) ++n;
        return n;
    }

    plat::Bitmap bitmap;
    std::unique_ptr<plat::Canvas> canvas;
    ToverlayPainter painter;
};

TEST_F(TimersTest, TheSnapFlashGivesItsPatchBackFromA300MsTimerWithoutWaiting) {
    for (const bool sounds : {false, true}) {
        SCOPED_TRACE(sounds ? "with sounds" : "without sounds");
        ctl.withSounds = sounds;
        TreportRecorder recorder;
        const Clock::time_point start = Clock::now();
        ctl.showSnap(200, 150);
        EXPECT_LT(msSince(start), 100);  // no pause inside the move
        EXPECT_NE(canvas->pixel(203, 148), kWhite);  // the lime disc
        EXPECT_EQ(recorder.reports.size(), sounds ? 1u : 0u);
        runFor(200);
        EXPECT_NE(canvas->pixel(203, 148), kWhite) << "given back before 300 ms";
        EXPECT_TRUE(runUntil([&] { return canvas->pixel(203, 148) == kWhite; }, 3000));
        EXPECT_GE(msSince(start), 300);
        for (int y = 140; y < 160; ++y)
            for (int x = 190; x < 210; ++x) ASSERT_EQ(canvas->pixel(x, y), kWhite) << x << ", " << y;
    }
}

TEST_F(TimersTest, ASecondFlashBeforeTheFirstIsGivenBackLeavesNoMarkBehind) {
    ctl.showSnap(200, 150);
    ctl.showSnap(208, 150);  // overlapping the first patch
    EXPECT_NE(canvas->pixel(211, 148), kWhite);
    EXPECT_TRUE(runUntil([&] { return canvas->pixel(211, 148) == kWhite; }, 3000));
    for (int y = 135; y < 165; ++y)
        for (int x = 185; x < 225; ++x) ASSERT_EQ(canvas->pixel(x, y), kWhite) << x << ", " << y;
}

TEST_F(TimersTest, ThePanMarkShowsOnlyAfterThePointerRests400MsInTheBorder) {
    ctl.setTool(TrgnUI::toolLine);
    ctl.withPanFrame = true;
    ctl.panBox = {30, 30, 770, 570};
    int wholeViewPaints = 0;
    ctl.onNeedPaint = [&](TObject*) {
        if (ctl.repaintbox == view->box) ++wholeViewPaints;
    };
    // The new centre of a cursor halfway across the left strip is the cursor itself.
    move(14, 300);
    runFor(250);
    move(15, 300);  // moving again puts the mark off
    const Clock::time_point rested = Clock::now();
    ASSERT_NEAR(ctl.panX, 15, 1e-9);
    ASSERT_NEAR(ctl.panY, 300, 1e-9);
    runFor(250);
    ctl.doRepaint();
    EXPECT_EQ(redPixelsAround(15, 300, 20), 0) << "the mark before 400 ms of rest";
    wholeViewPaints = 0;
    EXPECT_TRUE(runUntil([&] { return wholeViewPaints > 0; }, 3000));
    EXPECT_GE(msSince(rested), 400);
    EXPECT_FALSE(ctl.panTimer.active());
    ctl.doRepaint();
    EXPECT_GT(redPixelsAround(15, 300, 20), 20);

    move(400, 300);  // back inside: the pending centre and its mark go
    EXPECT_EQ(ctl.panX, 0);
    bitmap.fill(kWhite);
    ctl.doRepaint();
    EXPECT_EQ(redPixelsAround(15, 300, 20), 0);
}

}  // namespace
