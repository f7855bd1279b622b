#include "module/lifecycle/tick.h"

#include <gtest/gtest.h>

#include <ctime>

#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/lifecycle/error_handlers.h"
#include "module/lifecycle/exit.h"
#include "module/terminal/local_ansi.h"
#include "module/terminal/test_line.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/wait.h"

namespace {

struct CountCase {
    long minutes, seconds;
    long afterMinutes, afterSeconds;
};

TEST(Tick, CountsDownOneSecondWithoutDrawingBeforeTheStatusLine) {
    const CountCase cases[] = {{2, 0, 1, 59}, {1, 0, 0, 59}, {12, 30, 12, 29}, {0, 0, -1, 59}};
    for (const CountCase& c : cases) {
        VisitReset();
        HostDataReset();
        ErrorHandlersReset();
        visit.minutesLeft = c.minutes;
        visit.secondsLeft = c.seconds;
        Tick();  // statusLineOn is false: counted only, no time-up test
        EXPECT_EQ(visit.minutesLeft, c.afterMinutes);
        EXPECT_EQ(visit.secondsLeft, c.afterSeconds);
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

// Two ticks fall due while start-up holds the tick: on resume exactly one of them runs.
TEST(Tick, AtMostOneHeldTickRunsOnResume) {
    VisitReset();
    HostDataReset();
    ErrorHandlersReset();
    ConsoleReset();
    TickResetForTest();
    visit.minutesLeft = 5;
    TickInstallSuspended();
    WaitQuietly(2 * TICK_INTERVAL + 0.1);
    SafePoint();
    EXPECT_EQ(visit.secondsLeft, 0) << "nothing runs while suspended";
    TickResume();
    SafePoint();
    SafePoint();
    EXPECT_EQ(visit.minutesLeft, 4);
    EXPECT_EQ(visit.secondsLeft, 59);
    EXPECT_GT(SecondsUntilTick(), 0.5) << "the next one is a whole interval away";
    TickOff();
}

// Time up with the message file unreadable: the fault leaves the way out half-way, and the
// handler's pause that follows must still block rather than poll with no timeout until it is over.
TEST(Tick, AFaultInsideTheTickLeavesNoPauseSpinning) {
    VisitReset();
    HostDataReset();
    ErrorHandlersReset();
    ConsoleReset();
    TickResetForTest();
    visit.statusLineOn = true;
    visit.minutesLeft = 1;
    TickInstallSuspended();
    TickResume();
    WaitQuietly(TICK_INTERVAL + 0.05);
    EXPECT_THROW(SafePoint(), VisitEnd);
    EXPECT_THROW(FinishVisit(VISIT_TIME_UP), RuntimeFault);  // message 143 cannot be read
    const std::clock_t before = std::clock();
    Pause(2);
    const double cpuSeconds = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    EXPECT_LT(cpuSeconds, 0.3);
    TickOff();
}

// Output reaches the tick through its seam: a due tick draws the clock between two characters of
// the local copy (the writer takes a safe point every 64 characters) and puts the writer's colours
// back.
TEST(Tick, ADueTickDrawsTheClockBetweenTwoCharacters) {
    ResetTerminalForTest();
    const std::string ESC = "\x1b";
    visit.statusLineOn = true;
    visit.minutesLeft = 5;
    LocalAnsiWrite(ESC + "[0;36;41m" + ESC + "[3;7H");
    TickInstallSuspended();
    TickResume();
    WaitQuietly(TICK_INTERVAL + 0.05);
    LocalAnsiWrite(std::string(64, 'a') + "b" + ESC + "[1;33;44mcd");  // the tick runs before the "b"
    TickOff();
    EXPECT_EQ(ConsoleRowText(25).substr(54, 9), "4:59     ");
    EXPECT_EQ(ConsoleRowText(3).substr(6, 67), std::string(64, 'a') + "bcd");
    EXPECT_EQ(console.cells[2][70].fg, 3);  // "b" in the colours the tick put back
    EXPECT_EQ(console.cells[2][70].bg, 4);
    EXPECT_EQ(console.cells[2][71].fg, 14);
    EXPECT_EQ(console.column, 74);
}

}  // namespace
