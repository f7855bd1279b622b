// The sysop's status line on row 25 of the local screen.
#pragma once

#include <string>
#include <string_view>

#include "module/common/text.h"

constexpr int STATUS_ROW = 25;  // the status line and its clock
constexpr int CLOCK_COLUMN = 55;
constexpr int CLOCK_WIDTH = TIME_TEXT_LIMIT;

// Clears both screens through Show and, once statusLineOn, draws the ten pieces on row 25, the
// caller's game name (the record's name field) among them.
void DrawStatusLine(std::string_view gameName);

// Each back-quote removed with the character after it, every asterisk removed; a blank appended.
std::string StripColourCodes(std::string_view text);

// The clock field: the time text (TimeText, module/common/text.h) fitted to CLOCK_WIDTH.
std::string ClockText(long minutes, long seconds);

// The tick's refresh: only the nine clock columns of row 25 change; cursor and colours restored.
void DrawClockField();
