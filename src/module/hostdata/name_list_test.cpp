/*
 * Checks the lookup from the host's caller name to the game name in three layers: one line, a
 * whole list in memory, and the file in a data directory. The cases keep two outcomes apart: an
 * unknown caller gives an empty name, while a broken or missing list raises a fault.
 */
#include "module/hostdata/name_list.h"

#include <gtest/gtest.h>

#include "module/hostdata/test_data_dir.h"
#include "platform/fault.h"

namespace {

// Only the first "~" divides the line, so a later one stays in the name. Blanks are trimmed before
// the cut to 15, so leading ones use up none of the width.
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

// "JOE CALLER~Second" is never reached, as the line above it already matches. "Joe" finds nothing
// because the whole key must be equal, not just its start.
TEST(FindGameName, FirstLineWhoseTrimmedKeyMatchesWithoutRegardToCase) {
    const std::string list =
        "Alice Smith~Alice\r\n"
        "  Joe Caller ~  Crusher  \r\n"
        "JOE CALLER~Second\r\n"
        "Bob~Bobby\n";  // LF alone ends a line too
    struct Case {
        std::string key, name;
    };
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

// An empty line counts as one without "~". The first list passes only because its match returns
// before the broken lines are read.
TEST(FindGameName, ALineWithoutTildeBeforeTheMatchIsAFaultButNotAfterIt) {
    EXPECT_EQ(FindGameName("Joe~Crusher\r\n\r\nno tilde\r\n", "Joe"), "Crusher");
    EXPECT_THROW(FindGameName("Alice~Alice\r\n\r\nJoe~Crusher\r\n", "Joe"), RuntimeFault);
    EXPECT_THROW(FindGameName("Alice~Alice\r\nno tilde\r\nJoe~Crusher\r\n", "Joe"), RuntimeFault);
    EXPECT_EQ(FindGameName("", "Joe"), "");
}

TEST(LookupGameName, ReadsTheListOfTheDataDirectoryGiven) {
    TestDataDir dir;
    dir.Write("NAMELIST.DAT", "Joe Caller~Crusher\r\n");
    EXPECT_EQ(LookupGameName(dir.path, "joe caller"), "Crusher");

    // The same entry now stands behind an empty line, so the search raises before reaching it.
    dir.Write("NAMELIST.DAT", "\r\nJoe Caller~Crusher\r\n");
    EXPECT_THROW(LookupGameName(dir.path, "Joe Caller"), RuntimeFault);
}

TEST(LookupGameName, AMissingListIsAFault) {
    TestDataDir dir;
    EXPECT_THROW(LookupGameName(dir.path, "Joe Caller"), RuntimeFault);
}

}  // namespace
