/*
 * Shows how a run ended, either as an error on a cleared screen or as report lines below the
 * existing output, and then waits for Enter.
 */
#include "setup/report.h"

#include "platform/console.h"
#include "setup/setup_print.h"
#include "setup/setup_state.h"

void ShowErrorScreen(std::string_view message, std::string_view detail) {
    ConsoleSetColours(7, 0);
    ConsoleClear();
    SetupPrint(15, "  ERROR: ");
    SetupPrintLine(7, message);
    // Nine blanks, the width of "  ERROR: ", put the detail directly under the message.
    if (!detail.empty()) SetupPrintLine(7, "         " + std::string(detail));
    SetupPrintLine(7, "");
    SetupPrint(12, "Press <enter> to continue:");
    SetupReadLine();
}

void ShowReport(int action, bool entryFound, const std::vector<ReportLine>& more) {
    // When the entry was already there, RewriteModuleList has printed its own message.
    if (action == SETUP_INSTALL && !entryFound) {
        SetupPrintLine(10, "     -- Grave Shade's Den IGM is now installed. --");
    }
    for (const ReportLine& line : more) {
        if (!line.text.empty()) SetupPrintLine(line.fg, line.text);
    }
    if (action == SETUP_UNINSTALL && entryFound) {
        SetupPrintLine(10, "     -- Grave Shade's Den IGM is now un-installed. --");
    }
    SetupPrintLine(10, "");
    SetupPrint(12, "       Press <enter> to continue: ");
    SetupReadLine();
}
