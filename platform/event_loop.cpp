/*
 * Passes event handling and quitting to the QCoreApplication, doing nothing when there is none,
 * and holds the quitting flag and busy callback that the application sets.
 */
#include "platform/event_loop.h"

#include <QCoreApplication>

#include <atomic>
#include <utility>

namespace plat {

namespace {

std::atomic<bool> quitting = false;

std::function<void(bool)>& busyDisplay() {
    static std::function<void(bool)> display;
    return display;
}

}  // namespace

void handleWaitingEvents(int milliseconds) {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
}

bool terminating() { return quitting; }

void quitApplication() {
    if (QCoreApplication::instance()) QCoreApplication::quit();
}

// Only this changes the flag; quitApplication leaves it alone, so terminating() depends on the
// application's call.
void setTerminating(bool value) { quitting = value; }

void setBusy(bool busy) {
    if (busyDisplay()) busyDisplay()(busy);
}

void setBusyDisplay(std::function<void(bool busy)> display) { busyDisplay() = std::move(display); }

}  // namespace plat
