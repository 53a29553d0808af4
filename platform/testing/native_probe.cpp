/*
 * Reads what the Qt widgets behind the controls show and plays the user's part on them with
 * made-up events. Most input goes through QApplication::sendEvent, which returns after the widget
 * has handled it, so a test can check the effect on its next line. Points come in as client
 * coordinates of the control; the click and drag functions turn them into those of the deepest
 * child there. The menu functions work on whichever pop-up is active at the call, while PaintWatch
 * and whenShown follow what happens over time, through an event filter and through timers.
 */
#include "platform/testing/native_probe.h"
#include "platform/testing/dialog_answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/bitmap.h"
#include "platform/combo_box.h"
#include "platform/list_box.h"
#include "platform/qt_private.h"
#include "platform/scroll_bar.h"
#include "platform/string_grid.h"

namespace plat {

namespace {

// A turn of the wheel over the point of the widget (120 a notch).
void sendWheel(QWidget* target, const QPointF& local, int delta) {
    // The turn is given as a vertical angle only; the pixel delta stays empty, as from a plain
    // notched wheel.
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

// The control's native widget as the Qt class asked for. Throws if there is none or it is of
// another class, as qobject_cast gives null in both cases, so a wrong call shows up by name
// instead of as a crash.
template <class NativeClass>
NativeClass& nativeOf(const Control& control) {
    auto* native = qobject_cast<NativeClass*>(nativeWidgetOf(control));
    if (!native) throw std::logic_error("not a standard control of this kind: " + control.ClassName());
    return *native;
}

// The rectangle of an item view's cell in the client coordinates of the control.
Rect clientRectOf(const Control& control, const QAbstractItemView& view, const QModelIndex& index) {
    // visualRect() counts from the viewport, which may sit inside a frame or below headers;
    // mapping the viewport's origin to the control's widget adds that offset.
    const QRect r = view.visualRect(index).translated(view.viewport()->mapTo(widgetOf(control), QPoint()));
    // Right and bottom are one past the last pixel: left 10 and width 50 give 60, where
    // QRect::right() would give 59.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The last two arguments of each event before the modifiers are the button that changed and the
// buttons down afterwards, so the press names the button twice and the release ends with none.
void sendPressAndRelease(QWidget* target, QPoint local, Qt::MouseButton button) {
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void sendLeftPressAndRelease(QWidget* target, QPoint local) { sendPressAndRelease(target, local, Qt::LeftButton); }

// The deepest widget of the control at the point, and the point in its coordinates.
QWidget* widgetAt(Control& control, int x, int y, QPoint& local) {
    // childAt() gives null where no visible child lies, and the control's own widget is the target
    // then. The point is mapped in either case, so the caller can use `local` without asking which
    // it got.
    QWidget* host = widgetOf(control);
    QWidget* target = host->childAt(x, y);
    if (!target) target = host;
    local = target->mapFrom(host, QPoint(x, y));
    return target;
}

}  // namespace

// A label is tried first because QLabel is no QAbstractButton; a control that is neither makes
// nativeOf throw.
std::string shownText(const Control& control) {
    QWidget* native = nativeWidgetOf(control);
    if (auto* label = qobject_cast<QLabel*>(native)) return label->text().toStdString();
    return nativeOf<QAbstractButton>(control).text().toStdString();
}

// Any native widget will do here. The font must be sized in pixels: 16 gives a height of -16, but
// pixelSize() is -1 for a font sized in points.
Font shownFont(const Control& control) {
    const QFont font = nativeOf<QWidget>(control).font();
    Font shown;
    shown.name = font.family().toStdString();
    shown.height = -font.pixelSize();
    return shown;
}

// The list is opened for the measurement, so that its view is laid out as the user would see it,
// and closed again before returning.
int shownItemHeight(ComboBox& box) {
    auto& native = nativeOf<QComboBox>(box);
    native.showPopup();
    const int height = native.view()->visualRect(native.model()->index(0, 0)).height();
    native.hidePopup();
    return height;
}

// The place follows the scroll position, so an item scrolled out of sight has a rectangle outside
// the visible area.
Rect shownItemRect(const ListBox& box, int index) {
    const auto& native = nativeOf<QListWidget>(box);
    return clientRectOf(box, native, native.model()->index(index, 0));
}

Rect shownCellRect(const StringGrid& grid, int col, int row) {
    const auto& native = nativeOf<QTableWidget>(grid);
    // The model takes the row first, the reverse of this function's own order.
    return clientRectOf(grid, native, native.model()->index(row, col));
}

// The widget is looked up once, so the release goes to the one that was pressed even if the press
// changes what lies at the point.
void userClick(Control& control, int x, int y) {
    QPoint local;
    QWidget* target = widgetAt(control, x, y, local);
    sendLeftPressAndRelease(target, local);
}

void userDoubleClick(Control& control, int x, int y) {
    QPoint local;
    QWidget* target = widgetAt(control, x, y, local);
    sendLeftPressAndRelease(target, local);
    const QPointF global = target->mapToGlobal(QPointF(local));
    // Qt reports the second press of a double click as MouseButtonDblClick in place of a
    // MouseButtonPress, so just one plain press is sent.
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &twice);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Only the two mouse events are sent; no context menu event is made to go with them.
void userRightClick(Control& control, int x, int y) {
    QPoint local;
    QWidget* target = widgetAt(control, x, y, local);
    sendPressAndRelease(target, local, Qt::RightButton);
}

// Unlike userClick, this sends to the control's own widget even where a child covers the point.
// Enter, Leave and DoubleClick are dealt with first, each with its own events; the remaining three
// share the single event at the end.
void userMouse(Control& control, UserMouse what, int x, int y) {
    QWidget* target = widgetOf(control);
    const QPointF local(x, y);
    const QPointF global = target->mapToGlobal(local);
    if (what == UserMouse::Enter) {
        QEnterEvent enter(local, local, global);
        QApplication::sendEvent(target, &enter);
        return;
    }
    if (what == UserMouse::Leave) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(target, &leave);
        return;
    }
    if (what == UserMouse::DoubleClick) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
        return;
    }
    const auto type = what == UserMouse::Press     ? QEvent::MouseButtonPress
                      : what == UserMouse::Release ? QEvent::MouseButtonRelease
                                                   : QEvent::MouseMove;
    const Qt::MouseButton button = what == UserMouse::Move ? Qt::NoButton : Qt::LeftButton;
    // A move names no button of its own and passes on those the application reports as down at the
    // time; a press adds the left button to them, and a release reports none.
    const Qt::MouseButtons held = what == UserMouse::Release ? Qt::NoButton : QApplication::mouseButtons() | button;
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

namespace {

// The centre of a part of the bar as its style draws it.
QPoint scrollBarPartCentre(QScrollBar& bar, QStyle::SubControl part) {
    // Filled by hand because QScrollBar's own initStyleOption() is protected. The style works out
    // the thumb and the track beside it from the range, value and page step, so a field left out
    // would shift the centre returned.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_All;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar).center();
}

// `button` is the one that caused the event and `held` those down after it: a move in a drag has
// no button but holds the left one.
void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(local), target->mapToGlobal(QPointF(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

void userDrags(Control& control, int x, int y, int toX, int toY) {
    QPoint local;
    QWidget* target = widgetAt(control, x, y, local);
    // The child's coordinates differ from the control's by a shift only, so the distance carries
    // over: in a child at (4, 2), a drag from (10, 5) to (30, 5) runs from (6, 3) to (26, 3). The
    // end may lie outside the child, which still gets the events.
    const QPoint to = local + QPoint(toX - x, toY - y);
    sendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void userClick(ScrollBar& bar, ScrollBarPart part) {
    // Indexed by the value of ScrollBarPart, so the order must stay that of the enum: LineUp,
    // LineDown, PageUp, PageDown.
    constexpr QStyle::SubControl kParts[] = {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                                             QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage};
    auto& native = nativeOf<QScrollBar>(bar);
    sendLeftPressAndRelease(&native, scrollBarPartCentre(native, kParts[static_cast<int>(part)]));
}

void userDragsThumb(ScrollBar& bar, int pixels) {
    auto& native = nativeOf<QScrollBar>(bar);
    const QPoint from = scrollBarPartCentre(native, QStyle::SC_ScrollBarSlider);
    // Positive pixels go right or down, negative ones left or up. The whole way is made in a
    // single move.
    const QPoint to = from + (native.orientation() == Qt::Horizontal ? QPoint(pixels, 0) : QPoint(0, pixels));
    sendMouse(&native, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&native, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(&native, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The top-level widget must already have its native window, as windowHandle() is null before that.
// The button state belongs to the whole application, so a press stays in force until the matching
// release.
void userHoldsLeftButton(Control& window, bool down) {
    QWindow* handle = widgetOf(window)->window()->windowHandle();
    if (down)
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    else
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
}

// Goes to the control's own widget whether or not it has the focus, not to the native widget that
// userTypes prefers.
void userPressesEscape(Control& control) {
    QWidget* target = widgetOf(control);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void userWheel(Control& control, int x, int y, int delta) { sendWheel(widgetOf(control), QPointF(x, y), delta); }

void userWheelAt(int screenX, int screenY, int delta) {
    // Where no widget of the application lies under the point, nothing is sent.
    if (QWidget* target = QApplication::widgetAt(screenX, screenY))
        sendWheel(target, QPointF(target->mapFromGlobal(QPoint(screenX, screenY))), delta);
}

// Only the signal is raised, so its listeners react, while the state that Qt itself reports stays
// as it was.
void userSwitchesApplication(bool active) {
    emit qApp->applicationStateChanged(active ? Qt::ApplicationActive : Qt::ApplicationInactive);
}

void userTypes(Control& control, const std::string& text) {
    QWidget* target = nativeWidgetOf(control);
    if (!target) target = widgetOf(control);
    // In a list, tree or grid the keys belong to the in-place editor, a line edit among its
    // descendants. Hidden ones are passed over, and with no visible editor the view itself gets
    // the keys.
    if (qobject_cast<QAbstractItemView*>(target))
        for (QLineEdit* editor : target->findChildren<QLineEdit*>())
            if (editor->isVisible()) target = editor;
    // An editable combo box takes its text in an inner line edit; one without it gets the keys
    // itself.
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit()) target = combo->lineEdit();
    // Taken by whole code points, so a character beyond 16 bits makes one key press, not two
    // halves.
    for (const char32_t ch : QString::fromStdString(text).toUcs4()) {
        const QString typed = QString::fromUcs4(&ch, 1);
        // The key code comes from the character and the text travels beside it: "a" and "A" both
        // give Key_A with no modifier and differ only in `typed`.
        const int key = ch == U'\r'   ? Qt::Key_Return
                        : ch == U'\b' ? Qt::Key_Backspace
                                      : QKeySequence(typed)[0].key();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &release);
    }
}

void userArrowKey(Control& control, int virtualKey) {
    QWidget* target = nativeWidgetOf(control) ? nativeWidgetOf(control) : widgetOf(control);
    // Any code other than 38 is sent as the down arrow.
    const int key = virtualKey == 38 ? Qt::Key_Up : Qt::Key_Down;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void userWheel(Control& control, int delta) {
    QWidget* target = nativeWidgetOf(control) ? nativeWidgetOf(control) : widgetOf(control);
    sendWheel(target, QPointF(target->width() / 2.0, target->height() / 2.0), delta);
}

void userFocus(Control& control) {
    QWidget* target = widgetOf(control);
    // The window is made active first, because a widget in an inactive window doesn't receive the
    // keyboard focus until its window is activated. The pending events are then run, so focus
    // handlers have been called on return.
    QApplication::setActiveWindow(target->window());
    target->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

void userPick(ComboBox& box, int index) {
    auto& native = nativeOf<QComboBox>(box);
    native.showPopup();
    QAbstractItemView& view = *native.view();
    const QModelIndex item = native.model()->index(index, 0);
    view.scrollTo(item);  // as the user scrolls an entry of a long list into sight
    // The viewport is the target because an item view takes its mouse input there, and
    // visualRect() is in its coordinates. The rectangle is read after the scrolling, which moves
    // it.
    sendLeftPressAndRelease(view.viewport(), view.visualRect(item).center());
}

void userMovesMouseTo(int x, int y) {
    QCursor::setPos(x, y);
    QApplication::processEvents();
}

namespace {

// The menu of the pop-up menu shown at the moment, or of its sub-menu open last.
QMenu* shownQMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

}  // namespace

// An open combo box list is an active pop-up too, but no QMenu, so it gives an empty result like
// no pop-up at all.
std::vector<std::string> shownMenuCaptions() {
    std::vector<std::string> captions;
    const QMenu* menu = shownQMenu();
    if (!menu) return captions;
    for (const QAction* action : menu->actions()) {
        QString caption = action->isSeparator() ? QString("-") : action->text();
        // An entry "Open" with the shortcut Ctrl+O gives "Open", a tab and "Ctrl+O". Ampersands
        // that mark access keys stay in the caption.
        if (!action->shortcut().isEmpty()) caption += '\t' + action->shortcut().toString();
        captions.push_back(caption.toStdString());
    }
    return captions;
}

namespace {

// The index counts as in shownMenuCaptions, separators included. Null stands for no menu or an
// index out of range; a non-null result means a menu is shown, so callers may dereference
// shownQMenu().
QAction* shownAction(int index) {
    const QMenu* menu = shownQMenu();
    if (!menu || index < 0 || index >= menu->actions().size()) return nullptr;
    return menu->actions()[index];
}

}  // namespace

bool shownMenuItemImage(int index, Bitmap& image) {
    QAction* action = shownAction(index);
    if (!action) return false;
    QMenu& menu = *shownQMenu();
    const QRect r = menu.actionGeometry(action);
    image.setSize(r.width(), r.height());
    // Only the entry's rectangle is rendered, and its top-left corner lands at the bitmap's
    // origin. On a false return the bitmap is left untouched.
    menu.render(&image.impl().image, QPoint(), QRegion(r));
    return true;
}

bool userClickShownMenuItem(int index) {
    QAction* action = shownAction(index);
    if (!action) return false;
    QMenu& menu = *shownQMenu();
    const QPoint centre = menu.actionGeometry(action).center();
    // The pointer moves onto the entry before the press, as a real one would. True means that the
    // entry exists and was sent the events, not that it did something: a separator gives true as
    // well.
    QMouseEvent move(QEvent::MouseMove, centre, menu.mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&menu, &move);
    sendLeftPressAndRelease(&menu, centre);
    return true;
}

bool userClickOutsideShownMenu() {
    QMenu* menu = shownQMenu();
    if (!menu) return false;
    // 20 pixels past both edges, in the menu's own coordinates: a menu of 150 by 200 is pressed at
    // (170, 220). The event goes to the menu although the point is outside, since an open pop-up
    // holds the mouse.
    const QPoint beside(menu->width() + 20, menu->height() + 20);
    QMouseEvent press(QEvent::MouseButtonPress, beside, menu->mapToGlobal(beside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
    return true;
}

bool userPressesEscapeInShownMenu() {
    QMenu* menu = shownQMenu();
    if (!menu) return false;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
    return true;
}

// ---------------------------------------------------------------- paints

struct PaintWatch::Impl : QObject {
    // The clock starts before the filter is installed, so the first paint already has a valid
    // time. A filter on the application object sees events before their receivers do.
    Impl() {
        clock.start();
        QApplication::instance()->installEventFilter(this);
    }
    ~Impl() override { QApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Paint) paints.emplace_back(receiver, clock.nsecsElapsed() / 1e6);
        // False lets the event go on to its receiver; true would keep the widget from painting.
        return false;
    }
    QElapsedTimer clock;
    // Receiver and milliseconds, so 2,500,000 ns is kept as 2.5. The pointers are only compared,
    // never followed, so a widget may be destroyed while the watch lives.
    std::vector<std::pair<const QObject*, double>> paints;
};

PaintWatch::PaintWatch() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, as the unique_ptr needs it to delete the object.
PaintWatch::~PaintWatch() = default;

// Counts paints of the control's own widget; those of its child widgets have other receivers and
// are left out.
std::vector<double> PaintWatch::paintsOf(const Control& control) const {
    const QObject* widget = widgetOf(control);
    std::vector<double> times;
    for (const auto& [receiver, at] : impl_->paints)
        if (receiver == widget) times.push_back(at);
    return times;
}

}  // namespace plat

namespace {

// What is shown on top: the pop-up, the window shown modally and the modal shows running.
struct TshownOnTop {
    // The initialisers take the snapshot, so each TshownOnTop() made is the state at that moment.
    const QWidget* popup = QApplication::activePopupWidget();
    const QWidget* modal = QApplication::activeModalWidget();
    int shows = plat::modalShowsRunning();
    // A show or pop-up that `before` did not have.
    bool newer(const TshownOnTop& before) const {
        // Something must have appeared: going from one running show to two counts, while a pop-up
        // that merely closed leaves null and doesn't.
        return shows > before.shows || (popup && popup != before.popup) || (modal && modal != before.modal);
    }
};

// Once the show runs, the action waits 30 ms more: the timers the show started for its
// first milliseconds fall due before it, however late a loaded machine runs them.
void runWhenShown(TshownOnTop before, std::shared_ptr<std::function<void()>> action, QElapsedTimer started) {
    // Looks again every 5 ms until something new is shown. After 3 seconds the action runs anyway,
    // so a show that never comes can't keep it waiting forever.
    if (TshownOnTop().newer(before) || started.elapsed() > 3000) {
        QTimer::singleShot(30, [action] { (*action)(); });
        return;
    }
    QTimer::singleShot(5, [=] { runWhenShown(before, action, started); });
}

}  // namespace

// Returns at once, so it must be called before the dialog or menu is opened: the snapshot taken
// here is what a new show is measured against. The action runs from a timer and needs an event
// loop, such as the one of the modal show itself.
void whenShown(std::function<void()> action) {
    QElapsedTimer started;
    started.start();
    const TshownOnTop before;
    // The action is moved into shared ownership, so the chain of timers passes on a pointer and
    // not a fresh copy of the function each time.
    QTimer::singleShot(5, [=, shared = std::make_shared<std::function<void()>>(std::move(action))] {
        runWhenShown(before, shared, started);
    });
}
