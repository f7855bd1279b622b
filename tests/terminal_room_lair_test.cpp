// The Lair through the real program: the caller walks in through the two open doors, makes one
// choice, and the record, the news and the ShadeLog show what came of it.
#include <ostream>
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// moduleData with a valid jewel code, the statue door open ("*" at 7), a valid panel code and the
// hallway door open ("(" at 14).
const std::string DOORS_OPEN = " ABCDE*   123(";
constexpr int STATUE_OPEN_AT = 110 + 7;  // record positions
constexpr int PANEL_DOOR_OPEN_AT = 110 + 14;
const std::string SEPARATOR = std::string(29, ' ') + "`8" + std::string(15, '\xC4') + "\r\n";

Board LairBoard(const std::string& sex) {
    Board board = DefaultBoard();
    board.players[0].sex = sex;
    board.players[0].moduleData = DOORS_OPEN;
    board.stuff.levelBucks[2] = 400;  // skill level 3
    board.stuff.levelExperience[2] = 250;
    board.shadeLog = true;
    return board;
}

std::string CallerRecord(const BoardDir& dir, const Board& board) {
    return ReadPlayerRecords(dir, board).at(0);
}

void ExpectDoorsClosed(const std::string& record) {
    EXPECT_EQ(RecordField(record, STATUE_OPEN_AT, 1), " ");
    EXPECT_EQ(RecordField(record, PANEL_DOOR_OPEN_AT, 1), " ");
}

enum Outcome { NO_MATCH, KILL, DEATH };

struct LairCase {
    const char* name;
    std::string sex;
    std::string key;
    Outcome outcome;
};

void PrintTo(const LairCase& c, std::ostream* out) {
    *out << c.name;
}

class LairChoice : public ::testing::TestWithParam<LairCase> {};

TEST_P(LairChoice, ClosesBothDoorsWhateverTheKey) {
    const LairCase& c = GetParam();
    Board board = LairBoard(c.sex);
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheLair(run));
    TypeKeys(run, CALLER, c.key);
    if (c.outcome == NO_MATCH) {
        ASSERT_TRUE(WaitForText(run, CALLER, "You can't do that here.  Try again."));
        ASSERT_TRUE(WaitForText(run, CALLER, "Location: The Lair", 0)) << "the caller stays in the Lair";
        HangUp(run);
    } else if (c.outcome == KILL) {
        ASSERT_TRUE(WaitForText(run, CALLER, "Do you wish to add Wisdom to the ShadeLog? (Y/N):"));
        ASSERT_TRUE(EnterRoom(run, "N", "Chamber of the Grave Shade"));
        ASSERT_TRUE(EnterRoom(run, "R", "Lobby of the Lair"));
        TypeKeys(run, CALLER, "*");
    } else {
        ASSERT_TRUE(WaitForText(run, CALLER, "struck by her poisonous venom."));
        ASSERT_TRUE(WaitForPause(run));
        TypeKeys(run, CALLER, "x");
    }
    ExitResult end = WaitForExit(run);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    std::string record = CallerRecord(dir, board);
    ExpectDoorsClosed(record);
    EXPECT_EQ(RecordField(record, 38, 1), c.outcome == DEATH ? "^" : " ");
    EXPECT_EQ(RecordField(record, 16, 8), c.outcome == KILL ? "3700    " : "500     ");
    EXPECT_EQ(RecordField(record, 67, 8), c.outcome == KILL ? "3200    " : "1200    ");
}

INSTANTIATE_TEST_SUITE_P(
    Callers, LairChoice,
    ::testing::Values(LairCase{"MaleTalks", "M", "T", NO_MATCH}, LairCase{"MaleKisses", "M", "G", DEATH},
                      LairCase{"MaleKills", "M", "K", KILL}, LairCase{"MaleEnter", "M", "\r", NO_MATCH},
                      LairCase{"FemaleTalks", "F", "t", DEATH}, LairCase{"FemaleKisses", "F", "G", NO_MATCH},
                      LairCase{"FemaleKills", "F", "k", KILL}, LairCase{"FemaleEnter", "F", "\r", NO_MATCH},
                      LairCase{"OtherTalks", "X", "T", NO_MATCH}, LairCase{"OtherKisses", "X", "G", NO_MATCH},
                      LairCase{"OtherKills", "X", "K", KILL}, LairCase{"OtherEnter", "X", "\r", NO_MATCH}),
    [](const auto& info) { return std::string(info.param.name); });

// A hostile Stuff.Dat: eight times its level amounts is more than any whole number holds. The
// reward still takes each field to its end, upwards for the bucks and downwards for the
// experience, instead of wrapping round (which once cost the caller 8 bucks).
TEST(LairReward, HostileLevelAmountsStayWithinTheRecord) {
    Board board = LairBoard("M");
    board.stuff.levelBucks[2] = 9223372036854775807LL;
    board.stuff.levelExperience[2] = -9223372036854775807LL;
    board.players[0].experience = "99999999";
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheLair(run));
    TypeKeys(run, CALLER, "K");
    ASSERT_TRUE(WaitForText(run, CALLER, "Do you wish to add Wisdom to the ShadeLog? (Y/N):"));
    ASSERT_TRUE(EnterRoom(run, "N", "Chamber of the Grave Shade"));
    HangUp(run);
    ASSERT_TRUE(WaitForExit(run).exited);
    std::string record = CallerRecord(dir, board);
    EXPECT_EQ(RecordField(record, 16, 8), "99999999");
    EXPECT_EQ(RecordField(record, 67, 8), "-9999999");
}

