/*
 * Checks the toolkit's controls, forms, timers, drawing and pointer by what can be seen from
 * outside: return values, child lists, pixels and logs of events. Small Control subclasses
 * override protected hooks such as Paint, Click and WndProc to record what reaches them. A control
 * attaches itself to the parent given at construction, and a parent frees the children still
 * attached to it. So a control on the stack is declared after its form: it is destroyed first and
 * leaves the form's list before the form goes. Posted messages and timers arrive while a test runs
 * Application::processEvents, which is why checks stand on both sides of that call.
 */
#include "platform/control.h"

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/pointer.h"
#include "platform/testing/native_probe.h"
#include "platform/timer.h"

namespace {

// Fills a band across its top in red.
class Band : public plat::Control {
public:
    using plat::Control::Control;
    int paints = 0;

protected:
    void Paint(plat::Canvas& canvas) override {
        ++paints;
        // Colours hold red in the low byte, so 0x0000FF is red.
        canvas.setBrushColour(0x0000FF);
        canvas.fillRect({0, 0, width(), 5});
    }
};

// Records the messages it receives and answers each with its number plus one.
class Listener : public plat::Control {
public:
    using plat::Control::Control;
    std::vector<unsigned> received;

protected:
    // Nothing is passed on to the base class, so a message ends here and its result is what
    // Perform returns.
    void WndProc(plat::Message& message) override {
        received.push_back(message.msg);
        message.result = message.msg + 1;
    }
};

// Counts the clicks it receives.
class Clicked : public plat::Control {
public:
    using plat::Control::Control;
    int clicks = 0;

protected:
    void Click() override { ++clicks; }
};

}  // namespace

TEST(Control, PerformAnswersAtOncePostArrivesFromTheEventLoop) {
    plat::Form form;
    Listener listener(&form);
    EXPECT_EQ(listener.Perform(46058, 1, 2), 46059);
    // Posting only queues the message: the log still holds the performed one alone until the loop
    // runs.
    EXPECT_TRUE(plat::postMessage(&listener, 32769, 0, 0));
    EXPECT_EQ(listener.received, std::vector<unsigned>({46058}));
    plat::Application::processEvents(20);
    EXPECT_EQ(listener.received, std::vector<unsigned>({46058, 32769}));
}

TEST(Control, MessagePostedToAFreedControlIsDropped) {
    plat::Form form;
    auto* listener = new Listener(&form);
    EXPECT_TRUE(plat::postMessage(listener, 32769, 0, 0));
    delete listener;
    plat::Application::processEvents(20);  // nothing left to deliver to; ASan would catch it
    EXPECT_TRUE(form.controls().empty());
    // The pointer now dangles, so postMessage has to refuse it without reading through it.
    EXPECT_FALSE(plat::postMessage(listener, 32769, 0, 0));  // refused, as for a destroyed window
    EXPECT_FALSE(plat::postMessage(nullptr, 32769, 0, 0));
}

TEST(Control, ChildrenFollowTheParentFontUntilGivenTheirOwn) {
    plat::Form form;
    plat::Control follower(&form);
    plat::Control own(&form);
    // Set before the form's font, so the later change on the form has to pass this child by.
    own.setFont({"Liberation Serif", -20});
    form.setFont({"Liberation Sans", -16});
    EXPECT_EQ(follower.font().name, "Liberation Sans");
    EXPECT_EQ(own.font().name, "Liberation Serif");
    plat::Control later(&form);
    EXPECT_EQ(later.font().height, -16);
}

// Points become a pixel height and back. At 96 dots per inch 10 points is 13.33 pixels; a whole
// height of 13 is 9.75 points and must still read as 10.
TEST(Control, FontSizeInPointsRoundTrips) {
    plat::Form form;
    for (int points : {6, 8, 9, 10, 12, 14, 24}) {
        form.setFontSize(points);
        EXPECT_EQ(form.fontSize(), points);
        EXPECT_LT(form.font().height, 0);  // an em height
    }
}

TEST(Control, RenderPaintsOnlyWhatPaintDraws) {
    plat::Form form;
    Band band(&form);
    band.setBounds(0, 0, 20, 20);
    plat::Bitmap bitmap(20, 20);
    // Green beforehand, so that an erased background would show: row 2 lies in the band's rows 0
    // to 4 and turns red, row 10 stays green.
    bitmap.fill(0x00FF00);
    band.renderTo(bitmap, false);
    EXPECT_GE(band.paints, 1);
    EXPECT_EQ(bitmap.pixel(3, 2), 0x0000FF);
    EXPECT_EQ(bitmap.pixel(3, 10), 0x00FF00);  // never erased
}

TEST(Control, EnabledStateIsInheritedFromTheParent) {
    plat::Form form;
    plat::Control panel(&form);
    plat::Control child(&panel);
    // The child's own setting is never touched; what enabled() answers for it changes with the
    // panel alone.
    EXPECT_TRUE(child.enabled());
    panel.setEnabled(false);
    EXPECT_FALSE(child.enabled());
    panel.setEnabled(true);
    EXPECT_TRUE(child.enabled());
}

