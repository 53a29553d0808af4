#pragma once
// A timer of the main thread's event loop.
#include <functional>
#include <memory>

#include "platform/object.h"

namespace plat {

class Timer : public Object {
public:
    Timer();
    ~Timer() override;
    int interval() const;  // milliseconds
    void setInterval(int milliseconds);
    bool enabled() const;
    void setEnabled(bool value);
    NotifyEvent onTimer;  // sender: the timer

    // Runs the action once, the given time from now, on the main thread.
    static void singleShot(int milliseconds, std::function<void()> action);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
