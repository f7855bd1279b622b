// The lobby: the elevator, the door into the den, and the scream with its bonus once a day. When the
// bonus is due and what it gives are in lobby_rules.h.
#include "module/adventure/lobby.h"

#include "module/adventure/adventure_state.h"
#include "module/adventure/lobby_rules.h"
#include "module/adventure/module_data.h"
#include "module/adventure/room_results.h"
#include "module/common/text.h"
#include "module/hostdata/hostdata_state.h"
#include "module/hostdata/player_record.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"

namespace {

void Scream() {
    Show(CrLf + "`% AAA`7Arrrgg`8ggghhhh!!!!!" + CrLf);
    ++adventure.screamCount;
}

void GiveScreamBonus() {
    PlayerRecord& caller = hostdata.callerRecord;
    const char today = DayMark();
    const DenState state = CallerDenState();
    if (!ScreamBonusDue(adventure.screamCount, caller.closetFights, state, today)) return;
    StoreCallerDenState(AfterScreamBonus(state, today));
    Show(CrLf + " `$ ----- That screaming psyched you up and prepared you! -----" + CrLf + CrLf);
    const long long bonus = ScreamBonus(hostdata.tables, WholeValue(caller.skillLevel));
    AddToField(caller, EXPERIENCE_FIELD, bonus);
    Show(" `6        You get`$" + SignedNumber(bonus) + "`6 experience points." + CrLf + CrLf + CrLf);
    PressAnyKey();
}

}  // namespace

int LobbyCommand(char key) {
    switch (key) {
        case '*':
            return ROOM_LEAVE;
        case 'E':
            GiveScreamBonus();
            return ROOM_CHAMBER;
        case 'S':
            Scream();
            return ROOM_STAY;
    }
    return ROOM_NO_MATCH;
}
