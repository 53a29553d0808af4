#pragma once
// Menus: the definition of a main menu and pop-up menus (items with captions, states,
// shortcuts, hints, clicks, owner drawing and sub-items), and the hidden window that hears
// the menu messages of every pop-up menu.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace plat {

class Canvas;

// The menu messages the pop-up list receives while a pop-up menu runs.
constexpr unsigned wmMenuSelect = 287;     // low word of wParam: command, high word: flags
constexpr unsigned wmEnterMenuLoop = 529;  // wParam 1: a pop-up menu
constexpr unsigned wmExitMenuLoop = 530;   // wParam 1: a pop-up menu
constexpr unsigned mfHilite = 0x80;        // flag of the highlighted item
constexpr unsigned mfMenuClosed = 0xFFFF;  // flags of the selection sent when the menu closes

// The state an owner-drawn item is drawn in.
struct MenuItemState {
    bool selected = false, checked = false, disabled = false;
};

// Owner drawing of an item: the sender is the item. The canvas comes with its brush and font
// colours set for the item's state.
using MenuDrawEvent = std::function<void(Object* sender, Canvas& canvas, const Rect& rect, bool selected)>;
using MenuAdvancedDrawEvent =
    std::function<void(Object* sender, Canvas& canvas, const Rect& rect, const MenuItemState& state)>;
using MenuMeasureEvent = std::function<void(Object* sender, Canvas& canvas, int& width, int& height)>;

// One entry of a menu, with its own sub-items. A caption of "-" is a separator.
class MenuItem : public Object {
public:
    explicit MenuItem(std::string caption = {}) : caption(std::move(caption)) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // Appends a sub-item; the item owns it.
    MenuItem& add(const std::string& caption, NotifyEvent onClick = {});
    MenuItem& add(std::unique_ptr<MenuItem> item);
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    // Frees every sub-item.
    void clear() { items_.clear(); }
    bool hasVisibleItems() const;

    std::string caption;  // may hold "&" before the accelerator letter
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    std::string shortcut;  // as "Ctrl+S"; shown beside the caption
    int helpContext = 0;
    std::string hint;
    MenuItem* tag = nullptr;  // the item this one stands for, in copies of menus
    NotifyEvent onClick;      // sender: the item
    // Owner drawing, used by menus drawn by their owner: the advanced event first, then the
    // plain one; measuring by onMeasureItem. An item without them is drawn as usual.
    MenuDrawEvent onDrawItem;
    MenuAdvancedDrawEvent onAdvancedDrawItem;
    MenuMeasureEvent onMeasureItem;

private:
    std::vector<std::unique_ptr<MenuItem>> items_;
};

// A menu: its top-level items under one root item.
class Menu : public Object {
public:
    Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Appends a top-level item; the menu owns it. Its command number is its position plus one.
    MenuItem& add(const std::string& caption, NotifyEvent onClick = {}) { return root_.add(caption, std::move(onClick)); }
    MenuItem& add(std::unique_ptr<MenuItem> item) { return root_.add(std::move(item)); }
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return root_.items(); }
    const MenuItem& root() const { return root_; }
    // The items' own draw and measure events are used.
    bool ownerDraw = false;

private:
    MenuItem root_;
};

// The definition of a window's main menu; the window draws it itself.
class MainMenu : public Menu {};

class PopupMenu : public Menu {
public:
    PopupMenu();
    ~PopupMenu() override;

    // Shows the menu at the screen point and handles events until it closes; the picked
    // item's click fires after the menu has closed, before this returns. Items with visible
    // sub-items open them as sub-menus; hidden items are left out.
    void popup(int x, int y);
    // Ends the menu while it is shown, with nothing picked.
    void close();

private:
    struct Shown;
    std::unique_ptr<Shown> shown_;
};

// The hidden window told of every pop-up menu's selection and loop messages: they are
// performed on it and reach its WndProc. The closing selection comes as the menu hides.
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
