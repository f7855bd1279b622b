/*
 * Judges stored puzzle codes and builds new ones from draws handed in as numbers, so the results
 * depend on the arguments alone. The repair questions rest on the validity checks, and those
 * combine length, repeats and character range.
 */
#include "module/adventure/puzzle_rules.h"

#include "module/common/text.h"

namespace {

bool AllWithin(std::string_view code, char lowest, char highest) {
    for (char c : code) {
        if (c < lowest || c > highest) return false;
    }
    return true;
}

}  // namespace

bool AnyRepeat(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Starting at i + 1 keeps a character from being compared with itself; a text of one
        // character has no pair and gives false.
        for (std::size_t j = i + 1; j < text.size(); ++j) {
            if (text[i] == text[j]) return true;
        }
    }
    return false;
}

bool ValidJewelCode(std::string_view code) {
    return code.size() == JEWEL_COUNT && !AnyRepeat(code) && AllWithin(code, 'A', 'E');
}

bool ValidPanelCode(std::string_view code) {
    return code.size() == PANELS_PUSHED && !AnyRepeat(code) && AllWithin(code, '1', '6');
}

std::string JewelCodeAfterDraw(const std::string& placed, int draw) {
    // '@' stands just before 'A', so draw 1 gives 'A' and draw 5 gives 'E'.
    const char letter = static_cast<char>('@' + draw);
    if (placed.find(letter) != std::string::npos) return placed;
    return placed + letter;
}

std::string PanelCodeFromDraws(int first, int second, int third) {
    std::string code = PlainNumber(first) + PlainNumber(second) + PlainNumber(third);
    if (first == second || second == third || third == first) return "";
    return code;
}

// A code the puzzles could never accept (a repeat, a character out of range) is replaced, so every
// stored game stays solvable; a valid code is kept.
bool JewelCodeNeedsRepair(const DenState& state) {
    return !ValidJewelCode(state.jewelCode);
}

bool PanelCodeNeedsRepair(const DenState& state) {
    return !ValidPanelCode(state.panelCode);
}
