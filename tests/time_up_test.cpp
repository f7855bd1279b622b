// The clock: with one minute left, the first tick ends the visit with the time-up texts and leaves
// 0 minutes 59 seconds; with two minutes, play goes on.
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

TEST(TimeUp, OneMinuteLeftEndsAtTheFirstTick) {
    auto [board, dir, run] = StartDefaultVisit(DRIVER_MODE, [&](Board& board) {
        board.timeLeft = " 1 \r\n 0 \r\n";
        board.messages[143] = "`@Your time is up!";
    });
    ExitResult end = WaitForExit(run, 5);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    // "`%", two line ends, message 143, a line end, and the leave's own line end.
    EXPECT_TRUE(
        WaitForBytes(run, CALLER, "\x1b[1;37;40m\r\n\r\n\x1b[1;31;40mYour time is up!\r\n\r\n\r\n", 0));
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), " 0 \r\n 59 \r\n");
    EXPECT_EQ(RecordField(ReadPlayerRecords(dir, board).at(0), 37 + 12, 1), " ");
}

// On the console the clock field shows the new time before the visit ends.
TEST(TimeUp, TwoMinutesLeftPlayGoesOn) {
    auto [board, dir, run] =
        StartDefaultVisit(LOCAL_MODE, [&](Board& board) { board.timeLeft = " 2 \r\n 0 \r\n"; });
    ASSERT_TRUE(WaitForPause(run, CONSOLE));
    ASSERT_TRUE(WaitUntil(
        run, [&] { return TextAt(run.console, 25, 55, 9) == "1:59     "; }, 3))
        << DescribeScreen(run.console);
    EXPECT_TRUE(Running(run));
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), " 2 \r\n 0 \r\n");
}

}  // namespace
