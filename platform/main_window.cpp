#include "platform/main_window.h"

#include <QApplication>
#include <QEvent>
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
        if (event->type() != QEvent::Close || !query_ || query_()) return false;
        event->ignore();
        return true;
    }

private:
    std::function<bool()> query_;
};

const char* const closeFilterName = "qvCloseQuery";

// SIGTERM and SIGINT through a pipe that the event loop watches.
int signalPipe[2] = {-1, -1};
std::function<void()> quitHandler;
std::unique_ptr<QSocketNotifier> signalNotifier;
QMetaObject::Connection sessionConnection;

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

void runQuitHandler() {
    if (quitHandler) quitHandler();
}

}  // namespace

void setCloseQuery(Control& window, std::function<bool()> query) {
    QWidget* widget = widgetOf(window);
    for (auto* old : widget->findChildren<QObject*>(closeFilterName, Qt::FindDirectChildrenOnly)) delete old;
    if (!query) return;
    auto* filter = new CloseFilter(std::move(query));
    filter->setObjectName(closeFilterName);
    filter->setParent(widget);
    widget->installEventFilter(filter);
}

void closeWindow(Control& window) { widgetOf(window)->close(); }

void showMaximised(Control& window) { widgetOf(window)->showMaximized(); }

void showNormal(Control& window) { widgetOf(window)->showNormal(); }

bool maximised(const Control& window) { return widgetOf(window)->isMaximized(); }

bool minimised(const Control& window) { return widgetOf(window)->isMinimized(); }

void quitEventLoop() { QCoreApplication::quit(); }

bool mouseButtonHeld() { return QApplication::mouseButtons() != Qt::NoButton; }

void setQuitRequestHandler(std::function<void()> handler) {
    quitHandler = std::move(handler);
    if (!quitHandler) {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        signalNotifier.reset();
        QObject::disconnect(sessionConnection);
        return;
    }
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) signalPipe[0] = signalPipe[1] = -1;
    if (signalPipe[0] >= 0 && !signalNotifier) {
        signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, [] {
            char buffer[16];
            while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
            }
            runQuitHandler();
        });
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()); app && !sessionConnection)
        sessionConnection = QObject::connect(app, &QGuiApplication::commitDataRequest, [](QSessionManager&) { runQuitHandler(); });
}

}  // namespace plat
