// A failed start on a node with a caller's line: the handlers' diagnoses reach the sysop's console
// and nothing of them the caller's line; every file of the board stays as it was.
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

// The lines must stand on the console in order, each on a row below the one before.
::testing::AssertionResult LinesInOrder(const Screen& screen, const std::vector<std::string>& lines) {
    int row = 0;
    for (const std::string& line : lines) {
        int found = 0;
        for (int r = row + 1; r <= screen.rows && found == 0; ++r)
            if (RowText(screen, r).find(line) != std::string::npos) found = r;
        if (found == 0)
            return ::testing::AssertionFailure() << "\"" << line << "\" missing\n" << DescribeScreen(screen);
        row = found;
    }
    return ::testing::AssertionSuccess();
}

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

}  // namespace
