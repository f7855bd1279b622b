// The module program: start-up, main loop and the top level that hands faults to the handlers.
#pragma once

// Runs the whole program; returns the exit status (always 0).
int RunModuleProgram(int argc, char** argv);

// Start-up steps 1-22, then the main loop. Never returns normally.
void StartUp(int argc, char** argv);
[[noreturn]] void MainLoop();
