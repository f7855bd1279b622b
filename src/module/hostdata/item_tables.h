// STUFF.DAT: Mazoria's item tables.
#pragma once

#include <string>
#include <string_view>

constexpr int ITEM_ENTRIES = 13;  // entries 0-12; 0 is "no item"
constexpr int LEVEL_COUNT = 12;   // skill levels 1-12

struct ItemTables {
    std::string defenseNames[ITEM_ENTRIES];
    std::string defenseNotes[ITEM_ENTRIES];
    std::string weaponNames[ITEM_ENTRIES];
    std::string weaponNotes[ITEM_ENTRIES];
    long long levelMaxHits[LEVEL_COUNT + 1] = {};     // [1]-[12]
    long long levelBucks[LEVEL_COUNT + 1] = {};       // [1]-[12]
    long long levelExperience[LEVEL_COUNT + 1] = {};  // [1]-[12]
};

// Reads the fourteen lists in order from the file's bytes; raises a RuntimeFault when the file
// ends before the last item of list 14.
ItemTables ParseItemTables(std::string_view bytes);

// The tables of dataPath + "Stuff.Dat".
ItemTables LoadItemTables(const std::string& dataPath);

// A per-level table's entry; levels below 1 read entry 1 and levels above 12 entry 12.
long long LevelEntry(const long long (&table)[LEVEL_COUNT + 1], long long level);
