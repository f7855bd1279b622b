#include "platform/wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/signals.h"
#include "platform/test_state.h"

namespace {

using WaitingForInput = PlatformTest;
using Waits = PlatformTest;
using WaitingQuietly = PlatformTest;
using Signals = PlatformTest;

// Waits far longer than any test may take: a wait that returns at all was woken.
constexpr double FOREVER = 600;
constexpr double WOKEN = 60;

// A child process that does `act` after a short pause, standing in for a caller or the host.
template <typename Act>
pid_t Later(Act act) {
    pid_t pid = fork();
    if (pid == 0) {
        usleep(100000);
        act();
        _exit(0);
    }
    return pid;
}

double Elapsed(void (*wait)(double), double seconds) {
    double start = MonotonicSeconds();
    wait(seconds);
    return MonotonicSeconds() - start;
}

struct SocketLine {
    int ours = -1, peer = -1;
    SocketLine() {
        int ends[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        ours = ends[0];
        peer = ends[1];
        SerialAttachForTest(ours, ours);
    }
    ~SocketLine() {
        SerialResetForTest();
        close(ours);
        if (peer >= 0) close(peer);
    }
};

TEST_F(WaitingForInput, WakesForACharacterFromTheLine) {
    SignalsInstall();
    SocketLine line;
    pid_t caller = Later([&] { (void)!write(line.peer, "x", 1); });
    EXPECT_LT(Elapsed(WaitForInput, FOREVER), WOKEN);
    EXPECT_EQ(SerialCharReady(), 1);
    waitpid(caller, nullptr, 0);
}

// Characters the kit already took from the descriptor would never wake a poll.
TEST_F(WaitingForInput, ReturnsAtOnceWhileTheKitHoldsACharacter) {
    SocketLine line;
    ASSERT_EQ(write(line.peer, "ab", 2), 2);
    while (!SerialCharReady())
        WaitForInput(0.1);
    EXPECT_EQ(SerialReadChar(), 'a');
    EXPECT_LT(Elapsed(WaitForInput, FOREVER), WOKEN);
    EXPECT_EQ(SerialReadChar(), 'b');
}

TEST_F(WaitingForInput, ReturnsAtOnceForAQueuedKey) {
    KeyboardQueueForTest("k");
    EXPECT_LT(Elapsed(WaitForInput, FOREVER), WOKEN);
    KeyboardResetForTest();
}

TEST_F(WaitingForInput, WakesWhenThePeerHangsUp) {
    SocketLine line;
    pid_t caller = Later([&] { shutdown(line.peer, SHUT_RDWR); });
    EXPECT_LT(Elapsed(WaitForInput, FOREVER), WOKEN);
    EXPECT_EQ(SerialCarrierLost(), 1);
    waitpid(caller, nullptr, 0);
}

// Found dead inside the wait: reported at once; known dead: no reason to wake again and again.
TEST_F(WaitingForInput, ReturnsOnceForALineThatDied) {
    SocketLine line;
    close(line.peer);
    line.peer = -1;
    EXPECT_LT(Elapsed(WaitForInput, FOREVER), WOKEN);
    EXPECT_EQ(SerialCarrierLost(), 1);
    EXPECT_GE(Elapsed(WaitForInput, 0.3), 0.3);
}

TEST_F(Waits, ATerminationSignalWakesBothWaitsAndKeepsThemFromBlocking) {
    SignalsInstall();
    for (void (*wait)(double) : {WaitForInput, WaitQuietly}) {
        SignalsResetForTest();
        SignalsInstall();
        pid_t parent = getpid();
        pid_t host = Later([&] { kill(parent, SIGTERM); });
        EXPECT_LT(Elapsed(wait, FOREVER), WOKEN);
        EXPECT_TRUE(TerminationRequested());
        EXPECT_LT(Elapsed(wait, FOREVER), WOKEN);
        waitpid(host, nullptr, 0);
    }
    SignalsResetForTest();
}

// A pause lasts its time even when a key and a character wait (nobody reads them meanwhile).
TEST_F(WaitingQuietly, IgnoresKeysAndTheLine) {
    SocketLine line;
    ASSERT_EQ(write(line.peer, "x", 1), 1);
    KeyboardQueueForTest("k");
    EXPECT_GE(Elapsed(WaitQuietly, 0.3), 0.3);
    KeyboardResetForTest();
}

TEST_F(Signals, SigpipeIsIgnoredAndTheWakeDescriptorBecomesReadable) {
    EXPECT_EQ(SignalWakeFd(), -1);
    SignalsInstall();
    int wake = SignalWakeFd();
    ASSERT_GE(wake, 0);
    SignalsInstall();  // a second call changes nothing
    EXPECT_EQ(SignalWakeFd(), wake);
    raise(SIGPIPE);
    EXPECT_FALSE(TerminationRequested());
    raise(SIGHUP);
    EXPECT_TRUE(TerminationRequested());
    char byte;
    EXPECT_EQ(read(wake, &byte, 1), 1);
    SignalsResetForTest();
    EXPECT_FALSE(TerminationRequested());
}

}  // namespace
