/*
 * Drives the message box Tyo, the calls yo and errmsg, and the hint window TQVhintWindow without a
 * real window system. Each test calls startOs before it builds a box, because the expected sizes
 * go through os->gp. Setting the caption lays out the box, so sizes and button rectangles are read
 * after that. Input then goes in through the handlers that TestYo exposes, and the outcome is read
 * from modalResult, where 0 means still open. Modal calls are caught by Answer, which swaps the
 * message box hook for its own lifetime.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_yo.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/message_box.h"

namespace {

// The box with its handlers in reach, as the window system calls them.
class TestYo : public Tyo {
public:
    using Tyo::KeyDown;
    using Tyo::KeyUp;
    using Tyo::MouseDown;
    using Tyo::MouseMove;
    using Tyo::MouseUp;
    // Press and release fall on the same point, so this is a click and not a drag; the coordinates
    // are relative to the box.
    void click(plat::MouseButton button, int x, int y) {
        MouseDown(button, 0, x, y);
        MouseUp(button, 0, x, y);
    }
};

// Answers every box with the result and keeps what was asked.
class Answer {
public:
    // The hook captures this, so the object must stay in place while the hook is installed.
    explicit Answer(plat::MsgResult result)
        : previous_(plat::setMessageBoxHook([this, result](const plat::MessageBoxRequest& r) {
              seen.push_back(r);
              return result;
          })) {}
    // Putting the former hook back lets two of these nest, as long as they are destroyed in
    // reverse order.
    ~Answer() { plat::setMessageBoxHook(previous_); }
    std::vector<plat::MessageBoxRequest> seen;

private:
    // Declared after seen, so the list already exists when the initialiser of this member installs
    // the hook that fills it.
    plat::MessageBoxHook previous_;
};

}  // namespace

TEST_F(FoundationTest, AOneWordMessageGetsTheNarrowestBox) {
    startOs();
    TestYo box;
    box.setcaption("Done");
    // The short word needs less than gp(120), so the label stays at that minimum and gp(12) is
    // added around it.
    EXPECT_EQ(box.width(), os->gp(120) + os->gp(12));
    EXPECT_EQ(box.lines().size(), 1u);
}

TEST_F(FoundationTest, ALongMessageWrapsAtTheLabelWidth) {
    startOs();
    TestYo box;
    std::string text;
    for (int i = 0; i < 40; ++i) text += "word ";
    box.setcaption(text);
    EXPECT_GT(box.lines().size(), 2u);
    EXPECT_LE(box.labelRect().width(), box.labelwidth);
    EXPECT_EQ(box.width(), box.labelRect().width() + os->gp(12));
    EXPECT_EQ(box.height(), box.labelRect().height() + os->gp(32));
}

TEST_F(FoundationTest, TheDefaultButtonSitsBottomRightAndAnswersOne) {
    startOs();
    TestYo box;
    box.setcaption("Saved");
    const plat::Rect b = box.buttonBox(1);
    EXPECT_EQ(b.right, box.width() - os->gp(4));
    EXPECT_EQ(b.bottom, box.height() - os->gp(4));
    EXPECT_EQ(b.height(), os->gp(18));
    // No second caption was set, so the second button has an empty rectangle.
    EXPECT_EQ(box.buttonBox(2), plat::Rect{});
    box.click(plat::MouseButton::Left, box.labelRect().left + 2, box.labelRect().top + 2);
    EXPECT_EQ(box.modalResult(), 0);  // the text does not close the box
    box.click(plat::MouseButton::Left, b.left + 2, b.top + 2);
    EXPECT_EQ(box.modalResult(), 1);
}

TEST_F(FoundationTest, FurtherButtonsLineUpLeftwards) {
    startOs();
    TestYo box;
    box.setSecondButton("Cancel");
    box.setThirdButton("No");
    box.setcaption("Keep the changes?");
    EXPECT_EQ(box.buttonBox(2).right, box.buttonBox(1).left - os->gp(4));
    EXPECT_EQ(box.buttonBox(3).right, box.buttonBox(2).left - os->gp(4));
    box.click(plat::MouseButton::Left, box.buttonBox(3).left + 1, box.buttonBox(3).top + 1);
    // The third button answers 7, not its position 3.
    EXPECT_EQ(box.modalResult(), 7);
}

TEST_F(FoundationTest, AKeyOrARightClickCancels) {
    startOs();
    for (int key : {27, 13, 65}) {
        TestYo box;
        box.setcaption("Hello");
        // The handlers get a copy, so key keeps its value for the failure message.
        int k = key;
        // A release without a press seen by this box must not close it; only the pair below does.
        box.KeyUp(k, 0);  // a key held when the box opened
        EXPECT_EQ(box.modalResult(), 0);
        box.KeyDown(k, 0);
        box.KeyUp(k, 0);
        EXPECT_EQ(box.modalResult(), 2) << key;
    }
    TestYo box;
    box.setcaption("Hello");
    // The click lands on the default button, yet the right mouse button decides and the answer is
    // 2 instead of 1.
    box.click(plat::MouseButton::Right, box.buttonBox(1).left + 1, box.buttonBox(1).top + 1);
    EXPECT_EQ(box.modalResult(), 2);
}

TEST_F(FoundationTest, DraggingTheTextMovesTheBox) {
    startOs();
    TestYo box;
    box.setcaption("Move me");
    const plat::Rect before = box.boundsRect();
    // Going from (10, 10) to (25, 17) must shift the box by 15 and 7, and the release that ends
    // the drag must not count as an answer.
    box.MouseDown(plat::MouseButton::Left, plat::ssLeft, 10, 10);
    box.MouseMove(plat::ssLeft, 25, 17);
    box.MouseUp(plat::MouseButton::Left, 0, 25, 17);
    EXPECT_EQ(box.boundsRect().left, before.left + 15);
    EXPECT_EQ(box.boundsRect().top, before.top + 7);
    EXPECT_EQ(box.modalResult(), 0);
}

TEST_F(FoundationTest, YoAndErrmsgShowTheOwnBoxThroughTheHook) {
    startOs();
    Answer answer(plat::MsgResult::Ok);
    yo("plain");
    errmsg("bad");
    ASSERT_EQ(answer.seen.size(), 2u);
    EXPECT_EQ(answer.seen[0].text, "plain");
    EXPECT_EQ(answer.seen[1].caption, "Quorvale");
    TestYo box;
    box.setSecondButton("Cancel");
    // Installed on top of the first hook, so this one receives the request from ShowModal, and its
    // list starts empty.
    Answer no(plat::MsgResult::Cancel);
    EXPECT_EQ(box.ShowModal(), 2);
    EXPECT_EQ(no.seen[0].buttons, plat::MsgButtons::OkCancel);
    EXPECT_FALSE(yoActive);
}

TEST_F(FoundationTest, TheBoxPaintsItsColoursAndFrame) {
    startOs();
    TestYo box;
    box.colour = 0x800000;
    box.fontcolour = 0xFFFFFF;
    box.setcaption("Navy");
    // The bitmap takes its size after setcaption, which is what sizes the box.
    plat::Bitmap bm(box.width(), box.height());
    box.renderTo(bm, false);
    EXPECT_EQ(bm.pixel(0, 0), 0);            // the black frame
    EXPECT_EQ(bm.pixel(1, 1), 0xFFFFFF);     // the frame in the text colour
    EXPECT_EQ(bm.pixel(3, box.height() / 2 + 3), 0x800000);
}

TEST_F(FoundationTest, AHintIsSizedToItsText) {
    startOs();
    TQVhintWindow hint;
    // The size of 10 by 10 is only a start value: setcaption replaces it and keeps the position.
    hint.setBounds(30, 40, 10, 10);
    hint.setcaption("Zoom in");
    plat::Bitmap probe(1, 1);
    plat::Canvas canvas(probe);
    // The expected size is measured with the same font settings on a separate canvas, so the test
    // holds whichever font is installed.
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize(9));
    const plat::TextMetrics m = canvas.textMetrics();
    EXPECT_EQ(hint.width(), canvas.textWidth("Zoom in") + os->gp(5));
    EXPECT_EQ(hint.height(), m.ascent + m.descent + os->gp(2));
    EXPECT_EQ(hint.boundsRect().left, 30);
    plat::Bitmap bm(hint.width(), hint.height());
    hint.renderTo(bm, false);
    EXPECT_EQ(bm.pixel(0, 0), 0xC0C0C0);  // the silver frame
}

TEST_F(FoundationTest, TheHintWindowShowsAControlsHintAndHidesOnAClick) {
    startOs();
    const auto window = std::make_shared<TQVhintWindow>();
    plat::Application::setHintWindow(hintsIn(window));
    plat::Form form;
    form.setBounds(100, 50, 200, 100);
    form.setHint("Zoom in");
    form.show();
    form.sendHintRequest(10, 10);
    EXPECT_TRUE(window->visible());
    EXPECT_EQ(window->caption(), "Zoom in");
    EXPECT_GT(window->boundsRect().top, 10);  // below the cursor
    form.sendLeftClick(10, 10);
    EXPECT_FALSE(window->visible());
    // The hint window is set for the whole application, so it is taken out again before other
    // tests run.
    plat::Application::setHintWindow(nullptr);
}
