// Steps of a visit that the scenarios share. Every step that types a command waits for the bytes
// that end the next prompt, never for words that stand on the screen before the prompt is whole:
// a key typed or a count taken before those bytes arrive races the program.
#pragma once

#include <functional>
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

// The cursor mark InputLine shows once it has discarded the type-ahead; keys typed after it count.
inline const std::string LINE_READY = "\xde\b";

// How often the piece stands in the text, from `from` on, without overlaps.
int Occurrences(const std::string& text, const std::string& piece, size_t from = 0);

// How many room prompts, and how many pause prompts, the caller has received so far.
int PromptCount(const Session& run);
int PauseCount(const Session& run);

// Starts gravden on the board, wired for the mode (the board must say the same: UseLineMode).
Session StartVisit(const BoardDir& dir, LineMode mode, const std::string& argument = "N1");

// A visit as most tests begin one: the default board in a directory of its own, gravden on it.
struct DefaultVisit {
    Board board;   // as written: the default board, wired for the mode, then edited
    BoardDir dir;  // where it was written
    Session run;   // gravden on it as node 1
};

// Writes the default board wired for the mode (UseLineMode), changed by `edit` when one is given,
// and starts gravden on it as StartVisit does. Bind it as `auto [board, dir, run] = ...`.
DefaultVisit StartDefaultVisit(LineMode mode, const std::function<void(Board&)>& edit = {});

// Starts gravden on the board under faketime at the given date ("2026-12-09"), in driver mode.
Session StartDenOn(const BoardDir& dir, const std::string& date);

// Waits for the pause prompt on the side's screen (the title screen's, once start-up is done).
::testing::AssertionResult WaitForPause(Session& run, Side side = CALLER, double seconds = 5);

// The side whose keys reach the program: the line when there is one, else the console.
Side KeySide(const Session& run);

// Types the keys on the caller's line and waits for the next room prompt's last bytes.
::testing::AssertionResult Command(Session& run, const std::string& keys, double seconds = 5);

// Types the key that leads into the room and waits until its prompt is whole: on the caller's line
// by the prompt's last bytes; without a line, on the console, by the room's title and a prompt row
// that ends in "]:" (the console view redraws what changed, so its bytes cannot be counted).
::testing::AssertionResult EnterRoom(Session& run, const std::string& key, const std::string& room,
                                     double seconds = 5);

// From the title screen into the lobby, on the side whose keys reach the program.
::testing::AssertionResult EnterTheDen(Session& run);

// From the title screen through the lobby and the chamber to the Information Center's prompt.
::testing::AssertionResult WalkToTheTerminal(Session& run);

// From the title screen through the lobby, the chamber and the hallway to the Lair's prompt (the
// caller's record must have both doors open).
::testing::AssertionResult WalkToTheLair(Session& run);

// Waits until InputLine is ready for the line, then types it.
::testing::AssertionResult TypeLine(Session& run, const std::string& line);

// A command that reads a line: types the key, then the line once InputLine is ready (with any key
// for a pause after it), and waits for the next room prompt.
::testing::AssertionResult CommandWithLine(Session& run, const std::string& key, const std::string& line,
                                           double seconds = 5);

// Leaves by the elevator from the lobby and waits for the program to end with status 0.
::testing::AssertionResult LeaveFromTheLobby(Session& run);

// moduleData positions 1-14 of the caller's record as stored.
std::string StoredState(const BoardDir& dir, const Board& board);

// Position n (from 1) of a state text.
char At(const std::string& state, int position);

// The caller's state characters: day marks, codes and door marks, in their record positions.
std::string State(char jewelDay, const std::string& jewels, char statue, char screamDay, char panelDay,
                  const std::string& panels, char door);
