// A board with something wrong: each start-up failure ends in order, shows the sysop its diagnosis
// on the console, and writes nothing. Run under faketime at ten times speed, so the handlers'
// pauses of 2 and 3 seconds pass quickly.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

struct FailureCase {
    const char* name;
    std::function<void(Board&)> changeBoard;           // before the board is written
    std::function<void(const BoardDir&)> changeFiles;  // after
    std::vector<std::string> lines;                    // the diagnosis, in this order
    // Before the port start-up has chosen the console, a diagnosis goes to standard error.
    bool onStandardError = false;
    const char* faults = "";  // GRAVDEN_FAULTS, when the fault comes from the fault shim
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class StartUpFailure : public ::testing::TestWithParam<FailureCase> {};

const char* const FATAL = "Sysop: Fatal Error encountered!";

// Row of the first console row at or below `from` that holds the text, or 0.
int RowHolding(const Screen& screen, const std::string& text, int from) {
    for (int row = from; row <= screen.rows; ++row) {
        if (RowText(screen, row).find(text) != std::string::npos) return row;
    }
    return 0;
}

// The case's board, wired for the mode.
BoardDir FailureBoard(const FailureCase& c, LineMode mode) {
    Board board = DefaultBoard();
    UseLineMode(board, mode);
    if (c.changeBoard) c.changeBoard(board);
    BoardDir dir = MakeBoard(board);
    if (c.changeFiles) c.changeFiles(dir);
    return dir;
}

Session StartFast(const BoardDir& dir, LineMode mode, const char* faults = "") {
    RunOptions options = Options({"N1"}, mode);
    UseFakeTime(options, "+0 x10");
    if (faults[0] != '\0') UseFaults(options, faults);
    return StartGravden(dir, options);
}

TEST_P(StartUpFailure, EndsInOrderAndWritesNothing) {
    const FailureCase& c = GetParam();
    BoardDir dir = FailureBoard(c, LOCAL_MODE);
    auto before = SnapshotOfBoard(dir);
    Session run = StartFast(dir, LOCAL_MODE, c.faults);
    if (c.onStandardError) {
        for (const std::string& line : c.lines)
            EXPECT_TRUE(WaitForStderr(run, line));
    } else if (!c.lines.empty()) {
        // Read while the handler pauses: on the way out the view gives the terminal back.
        ASSERT_TRUE(WaitForText(run, CONSOLE, c.lines.back()));
        int row = 1;
        for (const std::string& line : c.lines) {
            int found = RowHolding(run.console, line, row);
            EXPECT_GT(found, 0) << "\"" << line << "\" below row " << row << "\n"
                                << DescribeScreen(run.console);
            row = found > 0 ? found + 1 : row;
        }
    }
    ExitResult end = WaitForExit(run, 10);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(SnapshotOfBoard(dir), before) << "nothing may be written";
}

// With the caller on the host's driver the console has no terminal: nothing of a diagnosis reaches
// the caller's line, nor standard error once the port start-up has run (it may be the line too).
TEST_P(StartUpFailure, InDriverModeNothingReachesTheCaller) {
    const FailureCase& c = GetParam();
    BoardDir dir = FailureBoard(c, DRIVER_MODE);
    auto before = SnapshotOfBoard(dir);
    Session run = StartFast(dir, DRIVER_MODE, c.faults);
    ExitResult end = WaitForExit(run, 10);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    for (const std::string& line : c.lines) {
        EXPECT_EQ(CallerBytes(run).find(line), std::string::npos) << line;
        EXPECT_EQ(run.stderrText.find(line) != std::string::npos, c.onStandardError) << line;
    }
    if (!c.onStandardError) {
        EXPECT_EQ(run.stderrText, "");
    }
    EXPECT_EQ(SnapshotOfBoard(dir), before) << "nothing may be written";
    // Without a system log the diagnosis is kept in the board directory.
    if (!SystemLogListening()) {
        const std::string logged = ReadFile(dir, FALLBACK_LOG);
        for (const std::string& line : c.lines)
            EXPECT_NE(logged.find(line), std::string::npos) << line << "\n" << logged;
        if (!c.lines.empty()) {
            EXPECT_EQ(logged.find(" node 1 gravden: "), 19u) << "after the time\n" << logged;
        }
    }
}

// The item tables cut short: the last item of list 14 is missing.
void CutStuff(const BoardDir& dir) {
    std::string stuff = ReadFile(dir, "data/Stuff.Dat");
    WriteFile(dir, "data/Stuff.Dat", stuff.substr(0, stuff.rfind(',')) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Boards, StartUpFailure,
    ::testing::Values(
        FailureCase{"NoTimeFile",
                    nullptr,
                    [](const BoardDir& d) { RemoveFile(d, "TimeLeft.1"); },
                    {FATAL, "open TimeLeft.1: No such file or directory"}},
        FailureCase{"TimeFileWithOneNumber",
                    nullptr,
                    [](const BoardDir& d) { WriteFile(d, "TimeLeft.1", " 30 \r\n"); },
                    {FATAL, "TimeLeft.1: input past end of file"}},
        FailureCase{"NoModemFile",
                    nullptr,
                    [](const BoardDir& d) { RemoveFile(d, "MODEM.1"); },
                    {FATAL, "MODEM.1"},
                    true},
        FailureCase{"ModemFileWithEightItems",
                    nullptr,
                    [](const BoardDir& d) {
                        WriteFile(d, "MODEM.1", "John Caller\r\n0\r\n0\r\n8\r\n0\r\n1\r\n0\r\n0\r\n");
                    },
                    {FATAL, "MODEM.1: input past end of file"},
                    true},
        FailureCase{"NoMessageFile",
                    nullptr,
                    [](const BoardDir& d) { RemoveFile(d, "data/Modulex.dat"); },
                    {FATAL, "open data/Modulex.dat: No such file or directory"}},
        FailureCase{"DataDirectoryMissing",
                    nullptr,
                    [](const BoardDir& d) {
                        Board moved = DefaultBoard();
                        UseLineMode(moved, LOCAL_MODE);
                        moved.dataDirectory = "nowhere/";
                        WriteFile(d, HostConfigName(1), HostConfigBytes(moved));
                    },
                    {"Possible: DATA directory not found... please run Install.",
                     "open nowhere/Modulex.dat: No such file or directory"}},
        FailureCase{"NoStuffFile",
                    nullptr,
                    [](const BoardDir& d) { RemoveFile(d, "data/Stuff.Dat"); },
                    {"Error: the item tables could not be loaded.", "Possible: STUFF.DAT is i/c."}},
        FailureCase{"StuffFileCutShort",
                    nullptr,
                    CutStuff,
                    {"Error: the item tables could not be loaded.", "Possible: STUFF.DAT is i/c.",
                     "data/Stuff.Dat: input past end of file at item 11 of 11 in list 14"}},
        FailureCase{"StuffFileEndingInList3",
                    nullptr,
                    [](const BoardDir& d) {
                        // Lists 1 and 2 (13 items each) and 4 items of list 3.
                        std::string stuff = ReadFile(d, "data/Stuff.Dat");
                        size_t end = 0;
                        for (int item = 0; item < 13 + 13 + 4; ++item)
                            end = stuff.find_first_of(",\n", end) + 1;
                        WriteFile(d, "data/Stuff.Dat", stuff.substr(0, end));
                    },
                    {"Possible: STUFF.DAT is i/c.",
                     "data/Stuff.Dat: input past end of file at item 5 of 13 in list 3"}},
        FailureCase{"NoNameList",
                    nullptr,
                    [](const BoardDir& d) { RemoveFile(d, "data/NAMELIST.DAT"); },
                    {"Error: the player name list could not be read.", "Possible: Unknown.",
                     "open data/NAMELIST.DAT: No such file or directory"}},
        FailureCase{"NoPlayerFile",
                    nullptr,
                    [](const BoardDir& d) { RemoveFile(d, "data/PLAYERS.DAT"); },
                    {"Error: the game hit a problem and has to stop.", "Possible: Unknown.",
                     "open data/PLAYERS.DAT: No such file or directory"}},
        FailureCase{"PlayerFileIsALinkLoop",
                    nullptr,
                    [](const BoardDir& d) {
                        RemoveFile(d, "data/PLAYERS.DAT");
                        std::filesystem::create_symlink("PLAYERS.DAT", d.path + "/data/PLAYERS.DAT");
                    },
                    {"Error: the game hit a problem and has to stop.", "Possible: Unknown.",
                     "open data/PLAYERS.DAT: Too many levels of symbolic links"}},
        FailureCase{"PlayerFileReadFails",
                    nullptr,
                    nullptr,
                    {"Error: the game hit a problem and has to stop.", "Possible: Unknown.",
                     "read data/PLAYERS.DAT: Input/output error"},
                    false,
                    "pread:1+:EIO:PLAYERS.DAT"},
        FailureCase{"PlayerFileWriteFails",
                    nullptr,
                    nullptr,
                    {"Error: the game hit a problem and has to stop.", "Possible: Unknown.",
                     "write data/PLAYERS.DAT: Input/output error"},
                    false,
                    "pwrite:1+:EIO:PLAYERS.DAT"},
        FailureCase{"EmptyLineBeforeTheCaller",
                    [](Board& b) {
                        b.nameList = {"Vexy Smith~Lady Vex", "", "John Caller~Crusher"};
                    },
                    nullptr,
                    {"Error: the player name list could not be read.", "Possible: Unknown."}},
        FailureCase{
            "CallerNotInTheNameList", [](Board& b) { b.nameList = {"Vexy Smith~Lady Vex"}; }, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty line after the caller's own line does no harm: the search has stopped.
TEST(StartUp, EmptyLineAfterTheCallerIsNeverRead) {
    auto [board, dir, run] = StartDefaultVisit(DRIVER_MODE, [&](Board& board) {
        board.nameList = {"  John Caller ~  Crusher  ", "", "Vexy Smith~Lady Vex"};
    });
    EXPECT_TRUE(WaitForText(run, CALLER, "PresS AnY KeY"));
}

// A host file can hold any byte: a data directory with an escape sequence in it reaches the
// sysop's screen and GRAVDEN_LOG in ^X forms, and never raw.
TEST(StartUp, ControlBytesOfAHostFileReachTheDiagnosisAsCaretForms) {
    Board board = DefaultBoard();
    UseLineMode(board, LOCAL_MODE);
    BoardDir dir = MakeBoard(board);
    Board moved = board;
    moved.dataDirectory = "no\x1b[2Jwhere/";
    WriteFile(dir, HostConfigName(1), HostConfigBytes(moved));
    RunOptions options = Options({"N1"}, LOCAL_MODE);
    UseFakeTime(options, "+0 x10");
    options.environment.push_back("GRAVDEN_LOG=" + dir.path + "/named.log");
    Session run = StartGravden(dir, options);
    EXPECT_TRUE(WaitForText(run, CONSOLE, "open no^[[2Jwhere/Modulex.dat"));
    ExitResult end = WaitForExit(run, 10);
    ASSERT_TRUE(end.exited);
    const std::string logged = ReadFile(dir, "named.log");
    EXPECT_NE(logged.find(" node 1 gravden: Sysop: Fatal Error encountered!\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find(": open no^[[2Jwhere/Modulex.dat: "), std::string::npos) << logged;
    EXPECT_EQ(logged.find('\x1b'), std::string::npos) << logged;
    EXPECT_EQ(run.console.raw.find("no\x1b[2J"), std::string::npos);
}

}  // namespace
