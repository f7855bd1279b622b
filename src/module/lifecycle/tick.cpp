#include "module/lifecycle/tick.h"

#include <cmath>

#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/terminal/status_line.h"
#include "platform/clock.h"
#include "platform/signals.h"
#include "platform/wait.h"

namespace {

struct TickState {
    bool on = false;         // installed and not switched off
    bool suspended = false;  // due ticks are held, not run
    bool held = false;       // a tick fell due while suspended
    bool running = false;    // inside Tick: never re-entered
    bool exiting = false;    // the termination signal is being acted on
    bool ending = false;     // a way out runs: no tick may start another
    double nextDue = 0;      // monotonic time of the next tick
};

TickState tickState;

}  // namespace

void TickResetForTest() {
    tickState = TickState{};
}

void TickInstallSuspended() {
    tickState.on = true;
    tickState.suspended = true;
    tickState.held = false;
    tickState.nextDue = MonotonicSeconds() + TICK_INTERVAL;
}

void TickResume() {
    double now = MonotonicSeconds();
    tickState.suspended = false;
    // At most one held tick runs, at the next safe point.
    if (tickState.held || now >= tickState.nextDue) tickState.nextDue = now;
    tickState.held = false;
}

void TickOff() {
    tickState.on = false;
}

void TickEnding() {
    tickState.on = false;
    tickState.exiting = true;
}

void TickHoldForWayOut() {
    tickState.ending = true;
}

// A tick left half-way by a fault or by the end of the visit stays marked running, so none can run
// until the program ends; a wait must then not be cut to nothing.
double SecondsUntilTick() {
    if (!tickState.on || tickState.suspended || tickState.running || tickState.ending) return 3600;
    double left = tickState.nextDue - MonotonicSeconds();
    return left > 0 ? left : 0;
}

void SafePoint() {
    if (TerminationRequested() && !tickState.exiting) {
        tickState.exiting = true;
        EndVisit(VISIT_HUNG_UP);
    }
    if (!tickState.on || tickState.running || tickState.ending) return;
    double now = MonotonicSeconds();
    if (now < tickState.nextDue) return;
    if (tickState.suspended) {
        tickState.held = true;
        return;
    }
    // A wait that blocked for several seconds counts every one of them.
    tickState.running = true;
    while (tickState.on && now >= tickState.nextDue) {
        tickState.nextDue += TICK_INTERVAL;
        Tick();
    }
    tickState.running = false;
}

void Tick() {
    visit.secondsLeft -= 1;
    if (visit.secondsLeft < 0) {
        visit.secondsLeft = 59;
        visit.minutesLeft -= 1;
    }
    if (!visit.statusLineOn) return;
    DrawClockField();
    if (visit.minutesLeft < 1) EndVisit(VISIT_TIME_UP);
}

void Pause(double seconds) {
    double start = TimeOfDay();
    for (;;) {
        SafePoint();
        double elapsed = std::fabs(TimeOfDay() - start);
        if (elapsed >= seconds || TerminationRequested()) return;
        double wait = seconds - elapsed;
        double untilTick = SecondsUntilTick();
        WaitQuietly(wait < untilTick ? wait : untilTick);
    }
}
