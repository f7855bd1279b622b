/*
 * Checks how an item code becomes a table index and how the status screen looks on the console
 * model. Each screen test builds a StatusBench, which writes a message file and fills the item and
 * level tables, then changes the caller's record, calls Show and reads the rows back. The bench
 * has to come first, since its constructor sets record fields too, and the cases in a loop each
 * build a new one because the record and tables are global.
 */
#include "module/adventure/player_status.h"

#include <gtest/gtest.h>

#include <string>

#include "module/adventure/den_test_bench.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/message_file.h"
#include "platform/files.h"

namespace {

TEST(ItemIndex, TakesTheFirstLetterUpperCasedAndAnythingOutsideAToLAsOne) {
    struct Case {
        std::string code;
        int index;
        std::string stored;
    };
    // "@" and "M" are the neighbours of A and L, so they test both ends of the range. "Ka" shows
    // that the rest of the code is dropped, and the byte e9 that a character above 127 is stored
    // unchanged.
    const Case cases[] = {{"A", 1, "A"}, {"C", 3, "C"},   {"c", 3, "C"},      {"L", 12, "L"}, {"l", 12, "L"},
                          {"M", 1, "M"}, {"0", 1, "0"},   {"5", 1, "5"},      {" ", 1, " "},  {"", 1, ""},
                          {"@", 1, "@"}, {"Ka", 11, "K"}, {"\xe9", 1, "\xe9"}};
    for (const Case& c : cases) {
        // A copy, because ItemIndex rewrites its argument; the result is compared with stored
        // below.
        std::string code = c.code;
        EXPECT_EQ(ItemIndex(code), c.index) << "'" << c.code << "'";
        EXPECT_EQ(code, c.stored) << "'" << c.code << "'";
    }
}

// The status screen on the console model; messages 130, 131 and 147 and item tables of its own.
struct StatusBench : DenTestBench {
    StatusBench() {
        std::string messages;
        // Every record is 78 characters and a line end, 80 bytes in all, so the blank records
        // before it put message 130 at byte 129 * 80 = 10320.
        for (int n = 1; n <= 147; ++n) {
            std::string text = n == 130 ? "RULE" : n == 131 ? "HEADING" : n == 147 ? "MARKED" : "";
            messages += FixWidth(text, 78) + "\r\n";
        }
        WriteWholeFile(visit.DataPath + "Modulex.dat", messages);
        // The file has to be written before it is opened, and the destructor closes it again
        // before the base bench is taken down.
        OpenMessageFile(visit.DataPath);
        // Thirteen entries: 0 for "no item" and 1 to 12 for the letters A to L. The number in each
        // text shows which entry was picked.
        for (int i = 0; i < 13; ++i) {
            hostdata.tables.weaponNames[i] = "weapon" + std::to_string(i);
            hostdata.tables.weaponNotes[i] = "wnote" + std::to_string(i);
            hostdata.tables.defenseNames[i] = "defense" + std::to_string(i);
            hostdata.tables.defenseNotes[i] = "dnote" + std::to_string(i);
        }
        // Ten hit points a level, so level 3 must show "of 30".
        for (int level = 1; level <= 12; ++level)
            hostdata.tables.levelMaxHits[level] = 10 * level;
        PlayerRecord& caller = hostdata.callerRecord;
        caller.bucksStashed = "1000";
        caller.defenseCode = "B";
        caller.playerFights = "3";
        caller.doorGuardName = "Brutus";
        // The guard has a name but no value, so the plain screen must say "None".
        caller.doorGuardValue = "0";
    }
    ~StatusBench() { CloseMessageFile(); }

    // Trailing blanks are cut, so the expected rows can be written without padding.
    static std::string Row(int row) { return TrimRight(Utf8FromCp437(ConsoleRowText(row))); }

