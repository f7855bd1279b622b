#include "module/terminal/status_line.h"
void DrawStatusLine() {}
std::string StripColourCodes(std::string_view text) { return std::string(text); }
std::string ClockText(long, long) { return ""; }
void DrawClockField() {}
