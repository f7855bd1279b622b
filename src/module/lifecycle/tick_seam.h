// The tick seam: the one place where the layers below the lifecycle reach up into it. Output and
// input must let the one-second tick run at their safe points (between two characters drawn,
// inside every wait), and the tick belongs to the lifecycle. Nothing else of the lifecycle may be
// included from below; scripts/check_layers.sh holds to that.
#pragma once

// A safe point of the main flow: ends the visit (VISIT_HUNG_UP) once SIGHUP or SIGTERM has
// arrived, and runs the tick when one is due. Never re-enters a running tick.
void SafePoint();

// Seconds until the next tick falls due (a long time when the tick is off), for waits.
double SecondsUntilTick();

// The tick as it is before start-up installs it. For tests.
void TickResetForTest();
