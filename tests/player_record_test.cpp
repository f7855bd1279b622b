// PLAYERS.DAT through the real program: the caller is found by name, saved at start-up and again
// on the way out (here: a hang-up at the title pause), and the record rules hold on disk.
#include <signal.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

using Records = std::vector<std::string>;

// One rule about the saved record: `change` edits the default board before its files are written,
// and `check` compares the records read from disk before and after the visit.
struct RecordCase {
    const char* name;
    std::function<void(Board&)> change;
    std::function<void(const Records& after, const Records& before)> check;
};

// GoogleTest calls this to print the parameter, so a failure shows the case's name instead of the
// raw bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordRules : public ::testing::TestWithParam<RecordCase> {};

// First column of the 20 flags, counted from 1. The inside mark is flags character 13, so column
// 37 + 12 = 49, and the bar is character 20, column 56.
constexpr int FLAGS_AT = 37;

// Runs a visit to the title pause and hangs up there; the program must end with status 0.
void VisitToThePause(const BoardDir& dir, const RunOptions& options) {
    // Reaching the pause before the hang-up means that the search for the caller is over. The
    // cases that end the search early reach it too, so this helper also serves visits that save
    // nothing.
    Session run = StartGravden(dir, options);
    ASSERT_TRUE(WaitForPause(run));
    HangUp(run);
    ExitResult end = WaitForExit(run);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
}

TEST_P(RecordRules, HoldOnDiskAfterTheVisit) {
    Board board = DefaultBoard();
    GetParam().change(board);
    BoardDir dir = MakeBoard(board);
    Records before = ReadPlayerRecords(dir, board);
    // The ASSERTs in the helper return only from the helper; this wrapper stops the test as well,
    // so no records are checked after a visit that went wrong. `before` is read from disk and not
    // taken from the board, so both sides went through the same file format.
    ASSERT_NO_FATAL_FAILURE(VisitToThePause(dir, Options({"N1"})));
    GetParam().check(ReadPlayerRecords(dir, board), before);
}

// A record that ends the search: its first byte, then blanks.
PlayerSpec StopRecord(char firstByte) {
    // Built by count and character so that a zero byte stays in the string; a literal starting
    // with one would give an empty string. The cases put this record in front of the caller's,
    // which moves from index 0 to 1.
    PlayerSpec record;
    record.raw = std::string(1, firstByte) + "Nobody";
    return record;
}

// With the search ended ahead of the caller's record, nothing may be written, neither to that
// record nor to any other.
void ExpectUnchanged(const Records& after, const Records& before) {
    EXPECT_EQ(after, before);
}

