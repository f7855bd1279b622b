// The host game data's module-wide state.
#pragma once

#include <string>

#include "module/hostdata/item_tables.h"
#include "module/hostdata/player_record.h"
#include "platform/files.h"

struct HostDataState {
    PlayerRecord callerRecord;  // the caller's record; name "IGM" until found
    bool playerLoaded = false;  // the caller's record has been loaded; SavePlayer writes only when set
    PlayerRecord LoadedRecord;  // the record last found by LoadPlayer
    std::string loadedName;     // its stored name, or empty when the last search found nothing
    ItemTables tables;          // loaded once at start-up
    FileHandle messageFile;     // Modulex.dat, open for the run
};

extern HostDataState hostdata;
void HostDataReset();
