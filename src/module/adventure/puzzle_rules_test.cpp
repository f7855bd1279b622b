/*
 * Checks the puzzle rules with fixed draws and fixed record texts, so no random script is needed.
 * The cases cover repeats, the placing of jewel letters one draw at a time, the joining of panel
 * draws, and which stored codes have to be replaced.
 */
#include "module/adventure/puzzle_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AnyRepeat, ComparesEveryPair) {
    struct Case {
        std::string text;
        bool repeat;
    };
    // Blanks count as characters: "ABC  " holds two and repeats, "12 " holds one and does not.
    const Case cases[] = {{"", false},    {"A", false},    {"AB", false},   {"ABCDE", false},
                          {"AA", true},   {"ABCDA", true}, {"ABCBE", true}, {"ABC  ", true},
                          {"12 ", false}, {"1 1", true},   {"   ", true}};
    for (const Case& c : cases)
        EXPECT_EQ(AnyRepeat(c.text), c.repeat) << "'" << c.text << "'";
}

TEST(JewelCodeAfterDraw, PlacesOnlyALetterNoEarlierSlotHolds) {
    struct Case {
        std::string placed;
        int draw;
        std::string after;
    };
    const Case cases[] = {{"", 1, "A"},         {"", 5, "E"},        {"C", 3, "C"},      {"C", 1, "CA"},
                          {"CAEB", 4, "CAEBD"}, {"CAEB", 2, "CAEB"}, {"CAEB", 5, "CAEB"}};
    for (const Case& c : cases)
        EXPECT_EQ(JewelCodeAfterDraw(c.placed, c.draw), c.after) << c.placed << " " << c.draw;
}

TEST(JewelCodeAfterDraw, DrawsUntilEverySlotIsFull) {
    // 3, then 3 again and 1, 5, 2, then 2 again and 4.
    std::string code;
    // The code grows as C, C, CA, CAE, CAEB, CAEB, CAEBD; the repeated 3 and 2 leave it unchanged.
    for (int draw : {3, 3, 1, 5, 2, 2, 4})
        code = JewelCodeAfterDraw(code, draw);
    EXPECT_EQ(code, "CAEBD");
    EXPECT_TRUE(ValidJewelCode(code));
}

TEST(PanelCodeFromDraws, JoinsThreeDifferentDrawsAndRefusesAnyTwoEqual) {
    struct Case {
        int first, second, third;
        std::string code;
    };
    // {1, 4, 1} covers the first and third draw, which a comparison of neighbours alone would
    // miss.
    const Case cases[] = {{4, 1, 6, "416"}, {1, 2, 3, "123"}, {6, 5, 4, "654"}, {1, 1, 4, ""},
                          {1, 4, 1, ""},    {4, 2, 2, ""},    {3, 3, 3, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(PanelCodeFromDraws(c.first, c.second, c.third), c.code) << c.first << c.second << c.third;
}

TEST(PuzzleCodeRepair, OnlyACodeNoAnswerCouldSolveIsReplaced) {
    struct Case {
        std::string moduleData;
        bool jewels;
        bool panels;
    };
    // Counted from 0, the jewel code stands at 1 to 5 and the panel code at 10 to 12. In "3EDCBA
    // 456612 " these are EDCBA and 612, both valid; in "3EDCBA 456 62 " the panel code is " 62",
    // and its blank is out of range.
    const Case cases[] = {
        {"3EDCBA*4561620", false, false}, {"3AAAAA*456111(", true, true},   {"", true, true},
        {"3ABCDF 4561671", true, true},   {"3EDCBA 456 62 ", false, true},  {"3 DCBA 456162 ", true, false},
        {"3abcde 456162 ", true, false},  {"3EDCBA 456612 ", false, false},
    };
    for (const Case& c : cases) {
        const DenState state = ReadDenState(c.moduleData);
        EXPECT_EQ(JewelCodeNeedsRepair(state), c.jewels) << c.moduleData;
        EXPECT_EQ(PanelCodeNeedsRepair(state), c.panels) << c.moduleData;
    }
}

}  // namespace
