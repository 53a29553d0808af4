/*
 * Drives the program's pop-up list with menu messages and checks what it passes on. A test names
 * the menu's window in p_PopUpList::win and sends messages with tellList, or shows a real menu.
 * The start and end of the menu loop go to the active form at once, while the closing of the menu
 * is posted to win and arrives only when events are processed. Recorder windows keep what reaches
 * them, and the log file shows what happened when a form threw.
 */
#include "foundation/p_PopUpList.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/timer.h"

namespace {

struct Received {
    unsigned msg;
    std::intptr_t wParam, lParam;
    bool operator==(const Received&) const = default;
};

// Records the messages it receives; fails on them when asked to.
template <class Base>
class Recorder : public Base {
public:
    using Base::Base;
    std::vector<Received> received;
    bool failing = false;

protected:
    void WndProc(plat::Message& message) override {
        // The message is stored before the throw, so a failing window still shows what it was
        // sent. Nothing is passed on to Base, so handling ends here.
        received.push_back({message.msg, message.wParam, message.lParam});
        if (failing) throw std::runtime_error("form");
    }
};

using RecordingForm = Recorder<plat::Form>;
using RecordingControl = Recorder<plat::Control>;

// The menu flags travel in the high word of wParam, with the item in the low word. A close is this
// flag together with an lParam of 0.
constexpr std::intptr_t kClosedWParam = std::intptr_t(plat::mfMenuClosed) << 16;

// Services started, so the program's list is in place; the window of a pop-up menu on a
// form, and no window named after the test.
class PopUpListTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    void TearDown() override {
        // win is static and outlives the fixture, while menuWindow does not, so a test that ended
        // early would leave its window named for the next one.
        p_PopUpList::win = nullptr;
        FoundationTest::TearDown();
    }
    static void tellList(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
        plat::popupList().Perform(msg, wParam, lParam);
    }
    // Shows the form and waits until it is the active one.
    static bool activate(plat::Form& form) {
        form.show();
        // Activation comes through the event loop, so events are processed for up to 50 rounds;
        // the caller must check the result, as the form may still not be active.
        for (int i = 0; i < 50 && plat::Application::activeForm() != &form; ++i) plat::Application::processEvents(5);
        return plat::Application::activeForm() == &form;
    }
    std::string logText() const { return readFileBytes(os->configdir() + "log.txt"); }

    // owner has to be declared before menuWindow, which takes its address; members are destroyed
    // in reverse order, so the control also goes first.
    plat::Form owner;
    RecordingControl menuWindow{&owner};
};

}  // namespace

TEST_F(PopUpListTest, ServicesPutTheProgramsListInPlace) {
    EXPECT_NE(dynamic_cast<TPopupListEx*>(&plat::popupList()), nullptr);
}

TEST_F(PopUpListTest, AClosedMenuPostsOneCloseMessageToItsWindow) {
    p_PopUpList::win = &menuWindow;
    tellList(plat::wmMenuSelect, std::intptr_t(plat::mfHilite) << 16 | 1, 1234);  // an item highlighted
    EXPECT_EQ(p_PopUpList::win, &menuWindow);
    tellList(plat::wmMenuSelect, kClosedWParam, 0);
    EXPECT_EQ(p_PopUpList::win, nullptr);
    EXPECT_TRUE(menuWindow.received.empty());  // posted, not performed
    plat::Application::processEvents(20);
    EXPECT_EQ(menuWindow.received, std::vector<Received>({{p_PopUpList::cm_PopupClosed, 0, 0}}));
    tellList(plat::wmMenuSelect, kClosedWParam, 0);  // a second close without a new pop-up
    plat::Application::processEvents(20);
    EXPECT_EQ(menuWindow.received.size(), 1u);
}

TEST_F(PopUpListTest, AMenuWindowFreedBeforeTheCloseIsNotPosted) {
    auto* freed = new RecordingControl(&owner);
    p_PopUpList::win = freed;
    // The window goes while win was last set to it, so the close has to find out that there is no
    // target left.
    delete freed;
    tellList(plat::wmMenuSelect, kClosedWParam, 0);  // ASan would catch a post to it
    plat::Application::processEvents(20);
    EXPECT_EQ(p_PopUpList::win, nullptr);
}

