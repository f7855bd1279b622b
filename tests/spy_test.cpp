// The sysop's spy through the real programs: a node with a libvterm caller on its line, and
// gravden-spy on a second pseudo-terminal read into a second libvterm screen.
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm_keycodes.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const std::string CTRL_T = "\x14";
const std::string LEAVE_SPY = "\x1d";  // Ctrl-]
const char* const SOCKET_NAME = "gravden-node1.sock";

Session StartSpy(const BoardDir& dir, std::vector<std::string> prefix = {}) {
    RunOptions options = Options({"N1"}, LOCAL_MODE);
    options.program = GRAVDEN_SPY_BINARY;
    options.commandPrefix = std::move(prefix);
    return StartProgram(dir.path, options);
}

// Waits for text on the spy's screen while the node's output is read as well, so neither stalls.
::testing::AssertionResult SpyShows(Session& spy, Session& node, const std::string& text) {
    if (WaitUntil(spy, [&] {
            Pump(node);
            return ScreenHolds(spy.console, text);
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the spy does not show \"" << text << "\"\n"
                                         << DescribeScreen(spy.console);
}

::testing::AssertionResult SameRows(const Session& spy, const Session& node) {
    for (int row = 1; row <= 24; ++row) {
        if (RowText(spy.console, row) != RowText(node.caller, row))
            return ::testing::AssertionFailure() << "row " << row << " differs\nspy:\n"
                                                 << DescribeScreen(spy.console) << "caller:\n"
                                                 << DescribeScreen(node.caller);
    }
    return ::testing::AssertionSuccess();
}

// Waits until the spy shows the caller's screen on rows 1-24 and the status line on row 25 (the
// spy's terminal receives a screen in pieces).
::testing::AssertionResult SpyMirrors(Session& spy, Session& node) {
    if (WaitUntil(spy, [&] {
            Pump(node);
            return SameRows(spy, node) && RowText(spy.console, 25).find("^T = Chat") != std::string::npos;
        }))
        return ::testing::AssertionSuccess();
    return SameRows(spy, node) << "\nrow 25: " << RowText(spy.console, 25);
}

sockaddr_un SocketAddress(const BoardDir& dir) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    (dir.path + "/" + SOCKET_NAME).copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// A client of the watch point that the test drives by hand; -1 when nothing listens.
int ConnectRaw(const BoardDir& dir) {
    const sockaddr_un address = SocketAddress(dir);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool PeerClosed(int fd) {
    pollfd p{fd, POLLRDHUP, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP)) != 0;
}

// Everything left to read on a socket whose peer has closed it.
std::string ReadToEnd(int fd) {
    std::string all;
    char buffer[4096];
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        all.append(buffer, static_cast<size_t>(got));
    return all;
}

TEST(Spy, WatchesTypesAndChatsOnADriverModeNode) {
    BoardDir dir = MakeBoard(DefaultBoard());
    Session node = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WaitForPause(node));
    struct stat made {};
    ASSERT_EQ(stat((dir.path + "/" + SOCKET_NAME).c_str(), &made), 0);
    EXPECT_TRUE(S_ISSOCK(made.st_mode));
    EXPECT_EQ(made.st_mode & 07777, 0660u);

    // The console as it stands: the caller's screen and the status line.
    Session spy = StartSpy(dir);
    ASSERT_TRUE(SpyShows(spy, node, PAUSE_TEXT));
    ASSERT_TRUE(SpyMirrors(spy, node));
    EXPECT_EQ(TextAt(spy.console, 25, 6, 40), "Crusher         │ John Caller           ");

    // The spy's keys are the sysop's, keys without a character too: an arrow ends the pause,
    // unechoed.
    PressConsoleKey(spy, VTERM_KEY_UP);
    ASSERT_TRUE(WaitForBytes(node, CALLER, PauseBytes() + "\x1b[0;37;40m\b"));
    ASSERT_TRUE(WaitForBytes(node, CALLER, PROMPT_END));
    ASSERT_TRUE(SpyShows(spy, node, "Location: Lobby of the Lair"));

    // Ctrl-T breaks in; both sides' text stands on both screens in their colours.
    TypeKeys(spy, CONSOLE, CTRL_T);
    ASSERT_TRUE(WaitForText(node, CALLER, "Doctor Crane has broken in to chat with you!"));
    TypeKeys(spy, CONSOLE, "hi");
    ASSERT_TRUE(WaitForText(node, CALLER, "hi\u2590"));
    TypeKeys(node, CALLER, "yo");
    ASSERT_TRUE(WaitForText(node, CALLER, "hiyo\u2590"));
    ASSERT_TRUE(SpyMirrors(spy, node));
    const int row = CursorOf(node.caller).row;
    const int column = CursorOf(node.caller).column - 4;
    for (int i = 0; i < 4; ++i) {
        const int expected = i < 2 ? 12 : 10;  // the sysop in light red, the caller in light green
        EXPECT_EQ(CellAt(node.caller, row, column + i).fg, expected) << "caller, column " << column + i;
        EXPECT_EQ(CellAt(spy.console, row, column + i).fg, expected) << "spy, column " << column + i;
    }

    // A second Ctrl-T ends the chat with the room redrawn.
    const int prompts = PromptCount(node);
    TypeKeys(spy, CONSOLE, CTRL_T);
    ASSERT_TRUE(WaitUntil(node, [&] { return PromptCount(node) > prompts; }));
    ASSERT_TRUE(WaitUntil(spy, [&] { return !ScreenHolds(spy.console, "hiyo"); }));
    ASSERT_TRUE(SpyShows(spy, node, "Location: Lobby of the Lair"));

    // The spy's terminal shrinks and grows back: it says what it needs, then draws it all again.
    ResizeConsole(spy, 24, 80);
    ASSERT_TRUE(SpyShows(spy, node, "console needs 80x25, this one is 80x24"));
    ResizeConsole(spy, 25, 80);
    ASSERT_TRUE(SpyMirrors(spy, node));

    // A second spy sees the same screen, and its keys count too: a room command.
    Session last = StartSpy(dir);
    ASSERT_TRUE(SpyMirrors(last, node));
    const int before = PromptCount(node);
    TypeKeys(last, CONSOLE, "e");
    ASSERT_TRUE(WaitUntil(node, [&] { return PromptCount(node) > before; }));
    ASSERT_TRUE(WaitForText(node, CALLER, "Location: Chamber"));
    ASSERT_TRUE(SpyMirrors(spy, node));
    ASSERT_TRUE(SpyMirrors(last, node));

    // Ctrl-] leaves the first spy; the visit goes on.
    TypeKeys(spy, CONSOLE, LEAVE_SPY);
    ExitResult left = WaitForExit(spy);
    EXPECT_TRUE(left.exited);
    EXPECT_EQ(left.status, 0);
    EXPECT_TRUE(ScreenHolds(spy.console, "gravden-spy: left node 1; the visit goes on."));
    ASSERT_TRUE(Command(node, "r"));
    ASSERT_TRUE(SpyShows(last, node, "Location: Lobby of the Lair"));

    // The spy still attached when the caller hangs up ends with a clear line; the socket goes with
    // the node.
    HangUp(node);
    EXPECT_TRUE(WaitForExit(node).exited);
    ExitResult ended = WaitForExit(last);
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.status, 0);
    EXPECT_TRUE(ScreenHolds(last.console, "gravden-spy: the visit on node 1 has ended."))
        << DescribeScreen(last.console);
    EXPECT_FALSE(FileExists(dir, SOCKET_NAME));
}

// Usage and version as the other programs; with no node running, the socket looked for is named.
TEST(Spy, CommandLines) {
    BoardDir dir = MakeBoard(DefaultBoard());
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string shown;  // on the terminal or standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: gravden-spy N<node>"},
        {{"--version"}, 0, "gravden-spy "},
        {{}, 2, "Usage: gravden-spy N<node>"},
        {{"N100"}, 2, "the node number in \"N100\" has more than two digits: the nodes are 0 to 99."},
        {{"n7"}, 1, "no node 7 to watch: " + dir.path + "/gravden-node7.sock: No such file or directory."},
    };
    for (const Case& c : cases) {
        RunOptions options = Options(c.arguments, LOCAL_MODE);
        options.program = GRAVDEN_SPY_BINARY;
        Session spy = StartProgram(dir.path, options);
        ExitResult end = WaitForExit(spy);
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.status, c.status) << testing::PrintToString(c.arguments);
        EXPECT_TRUE(ScreenHolds(spy.console, c.shown) || spy.stderrText.find(c.shown) != std::string::npos)
            << testing::PrintToString(c.arguments) << "\n"
            << DescribeScreen(spy.console) << spy.stderrText;
    }
}

