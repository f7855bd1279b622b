// The Lair: one choice in front of Grave Shade, the kill with its reward or the death. What each
// key does and what it pays are in encounter_rules.h.
#include "module/adventure/encounter.h"

#include <string>

#include "module/adventure/encounter_rules.h"
#include "module/adventure/module_data.h"
#include "module/adventure/room_results.h"
#include "module/adventure/shadelog.h"
#include "module/common/text.h"
#include "module/common/visit_end.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/news.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"

namespace {

constexpr int WISDOM_FIELD_WIDTH = 56;
constexpr int WISDOM_LENGTH = 55;

// The news, the killed mark and no hit points; then the visit ends, and the way out saves the record.
[[noreturn]] void DieInTheLair() {
    PlayerRecord& caller = hostdata.callerRecord;
    Show("`2 Grave Shade turns around and you scream in terror!  You decide you should" + CrLf);
    Show("`2 have killed her when you had the chance!  But it is too late.  You are" + CrLf);
    Show("`2 struck by her poisonous venom.  It acts quickly, and you fall to the floor." + CrLf + CrLf);
    AddNews(visit.NewsFile,
            "`$" + caller.name + " `@was `%killed `@by the heartless `%G`7r`8ave `%S`7h`8ade.", 1);
    caller = SlainRecord(caller);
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
    Show("`2 You ponder on the rumors of her evil deeds as you use your " +
         hostdata.tables.weaponNames[EncounterWeaponIndex(caller.weaponCode)] + CrLf);
    Show("`2 to destroy her.  As she crumbles to the floor, her form vanishes like a" + CrLf);
    Show("`2 shadow.  A blast of spiraling, colorful rays of light fill the room and" + CrLf);
    Show("`2 converge on you.  You feel richer, and more experienced now." + CrLf + CrLf);
    caller = WithKillReward(caller, KillRewardFor(hostdata.tables, WholeValue(caller.skillLevel)));
    Show("`@ Do you wish to add Wisdom to the ShadeLog? `4(Y/N): ");
    if (AskYesNo() == "N") return ROOM_CHAMBER;
    std::string words = AskForWisdom();
    if (!WisdomKept(words)) return ROOM_CHAMBER;  // dropped without a word
    AppendShadeLog(ShadeLogEntry(caller.name, words));
    return ROOM_CHAMBER;
}

}  // namespace

int LairCommand(const std::string& key) {
    StoreCallerDenState(WithLairDoorsClosed(CallerDenState()));
    switch (LairActionFor(hostdata.callerRecord.sex, key)) {
        case LAIR_TALK:
            Show(CrLf + "`2 You try to start some girl-talk with Grave Shade, hoping she is reasonable." +
                 CrLf);
            DieInTheLair();
        case LAIR_KISS:
            Show(CrLf + "`2 You move closer to Grave Shade, thinking only of her beautiful statue." + CrLf);
            DieInTheLair();
        case LAIR_KILL:
            return KillGraveShade();
        case LAIR_NO_ACTION:
            break;
    }
    return ROOM_NO_MATCH;
}
