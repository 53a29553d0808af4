/*
 * Translates Qt events into numbered window messages for one replaceable hook, reports exceptions
 * to another, and builds key, mouse and wheel events in code. On the way in, messageHookHandles
 * has messageOf translate the event and calls the hook only if a message number came out; the
 * hook's answer goes back to the caller. On the way out, the send functions choose the widget,
 * turn the shift state into Qt flags, stamp the event and deliver it through
 * QApplication::sendEvent, which returns once it has been processed.
 */
#include "platform/event_hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <chrono>
#include <initializer_list>
#include <utility>

#include "platform/application.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

// Never destroyed: the services object resets them as it ends, which may come after the
// static destructors of this unit have run.
MessageHook& messageHook() {
    static auto* hook = new MessageHook;
    return *hook;
}

ExceptionHook& exceptionHook() {
    static auto* hook = new ExceptionHook;
    return *hook;
}

// Each button owns three consecutive numbers: press, release, double click. Releasing the right
// button gives 516 + 1 = 517.
unsigned mouseMessage(QEvent::Type type, Qt::MouseButton button) {
    const unsigned base = button == Qt::RightButton ? 516 : button == Qt::MiddleButton ? 519 : 513;
    switch (type) {
        case QEvent::MouseButtonPress: return base;
        case QEvent::MouseButtonRelease: return base + 1;
        default: return base + 2;  // double click
    }
}

// The MK_ bits of a mouse message: the buttons and the Shift and Ctrl keys held.
std::uintptr_t mouseKeys(const QMouseEvent& mouse) {
    // Qt reports the buttons held after the event, so a release no longer includes its own button.
    // Left held with Ctrl gives 0x01 | 0x08 = 0x09.
    std::uintptr_t keys = 0;
    if (mouse.buttons() & Qt::LeftButton) keys |= 0x01;
    if (mouse.buttons() & Qt::RightButton) keys |= 0x02;
    if (mouse.modifiers() & Qt::ShiftModifier) keys |= 0x04;
    if (mouse.modifiers() & Qt::ControlModifier) keys |= 0x08;
    if (mouse.buttons() & Qt::MiddleButton) keys |= 0x10;
    return keys;
}

// The control whose widget, or native part, the receiver is; nullptr for other receivers.
Object* controlOf(QObject* receiver) {
    // Inner widgets of a native part have no control of their own, so the search climbs the
    // parents. A receiver that is not a widget casts to nullptr and skips the loop.
    for (auto* widget = qobject_cast<QWidget*>(receiver); widget; widget = widget->parentWidget()) {
        if (Object* control = controlOfWidget(widget)) return control;
        // The window itself has been tested by now. Climbing further would credit a dialog's input
        // to a control in the window that owns it.
        if (widget->isWindow()) break;
    }
    return nullptr;
}

// The message an event stands for; 0 for events without one.
MessageInfo messageOf(QObject* receiver, const QEvent& event) {
    MessageInfo info;
    switch (event.type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto& mouse = static_cast<const QMouseEvent&>(event);
            info.message = event.type() == QEvent::MouseMove ? 512 : mouseMessage(event.type(), mouse.button());
            // Relative to the receiver, which may be an inner widget of the control stored in
            // info.window.
            info.x = qRound(mouse.position().x());
            info.y = qRound(mouse.position().y());
            info.screenX = qRound(mouse.globalPosition().x());
            info.screenY = qRound(mouse.globalPosition().y());
            info.wParam = mouseKeys(mouse);
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            info.message = event.type() == QEvent::KeyPress ? 256 : 257;
            info.key = virtualKeyOf(static_cast<const QKeyEvent&>(event));
            info.wParam = static_cast<std::uintptr_t>(info.key);
            break;
        case QEvent::Wheel: {
            // as the window system has it: the delta in the high word, the cursor on the screen
            const auto& wheel = static_cast<const QWheelEvent&>(event);
            info.message = 522;
            // Narrowing to 16 bits first keeps the sign of a negative delta out of the bits above
            // the high word: -120 becomes 0xFF88, then 0xFF880000. Readers must take the high word
            // as a signed 16-bit value.
            info.wParam = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(wheel.angleDelta().y())) << 16;
            info.screenX = qRound(wheel.globalPosition().x());
            info.screenY = qRound(wheel.globalPosition().y());
            break;
        }
        case QEvent::Paint: info.message = 15; break;
        case QEvent::Timer: info.message = 275; break;
        case QEvent::Close: info.message = 16; break;
        case QEvent::Resize: info.message = 5; break;
        case QEvent::Move: info.message = 3; break;
        case QEvent::FocusIn: info.message = 7; break;
        case QEvent::FocusOut: info.message = 8; break;
        default: break;
    }
    if (info.message == 0) return info;
    // Only input events carry a timestamp, so the cast is valid only after this test; for paint,
    // timer and the like, time stays 0.
    if (event.isInputEvent()) info.time = static_cast<unsigned>(static_cast<const QInputEvent&>(event).timestamp());
    info.window = controlOf(receiver);
    return info;
}

