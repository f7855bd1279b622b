// Diagnoses: lines for the sysop about what went wrong. While a view shows the console they stand
// on it and are written on its terminal again once the view has given the terminal back; without a
// view they reach the system log (facility user, tag gravden), or GRAVDEN.LOG in the working
// directory when there is no system log, and standard error while the console's terminal is not
// known yet. GRAVDEN_LOG names a file that every diagnosis is also appended to. Control bytes inside
// a line never reach a terminal or a log raw: they are written as ^X forms.
//
// Standard error is never written when it is the caller's line: a socket that is standard input or
// output too (an inetd-style start), or the file the serial kit opened as the line. Until the line
// is known, what is meant for a standard error that is the same terminal as standard input or
// output is held: written once the line is known to be elsewhere (or the program ends without a
// line), dropped when it is the line. Where standard error is the journal (JOURNAL_STREAM names
// it), a line that reached the system log, which the journal reads too, is not written there again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The caller's line is open on these descriptors (-1: there is no line). Called by the serial kit
// once it has opened the line, or found none.
void DiagnosisLineIs(int readFd, int writeFd);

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
