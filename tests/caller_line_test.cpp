// What reaches the caller, and what the caller's keys do, on the lines today's hosts hand over:
// descriptors a host left closed, standard error on the caller's line, Ctrl-C, Enter as a lone LF,
// an arrow at a pause, and the sysop's keys typed while the line is stalled.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const std::string NO_MATCH = "You can't do that here.";
const char* const FOSSIL_NOTE = "SYSOP: Fossil was not initialized correctly.";
const char* const WATCH_POINT_NAME = "gravden-node1.sock";

// A file outside the board that every diagnosis goes to, so the board itself shows any write.
struct OutsideLog {
    BoardDir dir;
    std::string path = dir.path + "/diagnoses.log";
    std::string Entry() const { return "GRAVDEN_LOG=" + path; }
    std::string Text() const { return ReadFile(dir, "diagnoses.log"); }
};

struct ClosedCase {
    const char* name;
    std::string program;
    std::vector<std::string> arguments;
    const char* closing;  // shell redirections that close descriptors before the program runs
    int status;           // the program's exit status
    bool saysTheLineCouldNotStart;
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
    *out << c.name;
}

class ClosedAtStart : public ::testing::TestWithParam<ClosedCase> {};

// A host that closes 0, 1 or 2 gets no line out of the descriptors the program opens itself: the
// module says the line could not be started and ends, and no program touches a file of the board.
TEST_P(ClosedAtStart, NoProgramTakesItsOwnDescriptorsForTheLine) {
    const ClosedCase& c = GetParam();
    BoardDir dir = MakeBoard(DefaultBoard());
    const auto before = Snapshot(dir);
    OutsideLog log;
    RunOptions options = Options(c.arguments);
    options.program = c.program;
    options.commandPrefix = {"sh", "-c", std::string("exec \"$0\" \"$@\" ") + c.closing};
    options.environment = {log.Entry()};
    Session run = StartGravden(dir, options);
    ExitResult end = WaitForExit(run, 10);
    ASSERT_FALSE(end.timedOut) << "still running 10 s after the start";
    EXPECT_TRUE(end.exited) << "killed by signal " << end.signal;
    EXPECT_EQ(end.status, c.status);
    EXPECT_EQ(Snapshot(dir), before) << "a file of the board changed";
    if (c.saysTheLineCouldNotStart) {
        EXPECT_NE(log.Text().find(FOSSIL_NOTE), std::string::npos) << log.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ClosedAtStart,
    ::testing::Values(ClosedCase{"ModuleAllThree", GRAVDEN_BINARY, {"N1"}, "<&- >&- 2>&-", 0, true},
                      ClosedCase{"ModuleInput", GRAVDEN_BINARY, {"N1"}, "<&-", 0, true},
                      ClosedCase{"ModuleOutput", GRAVDEN_BINARY, {"N1"}, ">&-", 0, true},
                      ClosedCase{"Setup", GRAVDEN_SETUP_BINARY, {}, "<&- >&- 2>&-", 1, false},
                      ClosedCase{"Spy", GRAVDEN_SPY_BINARY, {"N1"}, "<&- >&- 2>&-", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct StandardErrorCase {
    const char* name;
    LineMode mode;
    DriverLine line;
    bool onTheLine;  // standard error is the caller's line; otherwise the sysop's console
};

void PrintTo(const StandardErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class StartUpNotes : public ::testing::TestWithParam<StandardErrorCase> {};

// Notes of the start-up (the watch point's, a bad GRAVDEN_TELNET) go to the log. Where standard
// error is the caller's line they never reach it; where it is the sysop's terminal they still do.
TEST_P(StartUpNotes, NeverReachTheCallerThroughStandardError) {
    const StandardErrorCase& c = GetParam();
    Board board = DefaultBoard();
    UseLineMode(board, c.mode);
    BoardDir dir = MakeBoard(board);
    WriteFile(dir, WATCH_POINT_NAME, "no socket");  // the watch point cannot be made: a note
    OutsideLog log;
    RunOptions options = Options({"N1"}, c.mode);
    options.driverLine = c.line;
    options.standardErrorOnLine = c.onTheLine;
    options.standardErrorOnConsole = !c.onTheLine;
    options.environment = {log.Entry(), "GRAVDEN_TELNET=yes"};
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run));
    for (const std::string note : {"Watch point", "GRAVDEN_TELNET"}) {
        EXPECT_NE(log.Text().find(note), std::string::npos) << note << " not logged: " << log.Text();
        EXPECT_EQ(CallerBytes(run).find(note), std::string::npos) << note << " reached the caller";
        if (!c.onTheLine) {
            EXPECT_NE(run.console.raw.find(note), std::string::npos) << note;
        }
    }
    HangUp(run);
    ExitResult end = WaitForExit(run);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, StartUpNotes,
                         ::testing::Values(StandardErrorCase{"OneSocket", DRIVER_MODE, LINE_SOCKET, true},
                                           StandardErrorCase{"OnePty", DRIVER_MODE, LINE_PTY, true},
                                           StandardErrorCase{"SysopsTerminal", DEVICE_MODE, LINE_PTY, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A caller on pipes (netcat, ssh -T) ends a line with LF alone: it is Enter, at the pause and at a
// room prompt, never a key no command matches.
TEST(CallerKeys, ALoneLineFeedIsEnter) {
    BoardDir dir = MakeBoard(DefaultBoard());
    RunOptions options = Options({"N1"});
    options.driverLine = LINE_PIPES;
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run));
    ASSERT_TRUE(Command(run, "\n"));
    EXPECT_EQ(PromptCount(run), 1);
    ASSERT_TRUE(Command(run, "e"));
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: Chamber of the Grave Shade"));
    ASSERT_TRUE(Command(run, "\n"));  // the Chamber's default: back to the Lobby
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: Lobby of the Lair"));
    EXPECT_TRUE(StaysAt(run, CallerBytes(run).size()));
    EXPECT_FALSE(ScreenHolds(run.caller, NO_MATCH)) << DescribeScreen(run.caller);
    ASSERT_TRUE(LeaveFromTheLobby(run));
}

// An arrow pressed "to continue" ends the pause; at a room prompt it is still no command.
TEST(CallerKeys, AnArrowEndsAPauseAndIsNoCommand) {
    BoardDir dir = MakeBoard(DefaultBoard());
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WaitForPause(run));
    ASSERT_TRUE(Command(run, "\x1b[B"));
    EXPECT_EQ(PromptCount(run), 1);
    TypeKeys(run, CALLER, "\x1bOA\x1b[D");
    EXPECT_TRUE(StaysAt(run, CallerBytes(run).size()));
    ASSERT_TRUE(Command(run, "e"));
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: Chamber of the Grave Shade"));
    EXPECT_FALSE(ScreenHolds(run.caller, NO_MATCH)) << DescribeScreen(run.caller);
    EXPECT_EQ(PromptCount(run), 2);
}

// Ctrl-C (SIGINT) ends a visit as SIGTERM does: the record saved with the mark cleared, no time
// file, status 0.
TEST(CallerKeys, SigintEndsTheVisitInOrder) {
    auto [board, dir, run] = StartDefaultVisit(DRIVER_MODE, [&](Board& board) {
        board.timeLeft = "30\r\n0\r\n";  // a form the module never writes, so a rewrite shows
    });
    ASSERT_TRUE(WaitForPause(run));
    ASSERT_TRUE(EnterRoom(run, "\r", "Lobby of the Lair"));
    std::vector<std::string> inside = ReadPlayerRecords(dir, board);
    ASSERT_EQ(inside.size(), 3u);
    ASSERT_EQ(RecordField(inside[0], 37 + 12, 1), "+") << "the caller is marked inside";
    SendSignal(run, SIGINT);
    ExitResult end = WaitForExit(run, 5);
    ASSERT_FALSE(end.timedOut) << "still running 5 s after SIGINT";
    EXPECT_TRUE(end.exited) << "killed by signal " << end.signal;
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), board.timeLeft);
    std::vector<std::string> records = ReadPlayerRecords(dir, board);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(RecordField(records[0], 37 + 12, 1), " ") << "flags character 13 is cleared on the way out";
}

// A host that starts the module with SIGINT ignored (as a shell does for a background program)
// keeps it ignored: the visit goes on.
TEST(CallerKeys, AnIgnoredSigintStaysIgnored) {
    BoardDir dir = MakeBoard(DefaultBoard());
    RunOptions options = Options({"N1"});
    options.commandPrefix = {"sh", "-c", "trap '' INT; exec \"$0\" \"$@\""};
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run));
    SendSignal(run, SIGINT);
    ASSERT_TRUE(Command(run, "\r"));
    EXPECT_TRUE(Running(run));
    ASSERT_TRUE(LeaveFromTheLobby(run));
}

