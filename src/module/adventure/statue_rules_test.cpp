/*
 * Checks the puzzle rules with tables of plain values: when a try is refused, how answers are
 * marked, and which fields of the state change. Today is always '3' and an earlier day '2', so no
 * clock is needed.
 */
#include "module/adventure/statue_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StatueRefusesTry, OnTodaysMarkOrAnOpenStatue) {
    struct Case {
        char tryDay;
        char open;
        bool refused;
    };
    // The last case shows that a mark other than the closed one counts as open, not just '*'.
    const Case cases[] = {{'3', ' ', true}, {'2', ' ', false}, {' ', ' ', false},
                          {'2', '*', true}, {'3', '*', true},  {'2', 'x', true}};
    for (const Case& c : cases) {
        DenState state;
        state.jewelTryDay = c.tryDay;
        state.statueOpen = c.open;
        EXPECT_EQ(StatueRefusesTry(state, '3'), c.refused) << c.tryDay << c.open;
    }
}

TEST(JudgeStatueTry, MarksEachSlotAgainstTheCode) {
    struct Case {
        std::string typed;
        std::string code;
        StatueOutcome outcome;
        std::string marks;  // R right, W wrong, per slot
    };
    // BCDEA holds all five right letters, each in a wrong slot, and still gives STATUE_NOTHING: a
    // misplaced letter earns no hint.
    const Case cases[] = {
        {"", "ACBDE", STATUE_WAIT, "WWWWW"},         {"  ", "ACBDE", STATUE_WAIT, "WWWWW"},
        {"acedb", "ACEDB", STATUE_SOLVED, "RRRRR"},  {"ABCDE", "ACBDE", STATUE_MARKS, "RWWRR"},
        {"ABCD", "ABCDE", STATUE_MARKS, "RRRRW"},  // padded with one blank, a valid try
        {"ABC", "ABCDE", STATUE_FORCED, "WWWWW"},  // two blanks repeat
        {"AABCD", "ABCDE", STATUE_FORCED, "WWWWW"},  {"BCDEA", "ABCDE", STATUE_NOTHING, "WWWWW"},
        {"XYZ12", "ABCDE", STATUE_NOTHING, "WWWWW"}, {"ABCDE ", "ABCDE", STATUE_SOLVED, "RRRRR"},
    };
    for (const Case& c : cases) {
        const StatueTry judged = JudgeStatueTry(c.typed, c.code);
        EXPECT_EQ(judged.outcome, c.outcome) << "'" << c.typed << "'";
        std::string marks;
        int right = 0;
        for (bool slot : judged.slotRight) {
            marks += slot ? 'R' : 'W';
            right += slot ? 1 : 0;
        }
        // AABCD has the right A in slot 1 but expects WWWWW, because a repeat is refused before
        // any slot is compared.
        EXPECT_EQ(marks, c.marks) << "'" << c.typed << "'";
        // Recounted from the marks, so the count and the marks cannot drift apart.
        EXPECT_EQ(judged.rightCount, right) << "'" << c.typed << "'";
        EXPECT_EQ(StatueTryCounts(judged), c.outcome != STATUE_WAIT) << "'" << c.typed << "'";
    }
}

TEST(AfterStatueTry, ACountedTryTakesTodaysMarkAndASolutionOpensWithTheNewCode) {
    DenState state;
    state.jewelTryDay = '2';
    state.jewelCode = "ABCDE";
    EXPECT_EQ(AfterStatueTry(state, JudgeStatueTry("", "ABCDE"), '3').jewelTryDay, '2');
    // One answer for each counted outcome: forced, nothing, marks, solved. Even the solved one
    // changes only the day here, since opening is left to SolvedStatue.
    for (const char* typed : {"AABCD", "BCDEA", "ABCED", "ABCDE"}) {
        const DenState after = AfterStatueTry(state, JudgeStatueTry(typed, "ABCDE"), '3');
        EXPECT_EQ(after.jewelTryDay, '3') << typed;
        EXPECT_EQ(after.jewelCode, "ABCDE") << typed;
        EXPECT_EQ(after.statueOpen, CLOSED) << typed;
    }
    const DenState solved = SolvedStatue(state, "CAEBD");
    EXPECT_EQ(solved.jewelCode, "CAEBD");
    EXPECT_EQ(solved.statueOpen, STATUE_OPEN_MARK);
    // Opening the statue leaves the day's mark alone, so it has to be set separately.
    EXPECT_EQ(solved.jewelTryDay, '2');
}

}  // namespace
