// The status line on row 25 of the sysop's console, read back from the console's terminal: the game
// name without its colour codes and asterisks, the caller's name cut to 22 columns, the clock. The
// clock runs at a tenth of its speed, so the time read at start stays on the line for a while.
#include <ostream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

struct StatusCase {
    const char* name;
    LineMode mode;
    std::string gameName;     // in the name list and the record
    std::string callerName;   // in the modem file
    std::string timeLeft;     // the time file
    std::string shownName;    // columns 6-21
    std::string shownCaller;  // columns 24-45
    std::string clock;        // columns 55-63
};

void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

class StatusLine : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusLine, PiecesReadBackFromTheConsole) {
    const StatusCase& c = GetParam();
    Board board = DefaultBoard();
    UseLineMode(board, c.mode);
    board.players[0].name = c.gameName;
    board.nameList[0] = c.callerName + "~" + c.gameName;
    board.modem.callerName = c.callerName;
    board.timeLeft = c.timeLeft;
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"}, c.mode);
    UseFakeTime(options, "+0 x0.1");
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    ASSERT_TRUE(WaitForText(run, CONSOLE, "^T = Chat"));
    EXPECT_EQ(TextAt(run.console, 25, 6, 16), c.shownName);
    EXPECT_EQ(TextAt(run.console, 25, 24, 22), c.shownCaller);
    EXPECT_EQ(TextAt(run.console, 25, 55, 9), c.clock);
    for (int column : {6, 21, 24, 45, 55, 63}) {
        EXPECT_EQ(CellAt(run.console, 25, column).fg, 1) << "column " << column;
        EXPECT_EQ(CellAt(run.console, 25, column).bg, 3) << "column " << column;
    }
    EXPECT_EQ(CellAt(run.console, 25, 80).fg, 15);
    if (c.mode == DEVICE_MODE) {
        ASSERT_TRUE(WaitForPause(run, CALLER));
        EXPECT_FALSE(ScreenHolds(run.caller, "Mins:")) << "the status line is the sysop's only";
        EXPECT_FALSE(ScreenHolds(run.caller, "^T = Chat"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusLine,
                         ::testing::Values(StatusCase{"ColouredNameLongCallerSevenSeconds", LOCAL_MODE,
                                                      "`%Star`4Man", "Johnathan Quincy Caller",
                                                      " 0 \r\n 7 \r\n", "StarMan         ",
                                                      "Johnathan Quincy Calle", "0:07     "},
                                           StatusCase{"AsteriskShortCallerTwoHours", DEVICE_MODE, "Star*Man",
                                                      "Al", " 120 \r\n 0 \r\n", "StarMan         ",
                                                      "Al" + std::string(20, ' '), "120:00   "}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
