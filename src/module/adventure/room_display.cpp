#include "module/adventure/rooms.h"
void RoomDisplay(int) {}
