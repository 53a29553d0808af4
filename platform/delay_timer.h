#pragma once
// A one-shot timer of the event loop, for the widget-free tier: it fires once, on the
// thread that made it, the interval after its last start, unless stopped first. The loop is
// the application's (the GUI application in the program); without an application object
// there is no loop, and a started timer never fires.
#include <functional>
#include <memory>

namespace plat {

class DelayTimer {
public:
    explicit DelayTimer(int milliseconds);
    ~DelayTimer();
    DelayTimer(const DelayTimer&) = delete;
    DelayTimer& operator=(const DelayTimer&) = delete;

    int interval() const;
    // Arms the timer afresh: a running interval starts again from now.
    void start();
    void stop();
    // Started and not yet fired or stopped (never while there is no loop).
    bool active() const;

    std::function<void()> onTimer;  // called after the timer has stopped itself

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
