// The Patient List's order as a rule over values: the Shell sort by experience that ranks it.
#pragma once

#include <string>
#include <vector>

constexpr int CAST_LIMIT = 999;  // names the list has room for

struct CastEntry {
    std::string name;  // as NameListValue gives it
    long sortKey = 0;  // experience, rounded
};

// The Shell sort exactly as the list uses it, highest key first; equal keys are exchanged when
// they meet.
void SortCast(std::vector<CastEntry>& entries);
