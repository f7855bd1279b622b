// Single keys through the real program: what the lobby prompt's key wait echoes for a letter,
// Enter, a back-quote and a function key, and the yes/no question in front of the ShadeLog.
#include <vterm_keycodes.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/harness.h"
#include "support/visit.h"

namespace {

const std::string RED = "\x1b[0;31;40m";
const std::string YELLOW = "\x1b[1;33;40m";

struct EchoCase {
    const char* name;
    std::string key;     // typed on the caller's line, unless functionKey
    int functionKey;     // a key pressed on the sysop's console instead
    std::string echoed;  // what the caller receives for the key, before the prompt's line end
    bool leaves;         // Enter in the lobby is its default command: the way out
};

void PrintTo(const EchoCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyEcho : public ::testing::TestWithParam<EchoCase> {};

TEST_P(KeyEcho, AtTheLobbyPrompt) {
    const EchoCase& c = GetParam();
    const LineMode mode = c.functionKey ? DEVICE_MODE : DRIVER_MODE;
    auto [board, dir, run] =
        StartDefaultVisit(mode, [&](Board& board) { board.messages[253] = "`4No such command."; });
    ASSERT_TRUE(EnterTheDen(run));
    const size_t before = CallerBytes(run).size();
    if (c.functionKey) {
        PressConsoleKey(run, c.functionKey);
    } else {
        TypeKeys(run, CALLER, c.key);
    }
    if (c.leaves) {
        ASSERT_TRUE(WaitForExit(run).exited);
    } else {
        ASSERT_TRUE(WaitForBytes(run, CALLER, "No such command."));
    }
    EXPECT_EQ(CallerBytes(run).substr(before, c.echoed.size() + 2), c.echoed + "\r\n")
        << Printable(CallerBytes(run).substr(before));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyEcho,
                         ::testing::Values(EchoCase{"Letter", "q", 0, "q", false},
                                           EchoCase{"Enter", "\r", 0, "", true},
                                           EchoCase{"BackQuote", "`", 0, "", false},
                                           EchoCase{"FunctionKey", "", VTERM_KEY_FUNCTION(1), "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// moduleData with both doors open, so the caller can walk into the Lair.
const std::string DOORS_OPEN = " ABCDE*   123(";

// Into the Lair, where killing Grave Shade asks whether to add to the ShadeLog.
::testing::AssertionResult ToTheShadeLogQuestion(Session& run) {
    ::testing::AssertionResult step = WalkToTheLair(run);
    if (!step) return step;
    TypeKeys(run, CALLER, "K");
    return WaitForText(run, CALLER, "Do you wish to add Wisdom to the ShadeLog? (Y/N):");
}

struct YesNoCase {
    const char* name;
    std::vector<std::string> keys;  // typed one after the other
    std::string shown;              // what the caller receives after the question
    bool yes;
};

void PrintTo(const YesNoCase& c, std::ostream* out) {
    *out << c.name;
}

class YesNo : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(YesNo, BeforeTheShadeLog) {
    const YesNoCase& c = GetParam();
    auto [board, dir, run] = StartDefaultVisit(DRIVER_MODE, [&](Board& board) {
        board.players[0].moduleData = DOORS_OPEN;
        board.shadeLog = true;
    });
    ASSERT_TRUE(ToTheShadeLogQuestion(run));
    for (const std::string& key : c.keys) {
        TypeKeys(run, CALLER, key);
        PumpFor(run, 0.1);  // each key on its own, as a caller types
    }
    // The keys that do not count stay echoed; the answer ends the line.
    ASSERT_TRUE(WaitForBytes(run, CALLER, RED + "(Y/N): " + c.shown + "\r\n"));
    if (c.yes) {
        EXPECT_TRUE(WaitForText(run, CALLER, "What Will you say?"));
    } else {
        EXPECT_TRUE(WaitForText(run, CALLER, "Location: Chamber of the Grave Shade"));
        EXPECT_FALSE(ScreenHolds(run.caller, "What Will you say?"));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, YesNo,
                         ::testing::Values(YesNoCase{"LowerCaseN", {"n"}, "n", false},
                                           YesNoCase{"Enter", {"\r"}, "", true},
                                           YesNoCase{"OtherKeyThenY", {"x", "y"}, "xy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
