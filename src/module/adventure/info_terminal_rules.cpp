/*
 * Turns the pizza delivery's draws into results over plain values. The day's mark is tested and
 * set on a DenState, draws become the order's words or an outcome, and the prizes go into a copy
 * of the record that the caller must store. No draw is made here, so the ranges in the header are
 * the caller's to keep.
 */
#include "module/adventure/info_terminal_rules.h"

#include "module/common/saturating.h"

namespace {

const char* const PIZZA_SIZES[PIZZA_CHOICES] = {"large", "medium", "small"};
const char* const FIRST_TOPPINGS[PIZZA_CHOICES] = {"hamburger", "canadian bacon", "pepperoni"};
const char* const SECOND_TOPPINGS[PIZZA_CHOICES] = {"mushrooms", "extra cheese", "bell peppers"};

}  // namespace

bool PizzaRefused(const DenState& state, char today) {
    return state.pizzaDay == today;
}

DenState AfterPizzaOrder(DenState state, char today) {
    state.pizzaDay = today;
    return state;
}

std::string PizzaOrder(int sizeDraw, int firstDraw, int secondDraw) {
    // Draws count from 1 and the tables from 0, so a draw of 0 or 4 would read outside them. Draws
    // 2, 3 and 1 give "medium pizza with pepperoni and mushrooms".
    return std::string(PIZZA_SIZES[sizeDraw - 1]) + " pizza with " + FIRST_TOPPINGS[firstDraw - 1] + " and " +
           SECOND_TOPPINGS[secondDraw - 1];
}

bool PizzaArrives(int arrivalDraw) {
    return arrivalDraw == 1;
}

bool PizzaIsFree(int kindDraw) {
    return kindDraw == 1;
}

int FreePizzaFights(int fightsDraw) {
    return fightsDraw + 1;
}

PlayerRecord WithFreePizza(PlayerRecord record, int fights) {
    AddToField(record, CLOSET_FIGHTS_FIELD, fights);
    return record;
}

long long LatePizzaPerMinute(const ItemTables& tables, long long level) {
    return LevelEntry(tables.levelExperience, level);
}

long long LatePizzaGain(long long perMinute, long long minutesLate) {
    return SaturatedProduct(perMinute, minutesLate);
}

PlayerRecord WithLatePizza(PlayerRecord record, long long gain) {
    AddToField(record, EXPERIENCE_FIELD, gain);
    return record;
}
