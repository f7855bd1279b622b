/*
 * Checks the texts, colours and side effects of the sysop's status line. The two text helpers are
 * tested alone. The fixture tests set the caller's name and the clock in the global terminal and
 * visit, draw, and read row 25 back from the console model, glyphs through ConsoleRowText and
 * colours from the cells. Because the line is written straight into that model, they also check
 * that the text area, the cursor and the caller's bytes are not disturbed by it.
 */
#include "module/terminal/status_line.h"

#include <gtest/gtest.h>

#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/terminal/local_ansi.h"
#include "module/terminal/show.h"
#include "module/terminal/test_line.h"
#include "platform/console.h"
#include "platform/text_codec.h"

namespace {

const std::string GAME_NAME = "`%G`7r`8ave `%S`7h`8ade";

class StatusLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come first: it resets terminal and visit and would wipe the values set below.
        ResetTerminalForTest();
        visit.statusLineOn = true;
        terminal.CallerName = "John Caller";
        visit.minutesLeft = 12;
        visit.secondsLeft = 5;
    }
};

// The glyphs of row 25 from a column, and the colours of one cell.
std::string Row25(int column, int width) {
    // Columns count from 1 as on the screen, string offsets from 0.
    return ConsoleRowText(25).substr(column - 1, width);
}
const ConsoleCell& Cell25(int column) {
    return console.cells[24][column - 1];
}

