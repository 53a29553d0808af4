#pragma once
// Pop-up menus and the hidden window that hears the menu messages of all of them.
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace plat {

// The menu messages the pop-up list receives while a pop-up menu runs.
constexpr unsigned wmMenuSelect = 287;     // low word of wParam: command, high word: flags
constexpr unsigned wmEnterMenuLoop = 529;  // wParam 1: a pop-up menu
constexpr unsigned wmExitMenuLoop = 530;   // wParam 1: a pop-up menu
constexpr unsigned mfHilite = 0x80;        // flag of the highlighted item
constexpr unsigned mfMenuClosed = 0xFFFF;  // flags of the selection sent when the menu closes

// One entry of a pop-up menu.
class MenuItem : public Object {
public:
    explicit MenuItem(std::string caption) : caption(std::move(caption)) {}
    std::string caption;
    NotifyEvent onClick;  // sender: the item
};

class PopupMenu : public Object {
public:
    PopupMenu() = default;
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Appends an item; the menu owns it. Its command number is its position plus one.
    MenuItem& add(const std::string& caption, NotifyEvent onClick = {});
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }

    // Shows the menu at the screen point and handles events until it closes; the picked
    // item's click fires after the menu has closed, before this returns.
    void popup(int x, int y);

private:
    std::vector<std::unique_ptr<MenuItem>> items_;
};

// The hidden window told of every pop-up menu's selection and loop messages: they are
// performed on it and reach its WndProc.
class PopupList : public Control {};

// The program's pop-up list; a plain one is made on first need.
PopupList& popupList();
// Puts the list in place of the former one, which is freed.
void setPopupList(std::unique_ptr<PopupList> list);

// The pop-up menu shown at the moment, driven as by the keyboard (for tests and runs
// without a screen); both answer false when no pop-up menu is shown.
// Moves the highlight to the item at the index.
bool highlightShownMenuItem(int index);
// Ends the menu with the highlighted item picked, or with nothing picked.
bool endShownMenu(bool pickHighlighted);

}  // namespace plat
