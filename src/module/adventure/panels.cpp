// The hallway's panel puzzle: three of six panels in the right order, one counted push a day.
#include <string>

#include "module/adventure/module_data.h"
#include "module/adventure/puzzles.h"
#include "module/adventure/rooms.h"
#include "module/common/text.h"
#include "module/terminal/input.h"
#include "module/terminal/show.h"

namespace {

constexpr int PANELS_PUSHED = 3;
constexpr int PANEL_TOTAL = 6;

bool AnyTwoEqual(char a, char b, char c) {
    return a == b || b == c || c == a;
}

std::string StoredPanelCode() {
    std::string code;
    for (int i = 0; i < PANELS_PUSHED; ++i)
        code += ModuleChar(PANEL_CODE + i);
    return code;
}

// Expects at least three characters in code; fewer would make code[i] read past its text.
void StorePanelCode(const std::string& code) {
    for (int i = 0; i < PANELS_PUSHED; ++i)
        SetModuleChar(PANEL_CODE + i, code[i]);
}

}  // namespace

// Three draws from 1 to 6, all drawn again until no two are equal.
std::string NewPanelCode() {
    int a = 0, b = 0, c = 0;
    do {
        a = RandomWhole(PANEL_TOTAL);
        b = RandomWhole(PANEL_TOTAL);
        c = RandomWhole(PANEL_TOTAL);
    } while (a == b || b == c || c == a);
    return PlainNumber(a) + PlainNumber(b) + PlainNumber(c);
}

bool ValidPanelCode(const std::string& code) {
    // The length test must come first, because it keeps code[0] to code[2] inside the text when
    // the stored code is short.
    if (code.size() != PANELS_PUSHED || AnyTwoEqual(code[0], code[1], code[2])) return false;
    for (char c : code) {
        if (c < '1' || c > '6') return false;
    }
    return true;
}

// "P" in the hallway. A push with a repeated panel does not count.
int PushCommand() {
    char today = DayMark();
    if (ModuleChar(PANEL_TRY_DAY) == today) {
        Show(CrLf + "`@ Some of the panels are already pushed in... you need to wait until they reset." +
             CrLf);
        return ROOM_STAY;
    }
    Show(CrLf + "`0 Which 3 panels will you push? ");
    ShowInputField(PANELS_PUSHED + 1);
    SetColour(11, 4, 0);
    // FixWidth pads a short answer with blanks, so the three index reads below are in range. "12"
    // becomes two digits and one blank, all different, and counts as a push; "1" ends in two equal
    // blanks and is refused as a repeat.
    std::string pushed = UpperCase(FixWidth(InputLine(PANELS_PUSHED), PANELS_PUSHED));
    Show("`7" + CrLf + CrLf);
    if (AnyTwoEqual(pushed[0], pushed[1], pushed[2])) {
        Show("`@ You can't push the same panels twice... pick 3 different ones." + CrLf);
        return ROOM_STAY;
    }

    // The day is used up only after the repeat check, so a refused push can be tried again, and
    // before the answer is judged, so a wrong one still counts.
    SetModuleChar(PANEL_TRY_DAY, today);
    std::string code = StoredPanelCode();
    int right = 0;
    // Counts panels that occur anywhere in the code. With code 123, a push of 321 gives 3 here and
    // fails only at the comparison of the order below.
    for (char panel : pushed)
        right += code.find(panel) != std::string::npos ? 1 : 0;
    Show("`2 You pressed" + SignedNumber(right) + " panel" + (right == 1 ? "" : "s") + " correctly." + CrLf);
    if (right < PANELS_PUSHED) return ROOM_STAY;
    if (pushed != code) {
        Show("`2 However, the order you pressed them was wrong." + CrLf);
        return ROOM_STAY;
    }
    Show("`0 Well done!  A grind of machinery lets you know that the door is unlocked." + CrLf);
    SetModuleChar(PANEL_DOOR_OPEN, '(');
    // The solved code is replaced at once, while the door mark stays set.
    StorePanelCode(NewPanelCode());
    return ROOM_STAY;
}
