// Symbolic links to the programs, so that a host that starts a program by another name finds it.
#pragma once

#include <string>
#include <string_view>

// The path of the program `name` in the directory of the running program's own file (found
// through /proc/self/exe, links resolved), or empty text when that directory cannot be known.
std::string ProgramBeside(std::string_view name);

// True when anything at all is at `path`, a dangling symbolic link included.
bool PathTaken(const std::string& path);

// Creates `path` as a symbolic link to `target`. Returns empty text when it is made, else the
// system's reason (for a report that goes on after it).
std::string TryMakeSymbolicLink(const std::string& target, const std::string& path);
