// STUFF.DAT: Mazoria's item tables, described once: the fourteen lists in file order, which table
// each fills, and how an item code selects an entry.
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

enum ItemKind { ITEM_TEXT, ITEM_NUMBER };

// One list of the file: texts go to entries 0 up, numbers to entries 1 up; a list without a table
// is read only to get past it.
struct ItemList {
    int items;
    ItemKind kind;
    std::string (ItemTables::*texts)[ITEM_ENTRIES];     // a text list's table, or null
    long long (ItemTables::*numbers)[LEVEL_COUNT + 1];  // a number list's table, or null
};

constexpr ItemList STUFF_LISTS[] = {
    {ITEM_ENTRIES, ITEM_TEXT, &ItemTables::defenseNames, nullptr},      // 1
    {ITEM_ENTRIES, ITEM_TEXT, &ItemTables::defenseNotes, nullptr},      // 2
    {ITEM_ENTRIES, ITEM_TEXT, &ItemTables::weaponNames, nullptr},       // 3
    {ITEM_ENTRIES, ITEM_TEXT, &ItemTables::weaponNotes, nullptr},       // 4
    {LEVEL_COUNT, ITEM_NUMBER, nullptr, nullptr},                       // 5
    {LEVEL_COUNT, ITEM_NUMBER, nullptr, &ItemTables::levelMaxHits},     // 6
    {LEVEL_COUNT, ITEM_NUMBER, nullptr, nullptr},                       // 7
    {LEVEL_COUNT, ITEM_NUMBER, nullptr, nullptr},                       // 8
    {LEVEL_COUNT, ITEM_NUMBER, nullptr, nullptr},                       // 9
    {LEVEL_COUNT, ITEM_NUMBER, nullptr, &ItemTables::levelBucks},       // 10
    {LEVEL_COUNT, ITEM_NUMBER, nullptr, &ItemTables::levelExperience},  // 11
    {11, ITEM_NUMBER, nullptr, nullptr},                                // 12
    {LEVEL_COUNT, ITEM_NUMBER, nullptr, nullptr},                       // 13
    {11, ITEM_TEXT, nullptr, nullptr},                                  // 14
};

// Each list's table is of its kind and has room for all its items.
constexpr bool ListsFitTheirTables() {
    for (const ItemList& list : STUFF_LISTS) {
        if (list.texts != nullptr && (list.kind != ITEM_TEXT || list.items > ITEM_ENTRIES)) return false;
        if (list.numbers != nullptr && (list.kind != ITEM_NUMBER || list.items > LEVEL_COUNT)) return false;
    }
    return true;
}
static_assert(ListsFitTheirTables());

// The entry an item code selects: "A" to "L" are entries 1 to 12; any other character is 0.
int ItemCodeEntry(char code);

// Reads the fourteen lists in order from the file's bytes; raises a RuntimeFault when the file
// ends before the last item of list 14.
ItemTables ParseItemTables(std::string_view bytes);

// The tables of dataPath + "Stuff.Dat".
ItemTables LoadItemTables(const std::string& dataPath);

// A per-level table's entry; levels below 1 read entry 1 and levels above 12 entry 12.
long long LevelEntry(const long long (&table)[LEVEL_COUNT + 1], long long level);
