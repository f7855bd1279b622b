#include "module/adventure/puzzles.h"
std::string NewPanelCode() { return "123"; }
bool ValidPanelCode(const std::string&) { return true; }
int PushCommand() { return 0; }
