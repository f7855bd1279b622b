// The sysop's chat through the real program, with the line on a serial device and the sysop at the
// console: Ctrl-T at the title pause is an ordinary key, at the lobby prompt it breaks in, both
// sides type in their colours on the caller's screen, and the second Ctrl-T redraws the room.
#include <string>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const std::string CTRL_T = "\x14";

struct Place {
    int row = 0;
    int column = 0;
};

// Where the text stands on the screen (row 0 when it does not).
Place Find(const Screen& screen, const std::string& text) {
    for (int row = 1; row <= screen.rows; ++row) {
        for (int column = 1; column + static_cast<int>(text.size()) - 1 <= screen.columns; ++column) {
            if (TextAt(screen, row, column, static_cast<int>(text.size())) == text) return {row, column};
        }
    }
    return {};
}

TEST(Chat, TheWalkFromKeyToBreakInToRedraw) {
    auto [board, dir, run] = StartDefaultVisit(DEVICE_MODE);
    ASSERT_TRUE(WaitForPause(run, CALLER));

    // No chat can start at the pause: Ctrl-T is the key that ends it.
    TypeKeys(run, CONSOLE, CTRL_T);
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: Lobby of the Lair"));
    ASSERT_TRUE(WaitForBytes(run, CALLER, PROMPT_END));
    EXPECT_FALSE(ScreenHolds(run.caller, "has broken in"));

    // At the prompt the sysop breaks in.
    TypeKeys(run, CONSOLE, CTRL_T);
    ASSERT_TRUE(WaitForText(run, CALLER, "Doctor Crane has broken in to chat with you!"));
    TypeKeys(run, CONSOLE, "hi");
    ASSERT_TRUE(WaitForText(run, CALLER, "hi\u2590"));
    TypeKeys(run, CALLER, "yo");
    ASSERT_TRUE(WaitForText(run, CALLER, "hiyo\u2590"));
    ASSERT_TRUE(WaitForText(run, CONSOLE, "hiyo"));  // the sysop sees the same
    Place at = Find(run.caller, "hiyo");
    ASSERT_GT(at.row, 0);
    for (int i = 0; i < 4; ++i) {
        const int expected = i < 2 ? 12 : 10;  // the sysop in light red, the caller in light green
        EXPECT_EQ(CellAt(run.caller, at.row, at.column + i).fg, expected) << "column " << at.column + i;
    }

    // The second Ctrl-T ends the chat; the prompt takes it as its redraw.
    const size_t before = CallerBytes(run).size();
    TypeKeys(run, CONSOLE, CTRL_T);
    ASSERT_TRUE(WaitUntil(run, [&] {
        const std::string& bytes = CallerBytes(run);
        size_t clear = bytes.find("\x1b[2J", before);
        return clear != std::string::npos && bytes.find(PROMPT_END, clear) != std::string::npos;
    }));
    ASSERT_TRUE(WaitForText(run, CALLER, "Location: Lobby of the Lair", 0));
    EXPECT_FALSE(ScreenHolds(run.caller, "hiyo"));

    // The chat is over: the caller's keys are commands again.
    TypeKeys(run, CALLER, "*");
    EXPECT_TRUE(WaitForExit(run).exited);
}

}  // namespace