TEST(Control, ClickSendsDownUpAndClickInOrder) {
    plat::Form form;
    plat::Control control(&form);
    control.setBounds(0, 0, 30, 30);
    std::string seen;
    control.onMouseDown = [&](plat::Object*, plat::MouseButton b, plat::ShiftState, int x, int y) {
        // The coordinates are joined without a separator, so a press at 4, 5 reads "45".
        seen += "down" + std::to_string(x) + std::to_string(y) + (b == plat::MouseButton::Left ? "L" : "?");
    };
    control.onMouseUp = [&](plat::Object*, plat::MouseButton, plat::ShiftState, int, int) { seen += ",up"; };
    control.onClick = [&](plat::Object*) { seen += ",click"; };
    control.sendLeftClick(4, 5);
    EXPECT_EQ(seen, "down45L,up,click");
}

// Notes its mouse presses, releases and double-click messages.
class ClickLog : public plat::Control {
public:
    using plat::Control::Control;
    std::string seen;

protected:
    void MouseDown(plat::MouseButton, plat::ShiftState, int, int) override { seen += "down,"; }
    void MouseUp(plat::MouseButton, plat::ShiftState, int, int) override { seen += "up,"; }
    void WndProc(plat::Message& m) override {
        // The position is packed into lParam, x in the low 16 bits and y above them: 458757 is 7 *
        // 65536 + 5, logged as "5 7".
        if (m.msg == plat::wmLButtonDblClk) seen += "double " + std::to_string(m.lParam & 0xFFFF) + " " + std::to_string(m.lParam >> 16) + ",";
    }
};

TEST(Control, ADoubleClickPressesTwiceAndSendsItsMessageAfterTheSecondPress) {
    plat::Form form;
    form.setBounds(0, 0, 60, 60);
    form.show();
    ClickLog control(&form);
    control.setBounds(0, 0, 30, 30);
    plat::userMouse(control, plat::UserMouse::DoubleClick, 5, 7);
    EXPECT_EQ(control.seen, "down,up,down,double 5 7,up,");
}

TEST(Application, AClippedPointerIsPutBackAtTheEdgeOfItsRectangle) {
    plat::Form form;
    form.setBounds(0, 0, 200, 100);
    form.show();
    plat::Control control(&form);
    control.setBounds(0, 0, 200, 100);
    // The clip rectangle is in screen coordinates, so it is built from wherever the form's client
    // area really lies.
    const plat::Point origin = control.clientToScreen({0, 0});
    plat::clipCursor({origin.x + 10, origin.y + 10, origin.x + 50, origin.y + 30});
    plat::userMouse(control, plat::UserMouse::Move, 120, 5);
    const plat::Point at = plat::Application::cursorPos();
    // The right edge is exclusive and the top inclusive: a move to 120, 5 is held to column 49 and
    // row 10 of the control.
    EXPECT_EQ(at.x, origin.x + 49);
    EXPECT_EQ(at.y, origin.y + 10);
    plat::releaseCursor();
    EXPECT_FALSE(plat::cursorClip());
    plat::userMouse(control, plat::UserMouse::Move, 120, 5);
    // The simulated move reports a position without carrying the real pointer there; only the clip
    // had moved it, so it stays where it was put back.
    EXPECT_EQ(plat::Application::cursorPos().x, at.x) << "a free pointer is not moved";
}

TEST(Control, ChildrenAreFreedWithTheirParent) {
    auto* form = new plat::Form;
    auto* child = new plat::Control(form);
    auto* owned = new plat::Form(form);
    EXPECT_EQ(form->controls().size(), 2u);
    // A child deleted by hand takes itself off the form's list, which keeps the form from freeing
    // it again.
    delete child;
    EXPECT_EQ(form->controls().size(), 1u);
    EXPECT_EQ(form->controls()[0], owned);
    delete form;  // frees the owned form; the sanitizer checks nothing is freed twice
}

TEST(Timer, FiresWhileEventsAreHandled) {
    plat::Timer timer;
    int ticks = 0;
    timer.setInterval(5);
    timer.onTimer = [&](plat::Object* sender) {
        EXPECT_EQ(sender, &timer);
        // The timer is switched off inside its own handler; with 200 ms of loop at 5 ms intervals,
        // a count of exactly two shows that no further tick slips through.
        if (++ticks == 2) timer.setEnabled(false);
    };
    timer.setEnabled(true);
    plat::Application::processEvents(200);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.enabled());
}

