// The 240-byte PLAYERS.DAT record and its in-memory form, described once: every field's place,
// width and kind below is what the reader, the writer and the rules that change a field use.
#pragma once

#include <string>

struct PlayerRecord {
    std::string name;            // game name
    std::string bucksOnHand;     // Crazy Bucks carried
    std::string bucksStashed;    // Crazy Bucks stashed away
    std::string sex;             // "M" or "F"
    std::string hostField33;     // Mazoria's, carried unchanged
    std::string flags;           // status marks (below); the last is always written as "|"
    std::string weaponCode;      // "A"-"L" or "0"
    std::string defenseCode;     // "A"-"L" or "0"
    std::string hitPoints;       // current hit points
    std::string experience;      // experience points
    std::string skillLevel;      // 1-12; the caller's record holds its integer value in decimal
    std::string hostField77;     // Mazoria's, carried unchanged
    std::string closetFights;    // fights left for the day
    std::string playerFights;    // player fights left for the day
    std::string hostField90;     // Mazoria's, shown by the player list
    std::string doorGuardName;   // name of the door guard
    std::string doorGuardValue;  // 0 or less: no door guard
    std::string moduleData;      // the module's own 128 characters
};

// How a field's stored text becomes its value in memory.
enum FieldKind {
    FIELD_TEXT,    // trailing blanks cut
    FIELD_NUMBER,  // decimal text, trailing blanks cut; the rules add to it within its width
    FIELD_FIGHTS,  // a number whose value of 0 or less (or no number) loads as "0"
    FIELD_AS_IS,   // taken as stored, blanks and all
    FIELD_FLAGS,   // taken as stored; its last character is always written as FLAGS_BAR
};

struct RecordField {
    std::string PlayerRecord::*value;
    int position;  // of its first byte, from 1
    int width;
    FieldKind kind;
};

constexpr RecordField NAME_FIELD{&PlayerRecord::name, 1, 15, FIELD_TEXT};
constexpr RecordField BUCKS_ON_HAND_FIELD{&PlayerRecord::bucksOnHand, 16, 8, FIELD_NUMBER};
constexpr RecordField BUCKS_STASHED_FIELD{&PlayerRecord::bucksStashed, 24, 8, FIELD_NUMBER};
constexpr RecordField SEX_FIELD{&PlayerRecord::sex, 32, 1, FIELD_TEXT};
constexpr RecordField HOST_33_FIELD{&PlayerRecord::hostField33, 33, 4, FIELD_TEXT};
constexpr RecordField FLAGS_FIELD{&PlayerRecord::flags, 37, 20, FIELD_FLAGS};
constexpr RecordField WEAPON_FIELD{&PlayerRecord::weaponCode, 57, 1, FIELD_AS_IS};
constexpr RecordField DEFENSE_FIELD{&PlayerRecord::defenseCode, 58, 1, FIELD_AS_IS};
constexpr RecordField HIT_POINTS_FIELD{&PlayerRecord::hitPoints, 59, 8, FIELD_NUMBER};
constexpr RecordField EXPERIENCE_FIELD{&PlayerRecord::experience, 67, 8, FIELD_NUMBER};
constexpr RecordField SKILL_FIELD{&PlayerRecord::skillLevel, 75, 2, FIELD_NUMBER};
constexpr RecordField HOST_77_FIELD{&PlayerRecord::hostField77, 77, 10, FIELD_TEXT};
constexpr RecordField CLOSET_FIGHTS_FIELD{&PlayerRecord::closetFights, 87, 2, FIELD_FIGHTS};
constexpr RecordField PLAYER_FIGHTS_FIELD{&PlayerRecord::playerFights, 89, 1, FIELD_FIGHTS};
constexpr RecordField HOST_90_FIELD{&PlayerRecord::hostField90, 90, 3, FIELD_TEXT};
constexpr RecordField GUARD_NAME_FIELD{&PlayerRecord::doorGuardName, 93, 10, FIELD_TEXT};
constexpr RecordField GUARD_VALUE_FIELD{&PlayerRecord::doorGuardValue, 103, 8, FIELD_NUMBER};
constexpr RecordField MODULE_DATA_FIELD{&PlayerRecord::moduleData, 111, 128, FIELD_AS_IS};

// Every field in the order of the record.
constexpr RecordField RECORD_FIELDS[] = {
    NAME_FIELD,       BUCKS_ON_HAND_FIELD, BUCKS_STASHED_FIELD, SEX_FIELD,           HOST_33_FIELD,
    FLAGS_FIELD,      WEAPON_FIELD,        DEFENSE_FIELD,       HIT_POINTS_FIELD,    EXPERIENCE_FIELD,
    SKILL_FIELD,      HOST_77_FIELD,       CLOSET_FIGHTS_FIELD, PLAYER_FIGHTS_FIELD, HOST_90_FIELD,
    GUARD_NAME_FIELD, GUARD_VALUE_FIELD,   MODULE_DATA_FIELD,
};

constexpr int PLAYER_RECORD_LENGTH = 240;
constexpr int RECORD_BODY = 238;  // the fields; the two bytes behind them are always written as blanks
constexpr char FLAGS_BAR = '|';

// The fields follow one another without a gap or an overlap and fill the body exactly.
constexpr bool FieldsFillTheBody() {
    int next = 1;
    for (const RecordField& field : RECORD_FIELDS) {
        if (field.position != next || field.width < 1) return false;
        next += field.width;
    }
    return next == RECORD_BODY + 1;
}
static_assert(FieldsFillTheBody());

// Marks in `flags`, by position from 1.
constexpr int FLAG_KILLED = 2;        // KILLED_MARK once the caller is dead, blank while alive
constexpr int FLAG_NOTED = 4;         // not blank: the status screen adds its flag message
constexpr int FLAG_LIST_NUMBER = 11;  // read by the player list as a number
constexpr int FLAG_INSIDE = 13;       // INSIDE_MARK while the caller is inside the module, else blank
constexpr int FLAG_LIST_SHOWN = 16;   // 16-18 shown by the player list
constexpr int FLAG_LIST_SHOWN_LENGTH = 3;
constexpr char KILLED_MARK = '^';
constexpr char INSIDE_MARK = '+';

// Adds the amount to a number field (its numeric value, rounded) and stores the sum back without a
// leading blank. A sum the field's width cannot hold becomes the largest (or, below zero, the
// smallest) one it can, so that the writer's cut to the width never turns it into its leading
// digits; no sum can wrap round, whatever the field or the amount holds.
void AddToField(PlayerRecord& record, const RecordField& field, long long amount);
