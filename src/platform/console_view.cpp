// The console model drawn on the sysop's terminal with ncursesw, and that terminal's keys.
#include "platform/console_view.h"

#include <signal.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/console_glyphs.h"
#include "platform/scan_codes.h"
#include "platform/text_codec.h"

namespace {

constexpr int ESCAPE_DELAY_MS = 25;  // how long a lone Esc waits for the rest of a key sequence

struct ViewState {
    bool active = false;       // a curses screen is up
    bool exitHookSet = false;  // ConsoleViewStop registered with atexit
    bool localeSet = false;    // the terminal's locale taken (once per run)
    SCREEN* screen = nullptr;  // the curses screen on the terminal
    FILE* in = nullptr;        // duplicates of the descriptors, for curses
    FILE* out = nullptr;
    int inFd = -1;                                      // the descriptor given, for polling
    bool brightColours = false;                         // colours 8-15 exist; else bold stands in
    bool colours = false;                               // the terminal has colours at all
    wchar_t glyphs[256] = {};                           // what each CP437 byte is drawn as
    ConsoleCell shadow[CONSOLE_ROWS][CONSOLE_COLUMNS];  // the cells as last drawn
    bool shadowValid = false;                           // false: clear and draw everything next time
    unsigned long long drawnVersion = 0;                // console.version last drawn
    int rowOffset = 0;                                  // model rows above a small terminal's top
    int columnOffset = 0;                               // model columns left of its left edge
    struct sigaction previousResize {};                 // SIGWINCH's action before the view
    std::vector<std::string> afterStop;                 // UTF-8 lines for the terminal once given back
};

ViewState view;

// Set by SIGWINCH; the next refresh asks the terminal its size.
volatile sig_atomic_t resized = 0;

void OnResize(int) {
    resized = 1;
}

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

void DrawCell(int screenRow, int screenColumn, const ConsoleCell& cell) {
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
    mvwadd_wch(stdscr, screenRow, screenColumn, &drawn);
}

bool SameCell(const ConsoleCell& a, const ConsoleCell& b) {
    return a.glyph == b.glyph && a.fg == b.fg && a.bg == b.bg;
}

// A terminal smaller than the PC's screen keeps its last row for saying so.
bool SmallTerminal() {
    return LINES < CONSOLE_ROWS || COLS < CONSOLE_COLUMNS;
}

int ShownRows() {
    return SmallTerminal() ? std::max(LINES - 1, 0) : CONSOLE_ROWS;
}

int ShownColumns() {
    return std::min(COLS, CONSOLE_COLUMNS);
}

// The offset that keeps a cursor position (from 1) among the `shown` places after it, moving as
// little as it can.
int Following(int offset, int position, int shown, int size) {
    if (shown <= 0) return 0;
    if (position <= offset) offset = position - 1;
    if (position > offset + shown) offset = position - shown;
    return std::clamp(offset, 0, std::max(size - shown, 0));
}

// On a small terminal the part of the model shown follows the cursor, so the prompt stays in sight.
// True when that part moved.
bool FollowCursor() {
    const int rowOffset = Following(view.rowOffset, console.row, ShownRows(), CONSOLE_ROWS);
    const int columnOffset = Following(view.columnOffset, console.column, ShownColumns(), CONSOLE_COLUMNS);
    const bool moved = rowOffset != view.rowOffset || columnOffset != view.columnOffset;
    view.rowOffset = rowOffset;
    view.columnOffset = columnOffset;
    return moved;
}

void DrawSizeNote() {
    if (!SmallTerminal() || LINES < 1) return;
    const std::string note = "console needs " + std::to_string(CONSOLE_COLUMNS) + "x" +
                             std::to_string(CONSOLE_ROWS) + ", this one is " + std::to_string(COLS) + "x" +
                             std::to_string(LINES);
    wattrset(stdscr, A_REVERSE);
    mvwaddnstr(stdscr, LINES - 1, 0, note.c_str(), COLS);
    wattrset(stdscr, A_NORMAL);
}

// Copies changed cells into curses' screen; after a change of size or of the part shown, clears it
// and copies every cell that fits.
void DrawChangedCells() {
    if (FollowCursor()) view.shadowValid = false;
    if (!view.shadowValid) {
        werase(stdscr);
        DrawSizeNote();
    }
    const int rows = ShownRows();
    const int columns = ShownColumns();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const ConsoleCell& cell = console.cells[view.rowOffset + row][view.columnOffset + column];
            ConsoleCell& drawn = view.shadow[view.rowOffset + row][view.columnOffset + column];
            if (view.shadowValid && SameCell(cell, drawn)) continue;
            DrawCell(row, column, cell);
            drawn = cell;
        }
    }
    view.shadowValid = true;
}

void PlaceCursor() {
    const int row = console.row - view.rowOffset - 1;
    const int column = console.column - view.columnOffset - 1;
    if (row >= 0 && row < ShownRows() && column >= 0 && column < ShownColumns()) wmove(stdscr, row, column);
}

