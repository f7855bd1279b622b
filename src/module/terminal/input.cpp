#include "module/terminal/input.h"
std::string GetKey() { return ""; }
std::string InputLine(int) { return ""; }
std::string AskYesNo() { return "Y"; }
void PressAnyKey() {}
void ShowInputField(int) {}
