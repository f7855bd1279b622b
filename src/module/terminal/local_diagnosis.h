// Diagnoses for the sysop: the local screen only, never the caller's line.
#pragma once

#include <string>

// Writes a diagnosis line on the local screen only (and, when no view shows it, to the system log).
void ShowDiagnosis(const std::string& line);
