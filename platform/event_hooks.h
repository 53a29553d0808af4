#pragma once
// Application-wide hooks: every input event before it is dispatched, as the window message
// it stands for, and every exception that reaches the event loop unhandled.
#include <functional>
#include <string>

#include "platform/object.h"

namespace plat {

struct MessageInfo {
    unsigned message = 0;   // the window message number (512 mouse move, 256 key down, …)
    int key = 0;            // virtual-key code of key messages
    int x = 0, y = 0;       // cursor position of mouse messages, in the receiving window
    unsigned time = 0;      // milliseconds
};

// Answers true when the message is handled and must not reach its window.
using MessageHook = std::function<bool(const MessageInfo&)>;
// sender: the control in whose event the exception arose, or nullptr; then the exception's class.
using ExceptionHook = std::function<void(Object* sender, const std::string& exceptionClass)>;

void setMessageHook(MessageHook hook);
void setExceptionHook(ExceptionHook hook);

}  // namespace plat
