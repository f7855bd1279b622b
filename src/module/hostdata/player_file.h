// PLAYERS.DAT: 240-byte records searched by name from record 1, read in large blocks into one
// block buffer and compared where they lie, written one whole record per pwrite.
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

// PLAYERS.DAT read once, for many searches that are to see one state of the file: its records
// from record 1 up to the first that ends every search (a stop byte, a record cut short) or the end
// of the file. No search looks past that record, so searching the view finds what searching the
// file at the time it was read finds.
struct PlayersView {
    std::string dataPath;  // where the file lies
    std::string bytes;     // the records
    bool whole = true;     // false when the file holds more records than a view takes in
};
PlayersView ReadPlayersView(const std::string& dataPath);
// LoadPlayer on the view: the same search and the same results. A search that runs past the end
// of a view that is not whole goes on in the file itself.
void LoadPlayerFrom(const PlayersView& view, const std::string& name);
