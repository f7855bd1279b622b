// The visit's module-wide state that every layer of the module reads: one instance for the run.
// The lifecycle fills it at start-up and keeps the time; the caller's record is host data.
#pragma once

#include <string>

struct VisitState {
    int NodeNumber = 0;     // from the command line; selects the node's files
    std::string DataPath;   // prefix of Mazoria's data files, used unchanged
    std::string NewsFile;   // path of Mazoria's news file
    std::string ErrorHint;  // the step in progress, for the diagnoses
    // The module's version and the host's currency: set here, once, and read everywhere else.
    std::string VersionText = "1.2b";          // shown by the room display
    std::string CurrencyName = "Crazy Bucks";  // shown by the status screen
    int CurrentRoom = 1;                       // room the caller is in
    bool statusLineOn = false;                 // the status line and the clock may be drawn
    long minutesLeft = 0;                      // time the caller has left
    long secondsLeft = 0;                      // 0-59
};

extern VisitState visit;

// The start-of-program values. For start-up and tests.
void VisitReset();
