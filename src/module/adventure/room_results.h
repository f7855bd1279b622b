// The den's room numbers and what RoomCommand returns to the main loop.
#pragma once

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
