/*
 * Builds a native menu from a tree of MenuItem objects, runs it modally and reports its course to
 * the pop-up list. Each native action carries the address of its MenuItem, by which drawing,
 * measuring and the final pick find the item's events. The tree must therefore stay as it is while
 * the menu is open. A pointer to the running menu lets highlightShownMenuItem and endShownMenu
 * drive it from code that runs inside exec.
 */
#include "platform/popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <exception>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

std::unique_ptr<PopupList>& theList() {
    static std::unique_ptr<PopupList> list;
    return list;
}

// Null while no menu runs; a menu opened from a handler of another takes its place until it
// closes.
QMenu* shownMenu = nullptr;

// Keeps the running menu known while it is shown, and the one it was shown from after.
class ShownMenu {
public:
    explicit ShownMenu(QMenu& menu) : previous_(shownMenu) { shownMenu = &menu; }
    ~ShownMenu() { shownMenu = previous_; }
    ShownMenu(const ShownMenu&) = delete;
    ShownMenu& operator=(const ShownMenu&) = delete;

private:
    QMenu* previous_;
};

// Command 3 with mfHilite gives 0x00800003. The shift is unsigned, so the closing flags give
// 0xFFFF0000 and no negative number where intptr_t has 64 bits.
std::intptr_t wParamOf(unsigned low, unsigned high) {
    return static_cast<std::intptr_t>((high & 0xFFFFu) << 16 | (low & 0xFFFFu));
}


// Sent, not posted: the menu has dealt with the key when this returns.
void pressKey(QWidget& widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

MenuItem* itemOf(const QAction* action) {
    return action ? reinterpret_cast<MenuItem*>(action->data().value<quintptr>()) : nullptr;
}

// The item of the menu's action whose caption the option shows (measuring tells no action).
MenuItem* itemShown(const QMenu& menu, const QStyleOptionMenuItem& option) {
    // Qt puts the shortcut behind a tab, as in "Save\tCtrl+S", so the part before it is compared.
    // Of equal captions the first answers.
    const QString caption = option.text.section('\t', 0, 0);
    for (const QAction* action : menu.actions())
        if (action->text() == caption) return itemOf(action);
    return nullptr;
}

// The canvas takes the menu's font face and size.
void takeMenuFont(Canvas& canvas, const QWidget& menu) {
    canvas.setFontName(menu.font().family().toStdString());
    // A font sized in pixels has a point size of -1; the canvas then keeps its own size.
    if (menu.font().pointSize() > 0) canvas.setFontSize(menu.font().pointSize());
}

// Performs a menu message on the list.
void tellList(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    // The list is looked up for each message, so one put in place during a run gets the rest.
    guardedHandler(nullptr, [&] { popupList().Perform(msg, wParam, lParam); });
}

// Draws and measures the items of owner-drawn menus that have their own events.
class OwnerDrawStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* menu = qobject_cast<const QMenu*>(widget);
        MenuItem* item = element == CE_MenuItem && menu ? itemOf(menu->actionAt(option->rect.center())) : nullptr;
        if (!item || (!item->onDrawItem && !item->onAdvancedDrawItem))
            return QProxyStyle::drawControl(element, option, painter, widget);
        const auto& o = *static_cast<const QStyleOptionMenuItem*>(option);
        const MenuItemState state{(o.state & State_Selected) != 0, o.checked, !(o.state & State_Enabled)};
        const Rect r = fromQRect(o.rect);
        // The item's events may change the painter's state, which Qt goes on using for the next
        // items. The inner block ends the canvas before that state is restored.
        painter->save();
        {
            Canvas canvas = canvasOn(*painter);
            takeMenuFont(canvas, *widget);
            const QPalette& p = o.palette;
            canvas.setBrushColour(fromQColor(state.selected ? p.highlight().color() : p.window().color()));
            canvas.setFontColour(fromQColor(state.selected ? p.highlightedText().color() : p.windowText().color()));
            guardedHandler(nullptr, [&] {
                if (item->onAdvancedDrawItem)
                    item->onAdvancedDrawItem(item, canvas, r, state);
                else
                    item->onDrawItem(item, canvas, r, state.selected);
            });
        }
        painter->restore();
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* menu = qobject_cast<const QMenu*>(widget);
        MenuItem* item =
            type == CT_MenuItem && menu ? itemShown(*menu, *static_cast<const QStyleOptionMenuItem*>(option)) : nullptr;
        if (!item || !item->onMeasureItem) return QProxyStyle::sizeFromContents(type, option, size, widget);
        // The event starts from Qt's size of the contents and may leave either value as it is. The
        // scratch bitmap only gives it a canvas to measure text on.
        int width = size.width(), height = size.height();
        Bitmap scratch(1, 1);
        Canvas canvas(scratch);
        takeMenuFont(canvas, *widget);
        guardedHandler(nullptr, [&] { item->onMeasureItem(item, canvas, width, height); });
        return {width, height};
    }
};

