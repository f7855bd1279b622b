// What the sysop is told at the end of a run, and the pauses that bring him back to the menu.
#pragma once

#include <string_view>
#include <vector>

#include "setup/module_link.h"

// Clears the screen, shows "  ERROR: " and the message (and the detail on the next line, when
// there is one), and waits for Enter.
void ShowErrorScreen(std::string_view message, std::string_view detail = {});

// The outcome of a finished install or uninstall, then the pause for Enter. `more` is what the
// install did besides (the log in the data directory, GRAVDEN.EXE), shown below the installed
// message; a line without text is left out.
void ShowReport(int action, bool entryFound, const std::vector<ReportLine>& more = {});