// The caller walks on from room to room while one spy never reads: it is dropped once its buffer
// is full, the caller is never held up, and a spy that reads goes on seeing every screen.
TEST(Spy, AStalledSpyIsDroppedWhileTheCallerGoesOn) {
    BoardDir dir = MakeBoard(DefaultBoard());
    Session node = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(EnterTheDen(node));
    const int stalled = ConnectRaw(dir);
    ASSERT_GE(stalled, 0);
    Session spy = StartSpy(dir);
    ASSERT_TRUE(SpyShows(spy, node, "Location: Lobby of the Lair"));

    int moves = 0;
    for (; moves < 100 && !PeerClosed(stalled); ++moves) {
        const int before = PromptCount(node);
        TypeKeys(node, CALLER, moves % 2 == 0 ? "e" : "r");
        ASSERT_TRUE(WaitUntil(node, [&] {
            Pump(spy);
            return PromptCount(node) > before;
        })) << DescribeScreen(node.caller);
    }
    ASSERT_TRUE(PeerClosed(stalled)) << "still attached after " << moves << " rooms";
    const std::string got = ReadToEnd(stalled);
    close(stalled);
    EXPECT_LE(got.size(), 64u * 1024) << "after " << moves << " rooms";
    EXPECT_EQ(got.substr(0, 4), std::string("H\x01\x00\x01", 4));

    EXPECT_TRUE(SpyMirrors(spy, node));
    TypeKeys(node, CALLER, moves % 2 == 0 ? "*" : "r*");
    EXPECT_TRUE(WaitForExit(node).exited);
    EXPECT_TRUE(WaitForExit(spy).exited);
}

