#include "platform/console_view.h"
bool ConsoleViewStart(int, int) { return false; }
bool ConsoleViewActive() { return false; }
void ConsoleViewRefresh() {}
void ConsoleViewStop() {}
std::string ConsoleViewReadKey() { return ""; }
int ConsoleViewInputFd() { return -1; }
