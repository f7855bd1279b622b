// The Information Center's terminal (room 3): the record on Grave Shade, the pizza delivery and the
// ShadeLog's view; key 1, the Patient List, is cast_list.h.
#pragma once

void ShowShadeRecord();  // key 2
int PizzaDelivery();     // key 3, returns ROOM_STAY
void ViewShadeLog();     // key 4
