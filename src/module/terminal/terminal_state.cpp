#include "module/terminal/terminal_state.h"
TerminalState terminal;
void TerminalReset() { terminal = TerminalState{}; }
