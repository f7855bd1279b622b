// The caller's line as today's hosts hand it over: a telnet connection, UTF-8, and output gathered
// into as few writes as the line takes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/serial.h"
#include "platform/signals.h"
#include "platform/wait.h"

namespace {

// Our end goes to the kit; the test plays the caller on the other.
struct Ends {
    int ours = -1;
    int caller = -1;
    ~Ends() {
        SerialResetForTest();
        if (ours >= 0) close(ours);
        if (caller >= 0) close(caller);
    }
};

// A TCP connection over 127.0.0.1, as a host that accepted the call hands it over.
void OpenTcp(Ends& ends) {
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ends.caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(connect(ends.caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ends.ours = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    close(listener);
    ASSERT_GE(ends.ours, 0);
}

void OpenSocketPair(Ends& ends) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    ends.ours = fds[0];
    ends.caller = fds[1];
}

// What the caller has received within a short while.
std::string CallerGets(int fd) {
    std::string bytes;
    char block[65536];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 200) > 0) {
        ssize_t n = read(fd, block, sizeof block);
        if (n <= 0) break;
        bytes.append(block, static_cast<size_t>(n));
    }
    return bytes;
}

// Bytes written readably in a failure message.
std::string Printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

bool CallerHasNothing(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 50) == 0;
}

