// LoadPlayer and SavePlayer for the last player of a 10,000-record PLAYERS.DAT: each scans the
// file from record 1, in large blocks. And the save before every command on a board of a few
// players, where the caller's record comes in the first read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/player_file.h"
#include "platform/files.h"

namespace {

constexpr int PLAYERS = 10000;
constexpr int FEW_PLAYERS = 7;

std::string Named(int i) {
    return "Player " + std::to_string(i);
}

PlayerRecord Player(int i) {
    PlayerRecord player;
    player.name = Named(i);
    player.bucksOnHand = "500";
    player.sex = "M";
    player.flags = std::string(19, ' ') + "|";
    player.hitPoints = "45";
    player.experience = "1200";
    player.skillLevel = "3";
    player.moduleData = std::string(128, ' ');
    return player;
}

// A data directory holding a PLAYERS.DAT of `players` records, removed when the benchmark ends.
struct FullBoard {
    std::string directory;
    explicit FullBoard(int players = PLAYERS) {
        char pattern[] = "/tmp/gravden-players-bench-XXXXXX";
        directory = std::string(mkdtemp(pattern)) + "/";
        std::string records;
        records.reserve(static_cast<size_t>(players) * PLAYER_RECORD_LENGTH);
        for (int i = 1; i <= players; ++i)
            records += FormatPlayerRecord(Player(i));
        WriteWholeFile(directory + "PLAYERS.DAT", records);
        VisitReset();
        HostDataReset();
        visit.DataPath = directory;
    }
    ~FullBoard() { std::filesystem::remove_all(directory); }
};

void BM_LoadLastPlayer(benchmark::State& state) {
    FullBoard board;
    const std::string name = Named(PLAYERS);
    for (auto _ : state) {
        LoadPlayer(board.directory, name);
        benchmark::DoNotOptimize(hostdata.loadedName);
    }
    if (hostdata.loadedName != name) state.SkipWithError("the last player was not found");
}
BENCHMARK(BM_LoadLastPlayer)->Unit(benchmark::kMicrosecond);

// Saves player `caller` of a board of `players`, with a field changed each time when `changing`.
void SaveRepeatedly(benchmark::State& state, int players, int caller, bool changing = true) {
    FullBoard board(players);
    hostdata.callerRecord = Player(caller);
    hostdata.playerLoaded = true;
    long long round = 0;
    for (auto _ : state) {
        if (changing) hostdata.callerRecord.hitPoints = std::to_string(++round % 100);
        SavePlayer();
    }
}

void BM_SaveLastPlayer(benchmark::State& state) {
    SaveRepeatedly(state, PLAYERS, PLAYERS);
}
BENCHMARK(BM_SaveLastPlayer)->Unit(benchmark::kMicrosecond);

void BM_SaveOnASmallBoard(benchmark::State& state) {
    SaveRepeatedly(state, FEW_PLAYERS, 1);
}
BENCHMARK(BM_SaveOnASmallBoard)->Unit(benchmark::kMicrosecond);

// The save before a command after one that changed nothing, as before a redraw.
void BM_SaveUnchangedOnASmallBoard(benchmark::State& state) {
    SaveRepeatedly(state, FEW_PLAYERS, 1, false);
}
BENCHMARK(BM_SaveUnchangedOnASmallBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
