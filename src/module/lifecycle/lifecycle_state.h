// The module lifecycle's own state: one instance for the run. The visit's state that the layers
// below read is in module/common/visit_state.h, the caller's record in the host data's state.
#pragma once

// The error handler in force; exactly one at a time.
enum ErrorHandler {
    GENERAL_ERROR_HANDLER,
    TABLES_ERROR_HANDLER,
    NAME_LIST_ERROR_HANDLER,
    FATAL_ERROR_HANDLER
};

struct LifecycleState {
    ErrorHandler installedHandler = GENERAL_ERROR_HANDLER;
};

extern LifecycleState lifecycle;

// The start-of-program values, the visit's and the caller's record's with them. For start-up and
// tests.
void LifecycleReset();
