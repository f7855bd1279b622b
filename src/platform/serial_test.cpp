#include "platform/serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/signals.h"
#include "platform/wait.h"

namespace {

enum LineKind { PTY, SOCKET, PIPE };
const char* KindName(LineKind kind) {
    return kind == PTY ? "pty" : kind == SOCKET ? "socketpair" : "pipe";
}

// Both ends of a test line: ours goes to the kit, the peer plays the caller.
struct TestLine {
    int ourRead = -1, ourWrite = -1;
    int peerRead = -1, peerWrite = -1;
    std::string slavePath;  // for a pty: the device name of our end
};

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Closes every distinct descriptor of one side.
void CloseSide(int& a, int& b) {
    if (a == b) b = -1;
    CloseFd(a);
    CloseFd(b);
}

TestLine OpenPty() {
    TestLine line;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    line.slavePath = ptsname(master);
    int slave = open(line.slavePath.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
    line.ourRead = line.ourWrite = slave;
    line.peerRead = line.peerWrite = master;
    return line;
}

TestLine OpenLine(LineKind kind) {
    if (kind == PTY) return OpenPty();
    TestLine line;
    if (kind == SOCKET) {
        int ends[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        line.ourRead = line.ourWrite = ends[0];
        line.peerRead = line.peerWrite = ends[1];
    } else {
        int toUs[2], toPeer[2];
        EXPECT_EQ(pipe(toUs), 0);
        EXPECT_EQ(pipe(toPeer), 0);
        line.ourRead = toUs[0];
        line.peerWrite = toUs[1];
        line.peerRead = toPeer[0];
        line.ourWrite = toPeer[1];
    }
    return line;
}

void ClosePeer(TestLine& line) {
    CloseSide(line.peerRead, line.peerWrite);
}

void WriteAllTo(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        ASSERT_GT(n, 0);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// Reads exactly `length` bytes from the peer (waiting at most a few seconds for each part).
std::string ReadExactly(int fd, size_t length) {
    std::string bytes;
    char block[4096];
    while (bytes.size() < length) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        ssize_t n = read(fd, block, std::min(sizeof block, length - bytes.size()));
        if (n <= 0) break;
        bytes.append(block, static_cast<size_t>(n));
    }
    return bytes;
}

bool PeerHasNothing(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 50) == 0;
}

std::string ReceiveAll() {
    std::string got;
    while (SerialCharReady())
        got += static_cast<char>(SerialReadChar());
    return got;
}

// Waits (without spinning) until a received character is ready or the line is gone.
void AwaitReady() {
    for (int i = 0; i < 50 && !SerialCharReady() && !SerialCarrierLost(); ++i)
        WaitForInput(0.1);
}

// Takes characters as they arrive until `count` have come.
std::string ReceiveCount(size_t count) {
    std::string got;
    for (int i = 0; i < 50 && got.size() < count; ++i) {
        AwaitReady();
        got += ReceiveAll();
    }
    return got;
}

class EveryLine : public ::testing::TestWithParam<LineKind> {};

INSTANTIATE_TEST_SUITE_P(Serial, EveryLine, ::testing::Values(PTY, SOCKET, PIPE),
                         [](const auto& info) { return std::string(KindName(info.param)); });

TEST_P(EveryLine, SendsAndReceivesEveryByteUnchangedThenSeesThePeerHangUp) {
    TestLine line = OpenLine(GetParam());
    SerialAttachForTest(line.ourRead, line.ourWrite);
    EXPECT_EQ(SerialModeInUse(), SERIAL_DRIVER);
    EXPECT_EQ(SerialInputFd(), line.ourRead);

    std::string text = "\x1b[1;37mHello\r\n\n\xdb\xc4\xff";
    SerialSendString(text);
    EXPECT_TRUE(PeerHasNothing(line.peerRead)) << "gathered until the next wait";
    SerialFlush();
    EXPECT_EQ(ReadExactly(line.peerRead, text.size()), text);  // no CR inserted before the LF

    // CR stays CR, Ctrl-C, Ctrl-S and Ctrl-Q arrive as characters, nothing is echoed; DEL is the
    // caller's Backspace key.
    WriteAllTo(line.peerWrite, "a\r\x03\x13\x11\x7f\xe1");
    const std::string typed = "a\r\x03\x13\x11\b\xe1";
    EXPECT_EQ(ReceiveCount(typed.size()), typed);
    EXPECT_EQ(SerialReadChar(), 0);  // nothing left: no blocking, no garbage
    EXPECT_TRUE(PeerHasNothing(line.peerRead));
    EXPECT_EQ(SerialCarrierLost(), 0);

    ClosePeer(line);
    EXPECT_EQ(SerialCarrierLost(), 1);
    EXPECT_EQ(SerialCharReady(), 0);
    EXPECT_EQ(SerialInputFd(), -1);  // a wait no longer wakes on the dead line
    SerialSendString("dropped");     // returns; nothing to send to
    SerialClose();
    EXPECT_EQ(SerialModeInUse(), SERIAL_NONE);
    CloseSide(line.ourRead, line.ourWrite);
}

TEST_P(EveryLine, PurgeDropsBufferedAndPendingInput) {
    TestLine line = OpenLine(GetParam());
    SerialAttachForTest(line.ourRead, line.ourWrite);
    WriteAllTo(line.peerWrite, "abc");
    AwaitReady();
    EXPECT_EQ(SerialReadChar(), 'a');
    WriteAllTo(line.peerWrite, "def");
    pollfd p{line.ourRead, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    SerialPurgeInput();
    EXPECT_EQ(SerialCharReady(), 0);
    WriteAllTo(line.peerWrite, "g");
    EXPECT_EQ(ReceiveCount(1), "g");
    SerialClose();
    CloseSide(line.ourRead, line.ourWrite);
    ClosePeer(line);
}

// A reader that takes small bites with pauses: every byte arrives, in order.
TEST_P(EveryLine, LargeTextToASlowReaderLosesNothing) {
    SignalsInstall();
    TestLine line = OpenLine(GetParam());
    std::string text;
    for (int i = 0; i < 600000; ++i)
        text += static_cast<char>((i * 7 + i / 256) & 0xFF);

    int result[2];
    ASSERT_EQ(pipe(result), 0);
    pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        CloseSide(line.ourRead, line.ourWrite);
        close(result[0]);
        std::string got;
        char block[1500];
        for (;;) {
            ssize_t n = read(line.peerRead, block, sizeof block);
            if (n <= 0) break;  // end of file, or EIO from a pty whose other side closed
            got.append(block, static_cast<size_t>(n));
            usleep(200);
        }
        char verdict = got == text ? 'Y' : 'N';
        ssize_t ignored = write(result[1], &verdict, 1);
        (void)ignored;
        _exit(0);
    }
    close(result[1]);
    CloseFd(line.peerRead == line.peerWrite ? line.peerRead : line.peerWrite);  // the reader's now
    SerialAttachForTest(line.ourRead, line.ourWrite);
    SerialSendString(text);
    EXPECT_EQ(SerialCarrierLost(), 0);
    SerialClose();
    CloseSide(line.ourRead, line.ourWrite);
    char verdict = '?';
    ASSERT_EQ(read(result[0], &verdict, 1), 1);
    EXPECT_EQ(verdict, 'Y') << "the reader did not get the text whole";
    waitpid(reader, nullptr, 0);
}

// More input than the kit holds at once, from a caller who types faster than the program reads.
TEST_P(EveryLine, ALargeInputArrivesWholeAndInOrder) {
    TestLine line = OpenLine(GetParam());
    std::string typed;
    for (int i = 0; i < 300000; ++i) {
        const char c = static_cast<char>((i * 13 + i / 251) & 0xFF);
        // Bytes the line turns into other keys (Enter's second byte, ESC, DEL, telnet's IAC) stand
        // aside; line_decoder_test has them.
        typed += c == 0 || c == 10 || c == 27 || c == 127 || c == '\xff' ? 'x' : c;
    }
    // Raw before the caller types: a pty still editing lines would drop what overflows a line.
    SerialAttachForTest(line.ourRead, line.ourWrite);
    pid_t caller = fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        WriteAllTo(line.peerWrite, typed);
        pause();  // stays on the line until the test is done
        _exit(0);
    }
    std::string got;
    while (got.size() < typed.size() && !SerialCarrierLost()) {
        AwaitReady();
        const std::string more = ReceiveAll();
        if (more.empty()) break;  // nothing for seconds: the rest is lost
        got += more;
    }
    EXPECT_TRUE(got == typed) << got.size() << " of " << typed.size() << " bytes, or not in order";
    kill(caller, SIGKILL);
    waitpid(caller, nullptr, 0);
    SerialClose();
    CloseSide(line.ourRead, line.ourWrite);
    ClosePeer(line);
}

TEST_P(EveryLine, CloseRestoresFileStatusFlags) {
    TestLine line = OpenLine(GetParam());
    int readFlags = fcntl(line.ourRead, F_GETFL);
    int writeFlags = fcntl(line.ourWrite, F_GETFL);
    SerialAttachForTest(line.ourRead, line.ourWrite);
    EXPECT_TRUE(fcntl(line.ourRead, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(fcntl(line.ourWrite, F_GETFL) & O_NONBLOCK);
    SerialClose();
    EXPECT_EQ(fcntl(line.ourRead, F_GETFL), readFlags);
    EXPECT_EQ(fcntl(line.ourWrite, F_GETFL), writeFlags);
    CloseSide(line.ourRead, line.ourWrite);
    ClosePeer(line);
}

TEST(Serial, PortZeroIsNoPort) {
    int irq = 5;
    SerialOpen(0, irq, 8, 0, 1, 0, 0, 1);
    EXPECT_EQ(irq, 5);
    EXPECT_EQ(SerialModeInUse(), SERIAL_NONE);
    SerialSendString("nothing");
    EXPECT_EQ(SerialCarrierLost(), 0);
    EXPECT_EQ(SerialCharReady(), 0);
    EXPECT_EQ(SerialInputFd(), -1);
    SerialPurgeInput();
    SerialSetCarrierMode(1);
    SerialClose();
    EXPECT_EQ(SerialModeInUse(), SERIAL_NONE);
}

// The peer stops reading its half of a pipe: the next send fails with EPIPE, which must neither
// kill the program nor go unnoticed.
TEST(Serial, AReaderThatGoesAwayIsALostCarrier) {
    SignalsInstall();
    TestLine line = OpenLine(PIPE);
    SerialAttachForTest(line.ourRead, line.ourWrite);
    CloseFd(line.peerRead);
    SerialSendString("anyone there?");
    SerialFlush();
    EXPECT_EQ(SerialCarrierLost(), 1);
    SerialClose();
    CloseSide(line.ourRead, line.ourWrite);
    CloseFd(line.peerWrite);
}

TEST(Serial, TerminationSignalsMarkTheCarrierLostAndCarrierModeOneStillShowsInput) {
    for (int signalNumber : {SIGHUP, SIGTERM}) {
        SignalsResetForTest();
        SignalsInstall();
        TestLine line = OpenLine(SOCKET);
        SerialAttachForTest(line.ourRead, line.ourWrite);
        WriteAllTo(line.peerWrite, "k");
        AwaitReady();
        ASSERT_EQ(SerialCharReady(), 1);

        raise(signalNumber);
        EXPECT_TRUE(TerminationRequested());
        EXPECT_EQ(SerialCarrierLost(), 1) << strsignal(signalNumber);
        EXPECT_EQ(SerialCharReady(), 0);  // mode 2: a lost carrier hides waiting input
        SerialSendString("never sent");
        EXPECT_TRUE(PeerHasNothing(line.peerRead));

        SerialSetCarrierMode(1);
        EXPECT_EQ(SerialCharReady(), 1);
        EXPECT_EQ(SerialReadChar(), 'k');
        SerialSendString("still not sent");
        EXPECT_TRUE(PeerHasNothing(line.peerRead));
        SerialClose();
        CloseSide(line.ourRead, line.ourWrite);
        ClosePeer(line);
    }
    SignalsResetForTest();
}

// Nobody reads and the line is full: a hang-up signal must still end the send.
TEST(Serial, AHangUpEndsASendBlockedOnAFullLine) {
    SignalsInstall();
    TestLine line = OpenLine(SOCKET);
    SerialAttachForTest(line.ourRead, line.ourWrite);
    pid_t host = fork();
    ASSERT_GE(host, 0);
    if (host == 0) {
        usleep(200000);
        kill(getppid(), SIGHUP);
        _exit(0);
    }
    SerialSendString(std::string(16 << 20, 'x'));
    EXPECT_EQ(SerialCarrierLost(), 1);
    waitpid(host, nullptr, 0);
    SerialClose();
    CloseSide(line.ourRead, line.ourWrite);
    ClosePeer(line);
    SignalsResetForTest();
}

// A caller who vanished without a hang-up: nothing reads the line any more. The send gives up once
// the line has taken nothing for the stall limit, and the carrier counts as lost; a slow reader
// that keeps taking bytes is waited for however long the whole text takes.
TEST(Serial, ALineThatTakesNothingForTheStallLimitIsALostCarrier) {
    TestLine line = OpenLine(SOCKET);
    SerialAttachForTest(line.ourRead, line.ourWrite);
    SerialSetStallLimitForTest(1.0);
    setenv("GRAVDEN_LOG", "/dev/null", 1);  // its diagnosis, which no system log may take here
    SerialSendString(std::string(16 << 20, 'x'));
    EXPECT_EQ(SerialCarrierLost(), 1);
    SerialClose();
    CloseSide(line.ourRead, line.ourWrite);
    ClosePeer(line);
}

TEST(Serial, ASlowReaderIsNotAStalledLine) {
    TestLine line = OpenLine(SOCKET);
    SerialAttachForTest(line.ourRead, line.ourWrite);
    SerialSetStallLimitForTest(1.0);
    const size_t size = 4 << 20;
    pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // Takes the text in small bites with pauses shorter than the limit.
        char bite[256 << 10];
        size_t got = 0;
        while (got < size) {
            usleep(100000);
            ssize_t n = read(line.peerRead, bite, sizeof bite);
            if (n <= 0) _exit(1);
            got += static_cast<size_t>(n);
        }
        _exit(0);
    }
    SerialSendString(std::string(size, 'y'));
    EXPECT_EQ(SerialCarrierLost(), 0);
    int status = -1;
    waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SerialClose();
    CloseSide(line.ourRead, line.ourWrite);
    ClosePeer(line);
}

// Write calls this process has made so far, failed ones included (the kernel's own count).
long long WriteCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

// A caller who types more than the kit holds and reads nothing: the send blocked on the full line
// waits for room instead of trying again and again until the hang-up.
TEST(Serial, ASendBlockedByACallerWhoOnlyTypesWaitsWithoutSpinning) {
    SignalsInstall();
    TestLine line = OpenLine(SOCKET);
    pid_t caller = fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        const std::string typed(4 << 20, 'k');
        for (size_t done = 0; done < typed.size();) {
            ssize_t n = write(line.peerWrite, typed.data() + done, typed.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        pause();
        _exit(0);
    }
    SerialAttachForTest(line.ourRead, line.ourWrite);
    pid_t host = fork();
    ASSERT_GE(host, 0);
    if (host == 0) {
        usleep(500000);
        kill(getppid(), SIGHUP);
        _exit(0);
    }
    const long long before = WriteCalls();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    SerialSendString(std::string(16 << 20, 'x'));
    const long long writes = WriteCalls() - before;
    EXPECT_EQ(SerialCarrierLost(), 1);
    EXPECT_LT(writes, 100) << "write tried again without waiting";
    waitpid(host, nullptr, 0);
    kill(caller, SIGKILL);
    waitpid(caller, nullptr, 0);
    SerialClose();
    CloseSide(line.ourRead, line.ourWrite);
    ClosePeer(line);
    SignalsResetForTest();
}

TEST(Serial, ATerminalIsRawWhileOpenAndRestoredOnClose) {
    TestLine line = OpenPty();
    termios found{};
    ASSERT_EQ(tcgetattr(line.ourRead, &found), 0);
    SerialAttachForTest(line.ourRead, line.ourWrite);
    termios raw{};
    ASSERT_EQ(tcgetattr(line.ourRead, &raw), 0);
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
    EXPECT_FALSE(raw.c_oflag & OPOST);
    EXPECT_EQ(raw.c_cflag & CSIZE, found.c_cflag & CSIZE);
    EXPECT_EQ(cfgetospeed(&raw), cfgetospeed(&found));
    SerialClose();
    termios restored{};
    ASSERT_EQ(tcgetattr(line.ourRead, &restored), 0);
    EXPECT_EQ(restored.c_lflag, found.c_lflag);
    EXPECT_EQ(restored.c_iflag, found.c_iflag);
    EXPECT_EQ(restored.c_oflag, found.c_oflag);
    EXPECT_EQ(restored.c_cflag, found.c_cflag);
    CloseSide(line.ourRead, line.ourWrite);
    ClosePeer(line);
}

// Standard input and output are swapped for the line while the kit runs, and put back before any
// assertion can print.
struct StandardLine {
    int savedIn = dup(STDIN_FILENO);
    int savedOut = dup(STDOUT_FILENO);
    void Use(int readFd, int writeFd) {
        fflush(stdout);
        if (readFd >= 0)
            dup2(readFd, STDIN_FILENO);
        else
            close(STDIN_FILENO);
        dup2(writeFd, STDOUT_FILENO);
    }
    ~StandardLine() {
        dup2(savedIn, STDIN_FILENO);
        dup2(savedOut, STDOUT_FILENO);
        close(savedIn);
        close(savedOut);
    }
};

TEST_P(EveryLine, DriverModeUsesStandardInputAndOutput) {
    TestLine line = OpenLine(GetParam());
    int irq = 0;
    SerialMode mode;
    int inputFd;
    {
        StandardLine standard;
        standard.Use(line.ourRead, line.ourWrite);
        SerialOpen(1, irq, 8, 0, 1, 0, 0, 1);
        mode = SerialModeInUse();
        inputFd = SerialInputFd();
        SerialSendString("over the line");
        SerialClose();
    }
    EXPECT_EQ(irq, FOSSIL_SIGNATURE);
    EXPECT_EQ(mode, SERIAL_DRIVER);
    EXPECT_EQ(inputFd, STDIN_FILENO);
    EXPECT_EQ(ReadExactly(line.peerRead, 13), "over the line");
    CloseSide(line.ourRead, line.ourWrite);
    ClosePeer(line);
}

TEST(Serial, DriverModeWithoutAUsableLineAnswersNoSignature) {
    TestLine line = OpenLine(PIPE);
    int irq = FOSSIL_SIGNATURE;
    SerialMode mode;
    {
        StandardLine standard;
        standard.Use(-1, line.ourWrite);  // standard input closed
        SerialOpen(1, irq, 8, 0, 1, 0, 0, 1);
        mode = SerialModeInUse();
        SerialClose();
    }
    EXPECT_NE(irq, FOSSIL_SIGNATURE);
    EXPECT_EQ(mode, SERIAL_NONE);
    {
        StandardLine standard;
        standard.Use(line.ourWrite, line.ourWrite);  // standard input open for writing only
        SerialOpen(1, irq, 8, 0, 1, 0, 0, 1);
        mode = SerialModeInUse();
        SerialClose();
    }
    EXPECT_NE(irq, FOSSIL_SIGNATURE);
    EXPECT_EQ(mode, SERIAL_NONE);
    CloseSide(line.ourRead, line.ourWrite);
    ClosePeer(line);
}

// The module counts a port as in use only above 0 and never closes one below; the kit must not
// take the host's line for such a port either, or the host would get it back raw and non-blocking.
TEST(Serial, PortsBelowOneAreNoPortInEitherMode) {
    for (int port : {0, -1, -1016}) {
        for (int useFossil : {0, 1}) {
            TestLine line = OpenPty();
            setenv("GRAVDEN_COM1", line.slavePath.c_str(), 1);
            const int flags = fcntl(line.ourRead, F_GETFL);
            int irq = 5;
            SerialMode mode;
            {
                StandardLine standard;
                standard.Use(line.ourRead, line.ourWrite);
                SerialOpen(port, irq, 8, 0, 1, 0, 0, useFossil);
                mode = SerialModeInUse();
                SerialSendString("nothing");
            }
            EXPECT_EQ(mode, SERIAL_NONE) << port << " " << useFossil;
            EXPECT_EQ(irq, 5) << port << " " << useFossil;
            EXPECT_EQ(fcntl(line.ourRead, F_GETFL), flags) << port << " " << useFossil;
            EXPECT_TRUE(PeerHasNothing(line.peerRead)) << port << " " << useFossil;
            SerialResetForTest();
            unsetenv("GRAVDEN_COM1");
            CloseSide(line.ourRead, line.ourWrite);
            ClosePeer(line);
        }
    }
}

TEST(Serial, DeviceModeOpensTheComDeviceForPortsAndBaseAddresses) {
    struct Case {
        int port;
        int com;
    };
    const Case cases[] = {{1, 1}, {1016, 1}, {2, 2}, {760, 2}, {3, 3}, {1000, 3}, {4, 4}, {744, 4}};
    for (const Case& c : cases) {
        TestLine line = OpenPty();
        std::string variable = "GRAVDEN_COM" + std::to_string(c.com);
        setenv(variable.c_str(), line.slavePath.c_str(), 1);
        int irq = 0;
        SerialOpen(c.port, irq, 8, 0, 1, 0, 0, 0);
        EXPECT_EQ(irq, 0) << "the UART case leaves the interrupt line alone";
        EXPECT_EQ(SerialModeInUse(), SERIAL_DEVICE) << c.port;
        SerialSendString("COM");
        SerialFlush();
        EXPECT_EQ(ReadExactly(line.peerRead, 3), "COM") << c.port;
        EXPECT_EQ(SerialCarrierLost(), 0) << "a pty has no modem lines; its carrier is its hang-up";
        SerialClose();
        unsetenv(variable.c_str());
        CloseSide(line.ourRead, line.ourWrite);
        ClosePeer(line);
    }
}

TEST(Serial, DeviceModeSetsFlowControlAndRestoresWithoutDroppingDtr) {
    struct Case {
        int flowControl;
        tcflag_t iflag;
        tcflag_t cflag;
    };
    const Case cases[] = {{0, 0, 0}, {1, IXON | IXOFF, 0}, {2, 0, CRTSCTS}, {3, IXON | IXOFF, CRTSCTS}};
    for (const Case& c : cases) {
        TestLine line = OpenPty();
        termios found{};
        ASSERT_EQ(tcgetattr(line.ourRead, &found), 0);
        found.c_cflag |= HUPCL;  // the host's setting would hang the caller up on close
        ASSERT_EQ(tcsetattr(line.ourRead, TCSANOW, &found), 0);
        ASSERT_EQ(tcgetattr(line.ourRead, &found), 0);
        setenv("GRAVDEN_COM2", line.slavePath.c_str(), 1);
        int irq = 0;
        SerialOpen(2, irq, 8, 0, 1, 0, c.flowControl, 0);
        termios open{};
        ASSERT_EQ(tcgetattr(line.ourRead, &open), 0);
        EXPECT_EQ(open.c_iflag & (IXON | IXOFF), c.iflag) << c.flowControl;
        EXPECT_EQ(open.c_cflag & CRTSCTS, c.cflag) << c.flowControl;
        EXPECT_FALSE(open.c_cflag & HUPCL);
        EXPECT_FALSE(open.c_lflag & (ICANON | ECHO));
        SerialClose();
        termios restored{};
        ASSERT_EQ(tcgetattr(line.ourRead, &restored), 0);
        EXPECT_EQ(restored.c_lflag, found.c_lflag);
        EXPECT_EQ(restored.c_iflag, found.c_iflag);
        EXPECT_EQ(restored.c_cflag, found.c_cflag & ~HUPCL);
        CloseSide(line.ourRead, line.ourWrite);
        ClosePeer(line);
    }
}

TEST(Serial, AMissingDeviceOpensNothing) {
    setenv("GRAVDEN_COM3", "/nonexistent/ttyUSB9", 1);
    setenv("GRAVDEN_LOG", "/dev/null", 1);  // its diagnosis, which no system log may take here
    int irq = 4;
    SerialOpen(3, irq, 8, 0, 1, 0, 0, 0);
    EXPECT_EQ(irq, 4);
    EXPECT_EQ(SerialModeInUse(), SERIAL_NONE);
    EXPECT_EQ(SerialCarrierLost(), 0);
    SerialSendString("nobody");
    SerialClose();
}

}  // namespace
