// The idle time-out through the real program under a sped-up clock: 120 seconds without a key end
// the visit silently, with the record saved and no time file written; during a chat as well.
#include <ostream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

constexpr int INSIDE_MARK_AT = 37 + 12;  // flags character 13 in the record: "+" while inside
const char* TIME_FILE = "7,30\r\n";      // a form the module never writes

struct IdleCase {
    const char* name;
    LineMode mode;
    bool inChat;  // the sysop has broken in before the caller falls silent
};

void PrintTo(const IdleCase& c, std::ostream* out) {
    *out << c.name;
}

class IdleTimeOut : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleTimeOut, EndsTheVisitSilently) {
    const IdleCase& c = GetParam();
    Board board = DefaultBoard();
    board.timeLeft = TIME_FILE;
    UseLineMode(board, c.mode);
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"}, c.mode);
    UseFakeTime(options, "+0 x40");  // 120 seconds pass in about three
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run, CALLER, 10));
    TypeKeys(run, CALLER, "x");
    ASSERT_TRUE(WaitForBytes(run, CALLER, PROMPT_END));
    if (c.inChat) {
        TypeKeys(run, CONSOLE, "\x14");
        // The break-in text, then the sysop's colour for the Ctrl-T itself.
        ASSERT_TRUE(WaitForBytes(run, CALLER, "with you!\r\n\r\n\x1b[1;31;40m"));
    }
    EXPECT_EQ(RecordField(ReadPlayerRecords(dir, board).at(0), INSIDE_MARK_AT, 1), "+");
    const size_t shown = CallerBytes(run).size();

    PumpFor(run, 1);  // 40 seconds: still waiting
    ASSERT_TRUE(Running(run));
    ExitResult end = WaitForExit(run, 15);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(CallerBytes(run).size(), shown)
        << "nothing is shown: " << Printable(CallerBytes(run).substr(shown));
    EXPECT_EQ(RecordField(ReadPlayerRecords(dir, board).at(0), INSIDE_MARK_AT, 1), " ");
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), TIME_FILE);
}

// A wait that passes midnight gives a difference far above the ceiling: it is not an idle caller.
TEST(IdleTimeOut, AWaitAcrossMidnightIsNotEnded) {
    Board board = DefaultBoard();
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"});
    UseFakeTime(options, "@2026-12-09 23:59:20 x40");
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run, CALLER, 10));
    PumpFor(run, 4);  // 160 seconds without a key, midnight 40 seconds in
    EXPECT_TRUE(Running(run));
    HangUp(run);
    EXPECT_TRUE(WaitForExit(run).exited);
}

INSTANTIATE_TEST_SUITE_P(Waits, IdleTimeOut,
                         ::testing::Values(IdleCase{"AtThePrompt", DRIVER_MODE, false},
                                           IdleCase{"DuringAChat", DEVICE_MODE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
