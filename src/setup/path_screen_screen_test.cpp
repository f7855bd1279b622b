// The path screen drawn into the console model, answered with queued keys.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "setup/path_screen.h"
#include "setup/setup_state.h"

namespace {

int Fg(int row, int column) {
    return console.cells[row - 1][column - 1].fg;
}
std::string Trimmed(int row) {
    std::string text = ConsoleRowText(row);
    // A blank row gives npos, which is answered with an empty string.
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// Each character becomes a key of its own, so a two-byte extended key has to be queued directly
// instead.
void Type(const std::string& keys) {
    for (char c : keys)
        KeyboardQueueForTest(std::string(1, c));
}

// The action is set last because SetupReset would put it back to SETUP_CANCELLED.
void Start(int action) {
    ConsoleReset();
    KeyboardResetForTest();
    SetupReset();
    setup.SetupAction = action;
}

TEST(AskPaths, InstallAsksBothPathsAndShowsThem) {
    Start(SETUP_INSTALL);
    // One path ends in a backslash and the other in a slash; both must be stored exactly as typed.
    Type("/bbs/maz\\\r/bbs/gsd/\rY");
    AskPaths();
    EXPECT_EQ(setup.mazoriaDir, "/bbs/maz\\");
    EXPECT_EQ(setup.denDir, "/bbs/gsd/");
    EXPECT_EQ(Trimmed(1), "          ---------------Installing Grave Shade's Den IGM ---------------");
    // Each pair is the column where a title segment starts and its colour. Ten spaces put the
    // first dash in column 11, and the 33 characters of the install title run from column 26 to
    // 58, so the next segment starts at 59.
    const int segments[][2] = {{11, 15}, {16, 7}, {21, 8}, {26, 9}, {59, 8}, {64, 7}, {69, 15}};
    for (auto [column, fg] : segments)
        EXPECT_EQ(Fg(1, column), fg) << column;
    EXPECT_EQ(Trimmed(4), "        Complete path to MASTER MAZORIA directory.");
    EXPECT_EQ(Trimmed(5), "        Use a trailing backslash on most systems.");
    EXPECT_EQ(Trimmed(6), "        Example is C:\\MAZORIA\\");
    EXPECT_EQ(Fg(4, 9), 14);
    EXPECT_EQ(Trimmed(7), "        ----> /bbs/maz\\");
    EXPECT_EQ(Fg(7, 9), 15);
    EXPECT_EQ(Fg(7, 15), 12);
    // The blank row that AskPath leaves after the first answer puts the second prompt on row 9.
    EXPECT_EQ(Trimmed(8), "");
    EXPECT_EQ(Trimmed(9), "        Complete path to MASTER GSD directory.");
    EXPECT_EQ(Trimmed(11), "        Example is C:\\GSD\\");
    EXPECT_EQ(Fg(9, 9), 10);
    EXPECT_EQ(Trimmed(12), "        ----> /bbs/gsd/");
    EXPECT_EQ(Trimmed(13) + Trimmed(14), "");
    EXPECT_EQ(Trimmed(15), "      Mazoria Directory: /bbs/maz\\");
    EXPECT_EQ(Fg(15, 7), 12);
    // The label takes 25 columns with its indent, so the path starts in column 26.
    EXPECT_EQ(Fg(15, 26), 14);
    EXPECT_EQ(Trimmed(16), "     Grave Shade's Den: /bbs/gsd/");
    EXPECT_EQ(Fg(16, 6), 12);
    EXPECT_EQ(Fg(16, 25), 14);
    EXPECT_EQ(Trimmed(17), "");
    EXPECT_EQ(Trimmed(18), "      Are these paths correct? (Y/N) <ESC> to cancel:");
    EXPECT_EQ(Fg(18, 7), 3);
    EXPECT_EQ(Fg(18, 32), 11);
    EXPECT_EQ(Fg(18, 38), 3);
    EXPECT_EQ(console.row, 18);  // the key is not echoed
    // The last part of the question starts in column 38 and is 17 characters long, which leaves
    // the cursor in column 55.
    EXPECT_EQ(console.column, 55);
}

// With one prompt on rows 4 to 7 and two blank rows after it, the summary moves up to row 10. The
// second path must stay empty.
TEST(AskPaths, UninstallAsksOnePath) {
    Start(SETUP_UNINSTALL);
    Type("maz/\ry");
    AskPaths();
    EXPECT_EQ(setup.mazoriaDir, "maz/");
    EXPECT_EQ(setup.denDir, "");
    EXPECT_EQ(Trimmed(1), "          ---------------Un-Installing Grave Shade's Den ---------------");
    EXPECT_EQ(Fg(1, 26), 10);
    EXPECT_EQ(Trimmed(7), "        ----> maz/");
    EXPECT_EQ(Trimmed(8) + Trimmed(9), "");
    EXPECT_EQ(Trimmed(10), "      Mazoria Directory: maz/");
    EXPECT_EQ(Trimmed(11), "");
    EXPECT_EQ(Trimmed(12), "      Is this path correct? (Y/N) <ESC> to cancel:");
}

// The first round ends with N, and the second types three and four. Only the second round's values
// may remain, on the screen as well as in the state.
TEST(AskPaths, NAsksAgainAndOtherKeysAreIgnored) {
    Start(SETUP_INSTALL);
    // Esc and backspace while typing edit the line; x, an extended Y and Enter at the question do nothing.
    Type("one\x1b\r");
    Type("twoo\b\rx");
    KeyboardQueueForTest(std::string("\0Y", 2));
    // Enter is still a key to ignore at the question; the N after it starts the second round.
    Type("\rN");
    Type("three\rfour\rY");
    AskPaths();
    EXPECT_EQ(setup.mazoriaDir, "three");
    EXPECT_EQ(setup.denDir, "four");
    EXPECT_EQ(Trimmed(1), "          ---------------Installing Grave Shade's Den IGM ---------------");
    EXPECT_EQ(Trimmed(15), "      Mazoria Directory: three");
}

// Of the 300 characters typed, the 45 beyond SETUP_LINE_LENGTH are dropped, and the Enter after
// them still ends the line.
TEST(AskPaths, TakesPathsUpTo255Characters) {
    Start(SETUP_UNINSTALL);
    Type(std::string(300, 'x') + "\rY");
    AskPaths();
    EXPECT_EQ(setup.mazoriaDir, std::string(255, 'x'));
}

// The path is finished with Enter first, because Esc during the entry only edits the line.
TEST(AskPaths, EscAtTheQuestionEndsTheProgram) {
    Start(SETUP_UNINSTALL);
    Type("maz/\r\x1b");
    EXPECT_THROW(AskPaths(), SetupEnded);
    // EndSetup clears the console before it throws, so the title is already gone when the
    // exception arrives.
    EXPECT_EQ(Trimmed(1), "");  // the screen is cleared
}

}  // namespace
