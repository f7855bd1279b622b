#include "module/hostdata/item_tables.h"
ItemTables ParseItemTables(std::string_view) { return {}; }
void LoadItemTables() {}
long long LevelEntry(const long long (&table)[LEVEL_COUNT + 1], long long level) { return table[level < 1 ? 1 : level > 12 ? 12 : level]; }
