// The harness's screens: libvterm terminals and what can be read off them.
#include "support/screen.h"

#include <iconv.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

namespace {

// Keeps emulated terminals for tests and reads their contents back as text, colours and cursor
// positions. Program output enters through ScreenFeed, which stores the raw bytes, turns CP437
// into UTF-8 where the screen calls for it, and passes the result to libvterm. The reading
// functions hold no copy of the picture: they ask libvterm for its cells at each call, so they
// show the state after the latest feed. Traffic the other way, replies and key sequences, gathers
// in libvterm's output buffer until FlushAnswers writes it to answerFd. Rows and columns count
// from 1 here and from 0 inside libvterm.
constexpr size_t FEED_PIECE = 64 * 1024;  // bytes handed to libvterm at a time

VTerm* TerminalOf(const Screen& screen) {
    return static_cast<VTerm*>(screen.terminal.get());
}

// UTF-8 for each CP437 byte, from glibc's own CP437 table. Control bytes stay as they are, so the
// terminal still acts on ESC, CR, LF and the rest.
const std::array<std::string, 256>& Cp437Table() {
    // Built on the first call and shared by all later ones, so iconv runs once per byte value and
    // not once per character fed.
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> built;
        iconv_t cd = iconv_open("UTF-8", "CP437");
        for (int byte = 0; byte < 256; ++byte) {
            if (byte < 32 || byte == 127 || cd == reinterpret_cast<iconv_t>(-1)) {
                built[byte] = std::string(1, static_cast<char>(byte));
                continue;
            }
            char in = static_cast<char>(byte);
            char out[8] = {};
            char* inPtr = &in;
            char* outPtr = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
                built[byte] = "?";
            } else {
                built[byte] = std::string(out, static_cast<size_t>(outPtr - out));
            }
        }
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
        return built;
    }();
    return table;
}

// Encodes one code point in one to four bytes. U+2588, the full block, takes the three-byte branch
// and becomes E2 96 88.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Hands what the terminal has to say (answers, key sequences) to the program.
void FlushAnswers(Screen& screen) {
    char buffer[256];
    for (;;) {
        size_t n = vterm_output_read(TerminalOf(screen), buffer, sizeof buffer);
        if (n == 0) return;
        // Without a descriptor the loop still reads on, so unsent answers are thrown away and do
        // not pile up in libvterm's buffer.
        if (screen.answerFd < 0) continue;
        size_t done = 0;
        while (done < n) {
            // A write may take only part of the buffer, so `done` marks where the next one starts.
            // When a write fails, the rest of this buffer is dropped.
            ssize_t w = write(screen.answerFd, buffer + done, n - done);
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
    }
}

// Row 1, column 1 becomes libvterm's position 0, 0. There is no range check here; RowText and
// CellAt make theirs before they call.
VTermScreenCell CellOf(const Screen& screen, int row, int column) {
    VTermScreenCell cell{};
    VTermPos pos{row - 1, column - 1};
    vterm_screen_get_cell(vterm_obtain_screen(TerminalOf(screen)), pos, &cell);
    return cell;
}

// ANSI colour index 0-7 to PC colour number.
constexpr int PC_FROM_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A terminal colour as a PC colour: indexes 0-15 map directly (8-15 bright), RGB colours to the
// palette entry they equal; anything else is 100 + its index (or 99 for an RGB value off the
// palette).
int PcColour(const Screen& screen, VTermColor colour, int defaultColour) {
    // The default mark is a flag beside the indexed or RGB kind, so it has to be tested before
    // either of them.
    if (colour.type & VTERM_COLOR_DEFAULT_MASK) return defaultColour;
    VTermScreen* vts = vterm_obtain_screen(TerminalOf(screen));
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        int index = colour.indexed.idx;
        // The low three bits pick the hue and 8 to 15 add brightness: index 9 gives 9 & 7 = 1,
        // which maps to 4, plus 8 makes 12.
        if (index < 16) return PC_FROM_ANSI[index & 7] + (index >= 8 ? 8 : 0);
        return 100 + index;
    }
    for (int index = 0; index < 16; ++index) {
        VTermColor entry;
        vterm_color_indexed(&entry, static_cast<uint8_t>(index));
        // Palette entries are indexed colours, so each is resolved to RGB through this screen's
        // palette before the components can be compared. If two entries are equal, the lower index
        // wins.
        vterm_screen_convert_color_to_rgb(vts, &entry);
        if (entry.rgb.red == colour.rgb.red && entry.rgb.green == colour.rgb.green &&
            entry.rgb.blue == colour.rgb.blue) {
            return PC_FROM_ANSI[index & 7] + (index >= 8 ? 8 : 0);
        }
    }
    return 99;
}

}  // namespace

Screen MakeScreen(int rows, int columns, bool cp437) {
    Screen screen;
    screen.rows = rows;
    screen.columns = columns;
    screen.cp437 = cp437;
    VTerm* vt = vterm_new(rows, columns);
    // UTF-8 is set for CP437 screens too, because ScreenFeed converts their bytes before libvterm
    // sees them.
    vterm_set_utf8(vt, 1);
    VTermScreen* vts = vterm_obtain_screen(vt);
    vterm_screen_enable_altscreen(vts, 1);
    vterm_screen_reset(vts, 1);
    // The deleter frees the terminal with its last owner. Copies of a Screen share one terminal,
    // so feeding one copy changes what the others show.
    screen.terminal = std::shared_ptr<void>(vt, [](void* p) { vterm_free(static_cast<VTerm*>(p)); });
    return screen;
}