// How many bytes the terminal holds for whoever reads it next.
int BytesWaitingOn(int terminal) {
    int waiting = -1;
    ioctl(terminal, FIONREAD, &waiting);
    return waiting;
}

// The same for a terminal that may be in canonical mode, where only whole lines would count.
int BytesLeftOn(int terminal) {
    termios modes{};
    if (tcgetattr(terminal, &modes) == 0) {
        modes.c_lflag &= ~ICANON;
        tcsetattr(terminal, TCSANOW, &modes);
    }
    return BytesWaitingOn(terminal);
}

// The caller's line stops taking output (the caller's XOFF on a line with XON/XOFF), so the node
// waits in a send and reads no key; what the sysop types at the console meanwhile must not be left
// for the sysop's shell when the node ends.
TEST(CallerKeys, KeysTypedAtTheConsoleDuringAStallNeverReachTheShell) {
    auto [board, dir, run] =
        StartDefaultVisit(DEVICE_MODE, [&](Board& board) { board.modem.flowControl = 1; });
    ASSERT_TRUE(WaitForPause(run));
    ASSERT_TRUE(Command(run, "\r"));
    // The shell's end of the console: it stays open after the node, as the sysop's shell does.
    const int shell = open(ptsname(run.consoleFd), O_RDWR | O_NOCTTY);
    ASSERT_GE(shell, 0);
    TypeKeys(run, CALLER, "\x13?");  // XOFF, then a redraw that cannot go out
    // The node has read the "?" once the line holds nothing more for it; from then on it is in the
    // send and reads no key until the line takes output again.
    ASSERT_TRUE(WaitUntil(run, [&] { return BytesWaitingOn(run.lineSlaveFd) == 0; }));
    const std::string typed = "echo typed at the console\r";
    TypeKeys(run, CONSOLE, typed);
    // The keys have reached the terminal before the node is told to end (unless the node, not in
    // the send after all, took them as keys: then none is left either way).
    WaitUntil(run, [&] { return BytesWaitingOn(shell) >= static_cast<int>(typed.size()); });
    SendSignal(run, SIGTERM);
    ExitResult end = WaitForExit(run, 5);
    ASSERT_FALSE(end.timedOut);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(BytesLeftOn(shell), 0) << "keys were left for the shell";
    close(shell);
}

}  // namespace
