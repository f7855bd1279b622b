// Keys and lines from the caller's line and the sysop's keyboard at once, the prompts, and the
// sysop's chat.
#pragma once

#include <string>

constexpr char CHAT_KEY = 20;              // Ctrl-T on the local keyboard
inline const char* CURSOR_MARK = "▐";      // UTF-8 in the source; CP437 222 on the line
constexpr int IDLE_TIMEOUT = 120;          // seconds without a key that end the visit
constexpr int IDLE_TIMEOUT_CEILING = 300;  // a difference this large is a wait across midnight

// One key from either side, echoed when printable: one character, or a 0 character and the scan
// code for a local key without one. A key without a character from the caller's line (an arrow)
// is no key here: it is passed over. While chatState is CHAT_ALLOWED the sysop's Ctrl-T starts a
// chat inside the wait; the second Ctrl-T ends it and "?" is returned. Ends the visit
// (VisitEnd) on a lost carrier or after IDLE_TIMEOUT seconds without a key.
std::string GetKey();
// A line of at most maxLength characters, ended by Enter (not part of it), edited with backspace;
// control characters and keys without a character are ignored. Same ways out as GetKey.
std::string InputLine(int maxLength);
// "Y" for y, Y or Enter, "N" for n or N; other keys are echoed and ignored. Ends the line.
std::string AskYesNo();
// The press-any-key prompt, one key, then the next line in colour 7. Any key means any: an arrow or
// a function key from the caller's line ends the pause as well, though GetKey passes over them.
void PressAnyKey();
// A field of `width` blanks in white on red, the cursor back at its start; the colour stays.
void ShowInputField(int width);
