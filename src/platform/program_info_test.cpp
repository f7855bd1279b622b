/*
 * Checks the text ProgramInfoText returns, without writing to standard output; InfoFor turns a
 * list of strings into the argc and argv that the call expects.
 */
#include "platform/program_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/version.h"

namespace {

std::string InfoFor(std::vector<std::string> args) {
    std::vector<char*> argv;
    // Taken by reference, so the pointers lead into args itself and stay valid through the call.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // The closing null mirrors what main receives; argc comes from args and does not count it.
    argv.push_back(nullptr);
    return ProgramInfoText(static_cast<int>(args.size()), argv.data(), "gravden", "usage\n");
}

TEST(ProgramInfo, OnlyAnExactFirstArgumentIsAnswered) {
    EXPECT_EQ(InfoFor({"gravden", "--help"}), "usage\n");
    EXPECT_EQ(InfoFor({"gravden", "--version"}), std::string("gravden ") + GRAVDEN_VERSION + "\n");
    EXPECT_EQ(InfoFor({"gravden", "--help", "N1"}), "usage\n");
    // Everything else is the program's own command line, a node number included.
    for (const char* other : {"N1", "--HELP", "--help ", "-h", "--versions", "--", ""}) {
        EXPECT_EQ(InfoFor({"gravden", other}), "") << other;
    }
    EXPECT_EQ(InfoFor({"gravden", "N1", "--help"}), "");
    EXPECT_EQ(InfoFor({"gravden"}), "");
}

}  // namespace
