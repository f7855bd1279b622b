/*
 * Checks the order and the emptying of the test queue when no view supplies keys; the key store is
 * shared by the process, so both tests that queue keys leave it empty.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(Keyboard, QueuedKeysComeInOrder) {
    EXPECT_FALSE(KeyboardQueued());
    EXPECT_EQ(KeyboardRead(), "");
    // The count constructor keeps the leading zero byte, where a C string would end.
    const std::string up = std::string(1, '\0') + static_cast<char>(SCAN_UP);
    KeyboardQueueForTest("a");
    KeyboardQueueForTest(up);
    EXPECT_TRUE(KeyboardQueued());
    EXPECT_EQ(KeyboardRead(), "a");
    EXPECT_EQ(KeyboardRead(), up);
    EXPECT_FALSE(KeyboardQueued());
    EXPECT_EQ(KeyboardRead(), "");
}

TEST(Keyboard, ResetDropsQueuedKeys) {
    KeyboardQueueForTest("x");
    KeyboardResetForTest();
    EXPECT_FALSE(KeyboardQueued());
    EXPECT_EQ(KeyboardRead(), "");
}

TEST(Keyboard, WithoutViewThereIsNoDescriptor) {
    EXPECT_EQ(KeyboardFd(), -1);
}

}  // namespace
