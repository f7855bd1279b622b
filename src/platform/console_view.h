// The view of the console model on the sysop's terminal, through ncursesw. The only file that
// uses curses. Headless (no view) is normal: the model is kept all the same.
#pragma once

#include <string>

// Starts the view on the terminal open on inFd/outFd. Returns false, and stays headless, when they
// are not a terminal. Draws the model as it stands. Also makes that terminal the keyboard.
bool ConsoleViewStart(int inFd, int outFd);

bool ConsoleViewActive();

// Draws the model if it changed since the last refresh. Cheap when nothing changed.
void ConsoleViewRefresh();

// Restores the terminal. Safe to call more than once, and when no view was started.
void ConsoleViewStop();
// Stops the view and forgets what it drew, as at the start of the program. For tests.
void ConsoleViewResetForTest();

// Non-blocking key read from the view's terminal: "" for none, one character, or a 0 character
// followed by the PC scan code for keys without a character.
std::string ConsoleViewReadKey();

// Descriptor to poll for keys, or -1 without a view.
int ConsoleViewInputFd();
