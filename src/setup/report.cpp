/*
 * Shows the closing messages and holds them until Enter. ShowErrorScreen clears the screen first,
 * while ShowReport writes below what is there, so a message from RewriteModuleList stays in view.
 */
#include "setup/report.h"

#include "platform/console.h"
#include "setup/setup_print.h"
#include "setup/setup_state.h"

void ShowErrorScreen(std::string_view message) {
    ConsoleSetColours(7, 0);
    ConsoleClear();
    SetupPrint(15, "  ERROR: ");
    SetupPrintLine(7, message);
    SetupPrintLine(7, "");
    SetupPrint(12, "Press <enter> to continue:");
    SetupReadLine();
}

void ShowReport(int action, bool entryFound, const ReportLine& link) {
    // A repeated install gets no line here, since RewriteModuleList has already reported it.
    if (action == SETUP_INSTALL && !entryFound) {
        SetupPrintLine(10, "     -- Grave Shade's Den IGM is now installed. --");
    }
    if (!link.text.empty()) SetupPrintLine(link.fg, link.text);
    if (action == SETUP_UNINSTALL && entryFound) {
        SetupPrintLine(10, "     -- Grave Shade's Den IGM is now un-installed. --");
    }
    SetupPrintLine(10, "");
    SetupPrint(12, "       Press <enter> to continue: ");
    SetupReadLine();
}