TEST(Timer, SingleShotRunsOnceLater) {
    int runs = 0;
    // The callback holds a reference to a local, so it has to run before the test returns; 300 ms
    // of loop leaves ample room for a 10 ms delay.
    plat::Timer::singleShot(10, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    plat::Application::processEvents(300);
    EXPECT_EQ(runs, 1);
}

TEST(Control, MovingToAnotherParentUpdatesBothChildListsAndTheBounds) {
    plat::Form first, second;
    auto* child = new Band(&first);
    child->setBounds(3, 4, 30, 20);
    child->setParent(&second);
    EXPECT_EQ(child->parent(), &second);
    EXPECT_TRUE(first.controls().empty());
    ASSERT_EQ(second.controls().size(), 1u);
    // setBounds takes a width and height while boundsRect gives edges: 3 + 30 = 33 and 4 + 20 =
    // 24.
    EXPECT_EQ(child->boundsRect(), (plat::Rect{3, 4, 33, 24}));
    EXPECT_TRUE(child->visible());
    child->setParent(nullptr);
    EXPECT_TRUE(second.controls().empty());
    EXPECT_FALSE(child->visible());
    // Without a parent nothing else frees the control, so the test must.
    delete child;
}

TEST(Control, ClientPointsMapToTheScreenThroughTheParents) {
    plat::Form form;
    form.setBounds(40, 30, 200, 100);
    auto* child = new Band(&form);
    child->setBounds(5, 6, 50, 20);
    // The child's offset is added to the point, 5 + 1 and 6 + 2. Comparing through the form leaves
    // out any window frame, whose size the test cannot know.
    EXPECT_EQ(child->clientToScreen({1, 2}), (plat::Point{form.clientToScreen({6, 8})}));
}

TEST(Control, TheCaptureIsHeldUntilReleasedOrFreed) {
    plat::Form form;
    form.show();
    auto* child = new Band(&form);
    // Releasing a capture that is not held is allowed and changes nothing.
    child->setMouseCapture(false);
    EXPECT_FALSE(child->mouseCapture());
    child->setMouseCapture(true);
    EXPECT_TRUE(child->mouseCapture());
    child->setMouseCapture(false);
    EXPECT_FALSE(child->mouseCapture());
    child->setMouseCapture(true);
    delete child;  // gives the capture up
}

TEST(Canvas, ARectangleIsFilledAndOutlinedInside) {
    plat::Bitmap bm(6, 6);
    bm.fill(0xFFFFFF);
    {
        // The canvas lives in its own block, so drawing has ended before the pixels are read.
        plat::Canvas canvas(bm);
        canvas.setBrushColour(0x00FF00);
        canvas.setPenColour(0x0000FF);
        // Right and bottom are exclusive: the rectangle covers pixels 1 to 4, its outline takes 1
        // and 4, the fill 2 and 3, and pixel 5 stays white.
        canvas.rectangle({1, 1, 5, 5});
    }
    EXPECT_EQ(bm.pixel(1, 1), 0x0000FF);
    EXPECT_EQ(bm.pixel(4, 4), 0x0000FF);
    EXPECT_EQ(bm.pixel(2, 2), 0x00FF00);
    EXPECT_EQ(bm.pixel(5, 5), 0xFFFFFF);
}

TEST(Form, OpacityIsKeptBetweenNoneAndFull) {
    plat::Form form;
    form.setToolWindowStyle();
    form.setOpacity(0.6);
    // The tolerance lets the opacity be kept in coarser steps than a double.
    EXPECT_NEAR(form.opacity(), 0.6, 0.01);
}

TEST(Form, AnEllipticMaskKeepsTheDiscAlone) {
    plat::Form form;
    form.setBorderless(true);
    form.setBounds(0, 0, 200, 200);
    form.setMask(plat::Region::ellipse({0, 0, 200, 200}));
    const plat::Region mask = form.mask();
    EXPECT_TRUE(mask.contains(100, 100));
    // With centre 100, 100 and radius 100, this point is 98 from the centre and inside, while 2, 2
    // is about 139 away and outside though within the bounding square.
    EXPECT_TRUE(mask.contains(100, 2));
    EXPECT_FALSE(mask.contains(2, 2));
    EXPECT_FALSE(mask.contains(197, 197));
    const plat::Rect box = mask.boundingBox();
    EXPECT_LE(box.top, 1);
    EXPECT_EQ(box.right, 200);
    EXPECT_EQ(box.bottom, 200);
}

// Of two overlapping siblings the later lies above; brought to the front, the earlier takes
// the click where they overlap, keeping its place and size.
TEST(Control, BroughtToTheFrontAControlTakesTheClicksWhereItOverlaps) {
    plat::Form form;
    form.setBounds(0, 0, 200, 200);
    // Creation order sets the stacking, so the second lies on top. They span 10 to 60 and 30 to 80
    // both ways, and the click at 40, 40 falls in both.
    Clicked below(&form), above(&form);
    below.setBounds(10, 10, 50, 50);
    above.setBounds(30, 30, 50, 50);
    form.show();
    plat::userClick(form, 40, 40);
    EXPECT_EQ(above.clicks, 1);
    EXPECT_EQ(below.clicks, 0);
    below.bringToFront();
    plat::userClick(form, 40, 40);
    EXPECT_EQ(below.clicks, 1);
    EXPECT_EQ(below.boundsRect(), (plat::Rect{10, 10, 60, 60}));
}
