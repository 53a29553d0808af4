// The page-dialog hosts: sizing around the page, the button row, the course of a show, and
// every way a show ends.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/testing/native_probe.h"
#include "platform/timer.h"

namespace {

using plat::UserMouse;

// Press and release both fall inside the button, at 3,3, which makes a full click. Inside a show
// this sets the button's modal result and ends the modal loop.
void press(plat::Control& button) {
    plat::userMouse(button, UserMouse::Press, 3, 3);
    plat::userMouse(button, UserMouse::Release, 3, 3);
}

// The page has no parent of its own and belongs to the fixture; the host borrows it for the length
// of a show. Most tests go through showAnd, which plans an action for the moment the dialog is up
// and then blocks in showModal.
class DlgTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        page = std::make_unique<TownedControl>(nullptr);
        page->setBounds(0, 0, 200, 120);
        dlg = std::make_unique<TQVdlg>(page.get());
    }
    void TearDown() override {
        // The host goes before the page, because it was made around the page and may still have it
        // as a child. Tests that have already reset the host do no harm here, as resetting an
        // empty pointer does nothing.
        dlg.reset();
        page.reset();
        ControlsTest::TearDown();
    }
    // Shows the page centred and runs the action inside the modal loop; the result.
    int showAnd(std::function<void()> action) {
        // The action has to be planned first, since showModal does not return until the show ends.
        // The action must therefore close the dialog itself, or the test hangs.
        whenShown(std::move(action));
        return dlg->showModal(page.get());
    }
    std::unique_ptr<TownedControl> page;
    std::unique_ptr<TQVdlg> dlg;
};

}  // namespace

TEST_F(DlgTest, ANewHostIsHiddenInTheDialogColourAndListed) {
    EXPECT_FALSE(dlg->visible());
    EXPECT_EQ(dlg->colour(), dlgColour);
    EXPECT_EQ(dlg->minwidth, 100);
    EXPECT_EQ(dlg->okbut->caption(), "OK");
    EXPECT_EQ(dlg->cancelBut->caption(), "Cancel");
    // These numbers are what showModal returns for each button, and the test of the ways to close
    // relies on the same values.
    EXPECT_EQ(dlg->okbut->modalResult, 1);
    EXPECT_EQ(dlg->cancelBut->modalResult, 2);
    EXPECT_EQ(dlg->noBut->modalResult, 7);
    EXPECT_EQ(dlg->yesBut->modalResult, 6);
    EXPECT_EQ(dlg->retryBut->modalResult, 4);
    // dlgs is a global list: a host enters it when made and leaves it when freed. A count of one
    // also means that earlier tests left no host behind.
    ASSERT_EQ(dlgs.size(), 1u);
    EXPECT_EQ(dlgs[0].dlg, dlg.get());
    dlg.reset();
    EXPECT_TRUE(dlgs.empty());
}

TEST_F(DlgTest, TheClientAreaIsThePageWidenedToTheLeastWidthPlusTwo) {
    // A page 60 wide is widened to the least width of 100, and the host adds 2, giving 102. One
    // 500 wide is kept, giving 502.
    for (const auto& [pageWidth, clientWidth] : {std::pair{60, 102}, std::pair{500, 502}}) {
        page->setBounds(0, 0, pageWidth, 80);
        int shownWidth = 0, shownHeight = 0;
        plat::Rect pageBounds;
        // Sizes are copied while the dialog is up, because the page leaves the host when the show
        // ends.
        showAnd([&] {
            shownWidth = dlg->width();
            shownHeight = dlg->height();
            pageBounds = page->boundsRect();
            press(*dlg->okbut);
        });
        EXPECT_EQ(shownWidth, clientWidth);
        EXPECT_EQ(shownHeight, os->gp(24.0) + 80 + 3);
        // The page sits one pixel in from the left and two down from the top. For the narrow page
        // the right edge is 1 + 102 - 2 = 101, so the page is 100 wide, and the bottom is 2 + 80 =
        // 82.
        EXPECT_EQ(pageBounds, (plat::Rect{1, 2, 1 + clientWidth - 2, 82}));
    }
}

