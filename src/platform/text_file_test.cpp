/*
 * Runs the cursor functions and the piece cutter on literal byte strings and checks the exact
 * items, lines and faults that come out. ReadTextLine is pinned to literal results, and
 * SplitLines, which is built on it, supplies the lines that the pieces must add up to at many
 * block sizes. Cursors and pieces only view their bytes, so the text behind them has to outlive
 * them.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault.h"

namespace {

// Asks TextItemsAtEnd, not TextAtEnd, before each read: for "  \r\n \n" bytes are left but no item
// is, and ReadTextItem would raise.
std::vector<std::string> AllItems(std::string_view bytes) {
    TextCursor cursor{bytes, 0};
    std::vector<std::string> items;
    while (!TextItemsAtEnd(cursor))
        items.push_back(ReadTextItem(cursor));
    return items;
}

using Items = std::vector<std::string>;

TEST(TextItems, TableOfCases) {
    struct Case {
        const char* what;
        std::string bytes;
        Items items;
    };
    // In "a,,b" the first read eats one comma, so the second starts on the other comma, takes
    // nothing and eats it: an empty item. Empty lines give none, since line ends are skipped
    // before an item.
    const Case cases[] = {
        {"time file on one line", "7,30\r\n", {"7", "30"}},
        {"time file on two lines", "7\r\n30\r\n", {"7", "30"}},
        {"time file, LF only, blanks", " 7 \n 30 \n", {"7", "30"}},
        {"time file without final line end", "7\r\n30", {"7", "30"}},
        {"time file written by the module", " 12 \r\n 5 \r\n", {"12", "5"}},
        {"leading blanks and empty lines skipped", "  a\r\n\r\n\n   b", {"a", "b"}},
        {"tabs count as blanks", "\ta\t,\tb", {"a", "b"}},
        {"caller name cut at a comma", "Joe, the Caller\r\n1\r\n", {"Joe", "the Caller", "1"}},
        {"quoted caller name keeps its comma", "\"Joe, the Caller\"\r\n1\r\n", {"Joe, the Caller", "1"}},
        {"quoted text keeps its blanks", "\"  padded  \",x", {"  padded  ", "x"}},
        {"text after a closing quote is dropped", "\"Sword, long\" junk,next", {"Sword, long", "next"}},
        {"quote inside an unquoted item is kept", "Bob \"Big\" Lee,2", {"Bob \"Big\" Lee", "2"}},
        {"unclosed quote ends at the line end", "\"open, text\r\nnext", {"open, text", "next"}},
        {"empty items between commas", "a,,b", {"a", "", "b"}},
        {"empty quoted item", "\"\",b", {"", "b"}},
        {"CP437 bytes pass unchanged", "\xC4\xC4\xDB,\x80", {"\xC4\xC4\xDB", "\x80"}},
        {"nothing but blanks and line ends", "  \r\n \n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllItems(c.bytes), c.items) << c.what;
}

TEST(TextItems, ReadingPastTheEndRaises) {
    const std::string bytes = "7\r\n  \r\n";
    TextCursor cursor{bytes, 0};
    EXPECT_EQ(ReadTextItem(cursor), "7");
    // The cursor is now at 3, behind the first CR LF, with two blanks and a line end left.
    // TextItemsAtEnd skips those on a copy, so the cursor stays put and TextAtEnd is still false.
    EXPECT_TRUE(TextItemsAtEnd(cursor));
    EXPECT_FALSE(TextAtEnd(cursor));
    try {
        ReadTextItem(cursor);
        // Without this a read that returns normally would pass the test.
        FAIL() << "no fault";
    } catch (const RuntimeFault& fault) {
        EXPECT_STREQ(fault.what(), "input past end of file");
    }
    TextCursor empty{"", 0};
    EXPECT_THROW(ReadTextItem(empty), RuntimeFault);
}

TEST(TextLines, CrLfAndLfEndLinesAndTheEndRaises) {
    const std::string bytes = "one\r\ntwo\n\r\nfour\rstill four\nlast";
    TextCursor cursor{bytes, 0};
    EXPECT_EQ(ReadTextLine(cursor), "one");
    EXPECT_EQ(ReadTextLine(cursor), "two");
    EXPECT_EQ(ReadTextLine(cursor), "");
    EXPECT_EQ(ReadTextLine(cursor), "four\rstill four");  // a CR alone ends no line
    EXPECT_EQ(ReadTextLine(cursor), "last");
    EXPECT_TRUE(TextAtEnd(cursor));
    EXPECT_THROW(ReadTextLine(cursor), RuntimeFault);
}

TEST(TextLines, SplitLinesCountsALastLineWithoutLineEndButNoEmptyEnd) {
    EXPECT_EQ(SplitLines("a\r\nb\r\n"), (Items{"a", "b"}));
    EXPECT_EQ(SplitLines("a\nb"), (Items{"a", "b"}));
    EXPECT_EQ(SplitLines("\r\n\r\nx"), (Items{"", "", "x"}));
    EXPECT_EQ(SplitLines(""), Items{});
}

TEST(TextItems, LinesAndItemsShareOneCursor) {
    const std::string bytes = "Name, with comma\r\n3,\"quoted, item\"\r\nrest of it\r\n";
    TextCursor cursor{bytes, 0};
    EXPECT_EQ(ReadTextLine(cursor), "Name, with comma");
    EXPECT_EQ(ReadTextItem(cursor), "3");
    EXPECT_EQ(ReadTextItem(cursor), "quoted, item");
    // Reading the quoted item also ate its CR LF; otherwise this line would come back empty.
    EXPECT_EQ(ReadTextLine(cursor), "rest of it");
}

// The lines the pieces of a text make when it comes `block` bytes at a time.
Items LinesFromPieces(std::string_view bytes, size_t block) {
    Items lines;
    // Outlives the blocks, because a line may start in one and end in a later one.
    std::string line;
    LinePieces pieces;
    LinePiece piece;
    auto take = [&] {
        line += piece.bytes;
        if (!piece.endsLine) return;
        lines.push_back(line);
        line.clear();
    };
    for (size_t at = 0; at < bytes.size(); at += block) {
        NextTextBlock(pieces, bytes.substr(at, block));
        while (NextLinePiece(pieces, piece))
            take();
    }
    // Runs at most once: LastLinePiece clears inLine, so a second call gives false.
    while (LastLinePiece(pieces, piece))
        take();
    return lines;
}

// Cut at every place a read could end, the pieces give the lines ReadTextLine gives: CR LF and LF
// ends, a CR right before a LF in the next block, a lone CR kept, a last line without an end.
TEST(LinePieces, TheLinesOfReadTextLineWhereverTheBlocksEnd) {
    const std::string texts[] = {
        "",
        "a",
        "one\r\ntwo\n\r\nfour\rstill four\nlast",
        "ends in CR LF\r\n",
        "ends in LF\n",
        "ends in a lone CR\r",
        "\r",
        "\r\r\n\r\n\n\r",
        "\n\n",
        "CR CR LF\r\r\nx",
        std::string(300, 'x') + "\r\n" + std::string(70, ' ') + "\r\n",  // lines longer than blocks
    };
    for (const std::string& text : texts) {
        const Items expected = SplitLines(text);
        // In blocks of 4, "one\r\n" is split between CR and LF: the first block gives "one" and
        // holds the CR, the next starts with the LF and gives an empty piece that ends the line.
        // The + 1 gives the empty text one round too, in which no block is fed.
        for (size_t block = 1; block <= text.size() + 1; ++block)
            ASSERT_EQ(LinesFromPieces(text, block), expected) << '"' << text << "\" in blocks of " << block;
    }
}

TEST(LinePieces, NoPieceIsEmptyButOneThatEndsALine) {
    const std::string text = "ab\r\r\ncd\r";
    // In blocks of 1 each CR fills a block alone: it is held and no piece is given until the next
    // block shows whether a LF follows. The first CR then comes out as "\r", the second vanishes
    // into the line end.
    for (size_t block = 1; block <= text.size(); ++block) {
        LinePieces pieces;
        LinePiece piece;
        for (size_t at = 0; at < text.size(); at += block) {
            NextTextBlock(pieces, std::string_view(text).substr(at, block));
            while (NextLinePiece(pieces, piece))
                EXPECT_TRUE(piece.endsLine || !piece.bytes.empty()) << block;
        }
    }
}

}  // namespace
