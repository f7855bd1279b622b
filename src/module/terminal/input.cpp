// Keys from the caller's line and the sysop's keyboard at once. Every wait blocks until a key may
// have arrived, the tick falls due or the idle limit passes; characters from the line are taken one
// at a time, exactly as if typed one by one, so a pasted piece can never slip control bytes or more
// than the allowed length into a line.
#include "module/terminal/input.h"

#include <algorithm>
#include <cmath>

#include "module/common/visit_end.h"
#include "module/lifecycle/tick_seam.h"
#include "module/terminal/local_ansi.h"
#include "module/terminal/show.h"
#include "module/terminal/terminal_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/text_codec.h"
#include "platform/wait.h"

namespace {

constexpr char BACKSPACE = 8;
constexpr char TAB = 9;
constexpr char CR = 13;
constexpr int NO_CHARACTER = -1;     // a local key without a character
constexpr double IDLE_SLACK = 0.01;  // wake just after the limit, so the check sees it passed
constexpr double IDLE_RECHECK = 1;   // past the ceiling (a wait across midnight): look again now and then
constexpr int CHAT_WRAP_AT_BLANK = 60;
constexpr int CHAT_WRAP_ALWAYS = 78;
constexpr int PROMPT_INDENT = 20;
constexpr int PROMPT_WIDTH = 31;  // visible characters of the press-any-key prompt

const std::string& MarkAndBack() {
    static const std::string text = Cp437(CURSOR_MARK) + "\b";
    return text;
}

const std::string& BreakInText() {
    static const std::string text =
        CrLf + CrLf + "`%     Doctor Crane `$has broken in to `%chat `$with you!" + CrLf + CrLf;
    return text;
}

// A wait starts at the time of day in whole seconds.
double StartWait() {
    return std::round(TimeOfDay());
}

double IdleSeconds(double start) {
    return std::fabs(TimeOfDay() - start);
}

// Ends the visit silently once the wait has lasted past the limit. A difference at or above the
// ceiling comes from a wait across midnight and does not count.
void CheckIdle(double start) {
    double idle = IdleSeconds(start);
    if (idle > IDLE_TIMEOUT && idle < IDLE_TIMEOUT_CEILING) EndVisit(VISIT_IDLE);
}

// Blocks until a key may be there, the tick is due or the idle limit is reached.
void AwaitInput(double start) {
    double idle = IdleSeconds(start);
    double untilIdle = idle <= IDLE_TIMEOUT ? IDLE_TIMEOUT - idle + IDLE_SLACK : IDLE_RECHECK;
    WaitForInput(std::min(SecondsUntilTick(), untilIdle));
}

bool ChatActive() {
    return terminal.chatState == CHAT_ACTIVE;
}

// The sysop's Ctrl-T: starts a chat where one is allowed, ends a running one (true: GetKey must
// return "?" at once). Where no chat is allowed it is an ordinary key.
bool HandleChatKey() {
    if (terminal.chatState == CHAT_ACTIVE) {
        terminal.chatState = CHAT_ALLOWED;
        return true;
    }
    if (terminal.chatState == CHAT_ALLOWED) {
        terminal.chatState = CHAT_ACTIVE;
        Show(BreakInText());
    }
    return false;
}

// Waits for one key from either side. A character from the line replaces a local key of the same
// pass. endsChat is set for the sysop's second Ctrl-T. With anyKey, a key without a character from
// the line (an arrow, a function key) is a key too, returned as ""; otherwise it is passed over.
std::string AwaitKey(bool& endsChat, bool anyKey) {
    endsChat = false;
    SerialFlush();  // a key typed ahead must not keep what came before it from the caller
    const double start = StartWait();
    for (;;) {
        SafePoint();
        CheckIdle(start);
        std::string key;
        if (!SerialCarrierLost()) {
            key = KeyboardRead();
            if (key.size() == 1 && key[0] == CHAT_KEY && HandleChatKey()) {
                endsChat = true;
                return "?";
            }
            if (!key.empty() && ChatActive()) SetColour(12, 0, 0);  // the sysop types in light red
            if (key.empty()) {
                if (anyKey && SerialKeySequenceReady()) {
                    SerialTakeKeySequence();
                    return key;
                }
                if (!SerialCharReady()) {
                    AwaitInput(start);
                    continue;
                }
                if (ChatActive()) SetColour(10, 0, 0);  // the caller types in light green
            }
        }
        if (PortInUse() && SerialCarrierLost()) EndVisit(VISIT_CARRIER_LOST);
        if (SerialCharReady()) key.assign(1, static_cast<char>(SerialReadChar()));
        return key;
    }
}

bool Printable(const std::string& key) {
    if (key.size() != 1) return false;
    unsigned char c = static_cast<unsigned char>(key[0]);
    return (c >= 32 && c <= 127) || (c == TAB && ChatActive());
}

// During a chat every key leaves the cursor mark behind it; a lone back-quote shows nothing, as
// Show drops it, and must not pair with the mark.
void EchoKey(const std::string& key) {
    if (!Printable(key)) return;
    if (!ChatActive()) return Show(key);
    Show((key == "`" ? std::string() : key) + MarkAndBack());
}

void ChatEditing(const std::string& key) {
    if (key.size() == 1 && key[0] == BACKSPACE) Show(" \b\b" + MarkAndBack());
    int column = console.column;
    if ((column >= CHAT_WRAP_AT_BLANK && key == " ") || column >= CHAT_WRAP_ALWAYS || key == "\r")
        Show(" " + CrLf + MarkAndBack());
}

// Waits for the next character of a line: a local key, or else one character from the line.
int AwaitLineCharacter() {
    SerialFlush();
    const double start = StartWait();
    for (;;) {
        SafePoint();
        CheckIdle(start);
        if (PortInUse() && SerialCarrierLost()) EndVisit(VISIT_CARRIER_LOST);
        std::string key = KeyboardRead();
        if (!key.empty()) return key.size() == 1 ? static_cast<unsigned char>(key[0]) : NO_CHARACTER;
        if (SerialCharReady()) return SerialReadChar();
        AwaitInput(start);
    }
}

// An accepted character goes to both screens as typed, without colour-code or ANSI processing,
// with the cursor mark after it.
void EchoTyped(char c) {
    if (SerialCarrierLost()) EndVisit(VISIT_CARRIER_LOST);
    std::string echo(1, c);
    echo += MarkAndBack();
    SerialSendString(echo);
    LocalAnsiWrite(echo);
}

// GetKey, where anyKey also takes a key without a character from the line.
std::string ReadKey(bool anyKey) {
    for (;;) {
        bool endsChat = false;
        std::string key = AwaitKey(endsChat, anyKey);
        if (endsChat) return key;
        EchoKey(key);
        if (!ChatActive()) return key;
        ChatEditing(key);  // chat keys are shown, never returned
    }
}

}  // namespace

