// NAMELIST.DAT: the caller's name as the host knows it, "~", the game name.
#pragma once

#include <string>
#include <string_view>

// The game-name part of one line (after the first "~", trimmed, at most 15 characters), or "".
std::string NameListValue(std::string_view line);

// The game name of the first line whose key matches, or "". A line without "~" read before the
// match raises a RuntimeFault.
std::string FindGameName(std::string_view bytes, std::string_view key);

// Looks the key up in dataPath + "NAMELIST.DAT".
std::string LookupGameName(const std::string& dataPath, const std::string& key);
