/*
 * Checks AddToField with a table of sums: ordinary ones, ones past a field's width and ones past
 * the range of long long.
 */
#include "module/hostdata/player_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(AddToField, KeepsTheSumWithinWhatTheFieldHolds) {
    struct Case {
        std::string value;
        long long amount;
        RecordField field;
        std::string stored;
    };
    // "12.5" is rounded to 13 before 1 is added, hence 14. In the last row the text is held at
    // LLONG_MAX, and adding LLONG_MIN to that gives -1, which fits the field and is stored as it
    // is.
    const Case cases[] = {
        {"1200", 1500, EXPERIENCE_FIELD, "2700"},
        {"", 3, CLOSET_FIGHTS_FIELD, "3"},
        {"12.5", 1, EXPERIENCE_FIELD, "14"},
        {"98", 2, CLOSET_FIGHTS_FIELD, "99"},
        {"99999990", 1000, EXPERIENCE_FIELD, "99999999"},
        {"-99", 50, BUCKS_ON_HAND_FIELD, "-49"},
        {"-9999999", -1, BUCKS_ON_HAND_FIELD,
         "-9999999"},  // a negative sum keeps its minus sign and its digits
        {"-5", -20, CLOSET_FIGHTS_FIELD, "-9"},
        // Hostile values: past every whole number, the sum is still the field's end.
        {"99999999", LLONG_MAX, EXPERIENCE_FIELD, "99999999"},
        {"-9999999", LLONG_MIN, EXPERIENCE_FIELD, "-9999999"},
        {"99999999999999999999", LLONG_MAX, BUCKS_ON_HAND_FIELD, "99999999"},
        {"-99999999999999999999", LLONG_MIN, CLOSET_FIGHTS_FIELD, "-9"},
        {"99999999999999999999", LLONG_MIN, EXPERIENCE_FIELD, "-1"},
    };
    for (const Case& c : cases) {
        PlayerRecord record;
        record.*c.field.value = c.value;
        AddToField(record, c.field, c.amount);
        EXPECT_EQ(record.*c.field.value, c.stored) << c.value << " + " << c.amount;
        // A longer text would lose its last digits when the writer cuts it to the width.
        EXPECT_LE((record.*c.field.value).size(), static_cast<size_t>(c.field.width)) << c.value;
    }
}

}  // namespace
