// The hallway's panel puzzle as rules over values: when a push is refused, how many pushed panels
// are right and whether their order is, and what a push and a solution change.
#pragma once

#include <string>

#include "module/adventure/module_data.h"

// True when today's push is used up (also after a solution: the door's mark is not asked).
bool PanelsRefusePush(const DenState& state, char today);

enum PushOutcome {
    PUSH_SAME_PANEL_TWICE,  // a panel twice (an empty or short answer's blanks repeat): no push
    PUSH_SOME_RIGHT,        // fewer than PANELS_PUSHED of the panels belong to the code
    PUSH_WRONG_ORDER,       // all belong to it, in another order
    PUSH_SOLVED,            // the code, in its order
};

struct PanelPush {
    PushOutcome outcome = PUSH_SAME_PANEL_TWICE;
    int rightCount = 0;  // pushed panels found anywhere in the code
};

// Judges the typed answer: fitted to PANELS_PUSHED and upper-cased; characters other than 1 to 6
// are accepted and never count.
PanelPush JudgePush(const std::string& typed, const std::string& code);

// Every push but one with a panel twice uses up the day's push.
bool PushCounts(const PanelPush& judged);
// The state after the push is judged: today's mark when the push counts.
DenState AfterPush(DenState state, const PanelPush& judged, char today);
// The state once solved: the door open and the new code in place of the old.
DenState SolvedPanels(DenState state, const std::string& newCode);
