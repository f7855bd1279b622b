// Start-up on a node with a caller's line. A failed start: the handlers' diagnoses reach the sysop's
// console and nothing of them the caller's line; every file of the board stays as it was. A good
// start: what the start-up save leaves on disk, and a caller the player file does not hold.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const char* const FATAL = "Sysop: Fatal Error encountered!";

struct StartCase {
    const char* name;
    std::function<void(Board&)> changeBoard;           // before the board is written
    std::function<void(const BoardDir&)> changeFiles;  // after
    std::vector<std::string> consoleLines;             // shown to the sysop, in this order
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedStartWithALine : public ::testing::TestWithParam<StartCase> {};

TEST_P(FailedStartWithALine, DiagnosisOnTheConsoleOnly) {
    const StartCase& c = GetParam();
    Board board = DefaultBoard();
    UseLineMode(board, DEVICE_MODE);
    if (c.changeBoard) c.changeBoard(board);
    BoardDir dir = MakeBoard(board);
    if (c.changeFiles) c.changeFiles(dir);
    const auto before = Snapshot(dir);

    RunOptions options = Options({"N1"}, DEVICE_MODE);
    UseFakeTime(options, "+0 x10");  // the handlers' pauses pass quickly
    Session run = StartGravden(dir, options);
    // The view gives the terminal back when the program ends, so the lines are looked for meanwhile.
    if (!c.consoleLines.empty()) {
        WaitUntil(
            run, [&] { return bool(LinesInOrder(run.console, c.consoleLines)); }, 5);
        EXPECT_TRUE(LinesInOrder(run.console, c.consoleLines));
    }
    ExitResult end = WaitForExit(run, 8);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    for (const std::string& line : c.consoleLines)
        EXPECT_EQ(CallerBytes(run).find(line), std::string::npos) << "the caller saw \"" << line << "\"";
    EXPECT_EQ(Snapshot(dir), before);
}

const Board DEFAULT = DefaultBoard();
const std::string TABLES_ERROR = DefaultMessages()[225];
const std::string NAME_LIST_ERROR = DefaultMessages()[227];

INSTANTIATE_TEST_SUITE_P(
    Boards, FailedStartWithALine,
    ::testing::Values(StartCase{"MissingStuff",
                                nullptr,
                                [](const BoardDir& d) { RemoveFile(d, "data/Stuff.Dat"); },
                                {TABLES_ERROR, "Possible: STUFF.DAT is i/c."}},
                      StartCase{"EmptyLineBeforeTheCaller",
                                [](Board& b) {
                                    b.nameList = {"Vexy Smith~Lady Vex", "", "John Caller~Crusher"};
                                },
                                nullptr,
                                {NAME_LIST_ERROR, "Possible: Unknown."}},
                      StartCase{"DataDirectoryMissing",
                                nullptr,
                                [](const BoardDir& d) {
                                    Board moved = DEFAULT;
                                    moved.dataDirectory = "nowhere\\";
                                    WriteFile(d, "MAZORIA.1", HostConfigBytes(moved));
                                },
                                {FATAL, "Possible: DATA directory not found... please run Install."}}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr int FLAGS_AT = 37;

// The start-up save comes before the skill level is raised in memory: at the title pause the file
// still holds the stored 0 with the inside mark set; the save before the first command writes 1.
TEST(StartUpSave, KeepsTheStoredSkillLevelUntilTheNextSave) {
    auto [board, dir, run] =
        StartDefaultVisit(DRIVER_MODE, [&](Board& board) { board.players[0].skillLevel = "0"; });
    ASSERT_TRUE(WaitForPause(run));
    std::string record = ReadPlayerRecords(dir, board).at(0);
    EXPECT_EQ(RecordField(record, 75, 2), "0 ");
    EXPECT_EQ(RecordField(record, FLAGS_AT + 12, 1), "+");
    ASSERT_TRUE(Command(run, "\r"));
    EXPECT_EQ(RecordField(ReadPlayerRecords(dir, board).at(0), 75, 2), "1 ");
    HangUp(run);
    EXPECT_TRUE(WaitForExit(run).exited);
}

// The name list names a player that PLAYERS.DAT does not hold: the visit goes on with empty fields,
// no save finds a record, and the empty hit points end it by the killed path after the first
// command, with the time file written.
TEST(StartUp, AGameNameWithoutARecordEndsByTheKilledPathAndSavesNothing) {
    Board board = DefaultBoard();
    board.nameList = {"John Caller~Ghost"};
    board.messages[99] = "`@You died.";
    board.timeLeft = "30,0\r\n";  // a form the module never writes
    BoardDir dir = MakeBoard(board);
    const std::vector<std::string> before = ReadPlayerRecords(dir, board);
    RunOptions options = Options({"N1"});
    UseFakeTime(options, "+0 x10");  // the killed path's pause passes quickly
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run));
    TypeKeys(run, CALLER, "\r");
    ASSERT_TRUE(WaitForBytes(run, CALLER, "\x1b[0;31;40m]: \x1b[1;33;40m"));  // the prompt's end
    TypeKeys(run, CALLER, "z");
    ExitResult end = WaitForExit(run);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(WaitForBytes(run, CALLER, "\x1b[1;31;40mYou died.\r\n\r\n\r\n", 0));
    EXPECT_EQ(ReadPlayerRecords(dir, board), before);
    EXPECT_NE(ReadFile(dir, "TimeLeft.1"), board.timeLeft) << "written back on the way out";
}

}  // namespace
