/*
 * Saves the caller's record under its own name, but writes nothing until playerLoaded is set.
 */
#include "module/lifecycle/save_player.h"

#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/player_file.h"

void SavePlayer() {
    if (hostdata.playerLoaded)
        WritePlayerRecord(visit.DataPath, hostdata.callerRecord.name, hostdata.callerRecord);
}
