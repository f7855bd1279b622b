// The libvterm side of the harness: feeding a Screen and sending keys from it.
#pragma once

#include <string_view>

#include "support/harness.h"

// A blank terminal of the given size. With `cp437` the bytes fed are CP437 and are turned into UTF-8
// before the terminal sees them.
Screen MakeScreen(int rows, int columns, bool cp437);

// Feeds bytes the program wrote; also keeps them in screen.raw. Answers the terminal makes (to a
// status query, say) go to screen.answerFd.
void ScreenFeed(Screen& screen, std::string_view bytes);

// Gives the terminal a new size, as a window that is resized; what it shows is kept where it fits.
void ScreenResize(Screen& screen, int rows, int columns);

// Sends a key without a character, encoded for the terminal's current modes, to screen.answerFd.
void ScreenPressKey(Screen& screen, int vtermKey);
