/*
 * Saves the same changed record before and after playerLoaded is set, comparing the file each
 * time.
 */
#include "module/lifecycle/save_player.h"

#include <gtest/gtest.h>

#include "module/common/text.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/player_file.h"
#include "module/hostdata/test_data_dir.h"

namespace {

TEST(SavePlayer, WritesTheCallerOnlyOnceLoaded) {
    TestDataDir dir;
    PlayerRecord stored;
    stored.name = "Crusher";
    stored.hitPoints = "45";
    const std::string bytes = FormatPlayerRecord(stored);
    dir.Write("PLAYERS.DAT", bytes);
    // Parsed from the stored bytes, so the two differ in hit points alone.
    hostdata.callerRecord = ParsePlayerRecord(bytes);
    hostdata.callerRecord.hitPoints = "1";
    SavePlayer();
    EXPECT_EQ(dir.Read("PLAYERS.DAT"), bytes);

    hostdata.playerLoaded = true;
    SavePlayer();
    // Hit points fill eight bytes from offset 58, blank-padded.
    EXPECT_EQ(dir.Read("PLAYERS.DAT").substr(58, 8), FixWidth("1", 8));
}

}  // namespace
