// The pop-up list: a click chooses and closes, Cancel, placement, a long sorted list.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_dlglayout.h"
#include "controls/i_listbox.h"
#include "controls/i_poplist.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/testing/native_probe.h"

namespace {

using Clock = std::chrono::steady_clock;

// The list shows itself modally, so a test registers its actions with whenShown and then calls
// execute(). Results are read from the list once it has returned.
class PopListTest : public ControlsTest {
protected:
    void TearDown() override {
        // The list has to go before the base class takes down what it relies on; left to the
        // destructor, it would go after that.
        list.reset();
        ControlsTest::TearDown();
    }
    void make(std::optional<plat::Rect> box = std::nullopt) {
        list = std::make_unique<TPopList>(box);
        // The count is taken before the line is added, so the ids are 100, 101 and 102, each 100
        // plus the line's index.
        for (const char* line : {"alpha", "beta", "gamma"}) list->items.add(line, 100 + list->items.count());
    }
    // Where the dialog stands while shown; closed with Cancel.
    plat::Rect shownBounds() {
        plat::Rect shown;
        whenShown([&] {
            // The bounds are read while the dialog is open, since they are of interest only as
            // shown.
            shown = list->dlg->boundsRect();
            list->dlg->cancel();
        });
        list->execute();
        return shown;
    }
    void clickLine(int index) {
        const plat::Rect r = plat::shownItemRect(*list->lb, index);
        plat::userClick(*list->lb, r.left + 3, r.top + 3);
    }
    std::unique_ptr<TPopList> list;
};

TEST_F(PopListTest, AClickOnALineClosesWithOKTwentyMillisecondsLaterWithOrWithoutTheOKButton) {
    for (const bool withOK : {true, false}) {
        make();
        list->withOK = withOK;
        // okShown starts as the opposite of the expected value, so a callback that never ran would
        // be noticed.
        bool okShown = !withOK, stillOpen = false;
        Clock::time_point clicked;
        whenShown([&] {
            okShown = list->dlg->okbut->visible();
            // The time is taken before the click, so the wait measured later covers the whole
            // delay. There is no upper limit, as a busy machine may be slower.
            clicked = Clock::now();
            clickLine(1);
            // This is read straight after the click, with no events processed in between, to show
            // that the click does not close the dialog itself.
            stillOpen = list->dlg && list->dlg->visible();
        });
        EXPECT_TRUE(list->execute());
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clicked);
        EXPECT_EQ(okShown, withOK);
        EXPECT_TRUE(stillOpen) << "the close waits for its timer";
        EXPECT_GE(waited.count(), 20);
        EXPECT_EQ(list->itemindex, 1);
        EXPECT_EQ(list->fobject, 101);
    }
}

TEST_F(PopListTest, CancelIsFalseAndKeepsTheLineLastClicked) {
    make();
    whenShown([&] { plat::userClick(*list->dlg->cancelBut, 3, 3); });
    EXPECT_FALSE(list->execute());
    EXPECT_EQ(list->itemindex, -1);
    whenShown([&] {
        // The click starts the delayed OK, but Cancel follows before it is due. The answer must be
        // false while the clicked index stays.
        clickLine(2);
        plat::userClick(*list->dlg->cancelBut, 3, 3);
    });
    EXPECT_FALSE(list->execute());
    EXPECT_EQ(list->itemindex, 2);
}

TEST_F(PopListTest, WithoutARectangleTheDialogIsCentredAndUnderABarItOpensBelowIt) {
    make();
    const plat::Rect screen = plat::screenRect();
    // The expected place is worked out from the list's size before it is shown.
    const plat::Point centred = centredOnScreen(screen.width(), screen.height(), list->width(), list->height());
    plat::Rect shown = shownBounds();
    EXPECT_EQ(shown.left, centred.x);
    EXPECT_EQ(shown.top, centred.y);

    const plat::Rect bar{40, 20, 300, 44};
    make(bar);
    shown = shownBounds();
    EXPECT_EQ(shown.left, bar.left);
    // The dialog's top touches the bar's lower edge: the bar at 40, 20 to 300, 44 gives 40, 44.
    EXPECT_EQ(shown.top, bar.bottom);

    const plat::Rect work = os->workarea();
    // The rectangle ends 10 pixels above the bottom of the work area and at its right edge, so the
    // dialog fits neither below it nor to its right.
    make(plat::Rect{work.right - 20, work.bottom - 30, work.right, work.bottom - 10});
    shown = shownBounds();
    EXPECT_LT(shown.left, work.right - 20) << "moved left into the work area";
    EXPECT_LT(shown.top, work.bottom - 10) << "moved up into the work area";
    EXPECT_LE(shown.right, work.right);
}

TEST_F(PopListTest, ThirtySortedMarkersScrollInAPanelThreeHundredHigh) {
    list = std::make_unique<TPopList>();
    // The lines go in from 30 down to 1 so that sorting has work to do. The leading zero makes the
    // order by text the order by number; without it "marker 10" would come before "marker 2".
    for (int i = 30; i >= 1; --i) list->items.add("marker " + std::string(i < 10 ? "0" : "") + std::to_string(i), i);
    list->items.sort();
    int shownHeight = 0, count = 0, rowsShown = 0;
    std::string first, last;
    whenShown([&] {
        shownHeight = list->lb->height();
        count = list->lb->count();
        first = list->lb->item(0);
        last = list->lb->item(29);
        rowsShown = list->lb->itemAreaHeight() / list->lb->itemHeight();
        list->dlg->cancel();
    });
    list->execute();
    // The list's height stops at gp(300) instead of growing with its lines.
    EXPECT_EQ(shownHeight, os->gp(300));
    EXPECT_EQ(count, 30);
    EXPECT_EQ(first, "marker 01");
    EXPECT_EQ(last, "marker 30");
    EXPECT_LT(rowsShown, 30) << "the rest is reached by the scroll bar";
}

TEST_F(PopListTest, TheTickAfterShowingSelectsTheLinesWithIdOne) {
    make();
    list->items.setObject(2, 1);
    list->itemindex = 0;
    // -2 is neither a line nor "none selected", so a callback that never ran cannot be mistaken
    // for a result.
    int shown = -2;
    whenShown([&] {
        // The tick comes 10 ms after the show; a loaded machine may run this first.
        for (int waited = 0; waited < 2000 && list->lb->itemIndex() != 2; waited += 10)
            plat::Application::processEvents(10);
        // The loop before this has to process events, because the tick arrives through them. It
        // gives up after 200 rounds, and the expectation below then fails instead of the test
        // hanging.
        shown = list->lb->itemIndex();
        list->dlg->cancel();
    });
    list->execute();
    EXPECT_EQ(shown, 2);
}

}  // namespace
