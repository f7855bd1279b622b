/*
 * Turns raw values of the player record into what the status screen shows; the two item functions
 * also shorten and upper-case the code in the caller's variable.
 */
#include "module/adventure/player_status_rules.h"

#include "module/common/text.h"
#include "module/hostdata/item_tables.h"

int ItemIndex(std::string& code) {
    code = UpperCase(code.substr(0, 1));
    const int entry = code.empty() ? 0 : ItemCodeEntry(code[0]);
    return entry == 0 ? 1 : entry;
}

int ShownItemEntry(std::string& code) {
    const int index = ItemIndex(code);
    // Compares the code as ItemIndex left it: "00" has become "0" and gives 0, while "5" gives 1.
    return code == "0" ? 0 : index;
}

std::string DoorGuardShown(const PlayerRecord& record) {
    return NumericValue(record.doorGuardValue) <= 0 ? "None" : record.doorGuardName;
}

std::string SexShown(const std::string& sex) {
    return sex == "M" ? "Male" : "Female";
}
