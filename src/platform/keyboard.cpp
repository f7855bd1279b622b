// The local keyboard: keys queued by tests, then the keys of the console view's terminal and those
// typed at spies (watch_point.h), in the order they came.
#include "platform/keyboard.h"

#include <deque>

#include "platform/console_view.h"

namespace {

struct KeyboardState {
    std::deque<std::string> queued;   // keys queued by a test, in order
    std::deque<std::string> pending;  // keys already taken from the view but not yet read
};

KeyboardState keyboard;

// Takes every key the view holds, so none waits inside curses while a poll on the descriptor
// would block (the rest of an Alt key, a paste).
void DrainView() {
    for (;;) {
        std::string key = ConsoleViewReadKey();
        if (key.empty()) return;
        keyboard.pending.push_back(std::move(key));
    }
}

std::string PopFront(std::deque<std::string>& keys) {
    std::string key = std::move(keys.front());
    keys.pop_front();
    return key;
}

}  // namespace

std::string KeyboardRead() {
    if (!keyboard.queued.empty()) return PopFront(keyboard.queued);
    if (keyboard.pending.empty()) DrainView();
    if (!keyboard.pending.empty()) return PopFront(keyboard.pending);
    return "";
}

int KeyboardFd() {
    return ConsoleViewInputFd();
}

bool KeyboardQueued() {
    return !keyboard.queued.empty() || !keyboard.pending.empty();
}

void KeyboardTyped(const std::string& key) {
    keyboard.pending.push_back(key);
}

void KeyboardQueueForTest(const std::string& key) {
    keyboard.queued.push_back(key);
}

void KeyboardResetForTest() {
    keyboard = KeyboardState{};
}
