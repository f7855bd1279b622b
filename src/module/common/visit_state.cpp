/*
 * Holds the run's single visit state; a reset assigns a fresh default.
 */
#include "module/common/visit_state.h"

VisitState visit;

void VisitReset() {
    visit = VisitState{};
}
