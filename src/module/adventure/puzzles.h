// The statue's jewel puzzle and the hallway's panel puzzle.
#pragma once

#include <string>

inline const char* JEWEL_MARK_RIGHT = "`% ▄▄▄";
inline const char* JEWEL_MARK_WRONG = "`8 ▄▄▄";

std::string NewJewelCode();
std::string NewPanelCode();
// True when the code is what the record's data model says: A-E once each / three different 1-6.
bool ValidJewelCode(const std::string& code);
bool ValidPanelCode(const std::string& code);
// Start-up's repair: replaces an invalid code in the caller's moduleData by a new one.
void RepairPuzzleCodes();

int StatueCommand();  // "L" in the chamber
int PushCommand();    // "P" in the hallway
