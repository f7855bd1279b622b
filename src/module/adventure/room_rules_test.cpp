/*
 * Checks the room rules on tables of small values, with no bench, files or terminal set up.
 */
#include "module/adventure/room_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandKey, TheFirstCharacterUpperCasedAndEnterTheDefault) {
    struct Case {
        std::string typed;
        std::string roomKeys;
        char command;
    };
    // A key outside the set comes back as typed, so "?" with "SE*" gives '?'; matching it to a
    // room is left to the caller.
    const Case cases[] = {
        {"e", "SE*", 'E'}, {"E", "SE*", 'E'}, {"\r", "SE*", '*'}, {"", "LOTR", 'R'},  {"\r", "KG>", '>'},
        {"\r", "", '\r'},  {"?", "SE*", '?'}, {"vx", "", 'V'},    {"1", "123R", '1'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandKey(c.typed, c.roomKeys), c.command) << "'" << c.typed << "' " << c.roomKeys;
}

TEST(Doors, OpenOnAnyMarkButABlank) {
    struct Case {
        char mark;
        bool open;
    };
    for (Case c : {Case{' ', false}, Case{'*', true}, Case{'(', true}, Case{'x', true}}) {
        DenState state;
        state.statueOpen = c.mark;
        EXPECT_EQ(RightDoorOpen(state), c.open) << c.mark;
        EXPECT_FALSE(DoorAheadOpen(state));
        // Without a fresh state the statue's mark would remain and the right door would still
        // count as open.
        state = DenState{};
        state.panelDoorOpen = c.mark;
        EXPECT_EQ(DoorAheadOpen(state), c.open) << c.mark;
        EXPECT_FALSE(RightDoorOpen(state));
    }
}

TEST(KilledAfterCommand, HitPointsBelowOneByNumericValue) {
    struct Case {
        std::string hitPoints;
        bool killed;
    };
    // Text without a number counts as below 1, while a leading blank does no harm: " 2" survives.
    const Case cases[] = {{"45", false}, {"1", false}, {"0", true},   {"-3", true},
                          {"", true},    {"x", true},  {"0.5", true}, {" 2", false}};
    for (const Case& c : cases) {
        PlayerRecord record;
        record.hitPoints = c.hitPoints;
        EXPECT_EQ(KilledAfterCommand(record), c.killed) << "'" << c.hitPoints << "'";
    }
    PlayerRecord record;
    // Twenty characters go in and twenty come out: the mark replaces the second and the closing
    // bar keeps its place.
    record.flags = std::string(19, ' ') + "|";
    EXPECT_EQ(WithKilledMark(record).flags, " ^" + std::string(17, ' ') + "|");
}

}  // namespace
