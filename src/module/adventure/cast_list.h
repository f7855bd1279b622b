// The Cast of Crazies: every player ranked by experience, in pages.
#pragma once

#include <string>
#include <vector>

constexpr int CAST_LIMIT = 999;
constexpr int MESSAGE_CAST_HEADINGS = 144;

struct CastEntry {
    std::string name;  // as NameListValue gives it
    long sortKey = 0;  // experience, rounded
};

// The Shell sort exactly as the list uses it, highest key first; equal keys are exchanged when
// they meet.
void SortCast(std::vector<CastEntry>& entries);

void ShowCastOfCrazies();
