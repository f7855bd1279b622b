// The setup program's line entry: keys echoed through the console model, backspace to correct.
#include "platform/line_editor.h"

#include "platform/console.h"
#include "platform/fault.h"
#include "platform/keyboard.h"
#include "platform/signals.h"
#include "platform/wait.h"

namespace {

constexpr double KEY_WAIT_SECONDS = 1.0;  // longest block between two looks at the keyboard

// The next key; blocks in WaitForInput while none is there. A termination signal ends the entry
// with a fault, since no line can be trusted then.
std::string NextKey() {
    for (;;) {
        if (TerminationRequested()) RaiseFault("line entry ended by a termination signal");
        std::string key = KeyboardRead();
        if (!key.empty()) return key;
        WaitForInput(KEY_WAIT_SECONDS);
    }
}

// Steps the cursor back over the last character and blanks its cell in the current colours;
// a character that wrapped onto the next row is taken back from the end of the row above.
void EraseLastCharacter() {
    int column = console.column - 1;
    int row = console.row;
    if (column < 1) {
        if (row == 1) return;
        column = CONSOLE_COLUMNS;
        --row;
    }
    ConsoleWriteDirect(row, column, " ", console.fg, console.bg);
    ConsoleGotoXY(column, row);
}

bool IsEnter(const std::string& key) {
    return key == "\r" || key == "\n";
}
bool IsBackspace(const std::string& key) {
    return key == "\b" || key == "\x7f";
}
// Plain characters only: no extended key, no control character (Esc included).
bool IsPrintable(const std::string& key) {
    const unsigned char c = static_cast<unsigned char>(key[0]);
    return key.size() == 1 && c >= 32 && c != 127;
}

}  // namespace

std::string ConsoleEditLine(int maxLength) {
    std::string line;
    for (;;) {
        const std::string key = NextKey();
        if (IsEnter(key)) break;
        if (IsBackspace(key)) {
            if (!line.empty()) {
                line.pop_back();
                EraseLastCharacter();
            }
        } else if (IsPrintable(key) && static_cast<int>(line.size()) < maxLength) {
            line += key;
            ConsolePutGlyph(static_cast<unsigned char>(key[0]));
        }
    }
    ConsoleNewLine();
    return line;
}
