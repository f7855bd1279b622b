/*
 * Queues whole key sequences, runs ConsoleEditLine on them and checks both the returned line and
 * the console cells it echoed to.
 */
#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace {

// Fresh state also when several tests share one process (a filtered run by hand).
struct LineEditorTest : ::testing::Test {
    void SetUp() override {
        ConsoleReset();
        KeyboardResetForTest();
    }
};

// Queue the closing "\r" too: without an Enter ConsoleEditLine keeps waiting for keys.
void Type(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys)
        KeyboardQueueForTest(key);
}

std::string Row(int row) {
    return ConsoleRowText(row);
}

std::string Padded(std::string text) {
    text.resize(CONSOLE_COLUMNS, ' ');
    return text;
}

TEST_F(LineEditorTest, EchoesEditsAndEndsWithEnter) {
    ConsoleGotoXY(15, 4);
    ConsoleSetColours(12, 0);
    Type({"C", ":", "x", "\b", "\\", "\r"});
    EXPECT_EQ(ConsoleEditLine(60), "C:\\");
    EXPECT_EQ(Row(4), Padded(std::string(14, ' ') + "C:\\"));
    // Cells count from 0, the cursor from 1: this is row 4, column 15.
    EXPECT_EQ(console.cells[3][14].fg, 12);
    EXPECT_EQ(console.column, 1);
    EXPECT_EQ(console.row, 5);
}

TEST_F(LineEditorTest, IgnoresExtendedKeysControlsAndBackspaceOnEmpty) {
    const std::string left = std::string(1, '\0') + static_cast<char>(SCAN_LEFT);
    Type({"\b", left, "\x1b", "\t", "a", "\x7f", "b", "\r"});
    EXPECT_EQ(ConsoleEditLine(10), "b");
    EXPECT_EQ(Row(1), Padded("b"));
}

TEST_F(LineEditorTest, TakesAtMostMaxLengthCharacters) {
    // The "4" finds the line full and is ignored, so the backspace removes the "3".
    Type({"1", "2", "3", "4", "\b", "5", "\r"});
    EXPECT_EQ(ConsoleEditLine(3), "125");
    EXPECT_EQ(Row(1), Padded("125"));
}

TEST_F(LineEditorTest, BackspaceTakesBackACharacterThatWrapped) {
    ConsoleGotoXY(79, 3);
    // "c" lands on row 4; the second backspace steps from column 1 to the end of row 3 and blanks
    // "b", where "d" then goes.
    Type({"a", "b", "c", "\b", "\b", "d", "\r"});
    EXPECT_EQ(ConsoleEditLine(10), "ad");
    EXPECT_EQ(Row(3).substr(78), "ad");
    EXPECT_EQ(Row(4), Padded(""));
}

TEST_F(LineEditorTest, CodePage437CharactersAreTyped) {
    // IsPrintable compares as unsigned, so bytes above 127 pass.
    Type({"\x82", "\r"});
    EXPECT_EQ(ConsoleEditLine(5), "\x82");
}

}  // namespace
