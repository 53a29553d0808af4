// The wait windows of the progress manager, the progress bar and the quit panel.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_wait.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/testing/colours.h"
#include "platform/testing/native_probe.h"

namespace {

// Checks the progress bar by its pixels, the wait windows by what doShow opens and removes, and
// the quit panel by what execute returns. The bar keeps its text in the layer bm1 and the finished
// picture in bm, so the helpers compare the two bitmaps and need not know the font.
// connectWaitWindows ties the windows to the progress manager; from then on doShow with a sender
// opens a window and doShow with null takes it away.
constexpr TColor kDialogBlue = 15386796;

class ProgressTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = std::make_unique<plat::Form>();
        bar = new TProgress(form.get());
        bar->setBounds(0, 0, 200, 20);
    }
    // The form goes first and takes the bar with it, while what the base fixture set up is still
    // there.
    void TearDown() override {
        form.reset();
        ControlsTest::TearDown();
    }
    // The columns of the text layer that hold any text.
    int inkColumns() const {
        int n = 0;
        for (int x = 0; x < bar->bm1.width(); ++x) {
            bool ink = false;
            // Black is the empty value of the text layer, since XOR with it leaves the background
            // as it is. The scan of a column ends at its first inked pixel.
            for (int y = 0; y < bar->bm1.height() && !ink; ++y) ink = bar->bm1.pixel(x, y) != kBlack;
            n += ink;
        }
        return n;
    }
    // Every pixel of the bar is the background XOR the text layer.
    bool combinedByXor(TColor background, int fromX, int toX) const {
        // The top and bottom rows are left out because a framed bar has its black line there. The
        // column toX itself is not checked.
        for (int y = 1; y < bar->height() - 1; ++y)
            for (int x = fromX; x < toX; ++x)
                if (bar->bm.pixel(x, y) != (background ^ bar->bm1.pixel(x, y))) return false;
        return true;
    }
    std::unique_ptr<plat::Form> form;
    TProgress* bar = nullptr;
};

}  // namespace

TEST_F(ProgressTest, APercentAboveAHundredDrawsAFullBarWithAHundredPercent) {
    bar->setPercent(100);
    // A copy, because the next setPercent draws into the same layer.
    const plat::Bitmap hundred = bar->bm1;
    bar->setPercent(150);
    EXPECT_EQ(bar->percent(), 100);
    EXPECT_EQ(bar->bm.pixel(0, 0), kBlack);
    EXPECT_EQ(bar->bm.pixel(199, 19), kBlack);
    EXPECT_TRUE(combinedByXor(kNavy, 1, 199));
    EXPECT_GT(inkColumns(), 0);
    for (int x = 0; x < 200; ++x) ASSERT_EQ(bar->bm1.pixel(x, 5), hundred.pixel(x, 5)) << x;
}

TEST_F(ProgressTest, APartBarIsNavyToItsPercentAndWhiteBeyond) {
    bar->setPercent(25);
    // The frame leaves 198 columns inside: 198 * 25 = 4950, plus 50 and divided by 100 gives 50,
    // and 1 more for the frame gives 51. Columns 1 to 50 are navy, 51 to 198 white.
    const int x = (198 * 25 + 50) / 100 + 1;  // 50.5 rounds to the even 50
    EXPECT_TRUE(combinedByXor(kNavy, 1, x));
    EXPECT_TRUE(combinedByXor(kWhite, x, 199));
}

TEST_F(ProgressTest, WorkOfUnknownLengthIsABlueBarSayingProcessing) {
    bar->setPercent(-1);
    EXPECT_EQ(bar->percent(), -1);
    EXPECT_EQ(bar->bm.pixel(0, 0), kBlack);
    EXPECT_TRUE(combinedByXor(kDialogBlue, 1, 199));
    // Counted now, since drawing 100 percent replaces the text.
    const int processing = inkColumns();
    bar->setPercent(100);
    EXPECT_GT(processing, 2 * inkColumns());  // "PROCESSING..." is far wider than "100%"
}

TEST_F(ProgressTest, NoPercentIsAWhiteBarWithDarkText) {
    bar->setPercent(0);
    EXPECT_EQ(bar->bm.pixel(0, 0), kWhite);
    // An empty bar has no frame, so the check runs over the full width, from column 0.
    EXPECT_TRUE(combinedByXor(kWhite, 0, 200));
    EXPECT_GT(inkColumns(), 0);
}

TEST_F(ProgressTest, ACustomDrawReplacesTheBar) {
    TObject* drawnOn = nullptr;
    bar->onCustomDraw = [&](TObject* sender) {
        drawnOn = sender;
        bar->bm.fill(0x00FF00);
    };
    bar->setPercent(50);
    // The handler gets the bitmap to draw on as its sender, not the bar.
    EXPECT_EQ(drawnOn, &bar->bm);
    // The text is still combined with whatever the handler painted, so a custom background keeps
    // the percent readable in the picture.
    EXPECT_TRUE(combinedByXor(0x00FF00, 0, 200));
}

using WaitManTest = ControlsTest;

