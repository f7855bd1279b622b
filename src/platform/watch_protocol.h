// The watch protocol: what a node and gravden-spy say to each other over the node's watch point,
// the Unix stream socket gravden-node<n>.sock in the node's working directory (watch_point.h).
// It is our own, between our two programs, and both build it from this file.
//
// Node to spy, frames: a type byte, the payload's length in two bytes (low byte first), the payload.
//   'H' hello, first on every connection: one byte, WATCH_PROTOCOL_VERSION. A screen frame of all
//       2,000 cells follows at once: the console as it stands.
//   'S' screen: the cursor's row and column (one byte each), then runs of cells, each the index of
//       its first cell ((row - 1) * 80 + column - 1) and the number of cells (two bytes each), and
//       per cell its CP437 glyph and its colours (background * 16 + foreground). Cells in no run
//       are unchanged. A node sends one screen frame with the changes each time it waits or pauses,
//       so never more than one per Show.
//   'E' end: no payload: the visit is over, and the node closes the connection.
//   'R' refused: the reason as text: this spy may not watch the node, and the node closes the
//       connection.
// A frame of another type is skipped by its length.
//
// Spy to node, keys and nothing else: a byte 1-255 is the key of that character; a 0 byte and the
// byte after it are a key without a character, by its PC scan code (keyboard.h). A 0 with a scan
// code the PC keyboard lacks is dropped, so a spy can only ever type what a sysop can.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/console.h"

constexpr unsigned char WATCH_PROTOCOL_VERSION = 1;
constexpr char WATCH_HELLO = 'H';
constexpr char WATCH_SCREEN = 'S';
constexpr char WATCH_END = 'E';
constexpr char WATCH_REFUSED = 'R';

// One frame of the given type.
std::string WatchFrame(char type, std::string_view payload = {});

// The hello and the screen frame that open a connection: the whole of `screen`.
std::string WatchOpening(const ConsoleState& screen);

// The screen frame that brings a spy showing `sent` to `now`, or "" when no cell and not the
// cursor differ; `sent` becomes `now`.
std::string WatchScreenChanges(const ConsoleState& now, ConsoleState& sent);

// Takes the first whole frame off the front of `buffer`; false while none is complete.
bool WatchTakeFrame(std::string& buffer, char& type, std::string& payload);

// Applies a screen frame's payload to `screen` (cells, cursor; the version is bumped). False when
// the payload is malformed; the runs before the fault are applied.
bool WatchApplyScreen(std::string_view payload, ConsoleState& screen);

// Reads keys from a spy's bytes, in the form KeyboardRead gives them; a 0 at the end of one read
// waits in `pendingZero` for its scan code.
void WatchReadKeys(std::string_view bytes, bool& pendingZero, std::deque<std::string>& keys);
