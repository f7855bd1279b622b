/*
 * Checks the ranked player list at three levels: the sort on bare entries, one formatted row, and
 * the whole listing played against files on disk. For the listing, a test makes its bench, writes
 * a small board, queues the keys the pauses will take, runs the list and then reads back the
 * output. The board has to be written before the list runs, because both passes read its files.
 * Expected text goes through the same conversion as the screen output before it is compared.
 */
#include "module/adventure/cast_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "module/adventure/den_test_bench.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/message_file.h"
#include "platform/files.h"
#include "platform/text_codec.h"

namespace {

using ::testing::HasSubstr;

const std::string HEADINGS = "`%Name                Level  Experience    Alive";

// The tests fill this by position, so name and experience must stay the first two members. The
// defaults describe a living man outside the den: the killed mark (position 2) and the inside mark
// (position 13) are blank, and "M" leaves the sex column empty, which ShownOrder relies on.
struct ListedPlayer {
    std::string name;
    std::string experience = "100";
    std::string sex = "M";
    std::string flags = std::string(19, ' ') + "|";
};

// PLAYERS.DAT as the host writes it: the fields the list reads at their positions.
std::string PlayerBytes(const ListedPlayer& player) {
    // Offsets count from 0. Each replacement must be exactly as long as the stretch it overwrites,
    // or every later field and the records after it would shift.
    std::string record(240, ' ');
    record.replace(0, 15, FixWidth(player.name, 15));
    record.replace(31, 1, FixWidth(player.sex, 1));
    record.replace(36, 20, FixWidth(player.flags, 20));
    record.replace(66, 8, FixWidth(player.experience, 8));
    record.replace(74, 2, "3 ");
    return record;
}

// The board: the players' records, the name list (names listed in the given order) and a
// message file whose record 144 holds the headings.
void WriteCastBoard(const std::vector<ListedPlayer>& players, const std::vector<std::string>& nameList) {
    std::string playerFile;
    for (const ListedPlayer& player : players)
        playerFile += PlayerBytes(player);
    WriteWholeFile(visit.DataPath + "PLAYERS.DAT", playerFile);
    std::string names;
    for (const std::string& name : nameList)
        names += "Caller " + name + "~" + name + "\r\n";
    WriteWholeFile(visit.DataPath + "NAMELIST.DAT", names);
    std::string messages;
    // Each record is 78 characters plus CR LF, 80 bytes, so the 143 blank records put the headings
    // at byte 143 * 80 = 11440.
    for (int n = 1; n <= MESSAGE_CAST_HEADINGS; ++n)
        messages += FixWidth(n == MESSAGE_CAST_HEADINGS ? HEADINGS : "", 78) + "\r\n";
    WriteWholeFile(visit.DataPath + "Modulex.dat", messages);
    OpenMessageFile(visit.DataPath);
}

// Joins name and key, as in "N-4", so one comparison shows both the order and that each key stayed
// with its name.
std::vector<std::string> Names(const std::vector<CastEntry>& entries) {
    std::vector<std::string> names;
    for (const CastEntry& entry : entries)
        names.push_back(entry.name + std::to_string(entry.sortKey));
    return names;
}

TEST(SortCast, HighestFirstWithEqualKeysExchangedWhenTheyMeet) {
    struct Case {
        std::vector<CastEntry> entries;
        std::vector<std::string> sorted;
    };
    // In the fourth case gap 2 exchanges A1 with C5, giving C B A D; gap 1 then exchanges the
    // equal C and B, and A with D, ending in B C D A. The fifth case starts with three equal keys
    // and ends with them as A, C, B, so a stable sort would fail here.
    const Case cases[] = {
        {{}, {}},
        {{{"A", 7}}, {"A7"}},
        {{{"X", 5}, {"Y", 5}}, {"Y5", "X5"}},
        {{{"A", 1}, {"B", 5}, {"C", 5}, {"D", 3}}, {"B5", "C5", "D3", "A1"}},
        {{{"A", 2}, {"B", 2}, {"C", 2}, {"D", 1}, {"E", 3}}, {"E3", "A2", "C2", "B2", "D1"}},
        {{{"N", -4}, {"P", 0}, {"Q", 9}}, {"Q9", "P0", "N-4"}},
    };
    for (const Case& c : cases) {
        std::vector<CastEntry> entries = c.entries;
        SortCast(entries);
        EXPECT_EQ(Names(entries), c.sorted);
    }
}

// The pieces after the name: level, experience, alive, the host's field and marks.
std::string RowTail(const std::string& alive, const std::string& marks, const std::string& mark) {
    // Widths count the colour codes: level 7 after its code, experience 14, alive 10 (padded by
    // the caller), host field 9, marks 8. For example "1200" takes 10 blanks.
    return "`@3" + std::string(6, ' ') + "1200" + std::string(10, ' ') + alive + "`5abc" +
           std::string(4, ' ') + "`2" + marks + std::string(3, ' ') + mark + "\r\n";
}

TEST(CastRow, ShowsEveryPieceInItsColourAndWidth) {
    struct Case {
        const char* what;
        std::string storedName;
        std::string sex;
        std::string flags;  // 20 characters
        std::string row;
    };
    const std::string alive = std::string(19, ' ') + "|";
    const std::string yes = "`%YES" + std::string(5, ' ');
    const std::string tail = RowTail(yes, "   ", "`9 ");
    const std::string bob = "Bob" + std::string(17, ' ');
    // Flag positions count from 1: killed at 2, inside at 13, the host's number at 11 and its
    // three marks at 16 to 18. In the colour code case the name has 7 characters with two
    // backquotes, so its column widens to 20 + 2 * 2 = 24 and 17 blanks follow.
    const Case cases[] = {
        {"someone else", "Bob", "M", alive, "`4   `$   " + bob + tail},
        {"the caller, inside", "Crusher", "M", std::string(12, ' ') + "+      |",
         "`@-> `$   Crusher" + std::string(13, ' ') + tail},
        {"another letter case is not the caller", "CRUSHER", "M", alive,
         "`4   `$   CRUSHER" + std::string(13, ' ') + tail},
        {"someone else inside", "Bob", "M", std::string(12, ' ') + "x      |", "`4-> `$   " + bob + tail},
        {"female", "Sue", "F", alive, "`4   `$F  Sue" + std::string(17, ' ') + tail},
        {"female, lower case", "Sue", "f", alive, "`4   `$f  Sue" + std::string(17, ' ') + tail},
        {"no sex", "Sue", "", alive, "`4   `$   Sue" + std::string(17, ' ') + tail},
        {"killed", "Bob", "M", " ^" + std::string(17, ' ') + "|",
         "`4   `$   " + bob + RowTail("`4NO" + std::string(6, ' '), "   ", "`9 ")},
        {"any mark at 2", "Bob", "M", " x" + std::string(17, ' ') + "|",
         "`4   `$   " + bob + RowTail("`4NO" + std::string(6, ' '), "   ", "`9 ")},
        {"colour codes in the name", "`4B`2ob", "M", alive,
         "`4   `$   `4B`2ob" + std::string(17, ' ') + tail},
        {"host's marks", "Bob", "M", std::string(10, ' ') + "7    xyz |",
         "`4   `$   " + bob + RowTail(yes, "xyz", "`$7")},
        {"host's mark 0", "Bob", "M", std::string(10, ' ') + "0        |",
         "`4   `$   " + bob + RowTail(yes, "   ", "`90")},
    };
    for (const Case& c : cases) {
        PlayerRecord record;
        record.sex = c.sex;
        record.flags = c.flags;
        record.skillLevel = "3";
        record.experience = "1200";
        record.hostField90 = "abc";
        EXPECT_EQ(CastRow(record, c.storedName, "Crusher"), c.row) << c.what;
    }
}

// The rows' names in the order shown, each row found by its name column.
std::vector<std::string> ShownOrder(const std::string& shown, const std::vector<std::string>& candidates) {
    std::vector<std::pair<size_t, std::string>> found;
    for (const std::string& name : candidates) {
        // The three blanks are the empty sex column, so a row with "F" would not be found. Padding
        // to 20 keeps "Player1" from matching "Player10".
        std::string column = Sent("`$   " + FixWidth(name, 20));
        for (size_t at = shown.find(column); at != std::string::npos; at = shown.find(column, at + 1))
            found.push_back({at, name});
    }
    // Pairs sort by position first, which turns matches grouped by candidate into screen order; a
    // name listed twice appears twice.
    std::sort(found.begin(), found.end());
    std::vector<std::string> order;
    for (const auto& [at, name] : found)
        order.push_back(name);
    return order;
}

TEST(ShowCastOfCrazies, PausesAfterFifteenRowsAndThenEveryTwenty) {
    struct Case {
        int players;
        int pauses;
        int headings;
    };
    // The counts change at the page edges. 15 rows fill the first page and 35 the second, and a
    // list ending there gets no further pause; 16 and 36 open a new page with its own headings and
    // closing pause. With no players the row counter is still at its starting 1, so one pause
    // comes.
    const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {15, 1, 1}, {16, 2, 2}, {35, 2, 2}, {36, 3, 3}};
    for (const Case& c : cases) {
        DenTestBench bench;
        std::vector<ListedPlayer> players;
        std::vector<std::string> names;
        for (int i = 1; i <= c.players; ++i) {
            // Falling, distinct experience makes the ranked order equal the order written, so
            // names serves as the expected result.
            players.push_back({"Player" + std::to_string(i), std::to_string(1000 - i)});
            names.push_back(players.back().name);
        }
        WriteCastBoard(players, names);
        // Three keys cover the largest case, 36 players with three pauses.
        DenTestBench::Type("abc");
        ShowCastOfCrazies();
        std::string shown = bench.TakeOutput();
        EXPECT_EQ(Occurrences(shown, PausePrompt()), c.pauses) << c.players;
        EXPECT_EQ(Occurrences(shown, Sent(HEADINGS + CrLf)), c.headings) << c.players;
        EXPECT_EQ(ShownOrder(shown, names), names) << c.players;
        // A page just closed with a pause gets no second one after the closing line ends.
        bool closedPage = c.players == 15 || c.players == 35;
        std::string pauseEnd = Sent("`7") + std::string(31, '\b') + CrLf;
        // After a full page the closing blank lines follow the last pause; otherwise they come
        // before it.
        std::string end = closedPage ? pauseEnd + CrLf + CrLf : CrLf + CrLf + PausePrompt();
        EXPECT_NE(shown.find(end, shown.rfind(PausePrompt()) - (closedPage ? 0 : end.size())),
                  std::string::npos)
            << c.players;
        EXPECT_TRUE(shown.ends_with(pauseEnd + (closedPage ? CrLf + CrLf : ""))) << c.players;
    }
}

