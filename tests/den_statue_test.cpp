// The statue's jewel puzzle through the real program: each kind of answer, the marks, a solution
// and the once-a-day rule by the day's last digit.
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// Each test stores a jewel code and the day of the last try in the player's record, walks a
// session from the lobby to the chamber and answers the statue with a line of letters. The reply
// is read from fixed rows while the pause still holds the screen, or from the caller's bytes once
// it has gone. A second look in the same visit, or in a later one, shows whether the try counted.
// The stored state is checked after the visit has left through the lobby.
const std::string CHAMBER = "Location: Chamber of the Grave Shade";
const std::string VIBRANCE = " A vibrance in the statue makes you think twice before trying another code.";
const std::string QUESTION = "  What sequence will you try? ";
// The question, the typed answer and the reply with its marks share this row, so MarkColours and
// the row comparison both depend on it.
const int ANSWER_ROW = 20;

Board StatueBoard(char jewelTryDay, const std::string& code) {
    Board board = DefaultBoard();
    board.players[0].moduleData = State(jewelTryDay, code, ' ', ' ', '0', "123", ' ');
    return board;
}

::testing::AssertionResult IntoTheChamber(Session& run) {
    ::testing::AssertionResult step = EnterTheDen(run);
    if (step) step = EnterRoom(run, "e", "Chamber of the Grave Shade");
    return step;
}

// One try at the statue: the answer, Enter, and a key for the pause; back at the chamber's prompt.
::testing::AssertionResult TryStatue(Session& run, const std::string& answer) {
    return CommandWithLine(run, "l", answer + "\rx");
}

// The colours of the five marks on the answer's row: 'R' bright white, 'W' dark grey.
std::string MarkColours(const Session& run) {
    std::string marks;
    // The offset found is in bytes, but it serves as a column because only ASCII stands before the
    // label; the multi-byte blocks come after it. With "ABCDE" typed the label is at offset 42, so
    // the marks start at columns 59, 63, 67, 71 and 75.
    size_t label = RowText(run.caller, ANSWER_ROW).find("The slots show:");
    if (label == std::string::npos) return "no marks";
    int first = static_cast<int>(label) + 1 + 16;  // the label's column, its length and a blank
    for (int slot = 0; slot < 5; ++slot) {
        int column = first + 4 * slot;
        CellInfo cell = CellAt(run.caller, ANSWER_ROW, column);
        // Only the first of a mark's three blocks is read. '?' means that no block stands there
        // and '!' a block in some other colour, so a failed comparison tells the two apart.
        marks += cell.text != "▄" ? '?' : cell.fg == 15 ? 'R' : cell.fg == 8 ? 'W' : '!';
    }
    return marks;
}

struct TryCase {
    const char* name;
    std::string code;
    std::string answer;
    std::string answerRow;  // row 20 after the try
    std::string marks;      // "" when no marks are shown
    bool counted;
};

void PrintTo(const TryCase& c, std::ostream* out) {
    *out << c.name;
}

class StatueTry : public ::testing::TestWithParam<TryCase> {};

TEST_P(StatueTry, AnswersAndCountsTheTry) {
    const TryCase& c = GetParam();
    Board board = StatueBoard('0', c.code);
    BoardDir dir = MakeBoard(board);
    Session run = StartDenOn(dir, "2026-12-09");
    ASSERT_TRUE(IntoTheChamber(run));
    TypeKeys(run, CALLER, "l");
    // The line is typed without the "x" that TryStatue adds, because that key would end the pause
    // before the rows and colours are read.
    ASSERT_TRUE(TypeLine(run, c.answer + "\r"));
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_EQ(RowText(run.caller, 17).substr(0, 36), "  for the order (ACEDB, for example)");
    EXPECT_EQ(RowText(run.caller, ANSWER_ROW), c.answerRow);
    if (!c.marks.empty()) {
        EXPECT_EQ(MarkColours(run), c.marks);
    }
    ASSERT_TRUE(Command(run, "x"));
    ASSERT_TRUE(WaitForText(run, CALLER, CHAMBER, 0));
    // The same day's next look: the vibrance when the try counted, the statue again when it did not.
    if (c.counted) {
        ASSERT_TRUE(Command(run, "l"));
        EXPECT_TRUE(ScreenHolds(run.caller, VIBRANCE));
    } else {
        // An uncounted try brings the question up again, so it needs another line; the empty
        // answer does not count either, and the stored day stays '0'.
        ASSERT_TRUE(TryStatue(run, ""));
    }
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    std::string state = StoredState(dir, board);
    EXPECT_EQ(At(state, 1), c.counted ? '9' : '0');
    // At counts from 1 and substr from 0, so this is positions 2-6, right after the day at
    // position 1. A failed try must leave the code as it was.
    EXPECT_EQ(state.substr(1, 5), c.code);
    EXPECT_EQ(At(state, 7), ' ');
}

const std::string FORCE_ROW = QUESTION + "ABC   --   Nice, try.";

