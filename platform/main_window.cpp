/*
 * Gives top-level windows and the application their lifecycle hooks. Close and minimise handlers
 * are event filters parented to the window's widget and found again by object name, so setting one
 * replaces the last. Activation and quit handlers are process-wide and kept in file-level
 * variables. SIGTERM and SIGINT only write a byte to a pipe; a notifier reads it in the event loop
 * and runs the same quit handler as a session's end.
 */
#include "platform/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/qevent.h>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <utility>

#include "platform/control.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

// Ignores the close events the query refuses.
class CloseFilter : public QObject {
public:
    explicit CloseFilter(std::function<bool()> query) : query_(std::move(query)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Other events, and closes the query agrees to, pass on to the window.
        if (event->type() != QEvent::Close || !query_ || query_()) return false;
        event->ignore();
        // Stops the event here, so the window's own close handling does not run for a refused
        // close.
        return true;
    }

private:
    std::function<bool()> query_;
};

const char* const closeFilterName = "qvCloseQuery";
const char* const minimiseFilterName = "qvMinimise";

// Runs the handler as the window's state turns minimised.
class MinimiseFilter : public QObject {
public:
    explicit MinimiseFilter(std::function<void()> handler) : handler_(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            const auto* widget = static_cast<QWidget*>(watched);
            // The event also comes for other state changes; comparing old and new state runs the
            // handler only on the step into minimised.
            const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
            if (widget->isMinimized() && !was) handler_();
        }
        return false;
    }

private:
    std::function<void()> handler_;
};

QMetaObject::Connection activationConnection;


// SIGTERM and SIGINT through a pipe that the event loop watches.
int signalPipe[2] = {-1, -1};
std::function<void()> quitHandler;
std::unique_ptr<QSocketNotifier> signalNotifier;
QMetaObject::Connection sessionConnection;

// Runs in signal context, where few calls are allowed; write is one of them, so the real work
// waits for the event loop.
void onSignal(int) {
    const char byte = 1;
    // The result can be dropped: when the pipe is full, unread bytes are already there to wake the
    // notifier.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

void runQuitHandler() {
    if (quitHandler) quitHandler();
}

}  // namespace

void setCloseQuery(Control& window, std::function<bool()> query) {
    QWidget* widget = widgetOf(window);
    // Deleting a filter also uninstalls it. Only direct children are searched, so filters of
    // nested windows stay. An empty query thus just removes the old one.
    for (auto* old : widget->findChildren<QObject*>(closeFilterName, Qt::FindDirectChildrenOnly)) delete old;
    if (!query) return;
    auto* filter = new CloseFilter(std::move(query));
    filter->setObjectName(closeFilterName);
    filter->setParent(widget);
    widget->installEventFilter(filter);
}

void closeWindow(Control& window) { widgetOf(window)->close(); }

void closeOtherWindows(Control& window) {
    const QWidget* main = widgetOf(window);
    // Collected first and held by QPointer, since closing one window may delete or hide another;
    // both are tested again before each close.
    QList<QPointer<QWidget>> others;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != main && widget->isVisible()) others.append(widget);
    for (const QPointer<QWidget>& widget : others)
        if (widget && widget->isVisible()) widget->close();  // a close may free the others
}

void showMaximised(Control& window) { widgetOf(window)->showMaximized(); }

void showMinimised(Control& window) { widgetOf(window)->showMinimized(); }

void showNormal(Control& window) { widgetOf(window)->showNormal(); }

bool maximised(const Control& window) { return widgetOf(window)->isMaximized(); }

bool minimised(const Control& window) { return widgetOf(window)->isMinimized(); }

void setMinimumSize(Control& window, int width, int height) { widgetOf(window)->setMinimumSize(width, height); }

void setMinimiseHandler(Control& window, std::function<void()> handler) {
    QWidget* widget = widgetOf(window);
    for (auto* old : widget->findChildren<QObject*>(minimiseFilterName, Qt::FindDirectChildrenOnly)) delete old;
    if (!handler) return;
    auto* filter = new MinimiseFilter(std::move(handler));
    filter->setObjectName(minimiseFilterName);
    filter->setParent(widget);
    widget->installEventFilter(filter);
}

void setActivationHandlers(std::function<void()> onActivate, std::function<void()> onDeactivate) {
    // Drops the previous pair first, so handlers do not pile up; two empty handlers leave none
    // connected.
    QObject::disconnect(activationConnection);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || (!onActivate && !onDeactivate)) return;
    activationConnection = QObject::connect(app, &QGuiApplication::applicationStateChanged,
                                            [onActivate, onDeactivate](Qt::ApplicationState state) {
                                                if (state == Qt::ApplicationActive) {
                                                    if (onActivate) onActivate();
                                                } else if (onDeactivate) {
                                                    // Runs for each state other than active, so a move
                                                    // from inactive to hidden calls it again.
                                                    onDeactivate();
                                                }
                                            });
}

Object* controlAt(int screenX, int screenY) {
    // Climbs from the innermost widget, such as a hosted native one, to the nearest that belongs
    // to a control, and stops at the window's edge.
    for (QWidget* widget = QApplication::widgetAt(screenX, screenY); widget; widget = widget->parentWidget()) {
        if (Object* control = controlOfWidget(widget)) return control;
        if (widget->isWindow()) break;
    }
    return nullptr;
}

void quitEventLoop() { QCoreApplication::quit(); }

bool mouseButtonHeld() { return QApplication::mouseButtons() != Qt::NoButton; }

void setQuitRequestHandler(std::function<void()> handler) {
    quitHandler = std::move(handler);
    // An empty handler restores the default signal actions before the notifier goes. The pipe
    // stays open and is used again by a later call.
    if (!quitHandler) {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        signalNotifier.reset();
        QObject::disconnect(sessionConnection);
        return;
    }
    // Non-blocking on both ends: the handler must not stall on a full pipe, and the draining loop
    // below must end once it is empty. If the pipe cannot be made, only the session's request is
    // served.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) signalPipe[0] = signalPipe[1] = -1;
    // Set up once; a later call with another handler only replaces quitHandler.
    if (signalPipe[0] >= 0 && !signalNotifier) {
        signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, [] {
            char buffer[16];
            // Empties the pipe, so several signals that came close together lead to one call of
            // the handler.
            while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
            }
            runQuitHandler();
        });
        // Installed after the pipe and notifier exist, so a signal finds somewhere to write.
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // Has interrupted system calls resumed where the system allows it, instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
    }
    // Connected at most once, and only when a GUI application exists; otherwise a later call can
    // still do it.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()); app && !sessionConnection)
        sessionConnection = QObject::connect(app, &QGuiApplication::commitDataRequest, [](QSessionManager&) { runQuitHandler(); });
}

}  // namespace plat
