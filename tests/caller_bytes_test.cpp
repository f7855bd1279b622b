// The bytes a caller receives for a scripted walk, compared with a recording of the same walk: the
// way output is gathered into writes may change, what reaches the caller may not.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const std::string RECORDING = std::string(GRAVDEN_SOURCE_DIR) + "/tests/data/walk_bytes.bin";

std::string ReadRecording() {
    std::ifstream in(RECORDING, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A walk through rooms, the status screen, a redraw, the statue's line and its pause, and out by
// the elevator. Nothing in it draws on chance, and 30:30 left keeps the minutes on the prompts at
// 30 for the whole walk. Setting GRAVDEN_RECORD_WALK writes the recording instead of comparing.
TEST(CallerBytes, AScriptedWalkReachesTheCallerAsRecorded) {
    Board board = DefaultBoard();
    board.players[0].moduleData = State('0', "ACBDE", ' ', ' ', '0', "123", ' ');
    board.timeLeft = " 30 \r\n 30 \r\n";
    BoardDir dir = MakeBoard(board);
    Session run = StartDenOn(dir, "2026-12-09");
    ASSERT_TRUE(EnterTheDen(run));
    ASSERT_TRUE(Command(run, "?"));
    TypeKeys(run, CALLER, "v");
    ASSERT_TRUE(WaitForPause(run));
    ASSERT_TRUE(Command(run, "x"));
    ASSERT_TRUE(Command(run, "e"));
    ASSERT_TRUE(Command(run, "o"));
    ASSERT_TRUE(Command(run, "?"));
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(CommandWithLine(run, "l", "acbde\rx"));
    ASSERT_TRUE(Command(run, "t"));
    ASSERT_TRUE(Command(run, "\r"));
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    const std::string& bytes = CallerBytes(run);
    if (std::getenv("GRAVDEN_RECORD_WALK") != nullptr) {
        std::ofstream(RECORDING, std::ios::binary) << bytes;
        GTEST_SKIP() << "recorded " << bytes.size() << " bytes";
    }
    const std::string recorded = ReadRecording();
    ASSERT_FALSE(recorded.empty()) << "no recording at " << RECORDING;
    EXPECT_EQ(bytes.size(), recorded.size());
    EXPECT_EQ(Printable(bytes), Printable(recorded));
}

}  // namespace