// The keys the kit hands on for what the caller typed.
std::string KeysFor(int callerFd, const std::string& typed) {
    if (write(callerFd, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return "";
    std::string keys;
    for (int i = 0; i < 20 && keys.empty(); ++i) {
        WaitForInput(0.1);
        while (SerialCharReady())
            keys += static_cast<char>(SerialReadChar());
    }
    return keys;
}

// The environment variable for one test.
struct Setting {
    const char* name;
    Setting(const char* variable, const char* value) : name(variable) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    ~Setting() { unsetenv(name); }
};

struct TelnetCase {
    const char* name;
    const char* telnet;  // GRAVDEN_TELNET, or unset
    bool tcp;            // a TCP connection, else a local socket pair
    bool doubled;        // a 255 sent goes out twice
    bool commandsRemoved;
    bool asksCharacterMode;  // IAC WILL ECHO, IAC WILL SGA go out once, before anything sent
};

class TelnetLine : public ::testing::TestWithParam<TelnetCase> {};

TEST_P(TelnetLine, DoublesAndRemovesIacAsTheSettingSays) {
    const TelnetCase& c = GetParam();
    Setting setting("GRAVDEN_TELNET", c.telnet);
    Setting quiet("GRAVDEN_LOG",
                  "/dev/null");  // an unknown value's diagnosis, which no system log may take here
    Ends ends;
    if (c.tcp) {
        OpenTcp(ends);
    } else {
        OpenSocketPair(ends);
    }
    SerialAttachForTest(ends.ours, ends.ours);
    SerialSendString(
        "a\xff"
        "b");
    SerialFlush();
    SerialSendString("c");
    SerialFlush();
    const std::string asked = c.asksCharacterMode ? "\xff\xfb\x01\xff\xfb\x03" : "";
    EXPECT_EQ(Printable(CallerGets(ends.caller)), Printable(asked + (c.doubled ? "a\xff\xff"
                                                                                 "bc"
                                                                               : "a\xff"
                                                                                 "bc")));
    const std::string negotiation = "\xff\xfd\x01\xff\xfb\x03";
    EXPECT_EQ(KeysFor(ends.caller, negotiation + "k"), c.commandsRemoved ? "k" : negotiation + "k");
}

INSTANTIATE_TEST_SUITE_P(Settings, TelnetLine,
                         ::testing::Values(TelnetCase{"TcpUnset", nullptr, true, true, true, true},
                                           TelnetCase{"TcpOff", "0", true, false, false, false},
                                           TelnetCase{"TcpOn", "1", true, true, true, false},
                                           TelnetCase{"LocalSocketUnset", nullptr, false, false, true, false},
                                           TelnetCase{"LocalSocketOn", "1", false, true, true, false},
                                           TelnetCase{"TcpUnknownValue", "yes", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// UTF-8 both ways: CP437 graphics out as the characters they show, escape sequences and ASCII as
// they are; UTF-8 typed comes back as CP437, and a character CP437 lacks is dropped.
TEST(SerialLine, Utf8WhenTheHostAsksForIt) {
    Setting setting("GRAVDEN_CHARSET", "UTF-8");
    Ends ends;
    OpenSocketPair(ends);
    SerialAttachForTest(ends.ours, ends.ours);
    SerialSendString("\x1b[1;37;40m\xdb\xb0\xc9\xcd\xbb A\xae\r\n");
    SerialFlush();
    EXPECT_EQ(CallerGets(ends.caller), "\x1b[1;37;40m█░╔═╗ A«\r\n");
    EXPECT_EQ(KeysFor(ends.caller, "é€ü"), "\x82\x81");
}

TEST(SerialLine, AnotherCharsetIsNamedAndTheLineStaysCp437) {
    Setting setting("GRAVDEN_CHARSET", "latin1");
    Setting quiet("GRAVDEN_LOG", "/dev/null");  // its diagnosis, which no system log may take here
    Ends ends;
    OpenSocketPair(ends);
    testing::internal::CaptureStderr();
    SerialAttachForTest(ends.ours, ends.ours);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("GRAVDEN_CHARSET=\"latin1\""), std::string::npos) << said;
    SerialSendString("\xdb\xb0");
    SerialFlush();
    EXPECT_EQ(CallerGets(ends.caller), "\xdb\xb0");
}

// Sent texts wait until a wait, the way out or SEND_GATHER_LIMIT bytes; none is lost or reordered.
TEST(SerialLine, OutputIsGatheredUntilAWaitTheEndOrTheLimit) {
    Ends ends;
    OpenSocketPair(ends);
    SerialAttachForTest(ends.ours, ends.ours);
    SerialSendString("one ");
    SerialSendString("two");
    EXPECT_TRUE(CallerHasNothing(ends.caller));
    WaitForInput(0);
    EXPECT_EQ(CallerGets(ends.caller), "one two");

    const std::string half(SEND_GATHER_LIMIT / 2, 'h');
    SerialSendString(half);
    EXPECT_TRUE(CallerHasNothing(ends.caller));
    SerialSendString(half);
    EXPECT_EQ(CallerGets(ends.caller), half + half);

    SerialSendString("last");
    WaitQuietly(0);
    EXPECT_EQ(CallerGets(ends.caller), "last");
    SerialSendString("bye");
    SerialClose();
    EXPECT_EQ(CallerGets(ends.caller), "bye");
}

// A termination signal drops what is sent after it; what was sent before reaches the line on the
// way out, as it would have had it been written at once.
TEST(SerialLine, WhatWasSentBeforeATerminationSignalStillGoesOut) {
    SignalsInstall();
    Ends ends;
    OpenSocketPair(ends);
    SerialAttachForTest(ends.ours, ends.ours);
    SerialSendString("before");
    raise(SIGTERM);
    EXPECT_EQ(SerialCarrierLost(), 1);
    SerialSendString("after");
    SerialClose();
    EXPECT_EQ(CallerGets(ends.caller), "before");
    SignalsResetForTest();
}

// A lone ESC reaches the program once the pause after it has passed; a wait wakes for it.
TEST(SerialLine, ALoneEscArrivesAfterThePause) {
    Ends ends;
    OpenSocketPair(ends);
    SerialAttachForTest(ends.ours, ends.ours);
    EXPECT_EQ(KeysFor(ends.caller, "\x1b"), "\x1b");
    EXPECT_EQ(KeysFor(ends.caller, "\x1b[Aq"), "q");
}

// A key without a character is ready in its place among the bytes: after the bytes before it,
// ahead of those after it; a byte read past it leaves it behind, and a purge drops it.
TEST(SerialLine, AKeySequenceIsReadyInItsPlace) {
    Ends ends;
    OpenSocketPair(ends);
    SerialAttachForTest(ends.ours, ends.ours);
    const std::string typed = "a\x1b[Ab\x1b[Bc";
    ASSERT_EQ(write(ends.caller, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    for (int i = 0; i < 20 && SerialCharReady() == 0; ++i)
        WaitForInput(0.1);
    EXPECT_EQ(SerialKeySequenceReady(), 0) << "no sequence before the a";
    SerialTakeKeySequence();  // nothing to take
    EXPECT_EQ(SerialReadChar(), 'a');
    EXPECT_EQ(SerialKeySequenceReady(), 1);
    SerialTakeKeySequence();
    EXPECT_EQ(SerialKeySequenceReady(), 0);
    EXPECT_EQ(SerialReadChar(), 'b');
    EXPECT_EQ(SerialReadChar(), 'c');  // past the second sequence
    EXPECT_EQ(SerialKeySequenceReady(), 0);
    EXPECT_EQ(KeysFor(ends.caller, "\x1bOPz"), "z");
    EXPECT_EQ(SerialKeySequenceReady(), 0) << "a byte was read past it";
    ASSERT_EQ(write(ends.caller, "\x1b[C", 3), 3);
    for (int i = 0; i < 20 && SerialKeySequenceReady() == 0; ++i)
        WaitForInput(0.1);
    EXPECT_EQ(SerialKeySequenceReady(), 1);
    SerialPurgeInput();
    EXPECT_EQ(SerialKeySequenceReady(), 0);
}

}  // namespace
