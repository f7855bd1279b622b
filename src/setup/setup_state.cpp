#include "setup/setup_state.h"

#include "platform/console.h"
#include "platform/signals.h"

SetupState setup;

void SetupReset() {
    setup = SetupState{};
}

void EndSetup() {
    ConsoleSetColours(7, 0);
    ConsoleClear();
    throw SetupEnded{};
}

void EndSetupIfTerminated() {
    if (TerminationRequested()) EndSetup();
}
