// A ShadeLog far larger than the memory a node may take: 1 GB, almost all of it a hole (which reads
// as zero bytes, one endless line). The view shows it as it reads it, so the node stays within a few
// megabytes while it sends, and the caller's hang-up in the middle ends the visit.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

constexpr long long HUGE_LOG_BYTES = 1024LL * 1024 * 1024;
constexpr long PEAK_LIMIT_KILOBYTES = 64 * 1024;
constexpr size_t SEEN_BYTES = 4 * 1024 * 1024;  // of the endless line, before the hang-up

// Makes the log sparse after its heading; false when this file system stores the hole as real
// blocks.
bool MakeHugeShadeLog(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::app) << "`0 Crusher         - `2";
    if (truncate(path.c_str(), HUGE_LOG_BYTES) != 0) return false;
    struct stat info;
    return stat(path.c_str(), &info) == 0 && info.st_size == HUGE_LOG_BYTES &&
           info.st_blocks * 512 < HUGE_LOG_BYTES / 16;
}

TEST(HugeShadeLog, IsShownAsItIsReadInLittleMemory) {
    Board board = DefaultBoard();
    board.shadeLog = true;
    BoardDir dir = MakeBoard(board);
    if (!MakeHugeShadeLog(dir.path + "/" + board.dataDirectory + "SHADELOG.DAT"))
        GTEST_SKIP() << "the file system of " << dir.path << " keeps no sparse files";
    Session run = StartGravden(dir, Options({"N1"}));
    ASSERT_TRUE(WalkToTheTerminal(run));
    const size_t from = CallerBytes(run).size();
    TypeKeys(run, CALLER, "4");
    ASSERT_TRUE(WaitUntil(
        run, [&] { return CallerBytes(run).size() > from + SEEN_BYTES; }, 120));
    ASSERT_TRUE(Running(run)) << "a gigabyte shown whole before the hang-up";

    HangUp(run);
    const ExitResult end = WaitForExit(run, 120);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_LT(run.peakKilobytes, PEAK_LIMIT_KILOBYTES);
    std::cout << "[ figure   ] peak " << run.peakKilobytes << " kB\n";
    EXPECT_EQ(RecordField(ReadPlayerRecords(dir, board).at(0), 37 + 12, 1), " ") << "saved on the way out";
}

}  // namespace
