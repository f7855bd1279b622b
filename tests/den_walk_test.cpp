// A walk through the whole den with the real program: the title screen, every room and every door,
// Enter as each room's default, lower-case keys, and the status screen and the redraw everywhere.
#include <algorithm>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/golden.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

// The parentheses matter: with braces the string would hold two characters, the one with code 75
// and '-', instead of 75 dashes.
const std::string RULE(75, '-');
// The walk starts with '0' in the jewel and panel day marks and expects '9' in both at its end, so
// another date needs a last digit other than 0 and a change to those two checks.
const std::string DATE = "2026-12-09";  // today's mark is "9"

::testing::AssertionResult InRoom(Session& run, const std::string& room) {
    std::string title = "Grave Shade's Den 1.2b -- Location: " + room;
    if (RowText(run.caller, 1) == title) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not in " << room << "\n" << DescribeScreen(run.caller);
}

// The rows from `first` on, as the caller sees them.
void ExpectRows(const Session& run, int first, const std::vector<std::string>& rows,
                const std::string& what) {
    std::vector<GoldenRow> golden;
    for (size_t i = 0; i < rows.size(); ++i)
        golden.push_back({first + static_cast<int>(i), rows[i]});
    EXPECT_TRUE(ScreenMatches(run.caller, golden)) << what;
}

// The prompt's two rows below the room's last rule.
void ExpectPrompt(const Session& run, int row, const std::string& keys) {
    // `row` is the blank row right under the room: the lobby's nine rows fill 2 to 10, so its
    // prompt is checked from 11, with the time on 12 and the keys on 13.
    EXPECT_EQ(RowText(run.caller, row), "");
    EXPECT_EQ(RowText(run.caller, row + 1).substr(0, 17), " Time Remaining: ");
    EXPECT_TRUE(RowText(run.caller, row + 1).ends_with(", Hits: 45 of 50")) << RowText(run.caller, row + 1);
    // The last key in the brackets is the one Enter picks: with "LOTR" Enter returns to the lobby,
    // with "SE*" it leaves by the elevator.
    EXPECT_EQ(RowText(run.caller, row + 2), " Your Command? [" + keys + "]:");
}

// "V" shows the status screen and, after its pause, the room again; "?" redraws the room.
void StatusAndRedraw(Session& run, const std::string& room, const std::string& v) {
    // A pause follows this key, not a command prompt, so Command cannot be used. An ASSERT that
    // fails in this helper ends just the helper; the calling test goes on to its next step.
    TypeKeys(run, CALLER, v);
    ASSERT_TRUE(WaitForText(run, CALLER, "Your Name: Crusher"));
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_TRUE(ScreenHolds(run.caller, "Your Weapon: "));
    ASSERT_TRUE(Command(run, "x"));
    EXPECT_TRUE(InRoom(run, room));
    // Taken before the "?" so that a clear-screen sequence from an earlier drawing cannot satisfy
    // the search below.
    size_t before = CallerBytes(run).size();
    ASSERT_TRUE(Command(run, "?"));
    EXPECT_TRUE(InRoom(run, room));
    // The title was already on row 1, so InRoom alone would pass even if "?" did nothing; the
    // erase-screen sequence among the new bytes proves the redraw.
    EXPECT_NE(CallerBytes(run).find("\x1b[2J", before), std::string::npos) << room << ": no redraw";
}

::testing::AssertionResult Go(Session& run, const std::string& key, const std::string& room) {
    ::testing::AssertionResult step = Command(run, key);
    if (!step) return step;
    // The title is read once a new prompt has appeared, so a key that leads to a pause, a question
    // or the end of the program cannot go through here.
    return InRoom(run, room);
}

