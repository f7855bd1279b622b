// Several nodes appending at the same moment to the news file and the ShadeLog: every line stays
// whole. Half the callers are killed in the Lair (a news entry each), half defeat Grave Shade and
// leave words in the ShadeLog, all released at once, for a few rounds.
#include <map>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// Runs one session per node against a shared board and moves them through the rooms in step, so
// that the keys which cause the appends go out back to back. Each round starts from a fresh
// PLAYERS.DAT, while the news file and the ShadeLog keep growing. After the last round the lines
// of both files are counted in one map: the expected ones are checked and removed, and whatever is
// left is a torn or foreign line.
constexpr int NODES = 8;  // odd nodes are killed, even ones win
constexpr int ROUNDS = 4;

const std::string SEPARATOR = std::string(29, ' ') + "`8" + std::string(15, '\xC4');

std::string Name(int node) {
    return "Fighter " + std::to_string(node);
}
bool Wins(int node) {
    return node % 2 == 0;
}
std::string Words(int node) {
    return "Node " + std::to_string(node) + " was here and lived to tell it";
}

// Node n's fighter and name list entry both sit at index n - 1, and each caller name leads to a
// fighter of its own, so no two nodes play the same record.
Board FightersBoard() {
    Board board = DefaultBoard();
    board.players.clear();
    board.nameList.clear();
    for (int node = 1; node <= NODES; ++node) {
        PlayerSpec player;
        player.name = Name(node);
        player.sex = Wins(node) ? "M" : "F";
        player.moduleData = " ABCDE*   123(";  // both doors open
        board.players.push_back(player);
        board.nameList.push_back("Caller " + std::to_string(node) + "~" + Name(node));
    }
    board.shadeLog = true;
    return board;
}

// The nodes share the data files but need their own configuration, modem and time files. Each is
// written from a copy of the board, so the shared one keeps its node and caller.
void WriteNodeFiles(const BoardDir& dir, const Board& board) {
    for (int node = 1; node <= NODES; ++node) {
        Board nodeBoard = board;
        nodeBoard.node = node;
        nodeBoard.modem.callerName = "Caller " + std::to_string(node);
        WriteFile(dir, HostConfigName(node), HostConfigBytes(nodeBoard));
        WriteFile(dir, ModemFileName(node), ModemFileText(nodeBoard.modem));
        WriteFile(dir, TimeLeftName(node), board.timeLeft);
    }
}

// Types a key on every line and waits until each has shown one more prompt.
void AllCommand(std::vector<Session>& runs, const std::string& key) {
    // Counted for every session before the first key goes out. A count taken after the key could
    // already include the new prompt, and the wait below would then look for one that never comes.
    std::vector<int> before;
    for (Session& run : runs)
        before.push_back(PromptCount(run));
    for (Session& run : runs)
        TypeKeys(run, CALLER, key);
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_TRUE(WaitUntil(runs[i], [&] { return PromptCount(runs[i]) > before[i]; })) << "key " << key;
    }
}

void OneRound(const BoardDir& dir, const Board& board) {
    // Undoes what the last round did to the fighters: the killed are alive and the doors open
    // again. The news and the ShadeLog are left alone, which is why each line is expected once per
    // round at the end.
    WriteFile(dir, DataFileName(board, "PLAYERS.DAT"), PlayersFileBytes(board.players));
    std::vector<Session> runs;
    for (int node = 1; node <= NODES; ++node)
        runs.push_back(StartVisit(dir, DRIVER_MODE, "N" + std::to_string(node)));
    for (Session& run : runs)
        ASSERT_TRUE(WaitForPause(run));
    for (const char* key : {"x", "E", "T", "O"})
        AllCommand(runs, key);  // lobby, chamber, hallway, Lair
    for (int node = 1; node <= NODES; ++node)
        TypeKeys(runs[node - 1], CALLER, Wins(node) ? "K" : "T");
    // Brings each winner to the point where only Enter is missing. Waiting for the echo of the
    // whole text makes sure that the later Enter ends a complete line.
    for (int node = 2; node <= NODES; node += 2) {
        Session& run = runs[node - 1];
        ASSERT_TRUE(WaitForText(run, CALLER, "Do you wish to add Wisdom to the ShadeLog? (Y/N):"));
        TypeKeys(run, CALLER, "Y");
        ASSERT_TRUE(WaitForText(run, CALLER, "What Will you say? \u2590"));
        TypeKeys(run, CALLER, Words(node));
        ASSERT_TRUE(WaitForText(run, CALLER, "What Will you say? " + Words(node)));
    }
    // The winners' words go in together, while the losers' deaths go into the news.
    for (int node = 1; node <= NODES; ++node)
        TypeKeys(runs[node - 1], CALLER, Wins(node) ? "\r" : "x");
    // A loser's visit ends by itself after the key, but a winner returns to the chamber and would
    // play on, so that line is hung up. All sessions must be gone before the next round rewrites
    // PLAYERS.DAT.
    for (int node = 1; node <= NODES; ++node) {
        Session& run = runs[node - 1];
        if (Wins(node)) {
            ASSERT_TRUE(WaitForText(run, CALLER, "Location: Chamber of the Grave Shade"));
            HangUp(run);
        }
        ASSERT_TRUE(WaitForExit(run).exited) << "node " << node;
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    // After the loop `from` is just past the last CR LF. For "a\r\nb\r\n" it is 6, the size of the
    // text; a cut-off last line would leave it short and is not in the returned list.
    EXPECT_EQ(from, text.size()) << "the file ends with a whole line";
    return lines;
}

TEST(NodesAppending, NewsAndShadeLogLinesStayWhole) {
    Board board = FightersBoard();
    BoardDir dir = MakeBoard(board);
    WriteNodeFiles(dir, board);
    for (int round = 1; round <= ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        OneRound(dir, board);
        // A failed ASSERT returns only from OneRound, so the test has to ask before it starts
        // another round.
        if (HasFatalFailure()) return;
    }

    std::map<std::string, int> news;
    for (const std::string& line : Lines(ReadFile(dir, board.newsFile)))
        ++news[line];
    for (const std::string& line : Lines(ReadFile(dir, DataFileName(board, "SHADELOG.DAT"))))
        ++news[line];
    // One separator per winner and round: 8 / 2 * 4 = 16.
    EXPECT_EQ(news[SEPARATOR], NODES / 2 * ROUNDS);
    for (int node = 1; node <= NODES; ++node) {
        // The name is padded to 15 columns in the ShadeLog: "Fighter 2" has 9 characters and gets
        // 6 blanks.
        std::string line =
            Wins(node) ? "`0 " + Name(node) + std::string(15 - Name(node).size(), ' ') + " - `2" + Words(node)
                       : "`$" + Name(node) + " `@was `%killed `@by the heartless `%G`7r`8ave `%S`7h`8ade.";
        // A line that never arrived is counted as 0 here, because the lookup adds it to the map;
        // the erase then keeps it out of the unexpected lines.
        EXPECT_EQ(news[line], ROUNDS) << line;
        news.erase(line);
    }
    news.erase(SEPARATOR);
    for (const std::string& line : Lines(ShadeLogHeading()))
        news.erase(line);
    for (const auto& [line, count] : news)
        ADD_FAILURE() << "unexpected line (" << count << "x): " << Printable(line);
}

}  // namespace
