/*
 * Runs a table of command lines through NodeNumberFromCommandLine and compares the result and,
 * where an N is found, the number stored.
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
        // No row expects 99, so a call that returns true without storing a number fails the check
        // below.
        int node = 99;
        EXPECT_EQ(NodeNumberFromCommandLine(c.commandLine, node), c.found) << c.commandLine;
        if (c.found) {
            EXPECT_EQ(node, c.node) << c.commandLine;
        }
    }
}

}  // namespace
