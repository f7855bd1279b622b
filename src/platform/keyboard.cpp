#include "platform/keyboard.h"
std::string KeyboardRead() { return ""; }
int KeyboardFd() { return -1; }
bool KeyboardQueued() { return false; }
void KeyboardQueueForTest(const std::string&) {}
void KeyboardResetForTest() {}
