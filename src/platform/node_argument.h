// The node number a host puts on a door's command line ("N1", "n12"), read the same way by every
// program that is told a node.
#pragma once

#include <string>
#include <string_view>

// The command line's arguments joined by blanks, upper-cased, leading blanks dropped, two blanks
// appended; the number is the whole value of the two characters after the first "N" (leading
// blanks, a sign, digits, a fraction's first digit of 5 or more rounding up; 0 without digits).
// Returns false when there is no "N".
bool NodeNumberFromCommandLine(std::string_view commandLine, int& node);

// True when the number after the first "N" goes on past the two characters that are read (N100):
// the two-character rule would give another node (10), whose files another caller may be using.
bool NodeNumberTooLong(std::string_view commandLine);

// The program's arguments (argv[1] on) joined by single blanks: the command line as a host wrote it.
std::string JoinedArguments(int argc, char** argv);
