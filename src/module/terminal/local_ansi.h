// The small terminal emulator that draws the module's output on the console model.
#pragma once

#include <string_view>

// Draws a text (already translated by Show) on the local screen. A safe point lies between any
// two characters, where a due tick runs. Positions are honoured on rows 1-24 only; nothing of
// it ever scrolls or touches row 25.
void LocalAnsiWrite(std::string_view text);
