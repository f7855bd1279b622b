// The caller's status screen ("V" in every room).
#pragma once

#include <string>

// The table index 1-12 of a weapon or defense code; the code is first replaced, in the variable,
// by its first character upper-cased; anything outside A-L gives 1.
int ItemIndex(std::string& code);
void ShowPlayerStatus();
