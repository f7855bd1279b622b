#include "module/hostdata/item_tables.h"

#include "module/common/text.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

constexpr char FIRST_ITEM_CODE = 'A';  // entry 1

// The next item; a file that ends before it says which item of which list it needed, so the sysop
// knows how far the tables got.
std::string ReadListItem(TextCursor& cursor, int listNumber, const ItemList& list, int i) {
    if (TextItemsAtEnd(cursor))
        RaiseFault("input past end of file at item " + std::to_string(i + 1) + " of " +
                   std::to_string(list.items) + " in list " + std::to_string(listNumber));
    return ReadTextItem(cursor);
}

// One list's items into its table, if it has one; a number item counts by the numeric rule.
void ReadList(TextCursor& cursor, int listNumber, const ItemList& list, ItemTables& tables) {
    for (int i = 0; i < list.items; ++i) {
        const std::string item = ReadListItem(cursor, listNumber, list, i);
        if (list.kind == ITEM_TEXT && list.texts != nullptr) (tables.*list.texts)[i] = item;
        if (list.kind == ITEM_NUMBER && list.numbers != nullptr)
            (tables.*list.numbers)[i + 1] = WholeValue(item);
    }
}

}  // namespace

int ItemCodeEntry(char code) {
    const int entry = code - FIRST_ITEM_CODE + 1;
    return entry >= 1 && entry < ITEM_ENTRIES ? entry : 0;
}

// Every list is read in order, the unused ones too, since they stand between the ones the module
// needs; ReadTextItem raises once the file ends early. Nothing after list 14 is read.
ItemTables ParseItemTables(std::string_view bytes) {
    ItemTables tables;
    TextCursor cursor{bytes, 0};
    int listNumber = 0;
    for (const ItemList& list : STUFF_LISTS)
        ReadList(cursor, ++listNumber, list, tables);
    return tables;
}

// Only the start of the file is read, up to a bound far above any real item tables: nothing after
// list 14 is used, so a file of any length (a damaged or sparse one) costs no more memory. Lists
// that run on past the bound are damage: the line the bound cuts is not read, so no item is taken
// from a part of itself.
ItemTables LoadItemTables(const std::string& dataPath) {
    const std::string path = dataPath + "Stuff.Dat";
    std::string bytes = ReadFileStart(path, SMALL_FILE_BOUND + 1);
    const bool cut = bytes.size() > SMALL_FILE_BOUND;
    if (cut) {
        const size_t lastEnd = bytes.rfind('\n', SMALL_FILE_BOUND - 1);
        bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    return NameFileInFaults(path, [&] {
        try {
            return ParseItemTables(bytes);
        } catch (const RuntimeFault&) {
            if (!cut) throw;
            RaiseFault("the fourteen lists go on past its first " + std::to_string(SMALL_FILE_BOUND) +
                       " bytes, so the file is damaged");
        }
    });
}

long long LevelEntry(const long long (&table)[LEVEL_COUNT + 1], long long level) {
    if (level < 1) level = 1;
    if (level > LEVEL_COUNT) level = LEVEL_COUNT;
    return table[level];
}
