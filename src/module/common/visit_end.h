// The end of a visit, raised where it is found (output, input, the tick, the encounter, the main
// loop) and carried out once by the program's top level, which shows the way out's texts and runs
// ExitToHost or LeaveModule. It is not a std::exception, so nothing that takes run-time faults
// takes it on the way up.
#pragma once

enum VisitEndCause {
    VISIT_LEFT,            // the caller leaves, or died after a command: LeaveModule
    VISIT_TIME_UP,         // less than a minute left: the time-up texts, then LeaveModule
    VISIT_CARRIER_LOST,    // the line dropped during output or input: ExitToHost
    VISIT_HUNG_UP,         // SIGHUP or SIGTERM from the host: ExitToHost
    VISIT_IDLE,            // no key for the idle limit: ExitToHost
    VISIT_SLAIN,           // Grave Shade won the fight: ExitToHost
    VISIT_UNKNOWN_CALLER,  // the name list has no game name for the caller: ExitToHost
};

struct VisitEnd {
    VisitEndCause cause;
};

// Thrown to end the program at once, after what its way out had to do; main returns the status.
// Nothing but the top level catches it.
struct ProgramEnd {
    int status = 0;
};

// Ends the visit from wherever it is found; the step in progress is never resumed.
[[noreturn]] inline void EndVisit(VisitEndCause cause) {
    throw VisitEnd{cause};
}
