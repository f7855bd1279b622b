#include "module/hostdata/item_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "module/hostdata/test_data_dir.h"
#include "platform/fault.h"

namespace {

// The fourteen lists, one item per line; list k's numbers are k * 100 + index so that a list read
// in the wrong place shows.
std::vector<std::string> StuffItems() {
    std::vector<std::string> items;
    // Lists 1 to 4 have 13 texts each and so take indexes 0 to 51; the weapon names start at 26.
    for (const char* list : {"defense", "defnote", "weapon", "wpnote"})
        for (int i = 0; i <= 12; ++i)
            items.push_back(std::string(list) + " " + std::to_string(i));
    // List 12 is one item shorter than its neighbours; a wrong length here would shift every list
    // behind it. List 6 starts at index 64, after the 12 items of list 5.
    for (int list = 5; list <= 13; ++list)
        for (int i = 1; i <= (list == 12 ? 11 : 12); ++i)
            items.push_back(std::to_string(list * 100 + i));
    for (int i = 1; i <= 11; ++i)
        items.push_back("text " + std::to_string(i));
    return items;
}

std::string Lines(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += item + "\r\n";
    return text;
}

TEST(ParseItemTables, ReadsTheFourteenListsInOrder) {
    // The extra line must change nothing, since reading stops after list 14.
    const ItemTables t = ParseItemTables(Lines(StuffItems()) + "anything after list 14\r\n");
    EXPECT_EQ(t.defenseNames[0], "defense 0");
    EXPECT_EQ(t.defenseNames[12], "defense 12");
    EXPECT_EQ(t.defenseNotes[3], "defnote 3");
    EXPECT_EQ(t.weaponNames[1], "weapon 1");
    EXPECT_EQ(t.weaponNotes[12], "wpnote 12");
    EXPECT_EQ(t.levelMaxHits[1], 601);
    EXPECT_EQ(t.levelMaxHits[12], 612);
    EXPECT_EQ(t.levelBucks[5], 1005);
    EXPECT_EQ(t.levelExperience[12], 1112);
}

TEST(ParseItemTables, AQuotedItemHoldsACommaAndNumbersFollowTheNumericRule) {
    std::vector<std::string> items = StuffItems();
    items[26] = "\"Sword, rusty\"";  // weapon 0
    items[27] = "Axe, Big";          // unquoted: two items, everything behind moves on one
    // Takes out "weapon 2", whose place "Big" now fills, so the item count stays right and "weapon
    // 3" is entry 3 again.
    items.erase(items.begin() + 28);
    items[52 + 12 - 1] = " 45.5 hit points";  // levelMaxHits[1], one line up since "Axe, Big" is two items
    const ItemTables t = ParseItemTables(Lines(items));
    EXPECT_EQ(t.weaponNames[0], "Sword, rusty");
    EXPECT_EQ(t.weaponNames[1], "Axe");
    EXPECT_EQ(t.weaponNames[2], "Big");
    EXPECT_EQ(t.weaponNames[3], "weapon 3");
    // 45.5 is read up to the blank before "hit", then rounded away from zero to 46.
    EXPECT_EQ(t.levelMaxHits[1], 46);
}

// The item removed belongs to a list that fills no table, yet its absence must still raise,
// because unused lists are read as well.
TEST(ParseItemTables, AFileEndingBeforeTheLastItemOfListFourteenIsAFault) {
    std::vector<std::string> items = StuffItems();
    items.pop_back();
    EXPECT_THROW(ParseItemTables(Lines(items)), RuntimeFault);
    EXPECT_THROW(ParseItemTables(""), RuntimeFault);
    EXPECT_NO_THROW(ParseItemTables(Lines(StuffItems())));
}

TEST(LoadItemTables, AMissingFileIsAFault) {
    TestDataDir dir;
    EXPECT_THROW(LoadItemTables(dir.path), RuntimeFault);
    dir.Write("Stuff.Dat", Lines(StuffItems()));
    EXPECT_EQ(LoadItemTables(dir.path).weaponNames[4], "weapon 4");
}

// The tables are read from the file's start: behind them a file may be of any length, and one
// whose lists never end within the bound is damaged, read no further than that.
TEST(LoadItemTables, ReadsNoMoreThanTheBound) {
    TestDataDir dir;
    dir.Write("Stuff.Dat", Lines(StuffItems()));
    const std::string path = dir.path + "Stuff.Dat";
    ASSERT_EQ(truncate(path.c_str(), 1LL << 30), 0);  // a sparse gigabyte of NULs behind the lists
    EXPECT_EQ(LoadItemTables(dir.path).weaponNames[4], "weapon 4");

    std::vector<std::string> lastShort = StuffItems();
    lastShort.pop_back();
    const struct {
        const char* what;
        std::string start;  // the file's bytes before a sparse gigabyte of NULs
    } damaged[] = {
        {"NULs alone: one endless item", ""},
        {"the last item of list 14 an endless one", Lines(lastShort)},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        dir.Write("Stuff.Dat", c.start);
        ASSERT_EQ(truncate(path.c_str(), 1LL << 30), 0);
        try {
            LoadItemTables(dir.path);
            ADD_FAILURE() << "no fault";
        } catch (const RuntimeFault& fault) {
            EXPECT_NE(std::string(fault.what())
                          .find("Stuff.Dat: the fourteen lists go on past its first 1048576 bytes"),
                      std::string::npos)
                << fault.what();
        }
    }
}

// Slot 0 of a level table is never filled from the file, so level 0 must give entry 1 (601), not
// the 0 stored there.
TEST(LevelEntry, LevelsOutsideOneToTwelveUseTheNearestEnd) {
    const ItemTables t = ParseItemTables(Lines(StuffItems()));
    const std::pair<long long, long long> cases[] = {{-5, 601}, {0, 601},  {1, 601}, {7, 607},
                                                     {12, 612}, {13, 612}, {99, 612}};
    for (auto [level, entry] : cases)
        EXPECT_EQ(LevelEntry(t.levelMaxHits, level), entry) << level;
}

}  // namespace
