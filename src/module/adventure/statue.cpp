// The statue's jewel puzzle: five slots, five jewels A to E, one counted try a day.
#include "module/adventure/statue.h"

#include <string>

#include "module/adventure/module_data.h"
#include "module/adventure/puzzle_codes.h"
#include "module/adventure/room_results.h"
#include "module/adventure/statue_picture.h"
#include "module/adventure/statue_rules.h"
#include "module/common/text.h"
#include "module/hostdata/hostdata_state.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"
#include "module/terminal/status_line.h"
#include "platform/text_codec.h"

namespace {

// Both ways out after the picture is drawn end here: the pause leaves the text readable, and
// ROOM_REDRAW brings back the room that the picture replaced.
int ShowAndWait(const std::string& text) {
    Show(text);
    PressAnyKey();
    return ROOM_REDRAW;
}

std::string SlotsShow(const StatueTry& judged) {
    std::string marks;
    // Marks follow slot order, so ABCDE tried against ACBDE shows right, wrong, wrong, right,
    // right.
    for (bool right : judged.slotRight)
        marks += Cp437(right ? JEWEL_MARK_RIGHT : JEWEL_MARK_WRONG);
    return "`@The slots show:" + marks + CrLf;
}

// What a try that is not solved answers.
std::string Answer(const StatueTry& judged) {
    switch (judged.outcome) {
        case STATUE_WAIT:
            return "`@ You decide to wait." + CrLf + CrLf;
        case STATUE_FORCED:
            return "`@ Nice, try." + CrLf +
                   "`@  Trying to FORCE an answer eh... to guess in 5 days or less?  Well STOP IT!" + CrLf;
        case STATUE_NOTHING:
            return " `6Nothing happens." + CrLf + CrLf;
        case STATUE_MARKS:
        // StatueCommand handles a solved try itself, so this case only keeps the switch complete.
        case STATUE_SOLVED:
            break;
    }
    return SlotsShow(judged) + CrLf;
}

}  // namespace

int StatueCommand() {
    // Read once, so the refusal and the stored mark use the same day even if midnight passes while
    // the caller types.
    const char today = DayMark();
    DenState state = CallerDenState();
    // Refused before anything is drawn over the room, hence ROOM_STAY.
    if (StatueRefusesTry(state, today)) {
        Show(CrLf + "`5 A vibrance in the statue makes you think twice before trying another code." + CrLf);
        return ROOM_STAY;
    }
    DrawStatusLine(hostdata.callerRecord.name);
    StatuePicture();
    Show("`5  What sequence will you try? ");
    ShowInputField(JEWEL_COUNT + 1);
    const StatueTry judged = JudgeStatueTry(InputLine(JEWEL_COUNT), state.jewelCode);
    Show("`4   --  ");
    state = AfterStatueTry(state, judged, today);
    // Stored before the answer appears, so the try is already used up while the caller reads it.
    StoreCallerDenState(state);
    if (judged.outcome != STATUE_SOLVED) return ShowAndWait(Answer(judged));

    Show(SlotsShow(judged));
    // Builds on the state that already carries today's mark. The marks shown above came from the
    // old code, which is replaced only now.
    StoreCallerDenState(SolvedStatue(state, NewJewelCode()));
    return ShowAndWait(
        CrLf + "`# The jewels flash rapidly, in their correct places, and you hear a loud thud." + CrLf);
}
