// One board's nodes on two machines: the data directory is one directory of a shared filesystem
// seen through two client mounts, and each machine's nodes run on its own mount. Every round,
// every node takes a caller of its own into the Lair at the same moment: half die there (a news
// entry), half defeat Grave Shade and leave words in the ShadeLog; every command saves the
// caller's record. Then writers on both mounts append numbered lines as fast as they can. At the
// end, read where the server keeps the files: every line whole, none lost, none twice; every
// record whole and holding its visit's last save. How many records each mount still reads stale
// right after the writers stop is printed, not judged: that is the mount's cache, not the nodes.
//
// Run by tests/distributed/glusterfs_test.sh and sshfs_test.sh, which set up the filesystem and give:
//   GRAVDEN_SHARED_MOUNTS   the board's directory as seen through each mount, "<one>:<two>"
//   GRAVDEN_SHARED_TRUTH    the same directory where the server keeps it (read for the verdict)
//   GRAVDEN_SHARED_SECONDS  how long the nodes go on starting rounds
// Without them the test is skipped.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

constexpr int NODES_PER_MACHINE = 3;
constexpr int MACHINES = 2;
constexpr int NODES = NODES_PER_MACHINE * MACHINES;
constexpr int MOST_ROUNDS = 40;         // callers per node: one per round
constexpr int WRITERS_PER_MACHINE = 2;  // plain appenders after the rounds
constexpr int LINES_PER_WRITER = 1500;
constexpr int LEVEL_BUCKS = 500;  // level 3 of the default item tables
constexpr int LEVEL_EXPERIENCE = 250;

const std::string SEPARATOR = std::string(29, ' ') + "`8" + std::string(15, '\xC4');
const std::string DOORS_OPEN = " ABCDE*   123(";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

int MachineOf(int node) {
    return (node - 1) / NODES_PER_MACHINE;
}
// The caller of the node's round: odd rounds die in the Lair, even rounds win.
std::string GameName(int node, int round) {
    return "N" + std::to_string(node) + " Call " + std::to_string(round);
}
std::string CallerName(int node, int round) {
    return "Caller " + std::to_string(node) + " " + std::to_string(round);
}
bool Wins(int round) {
    return round % 2 == 0;
}
std::string Words(int node, int round) {
    return "node " + std::to_string(node) + " call " + std::to_string(round) + " got out alive";
}
std::string DeathLine(int node, int round) {
    return "`$" + GameName(node, round) + " `@was `%killed `@by the heartless `%G`7r`8ave `%S`7h`8ade.";
}
std::string WinLine(int node, int round) {
    std::string name = GameName(node, round);
    name.resize(15, ' ');
    return "`0 " + name + " - `2" + Words(node, round);
}

std::vector<PlayerSpec> Players() {
    std::vector<PlayerSpec> players;
    for (int round = 1; round <= MOST_ROUNDS; ++round) {
        for (int node = 1; node <= NODES; ++node) {
            PlayerSpec player;
            player.name = GameName(node, round);
            player.sex = Wins(round) ? "M" : "F";
            player.moduleData = DOORS_OPEN;
            players.push_back(player);
        }
    }
    return players;
}

std::vector<std::string> NameList() {
    std::vector<std::string> lines;
    for (int round = 1; round <= MOST_ROUNDS; ++round)
        for (int node = 1; node <= NODES; ++node)
            lines.push_back(CallerName(node, round) + "~" + GameName(node, round));
    return lines;
}

