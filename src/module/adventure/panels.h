// The hallway's push-panels ("P"), drawn and asked here, judged by panels_rules.h.
#pragma once

// "P" in the hallway: one counted push a day at the panel code. Returns ROOM_STAY.
int PushCommand();
