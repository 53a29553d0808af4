#pragma once
// A timer of the main thread's event loop.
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
