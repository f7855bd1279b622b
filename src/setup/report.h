// What the sysop is told at the end of a run, and the pauses that bring him back to the menu.
#pragma once

#include <string_view>

#include "setup/module_link.h"

// Clears the screen, shows "  ERROR: " and the message, and waits for Enter.
void ShowErrorScreen(std::string_view message);

// The outcome of a finished install or uninstall, then the pause for Enter. `link` is what the
// install did about GRAVDEN.EXE, shown below the installed message (no text: no line).
void ShowReport(int action, bool entryFound, const ReportLine& link = {});
