// The local ANSI writer: draws the module's own output on the console model. It understands only
// what the module emits, in a simple way; a sequence must arrive whole within one call.
#include "module/terminal/local_ansi.h"

#include <algorithm>
#include <string>

#include "module/common/visit_end.h"
#include "module/lifecycle/tick_seam.h"
#include "module/terminal/terminal_state.h"
#include "platform/console.h"
#include "platform/serial.h"

namespace {

constexpr char ESC = 27;
constexpr int ABSENT = -1;
constexpr size_t SAFE_POINT_SPACING = 64;  // characters between two safe points: a few microseconds

// The decimal number formed by the digits at the start of the `count` characters from 1-based
// `position` of the pending text; 0 when there are none.
int ValueAt(std::string_view pending, size_t position, size_t count) {
    int value = 0;
    for (size_t i = position - 1; i < pending.size() && i < position - 1 + count; ++i) {
        char c = pending[i];
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The PC foreground of an ANSI foreground at an intensity; 0 for anything else.
int PcForeground(int intensity, int ansiForeground) {
    static constexpr int PC_OF_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (ansiForeground < 30 || ansiForeground > 37) return 0;
    if (intensity == 0) return PC_OF_ANSI[ansiForeground - 30];
    if (intensity == 1) return PC_OF_ANSI[ansiForeground - 30] + 8;
    return 0;
}

int PcBackground(int ansiBackground) {
    static constexpr int PC_OF_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (ansiBackground < 40 || ansiBackground > 47) return 0;
    return PC_OF_ANSI[ansiBackground - 40];
}

// Sorts one parameter into intensity, foreground or background; other values are ignored.
void TakeParameter(int value, int& intensity, int& foreground, int& background) {
    if (value == 0 || value == 1) {
        intensity = value;
    } else if (value >= 30 && value <= 39) {
        foreground = value;
    } else if (value >= 40) {
        background = value;
    }
}

// "m": up to three parameters of at most two digits each; what is absent comes from the memory of
// the last colour sequence as the rules below say.
void SelectColours(std::string_view pending) {
    int intensity = ABSENT, foreground = ABSENT, background = ABSENT;
    TakeParameter(ValueAt(pending, 3, 2), intensity, foreground, background);
    size_t first = pending.find(';');
    if (first != std::string_view::npos) {
        TakeParameter(ValueAt(pending, first + 2, 2), intensity, foreground, background);
        size_t second = pending.find(';', first + 1);
        if (second != std::string_view::npos)
            TakeParameter(ValueAt(pending, second + 2, 2), intensity, foreground, background);
    }
    if (foreground == ABSENT && background == ABSENT && intensity != ABSENT) {
        foreground = terminal.lastSgrForeground;
        background = terminal.lastSgrBackground;
    }
    if (intensity == ABSENT) intensity = terminal.lastSgrAttribute;
    int pcForeground = PcForeground(intensity, foreground);
    int pcBackground = PcBackground(background);
    if (foreground != ABSENT && background != ABSENT) {
        ConsoleSetColours(pcForeground, pcBackground);
        terminal.localFg = pcForeground;
        terminal.localBg = pcBackground;
    } else if (foreground != ABSENT) {
        ConsoleSetForeground(pcForeground);
        terminal.localFg = pcForeground;
    } else if (background != ABSENT) {
        ConsoleSetBackground(pcBackground);
        terminal.localBg = pcBackground;
    }
    terminal.lastSgrAttribute = intensity;
    terminal.lastSgrForeground = foreground;
    terminal.lastSgrBackground = background;
}

// Every cursor position and move stays on rows 1-24, so nothing the writer does can scroll or
// write on the status line.
void MoveCursor(int column, int row) {
    ConsoleGotoXY(std::clamp(column, 1, CONSOLE_COLUMNS), std::clamp(row, 1, CONSOLE_SCROLL_ROWS));
}

void PositionCursor(std::string_view pending) {
    int row = ValueAt(pending, 3, 2);
    int column = 1;  // a missing column
    size_t separator = pending.size() >= 4 ? pending.find(';', 3) : std::string_view::npos;
    if (separator != std::string_view::npos) column = ValueAt(pending, separator + 2, 2);
    MoveCursor(column, row);
}

// "A" up, "B" down, "C" right, "D" left (only from column 3 on); n is the one digit after "[".
void StepCursor(std::string_view pending, char letter) {
    size_t bracket = pending.find('[');
    int n = bracket == std::string_view::npos ? 0 : ValueAt(pending, bracket + 2, 1);
    int row = console.row, column = console.column;
    if (letter == 'A') row -= n;
    if (letter == 'B') row += n;
    if (letter == 'C') column += n;
    if (letter == 'D' && column >= 3) column -= n;
    MoveCursor(column, row);
}

void CarryOut(std::string_view pending, char letter) {
    switch (letter) {
        case 'J':
            ConsoleClear();
            break;
        case 'm':
            SelectColours(pending);
            break;
        case 'H':
        case 'h':
        case 'F':
        case 'f':
            PositionCursor(pending);
            break;
        case 'A':
        case 'B':
        case 'C':
        case 'D':
            StepCursor(pending, letter);
            break;
        default:
            break;  // any other sequence is ignored
    }
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void LocalAnsiWrite(std::string_view text) {
    bool inEscape = false;
    std::string pending;
    const bool portInUse = PortInUse();
    for (size_t i = 0; i < text.size(); ++i) {
        // A due tick draws the clock between two characters; asking the clock at every one of them
        // would cost more than drawing them.
        if (i > 0 && i % SAFE_POINT_SPACING == 0) SafePoint();
        if (portInUse && SerialCarrierFlag()) EndVisit(VISIT_CARRIER_LOST);
        const char c = text[i];
        if (c == '\n') continue;
        if (c == '\b') {
            ConsoleBackspace();
        } else if (c == ESC) {
            inEscape = true;  // an unfinished earlier sequence is discarded
            pending.assign(1, ESC);
        } else if (inEscape) {
            if (IsLetter(c)) {
                CarryOut(pending, c);
                inEscape = false;
                pending.clear();
            } else {
                pending += c;
            }
        } else if (c == '\r') {
            ConsoleNewLine();
        } else {
            ConsolePutGlyph(static_cast<unsigned char>(c));
        }
    }
}
