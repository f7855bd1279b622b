#include "platform/wait.h"
void WaitForInput(double) {}
void WaitQuietly(double) {}
