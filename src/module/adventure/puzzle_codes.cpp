#include "module/adventure/puzzle_codes.h"

#include "module/adventure/module_data.h"
#include "module/adventure/puzzle_rules.h"
#include "module/common/text.h"

// Each slot is drawn until it takes a letter no earlier slot holds.
std::string NewJewelCode() {
    std::string code;
    while (code.size() < static_cast<std::size_t>(JEWEL_COUNT))
        code = JewelCodeAfterDraw(code, RandomWhole(JEWEL_COUNT));
    return code;
}

// Three draws, all drawn again until no two are equal.
std::string NewPanelCode() {
    for (;;) {
        const int first = RandomWhole(PANEL_TOTAL);
        const int second = RandomWhole(PANEL_TOTAL);
        const int third = RandomWhole(PANEL_TOTAL);
        std::string code = PanelCodeFromDraws(first, second, third);
        if (!code.empty()) return code;
    }
}

void RepairPuzzleCodes() {
    DenState state = CallerDenState();
    if (JewelCodeNeedsRepair(state)) state.jewelCode = NewJewelCode();
    if (PanelCodeNeedsRepair(state)) state.panelCode = NewPanelCode();
    StoreCallerDenState(state);
}
