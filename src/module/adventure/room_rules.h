// The rooms' own rules over values: which command a typed key is, the two doors the puzzles open,
// and the death after a command.
#pragma once

#include <string>

#include "module/adventure/module_data.h"
#include "module/hostdata/player_record.h"

constexpr char ENTER = '\r';

// The command of a typed key: its first character upper-cased; nothing or Enter is the default,
// the last character of the room's key set (Enter itself when the set is empty).
char CommandKey(const std::string& typed, const std::string& roomKeys);

// The chamber's right door opens once the statue is open, the hallway's door ahead once the
// panels are solved: any mark but a blank opens them.
bool RightDoorOpen(const DenState& state);
bool DoorAheadOpen(const DenState& state);

// True when the caller's hit points (by numeric value) are below 1 after a command.
bool KilledAfterCommand(const PlayerRecord& record);
// The record with the killed mark set.
PlayerRecord WithKilledMark(PlayerRecord record);
