// The patient list on a full board: 999 names, each with its record in PLAYERS.DAT, listed in
// both passes (every name looked up twice) and shown in 51 pages on the local screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "module/adventure/cast_list.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/message_file.h"
#include "module/hostdata/player_file.h"
#include "module/terminal/terminal_state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"

namespace {

constexpr int PAGES_OF_A_FULL_BOARD = 51;  // 15 rows, then 49 pages of 20, then 4 rows

// A board of `players` players; the name list names them in the order of their records, so the
// lookups walk the whole file.
std::string WriteFullBoard(int players) {
    char pattern[] = "/tmp/gravden-cast-bench-XXXXXX";
    std::string directory = std::string(mkdtemp(pattern)) + "/";
    std::string records;
    std::string names;
    for (int i = 1; i <= players; ++i) {
        PlayerRecord player;
        player.name = "Player " + std::to_string(i);
        player.sex = i % 3 == 0 ? "F" : "M";
        player.flags = std::string(19, ' ') + "|";
        player.experience = std::to_string((i * 7919) % 100000);
        player.skillLevel = std::to_string(1 + i % 12);
        player.hostField90 = "abc";
        player.moduleData = std::string(128, ' ');
        records += FormatPlayerRecord(player);
        names += "Caller " + std::to_string(i) + "~" + player.name + "\r\n";
    }
    WriteWholeFile(directory + "PLAYERS.DAT", records);
    WriteWholeFile(directory + "NAMELIST.DAT", names);
    std::string messages;
    for (int n = 1; n <= MESSAGE_CAST_HEADINGS; ++n)
        messages +=
            FixWidth(n == MESSAGE_CAST_HEADINGS ? "`%Name                Level  Experience" : "", 78) +
            "\r\n";
    WriteWholeFile(directory + "Modulex.dat", messages);
    return directory;
}

void BM_CastOfCrazies(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    VisitReset();
    HostDataReset();
    TerminalReset();
    ConsoleReset();
    visit.DataPath = WriteFullBoard(players);
    hostdata.callerRecord.name = "Player 1";
    OpenMessageFile(visit.DataPath);
    for (auto _ : state) {
        KeyboardResetForTest();
        for (int page = 0; page <= PAGES_OF_A_FULL_BOARD; ++page)
            KeyboardQueueForTest("x");
        ShowCastOfCrazies();
    }
    CloseMessageFile();
    KeyboardResetForTest();
    std::filesystem::remove_all(visit.DataPath);
}

// The lookups alone, each in the file: every name of a full board looked up twice, once per pass.
void BM_CastLookups(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    VisitReset();
    HostDataReset();
    visit.DataPath = WriteFullBoard(players);
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 1; i <= players; ++i)
                LoadPlayer(visit.DataPath, "Player " + std::to_string(i));
    }
    std::filesystem::remove_all(visit.DataPath);
}

// The lookups as the list makes them: PLAYERS.DAT read once per pass, every name searched in it.
void BM_CastLookupsInAView(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    VisitReset();
    HostDataReset();
    visit.DataPath = WriteFullBoard(players);
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const PlayersView view = ReadPlayersView(visit.DataPath);
            for (int i = 1; i <= players; ++i)
                LoadPlayerFrom(view, "Player " + std::to_string(i));
        }
    }
    std::filesystem::remove_all(visit.DataPath);
}

}  // namespace

BENCHMARK(BM_CastLookupsInAView)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CastLookups)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CastOfCrazies)->Arg(15)->Arg(999)->Unit(benchmark::kMillisecond);
