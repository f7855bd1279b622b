// The command line: the note for a missing node number, and which node's files a run reads.
#include <gtest/gtest.h>

#include <ostream>

#include "support/board.h"
#include "support/harness.h"
#include "support/screen.h"

namespace {

const char* const NOTE[4] = {
    "Note: You must now pass a node number to Mazoria, in the",
    "      form Nx.  such as MAZORIA N0 (for a single-node bbs) or",
    "      MAZORIA N1, MAZORIA N2, MAZORIA N3, MAZORIA N18 and",
    "      so on.  Read the .docs for info on setting this up.",
};

// Without an "N" the note is all there is, and no file of the board is touched. The note comes
// before the console's terminal is known, so it reaches standard error; a console that shows it
// shows it in bright white.
TEST(CommandLine, WithoutNodeNumberShowsTheNoteAndTouchesNothing) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"X1"}, {"  ", "0"}}) {
        SCOPED_TRACE(arguments.empty() ? "no arguments" : arguments[0]);
        Board board = DefaultBoard();
        UseLineMode(board, LOCAL_MODE);
        BoardDir dir = MakeBoard(board);
        auto before = SnapshotOfBoard(dir);
        Session run = StartGravden(dir, Options(arguments, LOCAL_MODE));
        ExitResult end = WaitForExit(run);
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.status, 0);
        std::string expected;
        for (const char* line : NOTE)
            expected += std::string(line) + "\n";
        EXPECT_EQ(run.stderrText.substr(0, expected.size()), expected);
        for (int i = 0; i < 4; ++i) {
            if (!ScreenHolds(run.console, NOTE[i])) continue;
            EXPECT_EQ(RowText(run.console, i + 1), NOTE[i]);
            EXPECT_EQ(CellAt(run.console, i + 1, 1).fg, 15);
        }
        EXPECT_EQ(SnapshotOfBoard(dir), before);
    }
}

// Started by hand on a terminal, the note stands there as the module draws it: on a cleared screen,
// in bright white, the four lines and two empty ones below.
TEST(CommandLine, OnATerminalTheNoteStandsOnAClearedScreen) {
    Board board = DefaultBoard();
    UseLineMode(board, LOCAL_MODE);
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({}, LOCAL_MODE);
    options.standardErrorOnConsole = true;
    Session run = StartGravden(dir, options);
    ScreenFeed(run.console, "what the terminal showed before\r\n");  // fed before anything of the run
    ExitResult end = WaitForExit(run);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(RowText(run.console, i + 1), NOTE[i]) << DescribeScreen(run.console);
        for (int column = 1; column <= static_cast<int>(std::string(NOTE[i]).size()); ++column)
            EXPECT_EQ(CellAt(run.console, i + 1, column).fg, 15) << "row " << i + 1 << " column " << column;
    }
    EXPECT_FALSE(ScreenHolds(run.console, "what the terminal showed before"));
    EXPECT_EQ(CursorOf(run.console).row, 7);
    EXPECT_EQ(CursorOf(run.console).column, 1);
}

// A node number of three digits or more would be read as another node (N100 as node 10, whose
// files another caller may be using): it is refused, naming the argument, and nothing is touched.
TEST(CommandLine, ANodeNumberOfThreeDigitsIsRefused) {
    for (const char* argument : {"N100", "n123", "N-10"}) {
        SCOPED_TRACE(argument);
        Board board = DefaultBoard();
        board.node = 10;
        UseLineMode(board, LOCAL_MODE);
        BoardDir dir = MakeBoard(board);
        auto before = SnapshotOfBoard(dir);
        Session run = StartGravden(dir, Options({"X", argument}, LOCAL_MODE));
        ExitResult end = WaitForExit(run);
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(run.stderrText, std::string("The node number in \"") + argument +
                                      "\" has more than two digits: the nodes are 0 to 99.\n");
        EXPECT_EQ(SnapshotOfBoard(dir), before);
    }
}

struct NodeCase {
    const char* argument;
    int node;
};

void PrintTo(const NodeCase& c, std::ostream* out) {
    *out << c.argument << " -> node " << c.node;
}

class NodeNumber : public ::testing::TestWithParam<NodeCase> {};

// Only the files of the expected node exist, so a run that starts (the caller's screen is cleared
// once the status line is on) has read that node's MAZORIA, MODEM and TimeLeft files.
TEST_P(NodeNumber, ReadsThatNodesFiles) {
    Board board = DefaultBoard();
    board.node = GetParam().node;
    BoardDir dir = MakeBoard(board);
    Session run = StartGravden(dir, Options({GetParam().argument}));
    EXPECT_TRUE(WaitForBytes(run, CALLER, "\x1b[2J"));
    EXPECT_EQ(run.stderrText.find("Fatal"), std::string::npos) << run.stderrText;
    HangUp(run);
    ExitResult end = WaitForExit(run);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, NodeNumber,
                         ::testing::Values(NodeCase{"N0", 0}, NodeCase{"n3", 3}, NodeCase{"N18", 18},
                                           NodeCase{"N", 0}, NodeCase{"N5X", 5}, NodeCase{"NODE3", 0},
                                           NodeCase{"n12", 12}),
                         [](const auto& info) {
                             std::string name = info.param.argument;
                             return "Arg_" + name + "_Node" + std::to_string(info.param.node);
                         });

}  // namespace
