// The console model drawn on the sysop's terminal with ncursesw, and that terminal's keys.
#include "platform/console_view.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <poll.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/diagnosis.h"
#include "platform/keyboard.h"
#include "platform/text_codec.h"

namespace {

constexpr int ESCAPE_DELAY_MS = 25;  // how long a lone Esc waits for the rest of a key sequence

struct ViewState {
    bool active = false;       // a curses screen is up
    bool exitHookSet = false;  // ConsoleViewStop registered with atexit
    bool localeSet = false;    // setlocale done (once per run)
    SCREEN* screen = nullptr;  // the curses screen on the terminal
    FILE* in = nullptr;        // duplicates of the descriptors, for curses
    FILE* out = nullptr;
    int inFd = -1;                                      // the descriptor given, for polling
    bool brightColours = false;                         // colours 8-15 exist; else bold stands in
    bool colours = false;                               // the terminal has colours at all
    wchar_t glyphs[256] = {};                           // what each CP437 byte is drawn as
    ConsoleCell shadow[CONSOLE_ROWS][CONSOLE_COLUMNS];  // the cells as last drawn
    bool shadowValid = false;                           // false: draw every cell next time
    unsigned long long drawnVersion = 0;                // console.version last drawn
};

ViewState view;

// PC colour numbers 0-7 in curses' numbering.
constexpr short CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair numbers chosen so that the PC's default, 7 on 0, is curses' fixed pair 0.
short PairNumber(int fg, int bg) {
    const int columns = view.brightColours ? 16 : 8;
    return static_cast<short>((bg * columns + (view.brightColours ? fg : fg & 7)) ^ 7);
}

void SetUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    view.colours = true;
    view.brightColours = COLORS >= 16 && COLOR_PAIRS >= 128;
    const int foregrounds = view.brightColours ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < foregrounds; ++fg) {
            const short pair = PairNumber(fg, bg);
            const short curses = static_cast<short>(CURSES_COLOUR[fg & 7] + (fg & 8));
            if (pair != 0 && pair < COLOR_PAIRS) init_pair(pair, curses, CURSES_COLOUR[bg]);
        }
    }
}

// Each byte's glyph; control bytes, and glyphs the locale cannot write, are drawn as stand-ins.
void SetUpGlyphs() {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t codePoint = CodePointFromCp437(static_cast<unsigned char>(byte));
        wchar_t glyph = static_cast<wchar_t>(codePoint);
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        if (codePoint < 32 || codePoint == 127) {
            glyph = L' ';
        } else if (std::wcrtomb(bytes, glyph, &state) == static_cast<size_t>(-1) || wcwidth(glyph) != 1) {
            glyph = L'?';
        }
        view.glyphs[byte] = glyph;
    }
}

void DrawCell(int row, int column, const ConsoleCell& cell) {
    attr_t attributes = A_NORMAL;
    short pair = 0;
    if (view.colours) {
        pair = PairNumber(cell.fg, cell.bg);
        if (pair >= COLOR_PAIRS) pair = 0;
    }
    if (cell.fg >= 8 && !view.brightColours) attributes |= A_BOLD;
    const wchar_t text[2] = {view.glyphs[cell.glyph], L'\0'};
    cchar_t drawn;
    setcchar(&drawn, text, attributes, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, column - 1, &drawn);
}

bool SameCell(const ConsoleCell& a, const ConsoleCell& b) {
    return a.glyph == b.glyph && a.fg == b.fg && a.bg == b.bg;
}

// Copies changed cells into curses' screen; cells beyond a small terminal are left out.
void DrawChangedCells() {
    const int rows = std::min(LINES, CONSOLE_ROWS);
    const int columns = std::min(COLS, CONSOLE_COLUMNS);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const ConsoleCell& cell = console.cells[row - 1][column - 1];
            ConsoleCell& drawn = view.shadow[row - 1][column - 1];
            if (view.shadowValid && SameCell(cell, drawn)) continue;
            DrawCell(row, column, cell);
            drawn = cell;
        }
    }
    view.shadowValid = true;
}

void PlaceCursor() {
    const int row = std::min(console.row, LINES) - 1;
    const int column = std::min(console.column, COLS) - 1;
    if (row >= 0 && column >= 0) wmove(stdscr, row, column);
}

void CloseStreams() {
    if (view.in) fclose(view.in);
    if (view.out) fclose(view.out);
    view.in = nullptr;
    view.out = nullptr;
}

// Opens curses on duplicates of the descriptors, so closing its streams leaves the program's own.
bool OpenScreen(int inFd, int outFd) {
    const int inCopy = dup(inFd);
    const int outCopy = dup(outFd);
    view.in = inCopy >= 0 ? fdopen(inCopy, "r") : nullptr;
    view.out = outCopy >= 0 ? fdopen(outCopy, "w") : nullptr;
    if (!view.in && inCopy >= 0) close(inCopy);
    if (!view.out && outCopy >= 0) close(outCopy);
    if (view.in && view.out) view.screen = newterm(nullptr, view.out, view.in);
    if (!view.screen) {
        CloseStreams();
        return false;
    }
    set_term(view.screen);
    return true;
}