TEST_F(DlgTest, TheButtonRowSitsAtTheBottomWithOkAtTheRight) {
    plat::Rect ok, cancel;
    showAnd([&] {
        ok = dlg->okbut->boundsRect();
        cancel = dlg->cancelBut->boundsRect();
        press(*dlg->okbut);
    });
    // The client area worked out from the 200 by 120 page: 2 more in width, and the button row
    // plus 3 more in height.
    const int cw = 200 + 2, ch = os->gp(24.0) + 120 + 3;
    EXPECT_EQ(ok.top, ch - os->gp(22));
    EXPECT_EQ(ok.height(), os->gp(20));
    EXPECT_EQ(ok.left, cw - ok.width() - os->gp(4));
    // Cancel is placed from the left edge of OK, with the same gap that OK keeps to the edge of
    // the dialog.
    EXPECT_EQ(cancel.left, ok.left - os->gp(4) - cancel.width());
    EXPECT_EQ(cancel.top, ok.top);
}

TEST_F(DlgTest, WithOkHiddenCancelMovesToTheRight) {
    dlg->okbut->setVisible(false);
    plat::Rect cancel;
    showAnd([&] {
        cancel = dlg->cancelBut->boundsRect();
        press(*dlg->cancelBut);
    });
    EXPECT_EQ(cancel.left, dlg->width() - cancel.width() - os->gp(4));
    EXPECT_FALSE(dlg->okbut->visible());
}

TEST_F(DlgTest, CaptionedNoAndRetryLineUpFromTheLeftAndYesStaysHidden) {
    // A caption is what brings these three buttons into the row. Yes gets none, so it stays hidden
    // and leaves no hole: Retry follows directly after No.
    dlg->noBut->setCaption("No");
    dlg->retryBut->setCaption("Retry");
    plat::Rect no, retry;
    // Starts as true so that the last check fails if the action never ran.
    bool yesShown = true;
    showAnd([&] {
        no = dlg->noBut->boundsRect();
        retry = dlg->retryBut->boundsRect();
        yesShown = dlg->yesBut->visible();
        press(*dlg->cancelBut);
    });
    EXPECT_EQ(no.left, os->gp(4));
    EXPECT_EQ(retry.left, no.right + os->gp(4));
    EXPECT_FALSE(yesShown);
}

TEST_F(DlgTest, TheStateRunsThroughTheShowAndBackToIdle) {
    std::vector<int> states;
    dlg->onPreShow = [&](TObject* sender) {
        // The senders differ: onPreShow is sent by the host, onFinish by the page.
        EXPECT_EQ(sender, dlg.get());
        states.push_back(dlg->state);
    };
    dlg->onFinish = [&](TObject* sender) {
        EXPECT_EQ(sender, page.get());
        states.push_back(dlg->state);
    };
    showAnd([&] {
        states.push_back(dlg->state);
        press(*dlg->okbut);
    });
    states.push_back(dlg->state);
    // State 1 is seen in onPreShow, 2 while the dialog is up, 3 in onFinish and 0 once showModal
    // has returned.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(DlgTest, EveryWayOfClosingEndsTheShowAndOnlyOkApplies) {
    // Without captions these buttons would be hidden during the show, and the cases below could
    // not press them.
    dlg->noBut->setCaption("No");
    dlg->yesBut->setCaption("Yes");
    dlg->retryBut->setCaption("Retry");
    struct Case {
        const char* how;
        std::function<void()> close;
        int result;
    };
    const Case cases[] = {
        {"OK", [&] { press(*dlg->okbut); }, 1},
        {"Cancel", [&] { press(*dlg->cancelBut); }, 2},
        {"No", [&] { press(*dlg->noBut); }, 7},
        {"Yes", [&] { press(*dlg->yesBut); }, 6},
        {"Retry", [&] { press(*dlg->retryBut); }, 4},
        {"close box", [&] { dlg->close(); }, 2},
        {"cancel", [&] { dlg->cancel(); }, 2},
        {"ok", [&] { dlg->ok(); }, 1},
    };
    // One host serves all the cases in turn, so each case also checks that the one before left it
    // fit to be shown again.
    for (const Case& c : cases) {
        int finished = 0, applied = 0;
        dlg->onFinish = [&](TObject*) { ++finished; };
        dlg->onResult = [&](TObject*) { ++applied; };
        EXPECT_EQ(showAnd(c.close), c.result) << c.how;
        EXPECT_EQ(finished, 1) << c.how;
        // onFinish comes after every show, onResult just when the result is 1, whether that came
        // from the button or from ok().
        EXPECT_EQ(applied, c.result == 1 ? 1 : 0) << c.how;
        EXPECT_EQ(dlg->state, 0) << c.how;
        EXPECT_EQ(page->parent(), nullptr) << c.how;
        // The host lets go of the page after each show but stays in the global list, hidden and
        // ready for the next.
        EXPECT_EQ(dlg->fwin, nullptr) << c.how;
        EXPECT_FALSE(dlg->visible()) << c.how;
        EXPECT_EQ(dlgs.size(), 1u) << c.how;
    }
}

