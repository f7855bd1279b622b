// The host guide, docs/hosting.md, run as a sysop would run it on a fresh machine, then a call to
// the node it sets up. The guide's shell blocks run in order, as root, in a temporary root:
//   - the guide's absolute paths (/srv/mazoria, /etc/systemd/system, /usr/bin/gravden...) are
//     moved below that root, and the package's apt-get line installs the build there instead;
//   - systemctl works on that root offline (--root; daemon-reload and --now need a running
//     manager and are left out), and the units are checked with systemd-analyze verify;
//   - the block marked "sh setup" runs on a console pty, answered as the guide says;
//   - the block marked "sh spy" runs during the call, on a pty of its own, as a user who is only a
//     member of the board's group;
//   - the block marked "sh xinetd" writes the service for hosts without systemd; the test then
//     runs xinetd on that service (on a free port in place of the guide's) for a second call, made
//     by the block marked "sh call" on a terminal of its own, as a sysop tries the node;
//   - the logrotate block is checked by logrotate -d, then the test rotates a log with it;
//   - Mazoria is a stand-in script that starts the module from IGM.DAT's command line.
// The call is then what systemd does for the socket unit: the service's command, as its user and
// group, with its umask, in its working directory, with the TCP connection of the Debian telnet
// client as standard input and output. The harness asks that client nothing, so the visit can be
// played only if the guide's start of a node asks for character mode.
// The board's user and group are made by the guide's own commands, in a private view of /etc that
// goes with the test (PrivateEtc): the machine's account files are never changed.
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temporary_directory.h"
#include "support/board.h"
#include "support/harness.h"
#include "support/setup_session.h"
#include "support/visit.h"

