// The view of the console model on the sysop's terminal, through ncursesw. The only file that
// uses curses. Headless (no view) is normal: the model is kept all the same. Any program may draw
// the model this way; the view knows nothing of what the model shows.
#pragma once

#include <string>

// Starts the view on the terminal open on inFd/outFd. Returns false, and stays headless, when they
// are not a terminal. Draws the model as it stands. Also makes that terminal the keyboard.
// CP437 is drawn in the terminal's character set where it has the character, else as the nearest
// ASCII. A terminal smaller than 80 x 25 shows the part of the model around the cursor and says
// on its last row that it is too small; a change of size draws the whole screen again.
bool ConsoleViewStart(int inFd, int outFd);

bool ConsoleViewActive();

// Draws the model if it changed (or the terminal's size did) since the last refresh. Cheap when
// nothing changed.
void ConsoleViewRefresh();

// Restores the terminal, then writes there the lines kept by ConsoleViewWriteOnStop. Keys typed
// there and not read are discarded. Safe to call more than once, and when no view was started.
void ConsoleViewStop();
// Stops the view and forgets what it drew, as at the start of the program. For tests.
void ConsoleViewResetForTest();

// Keeps a line (UTF-8, no control bytes) to be written on the view's terminal as plain text once
// the view has given it back, since leaving the view's screen takes what it showed away with it.
// Without a view it does nothing.
void ConsoleViewWriteOnStop(const std::string& utf8Line);

// Non-blocking key read from the view's terminal: "" for none, one character, or a 0 character
// followed by the PC scan code for keys without a character.
std::string ConsoleViewReadKey();

// Descriptor to poll for keys, or -1 without a view.
int ConsoleViewInputFd();
