// The one-shot timer of the widget-free tier without an application: there is no loop, and
// a started timer stays idle.
#include "platform/delay_timer.h"

#include <gtest/gtest.h>

TEST(DelayTimer, WithoutAnApplicationItIsNeverStarted) {
    plat::DelayTimer timer(10);
    int fired = 0;
    timer.onTimer = [&] { ++fired; };
    timer.start();
    EXPECT_FALSE(timer.active());
    EXPECT_EQ(timer.interval(), 10);
    EXPECT_EQ(fired, 0);
}
