// The node's own files on the ways out: a normal leave writes that node's time file and no other; a
// hang-up in the middle of play saves the caller and writes no time file.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <regex>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// The time file as the module writes it: two lines of blank, digits, blank, CR LF; with no more
// than a few seconds gone from the minutes it started with.
::testing::AssertionResult WrittenTimeFile(const std::string& bytes, int startMinutes) {
    std::smatch parts;
    if (!std::regex_match(bytes, parts, std::regex(" (\\d+) \r\n (\\d+) \r\n")))
        return ::testing::AssertionFailure() << "not the written form: " << Printable(bytes);
    const int left = std::stoi(parts[1]) * 60 + std::stoi(parts[2]);
    if (left > startMinutes * 60 || left < startMinutes * 60 - 10)
        return ::testing::AssertionFailure() << "time left " << parts[1] << ":" << parts[2];
    return ::testing::AssertionSuccess();
}

class NodeFiles : public ::testing::TestWithParam<int> {};

// Each node reads its own MAZORIA, MODEM and TimeLeft files and writes its own TimeLeft file on
// the normal way out; another node's time file is left alone.
TEST_P(NodeFiles, ANormalLeaveWritesThatNodesTimeFile) {
    const int node = GetParam();
    Board board = DefaultBoard();
    board.node = node;
    board.timeLeft = "30,0\r\n";  // a form the module never writes, so the rewrite shows
    BoardDir dir = MakeBoard(board);
    const std::string otherTimeFile = node == 0 ? "TimeLeft.1" : "TimeLeft.0";
    WriteFile(dir, otherTimeFile, "5,5\r\n");
    Session run = StartVisit(dir, DRIVER_MODE, "N" + std::to_string(node));
    ASSERT_TRUE(EnterTheDen(run));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    EXPECT_TRUE(WrittenTimeFile(ReadFile(dir, TimeLeftName(node)), 30));
    EXPECT_EQ(ReadFile(dir, otherTimeFile), "5,5\r\n");
    EXPECT_FALSE(FileExists(dir, TimeLeftName(node) + ".TMP"));
}

INSTANTIATE_TEST_SUITE_P(Nodes, NodeFiles, ::testing::Values(0, 12),
                         [](const auto& info) { return "Node" + std::to_string(info.param); });

// A hang-up in the middle of play saves what memory holds, with the inside mark cleared, and
// leaves the time file as Mazoria wrote it.
TEST(PlayerRecord, SighupInTheLobbySavesAndWritesNoTimeFile) {
    auto [board, dir, run] = StartDefaultVisit(DRIVER_MODE, [&](Board& board) {
        board.timeLeft = "30\r\n0\r\n";  // a form the module never writes
        board.players[0].tail = "XY";
    });
    ASSERT_TRUE(EnterTheDen(run));
    SendSignal(run, SIGHUP);
    ExitResult end = WaitForExit(run);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    const std::string saved = ReadPlayerRecords(dir, board).at(0);
    EXPECT_EQ(RecordField(saved, 37 + 12, 1), " ");
    EXPECT_EQ(RecordField(saved, 239, 2), "  ");
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), "30\r\n0\r\n");
}

}  // namespace
