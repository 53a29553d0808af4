#include "platform/testing/native_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <stdexcept>

#include "platform/combo_box.h"
#include "platform/list_box.h"
#include "platform/qt_private.h"
#include "platform/string_grid.h"

namespace plat {

namespace {

template <class NativeClass>
NativeClass& nativeOf(const Control& control) {
    auto* native = qobject_cast<NativeClass*>(nativeWidgetOf(control));
    if (!native) throw std::logic_error("not a standard control of this kind: " + control.ClassName());
    return *native;
}

// The rectangle of an item view's cell in the client coordinates of the control.
Rect clientRectOf(const Control& control, const QAbstractItemView& view, const QModelIndex& index) {
    const QRect r = view.visualRect(index).translated(view.viewport()->mapTo(widgetOf(control), QPoint()));
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void sendLeftPressAndRelease(QWidget* target, QPoint local) {
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

}  // namespace

std::string shownText(const Control& control) {
    QWidget* native = nativeWidgetOf(control);
    if (auto* label = qobject_cast<QLabel*>(native)) return label->text().toStdString();
    return nativeOf<QAbstractButton>(control).text().toStdString();
}

Font shownFont(const Control& control) {
    const QFont font = nativeOf<QWidget>(control).font();
    Font shown;
    shown.name = font.family().toStdString();
    shown.height = -font.pixelSize();
    return shown;
}

int shownItemHeight(ComboBox& box) {
    auto& native = nativeOf<QComboBox>(box);
    native.showPopup();
    const int height = native.view()->visualRect(native.model()->index(0, 0)).height();
    native.hidePopup();
    return height;
}

Rect shownItemRect(const ListBox& box, int index) {
    const auto& native = nativeOf<QListWidget>(box);
    return clientRectOf(box, native, native.model()->index(index, 0));
}

Rect shownCellRect(const StringGrid& grid, int col, int row) {
    const auto& native = nativeOf<QTableWidget>(grid);
    return clientRectOf(grid, native, native.model()->index(row, col));
}

void userClick(Control& control, int x, int y) {
    QWidget* host = widgetOf(control);
    QWidget* target = host->childAt(x, y);
    if (!target) target = host;
    sendLeftPressAndRelease(target, target->mapFrom(host, QPoint(x, y)));
}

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
    const auto type = what == UserMouse::Press     ? QEvent::MouseButtonPress
                      : what == UserMouse::Release ? QEvent::MouseButtonRelease
                                                   : QEvent::MouseMove;
    const Qt::MouseButton button = what == UserMouse::Move ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = what == UserMouse::Release ? Qt::NoButton : QApplication::mouseButtons() | button;
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void userHoldsLeftButton(Control& window, bool down) {
    QWindow* handle = widgetOf(window)->window()->windowHandle();
    if (down)
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    else
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
}

void userPressesEscape(Control& control) {
    QWidget* target = widgetOf(control);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void userWheel(Control& control, int x, int y, int delta) {
    QWidget* target = widgetOf(control);
    const QPointF local(x, y);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

void userSwitchesApplication(bool active) {
    emit qApp->applicationStateChanged(active ? Qt::ApplicationActive : Qt::ApplicationInactive);
}

void userPick(ComboBox& box, int index) {
    auto& native = nativeOf<QComboBox>(box);
    native.showPopup();
    QAbstractItemView& view = *native.view();
    sendLeftPressAndRelease(view.viewport(), view.visualRect(native.model()->index(index, 0)).center());
}

}  // namespace plat