TEST_F(DlgTest, APageKeptParentedIsReleasedAliveWhenTheHostIsFreed) {
    // With this off, the page remains a child of the host after the show. Freeing the host must
    // then detach the page rather than free it with its children, since the fixture still owns it.
    dlg->releaseWindow = false;
    showAnd([&] { press(*dlg->okbut); });
    EXPECT_EQ(page->parent(), dlg.get());
    dlg.reset();
    EXPECT_EQ(page->parent(), nullptr);
    // Reading the width shows that the page is still alive; it stayed 200 because that is above
    // the least width.
    EXPECT_EQ(page->width(), 200);
    EXPECT_TRUE(dlgs.empty());
}

TEST_F(DlgTest, AHostBelowAControlNearTheBottomIsMovedUpIntoTheWorkArea) {
    const plat::Rect area = os->workarea();
    // The control ends 10 above the bottom of the work area, so a page 120 high has no room below
    // it.
    const plat::Rect nearBottom{100, area.bottom - 30, 160, area.bottom - 10};
    int outerBottom = 0, left = 0;
    whenShown([&] {
        const plat::Rect b = dlg->boundsRect();
        // boundsRect leaves out the caption and the frame, so they are added to get the real lower
        // edge, with the border counted for top and bottom.
        outerBottom = b.bottom + plat::captionHeight() + 2 * plat::frameBorderHeight();
        left = b.left;
        press(*dlg->okbut);
    });
    dlg->showModal(nearBottom, page.get());
    EXPECT_EQ(outerBottom, area.bottom);
    EXPECT_EQ(left, 100);
}

TEST_F(DlgTest, AHostBelowAControlStartsAtItsBottomLeftCorner) {
    plat::Form owner;
    owner.setBounds(50, 40, 300, 200);
    auto* anchor = new TownedControl(&owner);
    anchor->setBounds(10, 20, 80, 24);
    // The control is at 10,20 and is 24 high, so its lower left corner in the owner is 10,44, here
    // turned into screen coordinates.
    const plat::Point corner = owner.clientToScreen({10, 44});
    plat::Point shown;
    whenShown([&] {
        shown = {dlg->boundsRect().left, dlg->boundsRect().top};
        press(*dlg->okbut);
    });
    dlg->showModal(*anchor, page.get());
    EXPECT_EQ(shown, corner);
}

TEST_F(DlgTest, AnExceptionInAnyEventStillEndsTheShowCleanly) {
    struct Case {
        const char* event;
        // A pointer to member lets the same body put the throwing handler into each of the three
        // events.
        TNotifyEvent TQVdlg::*handler;
    };
    for (const Case& c : {Case{"onPreShow", &TQVdlg::onPreShow}, Case{"onFinish", &TQVdlg::onFinish},
                          Case{"onResult", &TQVdlg::onResult}}) {
        // Each case has its own host beside the fixture's, so the closing count of one shows that
        // every one of these left the list even though its show threw.
        TQVdlg host(page.get());
        host.*c.handler = [](TObject*) { throw std::runtime_error("page failed"); };
        // A press due while the show would run; it finds none.
        plat::Timer::singleShot(30, [&] {
            if (host.visible()) press(*host.okbut);
        });
        EXPECT_THROW(host.showModal(page.get()), std::runtime_error) << c.event;
        EXPECT_EQ(host.state, 0) << c.event;
        EXPECT_EQ(page->parent(), nullptr) << c.event;
        EXPECT_FALSE(host.visible()) << c.event;
        // The timer's callback refers to host, so the timer must have run out before host leaves
        // scope at the end of this turn.
        plat::Application::processEvents(60);  // the pending press finds no show
    }
    EXPECT_EQ(dlgs.size(), 1u);
}

