// The statue in the chamber: its jewel puzzle ("L"), drawn and asked here, judged by statue_rules.h.
#pragma once

inline const char* JEWEL_MARK_RIGHT = "`% ▄▄▄";  // the jewel in this slot is right
inline const char* JEWEL_MARK_WRONG = "`8 ▄▄▄";  // it is not

// "L" in the chamber: one try a day at the statue's code. Returns ROOM_STAY or ROOM_REDRAW.
int StatueCommand();
