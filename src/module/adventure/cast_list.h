// The Patient List ("Request a Patient List", key 1 at the information terminal), which the den
// calls the Cast of Crazies: every player ranked by experience, in pages.
#pragma once

#include <string>

#include "module/adventure/cast_list_rules.h"
#include "module/hostdata/player_record.h"

constexpr int MESSAGE_CAST_HEADINGS = 144;

// One list row (ending in CR LF) for a player's record and its stored name; the caller's own row is
// the one whose stored name equals callerName exactly.
std::string CastRow(const PlayerRecord& record, const std::string& storedName, const std::string& callerName);

// Pass 1 over the name list (at most CAST_LIMIT lines), the sort, and pass 2, which loads every
// name again and shows its row, in pages of 15 and then 20 rows.
void ShowCastOfCrazies();
