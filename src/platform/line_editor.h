// A line typed at the console, edited with backspace: the setup program's path entry.
#pragma once

#include <string>

// Reads keys until Enter, echoing printable characters at the cursor in the current colours.
// Backspace deletes the last character; at most maxLength characters are taken. Returns the line
// without the Enter; the cursor then goes to the next line.
std::string ConsoleEditLine(int maxLength);
