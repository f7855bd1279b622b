// The title screen and the marker, drawn into the console model with queued keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "setup/menu.h"

namespace {

// The explicit length keeps the leading zero byte; built from the bare literal, the string would
// end before it and be empty.
const std::string UP("\0H", 2);
const std::string DOWN("\0P", 2);

// Rows and columns count from 1 as on the screen, while the cell arrays count from 0.
int Fg(int row, int column) {
    return console.cells[row - 1][column - 1].fg;
}
char Glyph(int row, int column) {
    return static_cast<char>(console.cells[row - 1][column - 1].glyph);
}
std::string Trimmed(int row) {
    std::string text = ConsoleRowText(row);
    // On a blank row the search yields npos, and npos + 1 wraps to 0, so the result is an empty
    // string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(DrawTitleScreen, DrawsTheRowsInTheirColours) {
    ConsoleReset();
    DrawTitleScreen();
    const std::string rule = std::string(16, ' ') + std::string(49, '-');
    EXPECT_EQ(Trimmed(1), rule);
    EXPECT_EQ(Fg(1, 17), 14);
    EXPECT_EQ(Trimmed(2), std::string(32, ' ') + "Grave Shade's Den");
    EXPECT_EQ(Fg(2, 33), 15);
    EXPECT_EQ(Trimmed(3), std::string(34, ' ') + "A Mazoria IGM");
    EXPECT_EQ(Fg(3, 35), 12);
    EXPECT_EQ(Trimmed(4), "");
    EXPECT_EQ(Fg(5, 30), 9);
    EXPECT_EQ(Fg(6, 30), 9);
    EXPECT_EQ(Trimmed(7), rule);
    EXPECT_EQ(Fg(7, 17), 14);
    EXPECT_EQ(Trimmed(8) + Trimmed(9), "");
    EXPECT_EQ(Trimmed(10), std::string(27, ' ') + "1) Install Grave Shade's Den");
    EXPECT_EQ(Trimmed(11), std::string(27, ' ') + "2) Un-Install Grave Shade's Den");
    EXPECT_EQ(Trimmed(12), std::string(27, ' ') + "3) Exit from Setup");
    for (int row = 10; row <= 12; ++row) {
        EXPECT_EQ(Fg(row, 28), 15) << row;  // the digit
        EXPECT_EQ(Fg(row, 29), 15) << row;  // ")"
        EXPECT_EQ(Fg(row, 31), 11) << row;  // the item's text
    }
    EXPECT_EQ(Trimmed(13), "");
    EXPECT_EQ(Trimmed(14), std::string(27, ' ') + "The digits are no shortcuts: press A, B or C.");
}

struct PickCase {
    const char* name;
    std::vector<std::string> keys;
    int result;
    int markerRow;  // where the marker stands when PickMenuItem returns
};

TEST(PickMenuItem, MovesTheMarkerAndBlanksItsOldCell) {
    // The marker's row is 9 plus the selected item. P, P, H goes 1, 2, 3, 2 and ends on row 11. A
    // letter or function key returns its item without moving the selection: after one step down,
    // "a" gives item 1 with the marker still on row 11.
    const PickCase cases[] = {
        {"Enter at once", {"\r"}, 1, 10},
        {"down and space", {DOWN, " "}, 2, 11},
        {"up wraps to the last item", {UP, "\r"}, 3, 12},
        {"down wraps to the first item", {DOWN, DOWN, DOWN, "\r"}, 1, 10},
        {"capital P and H move like the arrows", {"P", "P", "H", "\r"}, 2, 11},
        {"lower-case h and p, the digit and other keys do nothing", {"h", "p", "1", "x", "\r"}, 1, 10},
        {"a letter chooses wherever the marker is", {DOWN, "a"}, 1, 11},
        {"F8 reduces to B", {std::string("\0B", 2)}, 2, 10},
        {"Esc", {DOWN, "\x1b"}, 0, 11},
    };
    for (const PickCase& c : cases) {
        // The console model and the key queue are shared by all cases, so both start afresh for
        // each one.
        ConsoleReset();
        KeyboardResetForTest();
        DrawTitleScreen();
        for (const std::string& key : c.keys)
            KeyboardQueueForTest(key);
        // Taken before PickMenuItem reads its own start time, so this span is at least as long as
        // the one measured inside. If it stays within the interval, no colour change can have
        // happened and yellow is certain.
        const double started = TimeOfDay();
        EXPECT_EQ(PickMenuItem(3, 9), c.result) << c.name;
        const bool recolourDue = std::fabs(TimeOfDay() - started) > MARKER_RECOLOUR_SECONDS;
        for (int row = 10; row <= 12; ++row) {
            EXPECT_EQ(Glyph(row, 26), row == c.markerRow ? '$' : ' ') << c.name << ", row " << row;
            // The column between the marker and the item number has to stay blank.
            EXPECT_EQ(Glyph(row, 27), ' ') << c.name << ", row " << row;
        }
        // Yellow until a tenth of a second has passed; a slow machine may have seen the next colour.
        const int fg = Fg(c.markerRow, 26);
        if (recolourDue) {
            // How many changes a slow run went through is unknown, so each colour of the cycle is
            // accepted.
            EXPECT_TRUE(fg == 14 || fg == 10 || fg == 12 || fg == 13) << c.name << ", colour " << fg;
        } else {
            EXPECT_EQ(fg, 14) << c.name;
        }
    }
}

}  // namespace
