// Waiting without spinning.
#pragma once

// Writes the caller's gathered output and refreshes the console view, then blocks in poll on the keyboard,
// the serial line and the signal descriptor until one is readable or `maxSeconds` have passed. Returns at
// once when a test key is queued or a termination signal has arrived.
void WaitForInput(double maxSeconds);

// Blocks until `maxSeconds` have passed or a termination signal arrives; keys do not wake it
// (a pause must not spin on a key nobody reads). Writes the gathered output and refreshes the
// console view first.
void WaitQuietly(double maxSeconds);
