// Diagnoses: lines for the sysop about what went wrong. While a view shows the console they stand
// on it and are written on its terminal again once the view has given the terminal back; without a
// view they reach the system log (facility user, tag gravden), or GRAVDEN.LOG in the working
// directory when there is no system log, and standard error while the console's terminal is not
// known yet. GRAVDEN_LOG names a file that every diagnosis is also appended to. Control bytes inside
// a line never reach a terminal or a log raw: they are written as ^X forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Called once the port start-up has decided whether the console has a terminal. In driver mode
// standard error may be the caller's line, so nothing goes there after this call.
void DiagnosisConsoleKnown();

// Reports one line of console text (CP437).
void DiagnosisReport(const std::string& line);

// Reports lines meant to stand alone on a screen. Standard error, while the console is not known
// and when it is a terminal, is cleared and shows them in bright white; otherwise, and in the logs,
// each line that is not empty is reported as DiagnosisReport does.
void DiagnosisReportScreen(const std::vector<std::string>& lines);

// The line with control bytes (0-31, 127) in their ^X forms: 1 as "^A", 27 as "^[", 127 as "^?".
std::string DiagnosisPrintable(std::string_view line);

// The program name used in the logs ("gravden" or "gravden-setup").
void DiagnosisSetProgram(const char* name);

// The node the program serves, for the lines of GRAVDEN_LOG; "-" until it is known.
void DiagnosisSetNode(int node);

// As at the start of the program: the log closed, the console and the node not known, the system
// log not checked yet, and its socket at the given path. For tests.
void DiagnosisResetForTest(const char* systemLogSocket = "/dev/log");
