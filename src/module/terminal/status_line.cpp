// The sysop's status line: ten pieces on row 25, written straight into the console model so the
// text area's scrolling and the caller's screen are never involved.
#include "module/terminal/status_line.h"

#include "module/common/text.h"
#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/terminal/show.h"
#include "module/terminal/terminal_state.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "platform/text_codec.h"

namespace {

constexpr int STATUS_BACKGROUND = 3;  // cyan under every piece

struct Piece {
    int column;
    std::string text;  // CP437
    int fg;
};

void WritePiece(const Piece& piece) {
    ConsoleWriteDirect(STATUS_ROW, piece.column, piece.text, piece.fg, STATUS_BACKGROUND);
}

void WritePieces(std::string_view gameName) {
    const Piece pieces[] = {
        {1, Cp437("█▓▒░ "), 15},
        {6, FixWidth(StripColourCodes(gameName), 16), 1},
        {22, Cp437("│ "), 0},
        {24, FixWidth(terminal.CallerName, 22), 1},
        {46, Cp437(" │ "), 0},
        {49, "Mins: ", 1},
        {CLOCK_COLUMN, ClockText(visit.minutesLeft, visit.secondsLeft), 1},
        {64, Cp437(" │ "), 0},
        {67, "^T = Chat ", 4},
        {77, Cp437("░▒▓█"), 15},
    };
    for (const Piece& piece : pieces)
        WritePiece(piece);
}

}  // namespace

std::string StripColourCodes(std::string_view text) {
    std::string copy(text);
    copy += ' ';
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '`') copy[i] = copy[i + 1] = '*';
    }
    std::erase(copy, '*');
    return copy;
}

std::string ClockText(long minutes, long seconds) {
    return FixWidth(TimeText(minutes, seconds), CLOCK_WIDTH);
}

void DrawStatusLine(std::string_view gameName) {
    if (PortInUse() && SerialCarrierLost()) EndVisit(VISIT_CARRIER_LOST);
    Show("\x1b[2J");
    if (!visit.statusLineOn) return;
    WritePieces(gameName);
    GotoXY(1, 1);
    ConsoleSetColours(7, 0);
}

void DrawClockField() {
    if (!visit.statusLineOn) return;
    // A direct write leaves the cursor where it is; only the colours need putting back.
    ConsoleWriteDirect(STATUS_ROW, CLOCK_COLUMN, ClockText(visit.minutesLeft, visit.secondsLeft), 1,
                       STATUS_BACKGROUND);
    ConsoleSetColours(terminal.localFg, terminal.localBg);
}