// Takes the terminal's new size; everything is drawn again, from a cleared terminal.
void TakeNewSize() {
    resized = 0;
    winsize size{};
    if (ioctl(fileno(view.out), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);
    view.shadowValid = false;
}

void Draw() {
    view.drawnVersion = console.version;
    DrawChangedCells();
    PlaceCursor();
    wnoutrefresh(stdscr);
    doupdate();
}

// Our own SIGWINCH action, set before curses starts so curses leaves the signal to us: a size
// change is then seen at the next refresh, also while the program only writes.
void CatchResize() {
    struct sigaction action {};
    action.sa_handler = OnResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &view.previousResize);
    resized = 0;
}

void WriteAfterStop(int fd) {
    for (const std::string& line : view.afterStop) {
        const std::string text = line + "\n";
        // One write, so the line is not split among other output; a failure has nowhere to go.
        [[maybe_unused]] ssize_t written = write(fd, text.data(), text.size());
    }
    view.afterStop.clear();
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

// Terminals send the cursor keys as ESC [ x in their normal mode and ESC O x in keypad mode, and
// not every one switches when asked; the terminal description knows one form only. Both forms are
// taught, so neither reaches the program as a lone Esc followed by letters.
void TeachBothCursorKeyForms() {
    struct Form {
        char final;
        int key;
    };
    const Form forms[] = {{'A', KEY_UP},   {'B', KEY_DOWN}, {'C', KEY_RIGHT},
                          {'D', KEY_LEFT}, {'H', KEY_HOME}, {'F', KEY_END}};
    for (const Form& form : forms) {
        for (const char* introducer : {"\x1b[", "\x1bO"}) {
            const std::string sequence = introducer + std::string(1, form.final);
            if (key_defined(sequence.c_str()) == 0) define_key(sequence.c_str(), form.key);
        }
    }
}

void SetUpModes() {
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    TeachBothCursorKeyForms();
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

// The key of a typed character: itself below 128 (DEL as the PC's backspace), else its CP437 byte.
std::string CharacterKey(wint_t c) {
    if (c == 0) return "";  // a lone 0 would read as the start of an extended key
    if (c == 127) return "\b";
    if (c < 128) return std::string(1, static_cast<char>(c));
    std::string utf8;
    AppendUtf8(utf8, static_cast<char32_t>(c));  // curses hands over valid code points only
    const std::string cp437 = Cp437(utf8);
    return cp437.empty() ? "" : cp437.substr(0, 1);
}

// True when the terminal is gone (its window closed): it would wake every poll at once, so the
// view stops and the run goes on headless.
bool TerminalHungUp() {
    pollfd p{view.inFd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Discards what the terminal holds for reading; from a background process group too, where the
// call would otherwise stop the program with SIGTTOU.
void DiscardUnreadKeys(int fd) {
    sigset_t block;
    sigset_t old;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    sigprocmask(SIG_BLOCK, &block, &old);
    tcflush(fd, TCIFLUSH);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

bool ConsoleViewStart(int inFd, int outFd) {
    if (view.active) return true;
    if (!isatty(inFd) || !isatty(outFd)) return false;
    if (!view.localeSet) {
        ConsoleGlyphsUseTerminalLocale();
        view.localeSet = true;
    }
    CatchResize();
    if (!OpenScreen(inFd, outFd)) {
        sigaction(SIGWINCH, &view.previousResize, nullptr);
        return false;
    }
    if (!view.exitHookSet) {
        std::atexit(ConsoleViewStop);
        view.exitHookSet = true;
    }
    view.active = true;
    view.inFd = inFd;
    SetUpModes();
    SetUpColours();
    ConsoleGlyphsChoose(view.glyphs);
    view.shadowValid = false;
    view.rowOffset = 0;
    view.columnOffset = 0;
    Draw();
    return true;
}

bool ConsoleViewActive() {
    return view.active;
}

void ConsoleViewRefresh() {
    if (!view.active) return;
    if (resized) TakeNewSize();
    if (view.shadowValid && view.drawnVersion == console.version) return;
    Draw();
}

void ConsoleViewStop() {
    if (!view.active) return;
    view.active = false;
    // Keys typed at the terminal that the program did not read (while it waited for a stalled
    // caller's line, say) are the program's, not the next one's: they must not run in the shell.
    DiscardUnreadKeys(view.inFd);
    endwin();
    delscreen(view.screen);
    view.screen = nullptr;
    sigaction(SIGWINCH, &view.previousResize, nullptr);
    fflush(view.out);
    WriteAfterStop(fileno(view.out));
    CloseStreams();
    view.inFd = -1;
}

void ConsoleViewResetForTest() {
    ConsoleViewStop();
    const bool exitHookSet = view.exitHookSet;  // atexit cannot be undone
    view = ViewState{};
    view.exitHookSet = exitHookSet;
    resized = 0;
}

void ConsoleViewWriteOnStop(const std::string& utf8Line) {
    if (view.active) view.afterStop.push_back(utf8Line);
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
            resized = 1;  // drawn again at the next refresh
            continue;
        }
        std::string key = kind == KEY_CODE_YES ? FunctionKey(c) : CharacterKey(c);
        if (!key.empty()) return key;
    }
}

int ConsoleViewInputFd() {
    return view.active ? view.inFd : -1;
}