// The caller's record (found at `index`) as saved on the way out: inside mark cleared, bar at 56,
// blank tail; every other record as it was.
void ExpectSavedAt(size_t index, const Records& after, const Records& before) {
    // The sizes must match before the loop, which indexes both lists with the same number.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        if (i != index) {
            EXPECT_EQ(after[i], before[i]) << "record " << i + 1;
        }
    }
    EXPECT_EQ(RecordField(after[index], FLAGS_AT + 12, 1), " ");
    EXPECT_EQ(RecordField(after[index], 56, 1), "|");
    EXPECT_EQ(RecordField(after[index], 239, 2), "  ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordRules,
    ::testing::Values(
        RecordCase{"NameMatchedWithoutCaseAndSavedAsTheNameListSpellsIt",
                   [](Board& b) { b.nameList[0] = "JOHN CALLER~CRUSHER"; },
                   [](const Records& after, const Records& before) {
                       ExpectSavedAt(0, after, before);
                       // The record held the default board's spelling; the save takes the name
                       // list's, padded with blanks to 15 columns.
                       EXPECT_EQ(RecordField(after[0], 1, 15), "CRUSHER        ");
                   }},
        RecordCase{"FirstByteZeroEndsTheSearch",
                   [](Board& b) { b.players.insert(b.players.begin(), StopRecord('\0')); }, ExpectUnchanged},
        RecordCase{"FirstByte129EndsTheSearch",
                   [](Board& b) { b.players.insert(b.players.begin(), StopRecord('\x81')); },
                   ExpectUnchanged},
        RecordCase{"FirstByte128DoesNot",
                   [](Board& b) { b.players.insert(b.players.begin(), StopRecord('\x80')); },
                   [](const Records& after, const Records& before) { ExpectSavedAt(1, after, before); }},
        RecordCase{"FightsBelowOneBecomeZero",
                   [](Board& b) {
                       // Two ways to be below one: a negative number and a blank field.
                       b.players[0].closetFights = "-3";
                       b.players[0].playerFights = " ";
                   },
                   [](const Records& after, const Records& before) {
                       ExpectSavedAt(0, after, before);
                       // The number is left-aligned in its field, so zero is "0 " in the two
                       // columns at 87 and "0" in the single column at 89.
                       EXPECT_EQ(RecordField(after[0], 87, 2), "0 ");
                       EXPECT_EQ(RecordField(after[0], 89, 1), "0");
                   }},
        RecordCase{"BarAndTailWhateverTheyHeld",
                   [](Board& b) {
                       // All 20 flags differ, so a shifted or lost one would show. Character 13,
                       // "m", is the inside mark and comes back blank; character 20, "X", gives
                       // way to the bar; the other 18 stay.
                       b.players[0].flags = "abcdefghijklmnopqrsX";
                       b.players[0].tail = "ZZ";
                   },
                   [](const Records& after, const Records& before) {
                       ExpectSavedAt(0, after, before);
                       EXPECT_EQ(RecordField(after[0], FLAGS_AT, 20), "abcdefghijkl nopqrs|");
                   }},
        RecordCase{"MazoriasFieldsCarriedUnchanged",
                   [](Board& b) {
                       b.players[0].hostField33 = "ab12";
                       b.players[0].hostField77 = "0123456789";
                       b.players[0].hostField90 = "Elf";
                       b.players[0].doorGuardName = "Gargoyle";
                       b.players[0].doorGuardValue = "400";
                       // 14 + 114 = 128 characters fill the module's data from column 111 to 238,
                       // right up to the tail, so a save that cuts or shifts it is noticed.
                       b.players[0].moduleData = " ABCDE    123 " + std::string(114, 'q');
                   },
                   [](const Records& after, const Records& before) {
                       ExpectSavedAt(0, after, before);
                       EXPECT_EQ(RecordField(after[0], 33, 4), "ab12");
                       EXPECT_EQ(RecordField(after[0], 77, 10), "0123456789");
                       EXPECT_EQ(RecordField(after[0], 90, 3), "Elf");
                       // The name takes 10 columns from 93 and the value 8 from 103, each padded
                       // with blanks.
                       EXPECT_EQ(RecordField(after[0], 93, 18), "Gargoyle  400     ");
                       EXPECT_EQ(RecordField(after[0], 111, 128), RecordField(before[0], 111, 128));
                   }},
        RecordCase{"SkillLevelZeroIsSavedAsOneAfterStartUp", [](Board& b) { b.players[0].skillLevel = "0"; },
                   [](const Records& after, const Records& before) {
                       ExpectSavedAt(0, after, before);
                       // The corrected level is what reaches the disk, left-aligned in two
                       // columns.
                       EXPECT_EQ(RecordField(after[0], 75, 2), "1 ");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads that give half of what they could (the shim's short reads) put the caller's record across
// reads; it is found, loaded and saved all the same, and nothing else is touched.
TEST(PlayerRecordReads, CutShortStillFindLoadAndSaveTheCaller) {
    Board board = DefaultBoard();
    PlayerSpec alice, bob;
    alice.name = "Alice";
    bob.name = "Bob";
    // Two records ahead of the caller's put it at index 2, so the search has to get through
    // several cut reads before it finds the name.
    board.players.insert(board.players.begin(), {alice, bob});
    BoardDir dir = MakeBoard(board);
    Records before = ReadPlayerRecords(dir, board);
    RunOptions options = Options({"N1"});
    UseFaults(options, "pread:1+:SHORT:PLAYERS.DAT");
    ASSERT_NO_FATAL_FAILURE(VisitToThePause(dir, options));
    const Records after = ReadPlayerRecords(dir, board);
    ExpectSavedAt(2, after, before);
    // Beyond the fields ExpectSavedAt looks at, columns 1 to 110 must equal the old ones. A record
    // loaded only in part would be saved with its later fields lost.
    EXPECT_EQ(RecordField(after[2], 1, 110), RecordField(before[2], 1, 110));  // loaded whole
}

struct DataDirectoryCase {
    const char* name;
    const char* value;  // record 6 of MAZORIA.1
};

void PrintTo(const DataDirectoryCase& c, std::ostream* out) {
    *out << c.name;
}

class DataDirectory : public ::testing::TestWithParam<DataDirectoryCase> {};

// The data directory is a plain prefix of the file names, used as it stands.
TEST_P(DataDirectory, IsAPlainPrefix) {
    // The value goes into the board before MakeBoard, so the files are laid out under the same
    // prefix that the module reads from its configuration. With "data/GD" the players file is
    // data/GDPLAYERS.DAT, not a file in a directory GD.
    Board board = DefaultBoard();
    board.dataDirectory = GetParam().value;
    BoardDir dir = MakeBoard(board);
    // Checks the test's own layout first, so a misplaced file is not mistaken for a fault of the
    // module.
    ASSERT_TRUE(FileExists(dir, DataFileName(board, "PLAYERS.DAT")));
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WaitForPause(run));
    // Here a signal takes the place of the hang-up; the module must still exit and leave the
    // inside mark blank in the file under this prefix.
    SendSignal(run, SIGHUP);
    EXPECT_TRUE(WaitForExit(run).exited);
    EXPECT_EQ(RecordField(ReadPlayerRecords(dir, board).at(0), FLAGS_AT + 12, 1), " ");
}

INSTANTIATE_TEST_SUITE_P(Values, DataDirectory,
                         ::testing::Values(DataDirectoryCase{"WithSeparator", "data/"},
                                           DataDirectoryCase{"WithoutSeparator", "data/GD"},
                                           DataDirectoryCase{"DosSeparators", "mazoria\\data\\"},
                                           DataDirectoryCase{"CurrentDirectory", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