std::string GetKey() {
    return ReadKey(false);
}

std::string InputLine(int maxLength) {
    std::string line;
    SerialPurgeInput();  // type-ahead from the line is not part of the answer
    Show(MarkAndBack());
    for (;;) {
        int c = AwaitLineCharacter();
        if (c == BACKSPACE) {
            if (line.empty()) continue;
            Show(" \b\b \b" + MarkAndBack());
            line.pop_back();
        } else if (c == CR) {
            Show(" \b");  // the mark is erased; the caller goes on on the same line
            return line;
        } else if (c >= 32 && static_cast<int>(line.size()) < maxLength) {
            EchoTyped(static_cast<char>(c));
            line += static_cast<char>(c);
        }
        // Control characters, keys without a character and characters past maxLength are ignored.
    }
}

std::string AskYesNo() {
    for (;;) {
        std::string key = GetKey();
        if (key == "Y" || key == "y" || key == "\r" || key == "N" || key == "n") {
            Show(CrLf);
            return key == "N" || key == "n" ? "N" : "Y";
        }
    }
}

void PressAnyKey() {
    Show(std::string(PROMPT_INDENT, ' ') + Cp437("`%«`7«`8«PresS AnY KeY To ContinuE»`7»`%»"));
    ReadKey(true);  // an arrow is a key too, though no command anywhere
    Show("`7" + std::string(PROMPT_WIDTH, '\b') + CrLf);
}

void ShowInputField(int width) {
    // The white-on-red sequence and the field go out as one text.
    const size_t columns = width > 0 ? static_cast<size_t>(width) : 0;
    SetColour(15, 4, 1);
    Show(terminal.colourSequence + std::string(columns, ' ') + std::string(columns, '\b'));
}
