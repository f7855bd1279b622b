// The Cast of Crazies: every player ranked by experience, in pages.
#pragma once

#include <string>
#include <vector>

#include "module/hostdata/player_record.h"

constexpr int CAST_LIMIT = 999;
constexpr int MESSAGE_CAST_HEADINGS = 144;

struct CastEntry {
    std::string name;  // as NameListValue gives it
    long sortKey = 0;  // experience, rounded
};

// The Shell sort exactly as the list uses it, highest key first; equal keys are exchanged when
// they meet.
void SortCast(std::vector<CastEntry>& entries);

// One list row (ending in CR LF) for a player's record and its stored name; the caller's own row is
// the one whose stored name equals callerName exactly.
std::string CastRow(const PlayerRecord& record, const std::string& storedName, const std::string& callerName);

// Pass 1 over the name list (at most CAST_LIMIT lines), the sort, and pass 2, which loads every
// name again and shows its row, in pages of 15 and then 20 rows.
void ShowCastOfCrazies();
