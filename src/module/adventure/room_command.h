// The command prompt and the key dispatch of every room; the main loop runs one command at a time.
#pragma once

constexpr int MESSAGE_KILLED = 99;
constexpr int MESSAGE_NO_MATCH = 253;

// One prompt, one key, one command; returns a RoomResult (room_results.h).
int RoomCommand(int room);

// The death after a command: true when the caller's hit points fell below 1, whatever the command
// returned; the record then holds the killed mark and the caller has been told (message 99). The
// main loop pauses and leaves.
bool KilledByCommand();
