/*
 * Runs tables of command lines through the number reader and the too-long check, printing the text
 * that failed.
 */
#include "platform/node_argument.h"

#include <gtest/gtest.h>

namespace {

struct NodeCase {
    const char* commandLine;
    bool found;
    int node;
};

TEST(NodeArgument, TheWholeValueOfTheTwoCharactersAfterTheFirstN) {
    const NodeCase cases[] = {
        {"N0", true, 0},    {"n3", true, 3},   {"N18", true, 18},  {"N", true, 0},     {"N5X", true, 5},
        {"NODE3", true, 0}, {"  N7", true, 7}, {"N123", true, 12}, {"X N4", true, 4},  {"N 9", true, 9},
        {"N-3", true, -3},  {"N+4", true, 4},  {"N.5", true, 1},   {"N.4", true, 0},   {"N7.", true, 7},
        {"N-.", true, 0},   {"", false, 0},    {"12", false, 0},   {"N1 N2", true, 1},
    };
    for (const NodeCase& c : cases) {
        // No case expects 99, so a call that reports an N but leaves node unset fails.
        int node = 99;
        EXPECT_EQ(NodeNumberFromCommandLine(c.commandLine, node), c.found) << c.commandLine;
        if (c.found) {
            EXPECT_EQ(node, c.node) << c.commandLine;
        }
    }
}

// Digits beyond the two characters read would make the node another one: N100 is no node 10.
TEST(NodeArgument, ANumberLongerThanTwoCharactersIsTooLong) {
    for (const char* line : {"N100", "n123", "N  12", "N-10", "X N999 Y", "N1234"})
        EXPECT_TRUE(NodeNumberTooLong(line)) << line;
    // "N1 0" stops at the blank and "N12.5" at the point, so the later digits do not count; in
    // "NODE3" the O ends the number before it starts.
    for (const char* line : {"N0", "N18", "N 9", "N5X", "N1 0", "N12.5", "NODE3", "", "12", "N", "N99"})
        EXPECT_FALSE(NodeNumberTooLong(line)) << line;
}

}  // namespace
