// Show and its two companions. The colour-code translation is a single left-to-right pass: every
// back-quote pairs with the character right after it, and a back-quote left at the end is dropped.
#include "module/terminal/show.h"

#include <array>
#include <string>

#include "module/common/visit_end.h"
#include "module/terminal/local_ansi.h"
#include "module/terminal/terminal_state.h"
#include "platform/console_view.h"
#include "platform/serial.h"

namespace {

constexpr char BACK_QUOTE = '`';
constexpr int CODE_DEFAULT_COLOUR = 7;  // a back-quote with any character not in the table
constexpr int SCREEN_COLUMNS = 80;      // the caller's screen
constexpr int SCREEN_ROWS = 24;         // row 25 belongs to the local status line

// PC colour 0-7 to the ANSI colour digit.
constexpr std::array<int, 8> ANSI_COLOUR_MAP = {0, 4, 2, 6, 1, 5, 3, 7};

// The colour a colour code selects: "`1".."`9" 1-9, "`0" 10, "`!" 11, "`@" 12, "`#" 13, "`$" 14,
// "`%" 15, anything else 7.
int CodeColour(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    switch (c) {
        case '0':
            return 10;
        case '!':
            return 11;
        case '@':
            return 12;
        case '#':
            return 13;
        case '$':
            return 14;
        case '%':
            return 15;
        default:
            return CODE_DEFAULT_COLOUR;
    }
}

// The sixteen sequences a colour code can produce (background 0), built once.
const std::array<std::string, 16>& CodeSequences() {
    static const std::array<std::string, 16> sequences = [] {
        std::array<std::string, 16> built;
        for (int colour = 0; colour < 16; ++colour)
            built[colour] = ColourSequenceFor(colour, 0);
        return built;
    }();
    return sequences;
}

// The text with every colour code replaced by its sequence and a back-quote left at the end dropped;
// lastColour becomes the colour of the last code, or -1 when there was none.
std::string Translate(std::string_view text, int& lastColour) {
    const auto& sequences = CodeSequences();
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    lastColour = -1;
    size_t i = 0;
    while (i < text.size()) {
        size_t quote = text.find(BACK_QUOTE, i);
        if (quote == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, quote - i));
        if (quote + 1 == text.size()) break;  // a back-quote at the very end is dropped
        lastColour = CodeColour(text[quote + 1]);
        out += sequences[lastColour];
        i = quote + 2;
    }
    return out;
}

}  // namespace

std::string ColourSequenceFor(int foreground, int background) {
    int intensity = 0;
    int fgDigit = 0;
    if (foreground >= 0 && foreground <= 7) {
        fgDigit = ANSI_COLOUR_MAP[foreground];
    } else if (foreground >= 8 && foreground <= 15) {
        fgDigit = ANSI_COLOUR_MAP[foreground - 8];
        intensity = 1;
    }
    // There is no bright background: 8-15 count as black like any other value.
    int bgDigit = background >= 0 && background <= 7 ? ANSI_COLOUR_MAP[background] : 0;
    std::string sequence = "\x1b[";
    sequence += static_cast<char>('0' + intensity);
    sequence += ";3";
    sequence += static_cast<char>('0' + fgDigit);
    sequence += ";4";
    sequence += static_cast<char>('0' + bgDigit);
    sequence += 'm';
    return sequence;
}

std::string TranslateColourCodes(std::string_view text) {
    int lastColour = -1;
    return Translate(text, lastColour);
}

void Show(std::string_view text) {
    if (SerialCarrierLost()) EndVisit(VISIT_CARRIER_LOST);
    int lastColour = -1;
    std::string out = Translate(text, lastColour);
    // What SetColour leaves behind when it builds each code's sequence.
    if (lastColour >= 0) terminal.colourSequence = CodeSequences()[lastColour];
    if (out.empty()) return;
    // The caller's copy goes out whole before the local copy is drawn, so a tick that runs during
    // the local copy can never split the caller's text.
    SerialSendString(out);
    LocalAnsiWrite(out);
    ConsoleViewRefresh();  // the sysop's view is drawn once per text, never per character
}

void SetColour(int foreground, int background, int quiet) {
    std::string sequence = ColourSequenceFor(foreground, background);
    if (PortInUse() && SerialCarrierLost()) EndVisit(VISIT_CARRIER_LOST);
    if (quiet == 0) Show(sequence);
    terminal.colourSequence = std::move(sequence);
}

void GotoXY(int column, int row) {
    if (column < 1 || row < 1 || column > SCREEN_COLUMNS || row > SCREEN_ROWS) return;
    std::string sequence = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    if (PortInUse() && SerialCarrierLost()) EndVisit(VISIT_CARRIER_LOST);
    Show(sequence);
}
