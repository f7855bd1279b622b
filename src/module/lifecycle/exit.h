// Every way back to the host.
#pragma once

#include "module/common/visit_end.h"

// Clears the inside-the-module mark, saves the record if loaded, stops the tick, releases the
// port, restores the console and ends the program with status 0.
[[noreturn]] void ExitToHost();

// The normal way out: Show(CrLf), WriteTimeLeft, ExitToHost.
[[noreturn]] void LeaveModule();

// Carries out the end of a visit raised anywhere (VisitEnd): the way out's own texts, then
// LeaveModule or ExitToHost. Run by the top level only, once per raised end.
[[noreturn]] void FinishVisit(VisitEndCause cause);

// Ends the program at once with status 0, restoring only the sysop's terminal.
[[noreturn]] void EndProgram();
