#pragma once
// For tests: what the native widget of a standard control shows, and user input sent to it
// as the window system would deliver it.
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace plat {

class Bitmap;
class ComboBox;
class ListBox;
class ScrollBar;
class StringGrid;

// The text the native widget shows.
std::string shownText(const Control& control);
// The font the native widget draws with: its family and its em height in pixels (negative).
Font shownFont(const Control& control);
// The height of the first item in the opened drop-down list of the combo box.
int shownItemHeight(ComboBox& box);
// An item of the list box as drawn, in the control's client coordinates.
Rect shownItemRect(const ListBox& box, int index);
// A cell of the grid as drawn, without its grid line, in the control's client coordinates.
Rect shownCellRect(const StringGrid& grid, int col, int row);
// A left-button press and release on what the control shows at the point (client
// coordinates).
void userClick(Control& control, int x, int y);
// A left-button double click there: press, release, the second press and its release.
void userDoubleClick(Control& control, int x, int y);
// A right-button press and release on what the control shows at the point.
void userRightClick(Control& control, int x, int y);
// A left-button press on what the control shows at (x, y), a move with the button held to
// (toX, toY) and the release there, all to the widget pressed (client coordinates).
void userDrags(Control& control, int x, int y, int toX, int toY);
// Mouse input to the control at a point of its client area, as the window system gives it:
// the left button pressed, moved (with the button held after a press) and released, and
// the pointer entering and leaving, and a double click (press, release, second press and
// release).
enum class UserMouse { Press, Move, Release, Enter, Leave, DoubleClick };
void userMouse(Control& control, UserMouse what, int x = 0, int y = 0);
// A left click on a part of the scroll bar, as the user gives it: an arrow (LineUp,
// LineDown) or the track before or after the thumb (PageUp, PageDown).
enum class ScrollBarPart { LineUp, LineDown, PageUp, PageDown };
void userClick(ScrollBar& bar, ScrollBarPart part);
// The thumb pressed at its centre, moved by the pixels along the bar and released.
void userDragsThumb(ScrollBar& bar, int pixels);
// The application losing the activation to another program (false) or getting it back.
void userSwitchesApplication(bool active);
// Keys typed into the control's native field (into a list's or tree's open in-place editor),
// each pressed and released; "\r" is Return, "\b" Backspace.
void userTypes(Control& control, const std::string& text);
// The up (38) or down (40) arrow key pressed and released on the control's native widget.
void userArrowKey(Control& control, int virtualKey);
// A turn of the mouse wheel over the control's native widget (120 is one notch away from the user).
void userWheel(Control& control, int delta);
// The control's window active and the keyboard focus on the control, as a click would give it.
void userFocus(Control& control);
// The Escape key pressed and released over the control.
void userPressesEscape(Control& control);
// A turn of the wheel over the point (120 a notch; negative towards the user).
void userWheel(Control& control, int x, int y, int delta);
// A turn of the wheel with the pointer at the screen point, as the window system gives it: to
// the topmost widget there, passed on to its parents while none takes it.
void userWheelAt(int screenX, int screenY, int delta);
// Presses or releases the left button through the window system, over the top-left corner of
// the window, as a drag of its frame would: the button state the platform reports follows.
void userHoldsLeftButton(Control& window, bool down);
// Opens the drop-down list of the combo box and clicks the item.
void userPick(ComboBox& box, int index);
// The mouse moved to the screen point, as the window system reports it.
void userMovesMouseTo(int x, int y);

// While it lives, the paint events the toolkit delivers to any control's widget, with the
// milliseconds since the watch began at which each arrived.
class PaintWatch {
public:
    PaintWatch();
    ~PaintWatch();
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;
    // The times of the paints of the control, in the order they came.
    std::vector<double> paintsOf(const Control& control) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The pop-up menu shown at the moment (its sub-menu open last), as the user sees and works it; each answers false
// (or nothing) when no pop-up menu is shown.
// The captions of its entries as shown (a separator is "-"), the shortcut after a tab.
std::vector<std::string> shownMenuCaptions();
// The entry at the index as the menu drew it, as a bitmap of its rectangle.
bool shownMenuItemImage(int index, Bitmap& image);
// A press and release of the left button on the entry at the index.
bool userClickShownMenuItem(int index);
// A press of the left button beside the menu.
bool userClickOutsideShownMenu();
// Escape pressed in the menu.
bool userPressesEscapeInShownMenu();

}  // namespace plat
