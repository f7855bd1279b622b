/*
 * Checks the news lines byte for byte, since they go into a file that the host game owns. Each
 * case writes to its own temporary directory and reads the whole file back, so a missing line end
 * or an overwritten older line would show.
 */
#include "module/hostdata/news.h"

#include <gtest/gtest.h>

#include "module/hostdata/test_data_dir.h"
#include "platform/fault.h"
#include "platform/text_codec.h"

namespace {

TEST(NewsSeparator, BlanksColourCodeAndFifteenLines) {
    EXPECT_EQ(NEWS_SEPARATOR, std::string(29, ' ') + "`8" + Cp437("───────────────"));
    // 29 blanks, 2 bytes of colour code and 15 line characters at one byte each; in UTF-8 each
    // line character would take 3.
    EXPECT_EQ(NEWS_SEPARATOR.size(), 46u);
}

// A count of 2 still writes a single separator: the argument is only tested for being above zero.
TEST(AddNews, TextLineAndSeparatorLineEachOnlyWhenAsked) {
    const std::string separator = NEWS_SEPARATOR + "\r\n";
    struct Case {
        std::string text;
        int withSeparator;
        std::string written;
    };
    const Case cases[] = {
        {"`$Crusher `@was here.", 0, "`$Crusher `@was here.\r\n"},
        {"`$Crusher `@was here.", 1, "`$Crusher `@was here.\r\n" + separator},
        {"", 1, separator},
        {"", 0, ""},
        {"two", 2, "two\r\n" + separator},
    };
    for (const Case& c : cases) {
        TestDataDir dir;
        AddNews(dir.path + "NEWS.ASC", c.text, c.withSeparator);
        EXPECT_TRUE(dir.Exists("NEWS.ASC"));  // created when missing, even with nothing to write
        EXPECT_EQ(dir.Read("NEWS.ASC"), c.written) << c.text << c.withSeparator;
    }
}

// The separator follows the text of its own call, so it closes the second line and not the first.
TEST(AddNews, AppendsBehindWhatIsThere) {
    TestDataDir dir;
    dir.Write("NEWS.ASC", "older news\r\n");
    AddNews(dir.path + "NEWS.ASC", "first line", 0);
    AddNews(dir.path + "NEWS.ASC", "second line", 1);
    EXPECT_EQ(dir.Read("NEWS.ASC"), "older news\r\nfirst line\r\nsecond line\r\n" + NEWS_SEPARATOR + "\r\n");
}

TEST(AddNews, AnEmptyNewsFilePathIsAFault) {
    TestDataDir dir;
    EXPECT_THROW(AddNews("", "line", 1), RuntimeFault);
}

}  // namespace
