// The den's rooms, the command prompt's results and the room operations.
#pragma once

#include <string>

constexpr int ROOM_LOBBY = 1;
constexpr int ROOM_CHAMBER = 2;
constexpr int ROOM_INFO = 3;
constexpr int ROOM_LAIR = 4;
constexpr int ROOM_HALLWAY = 5;

// What RoomCommand returns to the main loop; any other value is a room to move to.
constexpr int ROOM_REDRAW = -1;
constexpr int ROOM_STAY = -2;
constexpr int ROOM_NO_MATCH = 0;
constexpr int ROOM_LEAVE = 101;

constexpr int MESSAGE_KILLED = 99;
constexpr int MESSAGE_TIME_UP = 143;
constexpr int MESSAGE_NO_MATCH = 253;

struct AdventureState {
    std::string roomKeys;  // key set of the room shown last; its last character is the default
    int screamCount = 0;   // screams in the lobby since the program started
};

extern AdventureState adventure;
void AdventureReset();

// Shows the room (the screen already cleared) and sets roomKeys.
void RoomDisplay(int room);
// One prompt, one key, one command.
int RoomCommand(int room);
