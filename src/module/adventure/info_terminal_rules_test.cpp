/*
 * Checks the pizza rules with fixed draws in place of random ones, from the day's mark through the
 * order's words to what each kind of pizza adds to a record.
 */
#include "module/adventure/info_terminal_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(PizzaRefused, OnTodaysMarkAndAnOrderTakesIt) {
    DenState state;
    state.pizzaDay = '3';
    EXPECT_TRUE(PizzaRefused(state, '3'));
    EXPECT_FALSE(PizzaRefused(state, '4'));
    EXPECT_EQ(AfterPizzaOrder(state, '4').pizzaDay, '4');
}

TEST(PizzaOrder, QuotesEachDrawnWord) {
    struct Case {
        int size, first, second;
        std::string order;
    };
    const Case cases[] = {
        {1, 1, 1, "large pizza with hamburger and mushrooms"},
        {2, 2, 2, "medium pizza with canadian bacon and extra cheese"},
        {3, 2, 3, "small pizza with canadian bacon and bell peppers"},
        {3, 3, 3, "small pizza with pepperoni and bell peppers"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PizzaOrder(c.size, c.first, c.second), c.order);
}

TEST(PizzaOutcome, OneArrivalInThreeThenFreeOrLate) {
    EXPECT_TRUE(PizzaArrives(1));
    EXPECT_FALSE(PizzaArrives(2));
    EXPECT_FALSE(PizzaArrives(3));
    EXPECT_TRUE(PizzaIsFree(1));
    EXPECT_FALSE(PizzaIsFree(2));
    for (int draw = 1; draw <= FREE_FIGHTS_DRAW; ++draw)
        EXPECT_EQ(FreePizzaFights(draw), draw + 1);
}

TEST(PizzaOutcome, TheFreePizzaAddsFightsAndTheLateOneExperience) {
    PlayerRecord record;
    record.closetFights = "10";
    record.experience = "1200";
    // The record is passed by value, so it keeps 10 fights and 1200 experience, and each
    // expectation below starts from those numbers again.
    EXPECT_EQ(WithFreePizza(record, 4).closetFights, "14");
    EXPECT_EQ(WithFreePizza(record, 4).experience, "1200");
    ItemTables tables;
    tables.levelExperience[3] = 150;
    tables.levelExperience[12] = LLONG_MAX;
    EXPECT_EQ(LatePizzaPerMinute(tables, 3), 150);
    EXPECT_EQ(LatePizzaGain(150, 10), 1500);
    // Level 20 is expected to use the entry of level 12. That entry is LLONG_MAX, so two minutes
    // late must stay at the limit instead of overflowing.
    EXPECT_EQ(LatePizzaGain(LatePizzaPerMinute(tables, 20), 2), LLONG_MAX);
    EXPECT_EQ(WithLatePizza(record, 1500).experience, "2700");
    // The field stops at 99999999, so a saturated gain still leaves a number of eight digits in
    // the record.
    EXPECT_EQ(WithLatePizza(record, LLONG_MAX).experience, "99999999");
    EXPECT_EQ(WithLatePizza(record, 1500).closetFights, "10");
}

}  // namespace
