// The statue's jewel puzzle: five slots, five jewels A to E, one counted try a day.
#include <string>

#include "module/adventure/module_data.h"
#include "module/adventure/pictures.h"
#include "module/adventure/puzzles.h"
#include "module/adventure/rooms.h"
#include "module/common/text.h"
#include "module/hostdata/hostdata_state.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"
#include "module/terminal/status_line.h"
#include "platform/text_codec.h"

namespace {

constexpr int JEWEL_COUNT = 5;
constexpr int PANEL_COUNT = 3;

std::string StoredText(int position, int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += ModuleChar(position + i);
    return text;
}

void StoreText(int position, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        SetModuleChar(position + static_cast<int>(i), text[i]);
}

bool HasRepeat(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (std::size_t j = i + 1; j < text.size(); ++j) {
            if (text[i] == text[j]) return true;
        }
    }
    return false;
}

int ShowAndWait(const std::string& text) {
    Show(text);
    PressAnyKey();
    return ROOM_REDRAW;
}

// The marks of the slots, and how many hold the right jewel.
int MarkSlots(const std::string& guess, const std::string& code, std::string& marks) {
    int right = 0;
    for (int slot = 0; slot < JEWEL_COUNT; ++slot) {
        bool match = guess[slot] == code[slot];
        right += match ? 1 : 0;
        marks += Cp437(match ? JEWEL_MARK_RIGHT : JEWEL_MARK_WRONG);
    }
    return right;
}

}  // namespace

// Each slot takes a number no earlier slot holds; the letter is 64 plus that number.
std::string NewJewelCode() {
    std::string code = "AAAAA";
    for (int slot = 0; slot < JEWEL_COUNT; ++slot) {
        char letter = 0;
        do {
            letter = static_cast<char>('@' + RandomWhole(JEWEL_COUNT));
        } while (code.substr(0, slot).find(letter) != std::string::npos);
        code[slot] = letter;
    }
    return code;
}

bool ValidJewelCode(const std::string& code) {
    if (code.size() != JEWEL_COUNT || HasRepeat(code)) return false;
    for (char c : code) {
        if (c < 'A' || c > 'E') return false;
    }
    return true;
}

// A code the puzzles could never accept (a repeat, a character out of range) is replaced, so every
// stored game stays solvable; a valid code is kept.
void RepairPuzzleCodes() {
    if (!ValidJewelCode(StoredText(JEWEL_CODE, JEWEL_COUNT))) StoreText(JEWEL_CODE, NewJewelCode());
    if (!ValidPanelCode(StoredText(PANEL_CODE, PANEL_COUNT))) StoreText(PANEL_CODE, NewPanelCode());
}

// "L" in the chamber. The try counts as soon as a non-empty answer was given.
int StatueCommand() {
    char today = DayMark();
    if (ModuleChar(JEWEL_TRY_DAY) == today || ModuleChar(STATUE_OPEN) != ' ') {
        Show(CrLf + "`5 A vibrance in the statue makes you think twice before trying another code." + CrLf);
        return ROOM_STAY;
    }
    DrawStatusLine(hostdata.callerRecord.name);
    StatuePicture();
    Show("`5  What sequence will you try? ");
    ShowInputField(JEWEL_COUNT + 1);
    std::string answer = TrimRight(InputLine(JEWEL_COUNT));
    Show("`4   --  ");
    if (answer.empty()) return ShowAndWait("`@ You decide to wait." + CrLf + CrLf);

    SetModuleChar(JEWEL_TRY_DAY, today);
    std::string guess = FixWidth(UpperCase(answer), JEWEL_COUNT);
    if (HasRepeat(guess)) {
        return ShowAndWait("`@ Nice, try." + CrLf +
                           "`@  Trying to FORCE an answer eh... to guess in 5 days or less?  Well STOP IT!" +
                           CrLf);
    }
    std::string marks;
    int right = MarkSlots(guess, StoredText(JEWEL_CODE, JEWEL_COUNT), marks);
    if (right == 0) return ShowAndWait(" `6Nothing happens." + CrLf + CrLf);
    Show("`@The slots show:" + marks + CrLf);
    if (right < JEWEL_COUNT) return ShowAndWait(CrLf);

    StoreText(JEWEL_CODE, NewJewelCode());
    SetModuleChar(STATUE_OPEN, '*');
    return ShowAndWait(
        CrLf + "`# The jewels flash rapidly, in their correct places, and you hear a loud thud." + CrLf);
}
