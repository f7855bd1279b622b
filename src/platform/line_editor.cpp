#include "platform/line_editor.h"
std::string ConsoleEditLine(int) { return ""; }
