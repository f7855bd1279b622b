// The hallway's panel puzzle: three of six panels in the right order, one counted push a day.
#include "module/adventure/panels.h"

#include <string>

#include "module/adventure/module_data.h"
#include "module/adventure/panels_rules.h"
#include "module/adventure/puzzle_codes.h"
#include "module/adventure/room_results.h"
#include "module/common/text.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"

// Works on a copy of the caller's state: JudgePush rates the answer, AfterPush marks the day, and
// a solution adds SolvedPanels on top.
int PushCommand() {
    const char today = DayMark();
    DenState state = CallerDenState();
    if (PanelsRefusePush(state, today)) {
        Show(CrLf + "`@ Some of the panels are already pushed in... you need to wait until they reset." +
             CrLf);
        return ROOM_STAY;
    }
    Show(CrLf + "`0 Which 3 panels will you push? ");
    ShowInputField(PANELS_PUSHED + 1);
    SetColour(11, 4, 0);
    const PanelPush judged = JudgePush(InputLine(PANELS_PUSHED), state.panelCode);
    Show("`7" + CrLf + CrLf);
    // Returns before anything is stored, so the caller can push again on the same day.
    if (!PushCounts(judged)) {
        Show("`@ You can't push the same panels twice... pick 3 different ones." + CrLf);
        return ROOM_STAY;
    }

    state = AfterPush(state, judged, today);
    // Stored before the result is told, so the day is used up on each of the returns below.
    StoreCallerDenState(state);
    const int right = judged.rightCount;
    Show("`2 You pressed" + SignedNumber(right) + " panel" + (right == 1 ? "" : "s") + " correctly." + CrLf);
    if (judged.outcome == PUSH_SOME_RIGHT) return ROOM_STAY;
    if (judged.outcome == PUSH_WRONG_ORDER) {
        Show("`2 However, the order you pressed them was wrong." + CrLf);
        return ROOM_STAY;
    }
    Show("`0 Well done!  A grind of machinery lets you know that the door is unlocked." + CrLf);
    // `state` already carries today's mark from AfterPush, so this second store keeps it. The
    // solution therefore uses up the day as well, and the next push meets a new code.
    StoreCallerDenState(SolvedPanels(state, NewPanelCode()));
    return ROOM_STAY;
}
