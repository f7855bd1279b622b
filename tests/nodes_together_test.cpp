// Several nodes at once against one PLAYERS.DAT: each saves its caller before every command, and
// every record stays whole and in its place.
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

constexpr int NODES = 4;
constexpr int ROUNDS = 100;  // redraws per node, each one a save

TEST(NodesTogether, RecordsStayWholeAndInPlace) {
    Board board = DefaultBoard();
    board.players.clear();
    board.nameList.clear();
    for (int i = 1; i <= 2 * NODES; ++i) {
        PlayerSpec player;
        player.name = "Player " + std::to_string(i);
        player.experience = std::to_string(1000 * i);
        player.moduleData = " ABCDE    123 node data " + std::to_string(i);
        board.players.push_back(player);
        board.nameList.push_back("Caller " + std::to_string(i) + "~Player " + std::to_string(i));
    }
    BoardDir dir = MakeBoard(board);
    // Nodes 1-4: the callers of players 2, 4, 6 and 8, so other players' records lie between them.
    for (int node = 1; node <= NODES; ++node) {
        Board nodeBoard = board;
        nodeBoard.node = node;
        nodeBoard.modem.callerName = "Caller " + std::to_string(2 * node);
        WriteFile(dir, HostConfigName(node), HostConfigBytes(nodeBoard));
        WriteFile(dir, ModemFileName(node), ModemFileText(nodeBoard.modem));
        WriteFile(dir, TimeLeftName(node), board.timeLeft);
    }
    std::vector<std::string> before = ReadPlayerRecords(dir, board);

    std::vector<Session> runs;
    for (int node = 1; node <= NODES; ++node)
        runs.push_back(StartVisit(dir, DRIVER_MODE, "N" + std::to_string(node)));
    for (Session& run : runs)
        ASSERT_TRUE(WaitForPause(run));
    for (Session& run : runs)
        TypeKeys(run, CALLER, "\r");
    for (int round = 1; round <= ROUNDS; ++round) {
        for (Session& run : runs) {
            ASSERT_TRUE(WaitUntil(run, [&] { return PromptCount(run) >= round; })) << "round " << round;
            TypeKeys(run, CALLER, "?");
        }
    }
    for (Session& run : runs)
        HangUp(run);
    for (Session& run : runs)
        EXPECT_TRUE(WaitForExit(run).exited);

    std::vector<std::string> after = ReadPlayerRecords(dir, board);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        ASSERT_EQ(after[i].size(), 240u);
        if (i % 2 == 0) {
            EXPECT_EQ(after[i], before[i]) << "a player nobody played";
            continue;
        }
        // The caller's record: only the inside mark may have come and gone.
        std::string expected = before[i];
        expected[37 + 12 - 1] = ' ';
        EXPECT_EQ(after[i], expected);
    }
}

}  // namespace
