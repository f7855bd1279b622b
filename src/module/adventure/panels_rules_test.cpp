/*
 * Checks the panel rules against the code "123", from the refusal through the judging to the marks
 * that a push and a solution leave.
 */
#include "module/adventure/panels_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PanelsRefusePush, OnTodaysMarkAlone) {
    DenState state;
    state.panelTryDay = '3';
    EXPECT_TRUE(PanelsRefusePush(state, '3'));
    EXPECT_FALSE(PanelsRefusePush(state, '4'));
    state.panelDoorOpen = PANEL_DOOR_OPEN_MARK;  // an open door does not refuse another push
    EXPECT_FALSE(PanelsRefusePush(state, '4'));
}

TEST(JudgePush, CountsThePanelsOfTheCodeAndThenTheirOrder) {
    struct Case {
        std::string typed;
        PushOutcome outcome;
        int right;
    };
    // Short answers are padded with blanks: "1" gets two, which repeat, while "12" gets one and
    // counts as a push with two right. "1234" is cut to "123" and solves the puzzle.
    const Case cases[] = {
        {"", PUSH_SAME_PANEL_TWICE, 0}, {"1", PUSH_SAME_PANEL_TWICE, 0}, {"121", PUSH_SAME_PANEL_TWICE, 0},
        {"12", PUSH_SOME_RIGHT, 2},     {"321", PUSH_WRONG_ORDER, 3},    {"456", PUSH_SOME_RIGHT, 0},
        {"451", PUSH_SOME_RIGHT, 1},    {"a2b", PUSH_SOME_RIGHT, 1},     {"1234", PUSH_SOLVED, 3},
        {"123", PUSH_SOLVED, 3},        {"231", PUSH_WRONG_ORDER, 3},
    };
    for (const Case& c : cases) {
        const PanelPush judged = JudgePush(c.typed, "123");
        EXPECT_EQ(judged.outcome, c.outcome) << "'" << c.typed << "'";
        EXPECT_EQ(judged.rightCount, c.right) << "'" << c.typed << "'";
        EXPECT_EQ(PushCounts(judged), c.outcome != PUSH_SAME_PANEL_TWICE) << "'" << c.typed << "'";
    }
}

TEST(AfterPush, ACountedPushTakesTodaysMarkAndASolutionOpensWithTheNewCode) {
    DenState state;
    state.panelTryDay = '2';
    state.panelCode = "123";
    // "11" becomes "11" and a blank, still a repeat, so yesterday's mark stays; "456" has none
    // right but takes the day.
    EXPECT_EQ(AfterPush(state, JudgePush("11", "123"), '3').panelTryDay, '2');
    EXPECT_EQ(AfterPush(state, JudgePush("456", "123"), '3').panelTryDay, '3');
    const DenState solved = SolvedPanels(state, "426");
    EXPECT_EQ(solved.panelCode, "426");
    EXPECT_EQ(solved.panelDoorOpen, PANEL_DOOR_OPEN_MARK);
    // SolvedPanels leaves the day's mark alone, as that belongs to AfterPush.
    EXPECT_EQ(solved.panelTryDay, '2');
}

}  // namespace
