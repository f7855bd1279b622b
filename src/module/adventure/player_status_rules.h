// The status screen's rules over values: which item-table entry a weapon or defense code shows,
// the door guard shown, and the sex's word.
#pragma once

#include <string>

#include "module/hostdata/player_record.h"

// The table index 1-12 of a weapon or defense code; the code is first replaced, in the variable,
// by its first character upper-cased; anything outside A-L gives 1.
int ItemIndex(std::string& code);
// The entry the screen shows for a code: ItemIndex, except that the code "0" alone (after
// ItemIndex) is entry 0, no item.
int ShownItemEntry(std::string& code);

// The door guard's name, or "None" when the guard's value is 0 or less.
std::string DoorGuardShown(const PlayerRecord& record);
// "Male" for "M", "Female" for anything else.
std::string SexShown(const std::string& sex);
