#include "module/lifecycle/error_handlers.h"

#include <exception>

#include "module/hostdata/message_file.h"
#include "module/lifecycle/exit.h"
#include "module/lifecycle/tick.h"
#include "module/terminal/terminal_state.h"
#include "platform/console.h"
#include "platform/diagnosis.h"
#include "platform/fault.h"
#include "platform/serial.h"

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

FirstFault firstFault;

void ShowPossible(const std::string& hint) {
    ShowDiagnosis("Possible: " + hint);
}

[[noreturn]] void GeneralFromStepOne(const std::string& hint, bool showMessage) {
    InstallErrorHandler(FATAL_ERROR_HANDLER);
    if (showMessage) ShowDiagnosis(MessageText(MESSAGE_GENERAL_ERROR));
    ShowPossible(hint);
    Pause(2);
    ExitToHost();
}

[[noreturn]] void TablesHandler(const std::string& hint) {
    InstallErrorHandler(GENERAL_ERROR_HANDLER);
    ConsoleClear();
    ShowDiagnosis(MessageText(MESSAGE_TABLES_ERROR));
    ShowPossible(hint);
    Pause(2);
    if (PortInUse()) SerialClose();
    EndProgram();  // nothing saved: the record is not loaded yet
}

[[noreturn]] void NameListHandler(const std::string& hint) {
    try {
        ShowDiagnosis(MessageText(MESSAGE_NAMELIST_ERROR));
    } catch (const std::exception&) {
        EndProgram();  // its own message cannot be read: end at once
    }
    GeneralFromStepOne(hint, false);
}

[[noreturn]] void FatalHandler() {
    TickEnding();
    ShowDiagnosis("Sysop: Fatal Error encountered!");
    if (!firstFault.hint.empty()) ShowPossible(firstFault.hint);
    if (!firstFault.reason.empty()) ShowDiagnosis(firstFault.reason);
    Pause(3);
    EndProgram();  // nothing saved, the port left as it is, no time file
}

}  // namespace

void InstallErrorHandler(ErrorHandler handler) {
    lifecycle.installedHandler = handler;
}

void ShowDiagnosis(const std::string& line) {
    ConsoleWriteText(line);
    ConsoleNewLine();
    DiagnosisReport(line);
}

void RunErrorHandler(const std::string& rememberedHint, const std::string& reason) {
    if (!firstFault.seen) {
        firstFault = FirstFault{true, rememberedHint, reason};
    }
    switch (lifecycle.installedHandler) {
        case TABLES_ERROR_HANDLER:
            TablesHandler(rememberedHint);
        case NAME_LIST_ERROR_HANDLER:
            NameListHandler(rememberedHint);
        case FATAL_ERROR_HANDLER:
            FatalHandler();
        case GENERAL_ERROR_HANDLER:
            break;
    }
    GeneralFromStepOne(rememberedHint, true);
}
