// The PC's 80 x 25 colour text screen as a model. The model is the truth: every write changes it,
// and the view (console_view.h) only draws it. Rows and columns count from 1.
#pragma once

#include <string>
#include <string_view>

constexpr int CONSOLE_COLUMNS = 80;
constexpr int CONSOLE_ROWS = 25;
constexpr int CONSOLE_SCROLL_ROWS = 24;  // rows 1-24 scroll; row 25 never does

struct ConsoleCell {
    unsigned char glyph = ' ';  // CP437 byte
    unsigned char fg = 7;       // 0-15
    unsigned char bg = 0;       // 0-7
};

struct ConsoleState {
    ConsoleCell cells[CONSOLE_ROWS][CONSOLE_COLUMNS];  // [row - 1][column - 1]
    int row = 1;                                       // cursor row, 1-25
    int column = 1;                                    // cursor column, 1-80
    int fg = 7;                                        // colours of the next write
    int bg = 0;
    unsigned long long version = 0;  // bumped on every change, so the view knows when to draw
};

extern ConsoleState console;

// Blank screen in 7 on 0, cursor home. For start-up and tests.
void ConsoleReset();

// Colours for the following writes; values out of range are masked into 0-15 / 0-7.
void ConsoleSetColours(int fg, int bg);
void ConsoleSetForeground(int fg);
void ConsoleSetBackground(int bg);

// Writes one glyph at the cursor in the current colours and moves right; past column 80 the cursor
// goes to column 1 of the next row, and past row 24 rows 1-24 scroll up. On row 25 the cursor stops
// at column 80 and nothing scrolls.
void ConsolePutGlyph(unsigned char glyph);

void ConsoleCarriageReturn();  // column 1, same row
void ConsoleLineFeed();        // next row, scrolling rows 1-24 from row 24; nothing on row 25
void ConsoleBackspace();       // one column left, staying in column 1
void ConsoleNewLine();         // carriage return and line feed

// Writes CP437 text at the cursor: CR, LF and backspace act as above, every other byte is a glyph.
void ConsoleWriteText(std::string_view cp437);

// Moves the cursor, clamped to the screen.
void ConsoleGotoXY(int column, int row);

// Blanks all 25 rows in the current colours and homes the cursor.
void ConsoleClear();

// Writes text at a row and column in the given colours without moving the cursor and without
// scrolling; text past column 80 is cut.
void ConsoleWriteDirect(int row, int column, std::string_view cp437, int fg, int bg);

// The glyphs of one row, 80 CP437 bytes (for tests and diagnoses).
std::string ConsoleRowText(int row);
