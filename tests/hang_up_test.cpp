// A host hangs the door up by closing the caller's line or by SIGHUP / SIGTERM: the program saves
// the caller, writes no time file and ends with status 0 at once.
#include <signal.h>

#include <iostream>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

enum HowToEnd { CLOSE_LINE, SIGNAL_HUP, SIGNAL_TERM };

// When the call ends: while start-up runs, while the title screen's pause waits for a key, or at
// the lobby's command prompt.
enum Stage { DURING_START_UP, AT_THE_PAUSE, IN_THE_LOBBY };

struct HangUpCase {
    const char* name;
    LineMode mode;
    HowToEnd how;
    bool controllingTerminal;  // driver mode: the line is the program's controlling terminal
    Stage stage;
    DriverLine line;  // driver mode: pseudo-terminal, socket or pipes
};

class LineDrop : public ::testing::TestWithParam<HangUpCase> {};

void PrintTo(const HangUpCase& c, std::ostream* out) {
    *out << c.name;
}

void EndTheCall(Session& run, HowToEnd how) {
    if (how == CLOSE_LINE) HangUp(run);
    if (how == SIGNAL_HUP) SendSignal(run, SIGHUP);
    if (how == SIGNAL_TERM) SendSignal(run, SIGTERM);
}

// The time file is written in a form the module never writes, so any rewrite shows.
constexpr const char* TIME_FILE = "30\r\n0\r\n";

TEST_P(LineDrop, SavesTheCallerAndEndsWithStatusZero) {
    const HangUpCase& c = GetParam();
    Board board = DefaultBoard();
    UseLineMode(board, c.mode);
    board.timeLeft = TIME_FILE;
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"}, c.mode);
    options.lineIsControllingTerminal = c.controllingTerminal;
    options.driverLine = c.line;
    Session run = StartGravden(dir, options);
    Side side = c.mode == LOCAL_MODE ? CONSOLE : CALLER;
    if (c.stage != DURING_START_UP) {
        ASSERT_TRUE(WaitForPause(run, side));
        if (c.stage == IN_THE_LOBBY) {
            ASSERT_TRUE(EnterRoom(run, "\r", "Lobby of the Lair"));
        }
        PumpFor(run, 0.1);
        ASSERT_TRUE(Running(run)) << "the program should wait for a key";
    } else if (c.how != CLOSE_LINE || c.mode == DEVICE_MODE) {
        // A signal needs the program's handler in place, and a device must have been opened (one
        // that cannot be opened is a silent line, not a hang-up); the first screen clear shows both.
        ASSERT_TRUE(WaitForBytes(run, CALLER, "\x1b[2J"));
    }

    EndTheCall(run, c.how);
    ExitResult end = WaitForExit(run, 5);
    ASSERT_FALSE(end.timedOut) << "still running 5 s after the hang-up";
    EXPECT_TRUE(end.exited) << "killed by signal " << end.signal;
    EXPECT_EQ(end.status, 0);
    std::cout << "[ figure   ] " << c.name << ": ended " << end.seconds << " s after the hang-up\n";

    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), TIME_FILE);
    if (c.stage != DURING_START_UP) {
        std::vector<std::string> records = ReadPlayerRecords(dir, board);
        ASSERT_EQ(records.size(), 3u);
        const std::string& crusher = records[0];
        EXPECT_EQ(RecordField(crusher, 1, 15), "Crusher        ");
        EXPECT_EQ(RecordField(crusher, 37 + 12, 1), " ") << "flags character 13 is cleared on the way out";
        EXPECT_EQ(RecordField(crusher, 56, 1), "|");
        EXPECT_EQ(RecordField(crusher, 239, 2), "  ");
        EXPECT_EQ(records[1], PlayerRecordBytes(board.players[1])) << "other players untouched";
        EXPECT_EQ(records[2], PlayerRecordBytes(board.players[2]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LineDrop,
    ::testing::Values(
        HangUpCase{"DriverLineClosedAtPause", DRIVER_MODE, CLOSE_LINE, false, AT_THE_PAUSE, LINE_PTY},
        HangUpCase{"DriverControllingLineClosedAtPause", DRIVER_MODE, CLOSE_LINE, true, AT_THE_PAUSE,
                   LINE_PTY},
        HangUpCase{"DriverSighupAtPause", DRIVER_MODE, SIGNAL_HUP, false, AT_THE_PAUSE, LINE_PTY},
        HangUpCase{"DriverSigtermAtPause", DRIVER_MODE, SIGNAL_TERM, false, AT_THE_PAUSE, LINE_PTY},
        HangUpCase{"DeviceLineClosedAtPause", DEVICE_MODE, CLOSE_LINE, false, AT_THE_PAUSE, LINE_PTY},
        HangUpCase{"DeviceSighupAtPause", DEVICE_MODE, SIGNAL_HUP, false, AT_THE_PAUSE, LINE_PTY},
        HangUpCase{"LocalSighupAtPause", LOCAL_MODE, SIGNAL_HUP, false, AT_THE_PAUSE, LINE_PTY},
        HangUpCase{"DriverLineClosedInTheLobby", DRIVER_MODE, CLOSE_LINE, false, IN_THE_LOBBY, LINE_PTY},
        HangUpCase{"DriverSighupInTheLobby", DRIVER_MODE, SIGNAL_HUP, false, IN_THE_LOBBY, LINE_PTY},
        HangUpCase{"DeviceLineClosedInTheLobby", DEVICE_MODE, CLOSE_LINE, false, IN_THE_LOBBY, LINE_PTY},
        HangUpCase{"LocalSigtermInTheLobby", LOCAL_MODE, SIGNAL_TERM, false, IN_THE_LOBBY, LINE_PTY},
        HangUpCase{"SocketClosedAtPause", DRIVER_MODE, CLOSE_LINE, false, AT_THE_PAUSE, LINE_SOCKET},
        HangUpCase{"SocketSighupInTheLobby", DRIVER_MODE, SIGNAL_HUP, false, IN_THE_LOBBY, LINE_SOCKET},
        HangUpCase{"PipesClosedAtPause", DRIVER_MODE, CLOSE_LINE, false, AT_THE_PAUSE, LINE_PIPES},
        HangUpCase{"PipesClosedInTheLobby", DRIVER_MODE, CLOSE_LINE, false, IN_THE_LOBBY, LINE_PIPES},
        HangUpCase{"DriverLineClosedAtOnce", DRIVER_MODE, CLOSE_LINE, false, DURING_START_UP, LINE_PTY},
        HangUpCase{"DriverSighupAtOnce", DRIVER_MODE, SIGNAL_HUP, false, DURING_START_UP, LINE_PTY},
        HangUpCase{"DeviceLineClosedAtOnce", DEVICE_MODE, CLOSE_LINE, false, DURING_START_UP, LINE_PTY}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
