// The room display: title line, description, menu and rule lines of each of the den's rooms.
#pragma once

// Shows the room (the screen already cleared) and sets roomKeys.
void RoomDisplay(int room);
