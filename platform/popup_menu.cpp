#include "platform/popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <exception>

#include "platform/application.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

std::unique_ptr<PopupList>& theList() {
    static std::unique_ptr<PopupList> list;
    return list;
}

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

std::intptr_t wParamOf(unsigned low, unsigned high) {
    return static_cast<std::intptr_t>((high & 0xFFFFu) << 16 | (low & 0xFFFFu));
}

// Performs a menu message on the list. As from any window procedure, a failure goes to the
// exception hook and the menu carries on.
void tellList(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    try {
        popupList().Perform(msg, wParam, lParam);
    } catch (const std::exception& error) {
        reportException(nullptr, Object::classNameOf(error));
    } catch (...) {
        reportException(nullptr, "unknown exception");
    }
}

void pressKey(QWidget& widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

}  // namespace

MenuItem& PopupMenu::add(const std::string& caption, NotifyEvent onClick) {
    items_.push_back(std::make_unique<MenuItem>(caption));
    items_.back()->onClick = std::move(onClick);
    return *items_.back();
}

void PopupMenu::popup(int x, int y) {
    Application::ensure();
    QMenu menu;
    const auto handle = reinterpret_cast<std::intptr_t>(&menu);  // names the menu in selections
    for (std::size_t i = 0; i < items_.size(); ++i) {
        QAction* action = menu.addAction(QString::fromStdString(items_[i]->caption));
        const auto command = static_cast<unsigned>(i + 1);
        QObject::connect(action, &QAction::hovered,
                         [command, handle] { tellList(wmMenuSelect, wParamOf(command, mfHilite), handle); });
    }
    tellList(wmEnterMenuLoop, 1, 0);
    QAction* picked = nullptr;
    {
        ShownMenu shown(menu);
        picked = menu.exec(QPoint(x, y));
    }
    tellList(wmMenuSelect, wParamOf(0, mfMenuClosed), 0);
    tellList(wmExitMenuLoop, 1, 0);
    if (!picked) return;
    MenuItem& item = *items_[static_cast<std::size_t>(menu.actions().indexOf(picked))];
    if (item.onClick) item.onClick(&item);
}

PopupList& popupList() {
    if (!theList()) theList() = std::make_unique<PopupList>();
    return *theList();
}

void setPopupList(std::unique_ptr<PopupList> list) { theList() = std::move(list); }

bool highlightShownMenuItem(int index) {
    if (!shownMenu) return false;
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
