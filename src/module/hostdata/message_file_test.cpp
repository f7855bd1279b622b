/*
 * Checks how message records are cut to display text and how they are fetched by number from a
 * temporary Modulex.dat. The open file and the error hint are module-wide, so a test that opens
 * the file must close it again, or the not-open case after it would find it open.
 */
#include "module/hostdata/message_file.h"

#include <gtest/gtest.h>

#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/test_data_dir.h"
#include "platform/fault.h"

namespace {

TEST(MessageFromRecord, FirstSeventyFiveOfTheFirstSeventyEightTrailingBlanksCut) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string(78, 'x') + "\r\n", std::string(75, 'x')},
        {FixWidth("You have been killed!", 78) + "\r\n", "You have been killed!"},
        {std::string(80, ' '), ""},
        {FixWidth("  indented", 80), "  indented"},
        {"short", "short"},
        {"", ""},
    };
    for (const auto& [record, text] : cases)
        EXPECT_EQ(MessageFromRecord(record), text) << '"' << record << '"';
}

TEST(MessageText, ReadsRecordsByNumberAndBeyondTheEndGivesEmptyText) {
    TestDataDir dir;
    // Three records of 80 bytes, each 78 bytes of text plus CR LF; a piece of another length would
    // shift the records after it.
    dir.Write("Modulex.dat", FixWidth("first", 78) + "\r\n" + std::string(78, ' ') + "\r\n" +
                                 FixWidth(std::string(78, 'z'), 78) + "\r\n");
    OpenMessageFile(dir.path);
    ASSERT_TRUE(MessageFileOpen());
    EXPECT_EQ(MessageText(1), "first");
    EXPECT_EQ(MessageText(2), "");
    EXPECT_EQ(MessageText(3), std::string(75, 'z'));
    EXPECT_EQ(MessageText(4), "");
    EXPECT_EQ(MessageText(253), "");
    EXPECT_EQ(visit.ErrorHint, "Unknown");
    CloseMessageFile();
    EXPECT_FALSE(MessageFileOpen());
    CloseMessageFile();  // again: harmless
}

// The fault leaves before the line that sets the hint back to "Unknown". The starting value
// differs from both texts the call can set, so a pass proves the call changed it.
TEST(MessageText, AFailedReadLeavesTheHintNamingTheMessageFile) {
    TestDataDir dir;
    visit.ErrorHint = "Unknown.";
    EXPECT_THROW(MessageText(226), RuntimeFault);  // not open
    EXPECT_EQ(visit.ErrorHint, "Err acs MODx");
}

// The file is opened for reading only, so a wrong data path must not leave an empty file behind.
TEST(OpenMessageFile, AMissingFileIsAFaultAndCreatesNothing) {
    TestDataDir dir;
    EXPECT_THROW(OpenMessageFile(dir.path), RuntimeFault);
    EXPECT_FALSE(dir.Exists("Modulex.dat"));
}

}  // namespace
