#include "module/hostdata/item_tables.h"

#include "module/common/text.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

constexpr int SHORT_LIST = 11;  // lists 12 and 14 hold eleven items

void ReadTexts(TextCursor& cursor, std::string* entries, int count) {
    for (int i = 0; i < count; ++i)
        entries[i] = ReadTextItem(cursor);
}

// Items into entries [1]..[count]; a null table reads the list only to get past it.
void ReadNumbers(TextCursor& cursor, long long* table, int count) {
    for (int i = 1; i <= count; ++i) {
        const long long value = WholeValue(ReadTextItem(cursor));
        if (table != nullptr) table[i] = value;
    }
}

void SkipTexts(TextCursor& cursor, int count) {
    for (int i = 0; i < count; ++i)
        ReadTextItem(cursor);
}

}  // namespace

// Every list is read in order, the unused ones too, since they stand between the ones the module
// needs; ReadTextItem raises once the file ends early. Nothing after list 14 is read.
ItemTables ParseItemTables(std::string_view bytes) {
    ItemTables tables;
    TextCursor cursor{bytes, 0};
    ReadTexts(cursor, tables.defenseNames, ITEM_ENTRIES);      // 1
    ReadTexts(cursor, tables.defenseNotes, ITEM_ENTRIES);      // 2
    ReadTexts(cursor, tables.weaponNames, ITEM_ENTRIES);       // 3
    ReadTexts(cursor, tables.weaponNotes, ITEM_ENTRIES);       // 4
    ReadNumbers(cursor, nullptr, LEVEL_COUNT);                 // 5
    ReadNumbers(cursor, tables.levelMaxHits, LEVEL_COUNT);     // 6
    ReadNumbers(cursor, nullptr, LEVEL_COUNT);                 // 7
    ReadNumbers(cursor, nullptr, LEVEL_COUNT);                 // 8
    ReadNumbers(cursor, nullptr, LEVEL_COUNT);                 // 9
    ReadNumbers(cursor, tables.levelBucks, LEVEL_COUNT);       // 10
    ReadNumbers(cursor, tables.levelExperience, LEVEL_COUNT);  // 11
    ReadNumbers(cursor, nullptr, SHORT_LIST);                  // 12
    ReadNumbers(cursor, nullptr, LEVEL_COUNT);                 // 13
    SkipTexts(cursor, SHORT_LIST);                             // 14
    return tables;
}

ItemTables LoadItemTables(const std::string& dataPath) {
    return ParseItemTables(ReadWholeFile(dataPath + "Stuff.Dat"));
}

long long LevelEntry(const long long (&table)[LEVEL_COUNT + 1], long long level) {
    if (level < 1) level = 1;
    if (level > LEVEL_COUNT) level = LEVEL_COUNT;
    return table[level];
}
