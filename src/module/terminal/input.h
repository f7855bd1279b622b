// Keys and lines from the caller's line and the sysop's keyboard at once, the prompts, and the
// sysop's chat.
#pragma once

#include <string>

constexpr char CHAT_KEY = 20;     // Ctrl-T on the local keyboard
inline const char* CURSOR_MARK = "▐";  // UTF-8 in the source; CP437 222 on the line
constexpr int IDLE_TIMEOUT = 120;          // seconds without a key that end the visit
constexpr int IDLE_TIMEOUT_CEILING = 300;  // a difference this large is a wait across midnight

std::string GetKey();
std::string InputLine(int maxLength);
std::string AskYesNo();
void PressAnyKey();
void ShowInputField(int width);
