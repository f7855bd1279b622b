/*
 * Checks the player file code on two levels: parsing, formatting, name comparison and the stop
 * rule work on strings in memory, while loading, viewing and saving work on a PLAYERS.DAT written
 * to a test directory. The helpers build records byte by byte at their stored width, so
 * expectations can address a field by its offset. Searches return nothing: their outcome is read
 * from the global hostdata, whose LoadedRecord survives a search that finds nothing, so the order
 * of loads within a test matters. One test holds searches of a view against searches of the file
 * on the same bytes.
 */
#include "module/hostdata/player_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "module/common/text.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/test_data_dir.h"
#include "platform/fault.h"

namespace {

// A stored record with every field at its place: name, then the rest of the body as given.
std::string StoredRecord(const std::string& name, const std::string& rest = "") {
    // The inner call pads or cuts the name to 15 bytes so that `rest` starts at position 16; the
    // outer one fills the record to 240. FULL_REST is 225 bytes long and so fills it exactly.
    return FixWidth(FixWidth(name, 15) + rest, PLAYER_RECORD_LENGTH);
}

// Records are joined with nothing between them, so record n starts at byte (n - 1) * 240. A
// shortened record may therefore only come last, or those behind it would shift.
std::string Players(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records)
        bytes += r;
    return bytes;
}

// Names such as P27 and P273 share a beginning but stay distinct, because the comparison covers
// the whole blank-padded name field.
std::string Named(int i) {
    return "P" + std::to_string(i);
}

// Positions 16 onwards of a full record, as Mazoria would fill them.
const std::string FULL_REST = FixWidth("     500", 8) + FixWidth("    1000", 8) + "F" + FixWidth("h33", 4) +
                              FixWidth(" x  y    +  ab", 19) + "|" + "CB" + FixWidth("45", 8) +
                              FixWidth("1200", 8) + FixWidth("3", 2) + FixWidth("host77", 10) + "-3" + " " +
                              "h90" + FixWidth("Guardian", 10) + FixWidth("77", 8) +
                              FixWidth("BDACE*   245(", 128) + "XY";

TEST(ParsePlayerRecord, CutsTrailingBlanksExceptFromTheMarksAndTheModuleData) {
    const PlayerRecord r = ParsePlayerRecord(FixWidth("Crusher", 15) + FULL_REST);
    EXPECT_EQ(r.name, "Crusher");
    EXPECT_EQ(r.bucksOnHand, "     500");  // leading blanks are the host's and stay
    EXPECT_EQ(r.bucksStashed, "    1000");
    EXPECT_EQ(r.sex, "F");
    EXPECT_EQ(r.hostField33, "h33");
    // All 20 bytes come back, inner and trailing blanks included, because a mark's place in the
    // field counts; the last byte is the bar.
    EXPECT_EQ(r.flags, FixWidth(" x  y    +  ab", 19) + "|");
    EXPECT_EQ(r.weaponCode, "C");
    EXPECT_EQ(r.defenseCode, "B");
    EXPECT_EQ(r.hitPoints, "45");
    EXPECT_EQ(r.experience, "1200");
    EXPECT_EQ(r.skillLevel, "3");
    EXPECT_EQ(r.hostField77, "host77");
    EXPECT_EQ(r.closetFights, "0");  // -3
    EXPECT_EQ(r.playerFights, "0");  // a blank
    EXPECT_EQ(r.hostField90, "h90");
    EXPECT_EQ(r.doorGuardName, "Guardian");
    EXPECT_EQ(r.doorGuardValue, "77");
    EXPECT_EQ(r.moduleData, FixWidth("BDACE*   245(", 128));  // the tail is not part of it
}

// Only a value that counts as zero or less is replaced by "0". One above zero keeps its stored
// text apart from trailing blanks, so " 7" stays " 7" and is not turned into "7".
TEST(ParsePlayerRecord, FightsOfZeroOrLessOrNoNumberLoadAsZero) {
    struct Case {
        std::string closet, player, closetLoaded, playerLoaded;
    };
    const Case cases[] = {
        {"-3", "5", "0", "5"}, {"  ", " ", "0", "0"},  {"12", "0", "12", "0"},
        {"ab", "-", "0", "0"}, {" 7", "x", " 7", "0"}, {"0.", "1", "0", "1"},
    };
    for (const Case& c : cases) {
        std::string record = StoredRecord("Bob", FULL_REST);
        // Offsets count from 0 and field positions from 1: the closet fights at 87-88 start at
        // offset 86, the player fights at 89 are offset 88. Both replacements keep the length, so
        // the fields behind them do not move.
        record.replace(86, 2, c.closet);
        record.replace(88, 1, c.player);
        const PlayerRecord r = ParsePlayerRecord(record);
        EXPECT_EQ(r.closetFights, c.closetLoaded) << '"' << c.closet << '"';
        EXPECT_EQ(r.playerFights, c.playerLoaded) << '"' << c.player << '"';
    }
}

