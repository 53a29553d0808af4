// The one-shot timer of the widget-free tier on the application's loop: it fires once, the
// interval after its last start, and not at all once stopped.
#include "platform/delay_timer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/application.h"

namespace {

using Clock = std::chrono::steady_clock;

long long since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Runs the loop for the milliseconds given.
void runLoop(int milliseconds) {
    const Clock::time_point start = Clock::now();
    while (since(start) < milliseconds) plat::Application::processEvents(5);
}

}  // namespace

TEST(DelayTimerLoop, ARestartPutsOffTheOneFiring) {
    plat::DelayTimer timer(60);
    int fired = 0;
    long long firedAt = 0;
    const Clock::time_point start = Clock::now();
    timer.onTimer = [&] {
        ++fired;
        firedAt = since(start);
        EXPECT_FALSE(timer.active());
    };
    timer.start();
    runLoop(40);
    timer.start();  // 40 ms in: the firing moves to 100 ms at the earliest
    EXPECT_TRUE(timer.active());
    runLoop(160);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAt, 100);
}

TEST(DelayTimerLoop, AStoppedTimerDoesNotFire) {
    plat::DelayTimer timer(20);
    int fired = 0;
    timer.onTimer = [&] { ++fired; };
    timer.start();
    timer.stop();
    EXPECT_FALSE(timer.active());
    runLoop(60);
    EXPECT_EQ(fired, 0);
}
