// The node number from the command line.
#pragma once

#include <string>
#include <string_view>

// The command line's arguments joined by blanks, upper-cased, leading blanks dropped, two blanks
// appended; the number is the numeric value of the two characters after the first "N".
// Returns false when there is no "N".
bool ParseNodeNumber(std::string_view commandLine, int& node);

// The four-line note for a missing node number.
extern const char* const NODE_NOTE_LINES[4];
