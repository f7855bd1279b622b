/*
 * Holds the adventure's shared state and resets it.
 */
#include "module/adventure/adventure_state.h"

AdventureState adventure;

void AdventureReset() {
    // Replacing the whole value also resets fields added later.
    adventure = AdventureState{};
}
