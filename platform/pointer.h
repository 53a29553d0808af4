#pragma once
// The mouse pointer beyond the ordinary mouse events: its confinement to a rectangle of the
// screen, and the message a control gets for a double click.
#include <optional>

#include "platform/rect.h"

namespace plat {

// Performed on a control (through its WndProc) after the press of a second left click soon
// after the first at about the same place, as the window system gives it; that press has
// gone to MouseDown already. lParam holds x in its low and y in its high 16 bits.
constexpr unsigned wmLButtonDblClk = 0x0203;

// Confines the mouse pointer to the screen rectangle (right and bottom outside) until
// releaseCursor: a move that leaves it puts the pointer back at its edge where the window
// system lets programs move the pointer (X11); elsewhere the pointer goes free.
void clipCursor(const Rect& screenRect);
void releaseCursor();
// The rectangle the pointer is confined to; none when it is free.
std::optional<Rect> cursorClip();

}  // namespace plat
