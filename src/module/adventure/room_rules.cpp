/*
 * Decides on values handed in by the caller and returns the answer, touching no screen, file or
 * shared state.
 */
#include "module/adventure/room_rules.h"

#include "module/common/text.h"

char CommandKey(const std::string& typed, const std::string& roomKeys) {
    char command = typed.empty() ? ENTER : UpperCase(typed.substr(0, 1))[0];
    // The empty key set is ruled out first because back() needs at least one character; Enter with
    // "SE*" gives '*'.
    if (command == ENTER && !roomKeys.empty()) command = roomKeys.back();
    return command;
}

bool RightDoorOpen(const DenState& state) {
    return state.statueOpen != CLOSED;
}

bool DoorAheadOpen(const DenState& state) {
    return state.panelDoorOpen != CLOSED;
}

bool KilledAfterCommand(const PlayerRecord& record) {
    return NumericValue(record.hitPoints) < 1;
}

PlayerRecord WithKilledMark(PlayerRecord record) {
    SetCharAt(record.flags, FLAG_KILLED, KILLED_MARK);
    return record;
}
