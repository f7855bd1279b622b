#include "module/terminal/modem_config.h"
std::string ModemConfigFileName(int) { return ""; }
void ParseModemConfig(std::string_view) {}
void ReadModemConfig() {}
