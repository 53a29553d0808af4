// The edit and the memo: the delayed change, Return and exit, the looks, the one-line text.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "controls/i_Edit.h"
#include "controls/i_textedit.h"
#include "controls/tests/controls_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/testing/colours.h"
#include "platform/testing/native_probe.h"

namespace {

// Types into an edit and a memo on a form and checks which events fire, when they fire and which
// colours show. The edit's onChange counts the changes and notes the time of the latest one. Tests
// of the delayed change call processEvents to let time pass, then compare the count with what the
// delay allows. The memo tests set text from code and read back lines, scroll positions and
// paints.
class EditTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        edit = new Tedit(form.get());
        edit->setBounds(10, 10, 120, 22);
        edit->onChange = [this](TObject* sender) {
            EXPECT_EQ(sender, edit);
            ++changes;
            // Taken inside the handler, because the test that waits looks only every 10 ms and
            // would measure too long a delay.
            changedAt = std::chrono::steady_clock::now();
        };
    }
    Tedit* edit = nullptr;
    int changes = 0;
    std::chrono::steady_clock::time_point changedAt;
};

TEST_F(EditTest, QuickKeysFireOneChangeTheDelayAfterTheLastWhileShowingPaleGreen) {
    edit->delay = 500;
    plat::userFocus(*edit);
    plat::userTypes(*edit, "ab");
    plat::Application::processEvents(200);
    plat::userTypes(*edit, "c");
    const auto lastKey = std::chrono::steady_clock::now();
    EXPECT_EQ(edit->colour(), Tedit::waitingColour);
    // The first two keys are now at least 200 + 350 = 550 ms old, past the delay of 500. A wait
    // that the third key had not restarted would have fired by now.
    plat::Application::processEvents(350);
    EXPECT_EQ(changes, 0) << "the third key restarts the wait";
    // Waits in steps of 10 ms, up to about a second, and stops at the first change, so a slow
    // machine does not fail the test.
    for (int i = 0; i < 100 && changes == 0; ++i) plat::Application::processEvents(10);
    ASSERT_EQ(changes, 1);
    // The clock was read after the key had been handled, so the measured wait can fall a little
    // short of 500; 10 ms are allowed for that.
    EXPECT_GE(changedAt - lastKey, std::chrono::milliseconds(490));
    EXPECT_EQ(edit->colour(), kWhite);
    EXPECT_EQ(edit->gettext(), "abc");
    // Longer than the delay, so a second change left waiting would show up here.
    plat::Application::processEvents(600);
    EXPECT_EQ(changes, 1);
}

TEST_F(EditTest, SettextNeverFiresTheChange) {
    for (const int delay : {0, 500}) {
        edit->delay = delay;
        edit->settext("value " + std::to_string(delay));
        // Outlasts the longer of the two delays, so a change that was merely postponed would be
        // counted too.
        plat::Application::processEvents(600);
        EXPECT_EQ(changes, 0) << delay;
        EXPECT_EQ(edit->gettext(), "value " + std::to_string(delay));
        EXPECT_EQ(edit->colour(), kWhite);
    }
}

TEST_F(EditTest, WithoutADelayEveryKeyFiresAtOnce) {
    plat::userTypes(*edit, "xy");
    EXPECT_EQ(changes, 2);
}

TEST_F(EditTest, ReturnAfterAChangeFiresOnReturnTwiceAndTypesNothing) {
    int returns = 0;
    edit->onReturn = [&](TObject*) { ++returns; };
    plat::userFocus(*edit);
    // Without the focus there is nothing to leave, and the second onReturn could not come; the
    // test is skipped, not failed.
    if (!edit->focused()) GTEST_SKIP() << "no window takes the focus here";
    plat::userTypes(*edit, "x\r");
    // One call is for the Return key. It also takes the focus away, and leaving after a change
    // calls onReturn as well.
    EXPECT_EQ(returns, 2);
    EXPECT_EQ(edit->gettext(), "x");
    EXPECT_FALSE(edit->focused());
    EXPECT_FALSE(edit->changed);
}

TEST_F(EditTest, ReturnWithoutOnReturnIsNotTyped) {
    plat::userTypes(*edit, "a\rb");
    EXPECT_EQ(edit->gettext(), "ab");
}

TEST_F(EditTest, LeavingAfterAChangeFiresOnReturnOnce) {
    int returns = 0;
    edit->onReturn = [&](TObject*) { ++returns; };
    plat::userFocus(*edit);
    if (!edit->focused()) GTEST_SKIP() << "no window takes the focus here";
    plat::userTypes(*edit, "q");
    plat::userFocus(*form);
    // Comes back and leaves again without typing. The first exit has used up the change, so the
    // count must stay at 1.
    plat::userFocus(*edit);
    plat::userFocus(*form);
    EXPECT_EQ(returns, 1);
}

