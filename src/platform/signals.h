// The host hangs a door up with SIGHUP, then SIGTERM, then SIGKILL. Those signals, and SIGINT unless
// it was ignored when the program started, only mark the line as lost (never interrupting a write
// half-way); SIGPIPE is ignored, and so is SIGXFSZ: a write past the file size limit fails with
// EFBIG like any other failed write.
#pragma once

void SignalsInstall();
// From now on the first SIGHUP, SIGTERM or SIGINT also starts a grace time of TERMINATION_GRACE
// seconds; a program still running when it has passed ends through LastResort, whatever it was
// doing (a write blocked on a line nobody reads, a handler that cannot finish).
constexpr double TERMINATION_GRACE = 0.9;
void SignalsEndWithinGrace();
// The program has ended in order: a grace time running out now must not cut its last steps.
void SignalsGraceOff();
// True once SIGHUP, SIGTERM or SIGINT has arrived.
bool TerminationRequested();
// A descriptor that becomes readable when such a signal arrives, so a poll wakes at once.
int SignalWakeFd();
void SignalsResetForTest();
