/*
 * Checks the Lair's rules on plain values, without the test bench, its caller or its files. Most
 * tests run a table of cases and print the case's input on failure, so one run reports every wrong
 * row.
 */
#include "module/adventure/encounter_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(LairActionFor, EachKeyForEachSex) {
    struct Case {
        std::string sex;
        std::string key;
        LairAction action;
    };
    // The kill ignores the sex, so even an empty one gets LAIR_KILL, while "X" and the lower-case
    // "f" get neither death. "Kx" shows that only the key's first character counts.
    const Case cases[] = {
        {"M", "K", LAIR_KILL},      {"F", "k", LAIR_KILL},      {"", "K", LAIR_KILL},
        {"F", "T", LAIR_TALK},      {"F", "t", LAIR_TALK},      {"M", "T", LAIR_NO_ACTION},
        {"M", "G", LAIR_KISS},      {"M", "g", LAIR_KISS},      {"F", "G", LAIR_NO_ACTION},
        {"X", "T", LAIR_NO_ACTION}, {"X", "G", LAIR_NO_ACTION}, {"f", "T", LAIR_NO_ACTION},
        {"M", ">", LAIR_NO_ACTION}, {"M", "", LAIR_NO_ACTION},  {"M", "Kx", LAIR_KILL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LairActionFor(c.sex, c.key), c.action) << "'" << c.sex << "' '" << c.key << "'";
}

TEST(WithLairDoorsClosed, ClosesBothDoorsAndNothingElse) {
    DenState state = ReadDenState("3EDCBA*459162(");
    DenState closed = WithLairDoorsClosed(state);
    EXPECT_EQ(closed.statueOpen, CLOSED);
    EXPECT_EQ(closed.panelDoorOpen, CLOSED);
    state.statueOpen = CLOSED;
    state.panelDoorOpen = CLOSED;
    // The same two fields were closed by hand in the original, so comparing whole states shows
    // that the function left the rest alone.
    EXPECT_EQ(closed, state);
}

TEST(EncounterWeaponIndex, UpperCaseLettersAToLAlone) {
    struct Case {
        std::string code;
        int index;
    };
    // "L" and "M" lie on either side of the upper limit; "c" gives 0 because this code, unlike the
    // key, is not upper-cased.
    const Case cases[] = {{"A", 1}, {"C", 3}, {"L", 12}, {"M", 0}, {"c", 0}, {"0", 0}, {"", 0}, {" ", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(EncounterWeaponIndex(c.code), c.index) << "'" << c.code << "'";
}

TEST(KillRewardFor, EightTimesTheLevelsAmountsSaturated) {
    ItemTables tables;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        tables.levelBucks[level] = 100 * level + 100;
        tables.levelExperience[level] = 50 * level + 100;
    }
    // Eight times this entry exceeds a long long, so level 12 must give LLONG_MAX and not a
    // wrapped number.
    tables.levelBucks[12] = LLONG_MAX / 2;
    struct Case {
        long long level;
        long long bucks;
        long long experience;
    };
    // Level 3 holds 400 and 250, which pay 3200 and 2000. Level 0 reads entry 1 (200 and 150) and
    // level 40 reads entry 12.
    const Case cases[] = {{3, 3200, 2000},
                          {1, 1600, 1200},
                          {0, 1600, 1200},
                          {12, LLONG_MAX, 8 * 700},
                          {40, LLONG_MAX, 8 * 700}};
    for (const Case& c : cases) {
        const KillReward reward = KillRewardFor(tables, c.level);
        EXPECT_EQ(reward.bucks, c.bucks) << c.level;
        EXPECT_EQ(reward.experience, c.experience) << c.level;
    }
}

TEST(WithKillReward, AddsToMoneyAndExperienceWithinTheirFields) {
    PlayerRecord record;
    record.bucksOnHand = "500";
    record.experience = "1200";
    PlayerRecord after = WithKillReward(record, KillReward{3200, 2000});
    EXPECT_EQ(after.bucksOnHand, "3700");
    EXPECT_EQ(after.experience, "3200");
    // The sum stops at the largest number of eight digits instead of overflowing.
    after = WithKillReward(record, KillReward{LLONG_MAX, 0});
    EXPECT_EQ(after.bucksOnHand, "99999999");
}

TEST(SlainRecord, SetsTheKilledMarkAndNoHitPoints) {
    PlayerRecord record;
    record.flags = std::string(19, ' ') + "|";
    record.hitPoints = "45";
    const PlayerRecord slain = SlainRecord(record);
    // The mark replaces the second character only, so the flags keep their length of 20 and the
    // closing "|".
    EXPECT_EQ(slain.flags, " ^" + std::string(17, ' ') + "|");
    EXPECT_EQ(slain.hitPoints, "0");
}

TEST(WisdomKept, TwoCharactersOrMore) {
    struct Case {
        std::string words;
        bool kept;
    };
    const Case cases[] = {{"", false}, {"x", false}, {"x   ", false}, {"xy", true}, {" x", true}};
    for (const Case& c : cases)
        EXPECT_EQ(WisdomKept(c.words), c.kept) << "'" << c.words << "'";
}

}  // namespace
