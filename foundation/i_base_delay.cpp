/*
 * Runs a handler or deletes a file once after a delay, and offers two waits that block the caller.
 * The one-shot objects must be created with new, since firing stops the timer, does the work and
 * then deletes the object along with its timer. A pointer kept for restart is therefore dead once
 * the event has fired.
 */
#include "foundation/i_base_delay.h"

#include <chrono>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"

TDelayedEvent::TDelayedEvent(double interval, TNotifyEvent event) : timer(new plat::Timer()), fevent(std::move(event)) {
    timer->setInterval(roundEven(interval));
    timer->onTimer = [this](TObject*) { fire(); };
    timer->setEnabled(true);
}

TDelayedEvent::~TDelayedEvent() { delete timer; }

void TDelayedEvent::restart() {
    timer->setEnabled(false);
    timer->setEnabled(true);
}

void TDelayedEvent::fire() {
    timer->setEnabled(false);
    // Without a sender the handler receives this object, which is gone as soon as the handler
    // returns.
    if (fevent) fevent(sender ? sender : this);
    delete this;
}

TDelayedDeleteFile::TDelayedDeleteFile(std::uint32_t interval, const std::string& filename)
    : timer(new plat::Timer()), fname(filename) {
    timer->setInterval(interval == 0 ? 2000 : static_cast<int>(interval));
    timer->onTimer = [this](TObject*) { fire(); };
    timer->setEnabled(true);
}

TDelayedDeleteFile::~TDelayedDeleteFile() { delete timer; }

void TDelayedDeleteFile::fire() {
    timer->setEnabled(false);
    if (os) os->deletefile(fname);
    delete this;
}

void Tos::delay(double milliseconds, TNotifyEvent event, TObject* sender) {
    auto* delayed = new TDelayedEvent(milliseconds, std::move(event));
    delayed->sender = sender;
}

void Tos::delay(double milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(roundEven(milliseconds));
    while (std::chrono::steady_clock::now() < until) {
    }
}

void Tos::delayEx(double milliseconds) {
    // Keeps fractions of a millisecond, which delay rounds away; both loops keep the thread busy
    // throughout.
    const auto until = std::chrono::high_resolution_clock::now() +
                       std::chrono::duration<double, std::milli>(milliseconds);
    while (std::chrono::high_resolution_clock::now() < until) {
    }
}
