// The lobby's scream as rules over values: when the scream bonus is due and what it gives.
#pragma once

#include <string>

#include "module/adventure/module_data.h"
#include "module/hostdata/item_tables.h"

// Due when the screams since the program started equal the caller's closet fights (by numeric
// value), are more than one, and no bonus was given under today's mark.
bool ScreamBonusDue(int screamCount, const std::string& closetFights, const DenState& state, char today);
// The bonus: half again the level's levelExperience, rounded down, saturated.
long long ScreamBonus(const ItemTables& tables, long long level);
// The state once the bonus is given: today's mark.
DenState AfterScreamBonus(DenState state, char today);
