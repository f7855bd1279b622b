// The encounter in the Lair as rules over values: what a key does for a caller of either sex, the
// weapon the kill names, the kill's reward from the level tables and what the death leaves.
#pragma once

#include <string>

#include "module/adventure/module_data.h"
#include "module/hostdata/item_tables.h"
#include "module/hostdata/player_record.h"

constexpr int REWARD_FACTOR = 8;            // the kill pays eight times the level's amounts
constexpr std::size_t WISDOM_SHORTEST = 2;  // shorter words are not written to the ShadeLog

enum LairAction {
    LAIR_NO_ACTION,  // any other key: the no-match answer
    LAIR_KILL,       // "K"
    LAIR_TALK,       // "T" from a female caller: Grave Shade kills her
    LAIR_KISS,       // "G" from a male caller: Grave Shade kills him
};

// The action of the key (its first character, upper-cased) for a caller whose sex field is `sex`.
LairAction LairActionFor(const std::string& sex, const std::string& key);

// Every command in the Lair closes both doors: each visit needs both puzzles solved again.
DenState WithLairDoorsClosed(DenState state);

// "A" to "L" are weapons 1 to 12; any other character (a lower-case one too), or none, is entry 0.
int EncounterWeaponIndex(const std::string& weaponCode);

struct KillReward {
    long long bucks = 0;       // REWARD_FACTOR times the level's levelBucks
    long long experience = 0;  // REWARD_FACTOR times the level's levelExperience
};

// The reward at the given skill level (levels outside 1-12 read the nearest entry); saturated.
KillReward KillRewardFor(const ItemTables& tables, long long level);
// The record with the reward added to its money on hand and its experience.
PlayerRecord WithKillReward(PlayerRecord record, const KillReward& reward);

// The record as Grave Shade leaves it: the killed mark set and no hit points.
PlayerRecord SlainRecord(PlayerRecord record);

// True when the caller's words (trailing blanks cut) are long enough for the ShadeLog.
bool WisdomKept(const std::string& words);
