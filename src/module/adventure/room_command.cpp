// The command prompt and the key dispatch of every room, and the two doors the puzzles open. The
// rules they ask are in room_rules.h; the lobby's, the statue's, the panels', the terminal's and the
// Lair's commands are in their own files.
#include "module/adventure/room_command.h"

#include <string>

#include "module/adventure/adventure_state.h"
#include "module/adventure/cast_list.h"
#include "module/adventure/encounter.h"
#include "module/adventure/info_terminal.h"
#include "module/adventure/lobby.h"
#include "module/adventure/module_data.h"
#include "module/adventure/panels.h"
#include "module/adventure/player_status.h"
#include "module/adventure/room_results.h"
#include "module/adventure/room_rules.h"
#include "module/adventure/show_message.h"
#include "module/adventure/statue.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/item_tables.h"
#include "module/hostdata/player_record.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"
#include "module/terminal/terminal_state.h"

namespace {

long long CallerLevel() {
    return WholeValue(hostdata.callerRecord.skillLevel);
}

// Needs the key set that RoomDisplay stored for the room, besides the time left and the hit
// points. The maximum hit points are looked up by level, since they come from a table and not from
// the record.
void ShowPrompt() {
    const PlayerRecord& caller = hostdata.callerRecord;
    Show(CrLf);
    Show("`% T`7i`8me `%R`7e`8maining: `%" + TimeText(visit.minutesLeft, visit.secondsLeft) +
         ", `%H`7i`8ts: `%" + caller.hitPoints + "`8 of `%" +
         PlainNumber(LevelEntry(hostdata.tables.levelMaxHits, CallerLevel())) + CrLf +
         "`% Y`7o`8ur `%C`7o`8mmand? `7");
    // The last key of the set is the room's default and is shown in its own colour: "LOTR" appears
    // as LOT followed by R. The empty case is tested first because size() - 1 would wrap round to
    // a huge number.
    const std::string& keys = adventure.roomKeys;
    std::string others = keys.empty() ? "" : keys.substr(0, keys.size() - 1);
    std::string fallback = keys.empty() ? "" : keys.substr(keys.size() - 1);
    Show("`4[`@" + others + "`$" + fallback + "`4]: `$");
}

// The sysop may break in only while the prompt waits for its key.
char ReadCommandKey() {
    terminal.chatState = CHAT_ALLOWED;
    std::string key = GetKey();
    terminal.chatState = CHAT_OFF;
    Show(CrLf);
    // The key is judged against the keys of the room last drawn, so RoomDisplay has to run before
    // the first command in a room.
    return CommandKey(key, adventure.roomKeys);
}

int RightDoor() {
    // The den state is read at the moment of the try, so a puzzle solved by the command before
    // already counts.
    if (RightDoorOpen(CallerDenState())) return ROOM_HALLWAY;
    Show(CrLf + "`0 The door is heavy and solid and will not budge at all!" + CrLf);
    return ROOM_STAY;
}

int ChamberCommand(char key) {
    switch (key) {
        case 'R':
            return ROOM_LOBBY;
        case 'O':
            return ROOM_INFO;
        case 'T':
            return RightDoor();
        case 'L':
            return StatueCommand();
    }
    return ROOM_NO_MATCH;
}

int InfoCommand(char key) {
    switch (key) {
        case 'R':
            return ROOM_CHAMBER;
        case '1':
            ShowCastOfCrazies();
            return ROOM_REDRAW;
        case '2':
            ShowShadeRecord();
            return ROOM_REDRAW;
        case '3':
            // PizzaDelivery chooses the result itself; the other three requests ask for the room
            // to be drawn again.
            return PizzaDelivery();
        case '4':
            ViewShadeLog();
            return ROOM_REDRAW;
    }
    return ROOM_NO_MATCH;
}

int DoorAhead() {
    if (DoorAheadOpen(CallerDenState())) return ROOM_LAIR;
    Show(CrLf + "`@ The door is closed tight.  Better try pushing some panels if you can." + CrLf);
    return ROOM_STAY;
}

int HallwayCommand(char key) {
    switch (key) {
        case 'R':
            return ROOM_CHAMBER;
        case 'O':
            return DoorAhead();
        case 'P':
            return PushCommand();
    }
    return ROOM_NO_MATCH;
}

}  // namespace

// Returns a result that may be a room to enter, a request to stay or redraw, or ROOM_NO_MATCH when
// the key means nothing here. It does not change rooms itself.
int RoomCommand(int room) {
    ShowPrompt();
    char key = ReadCommandKey();
    // V and ? are taken before the room is looked at, so they work everywhere and no room can give
    // them another meaning.
    if (key == 'V') {
        ShowPlayerStatus();
        return ROOM_REDRAW;
    }
    if (key == '?') return ROOM_REDRAW;
    switch (room) {
        case ROOM_LOBBY:
            return LobbyCommand(key);
        case ROOM_CHAMBER:
            return ChamberCommand(key);
        case ROOM_INFO:
            return InfoCommand(key);
        case ROOM_LAIR:
            return LairCommand(std::string(1, key));
        case ROOM_HALLWAY:
            return HallwayCommand(key);
    }
    return ROOM_NO_MATCH;
}

bool KilledByCommand() {
    // A reference, so the assignment below changes the stored record and not a copy.
    PlayerRecord& caller = hostdata.callerRecord;
    // Returns before touching the record or the screen while the caller is alive, so it can be
    // asked after every command.
    if (!KilledAfterCommand(caller)) return false;
    caller = WithKilledMark(caller);
    ShowMessage(MESSAGE_KILLED);
    Show(CrLf);
    return true;
}