TEST_F(WaitManTest, ASecondShowReplacesTheWaitWindowAndNoSenderHidesIt) {
    TwaitWindows& windows = connectWaitWindows();
    EXPECT_EQ(&connectWaitWindows(), &windows);
    TqvObject first, second;
    first.key = "Reading";
    second.key = "Converting the features";
    waitMan()->doShow(&first);
    ASSERT_NE(windows.ww, nullptr);
    EXPECT_EQ(windows.ww->caption(), "Reading");
    // Saved now because the next doShow replaces the window that ww points to.
    const int narrow = windows.ww->width();
    waitMan()->doShow(&second);
    ASSERT_NE(windows.ww, nullptr);
    EXPECT_EQ(windows.ww->caption(), "Converting the features");
    EXPECT_GT(windows.ww->width(), narrow);
    EXPECT_EQ(windows.ww->height(), 50);
    EXPECT_TRUE(windows.ww->visible());
    waitMan()->doShow(nullptr);
    EXPECT_EQ(windows.ww, nullptr);
    // Hiding with no window open has to be harmless.
    waitMan()->doShow(nullptr);
    EXPECT_EQ(windows.ww, nullptr);
}

TEST_F(WaitManTest, TheWaitWindowIsPaintedBeforeTheWorkAndTheBarAsTheProgressMoves) {
    TwaitWindows& windows = connectWaitWindows();
    // Created before any window is shown, so that the first paints are recorded too.
    const plat::PaintWatch watch;
    plat::Form panel;
    panel.setBounds(0, 0, 220, 30);
    auto* bar = new TProgress(&panel);
    bar->setBounds(0, 0, 200, 20);
    panel.show();
    os->onPercent = [&](TObject*) { bar->setPercent(static_cast<int>(waitMan()->percent())); };
    TqvObject task;
    task.key = "Reading";
    waitMan()->doShow(&task);
    ASSERT_NE(windows.ww, nullptr);
    // No events have been processed since doShow, so the paint must have happened inside that
    // call.
    EXPECT_FALSE(watch.paintsOf(*windows.ww).empty());
    // The work: 400 ms on this thread, the progress moving every millisecond.
    const auto start = std::chrono::steady_clock::now();
    for (int ms = 1; ms <= 400; ++ms) {
        // A busy wait on purpose: it handles no events, so the paints of the bar must come out of
        // setpercent itself.
        while (std::chrono::steady_clock::now() < start + std::chrono::milliseconds(ms)) {
        }
        // Runs from 0.25 to 100. The handler cuts it to a whole number, so the bar's value changes
        // on every fourth step.
        waitMan()->setpercent(ms / 4.0);
    }
    const std::vector<double> paints = watch.paintsOf(*bar);
    // The handler refers to the local bar, while os outlives this test.
    os->onPercent = nullptr;
    waitMan()->doShow(nullptr);
    ASSERT_GE(paints.size(), 3u);
    // A paint comes while its pass runs; passes start repaintInterval apart.
    for (std::size_t i = 1; i < paints.size(); ++i) EXPECT_GE(paints[i] - paints[i - 1], 40) << i;
}

TEST_F(WaitManTest, TheQuitPanelAnswersByItsButtonsAndCancelsWhenClosed) {
    plat::Form main;
    auto* panel = new TquitForm(&main);
    EXPECT_EQ(panel->width(), 340);
    EXPECT_EQ(panel->height(), 156);
    struct Case {
        Tbutton* button;
        int top;
        int result;
    };
    for (const Case& c : {Case{panel->quitBut, 50, 7}, Case{panel->saveBut, 84, 6}, Case{panel->cancelBut, 118, 2}}) {
        // The buttons leave 8 pixels on both sides of the 340 wide panel. Their tops are 34 apart:
        // 24 of height and a gap of 10.
        EXPECT_EQ(c.button->boundsRect(), (plat::Rect{8, c.top, 332, c.top + 24}));
        EXPECT_EQ(c.button->getfsize(), 12);
        // Arranged before execute, which returns only once the panel has been answered.
        whenShown([&] {
            plat::userMouse(*c.button, plat::UserMouse::Press, 5, 5);
            plat::userMouse(*c.button, plat::UserMouse::Release, 5, 5);
        });
        EXPECT_EQ(panel->execute(), c.result);
        // After an answer the panel is back on its parent and has no dialog, which lets the loop
        // execute the same panel again.
        EXPECT_EQ(panel->parent(), &main);
        EXPECT_EQ(panel->dlg, nullptr);
    }
    // Closing the dialog answers 2, the same as the cancel button.
    whenShown([&] { panel->dlg->close(); });
    EXPECT_EQ(panel->execute(), 2);
}

TEST_F(WaitManTest, TheQuitPanelIsNavyWithItsTitleInWhite) {
    TquitForm panel(nullptr);
    plat::Bitmap bm(340, 156);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    panel.renderTo(bm, false);
    EXPECT_EQ(bm.pixel(2, 2), kNavy);
    int white = 0;
    // The rows of the title, above the first button at 50.
    for (int y = 8; y < 40; ++y)
        for (int x = 0; x < 340; ++x) white += bm.pixel(x, y) == kWhite;
    EXPECT_GT(white, 0);
    EXPECT_EQ(bm.pixel(5, 30), kNavy);  // the title is centred, not at the left
}
