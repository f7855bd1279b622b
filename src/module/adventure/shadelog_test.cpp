/*
 * Checks the guest book's line format, its appends, also from two processes at once, and what
 * ViewShadeLog sends to the caller. The tests work on real files in the bench's directory and read
 * them back whole. The viewing tests type one key ahead for the closing pause and build the
 * expected output by passing the stored lines through Sent.
 */
#include "module/adventure/shadelog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "module/adventure/den_test_bench.h"
#include "module/adventure/info_terminal.h"
#include "module/common/visit_state.h"
#include "module/hostdata/news.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "platform/text_reader.h"

namespace {

TEST(ShadeLogEntry, FitsTheNameToFifteenColumns) {
    struct Case {
        std::string name;
        std::string entry;
    };
    // Short names are padded and long ones cut to 15, so the dash stays in one column: "Crusher"
    // gets 8 blanks, and a name of 20 letters loses its last 5.
    const Case cases[] = {
        {"Crusher", "`0 Crusher         - `2Beware"},
        {"Abcdefghijklmno", "`0 Abcdefghijklmno - `2Beware"},
        {"Abcdefghijklmnopqrst", "`0 Abcdefghijklmno - `2Beware"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadeLogEntry(c.name, "Beware"), c.entry) << c.name;
}

TEST(ShadeLog, LivesInTheDataDirectoryAndOnlyGrows) {
    DenTestBench bench;
    // The path is joined without adding a separator, so DataPath has to end with one.
    EXPECT_EQ(ShadeLogPath(), bench.directory + "SHADELOG.DAT");
    AppendShadeLog("first");  // a missing log is created
    AppendShadeLog("`0 second");
    EXPECT_EQ(ReadWholeFile(ShadeLogPath()), "first\r\n`0 second\r\n");
}

// Two nodes at once: each child appends its own numbered lines to the ShadeLog and the news; no
// line may be lost or mixed with another.
TEST(ShadeLog, TwoNodesAppendingAtOnceLoseNoLine) {
    DenTestBench bench;
    constexpr int LINES = 400;
    std::vector<pid_t> nodes;
    for (char node : {'A', 'B'}) {
        // Separate processes are used because nodes share the files but no memory, so no lock
        // inside one program could keep their lines apart.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < LINES; ++i) {
                // The words carry the node's letter, a running number and 50 more of the same
                // letter, so each line is unique and a mixture of two would match neither.
                std::string words = std::string(1, node) + std::to_string(i) + std::string(50, node);
                AppendShadeLog(ShadeLogEntry("Node", words));
                AddNews(visit.NewsFile, words, 0);
            }
            // The child must not return into the test runner or run the exit handlers and flush
            // the buffers it inherited from the parent.
            _exit(0);
        }
        nodes.push_back(pid);
    }
    // Both children must have ended before the files are read, or lines still to come would look
    // lost.
    for (pid_t pid : nodes) {
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> log = SplitLines(ReadWholeFile(ShadeLogPath()));
    std::vector<std::string> news = SplitLines(ReadWholeFile(visit.NewsFile));
    // The count of 800 and the search for 800 different lines work together: one finds extra or
    // doubled lines, the other missing or damaged ones.
    ASSERT_EQ(log.size(), 2u * LINES);
    ASSERT_EQ(news.size(), 2u * LINES);
    for (char node : {'A', 'B'}) {
        for (int i = 0; i < LINES; ++i) {
            std::string words = std::string(1, node) + std::to_string(i) + std::string(50, node);
            EXPECT_THAT(log, ::testing::Contains(ShadeLogEntry("Node", words)));
            EXPECT_THAT(news, ::testing::Contains(words));
        }
    }
}

TEST(ViewShadeLog, CreatesAMissingLogAndShowsOnlyTheClosingLine) {
    DenTestBench bench;
    DenTestBench::Type("x");
    ViewShadeLog();
    EXPECT_TRUE(FileExists(ShadeLogPath()));
    // Viewing creates the file but writes nothing into it.
    EXPECT_EQ(ReadWholeFile(ShadeLogPath()), "");
    std::string shown = bench.TakeOutput();
    EXPECT_THAT(shown, ::testing::HasSubstr(Sent(CrLf) + PausePrompt()));
}

TEST(ViewShadeLog, ShowsEveryLineAsStored) {
    DenTestBench bench;
    const std::vector<std::string> lines = {
        "`8=-=-=-",
        "`%   The ShadeLog",
        "   ",
        "`0 Dr. Voskin      - `9Seek out the Grave Shade",
        "`0 Long            - `2" + std::string(90, 'w'),  // wider than the screen: the terminal wraps it
    };
    std::string stored;
    for (const std::string& line : lines)
        stored += line + "\r\n";
    AppendToFile(ShadeLogPath(), stored);
    DenTestBench::Type("x");
    ViewShadeLog();
    std::string expected;
    for (const std::string& line : lines)
        expected += Sent(line + CrLf);
    EXPECT_THAT(bench.TakeOutput(), ::testing::HasSubstr(expected + Sent(CrLf)));
    // Viewing must leave the stored bytes as they were.
    EXPECT_EQ(ReadWholeFile(ShadeLogPath()), stored);
}

// The log is read a block at a time and long lines are shown in parts: the caller still gets what
// showing each whole line with its line end gives, where lines and colour codes cross the blocks.
TEST(ViewShadeLog, ShowsLinesAcrossTheReadsAsStored) {
    // The cases are laid out around the reader's block size, so they still hit the boundary if
    // TEXT_BLOCK changes.
    const size_t block = TEXT_BLOCK;
    // One byte short of a block: the character after it is the block's last and the next one opens
    // the following block. With "`4" the back-quote and its digit are parted, and with CR LF the
    // two halves of the line end.
    const std::string wide(block - 1, 'w');
    const struct {
        const char* what;
        std::string stored;
    } cases[] = {
        {"a code cut by the block's end", wide + "`4red\r\n`0 after\r\n"},
        {"a paired back-quote at the block's end", std::string(block - 2, 'w') + "``4\r\n"},
        {"a line end cut by the block's end", wide + "\r\nnext\r\n"},
        {"a line three blocks long with codes everywhere",
         std::string(block - 1, '`') + "%" + std::string(2 * block, 'x') + "`9end\r\n"},
        {"a back-quote before the line end, LF ends, a lone CR and no last line end",
         "`0 tail`\r\nlf only\nlone\rcr\n" + wide + "`\r\n" + "last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DenTestBench bench;
        AppendToFile(ShadeLogPath(), c.stored);
        DenTestBench::Type("x");
        ViewShadeLog();
        std::string expected;
        // Whole lines are converted here, so a code or line end mishandled at a boundary makes the
        // two texts differ.
        for (const std::string& line : SplitLines(c.stored))
            expected += Sent(line + CrLf);
        expected += Sent(CrLf) + PausePrompt();
        const std::string shown = bench.TakeOutput();
        // Reports the size instead of the text, which can run to several blocks.
        EXPECT_NE(shown.find(expected), std::string::npos) << "shown " << shown.size() << " bytes";
    }
}

}  // namespace
