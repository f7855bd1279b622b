#include "module/adventure/rooms.h"
int RoomCommand(int) { return ROOM_LEAVE; }
