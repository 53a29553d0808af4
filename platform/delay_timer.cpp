/*
 * Wraps a single-shot QTimer whose timeout calls onTimer.
 */
#include "platform/delay_timer.h"

#include <QCoreApplication>
#include <QTimer>

namespace plat {

struct DelayTimer::Impl {
    QTimer timer;
};

DelayTimer::DelayTimer(int milliseconds) : impl_(std::make_unique<Impl>()) {
    impl_->timer.setSingleShot(true);
    impl_->timer.setTimerType(Qt::PreciseTimer);
    impl_->timer.setInterval(milliseconds);
    // onTimer is looked up at the timeout, so it may be set or replaced after construction; an
    // empty one is skipped. The captured this stays valid because the class cannot be copied.
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
        if (onTimer) onTimer();
    });
}

DelayTimer::~DelayTimer() = default;

int DelayTimer::interval() const { return impl_->timer.interval(); }

void DelayTimer::start() {
    if (QCoreApplication::instance()) impl_->timer.start();
}

void DelayTimer::stop() { impl_->timer.stop(); }

bool DelayTimer::active() const { return impl_->timer.isActive(); }

}  // namespace plat
