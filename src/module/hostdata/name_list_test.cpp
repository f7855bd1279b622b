/*
 * Checks the name list code from the single line up to whole files in a temporary data directory.
 * The in-memory search is run with its input cut at many block sizes, and the file tests build
 * lines around TEXT_BLOCK, because the state carried from one piece to the next is the easiest
 * thing to break. The list's two outcomes are kept apart throughout: a key that is absent gives
 * "", while a broken or absent list raises a RuntimeFault.
 */
#include "module/hostdata/name_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "module/hostdata/test_data_dir.h"
#include "platform/fault.h"
#include "platform/text_reader.h"

namespace {

// The cut comes after the leading blanks are dropped, and a second "~" belongs to the name.
TEST(NameListValue, AfterTheFirstTildeTrimmedAndCutToFifteen) {
    const std::pair<std::string, std::string> cases[] = {
        {"  Joe Caller ~  Crusher  ", "Crusher"},
        {"Joe~A game name that is too long", "A game name tha"},
        {"Joe~Two~Tildes", "Two~Tildes"},
        {"Joe~", ""},
        {"no tilde at all", ""},
        {"", ""},
        {"~Keyless", "Keyless"},
    };
    for (const auto& [line, value] : cases)
        EXPECT_EQ(NameListValue(line), value) << '"' << line << '"';
}

TEST(FindGameName, FirstLineWhoseTrimmedKeyMatchesWithoutRegardToCase) {
    // Two lines carry the same key in different case, so "Second" would show up if a later line
    // won.
    const std::string list =
        "Alice Smith~Alice\r\n"
        "  Joe Caller ~  Crusher  \r\n"
        "JOE CALLER~Second\r\n"
        "Bob~Bobby\n";  // LF alone ends a line too
    struct Case {
        std::string key, name;
    };
    // "Joe" begins a listed key but is not one, so it must find nothing.
    const Case cases[] = {
        {"JOE CALLER", "Crusher"},
        {"joe caller", "Crusher"},
        {"Bob", "Bobby"},
        {"Alice Smith", "Alice"},
        {"Nobody", ""},
        {"Joe", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindGameName(list, c.key), c.name) << c.key;
}

TEST(FindGameName, ALineWithoutTildeBeforeTheMatchIsAFaultButNotAfterIt) {
    // The search stops at Joe's line and does not see the broken ones behind it.
    EXPECT_EQ(FindGameName("Joe~Crusher\r\n\r\nno tilde\r\n", "Joe"), "Crusher");
    // An empty line has no "~" either, so it counts as broken.
    EXPECT_THROW(FindGameName("Alice~Alice\r\n\r\nJoe~Crusher\r\n", "Joe"), RuntimeFault);
    EXPECT_THROW(FindGameName("Alice~Alice\r\nno tilde\r\nJoe~Crusher\r\n", "Joe"), RuntimeFault);
    EXPECT_EQ(FindGameName("", "Joe"), "");
}

TEST(LookupGameName, ReadsTheListOfTheDataDirectoryGiven) {
    TestDataDir dir;
    dir.Write("NAMELIST.DAT", "Joe Caller~Crusher\r\n");
    EXPECT_EQ(LookupGameName(dir.path, "joe caller"), "Crusher");

    // The key is in the list, but the empty line before it is met first.
    dir.Write("NAMELIST.DAT", "\r\nJoe Caller~Crusher\r\n");
    EXPECT_THROW(LookupGameName(dir.path, "Joe Caller"), RuntimeFault);
}

TEST(LookupGameName, AMissingListIsAFault) {
    TestDataDir dir;
    EXPECT_THROW(LookupGameName(dir.path, "Joe Caller"), RuntimeFault);
}

// The search sees a line in the pieces the reads give: cut anywhere, it finds what it finds in one
// block, faults included.
TEST(FindGameName, TheSameResultWhereverTheReadsEnd) {
    // With 70 blanks on each side, small blocks give pieces that are blank from end to end, so the
    // skipped and the held-back blanks must both carry over.
    const std::string longKey = std::string(70, ' ') + "Joe Caller" + std::string(70, ' ');
    struct Case {
        std::string list, key, name;
    };
    // "Fourteen chars" has 14 characters, so the fifteenth one taken is a blank: it is dropped
    // when only blanks follow and kept when an "x" does. The wanted key "Joe Caller " finds
    // nothing because blanks before the "~" are never compared, which leaves 10 of its 11
    // characters matched.
    const Case cases[] = {
        {"Alice~Alice\r\n  Joe Caller ~  Crusher  \r\nJoe Caller~Second\r\n", "joe caller", "Crusher"},
        {"Alice~Alice\nJoe Caller~Crusher\n", "Joe Caller", "Crusher"},  // LF ends
        {"Alice~Alice\r\nJoe Caller~Crusher", "Joe Caller", "Crusher"},  // a last line without an end
        {"Joe Caller~Crusher\r", "Joe Caller", "Crusher\r"},             // a lone CR is the line's
        {"Joe~Exactly fifteen\r\n", "Joe", "Exactly fifteen"},           // 15 after trimming
        {"Joe~Exactly fifteen!\r\n", "Joe", "Exactly fifteen"},          // 16: cut to 15
        {"Joe~Fourteen chars   \r\n", "Joe", "Fourteen chars"},          // blanks to the end cut
        {"Joe~Fourteen chars  x\r\n", "Joe", "Fourteen chars "},         // blanks before more kept
        {"Joe~  Two~Tildes\r\n", "Joe", "Two~Tildes"},
        {longKey + "~" + std::string(90, ' ') + "Crusher" + std::string(90, ' ') + "\r\n", "JOE CALLER",
         "Crusher"},                                                            // very long lines
        {"Joe  Caller~Two blanks\r\nJoe Caller~One\r\n", "Joe Caller", "One"},  // blanks inside compared
        {"Joe Caller~Crusher\r\n", "Joe Caller ", ""},  // the wanted key is not trimmed
        {"Joe Callers~Crusher\r\nJoe Calle~Crusher\r\n", "Joe Caller", ""},
        {"   ~Blank key\r\n", "", "Blank key"},
        {"Joe~Crusher\r\n\r\n", "Joe", "Crusher"},  // an empty line after it
    };
    for (const Case& c : cases) {
        // The result in one block is checked against the table first, then serves as the measure
        // for the cut runs.
        const std::string whole = FindGameName(c.list, c.key);
        EXPECT_EQ(whole, c.name) << c.list;
        // Block 1 makes each byte a read of its own, which also parts CR from LF; the last size is
        // the whole list again.
        for (size_t block = 1; block <= c.list.size(); ++block)
            ASSERT_EQ(FindGameName(c.list, c.key, block), whole) << c.list << " in blocks of " << block;
    }
    // The middle line is all blanks without a "~", so the fault has to survive being spread over
    // up to 40 pieces.
    const std::string broken = "Alice~Alice\r\n" + std::string(40, ' ') + "\r\nJoe~Crusher\r\n";
    for (size_t block = 1; block <= broken.size(); ++block)
        EXPECT_THROW(FindGameName(broken, "Joe", block), RuntimeFault) << block;
}

// Lines much longer than a read's block, and lines that cross a block's end, in a real file.
TEST(LookupGameName, LinesLongerThanAReadAndAcrossItsEnds) {
    TestDataDir dir;
    // Three blocks of leading blanks mean that whole reads pass before the key's first character.
    const std::string farKey = std::string(3 * TEXT_BLOCK, ' ') + "Far Caller";
    std::string list = "Filler~" + std::string(2 * TEXT_BLOCK, '\0') + "\r\n";  // as a hole in the file reads
    list += farKey + "~" + std::string(TEXT_BLOCK, ' ') + "Far Name" + std::string(TEXT_BLOCK, ' ') + "\r\n";
    // The 10 taken off are the bytes of "~Whatever" and its CR, so the x's fill the list up to
    // exactly nine blocks.
    list += std::string(TEXT_BLOCK * 9 - list.size() - 10, 'x') + "~Whatever\r";  // CR ends a block
    // Guards the set-up: if the CR were not the last byte of a block, the split line end would go
    // untested.
    ASSERT_EQ(list.size() % TEXT_BLOCK, 0u);
    // The LF opens the next block and must still end the line before; otherwise it would become
    // part of the key "At The Edge".
    list += "\nAt The Edge~Edge Name\r\nLast~Last Name";
    dir.Write("NAMELIST.DAT", list);
    EXPECT_EQ(LookupGameName(dir.path, "far caller"), "Far Name");
    EXPECT_EQ(LookupGameName(dir.path, "At The Edge"), "Edge Name");
    EXPECT_EQ(LookupGameName(dir.path, "LAST"), "Last Name");
    // NULs are not blanks, so they are neither trimmed nor skipped, and the first 15 are the name.
    EXPECT_EQ(LookupGameName(dir.path, "Filler"), std::string(GAME_NAME_LENGTH, '\0'));
    // A miss reads the list to its end, so this also shows that no line in it raises a fault.
    EXPECT_EQ(LookupGameName(dir.path, "Nobody"), "");
}

TEST(ReadGameNames, TheNameOfEveryLineUpToTheLimit) {
    TestDataDir dir;
    dir.Write("NAMELIST.DAT",
              "A~One\r\nno tilde\r\n\r\nB~" + std::string(TEXT_BLOCK, 'b') + "\nC~  Three  \r\nD~Four");
    using Names = std::vector<std::string>;
    // Lines without "~" raise nothing here, unlike in a search; they hold their place as "". The
    // long line gives just 15 of its b's, and the next line starts afresh.
    EXPECT_EQ(ReadGameNames(dir.path, 99), (Names{"One", "", "", std::string(15, 'b'), "Three", "Four"}));
    EXPECT_EQ(ReadGameNames(dir.path, 2), (Names{"One", ""}));
    dir.Write("NAMELIST.DAT", "");
    // An empty file has no lines, so there is not even an empty name.
    EXPECT_EQ(ReadGameNames(dir.path, 99), Names{});
    std::filesystem::remove(dir.path + "NAMELIST.DAT");
    // An absent file is a fault, not an empty list.
    EXPECT_THROW(ReadGameNames(dir.path, 99), RuntimeFault);
}

}  // namespace
