// The hallway's push-panels through the real program: each kind of push, a solution and the one
// counted push a day.
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// Each test starts with the hallway's door already open, walks a session there from the lobby and
// answers the push question with a line of digits. PushRows reads the reply off the caller's
// screen, and a second push on the same date shows whether the first one counted. The stored state
// is read only once the session has left or exited, because it must hold what the visit wrote. The
// table holds pushes that fail against the code 123; the last test solves it.
const std::string SAME_PANELS = " You can't push the same panels twice... pick 3 different ones.";
const std::string ALREADY_PUSHED =
    " Some of the panels are already pushed in... you need to wait until they reset.";
const std::string WRONG_ORDER = " However, the order you pressed them was wrong.";
const std::string WELL_DONE = " Well done!  A grind of machinery lets you know that the door is unlocked.";

Board HallwayBoard() {
    Board board = DefaultBoard();
    // The '*' is the mark a solved statue leaves at position 7, and with it "t" leads on to the
    // hallway. The push day '0' differs from the 9 that ends 2026-12-09, so a push is due.
    board.players[0].moduleData = State('0', "ACBDE", '*', ' ', '0', "123", ' ');
    return board;
}

::testing::AssertionResult IntoTheHallway(Session& run) {
    ::testing::AssertionResult step = EnterTheDen(run);
    if (step) step = EnterRoom(run, "e", "Chamber of the Grave Shade");
    if (step) step = EnterRoom(run, "t", "A Dark and Sinister Hallway");
    return step;
}

// The row of the last push question, or 0.
int QuestionRow(const Session& run) {
    int question = 0;
    for (int row = 1; row <= 24; ++row) {
        if (RowText(run.caller, row).starts_with(" Which 3 panels will you push?")) question = row;
    }
    return question;
}

// The rows the push left above the next prompt, from the question on.
std::vector<std::string> PushRows(const Session& run) {
    int question = QuestionRow(run);
    std::vector<std::string> rows;
    // Row 21 is the last one compared, so the number of rows also fixes where the question stood:
    // three rows mean row 19, four mean row 18. Without a question the result is empty.
    for (int row = question; question > 0 && row <= 21; ++row)
        rows.push_back(RowText(run.caller, row));
    return rows;
}

struct PushCase {
    const char* name;
    std::string answer;
    std::vector<std::string> rows;  // from the question down to the blank row above the prompt
    bool counted;
};

void PrintTo(const PushCase& c, std::ostream* out) {
    *out << c.name;
}

class PanelPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(PanelPush, AnswersAndCountsThePush) {
    const PushCase& c = GetParam();
    Board board = HallwayBoard();
    BoardDir dir = MakeBoard(board);
    Session run = StartDenOn(dir, "2026-12-09");
    ASSERT_TRUE(IntoTheHallway(run));
    ASSERT_TRUE(CommandWithLine(run, "p", c.answer + "\r"));
    EXPECT_EQ(PushRows(run), c.rows);
    // The same day's next push: refused when this one counted.
    ASSERT_TRUE(c.counted ? Command(run, "p") : CommandWithLine(run, "p", "\r"));
    EXPECT_EQ(ScreenHolds(run.caller, ALREADY_PUSHED), c.counted);
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    std::string state = StoredState(dir, board);
    // At counts from 1 and substr from 0: position 10 is the day of the push, and substr(10, 3) is
    // positions 11-13, the code. An uncounted push leaves the '0' from HallwayBoard.
    EXPECT_EQ(At(state, 10), c.counted ? '9' : '0');
    EXPECT_EQ(state.substr(10, 3), "123");
    EXPECT_EQ(At(state, 14), ' ');
}

const std::string QUESTION = " Which 3 panels will you push? ";

// All answers meet the code 123. "321" has three correct panels although none but the 2 is in
// place, so the count ignores order; "451" checks the singular "panel". Only the empty answer
// leaves the day's push unused.
INSTANTIATE_TEST_SUITE_P(
    Answers, PanelPush,
    ::testing::Values(
        PushCase{"Empty", "", {" Which 3 panels will you push?", "", SAME_PANELS}, false},
        PushCase{"TwoPanels", "12", {QUESTION + "12", "", " You pressed 2 panels correctly."}, true},
        PushCase{"WrongOrder",
                 "321",
                 {QUESTION + "321", "", " You pressed 3 panels correctly.", WRONG_ORDER},
                 true},
        PushCase{"NoneRight", "456", {QUESTION + "456", "", " You pressed 0 panels correctly."}, true},
        PushCase{"OneRight", "451", {QUESTION + "451", "", " You pressed 1 panel correctly."}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Panels, ASolutionOpensTheDoorAheadAndTheSecondPushIsRefused) {
    Board board = HallwayBoard();
    BoardDir dir = MakeBoard(board);
    Session run = StartDenOn(dir, "2026-12-09");
    ASSERT_TRUE(IntoTheHallway(run));
    ASSERT_TRUE(CommandWithLine(run, "p", "123\r"));
    EXPECT_EQ(PushRows(run), (std::vector<std::string>{QUESTION + "123", "",
                                                       " You pressed 3 panels correctly.", WELL_DONE}));
    // QUESTION is 31 characters long, so the first digit stands in column 32.
    CellInfo typed = CellAt(run.caller, QuestionRow(run), 32);  // the digits in light cyan on red
    EXPECT_EQ(typed.fg, 11);
    EXPECT_EQ(typed.bg, 4);
    ASSERT_TRUE(Command(run, "p"));
    EXPECT_TRUE(ScreenHolds(run.caller, ALREADY_PUSHED));
    ASSERT_TRUE(Command(run, "o"));
    EXPECT_TRUE(ScreenHolds(run.caller, "Location: The Lair"));
    HangUp(run);
    ASSERT_TRUE(WaitForExit(run).exited);
    std::string state = StoredState(dir, board);
    EXPECT_EQ(At(state, 10), '9');
    EXPECT_EQ(At(state, 14), '(');  // no command ran in the Lair
    std::string code = state.substr(10, 3);
    EXPECT_EQ(code.find_first_not_of("123456"), std::string::npos) << code;
    // Three comparisons cover every pair of digits. The code need not differ from the solved 123.
    EXPECT_TRUE(code[0] != code[1] && code[1] != code[2] && code[2] != code[0]) << code;
}

}  // namespace
