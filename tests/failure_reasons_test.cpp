// Every failure tells the sysop which file it was and the system's reason, beside the handlers'
// own lines: the time file on the way out, a ShadeLog the node may not write, a host
// configuration full of NUL bytes, a node out of descriptors. And a node's user that may write
// its time file but not the node's directory is still charged for the visit.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

namespace fs = std::filesystem;

const char* const TIME_FILE = "30\r\n0\r\n";  // a form the module never writes, so a rewrite shows
constexpr uid_t NOBODY = 65534;

// Options for a quick run whose every diagnosis is kept in the board's named.log.
RunOptions LoggedOptions(const BoardDir& dir, const std::string& faults = "", bool fakeTime = true) {
    RunOptions options = Options({"N1"});
    if (fakeTime) UseFakeTime(options, "+0 x10");  // the handlers' pauses pass quickly
    if (!faults.empty()) UseFaults(options, faults);
    options.environment.push_back("GRAVDEN_LOG=" + dir.path + "/named.log");
    return options;
}

// Whether some line of the log holds both texts.
bool LoggedTogether(const BoardDir& dir, const std::string& first, const std::string& second) {
    const std::string logged = ReadFile(dir, "named.log");
    size_t start = 0;
    while (start < logged.size()) {
        size_t end = logged.find('\n', start);
        if (end == std::string::npos) end = logged.size();
        const std::string line = logged.substr(start, end - start);
        if (line.find(first) != std::string::npos && line.find(second) != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string> NamesIn(const BoardDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path))
        names.push_back(entry.path().filename());
    return names;
}

struct TimeFault {
    const char* name;
    const char* faults;
    const char* reason;
};

void PrintTo(const TimeFault& c, std::ostream* out) {
    *out << c.name;
}

class TimeFileFault : public ::testing::TestWithParam<TimeFault> {};

// The caller leaves and the time file cannot be written: the diagnosis names it and the reason,
// and the old file stays as it was, with no temporary left beside it.
TEST_P(TimeFileFault, IsNamedWithItsReason) {
    const TimeFault& c = GetParam();
    Board board = DefaultBoard();
    board.timeLeft = TIME_FILE;
    BoardDir dir = MakeBoard(board);
    Session run = StartGravden(dir, LoggedOptions(dir, c.faults));
    ASSERT_TRUE(EnterTheDen(run));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    EXPECT_TRUE(LoggedTogether(dir, "TimeLeft.1", c.reason)) << ReadFile(dir, "named.log");
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), TIME_FILE);
    for (const std::string& name : NamesIn(dir))
        EXPECT_EQ(name.rfind("TimeLeft.1.", 0), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, TimeFileFault,
    ::testing::Values(TimeFault{"DiskFullOnWrite", "write:1:ENOSPC:TimeLeft.1.", ": No space left on device"},
                      TimeFault{"DeviceFailsOnWrite", "write:1:EIO:TimeLeft.1.", ": Input/output error"},
                      TimeFault{"DeviceFailsOnSync", "fsync:1:EIO:TimeLeft.1.", ": Input/output error"},
                      TimeFault{"DiskFullOnSync", "fsync:1:ENOSPC:TimeLeft.1.", ": No space left on device"},
                      TimeFault{"DeviceFailsOnRename", "rename:1:EIO:TimeLeft.1", ": Input/output error"}),
    [](const auto& info) { return std::string(info.param.name); });

// No temporary can be made beside the time file: it is rewritten in place, so the caller is
// charged for the visit.
TEST(TimeFileInPlace, IsWrittenWhenNoTemporaryCanBeMade) {
    Board board = DefaultBoard();
    board.timeLeft = TIME_FILE;
    BoardDir dir = MakeBoard(board);
    Session run = StartGravden(dir, LoggedOptions(dir, "open:1+:EACCES:TimeLeft.1."));
    ASSERT_TRUE(EnterTheDen(run));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    const std::string written = ReadFile(dir, "TimeLeft.1");
    EXPECT_NE(written, TIME_FILE);
    EXPECT_EQ(Occurrences(written, " \r\n"), 2) << written;
    for (const std::string& name : NamesIn(dir))
        EXPECT_EQ(name.rfind("TimeLeft.1.", 0), std::string::npos) << name;
}

// The common host layout for real: the node runs as the board's user, who owns the board's files
// but not the node's directory. The visit is charged, and a ShadeLog the user may only read is
// named with the reason when the caller asks for it.
class AsTheBoardsUser : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to run the node as another user";
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv (util-linux)";
    }

    // The board's files given to nobody; the directory stays root's, 0755.
    static void GiveFilesToNobody(const BoardDir& dir) {
        ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
        for (const auto& entry : fs::recursive_directory_iterator(dir.path))
            ASSERT_EQ(lchown(entry.path().c_str(), NOBODY, NOBODY), 0) << entry.path();
    }

    static RunOptions AsNobody(const BoardDir& dir) {
        // On the real clock: libfaketime's shared state belongs to root.
        RunOptions options = LoggedOptions(dir, "", false);
        options.commandPrefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                 "--"};
        return options;
    }
};

