#include "platform/console_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "platform/console.h"
#include "platform/diagnosis.h"
#include "platform/keyboard.h"
#include "platform/test_state.h"
#include "platform/text_codec.h"

// curses keeps a small block for good when it refuses an unknown terminal type; that is its own
// and happens once, so the leak checker of sanitized builds is told to pass over it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:new_prescr\n";
}

namespace {

using ConsoleView = PlatformTest;

constexpr int READ_TIMEOUT_MS = 2000;  // generous: only a broken view ever waits this long

// A pseudo-terminal of 80 x 25 as the sysop's terminal; the test plays the terminal on the master.
struct Terminal {
    int master = -1;
    int slave = -1;
};

Terminal OpenTerminal(unsigned short rows = 25, unsigned short columns = 80) {
    setenv("TERM", "xterm", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    Terminal terminal;
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    EXPECT_EQ(openpty(&terminal.master, &terminal.slave, nullptr, nullptr, &size), 0);
    return terminal;
}

// Reads what the view sent until `wanted` is among it or nothing more comes.
std::string ReadUntil(int fd, const std::string& wanted, int timeoutMs = READ_TIMEOUT_MS) {
    std::string seen;
    pollfd p{fd, POLLIN, 0};
    while (seen.find(wanted) == std::string::npos || wanted.empty()) {
        if (poll(&p, 1, timeoutMs) <= 0) break;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, n);
    }
    return seen;
}

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag;
}

TEST_F(ConsoleView, StaysHeadlessWithoutATerminal) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_FALSE(ConsoleViewStart(fds[0], fds[1]));
    EXPECT_FALSE(ConsoleViewActive());
    EXPECT_EQ(ConsoleViewInputFd(), -1);
    EXPECT_EQ(ConsoleViewReadKey(), "");
    ConsoleViewRefresh();
    ConsoleViewStop();
}

TEST_F(ConsoleView, StaysHeadlessOnATerminalOfUnknownType) {
    Terminal terminal = OpenTerminal();
    setenv("TERM", "no-such-terminal", 1);
    EXPECT_FALSE(ConsoleViewStart(terminal.slave, terminal.slave));
    EXPECT_FALSE(ConsoleViewActive());
    EXPECT_EQ(ConsoleViewInputFd(), -1);
}

TEST_F(ConsoleView, DrawsTheModelAsItStandsAndRestoresTheTerminal) {
    Terminal terminal = OpenTerminal();
    termios before{};
    ASSERT_EQ(tcgetattr(terminal.slave, &before), 0);
    ConsoleWriteText(Cp437("Den █"));
    ConsoleWriteDirect(25, 77, Cp437("░▒▓█"), 15, 3);

    ASSERT_TRUE(ConsoleViewStart(terminal.slave, terminal.slave));
    EXPECT_TRUE(ConsoleViewActive());
    EXPECT_EQ(ConsoleViewInputFd(), terminal.slave);
    // The corner cell of row 25 comes with auto-margins off, so look for the glyphs before it.
    const std::string drawn = ReadUntil(terminal.master, "░▒▓");
    EXPECT_NE(drawn.find("Den █"), std::string::npos);
    EXPECT_NE(drawn.find("░▒▓"), std::string::npos);
    EXPECT_NE(drawn.find("\x1b[46m"), std::string::npos);  // the PC's background 3 is cyan

    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");  // "1.5" still reads as a number

    termios during{};
    ASSERT_EQ(tcgetattr(terminal.slave, &during), 0);
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG), 0u);

    ConsoleViewStop();
    ConsoleViewStop();  // a second stop does nothing
    EXPECT_FALSE(ConsoleViewActive());
    termios after{};
    ASSERT_EQ(tcgetattr(terminal.slave, &after), 0);
    EXPECT_TRUE(SameModes(before, after));
}

TEST_F(ConsoleView, DiagnosesShownOnTheViewStayOnTheTerminalAfterIt) {
    Terminal terminal = OpenTerminal();
    ASSERT_TRUE(ConsoleViewStart(terminal.slave, terminal.slave));
    ReadUntil(terminal.master, "", 200);
    ConsoleWriteText("Sysop: Fatal Error encountered!");
    DiagnosisReport("Sysop: Fatal Error encountered!");
    ConsoleViewRefresh();
    ReadUntil(terminal.master, "", 200);

    // Leaving the view's screen takes its text away; the line must come again after that.
    ConsoleViewStop();
    const std::string after = ReadUntil(terminal.master, "encountered!\r\n");
    EXPECT_NE(after.find("Sysop: Fatal Error encountered!\r\n"), std::string::npos) << after;
    ConsoleViewStop();  // nothing is written twice
    EXPECT_EQ(ReadUntil(terminal.master, "", 200), "");
}

TEST_F(ConsoleView, RefreshDrawsChangesOnlyWhenTheModelChanged) {
    Terminal terminal = OpenTerminal();
    ASSERT_TRUE(ConsoleViewStart(terminal.slave, terminal.slave));
    ReadUntil(terminal.master, "", 200);

    ConsoleViewRefresh();
    EXPECT_EQ(ReadUntil(terminal.master, "", 200), "");  // nothing changed, nothing sent

    ConsoleGotoXY(10, 5);
    ConsoleWriteText(Cp437("╔═╗"));
    EXPECT_EQ(ReadUntil(terminal.master, "", 200), "");  // writes alone draw nothing
    ConsoleViewRefresh();
    EXPECT_NE(ReadUntil(terminal.master, "╔═╗").find("╔═╗"), std::string::npos);
    ConsoleViewStop();
}

