// Waiting without spinning.
#pragma once

// Writes the caller's gathered output, refreshes the console view and sends the spies their
// changes, then blocks in poll on the keyboard, the serial line, the signal descriptor and the watch
// point until one is readable or `maxSeconds` have passed. Returns at once when a key is queued or a
// termination signal has arrived.
void WaitForInput(double maxSeconds);

// Blocks until `maxSeconds` have passed or a termination signal arrives; keys do not wake it
// (a pause must not spin on a key nobody reads). Writes the gathered output, refreshes the console
// view and sends the spies their changes first.
void WaitQuietly(double maxSeconds);
