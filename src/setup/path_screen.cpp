/*
 * Runs the path screen as a loop of title, path prompts, the typed paths shown back and a wait for
 * the answer. AskPaths reads setup.SetupAction, which must be set beforehand, and stores each line
 * straight into the shared setup state, so a repeat overwrites the earlier answers.
 * ConfirmationAnswer touches neither console nor state, which lets it be tested alone.
 */
#include "setup/path_screen.h"

#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/wait.h"
#include "setup/setup_print.h"
#include "setup/setup_state.h"

namespace {

constexpr double KEY_WAIT_SECONDS = 60;  // longest block in poll; a key or a signal wakes it sooner

// The whole screen is cleared, so nothing of an earlier round shows when N asks again.
void DrawPathTitle(int action) {
    ConsoleSetColours(7, 0);
    ConsoleClear();
    SetupPrint(15, "          -----");
    SetupPrint(7, "-----");
    SetupPrint(8, "-----");
    if (action == SETUP_INSTALL) {
        SetupPrint(9, "Installing Grave Shade's Den IGM ");
    } else {
        SetupPrint(10, "Un-Installing Grave Shade's Den ");
    }
    SetupPrint(8, "-----");
    SetupPrint(7, "-----");
    SetupPrint(15, "-----");
}

// Three lines of help in `colour`, the arrow, and the sysop's line.
std::string AskPath(int colour, std::string_view what, std::string_view example) {
    SetupPrintLine(colour, "        Complete path to MASTER " + std::string(what) + " directory.");
    SetupPrintLine(colour, "        Use a trailing backslash on most systems.");
    SetupPrintLine(colour, "        Example is " + std::string(example));
    SetupPrint(15, "        ----> ");
    // Nothing is printed in this colour here; it is set because the typed text is echoed in the
    // current colour.
    ConsoleSetColours(12, 0);
    std::string line = SetupReadLine();
    // The cursor already stands on the next line after the entry, so this leaves a blank row below
    // the path.
    ConsoleNewLine();
    return line;
}

void ShowPaths(int action) {
    ConsoleNewLine();
    SetupPrint(12, "      Mazoria Directory: ");
    SetupPrintLine(14, setup.mazoriaDir);
    if (action == SETUP_INSTALL) {
        SetupPrint(12, "     Grave Shade's Den: ");
        SetupPrintLine(14, setup.denDir);
    }
    ConsoleNewLine();
    SetupPrint(3,
               action == SETUP_INSTALL ? "      Are these paths correct? " : "      Is this path correct? ");
    SetupPrint(11, "(Y/N) ");
    SetupPrint(3, "<ESC> to cancel: ");
}

// Waits, blocked in poll, for Y or N; Esc ends the program.
bool WaitForConfirmation() {
    for (;;) {
        // Checked on each turn because a signal also wakes the wait below, and the key is then
        // still empty.
        EndSetupIfTerminated();
        std::string key = KeyboardRead();
        if (key.empty()) {
            WaitForInput(KEY_WAIT_SECONDS);
            continue;
        }
        ConfirmAnswer answer = ConfirmationAnswer(key);
        // EndSetup throws and does not return, so the next line sees only yes, no or none.
        if (answer == CONFIRM_CANCEL) EndSetup();
        if (answer != CONFIRM_NONE) return answer == CONFIRM_YES;
    }
}

}  // namespace

ConfirmAnswer ConfirmationAnswer(std::string_view key) {
    // Extended keys have two bytes and an absent key has none; both stop here, so key[0] can be
    // read below.
    if (key.size() != 1) return CONFIRM_NONE;
    switch (key[0]) {
        case 27:
            return CONFIRM_CANCEL;
        case 'Y':
        case 'y':
            return CONFIRM_YES;
        case 'N':
        case 'n':
            return CONFIRM_NO;
        default:
            return CONFIRM_NONE;
    }
}

void AskPaths() {
    int action = setup.SetupAction;
    do {
        DrawPathTitle(action);
        ConsoleGotoXY(1, 4);
        setup.mazoriaDir = AskPath(14, "MAZORIA", "C:\\MAZORIA\\");
        // An uninstall leaves setup.denDir as it was; EditModuleList uses the directory only when
        // installing.
        if (action == SETUP_INSTALL) setup.denDir = AskPath(10, "GSD", "C:\\GSD\\");
        ShowPaths(action);
    } while (!WaitForConfirmation());
}
