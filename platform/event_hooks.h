#pragma once
// Application-wide hooks: every input event before it is dispatched, as the window message
// it stands for, and every exception that reaches the event loop unhandled.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/input.h"
#include "platform/object.h"

namespace plat {

class Control;

struct MessageInfo {
    unsigned message = 0;   // the window message number (512 mouse move, 256 key down, …)
    int key = 0;            // virtual-key code of key messages
    int x = 0, y = 0;       // cursor position of mouse messages, in the receiving window
    unsigned time = 0;      // milliseconds, as the window system stamped the input
    int screenX = 0, screenY = 0;  // cursor position of mouse messages on the screen
    std::uintptr_t wParam = 0;     // mouse messages: buttons and keys held (MK_ bits); key messages: the key;
                                   // wheel messages: the delta in the high word
    Object* window = nullptr;      // the control that receives the message (or whose native part does)
};

// Answers true when the message is handled and must not reach its window.
using MessageHook = std::function<bool(const MessageInfo&)>;
// sender: the control in whose event the exception arose, or nullptr; then the exception's class.
using ExceptionHook = std::function<void(Object* sender, const std::string& exceptionClass)>;

// The hook sees each event once, before it is dispatched, whichever widgets it then passes.
void setMessageHook(MessageHook hook);
void setExceptionHook(ExceptionHook hook);

// Input as the window system would deliver it to the control: through the hooks and the key
// state, stamped with the current time.
void sendKey(Control& target, int virtualKey, bool press);
void sendMouseMove(Control& target, int x, int y);
// The same with the shift state's keys (and, for the mouse, its buttons) held.
void sendKey(Control& target, int virtualKey, bool press, ShiftState shift);
void sendMouseMove(Control& target, int x, int y, ShiftState shift);
void sendMouseButton(Control& target, MouseButton button, bool press, int x, int y, ShiftState shift = 0);
// One wheel turn of delta (120 a notch, above 0 away from the user) at the point.
void sendWheel(Control& target, int delta, int x, int y, ShiftState shift = 0);

}  // namespace plat
