#include "module/adventure/info_terminal.h"
int LairCommand(const std::string&) { return 0; }