TEST_F(EditTest, TheInvalidLookIsLightPinkAndComesBackWhite) {
    edit->setvalid(false);
    EXPECT_FALSE(edit->valid());
    EXPECT_EQ(edit->colour(), Tedit::invalidColour);
    // A colour that no look uses serves as a mark: a second setvalid(false) that painted again
    // would overwrite it.
    edit->setColour(0x123456);
    edit->setvalid(false);
    EXPECT_EQ(edit->colour(), 0x123456) << "an unchanged flag does nothing";
    edit->setvalid(true);
    EXPECT_EQ(edit->colour(), kWhite);
}

TEST_F(EditTest, TheVariousLookRemembersTheColoursOfBeforeItsFirstStart) {
    edit->setColour(0x00FFEE);
    edit->setFontColour(0x334455);
    edit->setVarious(true);
    EXPECT_EQ(edit->colour(), varColour);
    EXPECT_EQ(edit->fontColour(), 128);
    // The repeated start must not save the colours again, or it would store the various look
    // itself and the end would bring back varColour and 128.
    edit->setVarious(true);
    edit->setVarious(false);
    EXPECT_EQ(edit->colour(), 0x00FFEE);
    EXPECT_EQ(edit->fontColour(), 0x334455);
}

TEST_F(EditTest, EnablingSetsTheBackground) {
    edit->setenabled(false);
    EXPECT_FALSE(edit->getenabled());
    EXPECT_EQ(edit->colour(), edit->disabledColour);
    edit->setenabled(true);
    EXPECT_EQ(edit->colour(), kWhite);
}

TEST_F(EditTest, AnEditFreedWhileItsChangeWaitsIsNotCalled) {
    edit->delay = 50;
    plat::userTypes(*edit, "a");
    // Freed while the form and the fixture live on. The handler captures the fixture, so a late
    // call would still be counted.
    delete edit;
    edit = nullptr;
    // Three times the delay, long enough for a change that was still waiting to come.
    plat::Application::processEvents(150);
    EXPECT_EQ(changes, 0);
}

class MemoTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        memo = new Tmemo(form.get());
        memo->setBounds(10, 10, 200, 100);
    }
    Tmemo* memo = nullptr;
};

TEST_F(MemoTest, BarTextTurnsBarsIntoLinesAndBack) {
    memo->setBar("north|south");
    EXPECT_EQ(memo->lineCount(), 2);
    EXPECT_EQ(memo->getBar(), "north|south");
    // CR LF counts as one break, and so does a lone LF or a lone CR: four lines, hence three bars.
    memo->setText("a\r\nb\nc\rd");
    EXPECT_EQ(memo->getBar(), "a|b|c|d");
}

TEST_F(MemoTest, ScrollHelpersCountLinesOfTheLineHeight) {
    ASSERT_GT(memo->lineHeight, 0);
    // Whole lines only: the division drops a last line that is cut off by the bottom edge.
    EXPECT_EQ(memo->VisibleLines(), 100 / memo->lineHeight);
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += std::to_string(i) + "|";
    memo->setVert(true);
    memo->setBar(lines);
    memo->scrollLines(5);
    EXPECT_EQ(memo->TopLine(), 5);
    EXPECT_EQ(memo->LastLine(), 5 + memo->VisibleLines() - 1);
    memo->ScrollToTop();
    EXPECT_EQ(memo->TopLine(), 0);
    memo->setBar("one");
    // The text ends before the window does, so the last line is that of the text, 0, and not the
    // last one that would fit.
    EXPECT_EQ(memo->LastLine(), 0);
}

TEST_F(MemoTest, TheVariousLookRestoresTheBackgroundOfBefore) {
    memo->setColour(0x00EEFF);
    memo->setVarious(true);
    // Started twice for the same reason as in the edit: the second start must not take varColour
    // for the background of before.
    memo->setVarious(true);
    EXPECT_EQ(memo->colour(), varColour);
    memo->setVarious(false);
    EXPECT_EQ(memo->colour(), 0x00EEFF);
}

TEST_F(MemoTest, EachPaintFiresPostDraw) {
    int draws = 0;
    memo->onPostDraw = [&](TObject*) { ++draws; };
    plat::Bitmap bm(200, 100);
    memo->renderTo(bm, true);
    // At least one, since a single render may paint more than once.
    EXPECT_GE(draws, 1);
}

}  // namespace
