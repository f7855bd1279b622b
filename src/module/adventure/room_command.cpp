// The command prompt and the key dispatch of every room, the doors and the lobby's scream.
#include <string>

#include "module/adventure/cast_list.h"
#include "module/adventure/info_terminal.h"
#include "module/adventure/module_data.h"
#include "module/adventure/player_status.h"
#include "module/adventure/puzzles.h"
#include "module/adventure/rooms.h"
#include "module/common/saturating.h"
#include "module/common/text.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/item_tables.h"
#include "module/hostdata/player_record.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"
#include "module/terminal/terminal_state.h"

namespace {

constexpr std::size_t TIME_TEXT_LIMIT = 9;
constexpr char ENTER = '\r';

long long CallerLevel() {
    // A level above the table still works downstream: level 15 is answered with the entry of level
    // 12.
    return WholeValue(hostdata.callerRecord.skillLevel);
}

// Minutes, ":", seconds with at least two digits, cut to nine characters.
std::string TimeText() {
    std::string seconds = PlainNumber(visit.secondsLeft);
    if (seconds.size() < 2) seconds = "0" + seconds;
    std::string text = PlainNumber(visit.minutesLeft) + ":" + seconds;
    // The cut drops digits from the right, so 1234567 minutes and 8 seconds build "1234567:08" and
    // show as "1234567:0".
    return text.substr(0, TIME_TEXT_LIMIT);
}

void ShowPrompt() {
    const PlayerRecord& caller = hostdata.callerRecord;
    Show(CrLf);
    Show("`% T`7i`8me `%R`7e`8maining: `%" + TimeText() + ", `%H`7i`8ts: `%" + caller.hitPoints + "`8 of `%" +
         PlainNumber(LevelEntry(hostdata.tables.levelMaxHits, CallerLevel())) + CrLf +
         "`% Y`7o`8ur `%C`7o`8mmand? `7");
    const std::string& keys = adventure.roomKeys;
    // The last key is split off to be shown in its own colour as the default: "SE*" gives "SE" and
    // "*". The empty check matters because size() - 1 would wrap around, and substr throws when
    // its start lies past the end.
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
    // An empty read counts as Enter, and lower case is folded here, so the room switches below
    // need upper-case labels only.
    char command = key.empty() ? ENTER : UpperCase(key.substr(0, 1))[0];
    // Enter becomes the last character of roomKeys before any dispatch, so in the lobby it acts as
    // "*" and leaves.
    if (command == ENTER && !adventure.roomKeys.empty()) command = adventure.roomKeys.back();
    return command;
}

void Scream() {
    Show(CrLf + "`% AAA`7Arrrgg`8ggghhhh!!!!!" + CrLf);
    ++adventure.screamCount;
}

// As many screams as closet fights (two or more) psych the caller up, once a day.
void ScreamBonus() {
    PlayerRecord& caller = hostdata.callerRecord;
    char today = DayMark();
    // The count must match exactly at the moment of entering: with three closet fights, three
    // screams pay, but two or four do not. A match at one is refused as well.
    if (adventure.screamCount != NumericValue(caller.closetFights) || adventure.screamCount <= 1 ||
        ModuleChar(SCREAM_DAY) == today) {
        return;
    }
    SetModuleChar(SCREAM_DAY, today);
    Show(CrLf + " `$ ----- That screaming psyched you up and prepared you! -----" + CrLf + CrLf);
    // The half is rounded down: an entry of 25 gives 37, and an entry of -3 gives -5.
    long long bonus = FloorOfHalfAgain(LevelEntry(hostdata.tables.levelExperience, CallerLevel()));
    AddToField(caller, EXPERIENCE_FIELD, bonus);
    // This prints the computed bonus, even where the experience field reached its limit and took
    // less. SignedNumber supplies the space in front of a positive number.
    Show(" `6        You get`$" + SignedNumber(bonus) + "`6 experience points." + CrLf + CrLf + CrLf);
    PressAnyKey();
}

int LobbyCommand(char key) {
    switch (key) {
        case '*':
            return ROOM_LEAVE;
        case 'E':
            // Runs before the move to the chamber and does not influence it; the caller enters
            // with or without a bonus.
            ScreamBonus();
            return ROOM_CHAMBER;
        case 'S':
            Scream();
            return ROOM_STAY;
    }
    return ROOM_NO_MATCH;
}

int RightDoor() {
    // Any character but a space counts as open, so the flag may hold different marks.
    if (ModuleChar(STATUE_OPEN) != ' ') return ROOM_HALLWAY;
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
            // Unlike the other entries, the delivery picks the room result itself.
            return PizzaDelivery();
        case '4':
            ViewShadeLog();
            return ROOM_REDRAW;
    }
    return ROOM_NO_MATCH;
}

int DoorAhead() {
    if (ModuleChar(PANEL_DOOR_OPEN) != ' ') return ROOM_LAIR;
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

int RoomCommand(int room) {
    ShowPrompt();
    char key = ReadCommandKey();
    // "V" and "?" are taken before the room sees the key, so no room can use them for itself. In
    // the lair this order also matters because LairCommand shuts the statue and panel doors even
    // for a key it does not know.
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