// Coming in and asking for the room again is no choice in front of Grave Shade: a caller who hangs
// up then finds both doors still open on the next visit.
TEST(LairDoors, StayOpenWhenTheCallerLeavesWithoutAChoice) {
    Board board = LairBoard("M");
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheLair(run));
    ASSERT_TRUE(EnterRoom(run, "?", "The Lair"));
    HangUp(run);
    ASSERT_TRUE(WaitForExit(run).exited);
    std::string record = CallerRecord(dir, board);
    EXPECT_EQ(RecordField(record, STATUE_OPEN_AT, 1), "*");
    EXPECT_EQ(RecordField(record, PANEL_DOOR_OPEN_AT, 1), "(");
    EXPECT_EQ(RecordField(record, 16, 8), "500     ") << "no reward";
}

// The death is told on the screen and in the news, and the record goes back to the host killed;
// the program ends at once, without the main loop's slain message and without a time file.
TEST(LairDeath, TheNewsLineAndTheRecord) {
    Board board = LairBoard("F");
    board.timeLeft = "30\r\n0\r\n";  // a form the module never writes, so a rewrite shows
    BoardDir dir = MakeBoard(board);
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheLair(run));
    TypeKeys(run, CALLER, "T");
    ASSERT_TRUE(WaitForPause(run));
    for (const char* line : {" You try to start some girl-talk with Grave Shade, hoping she is reasonable.",
                             " Grave Shade turns around and you scream in terror!  You decide you should",
                             " have killed her when you had the chance!  But it is too late.  You are",
                             " struck by her poisonous venom.  It acts quickly, and you fall to the floor."})
        EXPECT_TRUE(WaitForText(run, CALLER, line, 0));
    TypeKeys(run, CALLER, "x");
    ExitResult end = WaitForExit(run);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(ReadFile(dir, board.newsFile),
              "`$Crusher `@was `%killed `@by the heartless `%G`7r`8ave `%S`7h`8ade.\r\n" + SEPARATOR);
    std::string record = CallerRecord(dir, board);
    EXPECT_EQ(RecordField(record, 37, 2), " ^");
    EXPECT_EQ(RecordField(record, 59, 8), "0       ");
    EXPECT_EQ(RecordField(record, 49, 1), " ") << "no longer inside the module";
    EXPECT_EQ(ReadFile(dir, "TimeLeft.1"), board.timeLeft);
    EXPECT_EQ(CallerBytes(run).find("You have been slain"), std::string::npos);
}

struct WisdomCase {
    const char* name;
    std::string nameListLine;  // the caller's line of NAMELIST.DAT
    std::string recordName;
    std::string answer;  // the line typed after the question, before Enter
    std::string entry;   // the line added to the ShadeLog, "" for none
};

void PrintTo(const WisdomCase& c, std::ostream* out) {
    *out << c.name;
}

class Wisdom : public ::testing::TestWithParam<WisdomCase> {};

TEST_P(Wisdom, GoesIntoTheShadeLogFromTwoCharacters) {
    const WisdomCase& c = GetParam();
    Board board = LairBoard("M");
    board.nameList[0] = c.nameListLine;
    board.players[0].name = c.recordName;
    BoardDir dir = MakeBoard(board);
    const std::string logName = board.dataDirectory + "SHADELOG.DAT";
    const std::string before = ReadFile(dir, logName);
    Session run = StartVisit(dir, DRIVER_MODE);
    ASSERT_TRUE(WalkToTheLair(run));
    TypeKeys(run, CALLER, "K");
    ASSERT_TRUE(WaitForText(run, CALLER, "Do you wish to add Wisdom to the ShadeLog? (Y/N):"));
    TypeKeys(run, CALLER, "Y");
    // The cursor mark shows once the line is being read (type-ahead before it is dropped). The line
    // arrives as one piece; Enter follows on its own, as a caller presses it.
    ASSERT_TRUE(WaitForText(run, CALLER, "What Will you say? \u2590"));
    TypeKeys(run, CALLER, c.answer);
    ASSERT_TRUE(WaitForText(run, CALLER, "What Will you say? " + c.answer));
    TypeKeys(run, CALLER, "\r");
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: Chamber of the Grave Shade"));
    HangUp(run);
    ASSERT_TRUE(WaitForExit(run).exited);
    EXPECT_EQ(ReadFile(dir, logName), before + c.entry);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Wisdom,
    ::testing::Values(WisdomCase{"OneCharacter", "John Caller~Crusher", "Crusher", "a", ""},
                      WisdomCase{"OneCharacterAndBlanks", "John Caller~Crusher", "Crusher", "a   ", ""},
                      WisdomCase{"TwoCharacters", "John Caller~Crusher", "Crusher", "ab",
                                 "`0 Crusher         - `2ab\r\n"},
                      WisdomCase{"LongNameCutToFifteen", "John Caller~Abcdefghijklmnopqrst",
                                 "Abcdefghijklmno", "Beware!  ", "`0 Abcdefghijklmno - `2Beware!\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
