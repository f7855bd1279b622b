#include "module/lifecycle/save_player.h"

#include "module/hostdata/player_file.h"
#include "module/lifecycle/lifecycle_state.h"

void SavePlayer() {
    if (lifecycle.playerLoaded)
        WritePlayerRecord(lifecycle.DataPath, lifecycle.callerRecord.name, lifecycle.callerRecord);
}
