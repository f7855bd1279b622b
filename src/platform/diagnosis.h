// Diagnoses meant for the sysop's screen that no view can show reach the system log (facility user,
// tag gravden) and, while the console's terminal is not known yet, standard error.
#pragma once

#include <string>

// Called once the port start-up has decided whether the console has a terminal. In driver mode
// standard error may be the caller's line, so nothing goes there after this call.
void DiagnosisConsoleKnown();

// Reports one line: to syslog when the console has no view; to standard error as well while the
// console is not known yet. Lines shown on a live view are kept and written again on the sysop's
// terminal once the view has given it back (DiagnosisViewEnded), since leaving the view's screen
// takes them away with it.
void DiagnosisReport(const std::string& line);

// Called by the view after it restored its terminal: writes the kept lines there, as plain text.
void DiagnosisViewEnded(int outFd);

// The program name used for the system log ("gravden" or "gravden-setup").
void DiagnosisSetProgram(const char* name);

// As at the start of the program: the log closed, the console not known, nothing kept. For tests.
void DiagnosisResetForTest();