// A mark is 'R' where the letter stands in its place: ABCDE against ACBDE agrees at slots 1, 4 and
// 5, giving RWWRR. Four letters are still marked, in either case, and the missing fifth gives 'W'.
// Three letters, or five with none in place, get a sentence instead of marks but use up the day's
// try; the empty answer does not.
INSTANTIATE_TEST_SUITE_P(
    Answers, StatueTry,
    ::testing::Values(TryCase{"Empty", "ACBDE", "", QUESTION + "   --   You decide to wait.", "", false},
                      TryCase{"Marks", "ACBDE", "ABCDE",
                              QUESTION + "ABCDE   --  The slots show: ▄▄▄ ▄▄▄ ▄▄▄ ▄▄▄ ▄▄▄", "RWWRR", true},
                      TryCase{"FourLetters", "ABCDE", "abcd",
                              QUESTION + "abcd   --  The slots show: ▄▄▄ ▄▄▄ ▄▄▄ ▄▄▄ ▄▄▄", "RRRRW", true},
                      TryCase{"ThreeLetters", "ABCDE", "ABC", FORCE_ROW, "", true},
                      TryCase{"NoneRight", "ABCDE", "BCDEA", QUESTION + "BCDEA   --   Nothing happens.", "",
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Statue, ThreeLettersAreCalledForcing) {
    Board board = StatueBoard('0', "ABCDE");
    BoardDir dir = MakeBoard(board);
    Session run = StartDenOn(dir, "2026-12-09");
    ASSERT_TRUE(IntoTheChamber(run));
    ASSERT_TRUE(TryStatue(run, "ABC"));
    // TryStatue has already ended the pause, so the sentence is looked for in the bytes sent to
    // the caller and not on the screen.
    EXPECT_NE(CallerBytes(run).find(
                  "  Trying to FORCE an answer eh... to guess in 5 days or less?  Well STOP IT!\r\n"),
              std::string::npos);
    HangUp(run);
}

TEST(Statue, ASolutionOpensTheRightDoorAndMakesANewCode) {
    Board board = StatueBoard('0', "ACEDB");
    BoardDir dir = MakeBoard(board);
    Session run = StartDenOn(dir, "2026-12-09");
    ASSERT_TRUE(IntoTheChamber(run));
    TypeKeys(run, CALLER, "l");
    ASSERT_TRUE(TypeLine(run, "acedb\r"));
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_EQ(MarkColours(run), "RRRRR");
    EXPECT_EQ(RowText(run.caller, 22),
              " The jewels flash rapidly, in their correct places, and you hear a loud thud.");
    ASSERT_TRUE(Command(run, "x"));
    ASSERT_TRUE(Command(run, "l"));
    EXPECT_TRUE(ScreenHolds(run.caller, VIBRANCE));
    ASSERT_TRUE(Command(run, "t"));
    EXPECT_TRUE(ScreenHolds(run.caller, "Location: A Dark and Sinister Hallway"));
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(Command(run, "r"));
    ASSERT_TRUE(LeaveFromTheLobby(run));
    std::string state = StoredState(dir, board);
    EXPECT_EQ(At(state, 1), '9');
    EXPECT_EQ(At(state, 7), '*');
    std::string code = state.substr(1, 5);
    // Any order of the five letters passes, the solved ACEDB included.
    EXPECT_TRUE(std::is_permutation(code.begin(), code.end(), std::string("ABCDE").begin())) << code;
}

// Two visits: a wrong try on the first day, then a look on the second.
TEST(Statue, AcceptsATryAgainOnlyWhenTheDaysLastDigitChanges) {
    struct Case {
        const char* first;
        const char* second;
        bool accepted;
    };
    // From the 9th to the 10th the last digit goes from 9 to 0, so the second visit may try again.
    // From the 3rd to the 13th it stays 3, so the statue refuses although ten days have passed.
    for (Case c : {Case{"2026-12-09", "2026-12-10", true}, Case{"2026-12-03", "2026-12-13", false}}) {
        Board board = StatueBoard(' ', "ABCDE");
        BoardDir dir = MakeBoard(board);
        {
            // The inner block ends this Session's lifetime before the second visit starts on the
            // same board directory.
            Session run = StartDenOn(dir, c.first);
            ASSERT_TRUE(IntoTheChamber(run));
            // EDCBA has only the C in place against ABCDE, so the try counts without solving the
            // puzzle.
            ASSERT_TRUE(TryStatue(run, "EDCBA"));
            ASSERT_TRUE(Command(run, "r"));
            ASSERT_TRUE(LeaveFromTheLobby(run));
        }
        EXPECT_EQ(At(StoredState(dir, board), 1), c.first[9]);
        Session run = StartDenOn(dir, c.second);
        ASSERT_TRUE(IntoTheChamber(run));
        if (c.accepted) {
            ASSERT_TRUE(TryStatue(run, "EDCBA"));
            EXPECT_NE(CallerBytes(run).find(QUESTION), std::string::npos);
        } else {
            ASSERT_TRUE(Command(run, "l"));
            EXPECT_TRUE(ScreenHolds(run.caller, VIBRANCE)) << c.second;
        }
        ASSERT_TRUE(Command(run, "r"));
        ASSERT_TRUE(LeaveFromTheLobby(run));
        // An accepted try moves the stored day to the second date's digit, '0' in the first case;
        // a refused look leaves the '3'.
        EXPECT_EQ(At(StoredState(dir, board), 1), c.accepted ? c.second[9] : c.first[9]) << c.second;
    }
}

}  // namespace
