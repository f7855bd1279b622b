// The caller's line as a serial device (GRAVDEN_COM1 names a pseudo-terminal): raw while the module
// has it open, with the flow control the MODEM file asks for, and given back as it was found.
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

termios ModesOf(int fd) {
    termios modes{};
    EXPECT_EQ(tcgetattr(fd, &modes), 0);
    return modes;
}

// A fresh pseudo-terminal's modes: what the line held before the module opened it.
termios FreshModes() {
    int master = -1;
    int slave = -1;
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios modes = ModesOf(slave);
    close(slave);
    close(master);
    return modes;
}

struct FlowCase {
    const char* name;
    int flowControl;  // the MODEM file's flow-control item
    bool xonXoff;
    bool rtsCts;
};

void PrintTo(const FlowCase& c, std::ostream* out) {
    *out << c.name;
}

class SerialDevice : public ::testing::TestWithParam<FlowCase> {};

TEST_P(SerialDevice, RawWithItsFlowControlThenGivenBack) {
    const FlowCase& c = GetParam();
    auto [board, dir, run] = StartDefaultVisit(DEVICE_MODE, [&](Board& board) {
        board.modem.flowControl = c.flowControl;
        board.timeLeft = "30,0\r\n";  // a form the module never writes, so the leave's rewrite shows
    });
    ASSERT_TRUE(WaitForPause(run, CALLER));

    termios open = ModesOf(run.lineSlaveFd);
    EXPECT_EQ(open.c_lflag & (ICANON | ECHO | ISIG), 0u) << "no line editing, echo or signals";
    EXPECT_EQ(open.c_iflag & (ICRNL | INLCR | IGNCR), 0u) << "no CR/LF translation on input";
    EXPECT_EQ(open.c_oflag & OPOST, 0u) << "no output processing";
    EXPECT_EQ((open.c_iflag & IXON) != 0, c.xonXoff);
    EXPECT_EQ((open.c_iflag & IXOFF) != 0, c.xonXoff);
    EXPECT_EQ((open.c_cflag & CRTSCTS) != 0, c.rtsCts);
    termios fresh = FreshModes();
    EXPECT_EQ(cfgetospeed(&open), cfgetospeed(&fresh)) << "speed kept as found";

    // Enter arrives as CR (the lobby then takes its default key and leaves); a typed letter is
    // echoed once, by the module, not by the terminal driver.
    TypeKeys(run, CALLER, "x");
    ASSERT_TRUE(WaitForBytes(run, CALLER, PauseBytes() + "x\x1b[0;37;40m"));
    ASSERT_TRUE(WaitForBytes(run, CALLER, PROMPT_END));
    TypeKeys(run, CALLER, "\r");
    ExitResult end = WaitForExit(run);
    ASSERT_TRUE(end.exited);
    EXPECT_NE(ReadFile(dir, "TimeLeft.1"), board.timeLeft) << "the normal leave writes the time file";

    termios after = ModesOf(run.lineSlaveFd);
    EXPECT_EQ(after.c_iflag, fresh.c_iflag);
    EXPECT_EQ(after.c_oflag, fresh.c_oflag);
    EXPECT_EQ(after.c_lflag, fresh.c_lflag);
    EXPECT_EQ(after.c_cflag, fresh.c_cflag);
}

INSTANTIATE_TEST_SUITE_P(FlowControl, SerialDevice,
                         ::testing::Values(FlowCase{"None", 0, false, false},
                                           FlowCase{"XonXoff", 1, true, false},
                                           FlowCase{"RtsCts", 2, false, true},
                                           FlowCase{"Both", 3, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
