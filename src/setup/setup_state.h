// The setup program's state: one instance for the run.
#pragma once

#include <string>

// What the sysop chose on the title screen.
constexpr int SETUP_CANCELLED = 0;
constexpr int SETUP_INSTALL = 1;
constexpr int SETUP_UNINSTALL = 2;
constexpr int SETUP_EXIT = 3;

struct SetupState {
    int SetupAction = SETUP_CANCELLED;  // the menu's choice; kept while the path screen repeats
    std::string mazoriaDir;             // Mazoria's directory as typed: a plain prefix of its file names
    std::string denDir;                 // the module's directory as typed (install only)
};

extern SetupState setup;

// The start-of-program values. For start-up and tests.
void SetupReset();

// Thrown to end the program from wherever the sysop (or a termination signal) ends it; main
// restores the terminal and leaves with status 0.
struct SetupEnded {};

// Clears the screen and ends the program.
[[noreturn]] void EndSetup();

// Ends the program when the host asked it to stop (SIGHUP or SIGTERM).
void EndSetupIfTerminated();