TEST(FormatPlayerRecord, FieldsAtTheirPlacesBarAtFiftySixTailBlank) {
    PlayerRecord r = ParsePlayerRecord(FixWidth("Crusher", 15) + FULL_REST);
    // Parsing turned both fight fields into "0". The stored texts are put back here so that the
    // formatted record can be compared with the original bytes.
    r.closetFights = "-3";
    r.playerFights = " ";
    const std::string original = FixWidth("Crusher", 15) + FULL_REST;
    // The first 238 bytes must survive parsing and formatting unchanged. The last two, "XY" in the
    // original, belong to no field of PlayerRecord and come out blank.
    EXPECT_EQ(FormatPlayerRecord(r), original.substr(0, 238) + "  ");

    struct Case {
        std::string flags, stored;
    };
    const Case cases[] = {
        {std::string(25, 'f'), std::string(19, 'f') + "|"},  // cut to 19 and the bar
        {"ab", FixWidth("ab", 19) + "|"},
        {std::string(20, '#'), std::string(19, '#') + "|"},  // whatever stood at 56
        {"", std::string(19, ' ') + "|"},
    };
    // Only the flags change from case to case. The field is first fitted to 20 bytes and then its
    // last byte is overwritten by the bar, so 25 letters leave 19 and the bar.
    for (const Case& c : cases) {
        r.flags = c.flags;
        const std::string bytes = FormatPlayerRecord(r);
        ASSERT_EQ(bytes.size(), 240u);
        // Offset 36 is position 37, where the flags start; their 20 bytes end with the bar at
        // position 56.
        EXPECT_EQ(bytes.substr(36, 20), c.stored) << c.flags;
        EXPECT_EQ(bytes.substr(238), "  ");
    }
}

// Each field has to take exactly its width whatever its length in memory, since the next one is
// simply appended: a ninth digit of the hit points would otherwise push the experience and what
// follows out of place.
TEST(FormatPlayerRecord, LongFieldsAreCutShortOnesPaddedModuleDataFitted) {
    PlayerRecord r;
    r.name = "A name far longer than fifteen";
    r.skillLevel = "3";
    r.hitPoints = "123456789";
    r.moduleData = "short";
    const std::string bytes = FormatPlayerRecord(r);
    ASSERT_EQ(bytes.size(), 240u);
    EXPECT_EQ(bytes.substr(0, 15), "A name far long");
    EXPECT_EQ(bytes.substr(58, 8), "12345678");
    EXPECT_EQ(bytes.substr(74, 2), "3 ");
    EXPECT_EQ(bytes.substr(110, 128), FixWidth("short", 128));
    r.moduleData = std::string(130, 'm');  // longer than its field: cut at the tail
    // Bytes 110 to 237 hold the module data. The two surplus letters are dropped and do not spill
    // into the blank tail.
    EXPECT_EQ(FormatPlayerRecord(r).substr(110), std::string(128, 'm') + "  ");
}