    static void Show() {
        // The key has to be waiting before the screen is drawn, because ShowPlayerStatus ends in
        // PressAnyKey.
        Type("x");
        ShowPlayerStatus();
    }
};

TEST(ShowPlayerStatus, ShowsTheFiguresInTwoColumns) {
    StatusBench bench;
    StatusBench::Show();
    // Row 1 is empty because the screen starts with a line end. The right pieces start in column
    // 37, after the 36 visible characters of the left ones.
    const char* rows[] = {
        "",
        "RULE",
        "HEADING",
        "RULE",
        "",
        "          Your Name: Crusher                   Your Sex: Male",
        "Crazy Bucks on Hand: 500            Crazy Bucks stashed: 1000",
        "    Your Hit Points: 45 of 30         Experience Points: 1200",
        "        Skill Level: 3                    Closet Fights: 10",
        "      Player Fights: 3                  Your Door Guard: None",
        "        Your Weapon: weapon3: wnote3",
        "       Your Defense: defense2: dnote2",
        "",
        "",
    };
    for (int row = 1; row <= 14; ++row)
        EXPECT_EQ(StatusBench::Row(row), rows[row - 1]) << "row " << row;
    // Skips the 20 columns before the prompt; the "x" at the end is the echo of the key that Show
    // typed.
    EXPECT_EQ(StatusBench::Row(15).substr(20), "«««PresS AnY KeY To ContinuE»»»x");
    // The of and the maximum are apart by the number's own blank.
    EXPECT_NE(bench.TakeOutput().find(Sent("`5    Your Hit Points: `#45`5 of`# 30")), std::string::npos);
}

TEST(ShowPlayerStatus, PicksTheItemEntriesAndUpperCasesTheCodes) {
    struct Case {
        std::string weapon;
        std::string defense;
        const char* weaponLine;
        const char* defenseLine;
        std::string weaponAfter;
    };
    // "0" alone gives entry 0. A blank, a digit and a letter past L all give entry 1, yet the
    // stored code keeps its character and is not changed to "A".
    const Case cases[] = {
        {"0", "0", "        Your Weapon: weapon0: wnote0", "       Your Defense: defense0: dnote0", "0"},
        {"c", "l", "        Your Weapon: weapon3: wnote3", "       Your Defense: defense12: dnote12", "C"},
        {" ", "5", "        Your Weapon: weapon1: wnote1", "       Your Defense: defense1: dnote1", " "},
        {"M", "A", "        Your Weapon: weapon1: wnote1", "       Your Defense: defense1: dnote1", "M"},
    };
    for (const Case& c : cases) {
        StatusBench bench;
        hostdata.callerRecord.weaponCode = c.weapon;
        hostdata.callerRecord.defenseCode = c.defense;
        StatusBench::Show();
        EXPECT_EQ(StatusBench::Row(11), c.weaponLine) << c.weapon;
        EXPECT_EQ(StatusBench::Row(12), c.defenseLine) << c.defense;
        EXPECT_EQ(hostdata.callerRecord.weaponCode, c.weaponAfter);
        // The codes here have one character each, so upper-casing is the only change to expect.
        EXPECT_EQ(hostdata.callerRecord.defenseCode, UpperCase(c.defense));
    }
}

TEST(ShowPlayerStatus, ShowsSexGuardLevelAndTheMark) {
    struct Case {
        std::string sex;
        std::string guardValue;
        std::string skillLevel;
        std::string flags;
        const char* sexShown;
        const char* guardShown;
        const char* levelLine;
        const char* line13;
    };
    // The mark is the fourth flag: three blanks are too short to hold one, and "+++-" shows that
    // any character other than a blank will do. A sex other than "M" is shown as Female, and a
    // guard value of 0.5 is above zero, so the guard is named.
    const Case cases[] = {
        {"M", "5", "3", "   *", "Male", "Brutus", "Skill Level: 3", "MARKED"},
        {"F", "-2", "12", "", "Female", "None", "Skill Level: 12", ""},
        {"", "0.5", "1", "   ", "Female", "Brutus", "Skill Level: 1", ""},
        {"X", "", "15", "+++-", "Female", "None", "Skill Level: 15", "MARKED"},
    };
    for (const Case& c : cases) {
        StatusBench bench;
        PlayerRecord& caller = hostdata.callerRecord;
        caller.sex = c.sex;
        caller.doorGuardValue = c.guardValue;
        caller.skillLevel = c.skillLevel;
        caller.flags = c.flags;
        StatusBench::Show();
        EXPECT_TRUE(StatusBench::Row(6).ends_with(std::string("Your Sex: ") + c.sexShown)) << c.sex;
        EXPECT_TRUE(StatusBench::Row(10).ends_with(std::string("Your Door Guard: ") + c.guardShown))
            << c.guardValue;
        EXPECT_NE(StatusBench::Row(9).find(c.levelLine), std::string::npos) << c.skillLevel;
        // Without the mark, row 13 is one of the empty rows before the pause.
        EXPECT_EQ(StatusBench::Row(13), c.line13) << c.flags;
    }
}

// The level itself is shown as 15, but the maximum is that of level 12, 10 * 12 = 120. The
// 26-letter name is cut after 15 letters, so the right column does not move.
TEST(ShowPlayerStatus, LevelsAboveTheTableUseTheLastEntryAndLongTextsKeepTheColumns) {
    StatusBench bench;
    PlayerRecord& caller = hostdata.callerRecord;
    caller.name = "Abcdefghijklmnopqrstuvwxyz";
    caller.skillLevel = "15";
    StatusBench::Show();
    EXPECT_EQ(StatusBench::Row(6), "          Your Name: Abcdefghijklmno           Your Sex: Male");
    EXPECT_EQ(StatusBench::Row(8), "    Your Hit Points: 45 of 120        Experience Points: 1200");
}

}  // namespace
