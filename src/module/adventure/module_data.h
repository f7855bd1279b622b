// The adventure's state characters inside the caller's moduleData (positions count from 1).
#pragma once

constexpr int JEWEL_TRY_DAY = 1;     // day mark of the last jewel try
constexpr int JEWEL_CODE = 2;        // 2-6: the secret jewel order
constexpr int STATUE_OPEN = 7;       // "*" once the jewel puzzle is solved
constexpr int PIZZA_DAY = 8;         // day mark of the last pizza order
constexpr int SCREAM_DAY = 9;        // day mark of the last scream bonus
constexpr int PANEL_TRY_DAY = 10;    // day mark of the last panel try
constexpr int PANEL_CODE = 11;       // 11-13: the secret panel order
constexpr int PANEL_DOOR_OPEN = 14;  // "(" once the panel puzzle is solved

// Character `position` of the caller's moduleData (a blank when the text is shorter).
char ModuleChar(int position);
// Sets character `position`, padding moduleData with blanks when it is shorter.
void SetModuleChar(int position, char value);
