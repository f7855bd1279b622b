// A name list far larger than the memory a node may take: 1.5 GB, almost all of it a hole (which
// reads as zero bytes), with the caller's line at its very end or nowhere. The visit searches it
// line by line as it reads, so it finds the caller there, or ends as for a caller nobody knows,
// within a few megabytes.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/board.h"
#include "support/harness.h"

namespace {

constexpr long long HUGE_LIST_BYTES = 1536LL * 1024 * 1024;
constexpr long PEAK_LIMIT_KILOBYTES = 64 * 1024;

// Writes the list as a sparse file; false when this file system stores the hole as real blocks.
bool WriteHugeNameList(const std::string& path, const std::string& lastLines) {
    {
        std::ofstream list(path, std::ios::binary | std::ios::trunc);
        list << "Vexy Smith~Lady Vex";  // the hole becomes the rest of this line
    }
    if (truncate(path.c_str(), HUGE_LIST_BYTES - static_cast<long long>(lastLines.size())) != 0) return false;
    std::ofstream(path, std::ios::binary | std::ios::app) << lastLines;
    struct stat info;
    return stat(path.c_str(), &info) == 0 && info.st_size == HUGE_LIST_BYTES &&
           info.st_blocks * 512 < HUGE_LIST_BYTES / 16;
}

TEST(HugeNameList, IsSearchedToItsEndInLittleMemory) {
    const struct {
        const char* what;
        std::string lastLines;
        bool callerThere;
    } cases[] = {
        {"the caller on the last line", "\r\nJohn Caller~Crusher\r\n", true},
        {"the caller absent", "\r\nSomeone Else~Nobody\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Board board = DefaultBoard();
        BoardDir dir = MakeBoard(board);
        if (!WriteHugeNameList(dir.path + "/" + DataFileName(board, "NAMELIST.DAT"), c.lastLines))
            GTEST_SKIP() << "the file system of " << dir.path << " keeps no sparse files";
        Session run = StartGravden(dir, Options({"N1"}));
        if (c.callerThere) {
            ASSERT_TRUE(WaitForText(run, CALLER, "PresS AnY KeY", 120));
            HangUp(run);
        }
        const ExitResult end = WaitForExit(run, 120);
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.status, 0);
        EXPECT_LT(run.peakKilobytes, PEAK_LIMIT_KILOBYTES);
        EXPECT_EQ(ReadPlayerRecords(dir, board).at(0).substr(48, 1), " ") << "the inside mark is cleared";
    }
}

}  // namespace