TEST(ShowCastOfCrazies, RanksTheNameListByExperience) {
    DenTestBench bench;
    const std::vector<ListedPlayer> players = {
        {"Alpha", "300"},  {"Bravo", "500"},  {"Charlie", "500"},
        {"Delta", "lots"}, {"Echo", "499.5"}, {"Fox", "-20"},
    };
    // Bravo is listed twice, Ghost has no record and Delta's experience is no number.
    WriteCastBoard(players, {"Alpha", "Bravo", "Charlie", "Delta", "Ghost", "Echo", "Bravo", "Fox"});
    DenTestBench::Type("x");
    ShowCastOfCrazies();
    std::string shown = bench.TakeOutput();
    // Keys 300 500 500 0 0 500 500 -20; the exchange rule puts Echo, then both Bravo rows, ahead
    // of Charlie, and Ghost (sorted between Alpha and Delta) is left out.
    const std::vector<std::string> expected = {"Echo", "Bravo", "Bravo", "Charlie", "Alpha", "Delta", "Fox"};
    EXPECT_EQ(ShownOrder(shown, {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Fox", "Ghost"}), expected);
    // Ranking uses the rounded number (0 for "lots", 500 for "499.5"), but the row shows the text
    // as stored.
    EXPECT_THAT(shown, HasSubstr(Sent("`@3      lots          `%YES")));
    EXPECT_THAT(shown, HasSubstr(Sent("`@3      499.5         `%YES")));
}

TEST(ShowCastOfCrazies, ShowsTheTitleBlockFirst) {
    DenTestBench bench;
    WriteCastBoard({}, {});
    DenTestBench::Type("x");
    ShowCastOfCrazies();
    std::string rule = "`4";
    for (int i = 0; i < 74; ++i)
        rule += Cp437("─");
    rule += CrLf;
    EXPECT_THAT(bench.TakeOutput(),
                HasSubstr(Sent(CrLf + rule + "`!" + std::string(26, ' ') + "MAZORIA: `@Cast of Crazies" +
                               CrLf + rule + HEADINGS + CrLf + rule + CrLf + CrLf) +
                          PausePrompt()));
}

TEST(ShowCastOfCrazies, LeavesOutNamesPastTheListsRoom) {
    DenTestBench bench;
    std::vector<std::string> names;
    // Makes 998 names without a record. They give no rows yet still use up the list's room,
    // because the limit counts lines read.
    for (int i = 1; i < CAST_LIMIT; ++i)
        names.push_back("Ghost" + std::to_string(i));
    names.push_back("Last");     // line 999: listed
    names.push_back("Crusher");  // line 1000: left out
    WriteCastBoard({{"Crusher", "900"}, {"Last", "10"}}, names);
    DenTestBench::Type("x");
    ShowCastOfCrazies();
    EXPECT_EQ(ShownOrder(bench.TakeOutput(), {"Crusher", "Last"}), std::vector<std::string>{"Last"});
}

}  // namespace
