/*
 * Gathers the differences of all golden rows into one string, so a single failure lists them all
 * before the screen itself.
 */
#include "support/golden.h"

::testing::AssertionResult ScreenMatches(const Screen& screen, const std::vector<GoldenRow>& golden) {
    std::string differences;
    for (const GoldenRow& expected : golden) {
        // Columns count from 1: column 3 puts two blanks before the text, and a column below 1
        // would wrap to a huge count.
        const std::string wanted = std::string(static_cast<size_t>(expected.column - 1), ' ') + expected.text;
        const std::string shown = RowText(screen, expected.row);
        if (shown != wanted) {
            differences +=
                "row " + std::to_string(expected.row) + ": \"" + shown + "\", not \"" + wanted + "\"\n";
            // With the wrong text in the row, a colour check could look at some other character.
            continue;
        }
        if (expected.colour < 0) continue;
        const size_t first = expected.text.find_first_not_of(' ');
        if (first == std::string::npos) {
            differences += "row " + std::to_string(expected.row) + ": a colour for a blank text\n";
            continue;
        }
        // Text "  Hi" at column 5 has first = 2, so the cell checked is column 7.
        const int column = expected.column + static_cast<int>(first);
        const int colour = CellAt(screen, expected.row, column).fg;
        if (colour != expected.colour)
            differences += "row " + std::to_string(expected.row) + " column " + std::to_string(column) +
                           ": colour " + std::to_string(colour) + ", not " + std::to_string(expected.colour) +
                           "\n";
    }
    if (differences.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << DescribeScreen(screen);
}
