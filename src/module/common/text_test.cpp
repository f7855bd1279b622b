/*
 * Checks the text helpers against fixed inputs, mostly at the edges: empty or blank text, signs,
 * widths below zero and positions outside the text. Most cases are plain calls with no shared
 * state; the random helper runs on scripted fractions, and the day mark is compared with the
 * clock. The numeric cases reach furthest, since the host's data files are read by the same rule.
 */
#include "module/common/text.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/clock.h"

namespace {

struct NumericCase {
    std::string text;
    double value;
    // Not a plain cast of the value: -2.5 gives -3, and 1e23 stops at LLONG_MAX.
    long long whole;
};

TEST(NumericValue, TakesTheLeadingDecimalNumberAndRoundsHalvesAwayFromZero) {
    const NumericCase cases[] = {
        {"", 0, 0},
        {"   ", 0, 0},
        {"abc", 0, 0},
        {"12", 12, 12},
        {"   12   ", 12, 12},
        {"12abc", 12, 12},
        {"5X", 5, 5},
        {"1-2", 1, 1},
        {"-3", -3, -3},
        {"+4", 4, 4},
        {"-", 0, 0},
        {"- 5", 0, 0},  // a blank after the sign is not part of a number
        {"3.5", 3.5, 4},
        {"-2.5", -2.5, -3},
        {"2.49", 2.49, 2},
        {".5", 0.5, 1},
        {"5.", 5, 5},
        {"1.2.3", 1.2, 1},
        {"0x10", 0, 0},
        {"1e3", 1, 1},
        {"123456789012345", 123456789012345.0, 123456789012345LL},
        {"-123456789012345", -123456789012345.0, -123456789012345LL},
        {"99999999999999999999999", 1e23, LLONG_MAX},
    };
    for (const NumericCase& c : cases) {
        EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(WholeValue(c.text), c.whole) << '"' << c.text << '"';
    }
}

// As a double, 2.4999999999999999999 is exactly 2.5 and would round to 3, so the digits themselves
// must decide. Results out of range stop at LLONG_MAX or, below zero, at -LLONG_MAX rather than
// LLONG_MIN.
TEST(WholeValue, RoundsByTheDecimalDigitsNotByABinaryFraction) {
    EXPECT_EQ(WholeValue("2.4999999999999999999"), 2);
    EXPECT_EQ(WholeValue("9223372036854775807.9"), LLONG_MAX);
    EXPECT_EQ(WholeValue("-99999999999999999999"), -LLONG_MAX);
}

TEST(FixWidth, CutsOrPadsToExactlyTheWidth) {
    EXPECT_EQ(FixWidth("abc", 5), "abc  ");
    EXPECT_EQ(FixWidth("abcdef", 3), "abc");
    EXPECT_EQ(FixWidth("abc", 0), "");
    EXPECT_EQ(FixWidth("abc", -2), "");
    EXPECT_EQ(FixWidth("", 2), "  ");
}

TEST(Numbers, SignedForDisplayPlainForRecords) {
    EXPECT_EQ(SignedNumber(0), " 0");
    EXPECT_EQ(SignedNumber(42), " 42");
    EXPECT_EQ(SignedNumber(-7), "-7");
    EXPECT_EQ(PlainNumber(42), "42");
    EXPECT_EQ(PlainNumber(-7), "-7");
    EXPECT_EQ(PlainNumber(123456789012345LL), "123456789012345");
}

TEST(Texts, CaseAndBlanks) {
    // "{" is the byte right after "z", so it shows a range that is one too wide.
    EXPECT_EQ(UpperCase("abz AZ {\x84\x94}"), "ABZ AZ {\x84\x94}");  // only a-z change
    EXPECT_EQ(TrimRight("  a b  "), "  a b");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // blanks only
}

TEST(RandomWhole, IsTheWholePartOfFractionTimesNPlusOne) {
    // Each call takes the next fraction: 0.5 * 6 + 1 gives 4, while 0.1666 * 6 is 0.9996, whose
    // whole part 0 gives 1.
    RandomScriptForTest({0.0, 0.5, 0.1666, 0.9999999999999999});
    EXPECT_EQ(RandomWhole(6), 1);
    EXPECT_EQ(RandomWhole(6), 4);
    EXPECT_EQ(RandomWhole(6), 1);
    EXPECT_EQ(RandomWhole(1000000000), 1000000000);  // never above n
    // Clears the script so that later tests do not depend on it.
    RandomScriptForTest({});
}

TEST(DayMark, IsTheLastDigitOfTheDayOfMonth) {
    EXPECT_EQ(DayMark(), static_cast<char>('0' + DayOfMonth() % 10));
}

TEST(CharAt, PositionsCountFromOneAndSettingPadsWithBlanks) {
    std::string text = "ab";
    // Positions 3 and 4 become blanks before "+" lands on 5.
    SetCharAt(text, 5, '+');
    EXPECT_EQ(text, "ab  +");
    SetCharAt(text, 1, 'X');
    EXPECT_EQ(text, "Xb  +");
    SetCharAt(text, 0, 'Z');  // no position 0
    EXPECT_EQ(text, "Xb  +");
    EXPECT_EQ(CharAt(text, 1), 'X');
    EXPECT_EQ(CharAt(text, 5), '+');
    EXPECT_EQ(CharAt(text, 6), ' ');
    EXPECT_EQ(CharAt(text, 0), ' ');
}

}  // namespace
