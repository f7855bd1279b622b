/*
 * Checks how the modem configuration's file name is formed, how its items land in the terminal
 * state, and when start-up ends the program. The parsing tests call ParseModemConfig directly on
 * the shared terminal state, which they reset first. The start-up test runs ReadModemConfig in a
 * forked child, since that call works on process-wide descriptors and globals; the outcome returns
 * as the exit status and the first console row through a pipe.
 */
#include "module/terminal/modem_config.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "module/common/test_dir.h"
#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/terminal/terminal_state.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/serial.h"

namespace {

TEST(ModemConfigFileName, NodeZeroUsesCfg) {
    EXPECT_EQ(ModemConfigFileName(0), "MODEM.CFG");
    EXPECT_EQ(ModemConfigFileName(12), "MODEM.12");
}

TEST(ParseModemConfig, NineItemsOnePerLineOrCommaSeparated) {
    // The third layout also pins rounding to the nearest whole number: 0.4 is read as 0 and 2.5 as
    // 3.
    for (const char* bytes :
         {"John Caller\r\n2\r\n0\r\n8\r\n1\r\n2\r\n38400\r\n3\r\n1\r\n",
          "  John Caller  ,2,0,8,1,2,38400,3,1", "John Caller\n2\n0.4\n8\n1\n2\n38400\n2.5\n1\n"}) {
        // Without the reset, values left by the previous layout could satisfy the checks below.
        TerminalReset();
        ParseModemConfig(bytes);
        EXPECT_EQ(terminal.CallerName, "John Caller") << bytes;
        EXPECT_EQ(terminal.portNumber, 2);
        EXPECT_EQ(terminal.irqOrStatus, 0);
        EXPECT_EQ(terminal.dataBits, 8);
        EXPECT_EQ(terminal.parity, 1);
        EXPECT_EQ(terminal.stopBits, 2);
        EXPECT_EQ(terminal.configuredBaud, 38400);
        EXPECT_EQ(terminal.flowControl, 3);
        EXPECT_EQ(terminal.useFossil, 1);
    }
}

TEST(ParseModemConfig, ACommaInTheNameCutsItUnlessQuoted) {
    TerminalReset();
    ParseModemConfig("\"Smith, John\"\r\n1\r\n0\r\n8\r\n0\r\n1\r\n2400\r\n0\r\n0\r\n");
    EXPECT_EQ(terminal.CallerName, "Smith, John");
    EXPECT_EQ(terminal.portNumber, 1);

    TerminalReset();  // the rest of the name becomes the port item and every item moves on one
    // "John" is read as the port and gives 0, the real port 1 lands in irqOrStatus, and the tenth
    // item is never read.
    ParseModemConfig("Smith, John\r\n1\r\n0\r\n8\r\n0\r\n1\r\n2400\r\n0\r\n0\r\n");
    EXPECT_EQ(terminal.CallerName, "Smith");
    EXPECT_EQ(terminal.portNumber, 0);
    EXPECT_EQ(terminal.irqOrStatus, 1);
    EXPECT_EQ(terminal.useFossil, 0);
}

TEST(ParseModemConfig, FewerThanNineItemsIsAFault) {
    TerminalReset();
    // Eight items: the fault comes only when useFossil, the ninth, is read.
    EXPECT_THROW(ParseModemConfig("John Caller\r\n1\r\n0\r\n8\r\n0\r\n1\r\n2400\r\n0\r\n"), RuntimeFault);
    EXPECT_THROW(ParseModemConfig(""), RuntimeFault);
}

// Runs ReadModemConfig in a child with no usable line on standard input or output, so driver mode
// cannot attach; returns 1 when it ended the program, 0 when it came back, 2 on a fault.
int ReadModemConfigInChild(const std::string& modemFile, std::string& firstRow) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    TestDir dir;  // the parent's, removed once the child has ended
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDIN_FILENO);  // write-only: not a line the driver can use
        dup2(nowhere, STDOUT_FILENO);
        dir.EnterDirectory();
        dir.Write("MODEM.4", modemFile);
        visit.NodeNumber = 4;
        TerminalReset();
        ConsoleReset();
        int outcome = 0;
        try {
            ReadModemConfig();
        } catch (const ProgramEnd&) {
            outcome = 1;
        } catch (const RuntimeFault&) {
            outcome = 2;
        }
        std::string row = ConsoleRowText(1);
        [[maybe_unused]] ssize_t n = write(pipeFds[1], row.data(), row.size());
        SerialResetForTest();
        // _exit skips destructors, so the child neither removes the parent's directory nor returns
        // into the test runner.
        _exit(outcome);
    }
    // While the parent held its own write end open, the read below could not see end of file if
    // the child died without writing.
    close(pipeFds[1]);
    char buffer[128] = {};
    ssize_t got = read(pipeFds[0], buffer, sizeof buffer - 1);
    close(pipeFds[0]);
    firstRow = got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "";
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which matches no expected outcome.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReadModemConfig, TheFossilNoteEndsTheProgramOnlyWhenDriverModeWasAskedForWithOne) {
    struct Case {
        const char* file;
        int outcome;
        bool note;
    };
    // The note needs a port above 0 and useFossil exactly 1, so rows two and three each break one
    // condition. The last row stops at the missing seventh item, before the port is opened.
    const Case cases[] = {
        {"Bob\r\n1\r\n0\r\n8\r\n0\r\n1\r\n38400\r\n0\r\n1\r\n", 1, true},   // no driver answers
        {"Bob\r\n1\r\n0\r\n8\r\n0\r\n1\r\n38400\r\n0\r\n2\r\n", 0, false},  // another non-zero value
        {"Bob\r\n0\r\n0\r\n8\r\n0\r\n1\r\n38400\r\n0\r\n1\r\n", 0, false},  // local mode
        {"Bob\r\n0\r\n0\r\n8\r\n0\r\n1\r\n", 2, false},                     // fewer than nine items
    };
    for (const Case& c : cases) {
        std::string row;
        EXPECT_EQ(ReadModemConfigInChild(c.file, row), c.outcome) << c.file;
        EXPECT_EQ(row.find(" SYSOP: Fossil was not initialized correctly.") == 0, c.note) << row;
    }
}

}  // namespace
