// The one-second tick and the safe points where it runs.
#pragma once

#include "module/lifecycle/tick_seam.h"

constexpr double TICK_INTERVAL = 1.0;

void TickInstallSuspended();  // a tick due while suspended is held; at most one runs on resume
void TickResume();
void TickOff();

// For the fatal end, which must save nothing: the tick stops and safe points no longer end the
// visit on a termination signal.
void TickEnding();

// While a way out runs (its texts, the time file, the save) no tick runs: the time it writes is the
// time it was raised with, and no second end of the visit can start from inside it.
void TickHoldForWayOut();

// The tick itself: counts the time down, draws the clock, ends the visit (VISIT_TIME_UP) at time up.
void Tick();

// Waits the given seconds, letting the tick run. Cut short once a termination signal has arrived
// and nothing else acts on it.
void Pause(double seconds);
