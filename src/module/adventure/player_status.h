// The caller's status screen ("V" in every room).
#pragma once

#include "module/adventure/player_status_rules.h"

// Shows the caller's figures, weapon and defense, then waits for a key. Upper-cases the caller's
// weapon and defense codes (ItemIndex).
void ShowPlayerStatus();
