// The Lair: one choice in front of Grave Shade, the kill with its reward or the death.
#pragma once

#include <string>

// Every command in the Lair; returns room 2 after the kill or ROOM_NO_MATCH; the death never returns.
int LairCommand(const std::string& key);
