// The adventure's module-wide state: one instance for the run. The per-player state is in the
// caller's record (module_data.h).
#pragma once

#include <string>

struct AdventureState {
    std::string roomKeys;  // key set of the room shown last; its last character is the default
    int screamCount = 0;   // screams in the lobby since the program started
};

extern AdventureState adventure;

// The start-of-program values. For start-up and tests.
void AdventureReset();
