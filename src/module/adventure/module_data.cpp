// The adventure's state characters live in the caller's moduleData, so they are saved with the
// record before every prompt.
#include "module/adventure/module_data.h"

#include "module/common/text.h"
#include "module/hostdata/hostdata_state.h"

namespace {

// Adds one character per position, so the result has `length` characters even when the text ends
// early: "3ED" read from position 2 for 5 gives "ED" and three blanks.
std::string TextAt(std::string_view text, int position, int length) {
    std::string part;
    for (int i = 0; i < length; ++i)
        part += CharAt(text, position + i);
    return part;
}

// Exactly `length` characters, so a code never runs into the next value.
void PutText(std::string& text, int position, int length, const std::string& value) {
    // The loop below indexes `fitted` up to length - 1, so the value has to be brought to that
    // width first; a short code also blanks out what is left of an older one.
    const std::string fitted = FixWidth(value, length);
    for (int i = 0; i < length; ++i)
        SetCharAt(text, position + i, fitted[static_cast<std::size_t>(i)]);
}

}  // namespace

// An empty text gives the same state as a new DenState, so a player without saved marks needs no
// special case.
DenState ReadDenState(std::string_view moduleData) {
    DenState state;
    state.jewelTryDay = CharAt(moduleData, JEWEL_TRY_DAY);
    state.jewelCode = TextAt(moduleData, JEWEL_CODE, JEWEL_COUNT);
    state.statueOpen = CharAt(moduleData, STATUE_OPEN);
    state.pizzaDay = CharAt(moduleData, PIZZA_DAY);
    state.screamDay = CharAt(moduleData, SCREAM_DAY);
    state.panelTryDay = CharAt(moduleData, PANEL_TRY_DAY);
    state.panelCode = TextAt(moduleData, PANEL_CODE, PANELS_PUSHED);
    state.panelDoorOpen = CharAt(moduleData, PANEL_DOOR_OPEN);
    return state;
}

// Uses the same positions as ReadDenState, and the two must change together, or a value would be
// read from one place and written to another.
void WriteDenState(std::string& moduleData, const DenState& state) {
    SetCharAt(moduleData, JEWEL_TRY_DAY, state.jewelTryDay);
    PutText(moduleData, JEWEL_CODE, JEWEL_COUNT, state.jewelCode);
    SetCharAt(moduleData, STATUE_OPEN, state.statueOpen);
    SetCharAt(moduleData, PIZZA_DAY, state.pizzaDay);
    SetCharAt(moduleData, SCREAM_DAY, state.screamDay);
    SetCharAt(moduleData, PANEL_TRY_DAY, state.panelTryDay);
    PutText(moduleData, PANEL_CODE, PANELS_PUSHED, state.panelCode);
    SetCharAt(moduleData, PANEL_DOOR_OPEN, state.panelDoorOpen);
}

// Returns a copy; a change to it reaches the record only through StoreCallerDenState.
DenState CallerDenState() {
    return ReadDenState(hostdata.callerRecord.moduleData);
}

// Writes the whole state, so a copy read before another store would put the older marks back.
void StoreCallerDenState(const DenState& state) {
    WriteDenState(hostdata.callerRecord.moduleData, state);
}

char ModuleChar(int position) {
    return CharAt(hostdata.callerRecord.moduleData, position);
}

void SetModuleChar(int position, char value) {
    SetCharAt(hostdata.callerRecord.moduleData, position, value);
}
