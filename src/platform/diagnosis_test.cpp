#include "platform/diagnosis.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

#include "platform/test_state.h"

namespace {

// Standard error caught in a temporary file for the life of the object.
struct CapturedStandardError {
    FILE* file = tmpfile();
    // Members are initialised in this order before the constructor body runs, so this copy still
    // points at the real standard error.
    int saved = dup(STDERR_FILENO);
    CapturedStandardError() { dup2(fileno(file), STDERR_FILENO); }
    ~CapturedStandardError() {
        dup2(saved, STDERR_FILENO);
        close(saved);
        fclose(file);
    }
    // Descriptor 2 and the file share one position. Reading with pread leaves it alone, so a later
    // diagnosis still lands at the end.
    std::string Text() {
        std::string text;
        char buffer[256];
        for (off_t at = 0;;) {
            const ssize_t n = pread(fileno(file), buffer, sizeof buffer, at);
            if (n <= 0) return text;
            text.append(buffer, n);
            at += n;
        }
    }
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test runs in a directory of its own, with no system log unless it makes one and no
// GRAVDEN_LOG unless it sets one.
class Diagnosis : public PlatformDirTest {
  protected:
    void SetUp() override {
        PlatformDirTest::SetUp();
        // The log patterns below expect this name; a DiagnosisResetForTest inside a test puts it
        // back to "gravden".
        DiagnosisSetProgram("gravden-test");
    }
};

TEST_F(Diagnosis, ReachesStandardErrorOnlyUntilTheConsoleIsKnown) {
    CapturedStandardError captured;
    DiagnosisReport("Node number missing \xdb");
    DiagnosisConsoleKnown();
    DiagnosisReport("after the mode is known");
    EXPECT_EQ(captured.Text(), "Node number missing █\n");
}

TEST_F(Diagnosis, ControlBytesAreWrittenInCaretForms) {
    struct Case {
        std::string line;
        std::string printable;
    };
    // A control byte is shown as itself XOR 0x40 behind a caret: 0 gives "@", 27 gives "[" and 127
    // gives "?". The line with a zero byte needs its length of 10 spelled out, or the string would
    // end at that byte.
    const Case cases[] = {
        {"plain \x82", "plain \x82"},  // CP437 letters are no control bytes
        {std::string("nul \0 here", 10), "nul ^@ here"},
        {"\x01\x07\x08\x09\x0a\x0d\x1a\x1b[2J\x1f", "^A^G^H^I^J^M^Z^[[2J^_"},
        {"del \x7f", "del ^?"},
        {"^A stays", "^A stays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiagnosisPrintable(c.line), c.printable);

    CapturedStandardError captured;
    setenv("GRAVDEN_LOG", (dir / "named.log").c_str(), 1);
    // The trailing CR and LF become ^M^J, so the one real line feed is the one the report adds and
    // the text cannot start a second log line.
    DiagnosisReport("path data\x1b]0;owned\x07/\r\n");
    const std::string expected = "path data^[]0;owned^G/^M^J";
    EXPECT_EQ(captured.Text(), expected + "\n");
    const std::string logged = ReadAll(dir / "named.log");
    EXPECT_NE(logged.find(expected + "\n"), std::string::npos) << logged;
}

// GRAVDEN_LOG: every line, with the time, the node and the program; the fallback log is not used.
TEST_F(Diagnosis, NamedLogGetsEveryLineWithTimeNodeAndProgram) {
    setenv("GRAVDEN_LOG", (dir / "named.log").c_str(), 1);
    DiagnosisReport("before the node is known");
    DiagnosisSetNode(3);
    DiagnosisConsoleKnown();
    DiagnosisReport("Sysop: Fatal Error encountered!");
    const std::string logged = ReadAll(dir / "named.log");
    // regex_match must cover the whole file, so a third line or a stray byte fails the test too.
    const std::regex expected(
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d node - gravden-test: before the node is known\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d node 3 gravden-test: Sysop: Fatal Error encountered!\n");
    EXPECT_TRUE(std::regex_match(logged, expected)) << logged;
    EXPECT_FALSE(fs::exists(dir / "GRAVDEN.LOG"));
}

// No system log and no GRAVDEN_LOG: the working directory's GRAVDEN.LOG, never through a link
// planted at that name. With a system log listening, nothing goes there.
TEST_F(Diagnosis, FallbackLogOnlyWithoutSystemLog) {
    DiagnosisConsoleKnown();
    DiagnosisReport("first");
    DiagnosisReport("second");
    const std::string logged = ReadAll(dir / "GRAVDEN.LOG");
    EXPECT_NE(logged.find("node - gravden-test: first\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find("node - gravden-test: second\n"), std::string::npos) << logged;

    fs::remove(dir / "GRAVDEN.LOG");
    std::ofstream(dir / "target") << "kept";
    fs::create_symlink(dir / "target", dir / "GRAVDEN.LOG");
    // The open refuses a link as the last part of the path, so this line is dropped and the target
    // keeps its text.
    DiagnosisReport("through the link");
    EXPECT_EQ(ReadAll(dir / "target"), "kept");
    fs::remove(dir / "GRAVDEN.LOG");
    // A non-blocking open for writing fails on a FIFO without a reader, where a plain open would
    // wait.
    ASSERT_EQ(mkfifo((dir / "GRAVDEN.LOG").c_str(), 0600), 0);
    DiagnosisReport("into a pipe nobody reads");  // returns at once
    fs::remove(dir / "GRAVDEN.LOG");

    const fs::path socketPath = dir / "log-socket";
    const int listener = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The reports above have already stored "no system log"; without this reset the new socket
    // would never be tried. The reset also forgets that the console is known, hence the call after
    // it.
    DiagnosisResetForTest(socketPath.c_str());
    DiagnosisConsoleKnown();
    DiagnosisReport("to the system log");
    close(listener);
    EXPECT_FALSE(fs::exists(dir / "GRAVDEN.LOG"));
}

// The working directory's GRAVDEN.LOG is written only as a regular file: a FIFO with a reader
// planted at the name gets nothing (nor would a device, which the same check refuses). A
// GRAVDEN_LOG the sysop names is written whatever it is.
TEST_F(Diagnosis, TheFallbackLogIsOnlyARegularFile) {
    const fs::path log = dir / "GRAVDEN.LOG";
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    const int reader = open(log.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    DiagnosisResetForTest((dir / "no-log-here").c_str());
    DiagnosisConsoleKnown();
    DiagnosisReport("planted log");
    char buffer[256];
    EXPECT_LE(read(reader, buffer, sizeof buffer), 0) << "the planted log got the line";

    setenv("GRAVDEN_LOG", log.c_str(), 1);
    DiagnosisReport("sysop's own log");
    pollfd readable{reader, POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 5000), 1);
    const ssize_t got = read(reader, buffer, sizeof buffer);
    ASSERT_GT(got, 0);
    EXPECT_NE(std::string(buffer, static_cast<size_t>(got)).find("sysop's own log"), std::string::npos);
    unsetenv("GRAVDEN_LOG");
    close(reader);
}

// Under systemd with standard error on the journal (JOURNAL_STREAM names its device and inode), a
// line reaches the journal once: through the system log when it listens (the listener here only
// makes it count as listening), else on standard error.
TEST_F(Diagnosis, OnTheJournalALineArrivesOnce) {
    const fs::path socketPath = dir / "log-socket";
    const int listener = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    DiagnosisResetForTest(socketPath.c_str());
    CapturedStandardError captured;
    struct stat stream {};
    ASSERT_EQ(fstat(STDERR_FILENO, &stream), 0);
    const std::string journal = std::to_string(stream.st_dev) + ":" + std::to_string(stream.st_ino);
    setenv("JOURNAL_STREAM", journal.c_str(), 1);
    DiagnosisReport("to the journal once");
    EXPECT_EQ(captured.Text(), "");

    setenv("JOURNAL_STREAM", "1:2", 1);  // another stream: standard error is no journal
    DiagnosisReport("standard error too");
    EXPECT_EQ(captured.Text(), "standard error too\n");

    close(listener);
    setenv("JOURNAL_STREAM", journal.c_str(), 1);
    DiagnosisResetForTest((dir / "no-log-here").c_str());
    DiagnosisReport("no system log");
    EXPECT_EQ(captured.Text(), "standard error too\nno system log\n");
    unsetenv("JOURNAL_STREAM");
}

// Several nodes appending to one log at once: every line arrives whole.
TEST_F(Diagnosis, NodesSharingALogNeverMixLines) {
    setenv("GRAVDEN_LOG", (dir / "shared.log").c_str(), 1);
    constexpr int NODES = 6;
    constexpr int LINES = 200;
    for (int node = 1; node <= NODES; ++node) {
        // Each child opens the log anew for each report, so whole lines depend on append mode and
        // the single write, not on a shared descriptor.
        if (fork() == 0) {
            DiagnosisSetNode(node);
            DiagnosisConsoleKnown();
            const std::string text(2000, static_cast<char>('a' + node));
            for (int i = 0; i < LINES; ++i)
                DiagnosisReport(text);
            // Leaves without returning into the fork loop or running the test program's exit work
            // in the child.
            _exit(0);
        }
    }
    for (int node = 1; node <= NODES; ++node) {
        int status = 0;
        wait(&status);
    }
    std::istringstream logged(ReadAll(dir / "shared.log"));
    // One captured letter and 1999 repeats make up the 2000 bytes written. The letter also gives
    // away its writer: node 3 writes "d", which is 'a' + 3.
    const std::regex whole("[-0-9: ]+ node ([1-6]) gravden-test: ([a-z])\\2{1999}");
    int count = 0;
    for (std::string line; std::getline(logged, line); ++count) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, whole)) << "line " << count << ": " << line.substr(0, 60);
        EXPECT_EQ(match[2].str()[0], 'a' + std::stoi(match[1].str()));
    }
    // Catches lines lost altogether, which the check of each line cannot see: 6 nodes with 200
    // lines make 1200.
    EXPECT_EQ(count, NODES * LINES);
}

// A screen of its own on a terminal: cleared, bright white, the lines; in the logs the lines alone.
TEST_F(Diagnosis, ScreenOnATerminalIsClearedAndBrightWhite) {
    int master = -1;
    int slave = -1;
    termios raw{};
    cfmakeraw(&raw);  // the bytes as written, without the terminal's line-end translation
    ASSERT_EQ(openpty(&master, &slave, nullptr, &raw, nullptr), 0);
    const int saved = dup(STDERR_FILENO);
    // The screen form is chosen only when descriptor 2 is a terminal and the console is not yet
    // known.
    dup2(slave, STDERR_FILENO);
    setenv("GRAVDEN_LOG", (dir / "named.log").c_str(), 1);
    DiagnosisReportScreen({"Note: one", "      two", "", ""});
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string drawn;
    pollfd p{master, POLLIN, 0};
    // The output may arrive in pieces, so reading goes on to the closing colour reset, or until
    // two seconds pass without data.
    while (drawn.find("\x1b[0m") == std::string::npos && poll(&p, 1, 2000) == 1) {
        char buffer[512];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        drawn.append(buffer, n);
    }
    close(slave);
    close(master);
    EXPECT_EQ(drawn, "\x1b[H\x1b[2J\x1b[1;37mNote: one\r\n      two\r\n\r\n\r\n\x1b[0m");
    const std::string logged = ReadAll(dir / "named.log");
    EXPECT_NE(logged.find(": Note: one\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find(":       two\n"), std::string::npos) << logged;
    // Four lines went in; the two empty ones are drawn as blank rows but not logged.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << logged;

    // Standard error is now a file, so the same lines go out as ordinary reports: no escape
    // sequences, plain line feeds, empty lines left out.
    CapturedStandardError captured;
    DiagnosisReportScreen({"Note: one", "      two", "", ""});
    EXPECT_EQ(captured.Text(), "Note: one\n      two\n");
}

}  // namespace