void SetUpModes() {
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(ESCAPE_DELAY_MS);
    curs_set(1);
}

// The key of a curses key code: a 0 character and the PC scan code, or "" for keys the PC lacks.
std::string FunctionKey(wint_t code) {
    int scan = 0;
    switch (code) {
        case KEY_UP:
            scan = SCAN_UP;
            break;
        case KEY_DOWN:
            scan = SCAN_DOWN;
            break;
        case KEY_LEFT:
            scan = SCAN_LEFT;
            break;
        case KEY_RIGHT:
            scan = SCAN_RIGHT;
            break;
        case KEY_HOME:
            scan = SCAN_HOME;
            break;
        case KEY_END:
            scan = SCAN_END;
            break;
        case KEY_PPAGE:
            scan = SCAN_PAGE_UP;
            break;
        case KEY_NPAGE:
            scan = SCAN_PAGE_DOWN;
            break;
        case KEY_IC:
            scan = SCAN_INSERT;
            break;
        case KEY_DC:
            scan = SCAN_DELETE;
            break;
        case KEY_BACKSPACE:
            return "\b";
        case KEY_ENTER:
            return "\r";
        default:
            if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(10))) {
                scan = SCAN_F1 + static_cast<int>(code - KEY_F(1));
            }
    }
    if (scan == 0) return "";
    return std::string(1, '\0') + static_cast<char>(scan);
}

// UTF-8 of one code point (only valid ones reach here from curses).
std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The key of a typed character: itself below 128 (DEL as the PC's backspace), else its CP437 byte.
std::string CharacterKey(wint_t c) {
    if (c == 0) return "";  // a lone 0 would read as the start of an extended key
    if (c == 127) return "\b";
    if (c < 128) return std::string(1, static_cast<char>(c));
    const std::string& cp437 = Cp437(Utf8Of(static_cast<char32_t>(c)));
    return cp437.empty() ? "" : cp437.substr(0, 1);
}

// True when the terminal is gone (its window closed): it would wake every poll at once, so the
// view stops and the run goes on headless.
bool TerminalHungUp() {
    pollfd p{view.inFd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

bool ConsoleViewStart(int inFd, int outFd) {
    if (view.active) return true;
    if (!isatty(inFd) || !isatty(outFd)) return false;
    if (!view.localeSet) {
        // Only the character type: curses needs the terminal's encoding, while numbers and the
        // system's messages must stay as the program reads and shows them.
        setlocale(LC_CTYPE, "");
        view.localeSet = true;
    }
    if (!OpenScreen(inFd, outFd)) return false;
    if (!view.exitHookSet) {
        std::atexit(ConsoleViewStop);
        view.exitHookSet = true;
    }
    view.active = true;
    view.inFd = inFd;
    SetUpModes();
    SetUpColours();
    SetUpGlyphs();
    view.shadowValid = false;
    view.drawnVersion = console.version;
    DrawChangedCells();
    PlaceCursor();
    wnoutrefresh(stdscr);
    doupdate();
    return true;
}

bool ConsoleViewActive() {
    return view.active;
}

void ConsoleViewRefresh() {
    if (!view.active) return;
    if (view.shadowValid && view.drawnVersion == console.version) return;
    view.drawnVersion = console.version;
    DrawChangedCells();
    PlaceCursor();
    wnoutrefresh(stdscr);
    doupdate();
}

void ConsoleViewStop() {
    if (!view.active) return;
    view.active = false;
    endwin();
    delscreen(view.screen);
    view.screen = nullptr;
    fflush(view.out);
    DiagnosisViewEnded(fileno(view.out));
    CloseStreams();
    view.inFd = -1;
}

void ConsoleViewResetForTest() {
    ConsoleViewStop();
    const bool exitHookSet = view.exitHookSet;  // atexit cannot be undone
    view = ViewState{};
    view.exitHookSet = exitHookSet;
}

std::string ConsoleViewReadKey() {
    if (!view.active) return "";
    for (;;) {
        wint_t c = 0;
        const int kind = wget_wch(stdscr, &c);
        if (kind == ERR) {
            if (TerminalHungUp()) ConsoleViewStop();
            return "";
        }
        if (kind == KEY_CODE_YES && c == KEY_RESIZE) {
            // The terminal changed size: everything that fits is drawn again at the next refresh.
            werase(stdscr);
            view.shadowValid = false;
            continue;
        }
        std::string key = kind == KEY_CODE_YES ? FunctionKey(c) : CharacterKey(c);
        if (!key.empty()) return key;
    }
}

int ConsoleViewInputFd() {
    return view.active ? view.inFd : -1;
}