// With a console of its own (local and serial-device mode) the console and a spy type on one
// keyboard; an outsider is refused and the node says so among its diagnoses, while a member of
// the socket's group may watch.
class SpyBesideTheConsole : public ::testing::TestWithParam<LineMode> {};

// True when setpriv can become another user that keeps the capability the test lends it; a root
// without that capability (some container runtimes drop it) cannot stage an outsider.
bool CanStageAnOutsider() {
    return std::system(
               "setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=+dac_override "
               "--ambient-caps=+dac_override true >/dev/null 2>&1") == 0;
}

TEST_P(SpyBesideTheConsole, MergesKeysAndRefusesOutsiders) {
    if (geteuid() != 0) GTEST_SKIP() << "staging another user needs root";
    if (!CanStageAnOutsider()) GTEST_SKIP() << "setpriv cannot lend CAP_DAC_OVERRIDE here";
    Board board = DefaultBoard();
    UseLineMode(board, GetParam());
    BoardDir dir = MakeBoard(board);
    Session node = StartVisit(dir, GetParam());
    ASSERT_TRUE(WaitForPause(node, CONSOLE));
    // Past the directory's and the socket's permissions, as if they were wider: the node's own
    // check is what stands in the way.
    const std::vector<std::string> nobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                             "--inh-caps=+dac_override", "--ambient-caps=+dac_override"};
    std::vector<std::string> outsider = nobody;
    outsider.push_back("--clear-groups");
    std::vector<std::string> member = nobody;
    member.push_back("--groups=0");

    Session refused = StartSpy(dir, outsider);
    ExitResult end = WaitForExit(refused);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 1);
    // Users and groups by name: the test runs as root, in a directory of root's group.
    EXPECT_NE(
        refused.stderrText.find("node 1 refused to be watched: user nobody is not the node's user root, "
                                "root or in group root."),
        std::string::npos)
        << refused.stderrText;

    Session spy = StartSpy(dir, member);
    ASSERT_TRUE(SpyShows(spy, node, PAUSE_TEXT));
    TypeKeys(spy, CONSOLE, "x");
    ASSERT_TRUE(WaitForText(node, CONSOLE, "Location: Lobby of the Lair"));
    TypeKeys(node, CONSOLE, "e");
    ASSERT_TRUE(SpyShows(spy, node, "Location: Chamber"));
    TypeKeys(spy, CONSOLE, "r");
    ASSERT_TRUE(WaitForText(node, CONSOLE, "Location: Lobby of the Lair"));
    TypeKeys(node, CONSOLE, "*");
    EXPECT_TRUE(WaitForExit(node).exited);
    EXPECT_TRUE(WaitForText(node, CONSOLE, "refused a spy: user nobody"));
    EXPECT_EQ(WaitForExit(spy).status, 0);
}

INSTANTIATE_TEST_SUITE_P(Spy, SpyBesideTheConsole, ::testing::Values(LOCAL_MODE, DEVICE_MODE),
                         [](const ::testing::TestParamInfo<LineMode>& info) {
                             return std::string(info.param == LOCAL_MODE ? "Local" : "SerialDevice");
                         });

