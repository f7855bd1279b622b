#include "module/adventure/info_terminal.h"
std::string ShadeLogPath() { return ""; }
void AppendShadeLog(const std::string&) {}
std::string ShadeLogEntry(const std::string&, const std::string&) { return ""; }
