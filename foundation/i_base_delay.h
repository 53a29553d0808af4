#pragma once
// Notifications and file deletions that happen once, after a delay; each object frees itself.
#include <cstdint>
#include <string>

#include "foundation/i_base_types.h"
#include "platform/timer.h"

class TDelayedEvent : public TObject {
public:
    // interval in milliseconds, rounded; the timer starts at once.
    TDelayedEvent(double interval, TNotifyEvent event);
    // The full interval runs anew from now.
    void restart();

    TObject* sender = nullptr;  // passed to the event; the delayed event itself when not set
    std::intptr_t tag = 0;

private:
    ~TDelayedEvent() override;
    void fire();
    plat::Timer* timer;
    TNotifyEvent fevent;
};

class TDelayedDeleteFile : public TObject {
public:
    // interval in milliseconds, 0 meaning 2000.
    TDelayedDeleteFile(std::uint32_t interval, const std::string& filename);

private:
    ~TDelayedDeleteFile() override;
    void fire();
    plat::Timer* timer;
    std::string fname;
};
