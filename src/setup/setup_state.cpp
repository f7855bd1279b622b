#include "setup/setup_state.h"

#include "platform/console.h"
#include "platform/console_view.h"
#include "platform/signals.h"

SetupState setup;

void SetupReset() {
    setup = SetupState{};
}

void EndSetup() {
    ConsoleSetColours(7, 0);
    ConsoleClear();
    // Drawn before the view stops: a console without an alternate screen keeps what it shows.
    ConsoleViewRefresh();
    throw SetupEnded{};
}

void EndSetupIfTerminated() {
    if (TerminationRequested()) EndSetup();
}
