/*
 * Judges a push by repeats first, then by membership in the code, then by order, and returns
 * changed states as copies for the caller to store.
 */
#include "module/adventure/panels_rules.h"

#include "module/adventure/puzzle_rules.h"
#include "module/common/text.h"

bool PanelsRefusePush(const DenState& state, char today) {
    return state.panelTryDay == today;
}

PanelPush JudgePush(const std::string& typed, const std::string& code) {
    PanelPush judged;
    const std::string pushed = UpperCase(FixWidth(typed, PANELS_PUSHED));
    // Has to come before the count: "111" against "123" would otherwise score three right. The
    // untouched default says same panel twice, with none right.
    if (AnyRepeat(pushed)) return judged;
    for (char panel : pushed)
        judged.rightCount += code.find(panel) != std::string::npos ? 1 : 0;
    if (judged.rightCount < PANELS_PUSHED) {
        judged.outcome = PUSH_SOME_RIGHT;
    } else {
        // Three different characters all found in a code of three can differ from it only in
        // order.
        judged.outcome = pushed == code ? PUSH_SOLVED : PUSH_WRONG_ORDER;
    }
    return judged;
}

bool PushCounts(const PanelPush& judged) {
    return judged.outcome != PUSH_SAME_PANEL_TWICE;
}

DenState AfterPush(DenState state, const PanelPush& judged, char today) {
    if (PushCounts(judged)) state.panelTryDay = today;
    return state;
}

DenState SolvedPanels(DenState state, const std::string& newCode) {
    state.panelDoorOpen = PANEL_DOOR_OPEN_MARK;
    state.panelCode = newCode;
    return state;
}