// One session carries the whole walk and its order matters: the jewels must be solved before the
// right door opens, and the panels before the door ahead does.
TEST(DenWalk, EveryRoomEveryDoorAndBackOutThroughTheElevator) {
    Board board = DefaultBoard();
    // Position 1 is the jewel day, 2-6 the jewels, 7 the statue's mark, 8 a blank, 9 the scream
    // day, 10 the panel day, 11-13 the panels and 14 the door's mark. Both door marks start blank,
    // so both doors are shut until the walk answers "ACBDE" and "123".
    board.players[0].moduleData = State('0', "ACBDE", ' ', ' ', '0', "123", ' ');
    BoardDir dir = MakeBoard(board);
    Session run = StartDenOn(dir, DATE);

    ASSERT_TRUE(WaitForPause(run));
    EXPECT_TRUE(ScreenMatches(
        run.caller, {
                        {14, "│ │ │ You get a sinking feeling as the elevator descends slowly, │ │ │", 6},
                        {22, ""},
                        {23, PAUSE_TEXT, 21},
                    }));
    EXPECT_TRUE(ScreenHolds(run.caller, "one above it. The Grave Shade's Den approaches and your"));

    ASSERT_TRUE(Command(run, "x"));
    ASSERT_TRUE(InRoom(run, "Lobby of the Lair"));
    ExpectRows(run, 2,
               {RULE, " You are standing in a tiny, closet-like room.  The elevator door is",
                " open behind you, and another door is in front of you.  It is covered",
                " with spider webs, and a large carved marking shows a >< symbol at",
                " the center.  You begin to feel like you're in over your head.", RULE,
                "  (E)nter the Lair         (*)Return to the Elevator", "  (S)cream in terror", RULE},
               "lobby");
    ExpectPrompt(run, 11, "SE*");
    StatusAndRedraw(run, "Lobby of the Lair", "v");

    ASSERT_TRUE(Go(run, "e", "Chamber of the Grave Shade"));
    ExpectRows(run, 2,
               {RULE, " You are in the Chamber of the Grave Shade.  The disorienting scent of",
                " woman's perfume and Obsession cologne surrounds you.  You struggle for",
                " balance in the dimly lit chamber, finally blocking out all else but",
                " the task at hand... the search for the heartless Grave Shade.",
                " You see two other doors here, both marked by smaller >< symbols.",
                " In the center of the room is a well-crafted statue, depicting the most",
                " beautiful woman you have ever seen.  It, too, is covered in spider webs.", RULE,
                "  (R)eturn to the Lobby       (O)pen the Left Door",
                "  (T)ry the Right Door        (L)ook at the Statue", "  (?)Re-Draw The Room", RULE},
               "chamber");
    ExpectPrompt(run, 15, "LOTR");
    StatusAndRedraw(run, "Chamber of the Grave Shade", "V");
    ASSERT_TRUE(Go(run, "\r", "Lobby of the Lair"));
    ASSERT_TRUE(Go(run, "E", "Chamber of the Grave Shade"));

    ASSERT_TRUE(Command(run, "t"));
    EXPECT_TRUE(ScreenHolds(run.caller, " The door is heavy and solid and will not budge at all!"));
    EXPECT_TRUE(InRoom(run, "Chamber of the Grave Shade")) << "no redraw";

    ASSERT_TRUE(Go(run, "o", "Information Center"));
    ExpectRows(run, 2,
               {RULE, " Strobe lights line the walls to the left and right, atop brass poles.",
                " In the corners where the ceiling and walls meet, nets of rope hang loosely",
                " and are similar to the real spider webs that were on the statue and in",
                " the lobby.  This room, however, looks clean.  A mist is in the air, and",
                " it shines as the strobes rapidly flash.  Straight ahead is a computer",
                " terminal, atop a jet-black desk.  a large >< symbol is burned into",
                " the screen, superimposed over a command menu.", RULE,
                "  (1)Request a Patient List   (2)Request Info about Grave Shade",
                "  (3)Request Pizza Delivery   (4)View the ShadeLog File", "  (R)eturn to the Chamber", RULE},
               "information center");
    ExpectPrompt(run, 15, "123R");
    StatusAndRedraw(run, "Information Center", "v");
    ASSERT_TRUE(Go(run, "\r", "Chamber of the Grave Shade"));
    ASSERT_TRUE(Go(run, "O", "Information Center"));
    ASSERT_TRUE(Go(run, "r", "Chamber of the Grave Shade"));

    // The statue opens the right door.
    ASSERT_TRUE(CommandWithLine(run, "l", "acbde\rx"));
    // The typed line ended with an "x" for the pause after the message, so the chamber has been
    // drawn again and the message is looked for in the bytes sent, not on the screen. The answer
    // "acbde" is the stored "ACBDE" in lower case.
    EXPECT_NE(CallerBytes(run).find(
                  " The jewels flash rapidly, in their correct places, and you hear a loud thud."),
              std::string::npos);
    EXPECT_TRUE(InRoom(run, "Chamber of the Grave Shade"));
    ASSERT_TRUE(Go(run, "t", "A Dark and Sinister Hallway"));
    ExpectRows(
        run, 2,
        {RULE, "", "  ┌─┬░░┬─┐", "  │¡├┬┬┤¡│1:        The door on the right opens into a long and dark",
         "  │ ││││ │          hallway with six torches on the left and six torches",
         "  │¡││││¡│2:        on the right.  Upon closer examination, you notice a",
         "  │ ││││ │          push-panel beside each torch on the right.  With",
         "  │¡││││¡│3:        some experimentation, you discover that any three",
         "  │ ││││ │          of the panels may be pushed, but no more.  You",
         "  │¡││││¡│4:        decide that the order of 3 pushed panels is the key",
         "  │ ││││ │          to opening the door at the end of the hall.", "  │¡││││¡│5:", "  │ ││││ │",
         "  │¡├┴┴┤¡│6:", "  └─┴░░┴─┘", RULE, "  (R)eturn to the Chamber        (P)ush some Panels",
         "  (O)pen the Door Ahead          (?)Re-Draw The Room", RULE},
        "hallway");
    ExpectPrompt(run, 21, "POR");
    StatusAndRedraw(run, "A Dark and Sinister Hallway", "V");
    ASSERT_TRUE(Go(run, "\r", "Chamber of the Grave Shade"));
    ASSERT_TRUE(Go(run, "T", "A Dark and Sinister Hallway"));

    // The panels open the door ahead.
    ASSERT_TRUE(Command(run, "o"));
    EXPECT_TRUE(
        ScreenHolds(run.caller, " The door is closed tight.  Better try pushing some panels if you can."));
    ASSERT_TRUE(CommandWithLine(run, "p", "123\r"));
    // No key for a pause was typed after the panels, unlike at the statue, so the message is still
    // on the screen when the prompt comes.
    EXPECT_TRUE(ScreenHolds(run.caller,
                            " Well done!  A grind of machinery lets you know that the door is unlocked."));
    ASSERT_TRUE(Go(run, "o", "The Lair"));
    // Begins at row 7, the last line of the room's text; the lines above it are not compared. The
    // five rows end on 11, which puts the prompt at 12.
    ExpectRows(run, 7,
               {" time to take action.", RULE, "  (K)ill the Heartless Wench     (G)ive her a kiss instead",
                "  (?)Re-Draw The Room", RULE},
               "lair");
    ExpectPrompt(run, 12, "KG>");
    StatusAndRedraw(run, "The Lair", "v");
    ASSERT_TRUE(Command(run, "\r"));  // ">" has no command
    EXPECT_TRUE(ScreenHolds(run.caller, "You can't do that here.  Try again."));
    EXPECT_TRUE(InRoom(run, "The Lair"));
    TypeKeys(run, CALLER, "k");
    ASSERT_TRUE(WaitForText(run, CALLER, "Do you wish to add Wisdom to the ShadeLog? (Y/N):"));
    ASSERT_TRUE(Go(run, "n", "Chamber of the Grave Shade"));
    ASSERT_TRUE(Go(run, "r", "Lobby of the Lair"));
    TypeKeys(run, CALLER, "\r");  // the lobby's default leaves by the elevator
    // No prompt comes after the elevator, so the end of the program is awaited instead; the record
    // is read after it, when the visit's last save is done.
    ExitResult end = WaitForExit(run);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);

    std::string record = ReadPlayerRecords(dir, board).at(0);
    std::string state = RecordField(record, 111, 14);
    EXPECT_EQ(At(state, 1), '9');   // the statue's try
    EXPECT_EQ(At(state, 7), ' ');   // closed again by the Lair
    EXPECT_EQ(At(state, 10), '9');  // the panels' push
    EXPECT_EQ(At(state, 14), ' ');
    // substr counts from 0 and At from 1: substr(1, 5) covers positions 2-6 and substr(10, 3)
    // covers 11-13.
    std::string jewels = state.substr(1, 5);
    std::string panels = state.substr(10, 3);
    // These checks look at the form of the codes, not their values: the letters A to E once each,
    // and three different digits from 1 to 6. The codes the walk solved would pass too.
    EXPECT_TRUE(std::is_permutation(jewels.begin(), jewels.end(), std::string("ABCDE").begin())) << jewels;
    EXPECT_EQ(panels.find_first_not_of("123456"), std::string::npos) << panels;
    EXPECT_TRUE(panels[0] != panels[1] && panels[1] != panels[2] && panels[2] != panels[0]) << panels;
    EXPECT_EQ(RecordField(record, 49, 1), " ");  // no longer inside the module
}