// Fills the native menu with the visible sub-items of the parent, numbering their commands
// on from `command`.
void fill(QMenu& menu, const MenuItem& parent, OwnerDrawStyle* style, std::intptr_t handle, unsigned& command) {
    if (style) menu.setStyle(style);
    for (const auto& child : parent.items()) {
        if (!child->visible) continue;
        QAction* action = nullptr;
        if (child->caption == "-") {
            action = menu.addSeparator();
        } else if (child->hasVisibleItems()) {
            QMenu* sub = menu.addMenu(QString::fromStdString(child->caption));
            fill(*sub, *child, style, handle, command);
            action = sub->menuAction();
        } else {
            // An item whose sub-items are all hidden also comes here and can be picked like any
            // other.
            action = menu.addAction(QString::fromStdString(child->caption));
            // Picking a checked item toggles the native action alone; child->checked stays as it
            // was unless a handler changes it.
            action->setCheckable(child->checked);
            action->setChecked(child->checked);
            action->setShortcut(QKeySequence(QString::fromStdString(child->shortcut)));
        }
        action->setEnabled(child->enabled);
        action->setStatusTip(QString::fromStdString(child->hint));
        action->setData(QVariant::fromValue(reinterpret_cast<quintptr>(child.get())));
        // Sub-items are numbered before the item that holds them, and separators count: A, B
        // holding C, then D get 1, 3, 2 and 4 for A, B, C and D.
        const unsigned number = ++command;
        QObject::connect(action, &QAction::hovered,
                         [number, handle] { tellList(wmMenuSelect, wParamOf(number, mfHilite), handle); });
    }
}

}  // namespace

MenuItem& MenuItem::add(const std::string& caption, NotifyEvent onClick) {
    MenuItem& item = add(std::make_unique<MenuItem>(caption));
    item.onClick = std::move(onClick);
    return item;
}

// The vector holds pointers, so the returned reference stays good when later items are added,
// until the item is freed.
MenuItem& MenuItem::add(std::unique_ptr<MenuItem> item) {
    items_.push_back(std::move(item));
    return *items_.back();
}

bool MenuItem::hasVisibleItems() const {
    for (const auto& item : items_)
        if (item->visible) return true;
    return false;
}

struct PopupMenu::Shown {
    QMenu* menu = nullptr;
};

PopupMenu::PopupMenu() : shown_(std::make_unique<Shown>()) {}

PopupMenu::~PopupMenu() = default;

// The list hears the start of the loop, then the selections, the closing one last, then the end of
// the loop; the click follows all of them.
void PopupMenu::popup(int x, int y) {
    Application::ensure();
    // Declared before the menu so that it is destroyed after it: QMenu does not own a style set on
    // it.
    OwnerDrawStyle style;
    QMenu menu;
    const auto handle = reinterpret_cast<std::intptr_t>(&menu);  // names the menu in selections
    unsigned command = 0;
    fill(menu, root(), ownerDraw ? &style : nullptr, handle, command);
    QObject::connect(&menu, &QMenu::aboutToHide, [] { tellList(wmMenuSelect, wParamOf(0, mfMenuClosed), 0); });
    tellList(wmEnterMenuLoop, 1, 0);
    QAction* picked = nullptr;
    {
        ShownMenu shown(menu);
        shown_->menu = &menu;
        picked = menu.exec(QPoint(x, y));
        shown_->menu = nullptr;
    }
    tellList(wmExitMenuLoop, 1, 0);
    // The native menu still exists here, so the picked action can be read. A dismissed menu gives
    // null and no click. The click runs outside guardedHandler: its exceptions reach the caller of
    // popup.
    MenuItem* item = itemOf(picked);
    if (item && item->onClick) item->onClick(item);
}

void PopupMenu::close() {
    if (shown_->menu) shown_->menu->close();
}

PopupList& popupList() {
    if (!theList()) theList() = std::make_unique<PopupList>();
    return *theList();
}

// References got from popupList before this call die with the former list. After a null list the
// next popupList call makes a plain one.
void setPopupList(std::unique_ptr<PopupList> list) { theList() = std::move(list); }

bool highlightShownMenuItem(int index) {
    if (!shownMenu) return false;
    // The index counts native actions: separators are included, hidden items are not. With the
    // second item hidden, index 1 is the third.
    const QList<QAction*> actions = shownMenu->actions();
    if (index < 0 || index >= actions.size()) return false;
    shownMenu->setActiveAction(actions[index]);
    return true;
}

bool endShownMenu(bool pickHighlighted) {
    if (!shownMenu) return false;
    // Enter without a highlighted item would leave the menu open.
    const bool pick = pickHighlighted && shownMenu->activeAction();
    pressKey(*shownMenu, pick ? Qt::Key_Return : Qt::Key_Escape);
    return true;
}

}  // namespace plat
