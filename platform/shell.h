#pragma once
// The desktop's shell: opening files and addresses with their default programs, and the
// state of keys and mouse buttons. Starting programs is in process.h.
#include <string>

#include "platform/process.h"

namespace plat {

// Opens the file or address with the desktop's default program.
bool openWithDefault(const std::string& target);

// The key and mouse state now (virtual-key codes): keys as the application's key events left
// them, forgotten when the application loses the activation; Shift, Ctrl and the mouse
// button as the window system has them.
bool isKeyDown(int virtualKey);
bool isMouseButtonDown();
bool isShiftKeyDown();
bool isControlKeyDown();

}  // namespace plat
