// The module program: start-up, main loop and the top level that hands faults to the handlers.
#pragma once

// Runs the whole program: resets every subsystem's state once, then start-up and the main loop
// under the top level. Returns the exit status (always 0).
int RunModuleProgram(int argc, char** argv);

// Start-up, on the state RunModuleProgram's resets leave: the node number, the node's files and
// the port, the tables, the caller's record marked inside, and the title screen up to its pause.
void StartUp(int argc, char** argv);
// The rooms, one command at a time, until the visit ends. Never returns normally.
[[noreturn]] void MainLoop();
