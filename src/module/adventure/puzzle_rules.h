// What the statue's and the hallway's puzzles share: a code with no character twice, each code's
// valid form, and a new code built from random draws given as values.
#pragma once

#include <string>
#include <string_view>

#include "module/adventure/module_data.h"

constexpr int PANEL_TOTAL = 6;  // panels 1 to 6 in the hallway; PANELS_PUSHED of them make the code

// True when any two characters of the text are equal (every pair compared).
bool AnyRepeat(std::string_view text);

// True when the code is what the record's data model says: A-E once each / three different 1-6.
bool ValidJewelCode(std::string_view code);
bool ValidPanelCode(std::string_view code);

// The jewel code after one draw (1 to JEWEL_COUNT) for its next slot: the draw's letter (64 plus the
// draw) is placed when no earlier slot holds it; otherwise the code is returned unchanged and the
// slot is drawn again. The code is complete at JEWEL_COUNT letters.
std::string JewelCodeAfterDraw(const std::string& placed, int draw);

// The panel code of three draws (1 to PANEL_TOTAL), first drawn first; "" when any two are equal,
// and then all three are drawn again.
std::string PanelCodeFromDraws(int first, int second, int third);

// The codes start-up keeps: true when the stored code could never be solved and must be replaced.
bool JewelCodeNeedsRepair(const DenState& state);
bool PanelCodeNeedsRepair(const DenState& state);
