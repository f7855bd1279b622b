// The error handlers: one is in force at any moment; each turns a run-time fault into an orderly
// end with a short diagnosis on the local screen.
#pragma once

#include <functional>
#include <string>

// The error handler in force; exactly one at a time.
enum ErrorHandler {
    GENERAL_ERROR_HANDLER,
    TABLES_ERROR_HANDLER,
    NAME_LIST_ERROR_HANDLER,
    FATAL_ERROR_HANDLER
};

void InstallErrorHandler(ErrorHandler handler);

// The program's top level: runs the body (start-up and the main loop); hands every fault to the handler in
// force and every raised end of the visit to FinishVisit, until the program ends. Returns the exit status.
int RunToProgramEnd(const std::function<void()>& body);

// Runs the handler in force for a fault raised with the given hint. Never returns normally: it
// ends the program, or raises a new fault that the handler it installed then takes. A fault can
// pass only to a handler that has not run yet; once the handler in force has run, the fault ends
// the program through LastResort.
[[noreturn]] void RunErrorHandler(const std::string& rememberedHint, const std::string& reason);

// The start-of-program values: the general handler in force, none run yet, no fault seen. For
// start-up and tests.
void ErrorHandlersReset();
