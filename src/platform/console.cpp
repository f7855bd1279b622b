// The screen model: every console write lands here; the view only draws what it finds.
#include "platform/console.h"

#include <algorithm>

// Holds the one global screen and the functions that change it in place. ConsoleWriteText sends
// control bytes to the cursor functions and the rest to ConsolePutGlyph; wraps and line feeds meet
// in AdvanceRow, which alone decides whether to scroll. ConsoleWriteDirect goes past the cursor
// and the current colours. A write raises the version after changing the state, which is how a
// view learns that it must draw.
ConsoleState console;

namespace {

ConsoleCell BlankCell() {
    ConsoleCell cell;
    cell.fg = static_cast<unsigned char>(console.fg);
    cell.bg = static_cast<unsigned char>(console.bg);
    return cell;
}

// The row is not checked, so callers must pass 1-25.
ConsoleCell* RowCells(int row) {
    return console.cells[row - 1];
}

// Rows 1-24 move up by one; row 24 comes in blank in the current colours; row 25 stays.
void ScrollTextArea() {
    // Top to bottom, so each row is copied up before it is overwritten; the other way round, row
    // 24 would fill them all.
    for (int row = 1; row < CONSOLE_SCROLL_ROWS; ++row) {
        std::copy(RowCells(row + 1), RowCells(row + 1) + CONSOLE_COLUMNS, RowCells(row));
    }
    std::fill(RowCells(CONSOLE_SCROLL_ROWS), RowCells(CONSOLE_SCROLL_ROWS) + CONSOLE_COLUMNS, BlankCell());
}

// The cursor's move to the next row, as both a wrap and a line feed make it.
void AdvanceRow() {
    if (console.row == CONSOLE_ROWS) return;
    // From row 24 the text moves instead of the cursor, so writing never runs into row 25.
    if (console.row == CONSOLE_SCROLL_ROWS) {
        ScrollTextArea();
    } else {
        ++console.row;
    }
}

void Changed() {
    ++console.version;
}

}  // namespace

void ConsoleReset() {
    // The version keeps counting, so a running view still sees the blank screen as a change.
    const unsigned long long version = console.version;
    console = ConsoleState{};
    console.version = version + 1;
}

void ConsoleSetColours(int fg, int bg) {
    // Keeps the low bits: 17 becomes 1, and a background of 9 becomes 1.
    console.fg = fg & 15;
    console.bg = bg & 7;
    Changed();
}

void ConsoleSetForeground(int fg) {
    ConsoleSetColours(fg, console.bg);
}
void ConsoleSetBackground(int bg) {
    ConsoleSetColours(console.fg, bg);
}

void ConsolePutGlyph(unsigned char glyph) {
    // Filled before the cursor moves, because a wrap from row 24 scrolls this cell up to row 23.
    ConsoleCell& cell = console.cells[console.row - 1][console.column - 1];
    cell.glyph = glyph;
    cell.fg = static_cast<unsigned char>(console.fg);
    cell.bg = static_cast<unsigned char>(console.bg);
    if (console.column < CONSOLE_COLUMNS) {
        ++console.column;
    } else if (console.row != CONSOLE_ROWS) {
        console.column = 1;
        AdvanceRow();
    }
    Changed();
}

void ConsoleCarriageReturn() {
    console.column = 1;
    Changed();
}

void ConsoleLineFeed() {
    AdvanceRow();
    Changed();
}

void ConsoleBackspace() {
    if (console.column > 1) --console.column;
    Changed();
}

void ConsoleNewLine() {
    ConsoleCarriageReturn();
    ConsoleLineFeed();
}

void ConsoleWriteText(std::string_view cp437) {
    for (char c : cp437) {
        switch (c) {
            case '\r':
                ConsoleCarriageReturn();
                break;
            case '\n':
                ConsoleLineFeed();
                break;
            case '\b':
                ConsoleBackspace();
                break;
            default:
                ConsolePutGlyph(static_cast<unsigned char>(c));
        }
    }
}

void ConsoleGotoXY(int column, int row) {
    console.column = std::clamp(column, 1, CONSOLE_COLUMNS);
    console.row = std::clamp(row, 1, CONSOLE_ROWS);
    Changed();
}

void ConsoleClear() {
    const ConsoleCell blank = BlankCell();
    for (auto& row : console.cells)
        std::fill(row, row + CONSOLE_COLUMNS, blank);
    console.row = 1;
    console.column = 1;
    Changed();
}

void ConsoleWriteDirect(int row, int column, std::string_view cp437, int fg, int bg) {
    if (row < 1 || row > CONSOLE_ROWS) return;
    ConsoleCell* cells = RowCells(row);
    for (size_t i = 0; i < cp437.size(); ++i) {
        // Widened so that the sum cannot overflow an int. Text may start left of the screen: from
        // column -1, "abcd" loses a and b, and c lands in column 1.
        const long long at = column + static_cast<long long>(i);
        if (at > CONSOLE_COLUMNS) break;
        if (at < 1) continue;
        cells[at - 1] = {static_cast<unsigned char>(cp437[i]), static_cast<unsigned char>(fg & 15),
                         static_cast<unsigned char>(bg & 7)};
    }
    Changed();
}

std::string ConsoleRowText(int row) {
    std::string text(CONSOLE_COLUMNS, ' ');
    if (row < 1 || row > CONSOLE_ROWS) return text;
    for (int column = 0; column < CONSOLE_COLUMNS; ++column)
        text[column] = static_cast<char>(RowCells(row)[column].glyph);
    return text;
}
