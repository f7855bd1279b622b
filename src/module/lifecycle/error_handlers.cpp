#include "module/lifecycle/error_handlers.h"

#include <exception>

#include "module/common/visit_state.h"
#include "module/hostdata/message_file.h"
#include "module/lifecycle/exit.h"
#include "module/lifecycle/tick.h"
#include "module/terminal/local_diagnosis.h"
#include "module/terminal/terminal_state.h"
#include "platform/console.h"
#include "platform/console_view.h"
#include "platform/diagnosis.h"
#include "platform/fault.h"
#include "platform/last_resort.h"
#include "platform/serial.h"
#include "platform/signals.h"
#include "platform/watch_point.h"

namespace {

constexpr int MESSAGE_TABLES_ERROR = 225;
constexpr int MESSAGE_GENERAL_ERROR = 226;
constexpr int MESSAGE_NAMELIST_ERROR = 227;

// The first fault of the run, for the fatal handler's diagnosis: by the time that handler runs the
// fault in hand is the failed message lookup, which tells the sysop nothing.
struct FirstFault {
    bool seen = false;
    std::string hint;
    std::string reason;
};

// The error chain's state, one instance for the run: the handler in force and which handlers have
// run (a fault never goes back to one of them).
struct ErrorChain {
    ErrorHandler installedHandler = GENERAL_ERROR_HANDLER;
    FirstFault firstFault;
    bool ran[FATAL_ERROR_HANDLER + 1] = {};
};

ErrorChain errorChain;

void ShowPossible(const std::string& hint) {
    ShowDiagnosis("Possible: " + hint);
}

// Beside the hint, the fault itself: the file as the program tried it and the system's reason.
void ShowReason(const std::string& reason) {
    if (!reason.empty()) ShowDiagnosis(reason);
}

// The general handler: the fatal handler takes over, the sysop sees the general message (the
// name-list handler shows its own instead) and the hint, and the visit goes back to the host with
// the record saved.
[[noreturn]] void GeneralHandler(const std::string& hint, const std::string& reason, bool showMessage) {
    InstallErrorHandler(FATAL_ERROR_HANDLER);
    if (showMessage) ShowDiagnosis(MessageText(MESSAGE_GENERAL_ERROR));
    ShowPossible(hint);
    ShowReason(reason);
    Pause(2);
    ExitToHost();
}

[[noreturn]] void TablesHandler(const std::string& hint, const std::string& reason) {
    InstallErrorHandler(GENERAL_ERROR_HANDLER);
    ConsoleClear();
    ShowDiagnosis(MessageText(MESSAGE_TABLES_ERROR));
    ShowPossible(hint);
    ShowReason(reason);
    Pause(2);
    if (PortInUse()) SerialClose();
    EndProgram();  // nothing saved: the record is not loaded yet
}

[[noreturn]] void NameListHandler(const std::string& hint, const std::string& reason) {
    try {
        ShowDiagnosis(MessageText(MESSAGE_NAMELIST_ERROR));
    } catch (const std::exception&) {
        EndProgram();  // its own message cannot be read: end at once
    }
    GeneralHandler(hint, reason, false);
}

[[noreturn]] void FatalHandler() {
    TickEnding();
    ShowDiagnosis("Sysop: Fatal Error encountered!");
    if (!errorChain.firstFault.hint.empty()) ShowPossible(errorChain.firstFault.hint);
    ShowReason(errorChain.firstFault.reason);
    Pause(3);
    EndProgram();  // nothing saved, the port left as it is, no time file
}

}  // namespace

void InstallErrorHandler(ErrorHandler handler) {
    errorChain.installedHandler = handler;
}

void ErrorHandlersReset() {
    errorChain = ErrorChain{};
}

void RunErrorHandler(const std::string& rememberedHint, const std::string& reason) {
    if (!errorChain.firstFault.seen) {
        errorChain.firstFault = FirstFault{true, rememberedHint, reason};
        LastResortKeepReason(reason.c_str());
    }
    const ErrorHandler handler = errorChain.installedHandler;
    if (errorChain.ran[handler]) {
        SerialFlushWithoutWaiting();  // what the caller was sent before the faults
        LastResort();
    }
    errorChain.ran[handler] = true;
    switch (handler) {
        case TABLES_ERROR_HANDLER:
            TablesHandler(rememberedHint, reason);
        case NAME_LIST_ERROR_HANDLER:
            NameListHandler(rememberedHint, reason);
        case FATAL_ERROR_HANDLER:
            FatalHandler();
        case GENERAL_ERROR_HANDLER:
            break;
    }
    GeneralHandler(rememberedHint, reason, true);
}

int RunToProgramEnd(const std::function<void()>& body) {
    bool started = false;
    bool ending = false;  // an end of the visit was raised and is carried out next
    VisitEndCause cause = VISIT_LEFT;
    std::string hint;
    std::string reason;
    for (;;) {
        try {
            if (!started) {
                started = true;
                body();
            }
            if (ending) {
                ending = false;
                FinishVisit(cause);
            }
            RunErrorHandler(hint, reason);
        } catch (const VisitEnd& end) {
            // Raised by output, input, the tick or the adventure: carried out here, once. An end
            // raised while a way out runs (the line drops during the time-up texts) replaces it,
            // as it would have cut it short in place.
            ending = true;
            cause = end.cause;
        } catch (const ProgramEnd& end) {
            WatchPointStop();
            ConsoleViewStop();
            SignalsGraceOff();
            return end.status;
        } catch (const std::exception& fault) {
            // Any fault (a RuntimeFault from a file or the line, or any other) goes to the handler
            // in force, with the hint of the step that failed.
            hint = visit.ErrorHint;
            reason = fault.what();
        } catch (...) {
            hint = visit.ErrorHint;
            reason = "unknown fault";
        }
    }
}
