/*
 * Resets the lifecycle, visit and host data states together in one call.
 */
#include "module/lifecycle/lifecycle_state.h"

#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"

LifecycleState lifecycle;

void LifecycleReset() {
    lifecycle = LifecycleState{};
    VisitReset();
    HostDataReset();
}