// Without a jewel try the lower-case keys and Enter behave as in the walk above; a female caller
// sees her own statue lines and is offered the talk; any other value sees no statue lines.
TEST(DenWalk, TheChamberAndTheLairFollowTheCallersSex) {
    struct Case {
        std::string sex;
        std::vector<std::string> statue;
        std::string choice;
    };
    const Case cases[] = {
        {"F",
         {" A statue of a beautiful woman is in the center of the chamber, and it",
          " too is covered by spider webs.  You resist the urge to destroy it, for",
          " it rivals even your own beauty!"},
         "  (K)ill the Heartless Wench     (T)alk to her instead"},
        {"X", {}, "  (K)ill the Heartless Wench     (T)alk to her instead"},
    };
    for (const Case& c : cases) {
        Board board = DefaultBoard();
        board.players[0].sex = c.sex;
        // The '*' and the '(' mark both inner doors as already open, so the visit goes straight
        // through to the Lair without solving a code.
        board.players[0].moduleData = State('0', "ACBDE", '*', ' ', '0', "123", '(');
        BoardDir dir = MakeBoard(board);
        Session run = StartDenOn(dir, DATE);
        ASSERT_TRUE(EnterTheDen(run));
        ASSERT_TRUE(Go(run, "e", "Chamber of the Grave Shade"));
        std::vector<std::string> rows = c.statue;
        // The rule closes the list so that a caller without statue lines is checked too: for "X"
        // the rule itself must be on row 8, for "F" it follows the three lines, on row 11.
        rows.push_back(RULE);
        ExpectRows(run, 8, rows, "sex " + c.sex);
        ASSERT_TRUE(Go(run, "t", "A Dark and Sinister Hallway"));
        ASSERT_TRUE(Go(run, "o", "The Lair"));
        ExpectRows(run, 9, {c.choice}, "sex " + c.sex);
        ExpectPrompt(run, 12, "KT>");
        HangUp(run);
        ASSERT_TRUE(WaitForExit(run).exited);
    }
}

}  // namespace

