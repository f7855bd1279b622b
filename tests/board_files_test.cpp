// Mazoria's files as a real visit reads and writes them: the node's files, the data directory as a
// plain prefix, and the player record rules from load to save.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <ostream>
#include <regex>

#include "den_steps.h"
#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

namespace fs = std::filesystem;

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

// Record 6 is put in front of the file names as it stands, a DOS path without a closing separator
// included: "data\gs" gives data/gsPLAYERS.DAT.
TEST(DataDirectory, IsAPlainPrefix) {
    Board board = DefaultBoard();
    board.players[0].tail = "XY";
    BoardDir dir = MakeBoard(board);
    for (const char* name : {"PLAYERS.DAT", "NAMELIST.DAT", "Stuff.Dat", "Modulex.dat"})
        fs::rename(dir.path + "/data/" + name, dir.path + "/data/gs" + name);
    Board prefixed = board;
    prefixed.dataDirectory = "data\\gs";
    WriteFile(dir, "MAZORIA.1", HostConfigBytes(prefixed));

    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WaitForPause(run));
    HangUp(run);
    ASSERT_TRUE(WaitForExit(run).exited);
    const std::string players = ReadFile(dir, "data/gsPLAYERS.DAT");
    ASSERT_EQ(players.size(), 3u * PLAYER_RECORD_BYTES);
    EXPECT_EQ(RecordField(players, 239, 2), "  ") << "the caller was saved in the prefixed file";
    EXPECT_FALSE(FileExists(dir, "data/PLAYERS.DAT"));
}

// The name list's spelling finds the stored name in any case and is the one saved; fights of 0 or
// less come back as 0; position 56 and the tail are rewritten; everything Mazoria's is carried.
TEST(PlayerRecord, LoadAndSaveRules) {
    Board board = DefaultBoard();
    board.nameList = {"John Caller~CRUSHER"};
    PlayerSpec& crusher = board.players[0];
    crusher.flags = " x  y    1   abcde#";
    crusher.flags += "#";  // position 56
    crusher.closetFights = "-3";
    crusher.playerFights = "";
    crusher.hostField33 = "h33";
    crusher.hostField77 = "host77";
    crusher.hostField90 = "h90";
    crusher.tail = "XY";
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WaitForPause(run));
    HangUp(run);
    ASSERT_TRUE(WaitForExit(run).exited);

    const std::vector<std::string> records = ReadPlayerRecords(dir, board);
    ASSERT_EQ(records.size(), 3u);
    const std::string& saved = records[0];
    EXPECT_EQ(RecordField(saved, 1, 15), "CRUSHER        ");
    EXPECT_EQ(RecordField(saved, 33, 4), "h33 ");
    EXPECT_EQ(RecordField(saved, 37, 20), " x  y    1   abcde#|") << "character 13 blank again, 56 the bar";
    EXPECT_EQ(RecordField(saved, 77, 10), "host77    ");
    EXPECT_EQ(RecordField(saved, 87, 2), "0 ");
    EXPECT_EQ(RecordField(saved, 89, 1), "0");
    EXPECT_EQ(RecordField(saved, 90, 3), "h90");
    EXPECT_EQ(RecordField(saved, 239, 2), "  ");
    EXPECT_EQ(records[1], PlayerRecordBytes(board.players[1]));
    EXPECT_EQ(records[2], PlayerRecordBytes(board.players[2]));
}

struct StopCase {
    unsigned char firstByte;
    bool callerFound;
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << int(c.firstByte);
}

class StopByte : public ::testing::TestWithParam<StopCase> {};

// A record in front of the caller whose first byte is below 32 or above 128 ends every search:
// the caller is not found and no save writes anything. 128 itself does not stop it.
TEST_P(StopByte, InFrontOfTheCaller) {
    Board board = DefaultBoard();
    PlayerSpec odd;
    odd.raw = std::string(1, static_cast<char>(GetParam().firstByte)) + "Odd";
    board.players.insert(board.players.begin(), odd);
    board.players[1].tail = "XY";  // the caller: a save rewrites it
    BoardDir dir = MakeBoard(board);
    const std::string before = ReadFile(dir, "data/PLAYERS.DAT");
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WaitForPause(run));
    HangUp(run);
    ASSERT_TRUE(WaitForExit(run).exited);
    const std::string after = ReadFile(dir, "data/PLAYERS.DAT");
    if (GetParam().callerFound) {
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(RecordField(after, PLAYER_RECORD_BYTES + 239, 2), "  ");
        EXPECT_EQ(after.substr(0, PLAYER_RECORD_BYTES), before.substr(0, PLAYER_RECORD_BYTES));
    } else {
        EXPECT_EQ(after, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, StopByte,
                         ::testing::Values(StopCase{0, false}, StopCase{31, false}, StopCase{128, true},
                                           StopCase{129, false}),
                         [](const auto& info) { return "Byte" + std::to_string(info.param.firstByte); });

// A hang-up in the middle of play saves what memory holds, with the inside mark cleared, and
// leaves the time file as Mazoria wrote it.
TEST(PlayerRecord, SighupInTheLobbySavesAndWritesNoTimeFile) {
    Board board = DefaultBoard();
    board.timeLeft = "30\r\n0\r\n";  // a form the module never writes
    board.players[0].tail = "XY";
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DRIVER_MODE);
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
