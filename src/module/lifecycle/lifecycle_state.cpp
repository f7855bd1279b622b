#include "module/lifecycle/lifecycle_state.h"

LifecycleState lifecycle;

void LifecycleReset() {
    lifecycle = LifecycleState{};
    lifecycle.callerRecord.name = "IGM";  // what the status line shows until the caller is found
}
