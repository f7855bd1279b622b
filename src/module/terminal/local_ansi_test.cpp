/*
 * Feeds texts to the local ANSI writer and checks what lands on the console model: glyphs, cell
 * colours and cursor. The writer keeps its colour memory in the shared terminal state from one
 * call to the next, but an unfinished sequence lasts only for its own call, and both are tested.
 * The fixture resets that state before each test, and the table tests do so again for each case.
 */
#include "module/terminal/local_ansi.h"

#include <gtest/gtest.h>

#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/terminal/test_line.h"
#include "platform/console.h"
#include "platform/wait.h"

namespace {

const std::string ESC = "\x1b";

class LocalAnsiTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTerminalForTest(); }
};

// Rows count from 1 here, while console.cells counts rows and columns from 0.
std::string RowStart(int row, size_t length) {
    return ConsoleRowText(row).substr(0, length);
}

TEST_F(LocalAnsiTest, LineEndsAndBackspace) {
    // After "cdef" two backspaces lead to column 3, where X replaces the "e". Of the next five,
    // three reach column 1 and the rest do nothing, so Y replaces the "c" and the cursor ends in
    // column 2.
    LocalAnsiWrite("ab\r\ncd\nef\b\bX\b\b\b\b\bY");
    EXPECT_EQ(RowStart(1, 2), "ab");
    EXPECT_EQ(RowStart(2, 4), "YdXf");  // LF alone changes nothing; backspace stops in column 1
    EXPECT_EQ(console.row, 2);
    EXPECT_EQ(console.column, 2);
}

TEST_F(LocalAnsiTest, ColourSequences) {
    struct Case {
        std::string before;  // sequences already seen
        std::string sequence;
        int fg, bg;  // console colours afterwards
    };
    // Parameters are sorted by value, not by place: in "44;1;31" 44 is the background, 1 the
    // intensity and 31 the foreground, which gives 4 + 8 = 12 on 1.
    const Case cases[] = {
        {"", ESC + "[1;37;40m", 15, 0},
        {"", ESC + "[0;34;47m", 1, 7},
        {ESC + "[0;37;44m", ESC + "[1;30m", 8, 1},       // foreground only
        {ESC + "[1;33;40m", ESC + "[0m", 6, 0},          // the last colours at intensity 0
        {ESC + "[1;33;41m", ESC + "[m", 6, 4},           // no digits: intensity 0
        {ESC + "[0;32;40m", ESC + "[45m", 2, 5},         // background only
        {ESC + "[0;32;40m", ESC + "[44;1;31m", 12, 1},   // any order
        {ESC + "[1;35;40m", ESC + "[0;36;40;1m", 3, 0},  // a fourth parameter is ignored
        {"", ESC + "[38;40m", 0, 0},                     // no such colour: black
        {ESC + "[0;37;40m", ESC + "[5;7m", 7, 0},        // nothing it knows: no change
    };
    for (const Case& c : cases) {
        // Without this the remembered colours of one case would complete the sequence of the next.
        ResetTerminalForTest();
        LocalAnsiWrite(c.before + c.sequence + "x");
        EXPECT_EQ(console.cells[0][0].fg, c.fg) << c.sequence.substr(1);
        EXPECT_EQ(console.cells[0][0].bg, c.bg) << c.sequence.substr(1);
    }
}

TEST_F(LocalAnsiTest, RemembersTheLastColourSequence) {
    LocalAnsiWrite(ESC + "[1;33;41m");
    // The lastSgr fields keep the ANSI numbers, with -1 for absent, while localFg and localBg hold
    // PC colours: 33 at intensity 1 is 6 + 8 = 14.
    EXPECT_EQ(terminal.lastSgrAttribute, 1);
    EXPECT_EQ(terminal.lastSgrForeground, 33);
    EXPECT_EQ(terminal.lastSgrBackground, 41);
    EXPECT_EQ(terminal.localFg, 14);
    EXPECT_EQ(terminal.localBg, 4);

    LocalAnsiWrite(ESC + "[40m");  // background only: the foreground is forgotten
    EXPECT_EQ(terminal.lastSgrAttribute, 1);
    EXPECT_EQ(terminal.lastSgrForeground, -1);
    EXPECT_EQ(terminal.lastSgrBackground, 40);
    EXPECT_EQ(terminal.localFg, 14);
    EXPECT_EQ(terminal.localBg, 0);

    // Sets the console colours past the writer's memory. The remembered foreground is -1, so 9
    // stays, while the remembered background 40 replaces 3 with 0.
    ConsoleSetColours(9, 3);
    LocalAnsiWrite(ESC + "[1m");  // takes the remembered background only
    EXPECT_EQ(console.fg, 9);
    EXPECT_EQ(console.bg, 0);
}

