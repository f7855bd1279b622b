/*
 * Drives the setup program's console dialogue one screen at a time and builds the texts its output
 * can be compared with. Each step types keys and then waits for text that the next screen shows,
 * so a step can start only where the one before it ended. RunAction chains the steps into one
 * round trip from the title menu and back. All of them share the Session, whose console screen is
 * refreshed only by the waits.
 */
#include "support/setup_session.h"

namespace {

const char* MENU_TEXT = "3) Exit from Setup";
// The title screen's lowest row, drawn last.
const char* MENU_END_TEXT = "The digits are no shortcuts: press A, B or C.";
const char* CONFIRMATION_TEXT = "<ESC> to cancel:";
const char* REPORT_PROMPT = "       Press <enter> to continue:";

}  // namespace

// denDir needs its closing separator, since the program name is appended directly: "C:\DEN\" gives
// "C:\DEN\GRAVDEN.EXE N*".
std::string SetupEntryLines(const std::string& denDir) {
    return "`%G`7r`8ave `%S`7h`8ade's `%D`7e`8n\r\n" + denDir + "GRAVDEN.EXE N*\r\n";
}

std::string SetupShadeLogHeading() {
    std::string rule = "`8";
    for (int i = 0; i < 36; ++i)
        rule += "=-";
    return rule + "\r\n`%" + std::string(31, ' ') + "The ShadeLog\r\n" + rule + "\r\n   \r\n" +
           "`0 Dr. Voskin      - `9Seek out the Grave Shade and beware, for she is EVIL.\r\n";
}

Session StartSetup(const BoardDir& dir, const std::vector<std::string>& environment) {
    RunOptions options;
    // Emptied because RunOptions otherwise passes "N1".
    options.arguments = {};
    options.environment = environment;
    options.mode = LOCAL_MODE;
    options.program = GRAVDEN_SETUP_BINARY;
    Session run = StartProgram(dir.path, options);
    // A failed expectation is recorded but does not stop the function; the caller still receives
    // the session.
    EXPECT_TRUE(WaitForText(run, CONSOLE, MENU_END_TEXT));
    return run;
}

::testing::AssertionResult EnterPaths(Session& run, std::string_view itemKey, const std::string& mazoriaDir,
                                      const std::string& denDir) {
    TypeKeys(run, CONSOLE, itemKey);
    ::testing::AssertionResult shown =
        WaitForText(run, CONSOLE, "Complete path to MASTER MAZORIA directory.");
    if (!shown) return shown;
    // Whether a second path is asked for is read from the screen, not from itemKey, and before the
    // first answer is typed. In an uninstall denDir is ignored.
    bool install = ScreenHolds(run.console, "Installing Grave Shade's Den IGM");
    TypeKeys(run, CONSOLE, mazoriaDir + "\r");
    if (install) {
        shown = WaitForText(run, CONSOLE, "Complete path to MASTER GSD directory.");
        if (!shown) return shown;
        TypeKeys(run, CONSOLE, denDir + "\r");
    }
    return WaitForText(run, CONSOLE, CONFIRMATION_TEXT);
}

::testing::AssertionResult ConfirmAndWaitForReport(Session& run) {
    TypeKeys(run, CONSOLE, "Y");
    return WaitForText(run, CONSOLE, REPORT_PROMPT);
}

// The view clears the rows that become blank first and then draws the others from the top, so the
// title screen stands whole, with nothing of the report left, once its lowest row does and the
// pause's prompt (the lowest row of both pauses) is gone.
::testing::AssertionResult BackToMenu(Session& run) {
    TypeKeys(run, CONSOLE, "\r");
    if (WaitUntil(run, [&] {
            return ScreenHolds(run.console, MENU_TEXT) && ScreenHolds(run.console, MENU_END_TEXT) &&
                   !ScreenHolds(run.console, "Press <enter> to continue:");
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the title screen is not back:\n" << DescribeScreen(run.console);
}

std::string RunAction(Session& run, std::string_view itemKey, const std::string& mazoriaDir,
                      const std::string& denDir) {
    EXPECT_TRUE(EnterPaths(run, itemKey, mazoriaDir, denDir));
    EXPECT_TRUE(ConfirmAndWaitForReport(run));
    // Copied before BackToMenu, whose Enter takes the report off the screen.
    std::string report = ScreenText(run.console);
    EXPECT_TRUE(BackToMenu(run));
    return report;
}

int CountOnScreen(const Screen& screen, std::string_view text) {
    std::string all = ScreenText(screen);
    int count = 0;
    // Continues behind each match, so "aa" counts twice in "aaaa". The text must not be empty, or
    // the search would never advance.
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
        ++count;
    return count;
}
