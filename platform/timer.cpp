/*
 * Calls onTimer from a QTimer that starts out stopped, with precise timeouts one second apart
 * until setInterval() changes that. Destroying the Timer destroys the QTimer and ends the
 * callbacks.
 */
#include "platform/timer.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/application.h"

namespace plat {

struct Timer::Impl {
    QTimer timer;
};

Timer::Timer() : impl_(std::make_unique<Impl>()) {
    Application::ensure();
    impl_->timer.setInterval(1000);
    impl_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
        if (onTimer) onTimer(this);
    });
}

Timer::~Timer() = default;

int Timer::interval() const { return impl_->timer.interval(); }

void Timer::setInterval(int milliseconds) { impl_->timer.setInterval(milliseconds); }

bool Timer::enabled() const { return impl_->timer.isActive(); }

void Timer::setEnabled(bool value) {
    // Enabling a timer that already runs begins its interval anew.
    if (value)
        impl_->timer.start();
    else
        impl_->timer.stop();
}

void Timer::singleShot(int milliseconds, std::function<void()> action) {
    Application::ensure();
    // The application object is the context: its thread runs the action.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, QCoreApplication::instance(), std::move(action));
}

}  // namespace plat
