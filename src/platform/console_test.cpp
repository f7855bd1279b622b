/*
 * Checks the console model without a terminal, by calling its public functions and reading the
 * global state back. The fixture resets that shared state before each test. Scroll tests first
 * give each row its own letter, so a row that moved shows up as a shifted letter.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

namespace {

// Fresh state also when several tests share one process (a filtered run by hand).
struct ConsoleTest : ::testing::Test {
    void SetUp() override { ConsoleReset(); }
};

// ConsoleRowText returns 80 bytes whatever was written, so expected text needs its trailing
// blanks.
std::string Padded(std::string_view text) {
    std::string row(text);
    row.resize(CONSOLE_COLUMNS, ' ');
    return row;
}

const ConsoleCell& Cell(int row, int column) {
    return console.cells[row - 1][column - 1];
}

// Takes the column first, as ConsoleGotoXY does, while Cell takes the row first.
void ExpectCursor(int column, int row) {
    EXPECT_EQ(console.column, column);
    EXPECT_EQ(console.row, row);
}

// Fills rows 1-25 with a letter per row, A on row 1.
void FillRowsWithLetters() {
    for (int row = 1; row <= CONSOLE_ROWS; ++row) {
        // Direct writes can fill column 80 of rows 24 and 25 without a scroll disturbing the
        // pattern; row 25 gets Y.
        ConsoleWriteDirect(row, 1, std::string(CONSOLE_COLUMNS, static_cast<char>('A' + row - 1)), 7, 0);
    }
}

TEST_F(ConsoleTest, WritesInTheCurrentColoursAndMovesRight) {
    ConsoleSetColours(14, 1);
    ConsoleWriteText("Hi");
    EXPECT_EQ(ConsoleRowText(1), Padded("Hi"));
    EXPECT_EQ(Cell(1, 2).fg, 14);
    EXPECT_EQ(Cell(1, 2).bg, 1);
    // A cell not yet written keeps its old colour: setting colours repaints nothing.
    EXPECT_EQ(Cell(1, 3).fg, 7);
    ExpectCursor(3, 1);
}

TEST_F(ConsoleTest, MasksColoursIntoRange) {
    ConsoleSetColours(17, 9);
    EXPECT_EQ(console.fg, 1);
    EXPECT_EQ(console.bg, 1);
    // 31 & 15 is 15 and 12 & 7 is 4; each setter must leave the other colour as it was.
    ConsoleSetForeground(31);
    ConsoleSetBackground(12);
    EXPECT_EQ(console.fg, 15);
    EXPECT_EQ(console.bg, 4);
}

TEST_F(ConsoleTest, WrapsPastColumn80ToTheNextRow) {
    ConsoleGotoXY(79, 3);
    // y fills column 80 and wraps at once, so z starts row 4 and leaves the cursor in column 2.
    ConsoleWriteText("xyz");
    EXPECT_EQ(Cell(3, 79).glyph, 'x');
    EXPECT_EQ(Cell(3, 80).glyph, 'y');
    EXPECT_EQ(Cell(4, 1).glyph, 'z');
    ExpectCursor(2, 4);
}

TEST_F(ConsoleTest, RunningPastRow24ScrollsRows1To24AndLeavesRow25) {
    FillRowsWithLetters();
    ConsoleSetColours(2, 4);
    ConsoleGotoXY(80, 24);
    // The glyph lands on row 24, then its own wrap scrolls it to row 23, behind the 79 X's left
    // there.
    ConsolePutGlyph('!');
    ExpectCursor(1, 24);
    EXPECT_EQ(ConsoleRowText(1), std::string(80, 'B'));
    EXPECT_EQ(ConsoleRowText(22), std::string(80, 'W'));
    EXPECT_EQ(ConsoleRowText(23), std::string(79, 'X') + "!");
    EXPECT_EQ(ConsoleRowText(24), std::string(80, ' '));
    EXPECT_EQ(Cell(24, 1).bg, 4);  // the new row is blank in the current colours
    EXPECT_EQ(ConsoleRowText(25), std::string(80, 'Y'));
}

TEST_F(ConsoleTest, LineFeedScrollsOnlyFromRow24AndNeverOnRow25) {
    FillRowsWithLetters();
    ConsoleGotoXY(5, 23);
    // From row 23 only the cursor moves, and it keeps column 5.
    ConsoleLineFeed();
    ExpectCursor(5, 24);
    EXPECT_EQ(ConsoleRowText(1), std::string(80, 'A'));
    ConsoleLineFeed();
    ExpectCursor(5, 24);
    EXPECT_EQ(ConsoleRowText(1), std::string(80, 'B'));
    ConsoleGotoXY(5, 25);
    // On row 25 the carriage return still takes effect, while the line feed does nothing.
    ConsoleNewLine();
    ExpectCursor(1, 25);
    EXPECT_EQ(ConsoleRowText(1), std::string(80, 'B'));
    EXPECT_EQ(ConsoleRowText(25), std::string(80, 'Y'));
}

TEST_F(ConsoleTest, WritingOnRow25StopsAtColumn80WithoutScrolling) {
    FillRowsWithLetters();
    ConsoleGotoXY(79, 25);
    // 1 goes to column 79 and 2 to column 80, where the cursor stays, so 3 replaces 2.
    ConsoleWriteText("123");
    ExpectCursor(80, 25);
    EXPECT_EQ(ConsoleRowText(25), std::string(78, 'Y') + "13");
    EXPECT_EQ(ConsoleRowText(1), std::string(80, 'A'));
}

TEST_F(ConsoleTest, DirectWritesNeitherMoveTheCursorNorScroll) {
    FillRowsWithLetters();
    ConsoleSetColours(7, 0);
    ConsoleGotoXY(10, 5);
    ConsoleWriteDirect(25, 76, "abcdefg", 31, 11);  // cut after column 80, colours masked
    // Written through the cursor, a full row 24 would scroll; row 1 still holding A shows that
    // this did not.
    ConsoleWriteDirect(24, 1, std::string(80, '-'), 1, 3);
    ExpectCursor(10, 5);
    EXPECT_EQ(ConsoleRowText(25), std::string(75, 'Y') + "abcde");
    EXPECT_EQ(ConsoleRowText(24), std::string(80, '-'));
    EXPECT_EQ(ConsoleRowText(1), std::string(80, 'A'));
    // 31 & 15 is 15 and 11 & 7 is 3.
    EXPECT_EQ(Cell(25, 80).fg, 15);
    EXPECT_EQ(Cell(25, 80).bg, 3);
    EXPECT_EQ(console.fg, 7);  // the colours of the next write stay
}

TEST_F(ConsoleTest, ClearBlanksEveryRowInTheCurrentColoursAndHomes) {
    FillRowsWithLetters();
    ConsoleSetColours(7, 1);
    ConsoleGotoXY(40, 12);
    ConsoleClear();
    ExpectCursor(1, 1);
    for (int row = 1; row <= CONSOLE_ROWS; ++row)
        EXPECT_EQ(ConsoleRowText(row), std::string(80, ' '));
    // Row 25 is cleared too, although scrolling leaves it alone.
    EXPECT_EQ(Cell(25, 80).bg, 1);
}

TEST_F(ConsoleTest, ControlCharactersInText) {
    ConsoleGotoXY(1, 2);
    // The first backspace stays in column 1. After ab, the next one lets c replace b, and the
    // carriage return lets d replace a, giving dc. The line feed keeps column 2, so x lands there
    // on row 3.
    ConsoleWriteText("\bab\bc\rd\nx");
    EXPECT_EQ(ConsoleRowText(2), Padded("dc"));
    EXPECT_EQ(ConsoleRowText(3), Padded(" x"));
    ExpectCursor(3, 3);
    ConsoleWriteText(std::string("\x01\x1b\xdb", 3));  // other bytes, control ones too, are glyphs
    EXPECT_EQ(ConsoleRowText(3), Padded(std::string(" x\x01\x1b\xdb")));
}

TEST_F(ConsoleTest, GotoXYClampsToTheScreen) {
    ConsoleGotoXY(0, 0);
    ExpectCursor(1, 1);
    ConsoleGotoXY(200, 30);
    ExpectCursor(80, 25);
    // Each coordinate is clamped by itself: the column becomes 1 and row 25 is kept.
    ConsoleGotoXY(-5, 25);
    ExpectCursor(1, 25);
}

TEST_F(ConsoleTest, EveryChangeBumpsTheVersion) {
    unsigned long long seen = console.version;
    auto expectBumped = [&seen](const char* what) {
        // Greater, not exactly one more, since a call may count several changes: ConsoleNewLine
        // raises the version twice. Each check then becomes the baseline for the next.
        EXPECT_GT(console.version, seen) << what;
        seen = console.version;
    };
    ConsolePutGlyph('a');
    expectBumped("glyph");
    ConsoleSetColours(3, 4);
    expectBumped("colours");
    ConsoleGotoXY(5, 5);
    expectBumped("goto");
    ConsoleBackspace();
    expectBumped("backspace");
    ConsoleNewLine();
    expectBumped("new line");
    ConsoleWriteDirect(25, 1, "x", 1, 1);
    expectBumped("direct");
    ConsoleClear();
    expectBumped("clear");
    // A version restarted from 0 would fail the next check.
    ConsoleReset();
    expectBumped("reset");
    EXPECT_EQ(console.fg, 7);
    EXPECT_EQ(console.bg, 0);
    ExpectCursor(1, 1);
}

}  // namespace
