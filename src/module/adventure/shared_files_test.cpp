// Several processes writing the shared files at once, as several nodes do: no locks, yet every
// record stays whole and in its place and every appended line whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <vector>

#include "module/adventure/shadelog.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/news.h"
#include "module/hostdata/player_file.h"
#include "module/hostdata/test_data_dir.h"
#include "platform/text_file.h"

namespace {

constexpr int WRITERS = 6;
constexpr int ROUNDS = 500;
constexpr int PLAYERS = 40;  // the writers' records lie between others that nobody writes

std::string Named(int i) {
    return "Player " + std::to_string(i);
}

// Player i's record in round n: every field says n, so a record mixed from two writes shows.
PlayerRecord RecordOf(int i, int round) {
    PlayerRecord r;
    r.name = Named(i);
    r.bucksOnHand = std::to_string(round);
    r.flags = std::string(19, static_cast<char>('a' + round % 26));
    r.hitPoints = std::to_string(round);
    r.experience = std::to_string(round * 7);
    r.moduleData = std::string(128, static_cast<char>('A' + round % 26));
    return r;
}

// One writer: saves its own record, reads it back, adds a two-line news entry and a ShadeLog line.
// Returns the number of rounds whose read-back was wrong.
int Writer(int player) {
    int wrong = 0;
    for (int round = 1; round <= ROUNDS; ++round) {
        WritePlayerRecord(visit.DataPath, Named(player), RecordOf(player, round));
        LoadPlayer(visit.DataPath, Named(player));
        if (hostdata.loadedName != Named(player) || hostdata.LoadedRecord.hitPoints != std::to_string(round))
            ++wrong;
        const std::string tag = Named(player) + " round " + std::to_string(round);
        AddNews(visit.NewsFile, tag + " first line", 0);
        AddNews(visit.NewsFile, tag + " second line", 1);
        AppendShadeLog(ShadeLogEntry(Named(player), "was here in round " + std::to_string(round)));
    }
    return wrong;
}

TEST(SharedFiles, ConcurrentWritersKeepRecordsAndLinesWhole) {
    TestDataDir dir;
    std::string players;
    for (int i = 1; i <= PLAYERS; ++i)
        players += FormatPlayerRecord(RecordOf(i, 0));
    dir.Write("PLAYERS.DAT", players);

    std::vector<pid_t> children;
    for (int w = 0; w < WRITERS; ++w) {
        pid_t child = fork();
        if (child == 0) _exit(Writer(5 + w * 6) == 0 ? 0 : 1);  // players 5, 11, 17, ... 35
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer read back a wrong record";
    }

    const std::string after = dir.Read("PLAYERS.DAT");
    ASSERT_EQ(after.size(), players.size());
    for (int i = 1; i <= PLAYERS; ++i) {
        const bool written = i % 6 == 5;
        EXPECT_EQ(after.substr((i - 1) * 240, 240), FormatPlayerRecord(RecordOf(i, written ? ROUNDS : 0)))
            << i;
    }

    const std::regex newsLine("Player \\d+ round \\d+ (first|second) line|" + NEWS_SEPARATOR);
    const std::vector<std::string> news = SplitLines(dir.Read("NEWS.ASC"));
    EXPECT_EQ(news.size(), static_cast<size_t>(WRITERS * ROUNDS * 3));
    for (const std::string& line : news)
        EXPECT_TRUE(std::regex_match(line, newsLine)) << line;

    const std::regex shadeLine("`0 Player \\d+ +- `2was here in round \\d+");
    const std::vector<std::string> shadeLog = SplitLines(dir.Read("SHADELOG.DAT"));
    EXPECT_EQ(shadeLog.size(), static_cast<size_t>(WRITERS * ROUNDS));
    for (const std::string& line : shadeLog)
        EXPECT_TRUE(std::regex_match(line, shadeLine)) << line;
}

}  // namespace
