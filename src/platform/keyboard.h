// The local keyboard: the sysop's keys, non-blocking.
#pragma once

#include <string>

// PC scan codes of keys without a character.
constexpr int SCAN_F1 = 59;  // F1-F10 are 59-68
constexpr int SCAN_HOME = 71;
constexpr int SCAN_UP = 72;
constexpr int SCAN_PAGE_UP = 73;
constexpr int SCAN_LEFT = 75;
constexpr int SCAN_RIGHT = 77;
constexpr int SCAN_END = 79;
constexpr int SCAN_DOWN = 80;
constexpr int SCAN_PAGE_DOWN = 81;
constexpr int SCAN_INSERT = 82;
constexpr int SCAN_DELETE = 83;

// "" when no key waits, one character, or a 0 character followed by the scan code.
// Keys queued by a test come first; then the console view's terminal, when there is one.
std::string KeyboardRead();

// Descriptor to poll for keys, or -1 when only queued keys (or none) can arrive.
int KeyboardFd();

// True when a queued key is waiting (so a wait must not block).
bool KeyboardQueued();

// Queues keys for KeyboardRead, one key per element. For unit tests.
void KeyboardQueueForTest(const std::string& key);
void KeyboardResetForTest();
