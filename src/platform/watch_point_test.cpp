#include "platform/watch_point.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/test_state.h"
#include "platform/watch_protocol.h"

namespace fs = std::filesystem;

namespace {

const char* const SOCKET_NAME = "gravden-node4.sock";

sockaddr_un Address() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string(SOCKET_NAME).copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// A socket bound at the watch point's path; listening or not.
int BoundSocket(bool listening) {
    const sockaddr_un address = Address();
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (listening) {
        EXPECT_EQ(listen(fd, 1), 0);
    }
    return fd;
}

int Connect() {
    const sockaddr_un address = Address();
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// One pass of the node's input wait over the watch point.
void Serve() {
    pollfd fds[WATCH_POLL_DESCRIPTORS];
    const int count = WatchPointPollDescriptors(fds);
    if (poll(fds, static_cast<nfds_t>(count), 1000) > 0) WatchPointService(fds, count);
}

// The frames a client has received so far (waiting up to a second for the first bytes).
std::string Received(int fd) {
    std::string bytes;
    pollfd p{fd, POLLIN, 0};
    char buffer[8192];
    for (int timeout = 1000; poll(&p, 1, timeout) == 1; timeout = 0) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

std::string FrameTypes(std::string bytes, ConsoleState& screen) {
    std::string types;
    char type = 0;
    std::string payload;
    while (WatchTakeFrame(bytes, type, payload)) {
        types += type;
        if (type == WATCH_SCREEN) {
            EXPECT_TRUE(WatchApplyScreen(payload, screen));
        }
    }
    return types;
}

// Each test in a directory of its own, with diagnoses caught in a log file there.
class WatchPoint : public PlatformDirTest {
  protected:
    void SetUp() override {
        PlatformDirTest::SetUp();
        setenv("GRAVDEN_LOG", (dir / "diagnoses.log").c_str(), 1);
        DiagnosisConsoleKnown();  // the log file alone, not standard error
    }
    std::string Diagnoses() {
        std::ifstream in(dir / "diagnoses.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(WatchPoint, ShowsTheConsoleTakesKeysAndEnds) {
    EXPECT_EQ(WatchPointPath(4), SOCKET_NAME);
    umask(0);  // the mode does not come from the umask
    WatchPointStart(4);
    umask(022);
    struct stat made {};
    ASSERT_EQ(lstat(SOCKET_NAME, &made), 0);
    EXPECT_TRUE(S_ISSOCK(made.st_mode));
    EXPECT_EQ(made.st_mode & 07777, 0660u);

    ConsoleWriteText("before");
    const int spy = Connect();
    Serve();
    EXPECT_EQ(WatchPointSpyCount(), 1);
    ConsoleState shown;
    EXPECT_EQ(FrameTypes(Received(spy), shown), "HS");
    EXPECT_EQ(shown.cells[0][0].glyph, 'b');

    ConsoleWriteText(" after");
    WatchPointFlush();
    WatchPointFlush();  // nothing changed since: nothing sent
    EXPECT_EQ(FrameTypes(Received(spy), shown), "S");
    for (int column = 1; column <= 12; ++column)
        EXPECT_EQ(shown.cells[0][column - 1].glyph, static_cast<unsigned char>("before after"[column - 1]));
    EXPECT_EQ(shown.column, 13);

    const std::string keys("x\x14\0H", 4);
    ASSERT_EQ(send(spy, keys.data(), keys.size(), 0), 4);
    Serve();
    EXPECT_EQ(KeyboardRead(), "x");
    EXPECT_EQ(KeyboardRead(), "\x14");
    EXPECT_EQ(KeyboardRead(), std::string("\0H", 2));
    EXPECT_EQ(KeyboardRead(), "");

    WatchPointStop();
    EXPECT_EQ(FrameTypes(Received(spy), shown), "E");
    EXPECT_EQ(recv(spy, &made, 1, MSG_DONTWAIT), 0);  // and then the end of the connection
    EXPECT_FALSE(fs::exists(SOCKET_NAME));
    WatchPointStop();  // a second time changes nothing
    close(spy);
    EXPECT_EQ(Diagnoses(), "");
}

// What lies at the path already: a socket left by a node that is gone is replaced; a running
// node's socket and a file of another kind stay, and the node runs without a watch point.
TEST_F(WatchPoint, WhatLiesThereAlready) {
    struct Case {
        const char* name;
        int (*make)();  // returns a descriptor to close afterwards, or -1
        bool replaced;
        const char* diagnosis;
    };
    const Case cases[] = {
        {"stale", [] { return close(BoundSocket(false)), -1; }, true, ""},
        {"running", [] { return BoundSocket(true); }, false, "a running node listens on it"},
        {"plain file", [] { return std::ofstream(SOCKET_NAME) << "x", -1; }, false,
         "a file that is no socket"},
    };
    for (const Case& c : cases) {
        const int held = c.make();
        struct stat before {};
        ASSERT_EQ(lstat(SOCKET_NAME, &before), 0) << c.name;
        WatchPointStart(4);
        pollfd fds[WATCH_POLL_DESCRIPTORS];
        EXPECT_EQ(WatchPointPollDescriptors(fds) == 1, c.replaced) << c.name;
        struct stat after {};
        ASSERT_EQ(lstat(SOCKET_NAME, &after), 0) << c.name;
        if (c.replaced) {
            close(Connect());  // this node listens there now
        } else {
            EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        }
        WatchPointStop();
        EXPECT_EQ(fs::exists(SOCKET_NAME), !c.replaced) << c.name;
        EXPECT_NE(Diagnoses().find(c.diagnosis), std::string::npos) << c.name << ": " << Diagnoses();
        if (held >= 0) close(held);
        fs::remove(SOCKET_NAME);
    }
}

}  // namespace
