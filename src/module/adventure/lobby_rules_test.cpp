/*
 * Checks when the scream bonus is due, how it is rounded and limited, and that giving it changes
 * the day's mark alone.
 */
#include "module/adventure/lobby_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(ScreamBonusDue, AsManyScreamsAsClosetFightsAboveOneOnceADay) {
    struct Case {
        int screams;
        std::string closetFights;
        char screamDay;
        bool due;
    };
    // Today is '3' in each case. " 3" and "3.0" match three screams by value, while "1" and "0"
    // match their counts but fail the rule of more than one.
    const Case cases[] = {
        {3, "3", '2', true},   {3, "3", '3', false}, {2, "3", '2', false}, {4, "3", '2', false},
        {1, "1", '2', false},  {0, "0", '2', false}, {2, "2", ' ', true},  {3, " 3", '2', true},
        {3, "3.0", '2', true}, {3, "x", '2', false},
    };
    for (const Case& c : cases) {
        DenState state;
        state.screamDay = c.screamDay;
        EXPECT_EQ(ScreamBonusDue(c.screams, c.closetFights, state, '3'), c.due)
            << c.screams << " '" << c.closetFights << "' " << c.screamDay;
    }
}

TEST(ScreamBonus, HalfAgainTheLevelsExperienceRoundedDown) {
    ItemTables tables;
    tables.levelExperience[1] = 7;
    tables.levelExperience[3] = 250;
    tables.levelExperience[4] = -7;
    tables.levelExperience[12] = LLONG_MAX;
    struct Case {
        long long level;
        long long bonus;
    };
    // Level 0 is expected to use level 1 and level 13 to use level 12. Half again 7 is 10.5 and
    // gives 10; for -7 it is -10.5 and gives -11, where cutting off the fraction would give -10.
    const Case cases[] = {{1, 10}, {0, 10}, {3, 375}, {4, -11}, {12, LLONG_MAX}, {13, LLONG_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(ScreamBonus(tables, c.level), c.bonus) << c.level;
}

TEST(AfterScreamBonus, TakesTodaysMark) {
    DenState state;
    state.screamDay = '2';
    DenState after = AfterScreamBonus(state, '3');
    EXPECT_EQ(after.screamDay, '3');
    // With the old mark put back, the whole states must be equal, which shows that no other field
    // was touched.
    after.screamDay = '2';
    EXPECT_EQ(after, state);
}

}  // namespace
