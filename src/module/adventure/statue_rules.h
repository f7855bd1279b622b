// The statue's jewel puzzle as rules over values: when a try is refused, how an answer is judged
// against the code, and what a try and a solution change.
#pragma once

#include <string>

#include "module/adventure/module_data.h"

// True when today's try is used up or the statue is already open.
bool StatueRefusesTry(const DenState& state, char today);

enum StatueOutcome {
    STATUE_WAIT,     // an empty answer: no try
    STATUE_FORCED,   // a character twice: refused, but the day's try is used up
    STATUE_NOTHING,  // no slot right
    STATUE_MARKS,    // some slots right, not all
    STATUE_SOLVED,   // every slot right
};

struct StatueTry {
    StatueOutcome outcome = STATUE_WAIT;
    bool slotRight[JEWEL_COUNT] = {};  // per slot: the jewel there is right
    int rightCount = 0;
};

// Judges the typed answer against the code: trailing blanks cut (nothing left is no try), then
// upper-cased and fitted to JEWEL_COUNT, the blanks added counting as characters; characters other
// than A to E never match.
StatueTry JudgeStatueTry(const std::string& typed, const std::string& code);

// Every answer but the empty one uses up the day's try, whatever follows.
bool StatueTryCounts(const StatueTry& judged);
// The state after the try is judged: today's mark when the try counts.
DenState AfterStatueTry(DenState state, const StatueTry& judged, char today);
// The state once solved: the statue open and the new code in place of the old.
DenState SolvedStatue(DenState state, const std::string& newCode);
