#include "platform/application.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QToolTip>
#include <QWidget>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

#include "platform/control.h"
#include "platform/event_loop.h"
#include "platform/pointer.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

// The last window other than a pop-up that became active. A shown menu leaves the form it
// was opened from the active one, as on Windows, whatever activation the window system
// gives the menu and however late it gives the form its activation back.
QPointer<QWidget> lastActiveWindow;

void noteActivation(QObject* receiver, const QEvent& event) {
    if (event.type() != QEvent::WindowActivate) return;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (widget && widget->isWindow() && widget->windowType() != Qt::Popup) lastActiveWindow = widget;
}

std::optional<Rect> cursorClipRect;  // see pointer.h

// Puts the pointer back inside the clip rectangle when a move took it out.
void keepCursorInClip(const QEvent& event) {
    if (!cursorClipRect || event.type() != QEvent::MouseMove) return;
    const Rect& r = *cursorClipRect;
    const QPoint at = static_cast<const QMouseEvent&>(event).globalPosition().toPoint();
    const QPoint inside(std::clamp(at.x(), r.left, std::max(r.left, r.right - 1)),
                        std::clamp(at.y(), r.top, std::max(r.top, r.bottom - 1)));
    if (inside != at) QCursor::setPos(inside);
}


// The application object: every key event updates the key state, the message hook sees each
// event once before it is dispatched, and exceptions that reach the event loop go to the
// exception hook while the program carries on.
class QuorvaleApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            trackKeyState(*event);
            noteActivation(receiver, *event);
            keepCursorInClip(*event);
            if (messageHookHandles(receiver, event)) return true;
            const bool answer = QApplication::notify(receiver, event);
            if (event->type() == QEvent::Quit && receiver == this && event->isAccepted()) setTerminating(true);
            return answer;
        } catch (const std::exception& error) {
            reportException(receiver, Object::classNameOf(error));
        } catch (...) {
            reportException(receiver, "unknown exception");
        }
        return false;
    }
};

// Set once the program has ended (its main routine returned, it called exit or it ended the
// application object). Qt's own globals are going then, so the platform makes no new
// application and destroys no window: what is left goes with the process.
bool programEnded = false;

}  // namespace

void Application::ensure() {
    if (QCoreApplication::instance() || programEnded) return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "Quorvale4";
    static char* argv[] = {name, nullptr};
    new QuorvaleApplication(argc, argv);  // lives for the whole run, or until end()
    std::atexit([] { programEnded = true; });
    setBusyDisplay([](bool busy) { Application::setBusyCursor(busy); });
}

void Application::end() {
    programEnded = true;
    delete QCoreApplication::instance();
}

void Application::processEvents(int milliseconds) {
    ensure();
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    } while (clock.elapsed() < milliseconds);
}

void Application::paintPending() {
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int Application::run() {
    ensure();
    setTerminating(false);
    const int code = QApplication::exec();
    setTerminating(false);
    return code;
}

bool Application::terminating() { return plat::terminating(); }

namespace {
Control* theMainForm = nullptr;
}

void Application::setBusyCursor(bool busy) {
    ensure();
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

namespace {

// Takes the tip events of every widget and hands their hints to the hook; the mouse
// leaving, a click, a key or the wheel hide the hint again.
class HintFilter : public QObject {
public:
    explicit HintFilter(HintHook hook) : hook_(std::move(hook)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ToolTip: {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget) return false;
            const QPoint at = static_cast<QHelpEvent*>(event)->globalPos() + QPoint(0, kBelowCursor);
            hook_(Rect{at.x(), at.y(), at.x() + 1, at.y() + 1}, widget->toolTip().toStdString());
            return true;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            hook_(Rect{}, "");
            return false;
        default:
            return false;
        }
    }

    void hide() { hook_(Rect{}, ""); }

private:
    static constexpr int kBelowCursor = 20;
    HintHook hook_;
};

// Owned; never freed by a static destructor, which would destroy the hint window after Qt.
HintFilter* hintFilter = nullptr;

}  // namespace

void Application::setHintWindow(HintHook hook) {
    if (programEnded) return;
    if (hintFilter) {
        qApp->removeEventFilter(hintFilter);
        delete std::exchange(hintFilter, nullptr);
    }
    if (!hook) return;
    ensure();
    hintFilter = new HintFilter(std::move(hook));
    qApp->installEventFilter(hintFilter);
}

Point Application::cursorPos() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void clipCursor(const Rect& screenRect) { cursorClipRect = screenRect; }

void releaseCursor() { cursorClipRect.reset(); }

std::optional<Rect> cursorClip() { return cursorClipRect; }

void Application::setCursorPos(Point screen) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) QCursor::setPos(screen.x, screen.y);
}

void Application::hideHint() {
    if (programEnded) return;
    ensure();
    QToolTip::hideText();
    if (hintFilter) hintFilter->hide();
}

Application::Subscription Application::onActivationChange(std::function<void(bool active)> action) {
    ensure();
    auto* context = new QObject;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, context,
                     [action = std::move(action)](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive) action(true);
                         if (state == Qt::ApplicationInactive) action(false);
                     });
    return Subscription(context, [](void* p) {
        if (!programEnded) delete static_cast<QObject*>(p);
    });
}

void Application::setMainForm(Control* form) { theMainForm = form; }

Control* Application::mainForm() { return theMainForm; }

Control* Application::activeForm() {
    ensure();
    QWidget* window = QApplication::activeWindow();
    if ((!window || window->windowType() == Qt::Popup) && lastActiveWindow && lastActiveWindow->isVisible())
        window = lastActiveWindow;
    return dynamic_cast<Control*>(controlOfWidget(window));
}

bool Application::focusInTextEditor() {
    ensure();
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
           qobject_cast<QPlainTextEdit*>(focus);
}

}  // namespace plat
