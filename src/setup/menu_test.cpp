/*
 * Tests the menu's key and colour rules as plain functions, with no console or keyboard. A key
 * string becomes a code in MenuKeyCode, and MenuKeyChoice turns that code into a choice or a move
 * of the selection.
 */
#include "setup/menu.h"

#include <gtest/gtest.h>

namespace {

TEST(NextMarkerColour, CyclesYellowGreenRedMagenta) {
    EXPECT_EQ(NextMarkerColour(14), 10);
    EXPECT_EQ(NextMarkerColour(10), 12);
    EXPECT_EQ(NextMarkerColour(12), 13);
    EXPECT_EQ(NextMarkerColour(13), 14);
}

TEST(MenuKeyCode, TakesTheLastCharacter) {
    EXPECT_EQ(MenuKeyCode(""), -1);
    EXPECT_EQ(MenuKeyCode("a"), 'a');
    EXPECT_EQ(MenuKeyCode(std::string("\0H", 2)), 72);
    EXPECT_EQ(MenuKeyCode(std::string("\0\x41", 2)), 'A');
    // Where char is signed this byte is -23, so the test demands the unsigned value 233, which
    // cannot be mistaken for the -1 of no key.
    EXPECT_EQ(MenuKeyCode("\xe9"), 0xe9);
}

struct KeyCase {
    const char* name;
    int code;
    int selected;       // before the key
    int result;         // what MenuKeyChoice returns
    int selectedAfter;  // where the marker stands after it
};

TEST(MenuKeyChoice, ChoosesMovesAndWraps) {
    // All cases use three items, so D would be item 4 and is refused. '@' stands just before 'A'
    // and would count as item 0, the value kept for Esc. The code 0xc1 is 'A' plus 128, so it
    // shows that the high bit is not dropped.
    const KeyCase cases[] = {
        {"Enter takes the selected item", 13, 2, 2, 2},
        {"space takes the selected item", 32, 3, 3, 3},
        {"A", 'A', 2, 1, 2},
        {"b", 'b', 1, 2, 1},
        {"C is the exit item", 'C', 1, 3, 1},
        {"c is the exit item", 'c', 1, 3, 1},
        {"D is past the items", 'D', 1, MENU_KEEP, 1},
        {"the digit 1 is no shortcut", '1', 1, MENU_KEEP, 1},
        {"@ gives 0, which is not Esc", '@', 2, MENU_KEEP, 2},
        {"up", 72, 2, MENU_KEEP, 1},
        {"up wraps from the first item", 72, 1, MENU_KEEP, 3},
        {"down", 80, 2, MENU_KEEP, 3},
        {"down wraps from the last item", 80, 3, MENU_KEEP, 1},
        {"lower-case h does nothing", 'h', 2, MENU_KEEP, 2},
        {"lower-case p does nothing", 'p', 2, MENU_KEEP, 2},
        {"Esc", 27, 3, 0, 3},
        {"a zero byte does nothing", 0, 2, MENU_KEEP, 2},
        {"a byte above 127 does nothing", 0xc1, 2, MENU_KEEP, 2},
    };
    for (const KeyCase& c : cases) {
        // A copy is passed because MenuKeyChoice changes it in place.
        int selected = c.selected;
        EXPECT_EQ(MenuKeyChoice(c.code, 3, selected), c.result) << c.name;
        EXPECT_EQ(selected, c.selectedAfter) << c.name;
    }
}

}  // namespace
