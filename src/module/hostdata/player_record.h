// The in-memory form of a PLAYERS.DAT record: one text per field, trailing blanks cut where the
// load rules say. skillLevel is kept as text too; the caller's record holds its integer value in
// decimal (see the start-up copy).
#pragma once

#include <string>

// Marks the module sets in `flags`, by position from 1.
constexpr int FLAG_KILLED = 2;   // KILLED_MARK once the caller is dead, blank while alive
constexpr int FLAG_INSIDE = 13;  // INSIDE_MARK while the caller is inside the module, else blank
constexpr char KILLED_MARK = '^';
constexpr char INSIDE_MARK = '+';

struct PlayerRecord {
    std::string name;            // 1-15 game name
    std::string bucksOnHand;     // 16-23
    std::string bucksStashed;    // 24-31
    std::string sex;             // 32 "M" or "F"
    std::string hostField33;     // 33-36 Mazoria's, carried unchanged
    std::string flags;           // 37-56 status marks; position 56 is always written as "|"
    std::string weaponCode;      // 57 "A"-"L" or "0"
    std::string defenseCode;     // 58 "A"-"L" or "0"
    std::string hitPoints;       // 59-66
    std::string experience;      // 67-74
    std::string skillLevel;      // 75-76
    std::string hostField77;     // 77-86 Mazoria's, carried unchanged
    std::string closetFights;    // 87-88
    std::string playerFights;    // 89
    std::string hostField90;     // 90-92 Mazoria's, shown by the player list
    std::string doorGuardName;   // 93-102
    std::string doorGuardValue;  // 103-110
    std::string moduleData;      // 111-238 the module's own 128 characters
};