// The board as one machine's nodes see it: the data directory on that machine's mount.
Board MachineBoard(const std::string& mount) {
    Board board = DefaultBoard();
    board.dataDirectory = mount + "/data/";
    board.newsFile = mount + "/data/NEWS.ASC";
    board.players = Players();
    board.nameList = NameList();
    board.shadeLog = true;
    return board;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

std::string ReadPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WritePath(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

// Lines ended by CR LF; a last piece without its line end counts as a torn line.
std::vector<std::string> Lines(const std::string& text, int& torn) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    if (from < text.size()) ++torn;
    return lines;
}

// Types a key on every line and waits until each has shown one more prompt.
::testing::AssertionResult AllCommand(std::vector<Session>& runs, const std::string& key) {
    std::vector<int> before;
    for (Session& run : runs)
        before.push_back(PromptCount(run));
    for (Session& run : runs)
        TypeKeys(run, CALLER, key);
    for (size_t i = 0; i < runs.size(); ++i)
        if (!WaitUntil(
                runs[i], [&] { return PromptCount(runs[i]) > before[i]; }, 30))
            return ::testing::AssertionFailure() << "node " << i + 1 << ", key " << key << "\n"
                                                 << DescribeScreen(runs[i].caller);
    return ::testing::AssertionSuccess();
}

// One round: every node's caller of the round into the Lair, then the deaths and the words at once.
void OneRound(const std::vector<std::string>& nodeDirs, const std::vector<std::string>& mounts, int round) {
    std::vector<Session> runs;
    for (int node = 1; node <= NODES; ++node) {
        const std::string& dir = nodeDirs[MachineOf(node)];
        ModemSpec modem;
        modem.callerName = CallerName(node, round);
        Board board = MachineBoard(mounts[MachineOf(node)]);
        board.node = node;
        board.modem = modem;
        WritePath(dir + "/" + ModemFileName(node), ModemFileText(modem));
        WritePath(dir + "/" + TimeLeftName(node), board.timeLeft);
        WritePath(dir + "/" + HostConfigName(node), HostConfigBytes(board));
        runs.push_back(StartProgram(dir, Options({"N" + std::to_string(node)})));
    }
    for (Session& run : runs)
        ASSERT_TRUE(WaitForPause(run, CALLER, 30));
    for (const char* key : {"x", "E", "T", "O"})
        ASSERT_TRUE(AllCommand(runs, key));  // lobby, chamber, hallway, Lair
    for (Session& run : runs)
        TypeKeys(run, CALLER, Wins(round) ? "K" : "T");
    if (Wins(round)) {
        for (int node = 1; node <= NODES; ++node) {
            Session& run = runs[node - 1];
            ASSERT_TRUE(WaitForText(run, CALLER, "Do you wish to add Wisdom to the ShadeLog? (Y/N):", 30));
            TypeKeys(run, CALLER, "Y");
            ASSERT_TRUE(TypeLine(run, Words(node, round)));
            ASSERT_TRUE(WaitForText(run, CALLER, "What Will you say? " + Words(node, round), 30));
        }
    }
    // The words go in together, or the deaths go into the news together.
    for (Session& run : runs)
        TypeKeys(run, CALLER, Wins(round) ? "\r" : "x");
    for (int node = 1; node <= NODES; ++node) {
        Session& run = runs[node - 1];
        if (Wins(round)) {
            ASSERT_TRUE(WaitForText(run, CALLER, "Location: Chamber of the Grave Shade", 30));
            HangUp(run);
        }
        ExitResult end = WaitForExit(run, 30);
        ASSERT_TRUE(end.exited) << "node " << node;
        EXPECT_EQ(end.status, 0) << "node " << node;
    }
}

// Starts file_writer appending numbered lines; returns its pid.
pid_t StartWriter(const std::string& path, const std::string& tag) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl(GRAVDEN_FILE_WRITER, GRAVDEN_FILE_WRITER, "appends", path.c_str(),
              std::to_string(LINES_PER_WRITER).c_str(), tag.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Records of the two copies of PLAYERS.DAT that differ.
int Differing(const std::string& one, const std::string& other) {
    int count = 0;
    for (size_t at = 0; at < std::max(one.size(), other.size()); at += PLAYER_RECORD_BYTES)
        if (one.compare(at, PLAYER_RECORD_BYTES, other, at, PLAYER_RECORD_BYTES) != 0) ++count;
    return count;
}

std::string Field(const std::string& record, int from, int width) {
    std::string value = record.substr(static_cast<size_t>(from - 1), static_cast<size_t>(width));
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

TEST(SharedBoard, EveryLineAndEveryRecordWholeOnTwoClients) {
    const std::vector<std::string> mounts = Split(Env("GRAVDEN_SHARED_MOUNTS"), ':');
    const std::string truth = Env("GRAVDEN_SHARED_TRUTH");
    if (mounts.size() != MACHINES || truth.empty() || Env("GRAVDEN_SHARED_SECONDS").empty())
        GTEST_SKIP() << "runs from tests/distributed/glusterfs_test.sh or sshfs_test.sh, on their mounts";
    const double seconds = std::atof(Env("GRAVDEN_SHARED_SECONDS").c_str());

    // The data files, written once through the first mount; each machine's node files local.
    std::vector<BoardDir> machines(MACHINES);
    std::vector<std::string> nodeDirs;
    for (const BoardDir& machine : machines)
        nodeDirs.push_back(machine.path);
    WriteBoard(nodeDirs[0], MachineBoard(mounts[0]));
    const std::string playersBefore = ReadPath(truth + "/data/PLAYERS.DAT");
    ASSERT_EQ(playersBefore.size(), Players().size() * PLAYER_RECORD_BYTES);

    const auto start = std::chrono::steady_clock::now();
    int rounds = 0;
    while (rounds < MOST_ROUNDS &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        ++rounds;
        SCOPED_TRACE("round " + std::to_string(rounds));
        OneRound(nodeDirs, mounts, rounds);
        if (HasFatalFailure()) return;
    }
    const double visitSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Stale reads: each mount's PLAYERS.DAT against the server's, right after the last save.
    const std::string playersAfter = ReadPath(truth + "/data/PLAYERS.DAT");
    std::vector<int> stale;
    for (const std::string& mount : mounts)
        stale.push_back(Differing(ReadPath(mount + "/data/PLAYERS.DAT"), playersAfter));

    // Plain appenders on both mounts at once, into a log of their own.
    const auto appendStart = std::chrono::steady_clock::now();
    std::vector<pid_t> writers;
    for (int machine = 0; machine < MACHINES; ++machine)
        for (int w = 1; w <= WRITERS_PER_MACHINE; ++w)
            writers.push_back(StartWriter(mounts[machine] + "/data/APPENDS.TXT",
                                          "writer " + std::to_string(machine) + "." + std::to_string(w)));
    for (pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed: " << status;
    }
    const double appendSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - appendStart).count();

    // The news: each death of the rounds once, with its separator, and nothing else.
    int torn = 0;
    std::map<std::string, int> news;
    for (const std::string& line : Lines(ReadPath(truth + "/data/NEWS.ASC"), torn))
        ++news[line];
    std::map<std::string, int> shadeLog;
    for (const std::string& line : Lines(ReadPath(truth + "/data/SHADELOG.DAT"), torn))
        ++shadeLog[line];
    int deaths = 0;
    int wins = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (int node = 1; node <= NODES; ++node) {
            if (Wins(round)) {
                EXPECT_EQ(shadeLog[WinLine(node, round)], 1) << WinLine(node, round);
                shadeLog.erase(WinLine(node, round));
                ++wins;
            } else {
                EXPECT_EQ(news[DeathLine(node, round)], 1) << DeathLine(node, round);
                news.erase(DeathLine(node, round));
                ++deaths;
            }
        }
    }
    EXPECT_EQ(news[SEPARATOR], deaths);
    news.erase(SEPARATOR);
    for (const std::string& line : Lines(ShadeLogHeading(), torn))
        shadeLog.erase(line);
    for (const auto& [line, count] : news)
        ADD_FAILURE() << "news line not written by a death (" << count << "x): " << Printable(line);
    for (const auto& [line, count] : shadeLog)
        ADD_FAILURE() << "ShadeLog line not written by a win (" << count << "x): " << Printable(line);

    // The plain appenders' lines: every one once, none torn.
    std::map<std::string, int> appended;
    int appendedTorn = 0;
    for (const std::string& line : Lines(ReadPath(truth + "/data/APPENDS.TXT"), appendedTorn))
        ++appended[line];
    int appendedWhole = 0;
    for (int machine = 0; machine < MACHINES; ++machine) {
        for (int w = 1; w <= WRITERS_PER_MACHINE; ++w) {
            for (int i = 1; i <= LINES_PER_WRITER; ++i) {
                std::string line = "writer " + std::to_string(machine) + "." + std::to_string(w) + " " +
                                   std::to_string(i) + " ";
                line.resize(76, '=');
                if (appended[line] == 1) ++appendedWhole;
                appended.erase(line);
            }
        }
    }
    for (const auto& [line, count] : appended) {
        ++appendedTorn;
        ADD_FAILURE() << "appended line torn (" << count << "x): " << Printable(line);
    }
    EXPECT_EQ(appendedWhole, MACHINES * WRITERS_PER_MACHINE * LINES_PER_WRITER);
    EXPECT_EQ(torn, 0);

    // Every record whole; a visited caller's record holds the last save of the visit, every other
    // record its old bytes.
    ASSERT_EQ(playersAfter.size(), playersBefore.size());
    int saved = 0;
    for (size_t at = 0; at < playersAfter.size(); at += PLAYER_RECORD_BYTES) {
        const std::string record = playersAfter.substr(at, PLAYER_RECORD_BYTES);
        const int index = static_cast<int>(at / PLAYER_RECORD_BYTES);
        const int round = index / NODES + 1;
        const int node = index % NODES + 1;
        SCOPED_TRACE(GameName(node, round));
        EXPECT_EQ(record[55], '|');
        EXPECT_EQ(record.substr(238), "  ");
        EXPECT_EQ(Field(record, 1, 15), GameName(node, round));
        if (round > rounds) {
            EXPECT_EQ(record, playersBefore.substr(at, PLAYER_RECORD_BYTES));
            continue;
        }
        EXPECT_EQ(record[36 + 12], ' ') << "still marked inside";
        if (Wins(round)) {
            EXPECT_EQ(Field(record, 16, 8), std::to_string(500 + 8 * LEVEL_BUCKS));
            EXPECT_EQ(Field(record, 67, 8), std::to_string(1200 + 8 * LEVEL_EXPERIENCE));
        } else {
            EXPECT_EQ(record[36 + 1], '^') << "not marked killed";
            EXPECT_EQ(Field(record, 59, 8), "0");
        }
        ++saved;
    }

    std::cout << "shared board: " << rounds << " rounds of " << NODES << " nodes on " << MACHINES
              << " mounts in " << visitSeconds << " s: " << deaths << " news entries, " << wins
              << " ShadeLog entries, " << saved << " records saved, torn lines " << torn << "\n"
              << "plain appends: " << appendedWhole << " of "
              << MACHINES * WRITERS_PER_MACHINE * LINES_PER_WRITER << " whole, " << appendedTorn
              << " torn or lost, in " << appendSeconds << " s\n"
              << "stale PLAYERS.DAT records right after the last save: mount 1 " << stale[0] << ", mount 2 "
              << stale[1] << " of " << playersAfter.size() / PLAYER_RECORD_BYTES << "\n";
}

}  // namespace
