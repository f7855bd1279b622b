/*
 * Decides the scream bonus from values passed in and returns a marked copy of the state, leaving
 * the storing to the caller.
 */
#include "module/adventure/lobby_rules.h"

#include "module/common/saturating.h"
#include "module/common/text.h"

bool ScreamBonusDue(int screamCount, const std::string& closetFights, const DenState& state, char today) {
    // With "3" closet fights the third scream is due, and a fourth ends it again.
    return screamCount == NumericValue(closetFights) && screamCount > 1 && state.screamDay != today;
}

long long ScreamBonus(const ItemTables& tables, long long level) {
    return FloorOfHalfAgain(LevelEntry(tables.levelExperience, level));
}

DenState AfterScreamBonus(DenState state, char today) {
    state.screamDay = today;
    return state;
}
