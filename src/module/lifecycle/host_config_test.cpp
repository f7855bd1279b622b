/*
 * Checks parsing and formatting on literal bytes first, then reading and writing real files inside
 * a test directory. The file functions use names relative to the current directory, so each of
 * those tests enters its directory before calling them. Input and results pass through the global
 * visit state: the node number picks the file, and the other fields receive what was read or
 * supply what is written. Nothing here resets that state between tests, so each file test sets the
 * node number itself.
 */
#include "module/lifecycle/host_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/test_data_dir.h"
#include "platform/fault.h"

namespace {

// Pads to the full 80 bytes, so that joined records fall where the parser looks: record 2 at byte
// 80, record 6 at byte 400.
std::string Record(const std::string& value) {
    return FixWidth(value, HOST_CONFIG_RECORD_LENGTH);
}

TEST(NodeFileNames, NodeZeroUsesCfg) {
    EXPECT_EQ(HostConfigFileName(0), "MAZORIA.CFG");
    EXPECT_EQ(HostConfigFileName(3), "MAZORIA.3");
    EXPECT_EQ(HostConfigFileName(12), "MAZORIA.12");
    EXPECT_EQ(TimeFileName(0), "TimeLeft.0");
    EXPECT_EQ(TimeFileName(12), "TimeLeft.12");
}

TEST(ParseHostConfig, TakesRecordsTwoAndSixAndReadsMissingRecordsAsEmpty) {
    struct Case {
        std::string bytes;
        std::string news;
        std::string data;
    };
    // Four records make 320 bytes, short of byte 400 where record 6 starts, so on their own they
    // give a news file and an empty data path.
    const std::string four = Record("one") + Record("C:\\MAZ\\NEWS.ASC  ") + Record("three") + Record("four");
    const Case cases[] = {
        {four + Record("five") + Record("C:\\DATA\\") + Record("seven"), "C:\\MAZ\\NEWS.ASC", "C:\\DATA\\"},
        {four + Record("five") + "C:\\DATA", "C:\\MAZ\\NEWS.ASC", "C:\\DATA"},  // last record cut short
        {four, "C:\\MAZ\\NEWS.ASC", ""},
        {Record("one"), "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // The old text shows that a missing record is assigned as empty, not left untouched.
        std::string news = "old", data = "old";
        ParseHostConfig(c.bytes, news, data);
        EXPECT_EQ(news, c.news) << c.bytes.size();
        EXPECT_EQ(data, c.data) << c.bytes.size();
    }
}

TEST(ParseTimeLeft, TwoNumbersSeparatedByALineEndBlanksOrAComma) {
    struct Case {
        std::string bytes;
        long minutes, seconds;
    };
    // Fractions round rather than being cut: 7.6 gives 8 and 29.5 gives 30. An empty line between
    // the numbers adds none, and reading stops at the second number, so the 99 is ignored.
    const Case cases[] = {
        {"7,30\r\n", 7, 30}, {"7\r\n30\r\n", 7, 30}, {" 7 \r\n 30 \r\n", 7, 30}, {"7 30", 7, 30},
        {"7\n30\n", 7, 30},  {"  7  ,  30", 7, 30},  {" 12 \r\n 5 \r\n", 12, 5}, {"-1 \r\n 59 \r\n", -1, 59},
        {"7.6,29.5", 8, 30}, {"7\r\n\r\n30", 7, 30}, {"7,30,99\r\n", 7, 30},
    };
    for (const Case& c : cases) {
        long minutes = -99, seconds = -99;
        ParseTimeLeft(c.bytes, minutes, seconds);
        EXPECT_EQ(minutes, c.minutes) << '"' << c.bytes << '"';
        EXPECT_EQ(seconds, c.seconds) << '"' << c.bytes << '"';
    }
    // Each of these holds fewer than two numbers, so the parser asks for another item after the
    // bytes have run out, and that read raises. A blank line does not count as zero.
    for (const char* shortFile : {"", "  \r\n", "7", "7,", "7\r\n"}) {
        long minutes = 0, seconds = 0;
        EXPECT_THROW(ParseTimeLeft(shortFile, minutes, seconds), RuntimeFault) << '"' << shortFile << '"';
    }
}

TEST(FormatTimeLeft, EachNumberOnItsOwnLineWithSignOrBlankAndATrailingBlank) {
    EXPECT_EQ(FormatTimeLeft(12, 5), " 12 \r\n 5 \r\n");
    EXPECT_EQ(FormatTimeLeft(4, 9), " 4 \r\n 9 \r\n");
    EXPECT_EQ(FormatTimeLeft(0, 59), " 0 \r\n 59 \r\n");
    // The minus takes the place of the leading blank.
    EXPECT_EQ(FormatTimeLeft(-1, 59), "-1 \r\n 59 \r\n");
}

TEST(ReadHostConfig, AMissingFileLeavesBothValuesEmptyAndIsNotCreated) {
    TestDataDir dir;
    dir.EnterDirectory();
    visit.NodeNumber = 5;
    visit.DataPath = "old";
    ReadHostConfig();
    EXPECT_EQ(visit.DataPath, "");
    EXPECT_EQ(visit.NewsFile, "");
    EXPECT_FALSE(dir.Exists("MAZORIA.5"));
}

TEST(ReadHostConfig, NodeZeroReadsMazoriaCfg) {
    TestDataDir dir;
    dir.EnterDirectory();
    dir.Write("MAZORIA.CFG",
              Record("") + Record("NEWS.ASC") + Record("") + Record("") + Record("") + Record("C:\\DATA"));
    dir.Write("MAZORIA.1",
              Record("") + Record("wrong") + Record("") + Record("") + Record("") + Record("wrong"));
    visit.NodeNumber = 0;
    ReadHostConfig();
    EXPECT_EQ(visit.NewsFile, "NEWS.ASC");
    EXPECT_EQ(visit.DataPath, "C:\\DATA");
}

TEST(TimeFile, WrittenOnLeavingAndReadBackForItsOwnNode) {
    TestDataDir dir;
    dir.EnterDirectory();
    dir.Write("TimeLeft.12", " 30 \r\n 0 \r\n");
    // This name is the start of node 12's file name, so a cut node number would read or overwrite
    // it.
    dir.Write("TimeLeft.1", " 1 \r\n 1 \r\n");
    visit.NodeNumber = 12;
    ReadTimeLeft();
    EXPECT_EQ(visit.minutesLeft, 30);
    EXPECT_EQ(visit.secondsLeft, 0);

    visit.minutesLeft = 4;
    visit.secondsLeft = 9;
    WriteTimeLeft();
    EXPECT_EQ(dir.Read("TimeLeft.12"), " 4 \r\n 9 \r\n");
    EXPECT_EQ(dir.Read("TimeLeft.1"), " 1 \r\n 1 \r\n");
    EXPECT_FALSE(dir.Exists("TimeLeft.12.TMP"));  // nothing left beside it
}

// The board's directory is writable by its group: a link planted at the name the time file's
// temporary once had must not have its target overwritten, nor become the time file.
TEST(TimeFile, ALinkAtTheOldTemporaryNameIsNotFollowed) {
    TestDataDir dir;
    dir.EnterDirectory();
    dir.Write("TimeLeft.12", " 30 \r\n 0 \r\n");
    dir.Write("victim", "precious");
    // The link's target is relative and resolves beside it, so writing through the link would
    // change the victim file.
    ASSERT_EQ(symlink("victim", "TimeLeft.12.TMP"), 0);
    visit.NodeNumber = 12;
    visit.minutesLeft = 4;
    visit.secondsLeft = 9;
    WriteTimeLeft();
    EXPECT_EQ(dir.Read("victim"), "precious");
    EXPECT_EQ(dir.Read("TimeLeft.12"), " 4 \r\n 9 \r\n");
    // Reading follows links, so the byte comparison alone could not tell a link from a real file.
    EXPECT_FALSE(std::filesystem::is_symlink("TimeLeft.12"));
}

TEST(TimeFile, AMissingFileIsAFault) {
    TestDataDir dir;
    dir.EnterDirectory();
    // Unlike a missing configuration, which reads as empty, a missing time file raises.
    visit.NodeNumber = 3;
    EXPECT_THROW(ReadTimeLeft(), RuntimeFault);
}

}  // namespace
