// The lobby (room 1): "*" back to the elevator, "E" into the den (the scream bonus first, when it is
// due), "S" to scream.
#pragma once

// The lobby's commands; returns ROOM_LEAVE, room 2, ROOM_STAY or ROOM_NO_MATCH.
int LobbyCommand(char key);
