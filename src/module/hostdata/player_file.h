// PLAYERS.DAT: 240-byte records searched by name, read in large blocks, written one whole record
// per pwrite.
#pragma once

#include <string>
#include <string_view>

#include "module/hostdata/player_record.h"

// A record's fields, each by its kind (player_record.h).
PlayerRecord ParsePlayerRecord(std::string_view record);
// The 240 bytes the writer puts on disk for a record: every field fitted to its width.
std::string FormatPlayerRecord(const PlayerRecord& record);
// True when the record's stored name (trailing blanks cut) equals searchName, without regard to case.
bool RecordNameMatches(std::string_view record, std::string_view searchName);
// True when the record's first byte ends a search (below 32 or above 128).
bool RecordEndsSearch(std::string_view record);

// Searches dataPath + "PLAYERS.DAT" for `name`; on a match fills hostdata.LoadedRecord and
// loadedName, otherwise empties loadedName.
void LoadPlayer(const std::string& dataPath, const std::string& name);
// Replaces the record of searchName in dataPath + "PLAYERS.DAT" with `record`; nothing when there
// is no match.
void WritePlayerRecord(const std::string& dataPath, const std::string& searchName,
                       const PlayerRecord& record);

// The caller's save: when playerLoaded is set, writes the caller's record over the record of the
// caller's name in the data directory; otherwise nothing. Run before every command and on the way
// out.
void SavePlayer();
