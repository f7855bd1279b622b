// Faults after start-up, through the real program: the handler in force shows the sysop its
// diagnosis on the console, and the record is saved or not as that handler says; the time file is
// never written by a handler.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const char* const FATAL = "Sysop: Fatal Error encountered!";
const std::string GENERAL_ERROR = DefaultMessages()[226];
constexpr int INSIDE_MARK_AT = 37 + 12;    // flags character 13: "+" while inside the module
const char* const TIME_FILE = "7,30\r\n";  // a form the module never writes

// Waits for the lines while the handler pauses: the view gives the terminal back at the end.
::testing::AssertionResult WaitForLines(Session& run, const std::vector<std::string>& lines) {
    WaitUntil(
        run, [&] { return bool(LinesInOrder(run.console, lines)); }, 5);
    return LinesInOrder(run.console, lines);
}

struct PlayFault {
    const char* name;
    std::function<void(const BoardDir&)> breakBoard;  // at the terminal's prompt
    std::vector<std::string> consoleLines;            // in this order
    bool recordSaved;                                 // by the general handler's way out
};

void PrintTo(const PlayFault& c, std::ostream* out) {
    *out << c.name;
}

class FaultDuringPlay : public ::testing::TestWithParam<PlayFault> {};

// The caller asks for the patient list ("1"), which reads the name list and the player file.
TEST_P(FaultDuringPlay, EndsThroughItsHandler) {
    const PlayFault& c = GetParam();
    Board board = DefaultBoard();
    UseLineMode(board, DEVICE_MODE);
    board.timeLeft = TIME_FILE;
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"}, DEVICE_MODE);
    UseFakeTime(options, "+0 x10");  // the handlers' pauses pass quickly
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WalkToTheTerminal(run));
    ASSERT_EQ(RecordField(ReadPlayerRecords(dir, board).at(0), INSIDE_MARK_AT, 1), "+");
    c.breakBoard(dir);
    TypeKeys(run, CALLER, "1");

    EXPECT_TRUE(WaitForLines(run, c.consoleLines));
    ExitResult end = WaitForExit(run, 8);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    for (const std::string& line : c.consoleLines)
        EXPECT_EQ(CallerBytes(run).find(line), std::string::npos) << "the caller saw \"" << line << "\"";
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), TIME_FILE);
    std::vector<std::string> records = ReadPlayerRecords(dir, board);
    if (c.recordSaved) {
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(RecordField(records.at(0), INSIDE_MARK_AT, 1), " ");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FaultDuringPlay,
    ::testing::Values(
        PlayFault{"NameListGone",
                  [](const BoardDir& d) { RemoveFile(d, "data/NAMELIST.DAT"); },
                  {GENERAL_ERROR, "Possible: Unknown."},
                  true},
        // The general handler's own save fails in turn: the fatal end, which names the first fault.
        PlayFault{"PlayerFileGone",
                  [](const BoardDir& d) { RemoveFile(d, "data/PLAYERS.DAT"); },
                  {GENERAL_ERROR, "Possible: Unknown.", FATAL, "Possible: Unknown.", "data/PLAYERS.DAT"},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Time up, and the time file cannot be written: the general handler ends the visit with the record
// saved, whatever the tick was doing when the fault came.
TEST(FaultAtTimeUp, SavesTheRecordAndLeavesTheTimeFile) {
    Board board = DefaultBoard();
    UseLineMode(board, DEVICE_MODE);
    board.timeLeft = " 1 \r\n 5 \r\n";                // time up five ticks after start-up
    board.players[0].flags = "            +      |";  // as a save that did not clear the mark left it
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"}, DEVICE_MODE);
    UseFakeTime(options, "+0 x10");
    UseFaults(options, "rename:1:EACCES:TimeLeft.1");  // the new time file cannot be put in place
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_TRUE(WaitForLines(run, {GENERAL_ERROR, "Possible: Unknown"}));
    ExitResult end = WaitForExit(run, 8);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), board.timeLeft);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().rfind("TimeLeft.1.", 0), std::string::npos)
            << entry.path();
    EXPECT_EQ(RecordField(ReadPlayerRecords(dir, board).at(0), INSIDE_MARK_AT, 1), " ");
}

// The name-list handler cannot read its own message: the program ends at once, with no further
// diagnosis and nothing written.
TEST(NameListHandler, WhoseMessageCannotBeReadEndsAtOnce) {
    Board board = DefaultBoard();
    UseLineMode(board, DEVICE_MODE);
    BoardDir dir = MakeBoard(board);
    RemoveFile(dir, "data/NAMELIST.DAT");
    const auto before = Snapshot(dir);
    RunOptions options = Options({"N1"}, DEVICE_MODE);
    UseFaults(options, "pread:1+:EIO:Modulex");  // the message file opens, but its reads fail
    Session run = StartGravden(dir, options);
    ExitResult end = WaitForExit(run, 5);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    const std::string shown = ScreenText(run.console) + run.stderrText;
    EXPECT_EQ(shown.find("Possible"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(FATAL), std::string::npos) << shown;
    EXPECT_EQ(Snapshot(dir), before);
}

}  // namespace