void ScreenFeed(Screen& screen, std::string_view bytes) {
    if (!screen.terminal) return;
    // Stored before conversion, so byte searches see what the program sent and not its UTF-8 form.
    screen.raw.append(bytes);
    std::string text;
    if (screen.cp437) {
        const auto& table = Cp437Table();
        for (unsigned char c : bytes)
            text += table[c];
    } else {
        text.assign(bytes);
    }
    // libvterm 0.1 sizes a stack array by all the input it is given, so megabytes in one write
    // overflow the stack: it gets pieces, each ending before an ASCII byte (never inside a UTF-8
    // character).
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.size(), at + FEED_PIECE);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0x80) != 0)
            ++end;
        vterm_input_write(TerminalOf(screen), text.data() + at, end - at);
        at = end;
    }
    vterm_screen_flush_damage(vterm_obtain_screen(TerminalOf(screen)));
    // A program may query its terminal and wait for the reply, so answers go out after every feed.
    FlushAnswers(screen);
}

void ScreenResize(Screen& screen, int rows, int columns) {
    if (!screen.terminal) return;
    vterm_set_size(TerminalOf(screen), rows, columns);
    // The range checks and row loops use these fields, so they must follow the size libvterm has.
    screen.rows = rows;
    screen.columns = columns;
}

void ScreenPressKey(Screen& screen, int vtermKey) {
    if (!screen.terminal) return;
    vterm_keyboard_key(TerminalOf(screen), static_cast<VTermKey>(vtermKey), VTERM_MOD_NONE);
    FlushAnswers(screen);
}

std::string RowText(const Screen& screen, int row) {
    std::string text;
    if (!screen.terminal || row < 1 || row > screen.rows) return text;
    for (int column = 1; column <= screen.columns; ++column) {
        VTermScreenCell cell = CellOf(screen, row, column);
        // A first character of 0 is an empty cell; all bits set marks the second half of a wide
        // character.
        if (cell.chars[0] == 0 || cell.chars[0] == static_cast<uint32_t>(-1)) {
            text += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
            AppendUtf8(text, cell.chars[i]);
        // Steps over the second cell of a wide character, which would otherwise add a blank that
        // is not on the screen.
        if (cell.width > 1) column += cell.width - 1;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string ScreenText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= screen.rows; ++row) {
        if (row > 1) text += '\n';
        text += RowText(screen, row);
    }
    return text;
}

// Rows are searched one at a time, so text that wraps onto the next row is not found. RowText has
// trimmed the row's end, so blanks closing the searched text count only when something follows
// them.
bool ScreenHolds(const Screen& screen, std::string_view text) {
    for (int row = 1; row <= screen.rows; ++row) {
        if (RowText(screen, row).find(text) != std::string::npos) return true;
    }
    return false;
}

CellInfo CellAt(const Screen& screen, int row, int column) {
    CellInfo info;
    if (!screen.terminal || row < 1 || row > screen.rows || column < 1 || column > screen.columns)
        return info;
    VTermScreenCell cell = CellOf(screen, row, column);
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        AppendUtf8(info.text, cell.chars[i]);
    info.bold = cell.attrs.bold;
    info.reverse = cell.attrs.reverse;
    // Default colours come out as 7 on 0. Bold then lifts a plain foreground by 8, so bold default
    // text reads as 15, while colours already at 8 or above stay as they are.
    info.fg = PcColour(screen, cell.fg, 7);
    info.bg = PcColour(screen, cell.bg, 0);
    // Bold is the PC's intensity bit: with a plain colour it makes the bright one.
    if (info.bold && info.fg < 8) info.fg += 8;
    return info;
}

std::string TextAt(const Screen& screen, int row, int column, int count) {
    std::string text;
    for (int c = column; c < column + count; ++c) {
        std::string cell = CellAt(screen, row, c).text;
        // CellAt gives empty text outside the screen, so cells beyond the right edge count as
        // blanks too.
        text += cell.empty() ? " " : cell;
    }
    return text;
}

CursorInfo CursorOf(const Screen& screen) {
    CursorInfo cursor;
    if (!screen.terminal) return cursor;
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(TerminalOf(screen)), &pos);
    cursor.row = pos.row + 1;
    cursor.column = pos.col + 1;
    return cursor;
}

std::string DescribeScreen(const Screen& screen) {
    std::ostringstream out;
    CursorInfo cursor = CursorOf(screen);
    out << "+--- " << screen.rows << " x " << screen.columns << ", cursor row " << cursor.row << " column "
        << cursor.column << "\n";
    for (int row = 1; row <= screen.rows; ++row) {
        out << (row < 10 ? " " : "") << row << "|" << RowText(screen, row) << "\n";
    }
    return out.str();
}

::testing::AssertionResult LinesInOrder(const Screen& screen, const std::vector<std::string>& lines) {
    // Rows start at 1, so 0 means nothing matched yet. Each search begins one row below the last
    // match, so a line listed twice needs two rows, and an empty list succeeds.
    int row = 0;
    for (const std::string& line : lines) {
        int found = 0;
        for (int r = row + 1; r <= screen.rows && found == 0; ++r)
            if (RowText(screen, r).find(line) != std::string::npos) found = r;
        if (found == 0)
            return ::testing::AssertionFailure() << "\"" << line << "\" missing\n" << DescribeScreen(screen);
        row = found;
    }
    return ::testing::AssertionSuccess();
}
