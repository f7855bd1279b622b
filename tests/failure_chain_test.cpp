// The failure chain always ends: a C library without its character converters makes every
// diagnosis fail, so each handler faults in turn; the program still ends at once with status 0, with
// the last resort's fixed line on standard error and the sysop's terminal given back. A termination
// signal ends a handler's pause within a second.
#include <signal.h>
#include <sys/stat.h>

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const char* LAST_RESORT_LINE =
    "gravden: Sysop: Fatal Error encountered! The error handlers failed; ending at once.\n";

// Every iconv_open fails, as in a C library without its converters.
RunOptions NoConverters(LineMode mode) {
    RunOptions options = Options({"N1"}, mode);
    UseFaults(options, "iconv_open:1+:EINVAL");
    return options;
}

struct ChainCase {
    const char* name;
    LineMode mode;
};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << c.name;
}

class WithoutConverters : public ::testing::TestWithParam<ChainCase> {};

TEST_P(WithoutConverters, TheLastResortEndsTheProgram) {
    const ChainCase& c = GetParam();
    Board board = DefaultBoard();
    UseLineMode(board, c.mode);
    BoardDir dir = MakeBoard(board);
    Session run = StartGravden(dir, NoConverters(c.mode));
    ExitResult end = WaitForExit(run, 10);
    ASSERT_TRUE(end.exited) << "still running or killed";
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(WaitForStderr(run, LAST_RESORT_LINE, 0)) << run.stderrText;
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), board.timeLeft);
    EXPECT_EQ(ReadFile(dir, DataFileName(board, "PLAYERS.DAT")), PlayersFileBytes(board.players));
}

INSTANTIATE_TEST_SUITE_P(Modes, WithoutConverters,
                         ::testing::Values(ChainCase{"Driver", DRIVER_MODE}, ChainCase{"Local", LOCAL_MODE}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing time file: the general handler's message lookup fails, the fatal handler shows its
// line and pauses three seconds; SIGTERM cuts that pause.
TEST(FailureChain, ATerminationSignalEndsTheFatalPause) {
    Board board = DefaultBoard();
    UseLineMode(board, LOCAL_MODE);
    BoardDir dir = MakeBoard(board);
    RemoveFile(dir, "TimeLeft.1");
    Session run = StartGravden(dir, Options({"N1"}, LOCAL_MODE));
    ASSERT_TRUE(WaitForText(run, CONSOLE, "Sysop: Fatal Error encountered!"));
    SendSignal(run, SIGTERM);
    ExitResult end = WaitForExit(run, 5);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    std::cout << "[ figure   ] ended " << end.seconds << " s after SIGTERM in the fatal pause\n";
    EXPECT_LT(end.seconds, 2.5) << "the three-second pause was not cut";
    EXPECT_EQ(run.stderrText.find(LAST_RESORT_LINE), std::string::npos) << "an orderly end";
}

// The item tables cannot be read and neither can the handlers' messages: the
// tables' handler faults and passes the fault on to the general handler, which faults in turn and
// passes it to the fatal one; none runs twice, and the program ends in order.
TEST(FailureChain, EachHandlerPassesItsFaultOn) {
    Board board = DefaultBoard();
    UseLineMode(board, LOCAL_MODE);
    BoardDir dir = MakeBoard(board);
    RemoveFile(dir, DataFileName(board, "Stuff.Dat"));
    RunOptions options = Options({"N1"}, LOCAL_MODE);
    UseFakeTime(options, "+0 x10");              // the pauses pass quickly
    UseFaults(options, "pread:1+:EIO:Modulex");  // the message file opens, but its reads fail
    Session run = StartGravden(dir, options);
    const std::vector<std::string> lines = {"Sysop: Fatal Error encountered!", "Possible: STUFF.DAT is i/c."};
    WaitUntil(
        run, [&] { return bool(LinesInOrder(run.console, lines)); }, 5);
    EXPECT_TRUE(LinesInOrder(run.console, lines));
    ExitResult end = WaitForExit(run, 8);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(run.stderrText.find(LAST_RESORT_LINE), std::string::npos) << "an orderly end";
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), board.timeLeft);
    EXPECT_EQ(ReadFile(dir, DataFileName(board, "PLAYERS.DAT")), PlayersFileBytes(board.players));
}

}  // namespace