// The steady clock never runs backwards, but its starting point is unspecified, so only
// differences between these values mean anything.
unsigned long long nowMilliseconds() {
    using namespace std::chrono;
    return static_cast<unsigned long long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The Qt key and modifiers that give the virtual-key code.
std::pair<int, Qt::KeyboardModifiers> qtKeyOf(int virtualKey) {
    const std::pair<int, int> ranges[] = {{0x20, 0x7E}, {Qt::Key_Escape, Qt::Key_Direction_R}};
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::KeypadModifier)})
        for (const auto& [first, last] : ranges)
            for (int key = first; key <= last; ++key)
                if (virtualKeyOf(QKeyEvent(QEvent::KeyPress, key, modifiers)) == virtualKey) return {key, modifiers};
    return {Qt::Key_unknown, Qt::NoModifier};
}

// Where the window system delivers a control's input: its native widget when it hosts one.
Qt::KeyboardModifiers modifiersOf(ShiftState shift) {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    if (shift & ssShift) m |= Qt::ShiftModifier;
    if (shift & ssCtrl) m |= Qt::ControlModifier;
    if (shift & ssAlt) m |= Qt::AltModifier;
    return m;
}

Qt::MouseButtons buttonsOf(ShiftState shift) {
    Qt::MouseButtons b = Qt::NoButton;
    if (shift & ssLeft) b |= Qt::LeftButton;
    if (shift & ssRight) b |= Qt::RightButton;
    if (shift & ssMiddle) b |= Qt::MiddleButton;
    return b;
}

// The send functions use the result unchecked, so the control must already have a widget.
QWidget* inputWidgetOf(const Control& target) {
    QWidget* native = nativeWidgetOf(target);
    return native ? native : widgetOf(target);
}

}  // namespace

// Replaces the previous hook; an empty function switches hooking off, because messageHookHandles
// tests for it first.
void setMessageHook(MessageHook hook) { messageHook() = std::move(hook); }

void setExceptionHook(ExceptionHook hook) { exceptionHook() = std::move(hook); }

// Each call runs the hook anew, so an event must be passed once, not again for each parent it
// propagates to.
bool messageHookHandles(QObject* receiver, QEvent* event) {
    // A window's input reaches its widgets again: the hook sees the widgets' copy only.
    if (!messageHook() || receiver->isWindowType()) return false;
    const MessageInfo info = messageOf(receiver, *event);
    return info.message != 0 && messageHook()(info);
}

// The hook must accept a null sender, which it gets when the receiver belongs to no control.
void reportException(QObject* receiver, const std::string& exceptionClass) {
    if (exceptionHook())
        exceptionHook()(controlOf(receiver), exceptionClass);
}

void sendKey(Control& target, int virtualKey, bool press) { sendKey(target, virtualKey, press, 0); }

void sendMouseMove(Control& target, int x, int y) { sendMouseMove(target, x, y, 0); }

void sendKey(Control& target, int virtualKey, bool press, ShiftState shift) {
    const auto [key, modifiers] = qtKeyOf(virtualKey);
    // The keypad modifier found by the search must stay in, or virtualKeyOf could read the key
    // differently on the way back through the hook.
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers | modifiersOf(shift));
    event.setTimestamp(nowMilliseconds());
    QApplication::sendEvent(inputWidgetOf(target), &event);
}

void sendMouseMove(Control& target, int x, int y, ShiftState shift) {
    QWidget* widget = inputWidgetOf(target);
    const QPointF local(x, y);
    // A move is caused by no button, hence NoButton; those held down go in the next argument.
    QMouseEvent event(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, buttonsOf(shift),
                      modifiersOf(shift));
    event.setTimestamp(nowMilliseconds());
    QApplication::sendEvent(widget, &event);
}

void sendMouseButton(Control& target, MouseButton button, bool press, int x, int y, ShiftState shift) {
    QWidget* widget = inputWidgetOf(target);
    const QPointF local(x, y);
    const Qt::MouseButton qtButton = button == MouseButton::Left    ? Qt::LeftButton
                                     : button == MouseButton::Right ? Qt::RightButton
                                                                    : Qt::MiddleButton;
    // Matches Qt's rule that the held buttons describe the state after the event, whether or not
    // the caller's shift includes this button. A left press with shift 0 holds Left; a left
    // release with ssLeft holds nothing.
    const Qt::MouseButtons held = press ? buttonsOf(shift) | qtButton : buttonsOf(shift) & ~Qt::MouseButtons(qtButton);
    QMouseEvent event(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local, widget->mapToGlobal(local),
                      qtButton, held, modifiersOf(shift));
    event.setTimestamp(nowMilliseconds());
    QApplication::sendEvent(widget, &event);
}

void sendWheel(Control& target, int delta, int x, int y, ShiftState shift) {
    QWidget* widget = inputWidgetOf(target);
    const QPointF local(x, y);
    // The turn goes in the vertical angle delta, the part messageOf reads; the pixel delta stays
    // empty.
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, delta), buttonsOf(shift),
                      modifiersOf(shift), Qt::NoScrollPhase, false);
    event.setTimestamp(nowMilliseconds());
    QApplication::sendEvent(widget, &event);
}

}  // namespace plat