// A terminal too small for the PC's screen shows the part around the cursor, so the prompt stays in
// sight, and says on its last row what it lacks.
TEST_F(ConsoleView, SmallTerminalFollowsTheCursorAndSaysSo) {
    Terminal terminal = OpenTerminal(10, 40);
    ConsoleWriteDirect(25, 1, "status", 15, 3);
    ConsoleWriteText("top");
    ASSERT_TRUE(ConsoleViewStart(terminal.slave, terminal.slave));
    std::string drawn = ReadUntil(terminal.master, "40x10");
    EXPECT_NE(drawn.find("top"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("console needs 80x25, this one is 40x10"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("status"), std::string::npos);

    ConsoleGotoXY(50, 20);
    ConsoleWriteText("Your command?");
    ConsoleViewRefresh();
    drawn = ReadUntil(terminal.master, "command?");
    EXPECT_NE(drawn.find("Your command?"), std::string::npos) << drawn;
    ConsoleViewStop();
}

// A change of size is taken at the next refresh, even with nothing new in the model, and the whole
// screen is drawn again.
TEST_F(ConsoleView, ResizedTerminalIsDrawnWhole) {
    Terminal terminal = OpenTerminal(24, 80);
    ConsoleWriteDirect(25, 1, "status", 15, 3);
    ConsoleWriteText("first row");
    ASSERT_TRUE(ConsoleViewStart(terminal.slave, terminal.slave));
    EXPECT_NE(ReadUntil(terminal.master, "80x24").find("80x24"), std::string::npos);

    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(ioctl(terminal.master, TIOCSWINSZ, &size), 0);
    raise(SIGWINCH);
    ConsoleViewRefresh();
    const std::string drawn = ReadUntil(terminal.master, "status");
    EXPECT_NE(drawn.find("first row"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("status"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("this one is"), std::string::npos) << drawn;
    ConsoleViewStop();
}

TEST_F(ConsoleView, KeysArriveAsPcKeys) {
    Terminal terminal = OpenTerminal();
    ASSERT_TRUE(ConsoleViewStart(terminal.slave, terminal.slave));
    EXPECT_EQ(KeyboardFd(), terminal.slave);
    const std::string extended(1, '\0');
    struct Case {
        std::string typed;
        std::string key;
    };
    const Case cases[] = {
        {"a", "a"},
        {"\x14", "\x14"},  // Ctrl-T, Ctrl-S, Ctrl-Q and Ctrl-C are characters
        {"\x13", "\x13"},
        {"\x11", "\x11"},
        {"\x03", "\x03"},
        {"\r", "\r"},
        {"\x7f", "\b"},
        {"é", "\x82"},
        {"€", "?"},
        {"\x1bOA", extended + char(SCAN_UP)},  // xterm's keypad sequences
        {"\x1bOB", extended + char(SCAN_DOWN)},
        {"\x1bOD", extended + char(SCAN_LEFT)},
        {"\x1bOC", extended + char(SCAN_RIGHT)},
        {"\x1bOH", extended + char(SCAN_HOME)},
        {"\x1bOF", extended + char(SCAN_END)},
        {"\x1b[5~", extended + char(SCAN_PAGE_UP)},
        {"\x1b[6~", extended + char(SCAN_PAGE_DOWN)},
        {"\x1b[2~", extended + char(SCAN_INSERT)},
        {"\x1b[3~", extended + char(SCAN_DELETE)},
        {"\x1bOP", extended + char(SCAN_F1)},
        {"\x1b[21~", extended + char(SCAN_F1 + 9)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(write(terminal.master, c.typed.data(), c.typed.size()),
                  static_cast<ssize_t>(c.typed.size()));
        pollfd p{KeyboardFd(), POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, READ_TIMEOUT_MS), 1);
        EXPECT_EQ(KeyboardRead(), c.key) << c.typed;
        EXPECT_EQ(KeyboardRead(), "") << c.typed;
    }
    ConsoleViewStop();
}

TEST_F(ConsoleView, KeysTypedTogetherAreAllKept) {
    Terminal terminal = OpenTerminal();
    ASSERT_TRUE(ConsoleViewStart(terminal.slave, terminal.slave));
    const std::string typed = "\x1bx";  // an Esc with a key behind it, sent as one
    ASSERT_EQ(write(terminal.master, typed.data(), typed.size()), 2);
    pollfd p{KeyboardFd(), POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, READ_TIMEOUT_MS), 1);
    EXPECT_EQ(KeyboardRead(), "\x1b");
    EXPECT_TRUE(KeyboardQueued());  // the x waits with us, not unseen inside curses
    EXPECT_EQ(KeyboardRead(), "x");
    ConsoleViewStop();
}

TEST_F(ConsoleView, AHungUpTerminalEndsTheViewInsteadOfWakingEveryWait) {
    Terminal terminal = OpenTerminal();
    ASSERT_TRUE(ConsoleViewStart(terminal.slave, terminal.slave));
    close(terminal.master);
    EXPECT_EQ(KeyboardRead(), "");
    EXPECT_FALSE(ConsoleViewActive());
    EXPECT_EQ(KeyboardFd(), -1);
    ConsoleWriteText("still kept");
    ConsoleViewRefresh();
    EXPECT_EQ(ConsoleRowText(1).substr(0, 10), "still kept");
}

}  // namespace
