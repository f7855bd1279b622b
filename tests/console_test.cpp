// The sysop's console: a mirror of the caller's screen on rows 1-24 and the status line on row 25.
#include <vterm_keycodes.h>

#include <cstdlib>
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
    auto [board, dir, run] = StartDefaultVisit(LOCAL_MODE);
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    EXPECT_EQ(TextAt(run.console, 14, 12, 58), "You get a sinking feeling as the elevator descends slowly,");
    EXPECT_EQ(CellAt(run.console, 14, 12).fg, 4);
    ASSERT_TRUE(WaitForText(run, CONSOLE, "^T = Chat"));
    ExpectStatusLine(run.console);
}

// With a serial device for the line, the console mirrors every row the caller sees, in the same
// colours, and adds the status line below.
TEST(Console, DeviceVisitMirrorsTheCallersScreen) {
    auto [board, dir, run] = StartDefaultVisit(DEVICE_MODE);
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
    auto [board, dir, run] = StartDefaultVisit(DEVICE_MODE);
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    TypeKeys(run, CONSOLE, "x");
    EXPECT_TRUE(WaitForBytes(run, CALLER, PauseBytes() + "x\x1b[0;37;40m"));
}

// A key without a character, pressed at the console, ends the pause too and is not echoed.
TEST(Console, ArrowKeyEndsThePause) {
    auto [board, dir, run] = StartDefaultVisit(DEVICE_MODE);
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    PressConsoleKey(run, VTERM_KEY_UP);
    EXPECT_TRUE(WaitForBytes(run, CALLER, PauseBytes() + "\x1b[0;37;40m\b"));
}

// The sysop's terminal as it often is: no locale at all (LANG unset) and the given number of rows;
// device mode, so the caller's screen is a terminal of its own.
Session StartOnAPlainTerminal(const BoardDir& dir, int rows) {
    RunOptions options = Options({"N1"}, DEVICE_MODE);
    options.environment = {"LANG"};
    options.consoleRows = rows;
    return StartGravden(dir, options);
}

BoardDir DeviceBoard() {
    Board board = DefaultBoard();
    UseLineMode(board, DEVICE_MODE);
    return MakeBoard(board);
}

const char* const TOO_SMALL = "console needs 80x25, this one is 80x24";

// Each row of the console from `firstRow` on holds the caller's row `shift` further down.
void ExpectMirrored(const Session& run, int firstRow, int lastRow, int shift) {
    for (int row = firstRow; row <= lastRow; ++row)
        EXPECT_EQ(RowText(run.console, row), RowText(run.caller, row + shift)) << "console row " << row;
}

// 80 x 24 without a locale: the frames and blocks are drawn as themselves, the last row says what
// the terminal lacks, and once it has 25 rows the whole screen is drawn, status line and all.
TEST(Console, SmallTerminalWithoutLocaleSaysSoUntilItGrows) {
    BoardDir dir = DeviceBoard();
    Session run = StartOnAPlainTerminal(dir, 24);
    ASSERT_TRUE(WaitForPause(run, CALLER));
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    ASSERT_TRUE(WaitForText(run, CONSOLE, TOO_SMALL));
    EXPECT_EQ(RowText(run.console, 24), TOO_SMALL);
    EXPECT_EQ(CursorOf(run.console).row, CursorOf(run.caller).row);
    ExpectMirrored(run, 1, 23, 0);
    EXPECT_FALSE(ScreenHolds(run.console, "?")) << DescribeScreen(run.console);

    ResizeConsole(run, 25, 80);
    ASSERT_TRUE(WaitForText(run, CONSOLE, "^T = Chat")) << "the status line comes with the new row";
    EXPECT_FALSE(ScreenHolds(run.console, "this one is"));
    ExpectMirrored(run, 1, 24, 0);
    ExpectStatusLine(run.console);
    EXPECT_EQ(CallerBytes(run).find("console needs"), std::string::npos);
}

// Shrunk in the middle of a visit with the prompt on row 24: the view moves up a row, so the
// prompt stays in sight, and follows it from there.
TEST(Console, ShrunkMidVisitKeepsThePromptInSight) {
    BoardDir dir = DeviceBoard();
    Session run = StartOnAPlainTerminal(dir, 25);
    ASSERT_TRUE(EnterTheDen(run));
    for (int i = 0; i < 12 && CursorOf(run.caller).row < 24; ++i)
        ASSERT_TRUE(Command(run, "Z"));
    ASSERT_EQ(CursorOf(run.caller).row, 24) << DescribeScreen(run.caller);
    const std::string prompt = RowText(run.caller, 24);
    ASSERT_TRUE(WaitUntil(run, [&] { return RowText(run.console, 24) == prompt; }))
        << DescribeScreen(run.console);

    ResizeConsole(run, 24, 80);
    ASSERT_TRUE(WaitForText(run, CONSOLE, TOO_SMALL));
    EXPECT_EQ(RowText(run.console, 23), prompt) << DescribeScreen(run.console);
    EXPECT_EQ(CursorOf(run.console).row, 23);
    EXPECT_EQ(CursorOf(run.console).column, CursorOf(run.caller).column);
    ExpectMirrored(run, 1, 23, 1);

    ASSERT_TRUE(Command(run, "Z"));
    ASSERT_TRUE(WaitUntil(run, [&] { return RowText(run.console, 22) == RowText(run.caller, 23); }))
        << DescribeScreen(run.console);
    ExpectMirrored(run, 1, 23, 1);
    EXPECT_EQ(RowText(run.console, 24), TOO_SMALL);
}

// A locale whose character set is not UTF-8: ISO-8859-1, built for the test. The view writes the
// characters that set has in its own bytes ("«" as 0xAB) and frames and blocks it lacks as the
// nearest ASCII.
TEST(Console, LatinOneLocaleGetsItsOwnBytesAndAsciiFrames) {
    BoardDir dir = DeviceBoard();
    const std::string locales = dir.path + "/locales";
    const std::string build =
        "localedef -i en_US -f ISO-8859-1 " + locales + "/en_US.ISO-8859-1 >/dev/null 2>&1";
    if (std::system(("mkdir -p " + locales + " && " + build).c_str()) != 0) GTEST_SKIP() << "no localedef";
    RunOptions options = Options({"N1"}, DEVICE_MODE);
    options.environment = {"LANG=en_US.ISO-8859-1", "LOCPATH=" + locales};
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run, CALLER));
    ASSERT_TRUE(WaitForBytes(run, CONSOLE, "\xabPresS AnY KeY To ContinuE\xbb"));  // each "«" in its colour
    ASSERT_TRUE(WaitForText(run, CONSOLE, "^T = Chat"));
    EXPECT_EQ(TextAt(run.console, 25, 1, 5), "#### ");
    EXPECT_EQ(TextAt(run.console, 25, 22, 2), "| ");
    EXPECT_EQ(TextAt(run.console, 25, 77, 4), "####");
    EXPECT_FALSE(ScreenHolds(run.console, "?")) << DescribeScreen(run.console);
}

}  // namespace