TEST(StripColourCodes, RemovesCodesAndAsterisks) {
    struct Case {
        const char* text;
        const char* stripped;
    };
    // In "```abc" the loop tests the original text, so the third back-quote still counts although
    // the second has already claimed it, and it takes the "a" with it. Show reads the same start
    // differently: it pairs the first two and then takes "`a" as a code.
    const Case cases[] = {
        {"`%G`7r`8ave `%S`7h`8ade", "Grave Shade "},
        {"Star*Man", "StarMan "},
        {"plain", "plain "},
        {"end`", "end"},    // the appended blank goes with the last back-quote
        {"```abc", "bc "},  // each back-quote takes the character after it
        {"", " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripColourCodes(c.text), c.stripped) << c.text;
}

TEST(ClockText, MinutesColonTwoDigitSecondsInNineColumns) {
    EXPECT_EQ(ClockText(0, 7), "0:07     ");
    // Six characters padded to nine, so a shorter clock text overwrites all of a longer one.
    EXPECT_EQ(ClockText(120, 0), "120:00   ");
    EXPECT_EQ(ClockText(12, 5), "12:05    ");
    EXPECT_EQ(ClockText(3, 59), "3:59     ");
}

TEST_F(StatusLineTest, TheTenPiecesInTheirColours) {
    struct Piece {
        int column;
        std::string text;
        int fg;
    };
    // The pieces leave no gap: each column plus its width is the next column, from 1 + 5 = 6 to 67
    // + 10 = 77, and the last ends at column 80. Cp437 gives one byte per glyph, which is why the
    // size serves as the width below.
    const Piece pieces[] = {
        {1, Cp437("█▓▒░ "), 15}, {6, "Grave Shade     ", 1},
        {22, Cp437("│ "), 0},    {24, "John Caller           ", 1},
        {46, Cp437(" │ "), 0},   {49, "Mins: ", 1},
        {55, "12:05    ", 1},    {64, Cp437(" │ "), 0},
        {67, "^T = Chat ", 4},   {77, Cp437("░▒▓█"), 15},
    };
    TestLine line;
    // Leaves text and a colour behind, so the blank row 1 and the colours 7 on 0 checked below
    // must come from the draw.
    Show("`4some text on the screen");
    DrawStatusLine(GAME_NAME);
    for (const Piece& piece : pieces) {
        const int width = static_cast<int>(piece.text.size());
        EXPECT_EQ(Row25(piece.column, width), piece.text) << "column " << piece.column;
        for (int column = piece.column; column < piece.column + width; ++column) {
            EXPECT_EQ(Cell25(column).fg, piece.fg) << "column " << column;
            EXPECT_EQ(Cell25(column).bg, 3) << "column " << column;
        }
    }
    EXPECT_EQ(ConsoleRowText(1), std::string(80, ' '));   // cleared
    EXPECT_EQ(ConsoleRowText(24), std::string(80, ' '));  // nothing scrolled up
    EXPECT_EQ(console.row, 1);
    EXPECT_EQ(console.column, 1);
    EXPECT_EQ(console.fg, 7);
    EXPECT_EQ(console.bg, 0);
    // The caller gets the clear and the cursor home, and nothing of the line.
    const std::string received = line.Received();
    // The clear is four bytes and the cursor home six; the text shown earlier stands before these
    // ten.
    EXPECT_EQ(received.substr(received.size() - 10), "\x1b[2J\x1b[1;1H");
}

TEST_F(StatusLineTest, NamesAreFittedToTheirColumns) {
    struct Case {
        std::string name, callerName;
        std::string shownName, shownCaller;
    };
    // An empty caller name still fills its 22 columns with blanks, and names that are too long are
    // cut at 16 and 22.
    const Case cases[] = {
        {"Star*Man", "", "StarMan         ", std::string(22, ' ')},
        {"A Very Long Game Name", "Johnathan Q. Longname-Caller", "A Very Long Game",
         "Johnathan Q. Longname-"},
    };
    for (const Case& c : cases) {
        terminal.CallerName = c.callerName;
        DrawStatusLine(c.name);
        EXPECT_EQ(Row25(6, 16), c.shownName);
        EXPECT_EQ(Row25(24, 22), c.shownCaller);
        // The separator right after the caller's name shows that a long name did not run past
        // column 45.
        EXPECT_EQ(Row25(46, 3), Cp437(" │ "));
    }
}

TEST_F(StatusLineTest, BeforeItIsOnOnlyTheScreenIsCleared) {
    visit.statusLineOn = false;
    LocalAnsiWrite("old");
    ConsoleGotoXY(9, 9);
    DrawStatusLine(GAME_NAME);
    EXPECT_EQ(ConsoleRowText(25), std::string(80, ' '));
    EXPECT_EQ(ConsoleRowText(1), std::string(80, ' '));
    // With the line off, DrawStatusLine returns before its GotoXY, so the clear sequence itself
    // has to bring the cursor home from row 9.
    EXPECT_EQ(console.row, 1);
}

TEST_F(StatusLineTest, ALostCarrierEndsTheRunBeforeTheClear) {
    TestLine line;
    // DrawStatusLine asks for the carrier only when a port is in use, which needs a number above
    // 0.
    terminal.portNumber = 1;
    Show("kept");
    line.HangUp();
    EXPECT_THROW(DrawStatusLine(GAME_NAME), VisitEnd);
    EXPECT_EQ(ConsoleRowText(1).substr(0, 4), "kept");
}

TEST_F(StatusLineTest, TheClockRefreshChangesOnlyItsNineColumns) {
    DrawStatusLine(GAME_NAME);
    // Sets the writer's colours to 14 on 1 (33 is PC colour 6, plus 8 for bright; 44 is 1) and
    // leaves the cursor after five letters, in column 6.
    Show("\x1b[1;33;44mhello");
    const std::string before = ConsoleRowText(25);
    visit.minutesLeft = 0;
    visit.secondsLeft = 7;
    ConsoleSetColours(2, 2);  // whatever the tick finds, it puts back the writer's colours
    DrawClockField();
    const std::string after = ConsoleRowText(25);
    // Columns 55 to 63 are offsets 54 to 62, so the untouched rest of the row starts at offset 63.
    EXPECT_EQ(after.substr(54, 9), "0:07     ");
    EXPECT_EQ(after.substr(0, 54), before.substr(0, 54));
    EXPECT_EQ(after.substr(63), before.substr(63));
    EXPECT_EQ(Cell25(55).fg, 1);
    EXPECT_EQ(Cell25(55).bg, 3);
    EXPECT_EQ(console.row, 1);
    EXPECT_EQ(console.column, 6);
    EXPECT_EQ(console.fg, 14);
    EXPECT_EQ(console.bg, 1);
}

}  // namespace
