// The adventure's per-player state: characters 1 to 14 of the caller's moduleData (positions count
// from 1). This is the one place that knows where each value sits; the rules see them as a DenState.
#pragma once

#include <string>
#include <string_view>

constexpr int JEWEL_TRY_DAY = 1;     // day mark of the last jewel try
constexpr int JEWEL_CODE = 2;        // 2-6: the secret jewel order
constexpr int STATUE_OPEN = 7;       // "*" once the jewel puzzle is solved
constexpr int PIZZA_DAY = 8;         // day mark of the last pizza order
constexpr int SCREAM_DAY = 9;        // day mark of the last scream bonus
constexpr int PANEL_TRY_DAY = 10;    // day mark of the last panel try
constexpr int PANEL_CODE = 11;       // 11-13: the secret panel order
constexpr int PANEL_DOOR_OPEN = 14;  // "(" once the panel puzzle is solved

constexpr int JEWEL_COUNT = 5;    // jewels in the statue's code
constexpr int PANELS_PUSHED = 3;  // panels in the hallway's code
constexpr int DEN_STATE_LENGTH = PANEL_DOOR_OPEN;

constexpr char STATUE_OPEN_MARK = '*';
constexpr char PANEL_DOOR_OPEN_MARK = '(';
constexpr char CLOSED = ' ';  // a door is closed only while its mark is a blank

// The state characters as values. A blank stands for a character the text does not hold.
struct DenState {
    char jewelTryDay = ' ';
    std::string jewelCode = std::string(JEWEL_COUNT, ' ');
    char statueOpen = CLOSED;
    char pizzaDay = ' ';
    char screamDay = ' ';
    char panelTryDay = ' ';
    std::string panelCode = std::string(PANELS_PUSHED, ' ');
    char panelDoorOpen = CLOSED;

    bool operator==(const DenState&) const = default;
};

// The values of a moduleData text.
DenState ReadDenState(std::string_view moduleData);
// Puts every value into its place in moduleData, padding a shorter text with blanks; characters
// 15 on are left as they are.
void WriteDenState(std::string& moduleData, const DenState& state);

// The caller's state: read from, and stored back into, the caller's record.
DenState CallerDenState();
void StoreCallerDenState(const DenState& state);

// One character of the caller's moduleData by position, for tests that set up or read back a
// single mark; the den's own code goes through DenState.
// Character `position` of the caller's moduleData (a blank when the text is shorter).
char ModuleChar(int position);
// Sets character `position`, padding moduleData with blanks when it is shorter.
void SetModuleChar(int position, char value);