TEST_F(PopUpListTest, MenuLoopStartAndEndArePerformedOnTheActiveForm) {
    RecordingForm form;
    ASSERT_TRUE(activate(form));
    tellList(plat::wmEnterMenuLoop, 1, 7);
    tellList(plat::wmExitMenuLoop, 1, 8);
    // No events are processed before this check: the loop messages are performed during tellList,
    // with wParam and lParam unchanged.
    EXPECT_EQ(form.received, std::vector<Received>({{p_PopUpList::cm_MenuLoopStarted, 1, 7},
                                                    {p_PopUpList::cm_MenuLoopEnded, 1, 8}}));
    tellList(plat::wmMenuSelect, kClosedWParam, 0);  // the form hears no close
    EXPECT_EQ(form.received.size(), 2u);
}

TEST_F(PopUpListTest, WithoutAnActiveFormNothingIsSent) {
    RecordingForm hidden;
    // The form is made but not shown, so there is no active form to tell. The list must then stay
    // silent, in the log as well.
    ASSERT_EQ(plat::Application::activeForm(), nullptr);
    tellList(plat::wmEnterMenuLoop, 1, 0);
    tellList(plat::wmExitMenuLoop, 1, 0);
    plat::Application::processEvents(20);
    EXPECT_TRUE(hidden.received.empty());
    EXPECT_EQ(logText().find("TPopUpListEx"), std::string::npos);
}

TEST_F(PopUpListTest, AFailingFormIsLoggedAndTheListWorksOn) {
    RecordingForm form;
    form.failing = true;
    ASSERT_TRUE(activate(form));
    tellList(plat::wmEnterMenuLoop, 1, 0);
    tellList(plat::wmExitMenuLoop, 1, 5);
    const std::string text = logText();
    // The last two numbers are the wParam and lParam of the message, 1 0 here and 1 5 below. The
    // exception does not leave tellList, or the test would end before this line.
    EXPECT_NE(text.find(" TPopUpListEx.PerformMessage 1002 46058 1 0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" TPopUpListEx.PerformMessage 1003 46059 1 5\r\n"), std::string::npos) << text;
    p_PopUpList::win = &menuWindow;
    tellList(plat::wmMenuSelect, kClosedWParam, 0);
    plat::Application::processEvents(20);
    EXPECT_EQ(menuWindow.received.size(), 1u);
}

TEST_F(PopUpListTest, APoppedUpMenuTellsItsWindowOnceWhenClosed) {
    RecordingForm form;
    ASSERT_TRUE(activate(form));
    plat::PopupMenu menu;
    int clicks = 0;
    menu.add("Zoom in", [&](plat::Object*) { ++clicks; });
    menu.add("Zoom out", [&](plat::Object*) { ++clicks; });
    p_PopUpList::win = &menuWindow;
    plat::Control* activeWhileShown = nullptr;
    // popup returns only after the menu has closed, so whatever acts on the open menu must be
    // scheduled before it. The second argument-free step, endShownMenu, then lets popup return.
    plat::Timer::singleShot(30, [&] {
        activeWhileShown = plat::Application::activeForm();
        plat::highlightShownMenuItem(1);
        plat::endShownMenu(true);
    });
    menu.popup(10, 10);
    EXPECT_EQ(activeWhileShown, &form);  // the menu does not take the form's place
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(p_PopUpList::win, nullptr);
    // Both loop messages have arrived by the time popup returns, but the posted close still waits
    // for the next processing of events.
    EXPECT_EQ(form.received, std::vector<Received>({{p_PopUpList::cm_MenuLoopStarted, 1, 0},
                                                    {p_PopUpList::cm_MenuLoopEnded, 1, 0}}));
    plat::Application::processEvents(20);
    EXPECT_EQ(menuWindow.received, std::vector<Received>({{p_PopUpList::cm_PopupClosed, 0, 0}}));
}