TEST_F(LocalAnsiTest, ColourSequencesBeforeAnyOtherHaveNoIntensity) {
    LocalAnsiWrite(ESC + "[32;40mx");  // no intensity yet: the foreground counts as black
    EXPECT_EQ(console.cells[0][0].fg, 0);
    // An intensity of -1 is neither 0 nor 1, so the colour lookup gives 0. The sequence names no
    // intensity and therefore stores the -1 back.
    EXPECT_EQ(terminal.lastSgrAttribute, -1);
}

TEST_F(LocalAnsiTest, CursorPositions) {
    struct Case {
        std::string sequence;
        int row, column;
    };
    // Values outside the screen are clamped to rows 1-24 and columns 1-80, so "0;0" gives the top
    // left corner. A missing row reads as 0 and becomes 1; a missing column is 1.
    const Case cases[] = {
        {ESC + "[14;75H", 14, 75}, {ESC + "[4;3H", 4, 3},     {ESC + "[22;1H", 22, 1},
        {ESC + "[24;80f", 24, 80}, {ESC + "[9;9h", 9, 9},     {ESC + "[7;2F", 7, 2},
        {ESC + "[25;80H", 24, 80}, {ESC + "[0;0H", 1, 1},     {ESC + "[12H", 12, 1},
        {ESC + "[H", 1, 1},        {ESC + "[30;99H", 24, 80},
    };
    for (const Case& c : cases) {
        ResetTerminalForTest();
        // No case ends at column 40 of row 10, so a sequence that was ignored would show.
        ConsoleGotoXY(40, 10);
        LocalAnsiWrite(c.sequence);
        EXPECT_EQ(console.row, c.row) << c.sequence.substr(1);
        EXPECT_EQ(console.column, c.column) << c.sequence.substr(1);
    }
}

TEST_F(LocalAnsiTest, CursorMoves) {
    struct Case {
        int column, row;
        std::string sequence;
        int toColumn, toRow;
    };
    // Moves are clamped like positions: from column 3, five to the left is -2 and becomes 1; from
    // column 78, nine to the right is 87 and becomes 80.
    const Case cases[] = {
        {10, 10, ESC + "[3A", 10, 7}, {10, 10, ESC + "[3B", 10, 13}, {10, 10, ESC + "[3C", 13, 10},
        {10, 10, ESC + "[3D", 7, 10}, {2, 10, ESC + "[1D", 2, 10},  // "D" needs column 3 or further
        {3, 10, ESC + "[5D", 1, 10},  {10, 2, ESC + "[5A", 10, 1},   {10, 23, ESC + "[5B", 10, 24},
        {78, 5, ESC + "[9C", 80, 5},  {10, 10, ESC + "[a", 10, 10},  // lower case: ignored
    };
    for (const Case& c : cases) {
        ResetTerminalForTest();
        ConsoleGotoXY(c.column, c.row);
        LocalAnsiWrite(c.sequence);
        EXPECT_EQ(console.column, c.toColumn) << c.sequence.substr(1);
        EXPECT_EQ(console.row, c.toRow) << c.sequence.substr(1);
    }
}

TEST_F(LocalAnsiTest, ClearAndIgnoredSequences) {
    // Clearing also brings the cursor home from row 5, column 5.
    LocalAnsiWrite("junk" + ESC + "[5;5H" + ESC + "[2J");
    EXPECT_EQ(RowStart(1, 4), "    ");
    EXPECT_EQ(console.row, 1);
    EXPECT_EQ(console.column, 1);
    // The first letter ends a sequence, known or not. In the last one that is the "l", so the "b"
    // after it is printed as text.
    LocalAnsiWrite("a" + ESC + "[K" + ESC + "[2j" + ESC + "[?25lb");  // ignored, nothing printed
    EXPECT_EQ(RowStart(1, 3), "ab ");
}