// A stored code no answer could solve (a letter or digit twice, one out of range) is replaced when
// the visit starts; a valid one is kept, and nothing else of the state characters changes.
TEST(DenStart, ReplacesUnsolvableCodesAndKeepsValidOnes) {
    struct Case {
        std::string jewels;
        std::string panels;
        // True when the stored code must be replaced. The new code is not known beforehand, so in
        // that case just its form is checked.
        bool newJewels;
        bool newPanels;
    };
    // "AAAAA" and "111" repeat, "ABCDF" has an F outside A to E, and "EDCBA", "162" and "416" are
    // valid. The last case mixes the two kinds, so each code must be judged by itself.
    const Case cases[] = {
        {"AAAAA", "111", true, true}, {"EDCBA", "162", false, false}, {"ABCDF", "416", true, false}};
    for (const Case& c : cases) {
        Board board = DefaultBoard();
        // The marks 3, 5 and 7 differ from each other and from today's 9, so a mark that the start
        // moved or renewed would show in the last comparison.
        board.players[0].moduleData = State('3', c.jewels, ' ', '5', '7', c.panels, ' ');
        BoardDir dir = MakeBoard(board);
        Session run = StartDenOn(dir, DATE);
        ASSERT_TRUE(EnterTheDen(run));
        // Leaving straight from the lobby keeps the visit away from the statue and the panels, so
        // no answer typed there can have changed a code.
        ASSERT_TRUE(LeaveFromTheLobby(run));
        std::string state = StoredState(dir, board);
        std::string jewels = state.substr(1, 5);
        std::string panels = state.substr(10, 3);
        EXPECT_TRUE(std::is_permutation(jewels.begin(), jewels.end(), std::string("ABCDE").begin()))
            << jewels;
        EXPECT_EQ(panels.find_first_not_of("123456"), std::string::npos) << panels;
        EXPECT_TRUE(panels[0] != panels[1] && panels[1] != panels[2] && panels[2] != panels[0]) << panels;
        if (!c.newJewels) {
            EXPECT_EQ(jewels, c.jewels);
        }
        if (!c.newPanels) {
            EXPECT_EQ(panels, c.panels);
        }
        // Puts the codes just read back among the original marks: the texts are equal only if the
        // six other positions are as they were stored.
        EXPECT_EQ(State('3', jewels, ' ', '5', '7', panels, ' '), state);
    }
}