// How a node ends, and what it leaves of its watch point: nothing, except after SIGKILL, and a
// socket left that way is taken over by the next node.
struct WayOut {
    const char* name;
    std::function<void(Board&)> board;  // the board's change, if any
    std::function<void(Session&)> end;  // what ends the visit once the socket is there
    bool fastClock = false;             // a pause on the way out passes ten times as fast
};

class SocketAfterWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(SocketAfterWayOut, IsGone) {
    Board board = DefaultBoard();
    if (GetParam().board) GetParam().board(board);
    BoardDir dir = MakeBoard(board);
    RunOptions options = Options({"N1"});
    if (GetParam().fastClock) UseFakeTime(options, "+0 x10");
    Session node = StartGravden(dir, options);
    if (GetParam().end) {
        ASSERT_TRUE(EnterTheDen(node));
        ASSERT_TRUE(FileExists(dir, SOCKET_NAME));
        GetParam().end(node);
    }
    EXPECT_FALSE(WaitForExit(node).timedOut);
    EXPECT_FALSE(FileExists(dir, SOCKET_NAME));
}

INSTANTIATE_TEST_SUITE_P(
    Spy, SocketAfterWayOut,
    ::testing::Values(WayOut{"Leave", nullptr, [](Session& run) { TypeKeys(run, CALLER, "*"); }},
                      WayOut{"HangUp", nullptr, HangUp},
                      WayOut{"Terminated", nullptr, [](Session& run) { SendSignal(run, SIGTERM); }},
                      WayOut{"Interrupted", nullptr, [](Session& run) { SendSignal(run, SIGINT); }},
                      WayOut{"UnknownCaller", [](Board& b) { b.nameList = {"Vexy Smith~Lady Vex"}; },
                             nullptr},
                      WayOut{"NoItemTables", [](Board& b) { b.stuff.weaponNames.clear(); }, nullptr, true}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

TEST(Spy, ASocketLeftByAKilledNodeIsReplaced) {
    BoardDir dir = MakeBoard(DefaultBoard());
    {
        Session killed = StartVisit(dir, DRIVER_MODE);
        ASSERT_TRUE(WaitForPause(killed));
        SendSignal(killed, SIGKILL);
        EXPECT_EQ(WaitForExit(killed).signal, SIGKILL);
    }
    ASSERT_TRUE(FileExists(dir, SOCKET_NAME));
    EXPECT_EQ(ConnectRaw(dir), -1);
    // Nothing listens on it: the spy calls it stale, not missing.
    {
        Session stale = StartSpy(dir);
        ExitResult end = WaitForExit(stale);
        EXPECT_EQ(end.status, 1);
        EXPECT_NE(
            stale.stderrText.find("gravden-spy: the watch point gravden-node1.sock is stale: no node is "
                                  "running on it; the next visit replaces it"),
            std::string::npos)
            << stale.stderrText;
    }

    Session node = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WaitForPause(node));
    Session spy = StartSpy(dir);
    EXPECT_TRUE(SpyMirrors(spy, node));
}

// A listener of the test's own at the node's socket name, which the spy connects to.
int ListenAt(const BoardDir& dir) {
    const sockaddr_un address = SocketAddress(dir);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Waits for a condition on something the session does not write (a socket), pumping the session
// meanwhile and looking again every few milliseconds; false after `seconds`.
bool WaitOutside(Session& run, const std::function<bool()>& condition, double seconds = 5) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        PumpFor(run, 0.005);
    }
    return true;
}

// Takes the spy's connection, pumping the spy meanwhile; -1 when none came.
int AcceptSpy(Session& spy, int listener) {
    int taken = -1;
    WaitOutside(spy, [&] {
        pollfd p{listener, POLLIN, 0};
        if (poll(&p, 1, 0) == 1) taken = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        return taken >= 0;
    });
    return taken;
}

