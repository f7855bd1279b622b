/*
 * Checks the layout of the den's 14 characters in both directions, with short and overlong values,
 * and that the text behind them survives a write.
 */
#include "module/adventure/module_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DenState, ReadsEachValueFromItsPlace) {
    // The text splits into 3, EDCBA, *, 4, 5, 9, 162 and (, and the x's lie beyond the state.
    const DenState state = ReadDenState("3EDCBA*459162(" + std::string(114, 'x'));
    EXPECT_EQ(state.jewelTryDay, '3');
    EXPECT_EQ(state.jewelCode, "EDCBA");
    EXPECT_EQ(state.statueOpen, '*');
    EXPECT_EQ(state.pizzaDay, '4');
    EXPECT_EQ(state.screamDay, '5');
    EXPECT_EQ(state.panelTryDay, '9');
    EXPECT_EQ(state.panelCode, "162");
    EXPECT_EQ(state.panelDoorOpen, '(');
}

TEST(DenState, AShortTextReadsAsBlanks) {
    EXPECT_EQ(ReadDenState(""), DenState{});
    const DenState state = ReadDenState("3ED");
    EXPECT_EQ(state.jewelCode, "ED   ");
    EXPECT_EQ(state.panelCode, "   ");
}

TEST(DenState, WritesEveryValueBackAndLeavesTheRestAsItWas) {
    std::string moduleData = "3EDCBA*459162(" + std::string(114, 'x');
    DenState state = ReadDenState(moduleData);
    state.jewelTryDay = '7';
    state.jewelCode = "ABCDE";
    state.statueOpen = CLOSED;
    state.panelCode = "426";
    WriteDenState(moduleData, state);
    // Positions 8 to 10 still hold 4, 5 and 9, because those fields went back as they were read.
    EXPECT_EQ(moduleData, "7ABCDE 459426(" + std::string(114, 'x'));
    std::string empty;
    WriteDenState(empty, ReadDenState("3EDCBA*459162("));
    EXPECT_EQ(empty, "3EDCBA*459162(");
    // A code too long for its place is cut to it, never running into the next value.
    std::string data(14, ' ');
    state = DenState{};
    state.jewelCode = "ABCDEFG";
    // Without the cut, F and G would land on positions 7 and 8, the statue's mark and the pizza's
    // day.
    WriteDenState(data, state);
    EXPECT_EQ(data, " ABCDE        ");
}

}  // namespace
