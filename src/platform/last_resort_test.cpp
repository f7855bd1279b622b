#include "platform/last_resort.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/signals.h"
#include "platform/temporary_directory.h"

namespace {

struct ChildEnd {
    bool exited = false;
    int status = -1;
    double seconds = 0;
    std::string standardError;
};

// Runs the body in a child whose standard error is a pipe; waits at most five seconds for its end.
template <typename Body>
ChildEnd RunChild(Body body) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const auto started = std::chrono::steady_clock::now();
    std::fflush(nullptr);  // the child's end must not write this process's pending output again
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], STDERR_FILENO);
        LastResortResetForTest();
        body();
        _exit(99);  // the body was meant to end the process itself
    }
    close(pipeFds[1]);
    ChildEnd end;
    char buffer[512];
    struct pollfd readable = {pipeFds[0], POLLIN, 0};
    while (poll(&readable, 1, 5000) > 0) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        end.standardError.append(buffer, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == 0) kill(child, SIGKILL);
    waitpid(child, &status, 0);
    end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : -1;
    return end;
}

const std::string LINE = std::string("probe: ") + LAST_RESORT_TEXT + "\n";

TEST(LastResort, WritesItsLineAndEndsWithStatusZero) {
    ChildEnd end = RunChild([] {
        LastResortSetProgram("probe");
        LastResort();
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.standardError, LINE);
}

// The fault that began it all follows on a line of its own, its control bytes as ^X forms.
TEST(LastResort, NamesTheFirstFaultOnALineOfItsOwn) {
    ChildEnd end = RunChild([] {
        LastResortSetProgram("probe");
        LastResortKeepReason("open MAZORIA.1: Too many open files\x1b[2J");
        LastResort();
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.standardError, LINE + "probe: First fault: open MAZORIA.1: Too many open files^[[2J\n");
}

// In driver mode standard error may be the caller's line: then the line goes to the log only.
TEST(LastResort, KeepsOffStandardErrorWhenItIsTheCallersLine) {
    ChildEnd end = RunChild([] {
        LastResortSetProgram("probe");
        dup2(STDERR_FILENO, STDOUT_FILENO);  // the "line" on standard output is standard error's file
        LastResortLineOnStandardStreams(true);
        LastResort();
    });
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.standardError, "");
}

// The datagrams waiting at the listener, each as the line it carries.
std::string Datagrams(int listener) {
    std::string lines;
    char buffer[1024];
    for (;;) {
        const ssize_t got = recv(listener, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0) return lines;
        lines.append(buffer, static_cast<size_t>(got));
        lines += '\n';
    }
}

// Under systemd with standard error on the journal (JOURNAL_STREAM names its device and inode), each
// line reaches the journal once: through the system log when it takes the line, else on standard
// error.
TEST(LastResort, OnTheJournalEachLineArrivesOnce) {
    const std::string dir = MakeTemporaryDirectory("last-resort");
    const std::string socketPath = dir + "/log-socket";
    const int listener = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string FIRST = "probe: First fault: open MAZORIA.1: Too many open files\n";
    const std::string LOGGED = "<10>" + LINE + "<10>" + FIRST;
    const std::string noLog = dir + "/no-log-here";
    const struct {
        const char* what;
        bool journalIsStandardError;  // else JOURNAL_STREAM names another stream
        const std::string* systemLog;
        std::string standardError;
        std::string logged;
    } cases[] = {
        {"the journal and the system log", true, &socketPath, "", LOGGED},
        {"another stream", false, &socketPath, LINE + FIRST, LOGGED},
        {"the journal and no system log", true, &noLog, LINE + FIRST, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool journal = c.journalIsStandardError;
        const char* systemLog = c.systemLog->c_str();
        ChildEnd end = RunChild([journal, systemLog] {
            LastResortResetForTest(systemLog);
            struct stat stream {};
            fstat(STDERR_FILENO, &stream);
            const std::string named = std::to_string(stream.st_dev) + ":" + std::to_string(stream.st_ino);
            setenv("JOURNAL_STREAM", journal ? named.c_str() : "1:2", 1);
            LastResortSetProgram("probe");
            LastResortKeepReason("open MAZORIA.1: Too many open files");
            LastResort();
        });
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(end.standardError, c.standardError);
        EXPECT_EQ(Datagrams(listener), c.logged);
    }
    close(listener);
    unlink(socketPath.c_str());
    rmdir(dir.c_str());
}

// The terminal modes kept before the program made the terminal raw are put back.
TEST(LastResort, PutsTheKeptTerminalModesBack) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    struct termios before {};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);
    ChildEnd end = RunChild([slave] {
        LastResortKeepTerminal(slave);
        struct termios raw {};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        LastResort();
    });
    EXPECT_EQ(end.status, 0);
    struct termios after {};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    close(master);
    close(slave);
}

// A program that does not answer a termination signal (here: one that only sleeps) is ended by
// the grace timer, with status 0.
TEST(LastResort, EndsAProgramThatIgnoresATerminationSignal) {
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        ChildEnd end = RunChild([signalNumber] {
            LastResortSetProgram("probe");
            SignalsInstall();
            SignalsEndWithinGrace();
            raise(signalNumber);
            for (int i = 0; i < 50; ++i)
                usleep(100000);
        });
        EXPECT_TRUE(end.exited) << signalNumber;
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(end.standardError, LINE);
        std::cout << "[ figure   ] ended " << end.seconds << " s after signal " << signalNumber << " (grace "
                  << TERMINATION_GRACE << " s)\n";
        EXPECT_LT(end.seconds, 4.0) << "the five seconds of sleep were not cut";
    }
}

}  // namespace
