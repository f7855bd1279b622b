#include "module/adventure/puzzles.h"
std::string NewJewelCode() { return "ABCDE"; }
bool ValidJewelCode(const std::string&) { return true; }
void RepairPuzzleCodes() {}
int StatueCommand() { return 0; }
