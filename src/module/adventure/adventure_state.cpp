// The adventure's module-wide state: one instance for the run.
#include "module/adventure/rooms.h"

AdventureState adventure;

void AdventureReset() {
    adventure = AdventureState{};
}
