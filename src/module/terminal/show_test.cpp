/*
 * Pins down what Show and its companions send to the caller and draw on the local screen. Each
 * fixture test starts from a reset terminal. Tests of the caller's side attach a TestLine, a
 * socket pair whose far end yields the exact bytes sent; the others look at the console model, at
 * terminal.colourSequence or at a returned string. The port number stays 0 unless a test sets it,
 * so PortInUse is false even with a line attached.
 */
#include "module/terminal/show.h"

#include <gtest/gtest.h>

#include "module/common/visit_end.h"
#include "module/terminal/test_line.h"
#include "platform/console.h"

namespace {

const std::string ESC = "\x1b";

// Spells out the expected sequence by hand instead of calling ColourSequenceFor, so a mistake
// there cannot hide in both sides of a comparison.
std::string Sgr(const char* parameters) {
    return ESC + "[" + parameters + "m";
}

class ShowTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTerminalForTest(); }
    void TearDown() override { SerialResetForTest(); }
};

TEST_F(ShowTest, EachColourCodeGivesItsSequence) {
    struct Case {
        char code;
        const char* parameters;
    };
    // Code 4 is PC colour 4, which maps to ANSI digit 1: "0;31;40". Code 9 is 9 - 8 = 1, digit 4,
    // with intensity 1: "1;34;40". The last four characters are not in the table and fall back to
    // colour 7.
    const Case cases[] = {{'1', "0;34;40"}, {'2', "0;32;40"}, {'3', "0;36;40"},   {'4', "0;31;40"},
                          {'5', "0;35;40"}, {'6', "0;33;40"}, {'7', "0;37;40"},   {'8', "1;30;40"},
                          {'9', "1;34;40"}, {'0', "1;32;40"}, {'!', "1;36;40"},   {'@', "1;31;40"},
                          {'#', "1;35;40"}, {'$', "1;33;40"}, {'%', "1;37;40"},   {'x', "0;37;40"},
                          {'`', "0;37;40"}, {' ', "0;37;40"}, {'\x1b', "0;37;40"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TranslateColourCodes(std::string("`") + c.code), Sgr(c.parameters)) << "code " << c.code;
    }
}

TEST_F(ShowTest, TranslatesTextsByTheRules) {
    struct Case {
        std::string text;
        std::string sent;
    };
    const Case cases[] = {
        {"`%YES", Sgr("1;37;40") + "YES"},
        {"`4[`@", Sgr("0;31;40") + "[" + Sgr("1;31;40")},  // the bracket is ordinary text
        {"`% Y`7o`8ur `%C`7o`8mmand? `7", Sgr("1;37;40") + " Y" + Sgr("0;37;40") + "o" + Sgr("1;30;40") +
                                              "ur " + Sgr("1;37;40") + "C" + Sgr("0;37;40") + "o" +
                                              Sgr("1;30;40") + "mmand? " + Sgr("0;37;40")},
        {"end`", "end"},                // a trailing back-quote is dropped
        {"`", ""},                      // a lone one shows nothing
        {"``x", Sgr("0;37;40") + "x"},  // two back-quotes are one colour 7 code
        {"```", Sgr("0;37;40")},        // the third is left at the end and dropped
        {"`0", Sgr("1;32;40")},         // colour 10, not black
        {"\xb0\xdb" + ESC + "[2J" + ESC + "[5;3H\r\n", "\xb0\xdb" + ESC + "[2J" + ESC + "[5;3H\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // A new line for each case, so Received returns that case's bytes alone.
        TestLine line;
        Show(c.text);
        EXPECT_EQ(line.Received(), c.sent) << "text " << c.text;
    }
}

TEST_F(ShowTest, CrLfGoesOutAsItIs) {
    TestLine line;
    Show(CrLf);
    EXPECT_EQ(line.Received(), "\r\n");
}

TEST_F(ShowTest, SetColourShowsAndKeepsItsSequence) {
    struct Case {
        int fg, bg;
        const char* parameters;
    };
    // For 15 on 4, the foreground is 15 - 8 = 7, digit 7 and bright, and background 4 maps to
    // digit 1: "1;37;41". Background 9 and foregrounds 16 and -1 are out of range and become black
    // without intensity.
    const Case cases[] = {{15, 4, "1;37;41"}, {12, 0, "1;31;40"}, {7, 9, "0;37;40"},
                          {0, 7, "0;30;47"},  {16, 0, "0;30;40"}, {-1, -1, "0;30;40"}};
    for (const Case& c : cases) {
        TestLine line;
        SetColour(c.fg, c.bg, 0);
        EXPECT_EQ(line.Received(), Sgr(c.parameters)) << c.fg << " on " << c.bg;
        EXPECT_EQ(terminal.colourSequence, Sgr(c.parameters));
    }
}

TEST_F(ShowTest, QuietSetColourOnlyBuilds) {
    TestLine line;
    SetColour(14, 1, 1);
    EXPECT_EQ(line.Received(), "");
    EXPECT_EQ(terminal.colourSequence, Sgr("1;33;44"));
}

TEST_F(ShowTest, ShowLeavesTheLastCodesSequence) {
    // Both codes are translated, but the last one decides what is kept: colour 3 maps to digit 6,
    // hence 36.
    Show("`@red `3cyan");
    EXPECT_EQ(terminal.colourSequence, Sgr("0;36;40"));
}

TEST_F(ShowTest, GotoXYStaysOnTheCallersScreen) {
    struct Case {
        int column, row;
        std::string sent;
    };
    // The sequence names the row before the column, so column 80, row 24 becomes "[24;80H". The
    // four empty results lie one step outside each edge.
    const Case cases[] = {
        {1, 1, ESC + "[1;1H"}, {80, 24, ESC + "[24;80H"}, {1, 25, ""}, {81, 1, ""}, {0, 5, ""}, {5, 0, ""}};
    for (const Case& c : cases) {
        TestLine line;
        GotoXY(c.column, c.row);
        EXPECT_EQ(line.Received(), c.sent) << c.column << "," << c.row;
    }
}

TEST_F(ShowTest, GotoXYMovesTheLocalCursor) {
    // No line is attached; the cursor moves because Show also passes the sequence to the local
    // ANSI interpreter.
    GotoXY(75, 14);
    EXPECT_EQ(console.row, 14);
    EXPECT_EQ(console.column, 75);
    GotoXY(1, 25);  // ignored
    EXPECT_EQ(console.row, 14);
}

TEST_F(ShowTest, TheLocalScreenShowsWhatTheCallerGets) {
    Show("`%YES`4!");
    EXPECT_EQ(ConsoleRowText(1).substr(0, 4), "YES!");
    EXPECT_EQ(console.cells[0][0].fg, 15);
    // Cells count from 0 and hold PC colours, so the "!" in column 4 is cell 3 with colour 4, not
    // ANSI digit 1.
    EXPECT_EQ(console.cells[0][3].fg, 4);
}

TEST_F(ShowTest, ALostCarrierEndsTheRunBeforeAnythingIsShown) {
    TestLine line;
    terminal.portNumber = 1;
    line.HangUp();
    EXPECT_THROW(Show("`%gone"), VisitEnd);
    // The carrier check comes before the local copy too, so the sysop's screen stays blank.
    EXPECT_EQ(ConsoleRowText(1).substr(0, 4), "    ");
}

}  // namespace
