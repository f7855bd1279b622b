// The caller's status screen: figures in two columns, weapon and defense, then a pause.
#include "module/adventure/player_status.h"

#include <string>

#include "module/adventure/show_message.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/item_tables.h"
#include "module/hostdata/player_record.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"
#include "module/terminal/status_line.h"

namespace {

constexpr int MESSAGE_STATUS_RULE = 130;
constexpr int MESSAGE_STATUS_HEADING = 131;
constexpr int MESSAGE_STATUS_FLAG = 147;
// Both widths leave 36 visible characters; the hit-point piece carries two colour codes more.
constexpr int LEFT_COLUMN = 40;
// A colour code is two characters that take no room on screen. The usual left piece holds two
// codes, so 40 - 4 = 36; the hit-point piece holds four, so 44 - 8 = 36. A left piece that gains a
// code needs a width larger by two, or the right column shifts.
constexpr int LEFT_COLUMN_HITS = 44;

// The width counts the colour codes as well as the visible text, so it must fit the number of
// codes in the left piece. The right piece is not padded and ends the line.
void ShowColumns(const std::string& left, int width, const std::string& right) {
    Show(FixWidth(left, width));
    Show(right + CrLf);
}

void ShowFigures() {
    const PlayerRecord& caller = hostdata.callerRecord;
    const std::string& currency = visit.CurrencyName;
    // The level is kept as text in the record; the lookup of the maximum hit points needs it as a
    // number.
    long long level = WholeValue(caller.skillLevel);
    long long maxHits = LevelEntry(hostdata.tables.levelMaxHits, level);
    ShowColumns("`5          Your Name: `#" + caller.name, LEFT_COLUMN,
                "`5           Your Sex: `#" + SexShown(caller.sex));
    ShowColumns("`5" + currency + " on Hand: `#" + caller.bucksOnHand, LEFT_COLUMN,
                "`5" + currency + " stashed: `#" + caller.bucksStashed);
    ShowColumns("`5    Your Hit Points: `#" + caller.hitPoints + "`5 of`#" + SignedNumber(maxHits),
                LEFT_COLUMN_HITS, "`5  Experience Points: `#" + caller.experience);
    ShowColumns("`5        Skill Level:`#" + SignedNumber(level), LEFT_COLUMN,
                "`5      Closet Fights:`# " + caller.closetFights);
    ShowColumns("`5      Player Fights:`# " + caller.playerFights, LEFT_COLUMN,
                "`5    Your Door Guard:`# " + DoorGuardShown(caller));
}

void ShowItems() {
    // Not const, because ShownItemEntry rewrites the code it is given: a stored weapon code "c" is
    // "C" in the record after this screen.
    PlayerRecord& caller = hostdata.callerRecord;
    const ItemTables& tables = hostdata.tables;
    // One entry picks both the name and its note, and the code "0" gives entry 0, so both tables
    // need an element at 0.
    int weapon = ShownItemEntry(caller.weaponCode);
    Show("`5        Your Weapon: `#" + tables.weaponNames[weapon]);
    Show("`4: " + tables.weaponNotes[weapon] + CrLf);
    int defense = ShownItemEntry(caller.defenseCode);
    Show("`5       Your Defense: `#" + tables.defenseNames[defense]);
    Show("`4: " + tables.defenseNotes[defense] + CrLf);
}

}  // namespace

void ShowPlayerStatus() {
    DrawStatusLine(hostdata.callerRecord.name);
    Show(CrLf);
    ShowMessage(MESSAGE_STATUS_RULE);
    ShowMessage(MESSAGE_STATUS_HEADING);
    ShowMessage(MESSAGE_STATUS_RULE);
    Show(CrLf);
    ShowFigures();
    ShowItems();
    // A character other than a blank at this position counts as set, whatever it is.
    if (CharAt(hostdata.callerRecord.flags, FLAG_NOTED) != ' ') ShowMessage(MESSAGE_STATUS_FLAG);
    Show(CrLf + CrLf);
    PressAnyKey();
}
