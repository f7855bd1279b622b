// SHADELOG.DAT, the den's guest book shared by every node: lines are only ever appended.
#pragma once

#include <string>

// DataPath + "SHADELOG.DAT".
std::string ShadeLogPath();
// Appends one line and CR LF to SHADELOG.DAT with one write.
void AppendShadeLog(const std::string& line);
// "`0 " + name fitted to 15 + " - `2" + words.
std::string ShadeLogEntry(const std::string& name, const std::string& words);
