#include "platform/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "platform/qt_private.h"

namespace plat {

namespace {

// The application object: exceptions that reach the event loop go to the exception hook,
// and the program carries on.
class QuorvaleApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            reportException(receiver, Object::classNameOf(error));
        } catch (...) {
            reportException(receiver, "unknown exception");
        }
        return false;
    }
};

}  // namespace

void Application::ensure() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "Quorvale4";
    static char* argv[] = {name, nullptr};
    new QuorvaleApplication(argc, argv);  // lives for the whole run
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

int Application::run() {
    ensure();
    return QApplication::exec();
}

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

void Application::setMainForm(Control* form) { theMainForm = form; }

Control* Application::mainForm() { return theMainForm; }

std::string programFile() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

}  // namespace plat