TEST_F(AsTheBoardsUser, TheTimeFileIsRewrittenInPlace) {
    Board board = DefaultBoard();
    board.timeLeft = TIME_FILE;
    BoardDir dir = MakeBoard(board);
    WriteFile(dir, "named.log", "");
    GiveFilesToNobody(dir);
    Session run = StartGravden(dir, AsNobody(dir));
    ASSERT_TRUE(EnterTheDen(run));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    const std::string written = ReadFile(dir, "TimeLeft.1");
    EXPECT_NE(written, TIME_FILE) << ReadFile(dir, "named.log");
    EXPECT_EQ(Occurrences(written, " \r\n"), 2) << written;
    struct stat info {};
    ASSERT_EQ(stat((dir.path + "/TimeLeft.1").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, NOBODY);
}

TEST_F(AsTheBoardsUser, AShadeLogItMayOnlyReadIsNamed) {
    Board board = DefaultBoard();
    board.shadeLog = true;
    BoardDir dir = MakeBoard(board);
    WriteFile(dir, "named.log", "");
    GiveFilesToNobody(dir);
    const std::string log = DataFileName(board, "SHADELOG.DAT");
    ASSERT_EQ(chmod((dir.path + "/" + log).c_str(), 0444), 0);
    Session run = StartGravden(dir, AsNobody(dir));
    ASSERT_TRUE(WalkToTheTerminal(run));
    TypeKeys(run, CALLER, "4");
    ExitResult end = WaitForExit(run, 10);
    ASSERT_TRUE(end.exited);
    EXPECT_TRUE(LoggedTogether(dir, log, ": Permission denied")) << ReadFile(dir, "named.log");
}

// Records full of NUL bytes name no data directory: the reason shows the NULs as ^@ rather than
// ending at the first one, and the hint blames the data directory.
TEST(HostConfig, FullOfNulBytesIsShownAsItIs) {
    Board board = DefaultBoard();
    BoardDir dir = MakeBoard(board);
    WriteFile(dir, "MAZORIA.1", std::string(6 * RECORD_LENGTH, '\0'));
    Session run = StartGravden(dir, LoggedOptions(dir));
    ExitResult end = WaitForExit(run, 10);
    ASSERT_TRUE(end.exited);
    const std::string nuls = [] {
        std::string shown;
        for (int i = 0; i < RECORD_LENGTH; ++i)
            shown += "^@";
        return shown;
    }();
    EXPECT_TRUE(LoggedTogether(dir, "open " + nuls + "Modulex.dat: the name holds a NUL byte", ""))
        << ReadFile(dir, "named.log");
    EXPECT_TRUE(LoggedTogether(dir, "Possible: DATA directory not found... please run Install.", ""));
}

// The hint blames the data directory only where it is missing: a missing node file or message
// file in a data directory that is there is told by the fault's own line alone.
TEST(DataDirectoryHint, OnlyWhenTheDirectoryIsMissing) {
    struct Case {
        const char* file;  // removed from the board
        const char* reason;
    };
    for (const Case& c : {Case{"TimeLeft.1", "open TimeLeft.1: No such file or directory"},
                          Case{"MODEM.1", "open MODEM.1: No such file or directory"},
                          Case{"data/Modulex.dat", "open data/Modulex.dat: No such file or directory"}}) {
        SCOPED_TRACE(c.file);
        BoardDir dir = MakeBoard(DefaultBoard());
        RemoveFile(dir, c.file);
        Session run = StartGravden(dir, LoggedOptions(dir));
        ASSERT_TRUE(WaitForExit(run, 10).exited);
        EXPECT_TRUE(LoggedTogether(dir, c.reason, "")) << ReadFile(dir, "named.log");
        EXPECT_FALSE(LoggedTogether(dir, "DATA directory not found", "")) << ReadFile(dir, "named.log");
    }
}

// A node with almost no descriptors left fails at its first file; even when the handlers cannot
// go on (the diagnosis itself needs a descriptor), the last word names the file and the reason.
TEST(Descriptors, TooFewNameTheFileAndTheReason) {
    if (access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "needs prlimit (util-linux)";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "the sanitizers' own checks need descriptors (a pipe to probe memory) the limit leaves none for";
#endif
    Board board = DefaultBoard();
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"});
    options.commandPrefix = {"/usr/bin/prlimit", "--nofile=6", "--"};
    Session run = StartGravden(dir, options);
    ExitResult end = WaitForExit(run, 10);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_NE(run.stderrText.find(": Too many open files"), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("MAZORIA.1"), std::string::npos) << run.stderrText;
}

}  // namespace
