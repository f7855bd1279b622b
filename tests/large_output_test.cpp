// A hang-up in the middle of a large output: the module stops sending, saves the caller and ends at
// once, however much it still had to show.
#include <iostream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// Pads the ShadeLog, opens it from the terminal and drops the line once part of it has gone out,
// then checks that the module ends soon and with the caller saved. The driver line is the test's
// parameter, so the same steps run over a pty and over a socket.
class LargeOutput : public ::testing::TestWithParam<DriverLine> {};

TEST_P(LargeOutput, AHangUpInTheMiddleEndsTheModule) {
    Board board = DefaultBoard();
    board.shadeLog = true;
    BoardDir dir = MakeBoard(board);
    const std::string log = board.dataDirectory + "SHADELOG.DAT";
    std::string lines;
    // Each line is 54 to 58 bytes, so the file grows by more than 2 MB and most of it is still
    // unsent when the 200000 bytes below have arrived.
    for (int i = 0; i < 40000; ++i)
        lines += "`0 Crusher         - `2line " + std::to_string(i) + " of a log nobody cleans\r\n";
    WriteFile(dir, log, ReadFile(dir, log) + lines);
    RunOptions options = Options({"N1"});
    options.driverLine = GetParam();
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WalkToTheTerminal(run));
    // Taken before the key, so the output of the walk to the terminal does not count towards the
    // 200000 bytes.
    const size_t from = CallerBytes(run).size();
    TypeKeys(run, CALLER, "4");
    ASSERT_TRUE(WaitUntil(run, [&] { return CallerBytes(run).size() > from + 200000; }));
    ASSERT_TRUE(Running(run)) << "the log was shown whole before the hang-up";

    HangUp(run);
    ExitResult end = WaitForExit(run, 5);
    ASSERT_FALSE(end.timedOut) << "still running 5 s after the hang-up";
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    std::cout << "[ figure   ] ended " << end.seconds << " s after the hang-up\n";
    EXPECT_EQ(RecordField(ReadPlayerRecords(dir, board).at(0), 37 + 12, 1), " ") << "saved on the way out";
}

INSTANTIATE_TEST_SUITE_P(Lines, LargeOutput, ::testing::Values(LINE_PTY, LINE_SOCKET), [](const auto& info) {
    return std::string(info.param == LINE_PTY ? "Pty" : "Socket");
});

}  // namespace
