// The remote terminal's one state instance for the run.
#include "module/terminal/terminal_state.h"

TerminalState terminal;

void TerminalReset() {
    terminal = TerminalState{};
}
