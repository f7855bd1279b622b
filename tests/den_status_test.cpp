// The status screen through the real program: the figures in their two columns, the weapon and
// defense entries the codes pick, the record's mark, and the codes stored upper-cased afterwards.
#include <string>
#include <vector>

#include "support/board.h"
#include "support/golden.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// A left-column piece as the screen shows it: 36 visible characters.
std::string Left(const std::string& text) {
    // Text may have at most 36 characters: the subtraction is unsigned, so a longer piece would
    // ask for a huge run of spaces and throw. "          Your Name: Crusher" has 28 and gets 8
    // spaces, so the right column starts at character 37.
    return text + std::string(36 - text.size(), ' ');
}

// The fields down to flag4 go into the caller's record before the visit; the rest are what the
// screen and the stored record must show afterwards.
struct StatusCase {
    const char* name;
    std::string sex;
    std::string weaponCode;
    std::string defenseCode;
    std::string doorGuardValue;
    char flag4;
    std::string sexShown;
    std::string guardShown;
    std::string weaponLine;
    std::string defenseLine;
    std::string markLine;
    std::string weaponStored;
    std::string defenseStored;
};

TEST(DenStatus, ShowsTheFiguresAndStoresTheCodesUpperCased) {
    const StatusCase cases[] = {
        {"lower-case codes", "F", "c", "l", "5", '*', "Female", "Brutus",
         "        Your Weapon: Club: (thump)", "       Your Defense: Void Armor: (not really there)",
         "You have been touched by the plague, healer needed!", "C", "L"},
        {"no weapon, a letter past L", "M", "0", "z", "0", ' ', "Male", "None",
         "        Your Weapon: Bare Hands: (ouch)", "       Your Defense: Rags: (smelly)", "", "0", "Z"},
    };
    for (const StatusCase& c : cases) {
        Board board = DefaultBoard();
        PlayerSpec& player = board.players[0];
        player.sex = c.sex;
        player.weaponCode = c.weaponCode;
        player.defenseCode = c.defenseCode;
        // Both cases set the name, so the "None" of the second comes from the value "0" alone.
        player.doorGuardName = "Brutus";
        player.doorGuardValue = c.doorGuardValue;
        player.flags[3] = c.flag4;
        BoardDir dir = MakeBoard(board);
        Session run = StartDenOn(dir, "2026-12-09");
        ASSERT_TRUE(EnterTheDen(run)) << c.name;
        // Command would wait for a command prompt, but this screen stops at a pause first; the
        // prompt returns once "x" has answered it below.
        TypeKeys(run, CALLER, "v");
        ASSERT_TRUE(WaitForText(run, CALLER, "Your Name: Crusher")) << c.name;
        ASSERT_TRUE(WaitForPause(run)) << c.name;
        const std::vector<std::string> rows = {
            "",
            "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-",
            "                          Your Mazoria Statistics",
            "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-",
            "",
            Left("          Your Name: Crusher") + "           Your Sex: " + c.sexShown,
            Left("Crazy Bucks on Hand: 500") + "Crazy Bucks stashed: 1000",
            Left("    Your Hit Points: 45 of 50") + "  Experience Points: 1200",
            Left("        Skill Level: 3") + "      Closet Fights: 10",
            Left("      Player Fights: 3") + "    Your Door Guard: " + c.guardShown,
            c.weaponLine,
            c.defenseLine,
        };
        std::vector<GoldenRow> golden;
        for (size_t i = 0; i < rows.size(); ++i)
            golden.push_back({1 + static_cast<int>(i), rows[i]});
        // The twelve rows above fill screen rows 1 to 12. With a mark line on row 13 the two blank
        // rows are 14 and 15 and the pause is on 16; without one the blanks are 13 and 14 and the
        // pause is on 15.
        const int pauseRow = c.markLine.empty() ? 15 : 16;
        if (!c.markLine.empty()) golden.push_back({13, c.markLine});
        golden.push_back({pauseRow - 2, ""});
        golden.push_back({pauseRow - 1, ""});
        golden.push_back({pauseRow, PAUSE_TEXT, 21});
        EXPECT_TRUE(ScreenMatches(run.caller, golden)) << c.name;
        ASSERT_TRUE(Command(run, "x")) << c.name;
        EXPECT_TRUE(ScreenHolds(run.caller, "Location: Lobby of the Lair")) << c.name;
        ASSERT_TRUE(LeaveFromTheLobby(run)) << c.name;
        // Read after the program has ended, which LeaveFromTheLobby waits for. The "z" that is
        // shown as Rags is still stored as "Z", while "0" has no upper case and stays.
        std::string record = ReadPlayerRecords(dir, board).at(0);
        EXPECT_EQ(RecordField(record, 57, 1), c.weaponStored) << c.name;
        EXPECT_EQ(RecordField(record, 58, 1), c.defenseStored) << c.name;
    }
}

}  // namespace
