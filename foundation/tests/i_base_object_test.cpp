/*
 * Tests the shared object, control and form base classes against a live services object. Every
 * test calls startOs() first, because errors, progress and log lines are expected to reach the
 * global os as well as the object under test. Painting is checked on a bitmap filled beforehand
 * with a colour the control does not use, so a pixel that still has it was not painted. Two small
 * subclasses supply a known class name, and one of them records the font left on the canvas.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/i_base_control.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/timer.h"

namespace {

// Adds nothing but its class name, which setErr is expected to put before the text.
class Tsample : public TqvObject {};

class TsampleControl : public TqvControl {
public:
    using TqvControl::TqvControl;
    std::string fontSeen;
    int sizeSeen = 0;

protected:
    // The base paint must run first: the font is read from the canvas as that call leaves it.
    void Paint(plat::Canvas& canvas) override {
        TqvControl::Paint(canvas);
        fontSeen = canvas.fontName();
        sizeSeen = canvas.fontSize();
    }
};

}  // namespace

TEST_F(FoundationTest, SetErrPrefixesTheClassNameAndSetsTheApplicationError) {
    startOs();
    Tsample sample;
    sample.setErr("x");
    EXPECT_EQ(sample.err(), "Tsample.x");
    EXPECT_EQ(os->err(), "x");
    // An empty text clears both errors and does not leave a bare "Tsample." prefix behind.
    sample.setErr("");
    EXPECT_EQ(sample.err(), "");
    EXPECT_EQ(os->err(), "");
}

TEST_F(FoundationTest, SetPercentMapsIntoTheSubRange) {
    startOs();
    // The expected value is start + value * (finish - start) / 100: 20..40 at 50 gives 20 + 10 =
    // 30, and 30..70 at 100 gives the upper end, 70.
    struct Case {
        int start, finish, value, expected;
    } const cases[] = {
        {0, 0, 50, 50},    // 0 reads as 100
        {20, 40, 50, 30},  //
        {0, 50, 25, 12},   // 12.5: halves to even
        {0, 50, 75, 38},   // 37.5
        {30, 70, 100, 70},
        {0, 100, 33, 33},
    };
    for (const auto& c : cases) {
        Tsample sample;
        sample.startPc = c.start;
        sample.finishPC = c.finish;
        sample.setpercent(c.value);
        EXPECT_EQ(sample.percent(), c.expected) << c.start << ".." << c.finish << " at " << c.value;
    }
}

TEST_F(FoundationTest, SetPercentWithoutOwnEventReachesOs) {
    startOs();
    std::vector<int> shown;
    os->onPercent = [&](TObject* sender) {
        EXPECT_EQ(sender, os);
        shown.push_back(os->percent());
    };
    Tsample sample;
    sample.startPc = 20;
    sample.finishPC = 40;
    // os is handed the mapped 30, not the raw 50, and passes itself as the sender, so its handler
    // reads the figure from os.
    sample.setpercent(50);
    EXPECT_EQ(shown, std::vector<int>{30});

    int own = 0;
    // A handler of the sample's own replaces the way to os, so the list keeps its single entry.
    sample.onPercent = [&](TObject*) { ++own; };
    sample.setpercent(10);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(shown.size(), 1u);

    os->setpercent(70);  // os itself does not pass its progress on to itself
    EXPECT_EQ(shown, (std::vector<int>{30, 70}));
}

TEST_F(FoundationTest, ControlErrorAndPercentStayWithTheControl) {
    startOs();
    plat::Form form;
    TsampleControl control(&form);
    control.setErr("bad value");
    EXPECT_EQ(control.err(), "TsampleControl.bad value");
    EXPECT_EQ(os->err(), "bad value");

    int osCalls = 0;
    os->onPercent = [&](TObject*) { ++osCalls; };
    control.startPc = 20;
    control.finishPC = 40;
    // The range arithmetic matches that of a plain object: 20 + 50 * 20 / 100 = 30.
    control.setPercent(50);
    EXPECT_EQ(control.percent(), 30);
    EXPECT_EQ(osCalls, 0);  // no fallback to os
}

TEST_F(FoundationTest, HandPointShowsTheHandCursor) {
    startOs();
    plat::Form form;
    TqvControl control(&form);
    EXPECT_EQ(control.cursor(), plat::Cursor::Default);
    control.sethand(true);
    EXPECT_TRUE(control.handpoint());
    EXPECT_EQ(control.cursor(), plat::Cursor::HandPoint);
    control.sethand(false);
    EXPECT_EQ(control.cursor(), plat::Cursor::Default);
}

TEST_F(FoundationTest, ControlPaintsWithTheInterfaceFontAndNeverErases) {
    startOs();
    plat::Form form;
    TsampleControl control(&form);
    control.setBounds(0, 0, 20, 20);
    control.setColour(0x0000FF);
    plat::Bitmap bitmap(20, 20);
    bitmap.fill(0x00FF00);
    control.renderTo(bitmap, false);
    EXPECT_EQ(control.fontSeen, os->fontname());
    EXPECT_EQ(control.sizeSeen, os->fontsize());
    EXPECT_EQ(bitmap.pixel(10, 10), 0x00FF00);  // without withBackground nothing is filled
}

TEST_F(FoundationTest, BackgroundIsPaintedOnlyAroundVisibleChildren) {
    startOs();
    plat::Form form;
    TqvControl panel(&form);
    panel.setBounds(0, 0, 40, 20);
    panel.setColour(0x0000FF);
    panel.withBackground = true;
    TqvControl left(&panel), right(&panel), hidden(&panel);
    left.setBounds(2, 2, 10, 10);
    right.setBounds(20, 2, 10, 10);
    hidden.setBounds(32, 2, 6, 6);
    hidden.setVisible(false);
    plat::Bitmap bitmap(40, 20);
    bitmap.fill(0x00FF00);
    panel.renderTo(bitmap, false);
    EXPECT_EQ(bitmap.pixel(0, 0), 0x0000FF);
    // The left child covers 2 to 11 on both axes and the right one starts at x = 20, so this point
    // lies between them on the panel's own surface.
    EXPECT_EQ(bitmap.pixel(15, 15), 0x0000FF);
    EXPECT_EQ(bitmap.pixel(5, 5), 0x00FF00);   // under the left child
    EXPECT_EQ(bitmap.pixel(25, 5), 0x00FF00);  // under the right child
    EXPECT_EQ(bitmap.pixel(34, 4), 0x0000FF);  // a hidden child is painted over
}

TEST_F(FoundationTest, TakeMouseRunsNoHandlersAndKeepsThem) {
    startOs();
    plat::Form form;
    TqvControl control(&form);
    control.setBounds(0, 0, 10, 10);
    int clicks = 0;
    control.onClick = [&](TObject*) { ++clicks; };
    control.onMouseDown = [&](TObject*, plat::MouseButton, plat::ShiftState, int, int) { ++clicks; };
    control.takeMouse();
    EXPECT_EQ(clicks, 0);
    // One simulated click raises both the press and the click handler, taking the count from 0 to
    // 2. This also shows that takeMouse put back whatever it set aside.
    control.sendLeftClick(1, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(FoundationTest, ReenterFiresItsEvent) {
    startOs();
    plat::Form form;
    TqvControl control(&form);
    TObject* seen = nullptr;
    control.onReenter = [&](TObject* sender) { seen = sender; };
    control.reenter();
    EXPECT_EQ(seen, &control);
}

TEST_F(FoundationTest, ControlCreationIsLoggedWithItsClassName) {
    startOs();
    plat::Form form;
    TsampleControl control(&form);
    auto* gone = new TsampleControl(&form);
    delete gone;  // freed before the line was written: no line, no crash
    // The creation lines are written while events are processed, so the queue has to run before
    // the file is read.
    plat::Application::processEvents(100);
    std::ifstream in(root / "bin" / "log.txt", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const std::size_t first = text.find(" create: TsampleControl\r\n");
    ASSERT_NE(first, std::string::npos) << text;
    // Two controls were created, but a search from just past the first match must find no second
    // line.
    EXPECT_EQ(text.find(" create: TsampleControl\r\n", first + 1), std::string::npos);
}

TEST_F(FoundationTest, FormFreesItsTimer) {
    startOs();
    auto* form = new TqvForm();
    // The form owns the timer from here on; the test never deletes it.
    form->timer = new plat::Timer();
    os->unassign(form);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(os->unassignError, "Timer");  // the form's destructor freed its timer last
}