// What a peer says reaches the sysop's terminal with its control bytes shown, never acted on: a
// refusal that would write the clipboard and clear the screen is shown as text.
TEST(Spy, APeersWordsReachTheTerminalWithTheirControlBytesShown) {
    BoardDir dir;
    const int listener = ListenAt(dir);
    ASSERT_GE(listener, 0);
    Session spy = StartSpy(dir);
    const int peer = AcceptSpy(spy, listener);
    ASSERT_GE(peer, 0);
    const std::string words = "\x1b]52;c;ZXZpbA==\x07\x1b[2J\rgone";
    std::string frame = "R";
    frame += static_cast<char>(words.size());
    frame += '\0';
    frame += words;
    ASSERT_EQ(send(peer, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
    close(peer);
    ExitResult end = WaitForExit(spy);
    close(listener);
    EXPECT_EQ(end.status, 1);
    EXPECT_NE(spy.stderrText.find("node 1 refused to be watched: ^[]52;c;ZXZpbA==^G^[[2J^Mgone."),
              std::string::npos)
        << Printable(spy.stderrText);
    EXPECT_EQ(spy.stderrText.find('\x1b'), std::string::npos) << Printable(spy.stderrText);
    EXPECT_EQ(spy.stderrText.find('\a'), std::string::npos) << Printable(spy.stderrText);
}

// Anyone who may create files in the node's directory could listen at the socket's name before the
// node does. A listener that is not root, the spy's own user or the directory's owner gets none of
// the sysop's keys, and the spy says who it is.
TEST(Spy, TypesNothingToAListenerItDoesNotTrust) {
    if (geteuid() != 0) GTEST_SKIP() << "staging a listener of another user needs root";
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || nobody->pw_uid == 0) GTEST_SKIP() << "needs the account nobody";
    BoardDir dir;
    int ready[2], report[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The stranger: bound where root put it, listening as nobody, greeting like a node.
        const sockaddr_un address = SocketAddress(dir);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) _exit(2);
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            _exit(3);
        if (listen(fd, 4) != 0) _exit(4);
        if (write(ready[1], "r", 1) != 1) _exit(5);
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1) _exit(6);
        const int spyFd = accept(fd, nullptr, nullptr);
        const char hello[] = {'H', 1, 0, 1, 'S', 2, 0, 1, 1};
        send(spyFd, hello, sizeof hello, MSG_NOSIGNAL);
        // The first of the sysop's keys, or the spy's hang-up; at most ten seconds.
        char key = 0;
        pollfd k{spyFd, POLLIN, 0};
        const bool typed = poll(&k, 1, 10000) == 1 && recv(spyFd, &key, 1, 0) == 1;
        const char verdict = typed ? 'K' : 'N';
        _exit(write(report[1], &verdict, 1) == 1 ? 0 : 7);
    }
    close(ready[1]);
    close(report[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    Session spy = StartSpy(dir);
    TypeKeys(spy, CONSOLE, "x");
    ExitResult end = WaitForExit(spy);
    char verdict = 0;
    pollfd p{report[0], POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 15000), 1);
    ASSERT_EQ(read(report[0], &verdict, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(report[0]);
    EXPECT_EQ(verdict, 'N') << "the stranger got the sysop's key";
    EXPECT_EQ(end.status, 1);
    const std::string said =
        "gravden-spy: the watch point gravden-node1.sock is held by user nobody (process " +
        std::to_string(child) +
        "), not by root, this user or the owner of this directory; no key is sent to it.";
    EXPECT_NE(spy.stderrText.find(said), std::string::npos) << spy.stderrText;
}

// A flood of spies the node refuses fills no log: a few refusals a second are logged, and each
// logged line, or the last one at the end, counts those that were not.
TEST(Spy, RefusalsAreLoggedAFewTimesASecondWithACountOfTheRest) {
    BoardDir dir = MakeBoard(DefaultBoard());
    RunOptions options = Options({"N1"});
    const std::string log = dir.path + "/diagnoses.log";
    options.environment = {"GRAVDEN_LOG=" + log};
    Session node = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(node));
    std::vector<int> attached;
    for (int i = 0; i < 8; ++i) {
        attached.push_back(ConnectRaw(dir));
        ASSERT_GE(attached.back(), 0);
    }
    constexpr int REFUSED = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < REFUSED; ++i) {
        const int fd = ConnectRaw(dir);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(WaitOutside(node, [&] { return PeerClosed(fd); })) << "spy " << i << " is not refused";
        close(fd);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int fd : attached)
        close(fd);
    SendSignal(node, SIGTERM);
    EXPECT_TRUE(WaitForExit(node).exited);

    std::string text = ReadFile(dir, "diagnoses.log");
    int logged = 0;
    long notLogged = 0;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.find("refused a spy: too many spies on this node") != std::string::npos) ++logged;
        const size_t more = line.find(" more refused since, not logged)");
        if (more != std::string::npos) notLogged += std::stol(line.substr(line.rfind('(', more) + 1));
        const size_t rest = line.find(" more spies refused, not logged");
        if (rest != std::string::npos) notLogged += std::stol(line.substr(line.rfind(' ', rest - 1) + 1));
    }
    EXPECT_GE(logged, 1) << text;
    EXPECT_EQ(logged + notLogged, REFUSED) << text;
    EXPECT_LE(logged, 3 * (static_cast<int>(seconds) + 2)) << seconds << " s\n" << text;
}

}  // namespace
