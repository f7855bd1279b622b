// The module lifecycle's module-wide state: one instance for the run.
#pragma once

#include <string>

#include "module/hostdata/player_record.h"

// The error handler in force; exactly one at a time.
enum ErrorHandler {
    GENERAL_ERROR_HANDLER,
    TABLES_ERROR_HANDLER,
    NAME_LIST_ERROR_HANDLER,
    FATAL_ERROR_HANDLER
};

struct LifecycleState {
    int NodeNumber = 0;                // from the command line; selects the node's files
    std::string DataPath;              // prefix of Mazoria's data files, used unchanged
    std::string NewsFile;              // path of Mazoria's news file
    std::string ErrorHint;             // the step in progress, for the diagnoses
    std::string VersionText = "1.2b";  // shown by the room display
    std::string CurrencyName = "Crazy Bucks";
    int CurrentRoom = 1;        // room the caller is in
    bool playerLoaded = false;  // SavePlayer writes only when set
    bool statusLineOn = false;  // the status line and the clock may be drawn
    long minutesLeft = 0;       // time the caller has left
    long secondsLeft = 0;       // 0-59
    PlayerRecord callerRecord;  // the caller's record; name "IGM" until found
    ErrorHandler installedHandler = GENERAL_ERROR_HANDLER;
};

extern LifecycleState lifecycle;

// The start-of-program values. For start-up and tests.
void LifecycleReset();
