/*
 * Pins down the exact bytes of a new log's heading and the way the data directory is cut out of
 * the host configuration. Both functions work on strings alone, so no files are needed.
 */
#include "setup/shade_log.h"

#include <gtest/gtest.h>

#include "platform/text_file.h"

namespace {

TEST(ShadeLogHeading, HoldsTheFiveLinesEndedByCrLf) {
    std::string heading = ShadeLogHeading();
    std::vector<std::string> lines = SplitLines(heading);
    // An assertion that stops the test, because the checks below index the lines.
    ASSERT_EQ(lines.size(), 5u);
    std::string rule = "`8";
    for (int i = 0; i < 36; ++i)
        rule += "=-";
    EXPECT_EQ(lines[0], rule);
    EXPECT_EQ(lines[1], "`%" + std::string(31, ' ') + "The ShadeLog");
    EXPECT_EQ(lines[2], rule);
    EXPECT_EQ(lines[3], "   ");
    EXPECT_EQ(lines[4], "`0 Dr. Voskin      - `9Seek out the Grave Shade and beware, for she is EVIL.");
    // A rule is 2 + 36 * 2 = 74 bytes and the title 2 + 31 + 12 = 45; the last term counts the
    // five CR LF pairs.
    EXPECT_EQ(heading.size(), 74 + 45 + 74 + 3 + lines[4].size() + 5 * 2);
    EXPECT_EQ(heading.substr(heading.size() - 2), "\r\n");
}

// Record 6 of the host configuration, as the module reads it: trailing blanks cut, nothing else.
TEST(HostDataPath, IsRecordSixWithoutItsTrailingBlanks) {
    auto config = [](const std::string& sixth, size_t cut = 0) {
        std::string bytes(5 * 80, 'x');
        bytes += sixth + std::string(80 - sixth.size(), ' ');
        return bytes.substr(0, bytes.size() - cut);
    };
    EXPECT_EQ(HostDataPath(config("C:\\DATA\\")), "C:\\DATA\\");
    EXPECT_EQ(HostDataPath(config("  /bbs/data/ ")), "  /bbs/data/");
    EXPECT_EQ(HostDataPath(config("")), "");
    // Cutting 70 of the 480 bytes leaves a sixth record of 10: the path and five blanks.
    EXPECT_EQ(HostDataPath(config("data/", 70)), "data/");  // a short last record
    EXPECT_EQ(HostDataPath(std::string(400, 'x')), "");     // the file ends before it
    EXPECT_EQ(HostDataPath(config("data/") + std::string(80, 'y')), "data/");
}

}  // namespace
