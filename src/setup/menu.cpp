/*
 * Draws the title screen and runs the menu loop on it. PickMenuItem holds the selected item and
 * the marker's colour in local variables: each pass it redraws the marker, reads a key, reduces it
 * to one code with MenuKeyCode and lets MenuKeyChoice turn that code into a choice or a move. With
 * no key waiting it sleeps until the next colour is due. The items must be on the screen
 * beforehand, since the loop draws in the marker's column only.
 */
#include "setup/menu.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/wait.h"
#include "setup/setup_print.h"
#include "setup/setup_state.h"

namespace {

const std::string TITLE_RULE = std::string(16, ' ') + std::string(49, '-');
constexpr int MARKER_COLUMN = static_cast<int>(MENU_INDENT.size()) - 1;
constexpr int KEY_ENTER = 13;
constexpr int KEY_SPACE = 32;
constexpr int KEY_ESC = 27;
constexpr int KEY_UP = 72;
constexpr int KEY_DOWN = 80;

void DrawMenuItem(std::string_view number, std::string_view text) {
    SetupPrint(15, std::string(MENU_INDENT) + std::string(number));
    SetupPrintLine(11, text);
}

void EraseMarker(int row) {
    ConsoleGotoXY(MARKER_COLUMN, row);
    ConsoleWriteText(" ");
}

// Seconds until the marker is due for its next colour, just past the moment the change is due.
double SecondsToRecolour(double recolourTime, double now) {
    double left = MARKER_RECOLOUR_SECONDS - std::fabs(now - recolourTime);
    // PickMenuItem recolours only when strictly more than the interval has passed, so waking
    // exactly on time could be too early. A change 0.04 s ago gives a wait of 0.06 + 0.002 s.
    return (left > 0 ? left : 0) + 0.002;
}

}  // namespace

void DrawTitleScreen() {
    ConsoleSetColours(7, 0);
    ConsoleClear();
    SetupPrintLine(14, TITLE_RULE);
    SetupPrintLine(15, "                                Grave Shade's Den");
    SetupPrintLine(12, "                                  A Mazoria IGM");
    SetupPrintLine(9, "");
    SetupPrintLine(9, "                      The sysop's installer for Linux hosts");
    SetupPrintLine(9, "             Keys: A B C, arrows, Enter or space; Esc leaves setup");
    SetupPrintLine(14, TITLE_RULE);
    SetupPrintLine(14, "");
    SetupPrintLine(14, "");
    DrawMenuItem("1)", " Install Grave Shade's Den");
    DrawMenuItem("2)", " Un-Install Grave Shade's Den");
    DrawMenuItem("3)", " Exit from Setup");
    // Below the items, where the marker never goes: a sysop who types a digit learns why nothing moves.
    SetupPrintLine(7, "");
    SetupPrintLine(7, std::string(MENU_INDENT) + "The digits are no shortcuts: press A, B or C.");
}

int NextMarkerColour(int colour) {
    switch (colour) {
        case 14:
            return 10;
        case 13:
            return 14;
        case 12:
            return 13;
        // Colour 10 comes here, and so does any colour outside the cycle, which then joins it at
        // 12.
        default:
            return 12;
    }
}

int MenuKeyCode(std::string_view key) {
    if (key.empty()) return -1;
    // Without the cast a byte above 127 could turn negative where char is signed and pass for "no
    // key".
    return static_cast<unsigned char>(key.back());
}

int MenuKeyChoice(int code, int itemCount, int& selected) {
    if (code == KEY_ENTER || code == KEY_SPACE) return selected;
    int upper = (code >= 'a' && code <= 'z') ? code - 32 : code;
    // Letters and function keys share this range: 'b' becomes 66 and so item 2, as does scan code
    // 66. It is tested before the arrows, so with 8 or more items code 72 would choose item 8
    // instead of moving up.
    if (upper - 64 >= 1 && upper - 64 <= itemCount) return upper - 64;
    if (code == KEY_UP) selected = selected > 1 ? selected - 1 : itemCount;
    if (code == KEY_DOWN) selected = selected < itemCount ? selected + 1 : 1;
    if (code == KEY_ESC) return 0;
    return MENU_KEEP;
}

int PickMenuItem(int itemCount, int baseRow) {
    int selected = 1;
    int colour = 14;
    double recolourTime = TimeOfDay();
    for (;;) {
        EndSetupIfTerminated();
        ConsoleGotoXY(MARKER_COLUMN, baseRow + selected);
        double now = TimeOfDay();
        if (std::fabs(now - recolourTime) > MARKER_RECOLOUR_SECONDS) {
            recolourTime = now;
            colour = NextMarkerColour(colour);
        }
        SetupPrint(colour, MENU_MARKER);
        int code = MenuKeyCode(KeyboardRead());
        if (code < 0) {
            WaitForInput(SecondsToRecolour(recolourTime, now));
            continue;
        }
        int before = selected;
        int choice = MenuKeyChoice(code, itemCount, selected);
        // The next pass draws only at the new row, so the old marker has to be blanked here.
        if (selected != before) EraseMarker(baseRow + before);
        if (choice != MENU_KEEP) return choice;
    }
}
