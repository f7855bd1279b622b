// The host hangs a door up with SIGHUP, then SIGTERM, then SIGKILL. Those signals only mark the
// line as lost (never interrupting a write half-way); SIGPIPE is ignored.
#pragma once

void SignalsInstall();
// True once SIGHUP or SIGTERM has arrived.
bool TerminationRequested();
// A descriptor that becomes readable when such a signal arrives, so a poll wakes at once.
int SignalWakeFd();
void SignalsResetForTest();