TEST(RecordNameMatches, TrailingBlanksOfTheStoredNameCutCaseIgnored) {
    struct Case {
        std::string stored, search;
        bool matches;
    };
    // A search name that ends in a blank or is longer than 15 gets a key of fifteen 'a', which no
    // upper-cased name equals. The stored fifteen 'a' show that this holds: they become 'A' before
    // the comparison, so the search with sixteen fails and the one with fifteen succeeds. Bytes
    // above 127 need their own case because 0xE1 without its high bit is 0x61, the code of 'a',
    // and must still not be folded.
    const Case cases[] = {
        {"Bob", "Bob", true},
        {"Bob", "BOB", true},
        {"Bob", "bob", true},
        {"Bob", "Bob ", false},
        {"Bob", " Bob", false},
        {"Bob", "Bo", false},
        {" Bob", "Bob", false},
        {"Fifteen chars!!", "FIFTEEN CHARS!!", true},
        {"Fifteen chars!!", "Fifteen chars!!x", false},
        {"J\x81rgen", "j\x81RGEN", true},
        {"J\x81rgen", "J\x9arGEN", false},  // only a-z fold
        {"a{z`", "A[Z@", false},            // nor the characters beside them
        {"\xe1\xfa", "\xc1\xda", false},    // nor bytes above 127
        {"fifteen chars!!", "Fifteen Chars!!", true},
        {"aaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaa", true},
        {"aaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", false},
        {"Bob   x", "Bob", false},  // blanks inside the name are part of it
        {"Bob   x", "bob   X", true},
        {"", "", true},  // a blank name is found by an empty search
        {"", " ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordNameMatches(StoredRecord(c.stored), c.search), c.matches)
            << '"' << c.stored << "\" / \"" << c.search << '"';
}

// Records under 15 bytes cannot be compared by reading eight bytes at a time, as that would run
// past their end, so these cases take the byte-by-byte path. "Bob" counts as "Bob" and twelve
// blanks; an empty record counts as a blank name.
TEST(RecordNameMatches, ARecordCutShortWithinItsNameCountsBlanksForTheRest) {
    const struct {
        std::string record, search;
        bool matches;
    } cases[] = {
        {"Bob", "BOB", true}, {"Bob  ", "bob", true}, {"Bo", "Bob", false}, {"", "", true}, {"B", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordNameMatches(c.record, c.search), c.matches) << '"' << c.record << '"';
}

TEST(RecordEndsSearch, FirstByteBelowThirtyTwoOrAboveOneTwentyEight) {
    const std::pair<int, bool> cases[] = {{0, true},    {13, true},   {31, true},  {32, false}, {65, false},
                                          {127, false}, {128, false}, {129, true}, {255, true}};
    // Values from 128 up are negative where char is signed. The byte has to be judged as unsigned,
    // or 128 would fall below 32 and end the search.
    for (auto [first, ends] : cases) {
        std::string record = StoredRecord("xBob");
        record[0] = static_cast<char>(first);
        EXPECT_EQ(RecordEndsSearch(record), ends) << first;
    }
    // An empty record has no first byte to look at, and counts as an end by itself.
    EXPECT_TRUE(RecordEndsSearch(""));
}

TEST(LoadPlayer, FindsByNameAndKeepsTheStoredSpelling) {
    TestDataDir dir;
    dir.Write("PLAYERS.DAT", Players({StoredRecord("Alice", FULL_REST), StoredRecord("Crusher", FULL_REST)}));
    LoadPlayer(dir.path, "CRUSHER");
    EXPECT_EQ(hostdata.loadedName, "Crusher");
    EXPECT_EQ(hostdata.LoadedRecord.name, "Crusher");
    EXPECT_EQ(hostdata.LoadedRecord.doorGuardName, "Guardian");

    // LoadedRecord alone cannot tell whether a search succeeded, since the previous player is
    // still in it; loadedName is what tells.
    LoadPlayer(dir.path, "Nobody");  // not found: the name is emptied, the fields stay
    EXPECT_EQ(hostdata.loadedName, "");
    EXPECT_EQ(hostdata.LoadedRecord.name, "Crusher");
}

// The odd record stands between two normal ones. A stop byte hides the record behind it but not
// the one before it, and 128 is the highest first byte that lets the search go on.
TEST(LoadPlayer, TheStopRules) {
    struct Case {
        int firstByte;
        bool behindFound;
    };
    const Case cases[] = {{0, false}, {31, false}, {128, true}, {129, false}, {255, false}};
    for (const Case& c : cases) {
        TestDataDir dir;
        std::string odd = StoredRecord("xOdd");
        odd[0] = static_cast<char>(c.firstByte);
        dir.Write("PLAYERS.DAT", Players({StoredRecord("Alice"), odd, StoredRecord("Behind")}));
        LoadPlayer(dir.path, "behind");
        EXPECT_EQ(hostdata.loadedName, c.behindFound ? "Behind" : "") << c.firstByte;
        LoadPlayer(dir.path, "alice");
        EXPECT_EQ(hostdata.loadedName, "Alice") << c.firstByte;
    }
}

// The name is compared before the stop byte is looked at, so the match is taken and its fields are
// filled. Its first byte, 129, then keeps loadedName empty.
TEST(LoadPlayer, AMatchOnAStopRecordFillsTheRecordButCountsAsNotFound) {
    TestDataDir dir;
    dir.Write("PLAYERS.DAT", Players({StoredRecord("\x81Odd", FULL_REST)}));
    LoadPlayer(dir.path, "\x81odd");
    EXPECT_EQ(hostdata.loadedName, "");
    EXPECT_EQ(hostdata.LoadedRecord.name, "\x81Odd");
    EXPECT_EQ(hostdata.LoadedRecord.hitPoints, "45");
}

// The search reads many records per call; names on both sides of a block and at the very end must
// be found all the same.
TEST(LoadPlayer, FindsRecordsInEveryBlockAndTheLastOfTheFile) {
    TestDataDir dir;
    std::vector<std::string> records;
    for (int i = 1; i <= 600; ++i)
        records.push_back(StoredRecord(Named(i), "     " + std::to_string(i)));
    dir.Write("PLAYERS.DAT", Players(records));
    // The first read asks for 16 records and the later ones for up to 546, so records 599 and 600
    // lie beyond the first two reads and are reached only if the offset is carried on correctly.
    for (int i : {1, 272, 273, 274, 275, 546, 547, 599, 600}) {
        LoadPlayer(dir.path, Named(i));
        EXPECT_EQ(hostdata.loadedName, Named(i));
        // The number stored with each record shows that the bytes taken belong to the name found
        // and not to a neighbour.
        EXPECT_EQ(hostdata.LoadedRecord.bucksOnHand, "     " + std::to_string(i));
    }
    LoadPlayer(dir.path, Named(601));
    EXPECT_EQ(hostdata.loadedName, "");
}

TEST(LoadPlayer, ALastRecordCutShortIsStillFound) {
    TestDataDir dir;
    // The 92 bytes end with position 92, just before the door guard's name at 93. Such a rest is
    // searched only once a read returns nothing, which proves that the file ends there.
    dir.Write("PLAYERS.DAT", Players({StoredRecord("Alice"), StoredRecord("Tail", FULL_REST).substr(0, 92)}));
    LoadPlayer(dir.path, "tail");
    EXPECT_EQ(hostdata.loadedName, "Tail");
    EXPECT_EQ(hostdata.LoadedRecord.hitPoints, "45");
    EXPECT_EQ(hostdata.LoadedRecord.doorGuardName, "");  // beyond the bytes there
    EXPECT_EQ(hostdata.LoadedRecord.moduleData, "");
}

// A full read block holds 546 records: the records on both sides of its edges, a file that ends
// right at one, and a stop record or a short record just behind one.
TEST(LoadPlayer, RecordsAtTheEdgesOfTheReadBlock) {
    // Integer division: 131072 / 240 gives 546 whole records, or 131040 bytes.
    const int perBlock = (128 * 1024) / PLAYER_RECORD_LENGTH;
    struct Case {
        int records;                // whole records of Named(i)
        std::string behind;         // bytes behind them
        std::vector<int> found;     // found, with their record's own bytes
        std::vector<int> notFound;  // not found
    };
    const Case cases[] = {
        {perBlock, "", {1, perBlock}, {perBlock + 1}},
        {perBlock, StoredRecord("Tail").substr(0, 20), {perBlock}, {}},
        {perBlock + 1, "", {perBlock, perBlock + 1}, {}},
        {perBlock * 2, std::string(240, '\0') + StoredRecord("Behind"), {perBlock * 2}, {}},
        {perBlock - 1, std::string(240, '\x81') + StoredRecord("Behind"), {perBlock - 1}, {}},
    };
    for (const Case& c : cases) {
        TestDataDir dir;
        std::vector<std::string> records;
        for (int i = 1; i <= c.records; ++i)
            records.push_back(StoredRecord(Named(i), std::to_string(i)));
        dir.Write("PLAYERS.DAT", Players(records) + c.behind);
        for (int i : c.found) {
            LoadPlayer(dir.path, Named(i));
            EXPECT_EQ(hostdata.loadedName, Named(i)) << c.records;
            EXPECT_EQ(hostdata.LoadedRecord.bucksOnHand, std::to_string(i)) << c.records;
        }
        for (int i : c.notFound) {
            LoadPlayer(dir.path, Named(i));
            EXPECT_EQ(hostdata.loadedName, "") << c.records;
        }
        // Behind is either not in the file or stands after a stop record, so no case may find it.
        LoadPlayer(dir.path, "Behind");
        EXPECT_EQ(hostdata.loadedName, "") << c.records;
        // Only the case with the shortened record has 20 bytes behind its whole ones. They hold
        // the full name field, which is enough for a match.
        if (c.behind.size() == 20) {
            LoadPlayer(dir.path, "tail");
            EXPECT_EQ(hostdata.loadedName, "Tail");
        }
    }
}

// Searching a view finds what searching the file finds, whatever stands in it: the stop rules, a
// match on a stop record, a short last record, an empty file.
TEST(LoadPlayerFrom, FindsWhatTheFileSearchFinds) {
    std::string odd = StoredRecord("\x81Odd", FULL_REST);
    // The first board holds the same name twice in different case: the earlier record must win in
    // both kinds of search.
    const std::vector<std::string> boards[] = {
        {StoredRecord("Alice", FULL_REST), StoredRecord("Crusher", FULL_REST), StoredRecord("crusher")},
        {StoredRecord("Alice"), std::string(240, '\0'), StoredRecord("Behind")},
        {StoredRecord("Alice"), std::string(1, '\x80') + StoredRecord("Eighty").substr(1),
         StoredRecord("Behind")},
        {odd, StoredRecord("Behind")},
        {StoredRecord("Alice"), StoredRecord("Tail", FULL_REST).substr(0, 92)},
        {},
    };
    const std::string names[] = {"Alice", "CRUSHER", "Behind", "\x80ighty", "\x81odd", "tail", "Nobody", ""};
    for (const std::vector<std::string>& board : boards) {
        TestDataDir dir;
        dir.Write("PLAYERS.DAT", Players(board));
        // One view serves the whole list of names, so a search that changed or used up the view
        // would show in a later name.
        const PlayersView view = ReadPlayersView(dir.path);
        for (const std::string& name : names) {
            LoadPlayer(dir.path, "Alice");  // the record before the search, which one not found keeps
            LoadPlayer(dir.path, name);
            const std::string fileName = hostdata.loadedName;
            const std::string fileRecord = FormatPlayerRecord(hostdata.LoadedRecord);
            // Puts back the starting record where the board has Alice. Without it, a view search
            // that failed to fill LoadedRecord would pass on what the file search had left there.
            LoadPlayer(dir.path, "Alice");
            LoadPlayerFrom(view, name);
            EXPECT_EQ(hostdata.loadedName, fileName) << name;
            // Formatting both records compares their stored fields in one go.
            EXPECT_EQ(FormatPlayerRecord(hostdata.LoadedRecord), fileRecord) << name;
        }
    }
}

// The view holds the records a search can reach, and no more than its limit of a file that has
// more: the search then goes on in the file.
TEST(ReadPlayersView, EndsAtTheFirstStopRecordAndGoesOnInTheFileBeyondItsLimit) {
    TestDataDir dir;
    dir.Write("PLAYERS.DAT",
              Players({StoredRecord("Alice"), std::string(240, '\0'), StoredRecord("Behind")}));
    // Two records: Alice and the stop record itself, which stays in the view because a search may
    // still match its name. Behind is left out, as no search gets that far.
    EXPECT_EQ(ReadPlayersView(dir.path).bytes.size(), 480u);

    // These records take 9,600,000 bytes against a limit just under 8 MiB, or 34,952 records. The
    // limit is checked between reads, so the view may run over it by part of a block, still well
    // short of 40,000.
    const int many = 40000;  // more than the view takes in
    std::string bytes;
    for (int i = 1; i <= many; ++i)
        bytes += StoredRecord(Named(i));
    dir.Write("PLAYERS.DAT", bytes);
    const PlayersView view = ReadPlayersView(dir.path);
    EXPECT_FALSE(view.whole);
    EXPECT_LT(view.bytes.size(), bytes.size());
    // The search goes on in the file at the offset equal to the view's size, so a view that ended
    // inside a record would make it compare names at the wrong places.
    EXPECT_EQ(view.bytes.size() % PLAYER_RECORD_LENGTH, 0u);
    // The first two lie inside the view; the last is found only by going on in the file, which
    // must therefore still be in place.
    for (int i : {1, many / 2, many}) {
        LoadPlayerFrom(view, Named(i));
        EXPECT_EQ(hostdata.loadedName, Named(i));
    }
    LoadPlayerFrom(view, Named(many + 1));
    EXPECT_EQ(hostdata.loadedName, "");
}

// A missing file must not look like an unknown player: the load throws and does not merely empty
// loadedName.
TEST(LoadPlayer, AMissingFileIsAFault) {
    TestDataDir dir;
    EXPECT_THROW(LoadPlayer(dir.path, "Bob"), RuntimeFault);
}

TEST(WritePlayerRecord, ReplacesOnlyTheMatchingRecordInPlace) {
    TestDataDir dir;
    std::vector<std::string> records;
    for (int i = 1; i <= 300; ++i)
        records.push_back(StoredRecord(Named(i), FULL_REST));
    const std::string before = Players(records);
    dir.Write("PLAYERS.DAT", before);

    // Index 273 is record 274, since the names count from 1.
    PlayerRecord r = ParsePlayerRecord(records[273]);
    r.name = "p274";  // the spelling given is the one written
    r.hitPoints = "9";
    WritePlayerRecord(dir.path, "P274", r);
    const std::string after = dir.Read("PLAYERS.DAT");
    ASSERT_EQ(after.size(), before.size());
    // The record starts at byte 65520. Comparing what lies before and behind it shows that the
    // write touched no neighbour.
    const size_t at = 273 * 240;
    EXPECT_EQ(after.substr(0, at), before.substr(0, at));
    EXPECT_EQ(after.substr(at + 240), before.substr(at + 240));
    const std::string written = after.substr(at, 240);
    EXPECT_EQ(written.substr(0, 15), FixWidth("p274", 15));
    EXPECT_EQ(written.substr(58, 8), FixWidth("9", 8));
    EXPECT_EQ(written[55], '|');
    EXPECT_EQ(written.substr(238), "  ");  // was "XY"

    // A name without a match must neither add a record nor change one.
    WritePlayerRecord(dir.path, "Nobody", r);
    EXPECT_EQ(dir.Read("PLAYERS.DAT"), after);
}

// Writing finds its place by the same search as loading, so a record behind a stop record is out
// of reach for both and the file stays byte for byte the same.
TEST(WritePlayerRecord, NothingBehindAStopRecord) {
    TestDataDir dir;
    const std::string bytes =
        Players({StoredRecord("Alice"), std::string(240, '\0'), StoredRecord("Behind")});
    dir.Write("PLAYERS.DAT", bytes);
    PlayerRecord r;
    r.name = "Behind";
    WritePlayerRecord(dir.path, "Behind", r);
    EXPECT_EQ(dir.Read("PLAYERS.DAT"), bytes);
}

// The file name is appended to the path with no separator added, so a data path ending in CDATA
// leads to CDATAPLAYERS.DAT. A caller who means a directory has to end the path with its
// separator.
TEST(PlayersPath, TheDataDirectoryIsAPlainPrefix) {
    TestDataDir dir;
    std::filesystem::create_directory(dir.path + "C");
    dir.Write("CDATAPLAYERS.DAT", StoredRecord("Bob"));
    LoadPlayer(dir.path + "CDATA", "Bob");
    EXPECT_EQ(hostdata.loadedName, "Bob");
}

TEST(SavePlayer, WritesTheCallerOnlyOnceLoaded) {
    TestDataDir dir;
    PlayerRecord stored;
    stored.name = "Crusher";
    stored.hitPoints = "45";
    const std::string bytes = FormatPlayerRecord(stored);
    dir.Write("PLAYERS.DAT", bytes);
    hostdata.callerRecord = ParsePlayerRecord(bytes);
    // The change comes before the first save on purpose: a record equal to the stored one is not
    // written anyway, so without a difference neither save would prove anything.
    hostdata.callerRecord.hitPoints = "1";
    SavePlayer();
    EXPECT_EQ(dir.Read("PLAYERS.DAT"), bytes);

    // From here the same call has to write. It takes the path from visit.DataPath and the name to
    // look for from callerRecord, so both must fit this test's file.
    hostdata.playerLoaded = true;
    SavePlayer();
    EXPECT_EQ(dir.Read("PLAYERS.DAT").substr(58, 8), FixWidth("1", 8));
}

}  // namespace