TEST_F(DlgTest, TheLiteHostGivesThePageBackWhereItWas) {
    plat::Form home;
    auto* panel = new TownedControl(&home);
    panel->setBounds(7, 9, 120, 60);
    TQVdlgLite lite;
    bool started = false;
    plat::Point hostedAt;
    lite.onstart = [&](TObject* sender) {
        EXPECT_EQ(sender, &lite);
        started = true;
        hostedAt = {panel->boundsRect().left, panel->boundsRect().top};
        EXPECT_EQ(panel->parent(), &lite);
        // Setting the result inside onstart ends the show as soon as it starts, so no planned
        // action is needed.
        lite.setModalResult(6);
    };
    EXPECT_EQ(lite.showModal(panel), 6);
    EXPECT_TRUE(started);
    EXPECT_EQ(hostedAt, (plat::Point{0, 0}));
    EXPECT_EQ(panel->parent(), &home);
    // setBounds takes a width and a height, Rect a right and a bottom edge: 7 + 120 = 127 and 9 +
    // 60 = 69.
    EXPECT_EQ(panel->boundsRect(), (plat::Rect{7, 9, 127, 69}));
}

TEST_F(DlgTest, TheLiteHostStartsByGivingThePageTheMouse) {
    TQVdlgLite lite;
    bool captured = false;
    page->setBounds(0, 0, 50, 50);
    // The look at the capture is put off until the show has started; close() then ends it with
    // result 2, and the capture must be given up again.
    plat::Timer::singleShot(60, [&] {
        captured = page->mouseCapture();
        lite.close();
    });
    EXPECT_EQ(lite.showModal(page.get()), 2);
    EXPECT_TRUE(captured);
    EXPECT_FALSE(page->mouseCapture());
}

TEST_F(DlgTest, SwitchingToAnotherProgramMovesTheShownDialogOffTheScreenAndBack) {
    const int screenWidth = plat::screenRect().width();
    int shown = 0, away = 0, back = 0;
    showAnd([&] {
        plat::userSwitchesApplication(true);  // already active: stays
        shown = dlg->boundsRect().left;
        plat::userSwitchesApplication(false);
        away = dlg->boundsRect().left;
        plat::userSwitchesApplication(true);
        back = dlg->boundsRect().left;
        press(*dlg->okbut);
    });
    // The dialog is moved right by one full screen width, which takes it out of sight while it
    // stays shown and its modal loop keeps running.
    EXPECT_EQ(away, shown + screenWidth);
    EXPECT_EQ(back, shown);
    const int idle = dlg->boundsRect().left;
    plat::userSwitchesApplication(false);
    EXPECT_EQ(dlg->boundsRect().left, idle);  // a hidden dialog stays put
    // Makes the program active again, so that the tests after this one do not start in the
    // background.
    plat::userSwitchesApplication(true);
}

TEST_F(DlgTest, TheHostIsPaintedInItsColourUnderABlueTopLine) {
    plat::Bitmap bm(dlg->width(), dlg->height());
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    dlg->renderTo(bm, false);
    // Colours carry blue in the high byte, so 0xFF0000 is blue. Testing column 10 and the last
    // column shows that the line reaches the right edge.
    EXPECT_EQ(bm.pixel(10, 0), 0xFF0000);
    EXPECT_EQ(bm.pixel(dlg->width() - 1, 0), 0xFF0000);
    EXPECT_EQ(bm.pixel(10, 5), dlgColour);
}
