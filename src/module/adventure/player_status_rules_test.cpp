/*
 * Runs tables of edge values through the status screen's rules: item codes, the door guard's value
 * and the sex letter.
 */
#include "module/adventure/player_status_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownItemEntry, TheCodeZeroAloneIsNoItem) {
    struct Case {
        std::string code;
        int entry;
        std::string stored;
    };
    // "00" counts as no item because it is cut to "0" first; "M" lies just past the last item
    // letter and falls back to 1.
    const Case cases[] = {{"0", 0, "0"}, {"00", 0, "0"}, {"A", 1, "A"}, {"c", 3, "C"},
                          {"5", 1, "5"}, {"", 1, ""},    {" ", 1, " "}, {"M", 1, "M"}};
    for (const Case& c : cases) {
        std::string code = c.code;
        EXPECT_EQ(ShownItemEntry(code), c.entry) << "'" << c.code << "'";
        EXPECT_EQ(code, c.stored) << "'" << c.code << "'";
    }
}

TEST(DoorGuardShown, TheNameOnlyWhileTheGuardsValueIsAboveZero) {
    struct Case {
        std::string value;
        std::string shown;
    };
    // "0.5" shows that a fraction above zero is enough; cutting the value to a whole number would
    // give "None".
    const Case cases[] = {{"5", "Brutus"}, {"0.5", "Brutus"}, {"0", "None"}, {"-2", "None"}, {"", "None"}};
    for (const Case& c : cases) {
        PlayerRecord record;
        record.doorGuardName = "Brutus";
        record.doorGuardValue = c.value;
        EXPECT_EQ(DoorGuardShown(record), c.shown) << "'" << c.value << "'";
    }
}

TEST(SexShown, MaleForMAloneElseFemale) {
    EXPECT_EQ(SexShown("M"), "Male");
    // The lower-case "m" is among these because the comparison is exact.
    for (const char* sex : {"F", "", " ", "m", "X"})
        EXPECT_EQ(SexShown(sex), "Female") << "'" << sex << "'";
}

}  // namespace
