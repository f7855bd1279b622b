#include "module/lifecycle/tick.h"

#include <gtest/gtest.h>

#include "module/lifecycle/lifecycle_state.h"

namespace {

struct CountCase {
    long minutes, seconds;
    long afterMinutes, afterSeconds;
};

TEST(Tick, CountsDownOneSecondWithoutDrawingBeforeTheStatusLine) {
    const CountCase cases[] = {{2, 0, 1, 59}, {1, 0, 0, 59}, {12, 30, 12, 29}, {0, 0, -1, 59}};
    for (const CountCase& c : cases) {
        LifecycleReset();
        lifecycle.minutesLeft = c.minutes;
        lifecycle.secondsLeft = c.seconds;
        Tick();  // statusLineOn is false: counted only, no time-up test
        EXPECT_EQ(lifecycle.minutesLeft, c.afterMinutes);
        EXPECT_EQ(lifecycle.secondsLeft, c.afterSeconds);
    }
}

TEST(Tick, IsHeldWhileSuspended) {
    TickResetForTest();
    TickInstallSuspended();
    EXPECT_GE(SecondsUntilTick(), 60.0);  // nothing falls due for a wait while suspended
    TickResume();
    EXPECT_LE(SecondsUntilTick(), 1.0);
    TickOff();
    EXPECT_GE(SecondsUntilTick(), 60.0);
}

}  // namespace
