// The secret codes of both puzzles: new ones drawn from the random generator, and start-up's repair
// of codes no answer could solve. The rules for them are in puzzle_rules.h.
#pragma once

#include <string>

// A new jewel order: A to E once each.
std::string NewJewelCode();
// A new panel order: three different digits 1 to 6.
std::string NewPanelCode();
// Start-up's repair: replaces an invalid code in the caller's moduleData by a new one.
void RepairPuzzleCodes();
