// gravden --check N<n>: one line per check, the exit status says whether all hold, and the board
// is left byte for byte as it was, with no log anywhere.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// One run of the check and what it must say. The two hooks may be null, which leaves the default
// board alone. The last two members have defaults, so a case that runs plain "--check N1" in an
// unchanged environment can stop after `failure`.
struct CheckCase {
    const char* name;
    std::function<void(Board&)> changeBoard;           // before the board is written
    std::function<void(const BoardDir&)> changeFiles;  // after
    std::string failure;                               // a FAIL line holds this; "" when all hold
    std::vector<std::string> arguments = {"--check", "N1"};
    std::vector<std::string> environment = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

// The parameterised test runs as the suite Boards/NodeCheck, while the plain TESTs below that use
// the same name run as NodeCheck. A test filter has to cover both.
class NodeCheck : public ::testing::TestWithParam<CheckCase> {};

// The lines the check printed, as the console received them.
std::vector<std::string> PrintedLines(const Session& run) {
    std::vector<std::string> lines;
    const std::string& raw = run.console.raw;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\n', start);
        // A last line without a newline still counts: `end` becomes the size, and `start` then
        // passes it and stops the loop. So "a\r\nb" gives "a" and "b".
        if (end == std::string::npos) end = raw.size();
        std::string line = raw.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST_P(NodeCheck, SaysWhatHoldsAndChangesNothing) {
    const CheckCase& c = GetParam();
    Board board = DefaultBoard();
    // Set before the case's own hook runs, so that a case can switch it off again, as NoShadeLog
    // does.
    board.shadeLog = true;
    if (c.changeBoard) c.changeBoard(board);
    BoardDir dir = MakeBoard(board);
    if (c.changeFiles) c.changeFiles(dir);
    // Taken after both hooks, so the damage a case does is part of the baseline and only what the
    // run itself changes can show up as a difference.
    const auto before = Snapshot(dir);

    RunOptions options = Options(c.arguments, LOCAL_MODE);
    options.environment = c.environment;
    // Names a log inside the board's own directory, where a log file written by the check would
    // break the comparison of snapshots. It is added to the case's settings rather than replacing
    // them.
    options.environment.push_back("GRAVDEN_LOG=" + dir.path + "/named.log");
    Session run = StartGravden(dir, options);
    ExitResult end = WaitForExit(run, 10);
    ASSERT_TRUE(end.exited);
    const std::vector<std::string> lines = PrintedLines(run);
    const std::string printed = Joined(lines);

    int failures = 0;
    bool named = false;
    for (const std::string& line : lines) {
        // With a start position of 0, rfind can match only at the beginning of the line, so a line
        // that merely mentions FAIL further on is not counted.
        if (line.rfind("FAIL  ", 0) == 0) {
            ++failures;
            // One matching FAIL line is enough, and others may stand beside it, since one change
            // to the board can upset several checks. An empty `failure` matches every line, but
            // `named` is not looked at in that case.
            named = named || line.find(c.failure) != std::string::npos;
        }
    }
    if (c.failure.empty()) {
        EXPECT_EQ(end.status, 0) << printed;
        EXPECT_EQ(failures, 0) << printed;
        EXPECT_NE(printed.find("All checks hold"), std::string::npos) << printed;
    } else {
        EXPECT_EQ(end.status, 1) << printed;
        EXPECT_TRUE(named) << "no FAIL line holds \"" << c.failure << "\"\n" << printed;
    }
    EXPECT_EQ(Snapshot(dir), before) << "the check changed the board";
    EXPECT_EQ(run.stderrText, "");
}

// Lists 1 to 13 whole and list 14 one item short.
void CutStuff(const BoardDir& dir) {
    // Cuts from the last comma on and puts the line end back: "A,B,C\r\n" would become "A,B\r\n".
    // The StuffCutShort case therefore expects the reading to fail at item 11 of 11.
    std::string stuff = ReadFile(dir, "data/Stuff.Dat");
    WriteFile(dir, "data/Stuff.Dat", stuff.substr(0, stuff.rfind(',')) + "\r\n");
}

// The lambda at the end turns each case's name into part of the test's name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Boards, NodeCheck,
    ::testing::Values(
        CheckCase{"AllHold", nullptr, nullptr, ""},
        CheckCase{"AllHoldInLocalMode", [](Board& b) { UseLineMode(b, LOCAL_MODE); }, nullptr, ""},
        CheckCase{"NoNodeNumber", nullptr, nullptr, "no node number", {"--check"}},
        CheckCase{"NodeNumberTooLong", nullptr, nullptr, "more than two digits", {"--check", "N100"}},
        CheckCase{"NoModemFile", nullptr, [](const BoardDir& d) { RemoveFile(d, "MODEM.1"); },
                  "open MODEM.1: No such file or directory"},
        CheckCase{"TimeFileWithOneNumber", nullptr,
                  [](const BoardDir& d) { WriteFile(d, "TimeLeft.1", " 30 \r\n"); },
                  "TimeLeft.1: input past end of file"},
        CheckCase{"NoHostConfig", nullptr, [](const BoardDir& d) { RemoveFile(d, "MAZORIA.1"); },
                  "MAZORIA.1: missing"},
        CheckCase{"DataDirectoryMissing", nullptr,
                  [](const BoardDir& d) {
                      // Only the host configuration is written from this second board. The data
                      // files stay where MakeBoard put them, and the configuration points to a
                      // directory that does not exist.
                      Board moved = DefaultBoard();
                      moved.dataDirectory = "nowhere/";
                      WriteFile(d, HostConfigName(1), HostConfigBytes(moved));
                  },
                  "DATA directory not found... please run Install."},
        CheckCase{"StuffCutShort", nullptr, CutStuff, "at item 11 of 11 in list 14"},
        CheckCase{"CallerNotInTheNameList", [](Board& b) { b.nameList = {"Vexy Smith~Lady Vex"}; }, nullptr,
                  "\"John Caller\" is not in it"},
        CheckCase{"NoRecordOfTheCaller", [](Board& b) { b.nameList = {"John Caller~Nobody Here"}; }, nullptr,
                  "no record of \"Nobody Here\""},
        CheckCase{"FifoAtTheNameList", nullptr,
                  [](const BoardDir& d) {
                      // The real file has to go first, because mkfifo fails when the name is
                      // taken. Opening a FIFO for plain reading blocks until a writer comes, and
                      // none does here, so a check that simply opened it would still be running
                      // when the ten-second wait ends.
                      RemoveFile(d, "data/NAMELIST.DAT");
                      mkfifo((d.path + "/data/NAMELIST.DAT").c_str(), 0666);
                  },
                  "is a FIFO (named pipe), not a regular file"},
        CheckCase{"ShadeLogOnlyBesideMazoria", [](Board& b) { b.shadeLog = false; },
                  [](const BoardDir& d) { WriteFile(d, "SHADELOG.DAT", ShadeLogHeading()); },
                  "SHADELOG.DAT stands beside Mazoria, where the module never reads it"},
        CheckCase{"NoShadeLog", [](Board& b) { b.shadeLog = false; }, nullptr, "data/SHADELOG.DAT: missing"},
        CheckCase{"NoNewsFileNamed", [](Board& b) { b.newsFile = ""; }, nullptr, "news file: record 2"},
        CheckCase{"BadTelnetSetting",
                  nullptr,
                  nullptr,
                  "GRAVDEN_TELNET=\"2\" is neither 0 nor 1",
                  {"--check", "N1"},
                  {"GRAVDEN_TELNET=2"}},
        CheckCase{"BadCharsetSetting",
                  nullptr,
                  nullptr,
                  "GRAVDEN_CHARSET=\"latin1\"",
                  {"--check", "N1"},
                  {"GRAVDEN_CHARSET=latin1"}},
        CheckCase{"SerialDeviceMissing",
                  [](Board& b) { UseLineMode(b, DEVICE_MODE); },
                  nullptr,
                  "line: /nonexistent/ttyS9 for port 1: No such file or directory",
                  {"--check", "N1"},
                  {"GRAVDEN_COM1=/nonexistent/ttyS9"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A Stuff.Dat of a gigabyte, almost all of it a hole: after whole lists it is read as the module
// reads it, only its start; with list 14 cut by the hole it is damaged as the module says. Either
// way the check stays within a few megabytes.
TEST(NodeCheck, AHugeItemFileIsReadAsTheModuleReadsIt) {
    constexpr long long HUGE_STUFF_BYTES = 1024LL * 1024 * 1024;
    // 65536 kilobytes, a sixteenth of the file's size: holding the whole file in memory would take
    // 1048576 and fail the test clearly.
    constexpr long PEAK_LIMIT_KILOBYTES = 64 * 1024;
    const struct {
        const char* what;
        bool cut;             // list 14 loses its last item before the hole
        std::string failure;  // "" when all hold
    } cases[] = {
        {"the hole after list 14", false, ""},
        {"the hole inside list 14", true, "the fourteen lists go on past its first 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board = DefaultBoard();
        board.shadeLog = true;
        BoardDir dir = MakeBoard(board);
        if (c.cut) CutStuff(dir);
        const std::string stuff = dir.path + "/data/Stuff.Dat";
        struct stat info;
        // truncate lengthens the file without writing data, and the added part reads as zero
        // bytes. stat must come after it, to see what the file system really allocated. st_blocks
        // counts units of 512 bytes, so 64 MiB or more on disk means the hole was filled in. The
        // skip leaves the whole test, not just this round of the loop.
        if (truncate(stuff.c_str(), HUGE_STUFF_BYTES) != 0 || stat(stuff.c_str(), &info) != 0 ||
            info.st_blocks * 512 >= HUGE_STUFF_BYTES / 16)
            GTEST_SKIP() << "the file system of " << dir.path << " keeps no sparse files";
        Session run = StartGravden(dir, Options({"--check", "N1"}, LOCAL_MODE));
        const ExitResult end = WaitForExit(run, 60);
        ASSERT_TRUE(end.exited);
        const std::string printed = Joined(PrintedLines(run));
        EXPECT_EQ(end.status, c.failure.empty() ? 0 : 1) << printed;
        if (!c.failure.empty()) {
            EXPECT_NE(printed.find("FAIL  "), std::string::npos) << printed;
        }
        // The good case must also report that the lists were read, so a check that passed over the
        // file in silence would not pass here.
        EXPECT_NE(printed.find(c.failure.empty() ? "Stuff.Dat: the fourteen lists read" : c.failure),
                  std::string::npos)
            << printed;
        EXPECT_LT(run.peakKilobytes, PEAK_LIMIT_KILOBYTES);
    }
}

// Only the first argument asks for the check: after the node number it is a visit like any other.
TEST(NodeCheck, IsAskedForByTheFirstArgumentOnly) {
    BoardDir dir = MakeBoard(DefaultBoard());
    // The same two arguments as the usual check, in the other order. Reaching the pause prompt
    // shows that a visit began, and hanging up ends it, since the prompt would otherwise go on
    // waiting for a key.
    Session run = StartGravden(dir, Options({"N1", "--check"}));
    EXPECT_TRUE(WaitForPause(run));
    HangUp(run);
    EXPECT_TRUE(WaitForExit(run).exited);
}

}  // namespace
