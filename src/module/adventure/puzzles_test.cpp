/*
 * Plays the statue's and the hallway's puzzles through a test bench: a case sets the den's
 * characters in the caller's record, types the keys, fixes the random draws, runs the command, and
 * then checks the output and the record. The draw order matters, because a scripted fraction goes
 * to whichever draw comes next. The first tests cover the making, checking and repair of the
 * codes; the later ones cover the two commands, including the limit of one try a day.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/adventure/den_test_bench.h"
#include "module/adventure/module_data.h"
#include "module/adventure/panels.h"
#include "module/adventure/puzzle_codes.h"
#include "module/adventure/puzzle_rules.h"
#include "module/adventure/statue.h"
#include "module/adventure/statue_picture.h"
#include "module/common/text.h"
#include "module/hostdata/hostdata_state.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A day mark that differs from today's: the digit after it, with 9 going round to 0. A mark of '3'
// gives '4' and '9' gives '0', so a try stored under it does not count as today's.
char OtherDay() {
    return static_cast<char>('0' + (DayMark() - '0' + 1) % 10);
}

// Positions in moduleData count from 1 and substr counts from 0, hence the - 1.
std::string Stored(int position, int length) {
    return hostdata.callerRecord.moduleData.substr(position - 1, length);
}

// Writes the text one character at a time from the given position, leaving the characters around
// it as they are.
void Store(int position, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        SetModuleChar(position + static_cast<int>(i), text[i]);
}

TEST(NewJewelCode, DrawsAgainForANumberAnEarlierSlotHolds) {
    DenTestBench bench;
    // 3, then 3 again and 1, 5, 2, then 2 again and 4.
    RandomScriptForTest({0.5, 0.5, 0.1, 0.9, 0.3, 0.3, 0.7});
    // A fraction r becomes floor(r x 5) + 1: 0.5 gives 3 (C), 0.1 gives 1 (A), 0.9 gives 5 (E),
    // 0.3 gives 2 (B) and 0.7 gives 4 (D). The second 0.5 and the second 0.3 are used up without
    // adding a letter.
    EXPECT_EQ(NewJewelCode(), "CAEBD");
    RandomScriptForTest({});
    // These draws are not known in advance, so validity is all that can be checked.
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(ValidJewelCode(NewJewelCode()));
}

TEST(NewPanelCode, DrawsAllThreeAgainWhenAnyTwoAreEqual) {
    DenTestBench bench;
    // 1 1 4, then 1 4 1, then 4 2 6.
    RandomScriptForTest({0.0, 0.0, 0.5, 0.1, 0.5, 0.1, 0.5, 0.2, 0.9});
    // A round takes three fractions even when its first two draws are already equal. If 1 1
    // stopped the first round early, the later fractions would move up one draw and the result
    // would differ.
    EXPECT_EQ(NewPanelCode(), "426");
    RandomScriptForTest({});
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(ValidPanelCode(NewPanelCode()));
}

TEST(PuzzleCodes, AreValidOnlyAsTheRecordDefinesThem) {
    struct Case {
        std::string code;
        bool valid;
    };
    // The wrong codes fail for different reasons: "ABCDD" repeats, "ABCDF" goes one letter past E,
    // "abcde" is in lower case and "ABCD" is too short.
    const Case jewels[] = {{"ABCDE", true},   {"EDCBA", true},  {"CAEBD", true},  {"AAAAA", false},
                           {"ABCDD", false},  {"ABCDF", false}, {"abcde", false}, {"ABCD", false},
                           {"ABCDEA", false}, {"     ", false}, {"", false}};
    for (const Case& c : jewels)
        EXPECT_EQ(ValidJewelCode(c.code), c.valid) << "'" << c.code << "'";
    // "012" and "167" lie just outside the range on either side, and "1234" has valid digits but
    // one too many.
    const Case panels[] = {{"123", true},  {"654", true},   {"162", true},  {"111", false},
                           {"121", false}, {"122", false},  {"167", false}, {"012", false},
                           {"12", false},  {"1234", false}, {"   ", false}, {"", false}};
    for (const Case& c : panels)
        EXPECT_EQ(ValidPanelCode(c.code), c.valid) << "'" << c.code << "'";
}

TEST(RepairPuzzleCodes, ReplacesOnlyCodesNoAnswerCouldSolve) {
    struct Case {
        std::string moduleData;
        bool newJewels;
        bool newPanels;
    };
    const Case cases[] = {
        {"3EDCBA*4561620", false, false}, {"3AAAAA*456111(", true, true},  {"", true, true},
        {"3ABCDF 4561671", true, true},   {"3EDCBA 456 62 ", false, true}, {"3 DCBA 456162 ", true, false},
    };
    for (const Case& c : cases) {
        DenTestBench bench;
        RandomScriptForTest({0.5, 0.1, 0.9, 0.3, 0.7, 0.5, 0.2, 0.9});  // CAEBD, then 426
        hostdata.callerRecord.moduleData = c.moduleData;
        // Both texts are brought to 14 characters, so the substr calls below also work for the
        // empty moduleData.
        std::string before = FixWidth(c.moduleData, 14);
        RepairPuzzleCodes();
        std::string after = FixWidth(hostdata.callerRecord.moduleData, 14);
        EXPECT_EQ(after.substr(1, 5), c.newJewels ? "CAEBD" : before.substr(1, 5)) << c.moduleData;
        // The panel code depends on whether the jewels were drawn first. After five jewel draws,
        // 0.5, 0.2 and 0.9 are left and give 426; if the jewels were kept, the panels take 0.5,
        // 0.1 and 0.9 from the start of the script and give 416.
        EXPECT_EQ(after.substr(10, 3), c.newPanels ? (c.newJewels ? "426" : "416") : before.substr(10, 3))
            << c.moduleData;
        // Nothing else changes.
        EXPECT_EQ(after.substr(0, 1) + after.substr(6, 4) + after.substr(13),
                  before.substr(0, 1) + before.substr(6, 4) + before.substr(13))
            << c.moduleData;
    }
}

struct StatueCase {
    const char* what;
    std::string typed;  // the answer and Enter
    std::string code;
    int result;
    std::vector<std::string> shown;  // in the module's markup, after the picture
    // True when the try uses up the day, so that JEWEL_TRY_DAY holds today's mark afterwards.
    bool counted;
    // True when the answer solves the puzzle: the statue is marked open and a new code is stored.
    bool opened;
};

// Builds the line of slot marks from a pattern in which R is a right slot and another letter a
// wrong one.
std::string Marks(const std::string& pattern) {
    std::string marks;
    for (char c : pattern)
        marks += c == 'R' ? JEWEL_MARK_RIGHT : JEWEL_MARK_WRONG;
    return "`@The slots show:" + marks + CrLf;
}

const std::string FORCE = "`@ Nice, try." + CrLf +
                          "`@  Trying to FORCE an answer eh... to guess in 5 days or less?  Well STOP IT!" +
                          CrLf;

// Marks go by position: ABCDE against ACBDE is right in slots 1, 4 and 5, hence RWWRR. Four
// letters are still compared, with the empty fifth slot wrong, but three letters or a repeated
// letter bring the FORCE text and cost the day's try. An empty or blank answer costs nothing.
std::vector<StatueCase> StatueCases() {
    return {
        {"empty answer",
         "\r",
         "ACBDE",
         ROOM_REDRAW,
         {"`4   --  `@ You decide to wait." + CrLf + CrLf},
         false,
         false},
        {"blanks only", "  \r", "ACBDE", ROOM_REDRAW, {"`@ You decide to wait."}, false, false},
        {"lower case",
         "acedb\r",
         "ACEDB",
         ROOM_REDRAW,
         {Marks("RRRRR"),
          CrLf + "`# The jewels flash rapidly, in their correct places, and you hear a loud thud." + CrLf},
         true,
         true},
        {"marks", "ABCDE\r", "ACBDE", ROOM_REDRAW, {"`4   --  " + Marks("RWWRR") + CrLf}, true, false},
        {"four letters", "ABCD\r", "ABCDE", ROOM_REDRAW, {Marks("RRRRW")}, true, false},
        {"three letters", "ABC\r", "ABCDE", ROOM_REDRAW, {"`4   --  " + FORCE}, true, false},
        {"a letter twice", "AABCD\r", "ABCDE", ROOM_REDRAW, {FORCE}, true, false},
        {"none right",
         "BCDEA\r",
         "ABCDE",
         ROOM_REDRAW,
         {"`4   --   `6Nothing happens." + CrLf + CrLf},
         true,
         false},
        {"other characters", "XYZ12\r", "ABCDE", ROOM_REDRAW, {" `6Nothing happens."}, true, false},
        {"a sixth letter is not taken", "ACBDEA\r", "ACBDE", ROOM_REDRAW, {Marks("RRRRR")}, true, true},
    };
}

TEST(StatueCommand, AnswersEachKindOfTry) {
    for (const StatueCase& c : StatueCases()) {
        DenTestBench bench;
        char yesterday = OtherDay();
        // An older mark is needed here; with today's mark the statue would refuse before asking
        // for a sequence.
        SetModuleChar(JEWEL_TRY_DAY, yesterday);
        Store(JEWEL_CODE, c.code);
        // The extra "x" answers the pause that ends the command.
        DenTestBench::Type(c.typed + "x");
        RandomScriptForTest({0.5, 0.1, 0.9, 0.3, 0.7});  // the next code: CAEBD
        EXPECT_EQ(StatueCommand(), c.result) << c.what;
        std::string shown = bench.TakeOutput();
        EXPECT_THAT(shown, HasSubstr(StatuePictureText())) << c.what;
        EXPECT_THAT(shown, HasSubstr(Sent("`5  What sequence will you try? "))) << c.what;
        for (const std::string& piece : c.shown)
            EXPECT_THAT(shown, HasSubstr(Sent(Cp437(piece)))) << c.what;
        EXPECT_TRUE(shown.ends_with(PausePrompt() + "x" + Sent("`7") + std::string(31, '\b') + CrLf))
            << c.what;
        // An uncounted answer leaves the old mark, so the caller may still try today.
        EXPECT_EQ(ModuleChar(JEWEL_TRY_DAY), c.counted ? DayMark() : yesterday) << c.what;
        EXPECT_EQ(ModuleChar(STATUE_OPEN), c.opened ? '*' : ' ') << c.what;
        // A solved code gives way to the next one, here CAEBD; after a failed try the old code
        // stays, so the marks remain useful on another day.
        EXPECT_EQ(Stored(JEWEL_CODE, 5), c.opened ? "CAEBD" : c.code) << c.what;
    }
}

TEST(StatueCommand, RefusesASecondTryOfTheDayAndAnOpenStatue) {
    const std::string vibrance =
        Sent(CrLf + "`5 A vibrance in the statue makes you think twice before trying another code." + CrLf);
    struct Case {
        bool triedToday;
        bool open;
    };
    // Either condition alone is enough for a refusal, so both are tried singly and then together.
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        DenTestBench bench;
        SetModuleChar(JEWEL_TRY_DAY, c.triedToday ? DayMark() : OtherDay());
        SetModuleChar(STATUE_OPEN, c.open ? '*' : ' ');
        Store(JEWEL_CODE, "ABCDE");
        DenTestBench::Type("ABCDE\r");
        EXPECT_EQ(StatueCommand(), ROOM_STAY);
        // The whole output is compared, which shows that neither the picture nor the question
        // appears. The right answer is waiting in the input, yet the stored code stays unchanged.
        EXPECT_EQ(bench.TakeOutput(), vibrance);
        EXPECT_EQ(Stored(JEWEL_CODE, 5), "ABCDE");
    }
}

struct PushCase {
    const char* what;
    // The digits and the Enter that ends them; this command does not pause, so no further key
    // follows.
    std::string typed;
    std::vector<std::string> shown;
    bool counted;
    bool opened;
};

const std::string SAME_PANELS = "`@ You can't push the same panels twice... pick 3 different ones." + CrLf;

const std::string WELL_DONE =
    "`0 Well done!  A grind of machinery lets you know that the door is unlocked." + CrLf;

// The count brings its own leading blank and its noun, as in " 1 panel" or " 2 panels", because
// the noun changes with the number.
std::string Pressed(const char* count) {
    return "`2 You pressed" + std::string(count) + " correctly." + CrLf;
}

// The number of correct panels ignores their order: 321 against 123 has three right panels and
// gets the extra line about the order, while 451 has one. Two different panels are accepted and
// use up the day, but an empty answer, a single panel or a repeated one is refused and leaves the
// try unused.
std::vector<PushCase> PushCases() {
    return {
        {"empty answer", "\r", {"`7" + CrLf + CrLf + SAME_PANELS}, false, false},
        {"one panel", "1\r", {SAME_PANELS}, false, false},
        {"a panel twice", "121\r", {SAME_PANELS}, false, false},
        {"two panels", "12\r", {"`7" + CrLf + CrLf + Pressed(" 2 panels")}, true, false},
        {"right panels, wrong order",
         "321\r",
         {Pressed(" 3 panels") + "`2 However, the order you pressed them was wrong." + CrLf},
         true,
         false},
        {"none right", "456\r", {Pressed(" 0 panels")}, true, false},
        {"one right", "451\r", {Pressed(" 1 panel")}, true, false},
        {"other characters", "a2b\r", {Pressed(" 1 panel")}, true, false},
        {"a fourth digit is not taken", "1234\r", {Pressed(" 3 panels") + WELL_DONE}, true, true},
        {"solved", "123\r", {Pressed(" 3 panels") + WELL_DONE}, true, true},
    };
}

TEST(PushCommand, AnswersEachKindOfPush) {
    for (const PushCase& c : PushCases()) {
        DenTestBench bench;
        char yesterday = OtherDay();
        SetModuleChar(PANEL_TRY_DAY, yesterday);
        Store(PANEL_CODE, "123");
        DenTestBench::Type(c.typed);
        // With six panels the fractions give 0.5 x 6 + 1 = 4, then 2 and 6 after rounding down.
        RandomScriptForTest({0.5, 0.2, 0.9});  // the next code: 426
        EXPECT_EQ(PushCommand(), ROOM_STAY) << c.what;
        std::string shown = bench.TakeOutput();
        // The answer field is painted as four blanks, and four backspaces then bring the cursor
        // back to its start.
        EXPECT_TRUE(shown.starts_with(Sent(CrLf + "`0 Which 3 panels will you push? ") +
                                      ColourSequenceFor(15, 4) + "    \b\b\b\b" + ColourSequenceFor(11, 4)))
            << c.what;
        for (const std::string& piece : c.shown)
            EXPECT_THAT(shown, HasSubstr(Sent(piece))) << c.what;
        // The last expected piece must also end the output, so nothing may follow it, not even a
        // pause.
        EXPECT_TRUE(shown.ends_with(Sent(c.shown.back()))) << c.what;
        EXPECT_EQ(ModuleChar(PANEL_TRY_DAY), c.counted ? DayMark() : yesterday) << c.what;
        EXPECT_EQ(ModuleChar(PANEL_DOOR_OPEN), c.opened ? '(' : ' ') << c.what;
        EXPECT_EQ(Stored(PANEL_CODE, 3), c.opened ? "426" : "123") << c.what;
    }
}

TEST(PushCommand, TakesOnePushADayAlsoAfterASolution) {
    DenTestBench bench;
    SetModuleChar(PANEL_TRY_DAY, OtherDay());
    Store(PANEL_CODE, "123");
    DenTestBench::Type("123\r");
    EXPECT_EQ(PushCommand(), ROOM_STAY);
    // No draws are scripted in this test, so the new code is read from the record.
    std::string code = Stored(PANEL_CODE, 3);
    // Drops the output of the first push, so that the comparison below sees the second one alone.
    bench.TakeOutput();
    DenTestBench::Type(code + "\r");
    EXPECT_EQ(PushCommand(), ROOM_STAY);
    // Even the right new code is refused, because the day's push is spent.
    EXPECT_EQ(
        bench.TakeOutput(),
        Sent(CrLf + "`@ Some of the panels are already pushed in... you need to wait until they reset." +
             CrLf));
    EXPECT_EQ(Stored(PANEL_CODE, 3), code);
    EXPECT_EQ(ModuleChar(PANEL_DOOR_OPEN), '(');
}

// Unlike the open statue, an open door does not refuse a try; the day mark decides alone.
TEST(PushCommand, AcceptsAnotherPushWhileTheDoorIsOpen) {
    DenTestBench bench;
    SetModuleChar(PANEL_TRY_DAY, OtherDay());
    SetModuleChar(PANEL_DOOR_OPEN, '(');
    Store(PANEL_CODE, "123");
    DenTestBench::Type("456\r");
    EXPECT_EQ(PushCommand(), ROOM_STAY);
    EXPECT_THAT(bench.TakeOutput(), HasSubstr(Sent(Pressed(" 0 panels"))));
    EXPECT_EQ(ModuleChar(PANEL_TRY_DAY), DayMark());
}

}  // namespace
