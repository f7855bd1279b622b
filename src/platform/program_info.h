// The two questions every program answers before anything else: --help and --version.
#pragma once

#include <string>
#include <string_view>

// What the command line asks for: the usage text when the first argument is exactly "--help",
// "<program> <version>" and a line end when it is exactly "--version", else empty text (the
// command line is then the program's own).
std::string ProgramInfoText(int argc, char** argv, std::string_view program, std::string_view usage);

// Writes ProgramInfoText to standard output and returns true when it is not empty; the program
// then ends with status 0.
bool AnswerProgramInfo(int argc, char** argv, std::string_view program, std::string_view usage);
