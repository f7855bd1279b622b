// The lobby's scream and its bonus through the real program: as many screams as closet fights (two
// or more) and then "E" give half again the level's experience, once a day by the day's last digit.
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const std::string PSYCHED = " ----- That screaming psyched you up and prepared you! -----";
const std::string BONUS_375 = "        You get 375 experience points.";  // level 3: 250 x 1.5

Board ScreamBoard(const std::string& closetFights) {
    Board board = DefaultBoard();
    board.players[0].closetFights = closetFights;
    board.players[0].moduleData = State('0', "ACBDE", ' ', ' ', '0', "123", ' ');
    return board;
}

// Screams `screams` times, then enters the chamber; true when the bonus was given on the way.
::testing::AssertionResult ScreamAndEnter(Session& run, int screams, bool bonus) {
    for (int i = 0; i < screams; ++i) {
        ::testing::AssertionResult step = Command(run, "s");
        if (!step) return step;
    }
    size_t from = CallerBytes(run).size();
    if (bonus) {
        TypeKeys(run, CALLER, "e");
        if (!WaitForText(run, CALLER, BONUS_375)) return WaitForText(run, CALLER, BONUS_375, 0);
        ::testing::AssertionResult pause = WaitForPause(run);
        if (!pause) return pause;
        if (!ScreenHolds(run.caller, PSYCHED))
            return ::testing::AssertionFailure() << DescribeScreen(run.caller);
        ::testing::AssertionResult step = Command(run, "x");
        if (!step) return step;
    } else {
        ::testing::AssertionResult step = Command(run, "e");
        if (!step) return step;
        if (CallerBytes(run).find(PSYCHED, from) != std::string::npos) {
            return ::testing::AssertionFailure() << "an unexpected bonus";
        }
    }
    if (!ScreenHolds(run.caller, "Location: Chamber of the Grave Shade")) {
        return ::testing::AssertionFailure() << DescribeScreen(run.caller);
    }
    return ::testing::AssertionSuccess();
}

std::string Experience(const BoardDir& dir, const Board& board) {
    return RecordField(ReadPlayerRecords(dir, board).at(0), 67, 8);
}

TEST(ScreamBonus, ThreeClosetFightsGiveItOnceForThreeScreams) {
    Board board = ScreamBoard("3");
    BoardDir dir = MakeBoard(board);
    Session run = StartDenOn(dir, "2026-12-09");
    ASSERT_TRUE(EnterTheDen(run));
    EXPECT_TRUE(Command(run, "s"));
    EXPECT_TRUE(ScreenHolds(run.caller, " AAAArrrggggghhhh!!!!!"));
    ASSERT_TRUE(ScreamAndEnter(run, 2, true));
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(ScreamAndEnter(run, 1, false));  // a fourth scream, the same day
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    EXPECT_EQ(Experience(dir, board), "1575    ");
    EXPECT_EQ(At(StoredState(dir, board), 9), '9');
}

TEST(ScreamBonus, OneClosetFightNeverGivesIt) {
    Board board = ScreamBoard("1");
    BoardDir dir = MakeBoard(board);
    Session run = StartDenOn(dir, "2026-12-09");
    ASSERT_TRUE(EnterTheDen(run));
    ASSERT_TRUE(ScreamAndEnter(run, 1, false));
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(ScreamAndEnter(run, 1, false));
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    EXPECT_EQ(Experience(dir, board), "1200    ");
    EXPECT_EQ(At(StoredState(dir, board), 9), ' ');
}

// Each visit starts counting screams afresh; the day's last digit decides whether the bonus is due.
TEST(ScreamBonus, ComesAgainWhenTheDaysLastDigitChanges) {
    struct Visit {
        const char* date;
        bool bonus;
        const char* experience;
    };
    const Visit visits[] = {
        {"2026-12-09", true, "1575    "},
        {"2026-12-19", false, "1575    "},
        {"2026-12-20", true, "1950    "},
    };
    Board board = ScreamBoard("3");
    BoardDir dir = MakeBoard(board);
    for (const Visit& v : visits) {
        Session run = StartDenOn(dir, v.date);
        ASSERT_TRUE(EnterTheDen(run));
        ASSERT_TRUE(ScreamAndEnter(run, 3, v.bonus)) << v.date;
        ASSERT_TRUE(Command(run, "r"));
        ASSERT_TRUE(LeaveFromTheLobby(run));
        EXPECT_EQ(Experience(dir, board), v.experience) << v.date;
        EXPECT_EQ(At(StoredState(dir, board), 9), v.date[9]) << v.date;
    }
}

}  // namespace
