// Writing the caller's record back to PLAYERS.DAT.
#pragma once

// When playerLoaded is set, writes the caller's record over the record of the caller's name in the
// data directory; otherwise nothing.
void SavePlayer();
