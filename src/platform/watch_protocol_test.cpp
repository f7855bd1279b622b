#include "platform/watch_protocol.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// A screen with a few cells written, as the console model holds it.
ConsoleState Written() {
    ConsoleState screen;
    screen.cells[0][0] = {'A', 15, 1};
    screen.cells[11][39] = {0xDB, 12, 0};
    screen.cells[24][79] = {0xB0, 15, 3};
    screen.row = 25;
    screen.column = 80;
    return screen;
}

bool SameScreen(const ConsoleState& a, const ConsoleState& b) {
    for (int row = 0; row < CONSOLE_ROWS; ++row)
        for (int column = 0; column < CONSOLE_COLUMNS; ++column) {
            const ConsoleCell& x = a.cells[row][column];
            const ConsoleCell& y = b.cells[row][column];
            if (x.glyph != y.glyph || x.fg != y.fg || x.bg != y.bg) return false;
        }
    return a.row == b.row && a.column == b.column;
}

// Applies every frame of a stream; false when one does not apply.
bool ApplyAll(std::string stream, ConsoleState& screen, std::string& types) {
    char type = 0;
    std::string payload;
    while (WatchTakeFrame(stream, type, payload)) {
        types += type;
        if (type == WATCH_SCREEN && !WatchApplyScreen(payload, screen)) return false;
    }
    return stream.empty();
}

TEST(WatchProtocol, TheOpeningCarriesTheWholeScreen) {
    const ConsoleState node = Written();
    const std::string opening = WatchOpening(node);
    EXPECT_EQ(opening.substr(0, 4), std::string("H\x01\x00\x01", 4));
    ConsoleState spy;
    spy.cells[5][5].glyph = 'x';  // whatever the spy held before is replaced
    std::string types;
    ASSERT_TRUE(ApplyAll(opening, spy, types));
    EXPECT_EQ(types, "HS");
    EXPECT_TRUE(SameScreen(spy, node));
}

TEST(WatchProtocol, ChangesCarryOnlyWhatDiffers) {
    ConsoleState node = Written();
    ConsoleState sent = node;
    ConsoleState spy = node;
    EXPECT_EQ(WatchScreenChanges(node, sent), "");  // nothing differs: nothing to send

    node.cells[3][10].glyph = 'a';
    node.cells[3][12].glyph = 'b';  // two cells apart: one run over the unchanged one between
    node.cells[20][0].fg = 4;       // a colour alone is a change
    std::string frame = WatchScreenChanges(node, sent);
    // Header, cursor, then a run of 3 cells and a run of 1.
    EXPECT_EQ(frame.size(), 3u + 2 + (4 + 3 * 2) + (4 + 1 * 2));
    std::string types;
    ASSERT_TRUE(ApplyAll(frame, spy, types));
    EXPECT_TRUE(SameScreen(spy, node));
    EXPECT_TRUE(SameScreen(sent, node));

    node.column = 3;  // a cursor move alone is sent too
    frame = WatchScreenChanges(node, sent);
    EXPECT_EQ(frame.size(), 3u + 2);
    ASSERT_TRUE(ApplyAll(frame, spy, types));
    EXPECT_EQ(spy.column, 3);
}

TEST(WatchProtocol, FramesAreTakenWholeOnly) {
    std::string stream = WatchFrame(WATCH_END) + WatchFrame('Z', "later") + WatchFrame(WATCH_REFUSED, "why");
    std::string partial = stream.substr(0, stream.size() - 1);
    char type = 0;
    std::string payload;
    ASSERT_TRUE(WatchTakeFrame(partial, type, payload));
    EXPECT_EQ(type, WATCH_END);
    ASSERT_TRUE(WatchTakeFrame(partial, type, payload));
    EXPECT_EQ(type, 'Z');
    EXPECT_EQ(payload, "later");
    EXPECT_FALSE(WatchTakeFrame(partial, type, payload));  // the refusal is one byte short
    partial += stream.back();
    ASSERT_TRUE(WatchTakeFrame(partial, type, payload));
    EXPECT_EQ(payload, "why");
}

TEST(WatchProtocol, MalformedScreensAreRefused) {
    const std::string cases[] = {
        std::string("\x01", 1),              // no column
        std::string("\x00\x01", 2),          // row 0
        std::string("\x1a\x01", 2),          // row 26
        std::string("\x01\x51", 2),          // column 81
        std::string("\x01\x01\x00\x00", 4),  // a run header cut short
        std::string("\x01\x01\xcf\x07\x02\x00"
                    "a\x07",
                    8),  // past the last cell
        std::string("\x01\x01\x00\x00\x02\x00"
                    "a\x07",
                    8),  // fewer cells than counted
    };
    for (const std::string& payload : cases) {
        ConsoleState screen;
        EXPECT_FALSE(WatchApplyScreen(payload, screen)) << testing::PrintToString(payload);
    }
}

TEST(WatchProtocol, KeysFromASpy) {
    struct Case {
        std::string bytes;
        std::deque<std::string> keys;
    };
    const Case cases[] = {
        {"ab\x14", {"a", "b", "\x14"}},
        {std::string("\0H", 2), {std::string("\0H", 2)}},                            // cursor up
        {std::string("\0;\0D", 4), {std::string("\0;", 2), std::string("\0D", 2)}},  // F1, F10
        {std::string("\0\x01z", 3), {"z"}},  // no such scan code: dropped
        {std::string("\0E", 2), {}},         // 69 lies between F10 and Home
        {"\xff\x1b", {"\xff", "\x1b"}},
    };
    for (const Case& c : cases) {
        bool pendingZero = false;
        std::deque<std::string> keys;
        WatchReadKeys(c.bytes, pendingZero, keys);
        EXPECT_EQ(keys, c.keys) << testing::PrintToString(c.bytes);
        EXPECT_FALSE(pendingZero);
    }
    // A key's two bytes split between reads.
    bool pendingZero = false;
    std::deque<std::string> keys;
    WatchReadKeys(std::string("x\0", 2), pendingZero, keys);
    EXPECT_TRUE(pendingZero);
    WatchReadKeys("P", pendingZero, keys);
    EXPECT_EQ(keys, (std::deque<std::string>{"x", std::string("\0P", 2)}));
}

}  // namespace