TEST_F(LocalAnsiTest, AnUnfinishedSequenceIsDropped) {
    LocalAnsiWrite("a" + ESC + "[1;3");
    LocalAnsiWrite("7mb");  // not continued: plain text
    EXPECT_EQ(RowStart(1, 4), "a7mb");
    // The colour is still 7 because the broken sequence never reached its "m".
    EXPECT_EQ(console.cells[0][3].fg, 7);
    LocalAnsiWrite(ESC + "[1;" + ESC + "[0;31mc");  // a new ESC starts over
    EXPECT_EQ(console.cells[0][4].glyph, 'c');
    EXPECT_EQ(console.cells[0][4].fg, 4);
}

TEST_F(LocalAnsiTest, BackspaceAndLineFeedInsideASequence) {
    ConsoleGotoXY(5, 1);
    // Backspace and line feed are handled before the escape state is looked at. The cursor goes
    // from column 5 to 4, the line feed is skipped, and "1;31" remains, giving colour 12.
    LocalAnsiWrite(ESC + "[1;\b\n31mx");
    EXPECT_EQ(console.cells[0][3].glyph, 'x');  // backspace moved, the sequence went on
    EXPECT_EQ(console.cells[0][3].fg, 12);
}

TEST_F(LocalAnsiTest, CP437GlyphsAreWritten) {
    // Bytes from 128 up and DEL are glyphs, not control characters.
    LocalAnsiWrite("\xdb\xb0\x7f");
    EXPECT_EQ(RowStart(1, 3), "\xdb\xb0\x7f");
}

TEST_F(LocalAnsiTest, TextScrollsRowsOneToTwentyFourOnly) {
    ConsoleWriteDirect(25, 1, "status", 1, 3);
    LocalAnsiWrite("first\r\n");
    LocalAnsiWrite(ESC + "[24;1Hlast\r\n");  // CR on row 24 scrolls
    EXPECT_EQ(RowStart(23, 4), "last");
    EXPECT_EQ(RowStart(24, 4), "    ");
    EXPECT_EQ(console.row, 24);
    // Going on past the "Z" scrolls once more: "last" moves from row 23 to 22 and the "Z" from row
    // 24 to 23, while "next" starts row 24.
    LocalAnsiWrite(ESC + "[24;80HZnext");  // past column 80 of row 24
    EXPECT_EQ(RowStart(22, 4), "last");
    EXPECT_EQ(ConsoleRowText(23)[79], 'Z');
    EXPECT_EQ(RowStart(24, 4), "next");
    EXPECT_EQ(RowStart(25, 6), "status");
    EXPECT_EQ(console.cells[24][0].bg, 3);
}

TEST_F(LocalAnsiTest, NoPositionReachesRowTwentyFive) {
    // The row is filled in full, so a stray write in any column would show.
    ConsoleWriteDirect(25, 1, std::string(80, '='), 1, 3);
    // Row 25 becomes 24 in both positions, and nine down from row 24 stays there.
    LocalAnsiWrite(ESC + "[25;1Hx" + ESC + "[25;80Hy" + ESC + "[24;1H" + ESC + "[9Bz");
    EXPECT_EQ(ConsoleRowText(25), std::string(80, '='));
    EXPECT_EQ(ConsoleRowText(24)[0], 'z');
}

TEST_F(LocalAnsiTest, ALostCarrierStopsTheDrawing) {
    TestLine line;
    terminal.portNumber = 1;
    line.HangUp();
    EXPECT_EQ(SerialCarrierLost(), 1);  // the check at the start of Show sets the flag the writer reads
    EXPECT_THROW(LocalAnsiWrite("never"), VisitEnd);
    // The carrier flag is checked before each character is drawn, so not even the first one
    // appears.
    EXPECT_EQ(RowStart(1, 5), "     ");
}

}  // namespace
