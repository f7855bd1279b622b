// Screen goldens: what a screen shows, as a table of rows checked by one loop.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

// One row of a golden. The row holds `text` from `column` on, blanks before it and nothing but
// blanks after it; with a colour, the text's first character that is not a blank has that
// foreground colour (PC colour 0-15, bold counting as bright).
struct GoldenRow {
    int row;
    std::string text;
    int column = 1;
    int colour = -1;  // -1: not checked
};

// Success when the screen shows every row of the golden; the failure names each row that differs
// and shows the screen.
::testing::AssertionResult ScreenMatches(const Screen& screen, const std::vector<GoldenRow>& golden);
