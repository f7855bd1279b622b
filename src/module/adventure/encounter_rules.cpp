/*
 * Turns the Lair encounter into steps over values: each function works on copies and returns a
 * result, so nothing changes until the caller stores it. LairCommand closes the doors, then lets
 * the action decide between the kill's weapon, reward and wisdom check and the death's record.
 */
#include "module/adventure/encounter_rules.h"

#include "module/common/saturating.h"
#include "module/common/text.h"

LairAction LairActionFor(const std::string& sex, const std::string& key) {
    // An empty key gives an empty command here, not an error, and ends as LAIR_NO_ACTION; only the
    // key is upper-cased, so sex "f" matches nothing.
    const std::string command = UpperCase(key.substr(0, 1));
    if (sex == "F" && command == "T") return LAIR_TALK;
    if (sex == "M" && command == "G") return LAIR_KISS;
    if (command == "K") return LAIR_KILL;
    return LAIR_NO_ACTION;
}

DenState WithLairDoorsClosed(DenState state) {
    state.statueOpen = CLOSED;
    state.panelDoorOpen = CLOSED;
    return state;
}

int EncounterWeaponIndex(const std::string& weaponCode) {
    return weaponCode.empty() ? 0 : ItemCodeEntry(weaponCode[0]);
}

KillReward KillRewardFor(const ItemTables& tables, long long level) {
    KillReward reward;
    reward.bucks = SaturatedProduct(REWARD_FACTOR, LevelEntry(tables.levelBucks, level));
    reward.experience = SaturatedProduct(REWARD_FACTOR, LevelEntry(tables.levelExperience, level));
    return reward;
}

PlayerRecord WithKillReward(PlayerRecord record, const KillReward& reward) {
    AddToField(record, BUCKS_ON_HAND_FIELD, reward.bucks);
    AddToField(record, EXPERIENCE_FIELD, reward.experience);
    return record;
}

PlayerRecord SlainRecord(PlayerRecord record) {
    SetCharAt(record.flags, FLAG_KILLED, KILLED_MARK);
    record.hitPoints = PlainNumber(0);
    return record;
}

bool WisdomKept(const std::string& words) {
    // Leading blanks count: " x" is kept, "x " is not.
    return TrimRight(words).size() >= WISDOM_SHORTEST;
}
