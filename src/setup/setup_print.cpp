#include "setup/setup_print.h"

#include "platform/console.h"
#include "platform/fault.h"
#include "platform/line_editor.h"
#include "setup/setup_state.h"

void SetupPrint(int fg, std::string_view text) {
    ConsoleSetColours(fg, 0);
    ConsoleWriteText(text);
}

void SetupPrintLine(int fg, std::string_view text) {
    SetupPrint(fg, text);
    ConsoleNewLine();
}

std::string SetupReadLine() {
    try {
        return ConsoleEditLine(SETUP_LINE_LENGTH);
    } catch (const RuntimeFault&) {
        EndSetupIfTerminated();  // the entry gave up because the host asked us to stop
        throw;
    }
}
