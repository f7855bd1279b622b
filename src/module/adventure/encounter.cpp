// The Lair: one choice in front of Grave Shade, the kill with its reward or the death.
#include <string>

#include "module/adventure/info_terminal.h"
#include "module/adventure/module_data.h"
#include "module/adventure/rooms.h"
#include "module/common/saturating.h"
#include "module/common/text.h"
#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/item_tables.h"
#include "module/hostdata/news.h"
#include "module/hostdata/player_record.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"

namespace {

constexpr int REWARD_FACTOR = 8;
constexpr int WISDOM_FIELD_WIDTH = 56;
constexpr int WISDOM_LENGTH = 55;
constexpr size_t WISDOM_SHORTEST = 2;

// "A" to "L" are weapons 1 to 12; any other character (a lower-case one too), or none, is entry 0.
int EncounterWeaponIndex(const std::string& weaponCode) {
    return weaponCode.empty() ? 0 : ItemCodeEntry(weaponCode[0]);
}

// The news, the killed mark and no hit points; then the visit ends, and the way out saves the record.
[[noreturn]] void DieInTheLair() {
    PlayerRecord& caller = hostdata.callerRecord;
    Show("`2 Grave Shade turns around and you scream in terror!  You decide you should" + CrLf);
    Show("`2 have killed her when you had the chance!  But it is too late.  You are" + CrLf);
    Show("`2 struck by her poisonous venom.  It acts quickly, and you fall to the floor." + CrLf + CrLf);
    AddNews(visit.NewsFile,
            "`$" + caller.name + " `@was `%killed `@by the heartless `%G`7r`8ave `%S`7h`8ade.", 1);
    SetCharAt(caller.flags, FLAG_KILLED, KILLED_MARK);
    caller.hitPoints = PlainNumber(0);
    PressAnyKey();
    EndVisit(VISIT_SLAIN);
}

// The caller's words for the ShadeLog, trailing blanks cut; may be empty.
std::string AskForWisdom() {
    Show(CrLf + "`@ What Will you say? ");
    ShowInputField(WISDOM_FIELD_WIDTH);
    std::string words = TrimRight(InputLine(WISDOM_LENGTH));
    Show("`@" + CrLf + CrLf);
    return words;
}

int KillGraveShade() {
    PlayerRecord& caller = hostdata.callerRecord;
    const ItemTables& tables = hostdata.tables;
    Show("`2 You ponder on the rumors of her evil deeds as you use your " +
         tables.weaponNames[EncounterWeaponIndex(caller.weaponCode)] + CrLf);
    Show("`2 to destroy her.  As she crumbles to the floor, her form vanishes like a" + CrLf);
    Show("`2 shadow.  A blast of spiraling, colorful rays of light fill the room and" + CrLf);
    Show("`2 converge on you.  You feel richer, and more experienced now." + CrLf + CrLf);
    long long level = WholeValue(caller.skillLevel);
    AddToField(caller, BUCKS_ON_HAND_FIELD,
               SaturatedProduct(REWARD_FACTOR, LevelEntry(tables.levelBucks, level)));
    AddToField(caller, EXPERIENCE_FIELD,
               SaturatedProduct(REWARD_FACTOR, LevelEntry(tables.levelExperience, level)));
    Show("`@ Do you wish to add Wisdom to the ShadeLog? `4(Y/N): ");
    if (AskYesNo() == "N") return ROOM_CHAMBER;
    std::string words = AskForWisdom();
    if (words.size() < WISDOM_SHORTEST) return ROOM_CHAMBER;  // dropped without a word
    AppendShadeLog(ShadeLogEntry(caller.name, words));
    return ROOM_CHAMBER;
}

}  // namespace

int LairCommand(const std::string& key) {
    // Every command here closes both doors: each visit needs both puzzles solved again.
    SetModuleChar(STATUE_OPEN, ' ');
    SetModuleChar(PANEL_DOOR_OPEN, ' ');
    const std::string command = UpperCase(key.substr(0, 1));
    const std::string& sex = hostdata.callerRecord.sex;
    if (sex == "F" && command == "T") {
        Show(CrLf + "`2 You try to start some girl-talk with Grave Shade, hoping she is reasonable." + CrLf);
        DieInTheLair();
    }
    if (sex == "M" && command == "G") {
        Show(CrLf + "`2 You move closer to Grave Shade, thinking only of her beautiful statue." + CrLf);
        DieInTheLair();
    }
    if (command == "K") return KillGraveShade();
    return ROOM_NO_MATCH;
}
