// Driving gravden-setup on its console pty, a step at a time, for the setup scenarios.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/board.h"
#include "support/harness.h"

// The module's entry as the setup program writes it for `denDir`.
std::string SetupEntryLines(const std::string& denDir);
// The five lines a new SHADELOG.DAT holds, each ended by CR LF.
std::string SetupShadeLogHeading();

// Starts gravden-setup in the directory, its console on a pty, and waits for the title menu.
// `environment` adds or replaces "NAME=value" entries (TERM=linux for a console without an
// alternate screen).
Session StartSetup(const BoardDir& dir, const std::vector<std::string>& environment = {});

// From the title menu: presses the item's key and types the directories (denDir only for an
// install), waiting for each question; returns once the confirmation stands on the screen.
::testing::AssertionResult EnterPaths(Session& run, std::string_view itemKey, const std::string& mazoriaDir,
                                      const std::string& denDir = "");

// Answers Y and waits for the report's prompt.
::testing::AssertionResult ConfirmAndWaitForReport(Session& run);

// Presses Enter at a pause and waits for the title menu again.
::testing::AssertionResult BackToMenu(Session& run);

// One whole install or uninstall from the title menu back to it; the console's text at the report.
std::string RunAction(Session& run, std::string_view itemKey, const std::string& mazoriaDir,
                      const std::string& denDir = "");

// How often the text stands on the screen.
int CountOnScreen(const Screen& screen, std::string_view text);
