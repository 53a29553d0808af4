#include "platform/shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QUrl>

#include <set>

#include "platform/application.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

// The keys held down, as the key events the application dispatched left them.
std::set<int>& keysDown() {
    static std::set<int> keys;
    return keys;
}

// The application lost the activation: its last active window gave it up, or the window
// system made it inactive.
bool isDeactivation(const QEvent& event) {
    if (event.type() == QEvent::WindowDeactivate) return !QApplication::activeWindow();
    return event.type() == QEvent::ApplicationStateChange &&
           static_cast<const QApplicationStateChangeEvent&>(event).applicationState() != Qt::ApplicationActive;
}

}  // namespace

bool openWithDefault(const std::string& target) {
    if (shellHook()) return shellHook()({ShellRequest::Kind::Open, target, {}, {}, false});
    Application::ensure();
    const QString text = QString::fromStdString(target);
    // Addresses with "://" and mail addresses are addresses; anything else names a file.
    const bool address = text.contains("://") || text.startsWith("mailto:", Qt::CaseInsensitive);
    const QUrl url = address ? QUrl(text) : QUrl::fromLocalFile(text);
    return QDesktopServices::openUrl(url);
}

void trackKeyState(const QEvent& event) {
    if (event.type() == QEvent::KeyPress) {
        keysDown().insert(virtualKeyOf(static_cast<const QKeyEvent&>(event)));
    } else if (event.type() == QEvent::KeyRelease) {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (!key.isAutoRepeat()) keysDown().erase(virtualKeyOf(key));
    } else if (isDeactivation(event)) {
        keysDown().clear();  // releases made meanwhile reach other programs
    }
}

bool isKeyDown(int virtualKey) { return keysDown().count(virtualKey) > 0; }

// Shift and Ctrl are asked of the window system: they are right even while no events are handled.
bool isShiftKeyDown() {
    Application::ensure();
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

bool isControlKeyDown() {
    Application::ensure();
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

bool isMouseButtonDown() {
    Application::ensure();
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

}  // namespace plat
