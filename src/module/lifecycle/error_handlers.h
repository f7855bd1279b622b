// The error handlers: one is in force at any moment; each turns a run-time fault into an orderly
// end with a short diagnosis on the local screen.
#pragma once

#include <string>

#include "module/lifecycle/lifecycle_state.h"

void InstallErrorHandler(ErrorHandler handler);

// Runs the handler in force for a fault raised with the given hint. Never returns normally: it
// ends the program, or raises a new fault that the handler it installed then takes.
[[noreturn]] void RunErrorHandler(const std::string& rememberedHint, const std::string& reason);

// Writes a diagnosis line on the local screen only (and, when no view shows it, to the system log).
void ShowDiagnosis(const std::string& line);
