#include "platform/signals.h"
void SignalsInstall() {}
bool TerminationRequested() { return false; }
int SignalWakeFd() { return -1; }
void SignalsResetForTest() {}
