// The title screen and its menu, chosen with a moving marker.
#pragma once

#include <string_view>

// Printed ahead of each item number; the marker stands in its last-but-one column.
constexpr std::string_view MENU_INDENT = "                           ";
static_assert(MENU_INDENT.size() == 27);
constexpr std::string_view MENU_MARKER = "$";
constexpr double MARKER_RECOLOUR_SECONDS = 0.1;  // the marker changes colour at most this often

// What MenuKeyChoice returns for a key that chooses nothing.
constexpr int MENU_KEEP = -1;

// Clears the screen and draws the title and the three items on rows 10 to 12.
void DrawTitleScreen();

// Lets the sysop choose one of `itemCount` items drawn on rows baseRow + 1 to baseRow + itemCount
// by letter (A, B, C ...), arrows (or H and P), function keys F7 on, Enter or space. Returns the
// item number, or 0 for Esc. Draws and erases only the marker, whose colour cycles meanwhile.
int PickMenuItem(int itemCount, int baseRow);

// The marker colour after `colour`: yellow, light green, light red, light magenta, yellow ...
int NextMarkerColour(int colour);

// A key as the menu sees it: the code of its last character (the scan code of an extended key),
// or -1 for no key.
int MenuKeyCode(std::string_view key);

// What a key code does with item `selected` (1 to itemCount) selected: returns the item chosen, 0
// for Esc, or MENU_KEEP; the arrows (72 up, 80 down) move `selected`, wrapping at both ends.
int MenuKeyChoice(int code, int itemCount, int& selected);