namespace {

constexpr const char* BOARD_USER = "mazoria";

struct GuideBlock {
    std::string kind;  // the fence's info string: "sh" or "sh setup"
    std::string text;
};

std::vector<GuideBlock> ShellBlocks(const std::string& markdown) {
    std::vector<GuideBlock> blocks;
    std::istringstream lines(markdown);
    std::string line;
    GuideBlock* open = nullptr;
    while (std::getline(lines, line)) {
        if (open == nullptr && line.starts_with("```sh")) {
            blocks.push_back({line.substr(3), ""});
            open = &blocks.back();
        } else if (open != nullptr && line == "```") {
            open = nullptr;
        } else if (open != nullptr) {
            open->text += line + "\n";
        }
    }
    return blocks;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

::testing::AssertionResult RunShell(const std::string& script) {
    FILE* pipe = popen(("sh -e -c '" + script + "' 2>&1").c_str(), "r");
    if (pipe == nullptr) return ::testing::AssertionFailure() << "cannot start sh";
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    if (pclose(pipe) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << script << "\nfailed:\n" << output;
}

// Quotes text for the single-quoted script of RunShell.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = text;
    ReplaceAll(quoted, "'", "'\\''");
    return quoted;
}

// The machine's /etc as this process and its children see it from construction to destruction:
// a mount namespace of the test's own, in which /etc is an overlay whose changes go to a tmpfs of
// that namespace. The guide's groupadd, useradd and usermod change only that view, so the machine's
// account files stay as they were and runs on one machine cannot meet; nothing is left to remove.
struct PrivateEtc {
    std::string scratch;        // the tmpfs's mount point, an empty directory outside the namespace
    int machineMounts = -1;     // the machine's mount namespace, to go back to
    int workingDirectory = -1;  // the current directory, which going back resets
    std::string failure;        // why there is no private view, or ""

    PrivateEtc() {
        scratch = MakeTemporaryDirectory("etc");
        machineMounts = open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
        workingDirectory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (machineMounts < 0 || workingDirectory < 0) {
            failure = std::string("cannot keep the current mount namespace: ") + strerror(errno);
        } else if (unshare(CLONE_NEWNS) != 0) {
            failure = std::string("unshare(CLONE_NEWNS): ") + strerror(errno);
            Forget();
        } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            failure = std::string("making the mounts private: ") + strerror(errno);
        } else if (mount("tmpfs", scratch.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0) {
            failure = std::string("tmpfs: ") + strerror(errno);
        } else {
            std::filesystem::create_directory(scratch + "/upper");
            std::filesystem::create_directory(scratch + "/work");
            const std::string layers =
                "lowerdir=/etc,upperdir=" + scratch + "/upper,workdir=" + scratch + "/work";
            if (mount("overlay", "/etc", "overlay", 0, layers.c_str()) != 0)
                failure = std::string("an overlay on /etc: ") + strerror(errno);
        }
    }
    ~PrivateEtc() {
        if (machineMounts >= 0) {
            if (setns(machineMounts, CLONE_NEWNS) != 0)
                std::abort();  // the rest of the run would see the copy
            close(machineMounts);
        }
        if (workingDirectory >= 0) {
            [[maybe_unused]] int back = fchdir(workingDirectory);
            close(workingDirectory);
        }
        rmdir(scratch.c_str());
    }
    PrivateEtc(const PrivateEtc&) = delete;
    PrivateEtc& operator=(const PrivateEtc&) = delete;

    // Still in the machine's namespace: nothing to go back to.
    void Forget() {
        close(machineMounts);
        machineMounts = -1;
    }
};

// An account of the board's name that the machine has (left by an older run of this test, say)
// goes from the private view only; true when the name is then free.
bool BoardAccountFree() {
    if (getpwnam(BOARD_USER) != nullptr) std::system("userdel mazoria 2>/dev/null");
    if (getgrnam(BOARD_USER) != nullptr) std::system("groupdel mazoria 2>/dev/null");
    return getpwnam(BOARD_USER) == nullptr && getgrnam(BOARD_USER) == nullptr;
}

// The value of `key=` in a unit file.
std::string UnitValue(const std::string& unit, const std::string& key) {
    std::istringstream lines(unit);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    }
    return {};
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A TCP port nothing listens on now, for the guide's xinetd service in place of its own.
int FreePort() {
    int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0) close(probe);
    return port;
}

// Mazoria's part: the node's number from N<node>, the module's command line from IGM.DAT.
const char* MAZORIA_STAND_IN =
    "#!/bin/sh\n"
    "node=${1#N}\n"
    "set -- $(sed -n 2p IGM.DAT | tr -d '\\r' | sed \"s/[*]/$node/\")\n"
    "\"$@\"\n";

TEST(HostingGuide, FromAFreshMachineToACallerInTheDen) {
    if (geteuid() != 0) GTEST_SKIP() << "the guide is run as root";
    for (const char* tool : {"telnet", "xinetd", "luit", "logrotate", "runuser"}) {
        if (!RunShell(std::string("command -v ") + tool))
            GTEST_SKIP() << tool << " is not installed (scripts/deps.sh installs it)";
    }
    if (!RunShell("[ \"$(printf \"\\260\" | luit -c -encoding CP437)\" = \"\u2591\" ]"))
        GTEST_SKIP() << "this luit has no CP437 (the old one of x11-utils): install the luit package";
    PrivateEtc etc;
    if (!etc.failure.empty())
        GTEST_SKIP() << "no private view of /etc for the guide's accounts: " << etc.failure;
    if (!BoardAccountFree()) GTEST_SKIP() << "this machine has an account named mazoria that is in use";

    // The fresh machine below a temporary root, with Mazoria installed in /srv/mazoria.
    BoardDir root;
    const std::string mazoria = root.path + "/srv/mazoria";
    std::filesystem::permissions(root.path, std::filesystem::perms(0755));
    std::filesystem::create_directories(root.path + "/etc/systemd/system");
    std::filesystem::create_directories(root.path + "/etc/xinetd.d");
    std::filesystem::create_directories(root.path + "/etc/logrotate.d");
    std::filesystem::create_directories(mazoria);
    Board board = DefaultBoard();
    board.dataDirectory = mazoria + "/data/";
    board.newsFile = mazoria + "/data/NEWS.ASC";
    board.timeLeft = " 7,30\r\n";  // written back in the module's own form
    WriteBoard(mazoria, board);
    {
        std::ofstream standIn(mazoria + "/mazoria");
        standIn << MAZORIA_STAND_IN;
    }
    std::filesystem::permissions(mazoria + "/mazoria", std::filesystem::perms(0755));

    const std::string guide = ReadText(std::string(GRAVDEN_SOURCE_DIR) + "/docs/hosting.md");
    std::vector<GuideBlock> blocks = ShellBlocks(guide);
    std::vector<std::string> spyBlocks;
    std::vector<std::string> callBlocks;
    ASSERT_GE(blocks.size(), 5u);
    const int xinetdPort = FreePort();
    ASSERT_GT(xinetdPort, 0);
    const std::string preamble =
        "systemctl() { [ \"$1\" = daemon-reload ] && return 0; a=; for w; do [ \"$w\" = --now ] || "
        "a=\"$a $w\"; done; command systemctl --quiet --root=" +
        root.path + " $a; }\n";
    for (GuideBlock& block : blocks) {
        ReplaceAll(block.text, "/srv/mazoria", mazoria);
        ReplaceAll(block.text, "/etc/systemd/system", root.path + "/etc/systemd/system");
        ReplaceAll(block.text, "/etc/xinetd.d", root.path + "/etc/xinetd.d");
        ReplaceAll(block.text, "/etc/logrotate.d", root.path + "/etc/logrotate.d");
        // The sysop: a user the machine has, whose membership goes with the board's group.
        ReplaceAll(block.text, "SYSOP=alice", "SYSOP=nobody");
        // xinetd is installed; the test runs it on the service itself rather than reloading one.
        ReplaceAll(block.text, "apt-get install xinetd\n", "");
        ReplaceAll(block.text, "service xinetd reload\n", "");
        ReplaceAll(block.text, "2301", std::to_string(xinetdPort));
        ReplaceAll(block.text, "/usr/bin/gravden", root.path + "/usr/bin/gravden");
        ReplaceAll(block.text, "apt-get install ./build-package/gravden_*.deb",
                   std::string("\"") + GRAVDEN_CMAKE + "\" --install \"" + GRAVDEN_BUILD_DIR +
                       "\" --prefix \"" + root.path + "/usr\" >/dev/null");
        SCOPED_TRACE(block.text);
        if (block.kind == "sh" || block.kind == "sh xinetd") {
            ASSERT_TRUE(RunShell(ShellQuoted(preamble + block.text)));
            continue;
        }
        if (block.kind == "sh call") {
            callBlocks.push_back(block.text);
            continue;
        }
        if (block.kind == "sh spy") {
            spyBlocks.push_back(block.text);
            continue;
        }
        ASSERT_EQ(block.kind, "sh setup");
        RunOptions options = Options({"-c", block.text}, LOCAL_MODE);
        options.program = "/bin/sh";
        Session setup = StartProgram(mazoria, options);
        ASSERT_TRUE(WaitForText(setup, CONSOLE, "3) Exit from Setup")) << setup.stderrText;
        ASSERT_TRUE(EnterPaths(setup, "a", mazoria + "/", mazoria + "/gsd/"));
        ASSERT_TRUE(ConfirmAndWaitForReport(setup));
        EXPECT_TRUE(ScreenHolds(setup.console, "-- GRAVDEN.EXE now starts "))
            << DescribeScreen(setup.console);
        ASSERT_TRUE(BackToMenu(setup));
        TypeKeys(setup, CONSOLE, "\x1b");
        ExitResult end = WaitForExit(setup);
        ASSERT_TRUE(end.exited && end.status == 0) << setup.stderrText;
    }
    // The sysop is in the board's group.
    const group* boardGroup = getgrnam(BOARD_USER);
    ASSERT_NE(boardGroup, nullptr);
    bool sysopInGroup = false;
    for (char** member = boardGroup->gr_mem; *member != nullptr; ++member)
        sysopInGroup = sysopInGroup || std::string(*member) == "nobody";
    EXPECT_TRUE(sysopInGroup);

    const std::string units = root.path + "/etc/systemd/system/";
    ASSERT_TRUE(std::filesystem::is_symlink(units + "sockets.target.wants/mazoria-node1.socket"));
    ASSERT_TRUE(RunShell("systemd-analyze verify " + units + "mazoria-node1.socket " + units +
                         "mazoria-node1@.service"));

    // A call: what systemd starts for the socket unit's connection.
    const std::string service = ReadText(units + "mazoria-node1@.service");
    ASSERT_EQ(UnitValue(service, "User"), BOARD_USER);
    std::vector<std::string> command = Words(UnitValue(service, "ExecStart"));
    ASSERT_FALSE(command.empty());
    RunOptions call = Options({}, DRIVER_MODE);
    call.driverLine = LINE_TELNET;
    call.harnessAsksCharacterMode = false;
    call.program = "setpriv";
    call.arguments = {"--reuid=" + UnitValue(service, "User"),
                      "--regid=" + UnitValue(service, "Group"),
                      "--init-groups",
                      "sh",
                      "-c",
                      "umask " + UnitValue(service, "UMask") + " && exec \"$@\"",
                      "sh"};
    call.arguments.insert(call.arguments.end(), command.begin(), command.end());
    Session visit = StartProgram(UnitValue(service, "WorkingDirectory"), call);
    ASSERT_TRUE(EnterTheDen(visit)) << visit.stderrText;

    // The sysop watches the call: a user of no group but the board's.
    ASSERT_FALSE(spyBlocks.empty());
    for (const std::string& text : spyBlocks) {
        RunOptions watch =
            Options({"--reuid=65534", "--regid=65534",
                     "--groups=" + std::to_string(getgrnam(BOARD_USER)->gr_gid), "sh", "-c", text},
                    LOCAL_MODE);
        watch.program = "setpriv";
        watch.environment = {"PATH=" + root.path + "/usr/bin:/usr/bin:/bin"};
        Session spy = StartProgram(root.path, watch);
        ASSERT_TRUE(WaitUntil(spy,
                              [&] {
                                  Pump(visit);
                                  return ScreenHolds(spy.console, "Location: Lobby of the Lair") &&
                                         RowText(spy.console, 25).find("John Caller") != std::string::npos;
                              }))
            << DescribeScreen(spy.console) << spy.stderrText;
        TypeKeys(spy, CONSOLE, "\x1d");  // Ctrl-]
        ExitResult left = WaitForExit(spy);
        EXPECT_TRUE(left.exited && left.status == 0) << spy.stderrText;
    }
    ASSERT_TRUE(LeaveFromTheLobby(visit)) << visit.stderrText;

    // The node's user could write everything Mazoria gets back, and the shared files stay the group's.
    const std::string players = ReadText(mazoria + "/data/PLAYERS.DAT");
    ASSERT_GE(players.size(), 240u);
    EXPECT_EQ(players.substr(36 + 12, 1), " ");  // no longer inside
    EXPECT_EQ(players.substr(111, 5).find_first_not_of("ABCDE"), std::string::npos) << players.substr(111, 5);
    EXPECT_TRUE(ReadText(mazoria + "/TimeLeft.1").starts_with(" 7 \r\n"))
        << ReadText(mazoria + "/TimeLeft.1");
    const gid_t group = getgrnam(BOARD_USER)->gr_gid;
    for (const char* name : {"IGM.DAT", "TimeLeft.1", "data/PLAYERS.DAT", "data/SHADELOG.DAT"}) {
        struct stat info;
        ASSERT_EQ(stat((mazoria + "/" + name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_gid, group) << name;
        EXPECT_TRUE(info.st_mode & S_IWGRP) << name;
    }
    // Files a sysop of another primary group makes there take the board's group as well.
    for (const char* name : {"", "/data", "/gsd"}) {
        struct stat info;
        ASSERT_EQ(stat((mazoria + name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_gid, group) << name;
        EXPECT_TRUE((info.st_mode & S_ISGID) && (info.st_mode & S_IWGRP)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(mazoria + "/SHADELOG.DAT"));
    EXPECT_EQ(std::filesystem::read_symlink(mazoria + "/gsd/GRAVDEN.EXE"), root.path + "/usr/bin/gravden");

    // Without systemd: xinetd serves the guide's service, and the guide's test call plays through
    // luit, whose CP437 shows on a UTF-8 terminal as the den's own characters.
    // xinetd detaches itself from its terminal, which would hang up a session leader: it runs
    // under a shell that passes the test's SIGTERM on.
    RunOptions superserver =
        Options({"-c", "xinetd -dontfork -filelog /dev/stderr -f " + root.path +
                           "/etc/xinetd.d/mazoria-node1 & trap \"kill $!\" TERM; wait; wait"},
                LOCAL_MODE);
    superserver.program = "/bin/sh";
    Session xinetd = StartProgram(root.path, superserver);
    ASSERT_TRUE(WaitForStderr(xinetd, "Started working: 1 available service", 10))
        << "xinetd " << (Running(xinetd) ? "runs" : "ended, status " + std::to_string(xinetd.waitStatus));
    ASSERT_FALSE(callBlocks.empty());
    for (const std::string& text : callBlocks) {
        RunOptions terminal = Options({"-c", text}, LOCAL_MODE);
        terminal.program = "/bin/sh";
        Session call = StartProgram(root.path, terminal);
        ASSERT_TRUE(WaitForPause(call, CONSOLE, 10)) << call.stderrText << xinetd.stderrText;
        TypeKeys(call, CONSOLE, "x");
        ASSERT_TRUE(WaitForText(call, CONSOLE, "Lobby of the Lair"));
        TypeKeys(call, CONSOLE, "*");
        ASSERT_TRUE(WaitForText(call, CONSOLE, "Connection closed by foreign host."));
        ExitResult hungUp = WaitForExit(call);
        EXPECT_TRUE(hungUp.exited) << DescribeScreen(call.console);
    }
    SendSignal(xinetd, SIGTERM);
    EXPECT_FALSE(WaitForExit(xinetd).timedOut);

    // The log rotation: logrotate finds nothing wrong with it, and it rotates a log a node wrote.
    const std::string rotation = root.path + "/etc/logrotate.d/gravden";
    ASSERT_TRUE(RunShell("out=$(logrotate -d " + rotation +
                         " 2>&1); echo \"$out\"; "
                         "! echo \"$out\" | grep -q -i error"));
    ASSERT_TRUE(RunShell("runuser -u mazoria -- sh -c \"echo a diagnosis >> " + mazoria +
                         "/GRAVDEN.LOG\" && "
                         "logrotate -f -s " +
                         root.path + "/logrotate.state " + rotation));
    EXPECT_TRUE(std::filesystem::exists(mazoria + "/GRAVDEN.LOG.1"));
    EXPECT_FALSE(std::filesystem::exists(mazoria + "/GRAVDEN.LOG"));
}

}  // namespace
