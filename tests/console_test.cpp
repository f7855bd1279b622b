// The sysop's console: a mirror of the caller's screen on rows 1-24 and the status line on row 25.
#include <vterm_keycodes.h>

#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

struct StatusPiece {
    int column;
    const char* text;
    int fg;
};

// The status line's pieces at the title pause: each in its colour on cyan.
void ExpectStatusLine(const Screen& console) {
    const StatusPiece pieces[] = {
        {1, "█▓▒░ ", 15}, {6, "Crusher         ", 1}, {22, "│ ", 0},  {24, "John Caller           ", 1},
        {46, " │ ", 0},   {49, "Mins: ", 1},          {64, " │ ", 0}, {67, "^T = Chat ", 4},
        {77, "░▒▓█", 15},
    };
    for (const StatusPiece& piece : pieces) {
        int width = 0;
        for (unsigned char c : std::string(piece.text))
            width += (c & 0xC0) != 0x80;
        EXPECT_EQ(TextAt(console, 25, piece.column, width), piece.text) << "column " << piece.column;
        for (int column = piece.column; column < piece.column + width; ++column) {
            EXPECT_EQ(CellAt(console, 25, column).fg, piece.fg) << "column " << column;
            EXPECT_EQ(CellAt(console, 25, column).bg, 3) << "column " << column;
        }
    }
    // 30 minutes, counted down by the tick: 30:00 or a moment later 29:5x.
    std::string clock = TextAt(console, 25, 55, 9);
    EXPECT_TRUE(clock == "30:00    " || clock.substr(0, 4) == "29:5") << clock;
}

// A local visit: no line; the console shows the title, the pause and the status line.
TEST(Console, LocalVisitShowsTitlePauseAndStatusLine) {
    Board board = DefaultBoard();
    UseLineMode(board, LOCAL_MODE);
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, LOCAL_MODE);
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    EXPECT_EQ(TextAt(run.console, 14, 12, 58), "You get a sinking feeling as the elevator descends slowly,");
    EXPECT_EQ(CellAt(run.console, 14, 12).fg, 4);
    ASSERT_TRUE(WaitForText(run, CONSOLE, "^T = Chat"));
    ExpectStatusLine(run.console);
}

// With a serial device for the line, the console mirrors every row the caller sees, in the same
// colours, and adds the status line below.
TEST(Console, DeviceVisitMirrorsTheCallersScreen) {
    Board board = DefaultBoard();
    UseLineMode(board, DEVICE_MODE);
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DEVICE_MODE);
    ASSERT_TRUE(WaitForPause(run, CALLER));
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    ASSERT_TRUE(WaitForText(run, CONSOLE, "^T = Chat"));
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(RowText(run.console, row), RowText(run.caller, row)) << "row " << row;
        for (int column = 1; column <= 80; ++column) {
            CellInfo mine = CellAt(run.console, row, column);
            CellInfo theirs = CellAt(run.caller, row, column);
            if (theirs.text.empty() || theirs.text == " ") continue;  // blanks may differ in colour
            EXPECT_EQ(mine.fg, theirs.fg) << "row " << row << " column " << column;
            EXPECT_EQ(mine.bg, theirs.bg) << "row " << row << " column " << column;
        }
    }
    ExpectStatusLine(run.console);
}

// Keys typed at the console reach the program as the caller's would.
TEST(Console, SysopsKeyEndsThePause) {
    Board board = DefaultBoard();
    UseLineMode(board, DEVICE_MODE);
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DEVICE_MODE);
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    TypeKeys(run, CONSOLE, "x");
    EXPECT_TRUE(WaitForBytes(run, CALLER, PauseBytes() + "x\x1b[0;37;40m"));
}

// A key without a character, pressed at the console, ends the pause too and is not echoed.
TEST(Console, ArrowKeyEndsThePause) {
    Board board = DefaultBoard();
    UseLineMode(board, DEVICE_MODE);
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DEVICE_MODE);
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    PressConsoleKey(run, VTERM_KEY_UP);
    EXPECT_TRUE(WaitForBytes(run, CALLER, PauseBytes() + "\x1b[0;37;40m\b"));
}

}  // namespace
