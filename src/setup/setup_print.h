// Writing the setup program's texts on the console (always a foreground colour on black) and
// reading the sysop's lines.
#pragma once

#include <string>
#include <string_view>

// The longest line the sysop can type: room for any path a host will use.
constexpr int SETUP_LINE_LENGTH = 255;

// Writes CP437 text at the cursor in colour `fg`, without a line end.
void SetupPrint(int fg, std::string_view text);

// Writes CP437 text at the cursor in colour `fg`, then a line end.
void SetupPrintLine(int fg, std::string_view text);

// Reads a line typed by the sysop, ended with Enter and echoed in the current colour; the cursor
// then stands on the next line. Ends the program on SIGHUP or SIGTERM.
std::string SetupReadLine();
