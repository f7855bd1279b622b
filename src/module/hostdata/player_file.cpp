#include "module/hostdata/player_file.h"
PlayerRecord ParsePlayerRecord(std::string_view) { return {}; }
std::string FormatPlayerRecord(const PlayerRecord&) { return ""; }
bool RecordNameMatches(std::string_view, std::string_view) { return false; }
bool RecordEndsSearch(std::string_view) { return true; }
void LoadPlayer(const std::string&) {}
void WritePlayerRecord(const std::string&, const PlayerRecord&) {}
void SavePlayer() {}
