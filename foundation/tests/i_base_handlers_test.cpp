/*
 * Checks what the message handler of Tos does with keys and mouse moves, how an exception in an
 * event is reported, and how RescaleControl resizes the controls of a window. Some input tests
 * call MsgHandler directly, while others send input to plat controls and look at what gets
 * through. The classes and structs here are helpers: controls that throw or record, and a window
 * mixing library controls with descendants of them, which rescaling treats differently.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"
#include "foundation/i_messages.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/event_hooks.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/message_box.h"
#include "platform/string_grid.h"

namespace {

class Tthrower : public TqvControl {
public:
    using TqvControl::TqvControl;

protected:
    // The report gives the exception's type and this control's class, not the text passed here, so
    // the name Tthrower is part of the expected message.
    void Click() override { throw std::domain_error("division by zero"); }
};

// Stands in for the control library's button: records the messages it receives.
class TQVbutton : public plat::Control {
public:
    using plat::Control::Control;
    std::vector<unsigned> received;

protected:
    void WndProc(plat::Message& message) override { received.push_back(message.msg); }
};

// Adds nothing but a new type. RescaleControl leaves the fonts of descendants of the button and
// the label alone, while a descendant of the combo box still has its item height scaled.
class Tbutton : public TQVbutton {
public:
    using TQVbutton::TQVbutton;
};

class Tcombo : public plat::ComboBox {
public:
    using plat::ComboBox::ComboBox;
};

class Tlabel : public plat::Label {
public:
    using plat::Label::Label;
};

// A window with one of each control that the rescaling knows, some on a panel, in a serif
// font of the given size that they all follow.
struct RescaledWindow {
    // The controls are members and already exist when this body runs, so they follow the font set
    // on the form here. Column 1 gets a width of its own, so that a narrow and a default column
    // are both tested.
    RescaledWindow(int points, int itemHeight) {
        form.setColour(0x102030);
        panel.setColour(0x00AA00);
        form.setFont({"Liberation Serif", 0});
        form.setFontSize(points);
        combo.setItemHeight(itemHeight);
        descendantCombo.setItemHeight(itemHeight);
        grid.setColCount(2);
        grid.setColWidth(1, 7);
    }
    plat::Form form;
    TQVbutton button{&form};
    Tbutton descendantButton{&form};
    plat::Label label{&form};
    Tlabel descendantLabel{&form};
    plat::ListBox list{&form};
    plat::ComboBox combo{&form};
    Tcombo descendantCombo{&form};
    plat::StringGrid grid{&form};
    plat::CheckBox check{&form};
    plat::Control panel{&form};
    plat::RadioButton radio{&panel};
    plat::Label nestedLabel{&panel};
    // A window of its own: the label on it must keep its font when form is rescaled.
    plat::Form owned{&form};
    plat::Label ownedLabel{&owned};
};

const char* const kProgramFont = "DejaVu Sans";

}  // namespace

// Numbers without an entry give a text instead of failing, both in a gap (4) and just after the
// last name tested (1025).
TEST(MessageNames, TheTable) {
    const std::pair<int, const char*> cases[] = {{0, "WM_NULL"},          {25, "WM_CTLCOLOR"}, {176, "EM_GETSEL"},
                                                 {217, "EM_GETIMESTATUS"}, {235, "SBM_GETSCROLLBARINFO"},
                                                 {248, "BM_SETDONTCLICK"}, {512, "WM_MOUSEMOVE"}, {522, "WM_MOUSEWHEEL"},
                                                 {1024, "DDM_SETFMT"},     {1025, "unknown message"}, {4, "unknown message"}};
    for (const auto& [number, name] : cases) EXPECT_EQ(messageName(number), name) << number;
}

// A true result means that the message is swallowed. This does not depend on the hook: with
// onArrowKey empty the key is still held back. Messages that pass are recorded too, so
// lastwindowsmessage ends at 257.
TEST_F(FoundationTest, ArrowKeysAreSwallowedAndReported) {
    startOs();
    int arrows = 0;
    os->onArrowKey = [&](TObject*) { ++arrows; };
    EXPECT_TRUE(os->MsgHandler({256, 37}));
    EXPECT_EQ(os->arrowCode, 37);
    EXPECT_TRUE(os->MsgHandler({256, 107}));
    EXPECT_FALSE(os->MsgHandler({256, 187}));  // the main keyboard's plus passes
    EXPECT_FALSE(os->MsgHandler({257, 37}));
    EXPECT_EQ(arrows, 2);
    EXPECT_EQ(os->lastwindowsmessage, 257u);
    os->onArrowKey = nullptr;
    EXPECT_TRUE(os->MsgHandler({256, 40}));
}

TEST_F(FoundationTest, MouseMovesReachTheHook) {
    startOs();
    int moves = 0;
    os->onMouseMoving = [&](TObject*) { ++moves; };
    EXPECT_FALSE(os->MsgHandler({512, 0, 12, 34}));
    EXPECT_EQ(moves, 1);
    // The position is packed with y in the upper 16 bits: 12 + 34 * 65536 = 2228236.
    EXPECT_EQ(os->lastmsg.lParam, 12 | (34 << 16));
}

TEST_F(FoundationTest, OneMouseMoveOverAControlIsOneCopiedMessage) {
    startOs();
    plat::Form form;
    plat::Control panel(&form);
    plat::Label label(&panel);  // its native part passes the move on to the label and the panel
    panel.setBounds(10, 10, 100, 100);
    label.setBounds(5, 5, 50, 20);
    int moves = 0;
    os->onMouseMoving = [&](TObject*) { ++moves; };
    // The coordinates are the label's own: 12 and 14 arrive unchanged although the label lies at
    // 5, 5 on a panel at 10, 10.
    plat::sendMouseMove(label, 12, 14);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(os->lastmsg.message, 512u);
    EXPECT_EQ(os->lastmsg.lParam, 12 | (14 << 16));
    EXPECT_EQ(os->lastmsg.window, reinterpret_cast<std::uintptr_t>(&label));
    EXPECT_NE(os->lastmsg.time, 0u);
}

// A control that records the keys that reach it.
struct KeyedControl {
    KeyedControl() {
        // The handler holds a pointer to this object, so a KeyedControl must stay where it was
        // built and not be copied or moved.
        control.onKeyDown = [this](TObject*, int& key, plat::ShiftState) { keys.push_back(key); };
    }
    plat::Form form;
    plat::Control control{&form};
    std::vector<int> keys;
};

TEST_F(FoundationTest, ArrowAndKeypadKeysNeverReachTheControl) {
    startOs();
    KeyedControl w;
    std::vector<int> arrows;
    // The sender is the Tos itself, with arrowCode already set when the hook runs. Releases are
    // not reported: six swallowed presses give six entries.
    os->onArrowKey = [&](TObject* sender) { arrows.push_back(static_cast<Tos*>(sender)->arrowCode); };
    for (int key : {37, 38, 39, 40, 107, 109, 187, 189, 65}) {
        plat::sendKey(w.control, key, true);
        plat::sendKey(w.control, key, false);
    }
    EXPECT_EQ(arrows, (std::vector<int>{37, 38, 39, 40, 107, 109}));
    EXPECT_EQ(w.keys, (std::vector<int>{187, 189, 65}));  // the main keyboard's plus and minus pass
    EXPECT_EQ(os->lastwindowsmessage, 257u);
}

TEST_F(FoundationTest, ExceptionsInEventsAreReportedAndTheProgramGoesOn) {
    startOs();
    std::vector<std::string> boxes;
    auto previous = plat::setMessageBoxHook([&](const plat::MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return plat::MsgResult::Ok;
    });
    plat::Form form;
    Tthrower button(&form);
    button.setBounds(0, 0, 20, 20);
    button.sendLeftClick(5, 5);
    os->seterr("loading roads");
    button.sendLeftClick(5, 5);
    // An empty text removes the context, so the third report must equal the first.
    os->seterr("");
    button.sendLeftClick(5, 5);
    // The hook refers to the local boxes, so it is taken out before they go, and ahead of the
    // ASSERT, which can leave the function early.
    plat::setMessageBoxHook(previous);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Error: domain_error\rSource: Tthrower\rLast message: WM_LBUTTONUP");
    EXPECT_EQ(boxes[1], boxes[0] + "\rContext: loading roads");
    EXPECT_EQ(boxes[2], boxes[0]);
    const std::string log = readFileBytes(os->configdir() + "log.txt");
    EXPECT_NE(log.find("ERROR MESSAGE: domain_error | Source: Tthrower | Last message: WM_LBUTTONUP | loading roads"),
              std::string::npos);
}

TEST_F(FoundationTest, RescaleControlScalesTheControlsBelowTheWindow) {
    startOs();
    TscopedValue<bool> fixedMagnification(fiddlefontsize, false);
    // With both factors at 1 the expected font sizes depend only on magnification /
    // oldMagnification: 9 points going from 1.0 to 1.5 make 13.5, rounded to 14.
    os->fcorrect = 1.0;
    os->fontTypeFactor = 1.0;
    os->ffontname = kProgramFont;
    struct Case {
        double oldMagnification, magnification;
        int points, scaledPoints;
        int itemHeight, scaledItemHeight;
        int rowHeight, colWidth, narrowColWidth;  // 14 points at the magnification; 64 and 7 pixels scaled
    };
    const Case cases[] = {
        {1.0, 1.5, 9, 14, 17, 26, 21, 96, 10},   // 13.5 and 25.5 go up to even
        {1.0, 1.5, 11, 16, 15, 22, 21, 96, 10},  // 16.5 and 22.5 go down to even
        {2.0, 1.0, 16, 8, 30, 15, 14, 32, 4},
        {1.0, 1.0, 10, 10, 20, 20, 14, 64, 7},
        {1.25, 1.25, 10, 10, 20, 20, 17, 64, 7},  // columns keep their widths; rows follow the font
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldMagnification) + " to " + std::to_string(c.magnification) + ", " +
                     std::to_string(c.points) + " points");
        RescaledWindow w(c.points, c.itemHeight);
        os->oldmagnification = c.oldMagnification;
        os->ffontMagnification = c.magnification;
        os->RescaleControl(&w.form);

        for (plat::Control* scaled :
             std::initializer_list<plat::Control*>{&w.button, &w.label, &w.list, &w.grid, &w.radio, &w.nestedLabel}) {
            EXPECT_EQ(scaled->fontSize(), c.scaledPoints) << scaled->ClassName();
            EXPECT_EQ(scaled->font().name, kProgramFont) << scaled->ClassName();
        }
        for (plat::Control* kept : std::initializer_list<plat::Control*>{
                 &w.descendantButton, &w.descendantLabel, &w.combo, &w.check, &w.ownedLabel}) {
            EXPECT_EQ(kept->fontSize(), c.points) << kept->ClassName();
            EXPECT_EQ(kept->font().name, "Liberation Serif") << kept->ClassName();
        }
        EXPECT_EQ(w.combo.itemHeight(), c.scaledItemHeight);
        EXPECT_EQ(w.descendantCombo.itemHeight(), c.scaledItemHeight);
        // The row height follows the new magnification, not the ratio; 14 * 1.25 = 17.5 is
        // expected as 17, unlike the halves above that go to even.
        EXPECT_EQ(w.grid.defaultRowHeight(), c.rowHeight);
        EXPECT_EQ(w.grid.colWidth(0), c.colWidth);
        EXPECT_EQ(w.grid.colWidth(1), c.narrowColWidth);
        EXPECT_EQ(w.check.colour(), 0x102030);
        EXPECT_EQ(w.radio.colour(), 0x00AA00);  // its own parent's

        EXPECT_TRUE(w.button.received.empty());  // posted, not performed
        plat::Application::processEvents(20);
        EXPECT_EQ(w.button.received, std::vector<unsigned>({32769}));
        EXPECT_TRUE(w.descendantButton.received.empty());
    }
}

TEST_F(FoundationTest, RescalingAgainScalesGridColumnsByTheWholeChangeOnly) {
    startOs();
    os->fcorrect = 1.0;
    RescaledWindow w(10, 20);
    const std::pair<double, double> steps[] = {{1.0, 1.25}, {1.25, 1.5}};
    for (const auto& [previous, next] : steps) {
        // The steps have the ratios 1.25 and 1.5 / 1.25 = 1.2, so 64 goes to 80 and then to 96;
        // applying the full 1.5 to the 80 would give 120.
        os->oldmagnification = previous;
        os->ffontMagnification = next;
        os->RescaleControl(&w.form);
        EXPECT_EQ(os->fontMagnification(), next);  // the walk leaves the magnification alone
    }
    EXPECT_EQ(w.grid.colWidth(0), 96);  // 64 at 1.5 times, not 1.25 times 1.5 times
}

TEST_F(FoundationTest, RescaleControlWithoutAPreviousMagnificationKeepsSizes) {
    startOs();
    os->ffontname = kProgramFont;
    RescaledWindow w(10, 20);
    // With 0 there is nothing to form a ratio with, so font sizes and item heights stay as they
    // are, but the font name is still replaced.
    os->oldmagnification = 0;
    os->ffontMagnification = 1.5;
    os->RescaleControl(&w.form);
    EXPECT_EQ(w.label.fontSize(), 10);
    EXPECT_EQ(w.label.font().name, kProgramFont);
    EXPECT_EQ(w.combo.itemHeight(), 20);
    // A null control must be accepted without a crash.
    os->RescaleControl(nullptr);
}
