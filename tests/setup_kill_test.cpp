// IGM.DAT survives gravden-setup being killed at any moment of its rewrite: it is always the whole
// old list or the whole new one.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/setup_session.h"

namespace {

constexpr int KILL_RUNS = 40;

// About 6 MB of other modules' lines, so the rewrite takes long enough to be hit.
std::string LargeList() {
    std::string list;
    for (int i = 0; i < 100000; ++i) {
        list += "`%M`7odule " + std::to_string(i) + "\r\nC:\\MODULES\\M" + std::to_string(i) +
                "\\MODULE.EXE N* /with /some /options\r\n";
    }
    return list;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(SetupKill, IgmDatIsAlwaysTheWholeOldOrNewList) {
    BoardDir dir;
    std::filesystem::create_directory(dir.path + "/maz");
    const std::string oldList = LargeList();
    const std::string newList = oldList + SetupEntryLines("/bbs/gsd/");

    // One run to the end: the new list, and how long the rewrite takes here.
    WriteFile(dir, "maz/IGM.DAT", oldList);
    double rewriteSeconds;
    {
        Session run = StartSetup(dir);
        ASSERT_TRUE(EnterPaths(run, "a", "maz/", "/bbs/gsd/"));
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(ConfirmAndWaitForReport(run));
        rewriteSeconds = SecondsSince(start);
        ASSERT_EQ(ReadFile(dir, "maz/IGM.DAT"), newList);
    }

    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> delay(0, rewriteSeconds * 1.2);
    int oldSeen = 0;
    int newSeen = 0;
    for (int i = 0; i < KILL_RUNS; ++i) {
        WriteFile(dir, "maz/IGM.DAT", oldList);
        Session run = StartSetup(dir);
        ASSERT_TRUE(EnterPaths(run, "a", "maz/", "/bbs/gsd/"));
        TypeKeys(run, CONSOLE, "Y");
        PumpFor(run, delay(random));
        SendSignal(run, SIGKILL);
        ExitResult end = WaitForExit(run);
        EXPECT_EQ(end.signal, SIGKILL);
        std::string list = ReadFile(dir, "maz/IGM.DAT");
        if (list == oldList) {
            ++oldSeen;
        } else if (list == newList) {
            ++newSeen;
        } else {
            ADD_FAILURE() << "run " << i << ": IGM.DAT is neither list, " << list.size() << " bytes";
        }
    }
    RecordProperty("killed_before_rename", oldSeen);
    RecordProperty("killed_after_rename", newSeen);
}

}  // namespace
