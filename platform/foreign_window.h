#pragma once
// Windows of other programs shown inside a control of ours: possible under X11 only.
#include <cstdint>

namespace plat {

class Control;

bool foreignWindowsHostable();
// Makes the window a child of the host at (0, 0) with the host's size and shows it; false
// when the platform cannot host windows or no such window exists.
bool hostForeignWindow(Control& host, std::uint64_t window);

}  // namespace plat
