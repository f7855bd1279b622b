// The information terminal's pizza delivery as rules over values: the day's order, the order text
// of three draws, and each outcome of the draws that follow.
#pragma once

#include <string>

#include "module/adventure/module_data.h"
#include "module/hostdata/item_tables.h"
#include "module/hostdata/player_record.h"

constexpr int PIZZA_CHOICES = 3;       // each draw of the order picks one of three words
constexpr int PIZZA_ARRIVAL_DRAW = 3;  // a pizza comes on 1 of 1 to 3
constexpr int PIZZA_KIND_DRAW = 2;     // then it is free on 1 of 1 to 2, late on 2
constexpr int FREE_FIGHTS_DRAW = 3;    // a free pizza gives 1 more than a draw of 1 to 3
constexpr int LATENESS_DRAW = 10;      // a late pizza is 1 to 10 minutes late

// True when today's order is used up.
bool PizzaRefused(const DenState& state, char today);
// The state once an order is taken: today's mark (every outcome, no pizza included, uses the day).
DenState AfterPizzaOrder(DenState state, char today);

// size + " pizza with " + first topping + " and " + second topping, each drawn 1 to PIZZA_CHOICES.
std::string PizzaOrder(int sizeDraw, int firstDraw, int secondDraw);

// The draw of 1 to PIZZA_ARRIVAL_DRAW brings a pizza only when it is 1.
bool PizzaArrives(int arrivalDraw);
// The draw of 1 to PIZZA_KIND_DRAW: 1 is the free pizza, anything else the late one.
bool PizzaIsFree(int kindDraw);

// The closet fights a free pizza gives (2 to 4) for a draw of 1 to FREE_FIGHTS_DRAW.
int FreePizzaFights(int fightsDraw);
PlayerRecord WithFreePizza(PlayerRecord record, int fights);

// What the late pizza pays per minute late: the level's levelExperience.
long long LatePizzaPerMinute(const ItemTables& tables, long long level);
// The late pizza's gain, per minute times minutes, saturated.
long long LatePizzaGain(long long perMinute, long long minutesLate);
PlayerRecord WithLatePizza(PlayerRecord record, long long gain);
