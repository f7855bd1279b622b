// The local keyboard: the sysop's keys, non-blocking.
#pragma once

#include <string>

#include "platform/scan_codes.h"

// "" when no key waits, one character, or a 0 character followed by the scan code.
// Keys queued by a test come first; then those of the console view's terminal, when there is one,
// and those typed at spies, in the order they came.
std::string KeyboardRead();

// Descriptor to poll for keys, or -1 when only queued keys (or none) can arrive.
int KeyboardFd();

// True when a queued key is waiting (so a wait must not block).
bool KeyboardQueued();

// A key typed at another keyboard of the node's (a spy's), read after the keys already waiting.
void KeyboardTyped(const std::string& key);

// Queues keys for KeyboardRead, one key per element. For unit tests.
void KeyboardQueueForTest(const std::string& key);
void KeyboardResetForTest();
