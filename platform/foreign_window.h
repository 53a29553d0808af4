#pragma once
// Windows of other programs: shown inside a control of ours, found by their title, raised
// and asked to close. Possible under X11 only; elsewhere no window is found or hosted.
#include <cstdint>
#include <string>

namespace plat {

class Control;

bool foreignWindowsHostable();
// Makes the window a child of the host at (0, 0) with the host's size and shows it; false
// when the platform cannot host windows or no such window exists.
bool hostForeignWindow(Control& host, std::uint64_t window);

// The top-level window of another program whose title is the text; 0 when none shows it.
std::uint64_t findTopLevelWindow(const std::string& title);
// The window's title; empty when the window no longer exists.
std::string foreignWindowTitle(std::uint64_t window);
// Brings the window to the top, restored when minimised.
void raiseForeignWindow(std::uint64_t window);
// Asks the window to close, as its close box does; its program decides.
void closeForeignWindow(std::uint64_t window);

}  // namespace plat
