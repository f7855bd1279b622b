/*
 * Decides the jewel puzzle without input, output or stored state: each function works on the
 * values it is given and returns a result or a changed copy, which the caller must store. A try
 * passes through refusal, judging and the day's mark, and SolvedStatue follows only for a solved
 * one.
 */
#include "module/adventure/statue_rules.h"

#include "module/adventure/puzzle_rules.h"
#include "module/common/text.h"

bool StatueRefusesTry(const DenState& state, char today) {
    return state.jewelTryDay == today || state.statueOpen != CLOSED;
}

StatueTry JudgeStatueTry(const std::string& typed, const std::string& code) {
    StatueTry judged;
    const std::string answer = TrimRight(typed);
    if (answer.empty()) return judged;
    // Fitting comes before the repeat check, so ABC gains two blanks and counts as a repeat. It
    // also keeps guess[at] below in range.
    const std::string guess = FixWidth(UpperCase(answer), JEWEL_COUNT);
    if (AnyRepeat(guess)) {
        judged.outcome = STATUE_FORCED;
        return judged;
    }
    for (int slot = 0; slot < JEWEL_COUNT; ++slot) {
        const std::size_t at = static_cast<std::size_t>(slot);
        // A code shorter than JEWEL_COUNT leaves its missing slots wrong.
        judged.slotRight[slot] = at < code.size() && guess[at] == code[at];
        judged.rightCount += judged.slotRight[slot] ? 1 : 0;
    }
    if (judged.rightCount == 0) {
        judged.outcome = STATUE_NOTHING;
    } else {
        judged.outcome = judged.rightCount < JEWEL_COUNT ? STATUE_MARKS : STATUE_SOLVED;
    }
    return judged;
}

bool StatueTryCounts(const StatueTry& judged) {
    return judged.outcome != STATUE_WAIT;
}

DenState AfterStatueTry(DenState state, const StatueTry& judged, char today) {
    if (StatueTryCounts(judged)) state.jewelTryDay = today;
    return state;
}

DenState SolvedStatue(DenState state, const std::string& newCode) {
    state.jewelCode = newCode;
    state.statueOpen = STATUE_OPEN_MARK;
    return state;
}
