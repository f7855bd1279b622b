// Steps of a visit that many scenarios share.
#pragma once

#include <string>

#include "support/board.h"
#include "support/harness.h"

// The visible text of the pause prompt, as it stands on the caller's screen.
inline constexpr const char* PAUSE_TEXT = "«««PresS AnY KeY To ContinuE»»»";

// The bytes of the pause prompt as the caller's line carries them (CP437), from the 20 blanks in
// front to the last colour.
std::string PauseBytes();

// The last bytes of every room prompt: "]: " in red, then the key colour.
inline const std::string PROMPT_END = "\x1b[0;31;40m]: \x1b[1;33;40m";

// How many room prompts the caller has received so far.
int PromptCount(const Session& run);

// Starts gravden on the board, wired for the mode (the board must say the same: UseLineMode).
Session StartVisit(const BoardDir& dir, LineMode mode, const std::string& argument = "N1");

// Waits for the pause prompt on the side's screen (the title screen's, once start-up is done).
::testing::AssertionResult WaitForPause(Session& run, Side side = CALLER, double seconds = 5);

// The side whose keys reach the program: the line when there is one, else the console.
Side KeySide(const Session& run);
